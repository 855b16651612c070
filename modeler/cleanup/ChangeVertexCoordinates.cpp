#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Plane.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/query/BodyIntegrity.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// The vertex tag of a vertex that keeps its point.
constexpr Tag kStays = -1;

// Whether the points the face will have after the move still lie in one plane, as far as
// gEpsAbs on the side the fitted normal points to.
bool staysPlanar(const Face* f, const Point3d* points, std::vector<Point3d>& scratch) {
    scratch.clear();
    const int n = checkedLoopLength(f->edgeLoop());
    const Edge* e = f->edgeLoop();
    for (int i = 0; i < n; ++i, e = e->next()) {
        const Vertex* v = e->vertex();
        scratch.push_back(v->tag() == kStays ? v->point() : points[v->tag()]);
    }
    const Plane plane(scratch.data(), n);
    if (!plane.isValid()) {
        return false;
    }
    for (const Point3d& p : scratch) {
        if (plane.dist(p) > gEpsAbs) {
            return false;
        }
    }
    return true;
}

}  // namespace

void Body::changeVertexCoordinates(int* const positions, Point3d* const points, int count,
                                   bool triangulate) {
    if (count > 0 && (positions == nullptr || points == nullptr)) {
        throw ePointerIsNull;
    }
    checkLoopsAndRings(*this);

    // Positions are matched in one pass along the list; one that is not beyond the last match
    // (out of order, repeated or negative) is passed over, and so is one beyond the list.
    std::vector<Vertex*> moving;
    std::vector<int> positionsMatched;
    int j = 0;
    int i = 0;
    for (Vertex* v = vertexList_; v != nullptr; v = v->next(), ++i) {
        while (j < count && positions[j] < i) {
            ++j;
        }
        if (j < count && positions[j] == i) {
            v->setTag(j);
            v->modified();
            moving.push_back(v);
            positionsMatched.push_back(j);
            ++j;
        } else {
            v->setTag(kStays);
        }
    }

    std::vector<Face*> toSplit;
    std::vector<Point3d> scratch;
    for (Face* f = faceList_; f != nullptr; f = f->next()) {
        const int n = checkedLoopLength(f->edgeLoop());
        const Edge* e = f->edgeLoop();
        bool moves = false;
        for (int k = 0; k < n && !moves; ++k, e = e->next()) {
            moves = e->vertex()->tag() != kStays;
        }
        if (!moves) {
            continue;
        }
        f->modified();
        if (triangulate && !staysPlanar(f, points, scratch)) {
            toSplit.push_back(f);
        }
    }
    // The triangles are cut on the points the face has now; their
    // vertices move with the rest below. The moving vertices are remembered apart because
    // triangulation may use the vertex tags for itself.
    for (Face* f : toSplit) {
        triangulateFace(f);
    }

    for (std::size_t k = 0; k < moving.size(); ++k) {
        moving[k]->setPoint(points[positionsMatched[k]]);
        moving[k]->modified();
    }
    modified();
}

}  // namespace Facetron
