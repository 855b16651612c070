#ifndef FACETRON_TESTS_QUERYTESTSUPPORT_H
#define FACETRON_TESTS_QUERYTESTSUPPORT_H

#include <random>

#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/Body.h"

namespace Facetron {

class Edge;
class Entity;
class Face;

namespace querytest {

// A rotation about a random axis through the origin by a random angle, then a translation
// with coordinates in [-spread, spread].
Transf3d randomRigidMotion(std::mt19937& rng, double spread);
// A uniform number in [lo, hi).
double uniform(std::mt19937& rng, double lo, double hi);
Point3d randomPoint(std::mt19937& rng, double lo, double hi);

// The face (edge) of the body that the entity is, or null when it is none of them.
const Face* faceOf(const Body& body, const Entity* entity);
const Edge* edgeOf(const Body& body, const Entity* entity);
// Distance from p to the segment of edge e.
double distanceToEdge(const Edge* e, const Point3d& p);

// The unit cube from the origin without its top face: the rim edges have no partner.
Body openCube();

}  // namespace querytest
}  // namespace Facetron

#endif
