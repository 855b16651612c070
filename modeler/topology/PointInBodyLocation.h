#ifndef FACETRON_TOPOLOGY_POINTINBODYLOCATION_H
#define FACETRON_TOPOLOGY_POINTINBODYLOCATION_H

namespace Facetron {

// Where a point lies relative to a body (Body::contains); the entity named alongside.
enum PointInBodyLocation {
    eOutside = 0,   // outside the body; no entity
    eOnVertex = 1,  // on a vertex; the edge of a face's loop that starts there
    eOnEdge = 2,    // on an edge; that edge
    eOnFace = 3,    // inside a face; that face
    eInside = 4,    // inside the body; no entity
};

}  // namespace Facetron

#endif
