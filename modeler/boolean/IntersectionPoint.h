#ifndef FACETRON_BOOLEAN_INTERSECTIONPOINT_H
#define FACETRON_BOOLEAN_INTERSECTIONPOINT_H

#include "modeler/geometry/Point3d.h"

namespace Facetron {

class Edge;
class Vertex;

// One point on the intersection line of a face pair. The points of a pair form a list sorted by
// ascending key, closed by a sentinel whose key is +1e30.
struct IntersectionPoint {
    static constexpr int kMaxStartEdges = 100;
    static constexpr int kMaxCrossedEdges = 2;
    static constexpr int kMaxSegmentEdges = 2;

    // What the point is for one face of the pair.
    struct Side {
        // Edges of the face starting here.
        Edge* startEdges[kMaxStartEdges];
        int startCount;
        // Edges crossed strictly inside by the line here (two for a bridge pair).
        Edge* crossedEdges[kMaxCrossedEdges];
        int crossedCount;
        // Edges of the face along the line over the stretch to the next point (existing
        // collinear edges, later the new edges laid there).
        Edge* segmentEdges[kMaxSegmentEdges];
        int segmentCount;
        // Change of the crossing state here (-2..2) and the state after the point: 0 outside
        // the face, 1 on its boundary, 2 inside.
        int delta;
        int state;
    };

    // The vertex at the point: one of the faces' vertices, or made when first needed.
    Vertex* vertex;
    Point3d point;
    // The coordinate along the pair's axis.
    double key;
    // The boundary of face c passes through the point.
    int onFace[2];
    int onBoth;
    // The stretch to the next point lies inside or on both faces.
    int segmentFollows;
    Side side[2];
    IntersectionPoint* next;

    void clear() {
        vertex = nullptr;
        onFace[0] = onFace[1] = 0;
        onBoth = 0;
        segmentFollows = 0;
        for (Side& s : side) {
            s.startCount = 0;
            s.crossedCount = 0;
            s.segmentCount = 0;
            s.delta = 0;
            s.state = 0;
        }
        next = nullptr;
    }
};

}  // namespace Facetron

#endif
