#ifndef FACETRON_DISPLAY_HIDDENLINESTATE_H
#define FACETRON_DISPLAY_HIDDENLINESTATE_H

// Notation of the hidden-line display (HiddenLineDisplay.cpp, FaceTest.cpp,
// DrawingImprovement.cpp, Picking.cpp):
//   view space     the bodies' vertices after view.project(): x right, y up, z towards the
//                  viewer (a larger z is nearer);
//   integer space  view space mapped axis by axis onto the integers in +-kViewSpaceHalfRange,
//                  so that the sweep's tests are exact; every vertex keeps its point there in
//                  projPoint();
//   E, S           the edge being drawn and a silhouette edge that may pass in front of it;
//   t              a parameter along E from its start (0) to its end (1);
//   piece          the stretch of E between two neighbouring crossings, visible or hidden as
//                  a whole;
//   occluder       a front-facing face of a body whose faces hide lines.

#include "modeler/geometry/IntPoint3d.h"

namespace Facetron {

class Face;

// The integer space spans +-kViewSpaceHalfRange on every axis, so that differences of two
// coordinates and their products stay exact in 64-bit integers.
inline constexpr int kViewSpaceHalfRange = 536870907;

// The mapping back from the integer space of the last display: view = integer * scale + offset
// per axis. A scale of 0 means that no display has run yet.
struct ViewSpaceInverse {
    double scale[3] = {0.0, 0.0, 0.0};
    double offset[3] = {0.0, 0.0, 0.0};
};

// Module state left by the last display for picking.
ViewSpaceInverse& lastViewSpaceInverse();

// Whether face hides the integer point (x, y, z): 1, 2 or 3 when it does with the point over one
// of its vertices, on its boundary or inside it; -1, -2 or -3 when the point lies on the face
// (the depths agree within the depth tolerance) in those positions; 0 when the point is outside
// the face or in front of it. With depthOut the face's depth at an inside point (rounded) is
// written there, and the face's depth is always interpolated rather than judged from its box.
// The face needs its projected box (a front-facing face of the last display).
int faceTest(int x, int y, int z, const Face* face, int* depthOut);

}  // namespace Facetron

#endif
