#ifndef FACETRON_TOPOLOGY_KNOWNSOUNDCHECK_H
#define FACETRON_TOPOLOGY_KNOWNSOUNDCHECK_H

// The checks a Boolean operation makes of its operands before it walks them, and of the faces it
// hands back unchanged, made once for a body that is going to be an operand many times: a
// primitive, and every copy of it.

#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Vector3d.h"

namespace Facetron {

class Body;

// Six times the volume of the tetrahedron (origin, apex, q, p): one term of a loop's fan from
// its first vertex. Every sum of an operand's volume adds these terms in the same order (faces
// in list order, each loop from the edge after its head round to the head), so that the volume
// known from this check is the very number the operation would sum.
inline double sixFanTerm(const Point3d& apex, const Point3d& q, const Point3d& p) {
    return Vector3d(apex.x, apex.y, apex.z) % (Vector3d(q.x, q.y, q.z) * Vector3d(p.x, p.y, p.z));
}

// Marks body known sound (Body::setKnownSound, with the volume it encloses) when it passes every
// check the Boolean operations rely on that mark for: every loop closes and runs back through
// its previous links, its edges name the face and a vertex with finite coordinates, every
// partner ring closes and runs as often one way as the other; every face has a valid plane that
// all its vertices lie within gEpsAbs of, and no two neighbours are folded flat onto each other.
// The faces keep the planes and boxes the check evaluates. Returns whether the body was marked;
// a body that fails is left unmarked (its operations check it in full and refuse it there).
bool markKnownSoundWhenChecked(Body& body);

}  // namespace Facetron

#endif
