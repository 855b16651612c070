#ifndef FACETRON_ROBUSTNESS_RESULTCHECKS_H
#define FACETRON_ROBUSTNESS_RESULTCHECKS_H

#include <string>

#include "modeler/geometry/Point3d.h"
#include "modeler/topology/Body.h"

namespace Facetron {
namespace robustness {

// The structural verdict on a Boolean result, "" when sound. Partner rings must be balanced (as
// many edges each way); where every ring is a pair the body is checked as closed, each shell
// (faces joined through partners) having an even Euler characteristic of at most 2 unless a
// vertex of it is pinched (its fan of faces splits into several cycles), which makes any
// characteristic possible. Bodies touching along an edge (rings of four) are checked as open.
std::string checkStructure(const Body& result);

// Body::isValid, with its report of a failure sent to the standard output only when asked.
bool isValidQuietly(const Body& result, bool report);

// Which of the geometric rules of Body::isValid a body breaks first, as a short phrase ("" when
// none of those looked at here): the validity check itself only answers yes or no.
std::string validityHint(const Body& result);

// Prints each face whose triangles' areas do not add up to its loop's area: its loop in the
// face's plane, one vertex a line (for looking into a failing case).
void printOverlappingFaces(const Body& result);

// Whether p lies within distance of a face of the body (loops with bridge edges included).
bool isNearSurface(const Body& body, const Point3d& p, double distance);

}  // namespace robustness
}  // namespace Facetron

#endif
