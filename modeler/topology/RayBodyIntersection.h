#ifndef FACETRON_TOPOLOGY_RAYBODYINTERSECTION_H
#define FACETRON_TOPOLOGY_RAYBODYINTERSECTION_H

namespace Facetron {

// Where a ray meets a body (or one face): the entity met is named alongside.
enum RayBodyIntersection {
    eRayMisses = 0,          // nothing; no entity
    eRayStartsOnVertex = 1,  // the origin is on a vertex; the edge starting there
    eRayStartsOnEdge = 2,    // the origin is on an edge; that edge
    eRayStartsOnFace = 3,    // the origin is inside a face; that face
    eRayHitsVertex = 4,      // the nearest hit is a vertex; the edge starting there
    eRayHitsEdge = 5,        // the nearest hit is on an edge; that edge
    eRayHitsFace = 6,        // the nearest hit is inside a face; that face
};

}  // namespace Facetron

#endif
