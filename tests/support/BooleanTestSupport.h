#ifndef FACETRON_TESTS_BOOLEANTESTSUPPORT_H
#define FACETRON_TESTS_BOOLEANTESTSUPPORT_H

#include <string>

#include "modeler/geometry/Point3d.h"
#include "modeler/topology/Body.h"

namespace Facetron {
namespace booltest {

// The axis-parallel box between two corners.
Body box(double x0, double y0, double z0, double x1, double y1, double z1);
// Volume enclosed by the face loops (divergence theorem over a fan of each loop): positive for
// outward faces, negative for a negated body. Independent of the modeler's mass properties.
double loopVolume(const Body& body);
// The structural checker's verdict for a closed body with the given Euler characteristic, or
// for an empty body; "" when sound.
std::string check(const Body& body, int euler = 2);
// True when the body holds nothing at all.
bool isEmpty(const Body& body);
// The body's printout with addresses masked, so that printouts of equal bodies compare equal
// wherever they lie in memory.
std::string printed(const Body& body);

}  // namespace booltest
}  // namespace Facetron

#endif
