#ifndef FACETRON_TOPOLOGY_FLAGMASKS_H
#define FACETRON_TOPOLOGY_FLAGMASKS_H

namespace Facetron {

// Public meanings of the bits of the entity flag words. Bits not named here belong to single
// algorithms, which set and clear them for their own bookkeeping.

// Body.
inline constexpr unsigned kBodyIntervalValidFlag = 0x1;    // the cached box is current
inline constexpr unsigned kBodyNegatedFlag = 0x2;          // the body stands for the complement
inline constexpr unsigned kBodyDisplayMode1Flag = 0x4;     // hidden-line mode "shown"
inline constexpr unsigned kBodyDisplayMode2Flag = 0x8;     // hidden-line mode "transparent"
inline constexpr unsigned kBodyDisplayOption1Flag = 0x10;  // draw approximating edges
inline constexpr unsigned kBodyDisplayOption2Flag = 0x20;  // draw bridge edges

// Vertex.
inline constexpr unsigned kVertexDrawnFlag = 0x1;  // output by the last hidden-line display

// Edge.
inline constexpr unsigned kEdgeApproxFlag = 0x1;  // artefact of facetting a smooth shape
inline constexpr unsigned kEdgeBridgeFlag = 0x2;  // between coplanar planar faces (hole bridge)
inline constexpr unsigned kEdgeDrawnFlag = 0x4;   // output by the last hidden-line display
inline constexpr unsigned kEdgeLastInLoopFlag = 0x80000000;  // saved form only: ends a loop

// Face.
inline constexpr unsigned kFaceFrontFacingFlag = 0x1;  // faced the viewer in the last display
inline constexpr unsigned kFaceConvexFlag = 0x2;       // known convex: triangulate as a fan

}  // namespace Facetron

#endif
