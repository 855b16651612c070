#ifndef FACETRON_BOOLEAN_RAYFACEINTERSECTION_H
#define FACETRON_BOOLEAN_RAYFACEINTERSECTION_H

#include "modeler/geometry/Interval3d.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Vector3d.h"
#include "modeler/topology/RayBodyIntersection.h"

namespace Facetron {

class Entity;
class Face;

// Where a ray meets one face: kind is a RayBodyIntersection value; on a hit, entity is the
// edge starting at the vertex hit, the edge hit or the face, and distance the distance from the
// ray's origin (0 when the origin lies in the face's plane). Undecided (kind eRayMisses) when
// every attempt of the point-in-polygon count ran through a vertex of the projected loop.
struct RayFaceHit {
    RayBodyIntersection kind = eRayMisses;
    bool undecided = false;
    Entity* entity = nullptr;
    double distance = 0.0;
};

// Where the ray from origin along direction meets the face. Hits not nearer than `nearest`,
// and faces whose box misses the clip box, count as misses.
//
// The count is made on the loop projected along the dominant axis of the face normal and is
// repeated in a frame turned by a random angle (standard rand) whenever the horizontal ray
// from the point passes within eps of a vertex; six attempts at most.
//
// In Boolean mode a face being cut by the Boolean engine is tested as the whole region it had
// before the cut: the edges counted are those of the loops reached from the face's first edge
// and from its list of new intersection edges, even while those are not yet spliced in.
RayFaceHit rayFaceTest(const Point3d& origin, const Vector3d& direction, Face* face,
                       const Interval3d& clip, double eps, double nearest, bool booleanMode);

}  // namespace Facetron

#endif
