#ifndef FACETRON_CONSTRUCTION_SKINPROFILE_H
#define FACETRON_CONSTRUCTION_SKINPROFILE_H

#include "modeler/geometry/Vector3d.h"

namespace Facetron {

class Body;
class Vertex;

// A profile of a skin is a body of exactly one planar face of at least three edges. Throws
// eBodyProfileMustContainExactlyOneFace, eFaceHasNoEdges, eFaceMustHaveAtLeastThreeEdges,
// eNonPlanarProfileFace, in that order.
void checkProfile(const Body& profile);

// Whether every vertex of secondProfile lies at least gEpsAbs in front of firstProfile's face.
bool profilesOrdered(const Body& firstProfile, const Body& secondProfile);

// The vertices of the body lowest and highest along direction; ties keep the first in the
// vertex list. Both null for an empty body. Throws eNullVector.
void extremeVertices(const Body& body, const Vector3d& direction, Vertex*& lowest,
                     Vertex*& highest);

}  // namespace Facetron

#endif
