/*
 * Writes faces, edges, vertices and their per-surface normals out as text for debugging. The print
 * members write to the given file, or to standard output when it is null, and label each entity by
 * diagnostic::number of its tag. The free functions printEdge, printFace and printVertex always
 * write to standard output, showing addresses and coordinates instead. Face::print and printFace
 * walk the face's loop from its head with diagnostic::forEachInChain.
 */
#include <cstdio>

#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/DiagnosticOutput.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Surface.h"
#include "modeler/topology/Vertex.h"
#include "modeler/topology/VertexSurfaceData.h"

namespace Facetron {

namespace {

// Every print member passes its file through here, so each of them accepts null.
FILE* orStdout(FILE* file) {
    return file != nullptr ? file : stdout;
}

Edge* nextEdge(Edge* e) {
    return e->next();
}

// Gives Point3d::kNull for a null edge or an edge without a vertex, so printEdge and printFace
// still print a line for a damaged loop.
Point3d startPoint(const Edge* e) {
    return e != nullptr && e->vertex() != nullptr ? e->vertex()->point() : Point3d::kNull;
}

}  // namespace

void Vertex::print(FILE* file) const {
    std::fprintf(orStdout(file), "Vertex[%2d]    = %8.3f  %8.3f  %8.3f\n", diagnostic::number(tag_),
                 point_.x, point_.y, point_.z);
}

void VertexSurfaceData::print(FILE* file) const {
    std::fprintf(orStdout(file), "VertexSurfaceData = %8.3f  %8.3f  %8.3f\n", normal_.x, normal_.y,
                 normal_.z);
}

void Edge::print(FILE* file) const {
    // A missing vertex, partner or face prints as 0 rather than being dereferenced.
    std::fprintf(orStdout(file), "    Edge[%2d]: Vertex=%2d  Partner=%2d  Face=%2d\n",
                 diagnostic::number(tag_),
                 vertex_ != nullptr ? diagnostic::number(vertex_->tag()) : 0,
                 partner_ != nullptr ? diagnostic::number(partner_->tag()) : 0,
                 face_ != nullptr ? diagnostic::number(face_->tag()) : 0);
}

void Face::print(FILE* file) const {
    file = orStdout(file);
    std::fprintf(file, "Face[%d]: ", diagnostic::number(tag_));
    diagnostic::printHexAddress(file, this);
    if (surface_ != nullptr) {
        std::fprintf(file, "  surface=%d", surface_->index());
    }
    bool planar = false;
    try {
        planar = isPlanar(gEpsAbs);
    } catch (...) {
        // A loop too broken to give a plane is not planar either.
    }
    // planar stays false when isPlanar throws, so a broken loop gets the remark too.
    if (!planar) {
        std::fprintf(file, "  not planar!");
    }
    std::fprintf(file, "\n");
    // Each edge prints through Edge::print to the same file that was resolved above.
    diagnostic::forEachInChain(edgeLoop_, nextEdge, [file](const Edge* e) { e->print(file); });
}

void printEdge(Edge* e) {
    if (e == nullptr) {
        return;
    }
    const Point3d s = startPoint(e);
    // An edge's end point is the start vertex of the edge after it in the loop.
    const Point3d t = startPoint(e->next());
    std::printf(" Edge(e=");
    diagnostic::printDecimalAddress(stdout, e);
    std::printf("): %.6f %.6f %.6f    %.6f %.6f %.6f\n", s.x, s.y, s.z, t.x, t.y, t.z);
}

void printFace(Face* f) {
    if (f == nullptr) {
        return;
    }
    std::printf(" Face(f=");
    diagnostic::printDecimalAddress(stdout, f);
    std::printf("):\n");
    // A face without a loop head prints a note instead of walking.
    if (f->edgeLoop() == nullptr) {
        std::printf("  No edges\n");
        return;
    }
    diagnostic::forEachInChain(f->edgeLoop(), nextEdge, [](const Edge* e) {
        const Point3d p = startPoint(e);
        std::printf("  %.6f %.6f %.6f\n", p.x, p.y, p.z);
    });
}

void printVertex(Vertex* v) {
    if (v == nullptr) {
        return;
    }
    const Point3d& p = v->point();
    std::printf("  Vertex(v=");
    diagnostic::printDecimalAddress(stdout, v);
    std::printf("): %.6f %.6f %.6f\n", p.x, p.y, p.z);
    // After the point comes one line for each entry of the vertex's per-surface data list, in list
    // order.
    diagnostic::forEachInChain(
        v->vertexSurfaceDataList(), [](VertexSurfaceData* d) { return d->next(); },
        [](const VertexSurfaceData* d) {
            const Vector3d& n = d->normal();
            std::printf("                Normal = %.6f %.6f %.6f\n", n.x, n.y, n.z);
        });
}

}  // namespace Facetron
