/*
 * Receives the modeler's triangle callbacks for a body and writes each triangle as an ASCII STL
 * facet, shifted by the offset given to add(). The constructor writes the solid header and the
 * destructor writes the closing line, so every facet written between them belongs to one solid.
 * add() may be called several times with different offsets. Both callback forms end in facet(),
 * which works out the normal, writes the three vertices and counts the triangle.
 */
#include "tools/demo/StlWriter.h"

using namespace Facetron;

StlWriter::StlWriter(const char* path, const char* solidName)
    : file_(std::fopen(path, "w")), name_(solidName), offset_(Vector3d::kNull) {
    if (file_ != nullptr) {
        std::fprintf(file_, "solid %s\n", name_);
    }
}

StlWriter::~StlWriter() {
    if (file_ != nullptr) {
        std::fprintf(file_, "endsolid %s\n", name_);
        std::fclose(file_);
    }
}

void StlWriter::add(const Body& body, const Vector3d& offset) {
    // The offset is stored before triangulating because the callbacks receive no offset of their
    // own; facet() adds it to every vertex.
    offset_ = offset;
    body.triangulate(this, eTriangles, false);
}

void StlWriter::outputTriangle(Edge* const* edges, int count) {
    // Quadrilaterals are not asked for, but a fan keeps any polygon correct.
    for (int i = 1; i + 1 < count; ++i) {
        facet(edges[0]->vertex()->point(), edges[i]->vertex()->point(),
              edges[i + 1]->vertex()->point());
    }
}

void StlWriter::outputTriStrip(Edge* const* edges, int count, bool flag) {
    for (int k = 0; k + 2 < count; ++k) {
        // Successive triangles of a strip alternate their winding, and swapping a and b puts them
        // back in one orientation. With flag true, k = 0 is written as is and k = 1 swapped; with
        // flag false it is the other way round.
        const bool forward = (k % 2 == 0) == flag;
        const Point3d& a = edges[k]->vertex()->point();
        const Point3d& b = edges[k + 1]->vertex()->point();
        const Point3d& c = edges[k + 2]->vertex()->point();
        forward ? facet(a, b, c) : facet(b, a, c);
    }
}

void StlWriter::facet(const Point3d& a, const Point3d& b, const Point3d& c) {
    if (file_ == nullptr) {
        return;
    }
    // The normal is built from the two edge vectors leaving a, so it follows the vertex order;
    // that is why the strip swaps a and b rather than, say, b and c.
    const Vector3d n = ((b - a) * (c - a)).normalize();
    std::fprintf(file_, "  facet normal %g %g %g\n    outer loop\n", n.x, n.y, n.z);
    for (const Point3d* p : {&a, &b, &c}) {
        const Point3d q = *p + offset_;
        std::fprintf(file_, "      vertex %.9g %.9g %.9g\n", q.x, q.y, q.z);
    }
    std::fprintf(file_, "    endloop\n  endfacet\n");
    ++triangles_;
}
