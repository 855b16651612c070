/*
 * Writes a readable report of a body to a file: its header, entity counts, bounding box and mass
 * properties, then each vertex, surface and face through their own print methods. Before anything
 * is written, numberEntities overwrites the tags of faces, edges and vertices and the indices of
 * surfaces with running numbers. So print, though const, leaves those fields changed. Every chain
 * is walked with diagnostic::forEachInChain, using the small next functions below.
 */
#include <cstdio>

#include "modeler/topology/Body.h"
#include "modeler/topology/DiagnosticOutput.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Surface.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// Plain next-link functions, one for each kind of chain handed to diagnostic::forEachInChain.
Face* nextFace(Face* f) {
    return f->next();
}
Edge* nextEdge(Edge* e) {
    return e->next();
}
Vertex* nextVertex(Vertex* v) {
    return v->next();
}
Surface* nextSurface(Surface* s) {
    return s->next();
}

// Counters that numberEntities increments before each assignment, so each one ends equal to the
// last number it gave.
struct Numbers {
    int faces = 0;
    int edges = 0;
    int vertices = 0;
    int surfaces = 0;
};

// Running numbers from 1 for the entity printers: faces, then edges face by face from each
// loop head, then vertices, then surfaces. The last numbers are the counts: the same as the
// body's count functions for a sound body, and still an answer for a broken one.
Numbers numberEntities(const Body& body) {
    Numbers n;
    // All faces are numbered in a pass of their own, then edges loop by loop, each kind with its
    // own counter. Example: two triangles give faces 1 and 2, edges 1 to 3 for the first loop and
    // 4 to 6 for the second.
    diagnostic::forEachInChain(body.faceList(), nextFace, [&n](Face* f) { f->setTag(++n.faces); });
    diagnostic::forEachInChain(body.faceList(), nextFace, [&n](Face* f) {
        diagnostic::forEachInChain(f->edgeLoop(), nextEdge,
                                   [&n](Edge* e) { e->setTag(++n.edges); });
    });
    diagnostic::forEachInChain(body.vertexList(), nextVertex,
                               [&n](Vertex* v) { v->setTag(++n.vertices); });
    // Surfaces are numbered through setIndex, not through their tag.
    diagnostic::forEachInChain(body.surfaceList(), nextSurface,
                               [&n](Surface* s) { s->setIndex(++n.surfaces); });
    return n;
}

}  // namespace

void Body::print(FILE* file) const {
    if (file == nullptr) {
        file = stdout;
    }
    // Runs first, even for a null body, so the counts and numbers are in place before any printer
    // runs.
    const Numbers n = numberEntities(*this);

    std::fprintf(file, "\nBody ");
    diagnostic::printHexAddress(file, this);
    std::fprintf(file, ":");
    if (isNegated()) {
        std::fprintf(file, "  Negative");
    }
    // A null body ends the report after its header line, with no counts, box or properties.
    if (isNull()) {
        std::fprintf(file, "    <The body is null>\n");
        std::fprintf(file, "\n");
        return;
    }

    std::fprintf(file, "\n");
    double area = 0.0;
    double volume = 0.0;
    Point3d centroid(0.0, 0.0, 0.0);
    Point3d moments(0.0, 0.0, 0.0);
    Point3d products(0.0, 0.0, 0.0);
    // Any exception from massProperties is caught, and all five results are then printed as zero.
    try {
        massProperties(area, volume, centroid, moments, products);
    } catch (...) {
        // A body too broken for its mass properties still gets the rest of its report.
        area = volume = 0.0;
        centroid = moments = products = Point3d(0.0, 0.0, 0.0);
    }
    std::fprintf(file, "\n");

    std::fprintf(file, "Face    count = %3d\n", n.faces);
    std::fprintf(file, "Edge    count = %3d\n", n.edges);
    std::fprintf(file, "Vertex  count = %3d\n", n.vertices);
    std::fprintf(file, "Surface count = %3d\n", n.surfaces);
    std::fprintf(file, "\n");

    const Interval3d& box = interval();
    // A null box prints the word null instead of coordinates.
    if (box.isNull()) {
        std::fprintf(file, "Interval.lower  = null\n");
        std::fprintf(file, "Interval.upper  = null\n");
    } else {
        std::fprintf(file, "Interval.lower  = %8.3f  %8.3f  %8.3f\n", box.lower.x, box.lower.y,
                     box.lower.z);
        std::fprintf(file, "Interval.upper  = %8.3f  %8.3f  %8.3f\n", box.upper.x, box.upper.y,
                     box.upper.z);
    }
    std::fprintf(file, "\n");

    std::fprintf(file, "Area          = %8.3f\n", area);
    std::fprintf(file, "Volume        = %8.3f\n", volume);
    std::fprintf(file, "Centroid      = %8.3f  %8.3f  %8.3f\n", centroid.x, centroid.y, centroid.z);
    std::fprintf(file, "Moments       = %8.3f  %8.3f  %8.3f\n", moments.x, moments.y, moments.z);
    std::fprintf(file, "Products      = %8.3f  %8.3f  %8.3f\n", products.x, products.y, products.z);
    std::fprintf(file, "\n");

    diagnostic::forEachInChain(vertexList_, nextVertex, [file](Vertex* v) { v->print(file); });
    std::fprintf(file, "\n");

    // The blank line after the surfaces appears only when there is at least one surface.
    if (surfaceList_ != nullptr) {
        diagnostic::forEachInChain(surfaceList_, nextSurface,
                                   [file](Surface* s) { s->print(file); });
        std::fprintf(file, "\n");
    }

    diagnostic::forEachInChain(faceList_, nextFace, [file](Face* f) { f->print(file); });
    std::fprintf(file, "\n");
}

}  // namespace Facetron
