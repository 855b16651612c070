#ifndef FACETRON_TOPOLOGY_FLAGMASKS_H
#define FACETRON_TOPOLOGY_FLAGMASKS_H

#include <initializer_list>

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

// Private bits, by entity kind: every algorithm's own bits are named here, so that one can see
// which bits are in use. "Scratch" bits are set and cleared within one call of one algorithm;
// no two such calls overlap, so scratch bits of one kind may share a bit. "Lasting" marks stay
// on the entities after the call and say so. The Boolean engine's marks are in
// modeler/boolean/BooleanMarks.h, checked against these there.

// Body.
// Lasting: a Boolean made the body, or it is a primitive that passed the same checks when it
// was made, and nothing has changed it since, so its loops and rings are known to close and its
// enclosed volume is known (Body::isKnownSound). Every change clears it; it is never saved.
inline constexpr unsigned kBodyKnownSoundMark = 0x80000000;
// Lasting, meaningful only together with kBodyKnownSoundMark: every plane a face of the body
// holds is the fit of its loop as it stands (what Face::evaluatePlane computes), so a copy may
// take the planes over. Set by the check of a new primitive; Body::setKnownSound and negating
// clear it; never saved.
inline constexpr unsigned kBodyFittedPlanesMark = 0x40000000;
// Lasting, meaningful only together with kBodyKnownSoundMark: the clean-up that ended the
// Boolean which made the body found no vertex used by just one or two loop edges, so the body
// holds no spike and no collinear pair to join (Body::hasNoLoneVertex). Turning faces round
// keeps it; Body::setKnownSound clears it; never saved.
inline constexpr unsigned kBodyNoLoneVertexMark = 0x20000000;

// Vertex.
inline constexpr unsigned kVertexHullUnusedScratch = 0x80000000;  // convex hull: no face uses it
inline constexpr unsigned kVertexMergedScratch = 0x80000000;      // coplanar merge: to be freed
inline constexpr unsigned kVertexDuplicateScratch = 0x80000000;   // stitching: coincides with one
                                                                  // before (kept in the tag)

// Edge.
inline constexpr unsigned kEdgeNotDisplayedScratch = 0x80000000;  // hidden-line display: to do
inline constexpr unsigned kEdgeInsidePatchScratch = 0x40000000;   // mass properties: crossed

// Face.
inline constexpr unsigned kFaceBaseCapMark = 0x80000000;      // lasting: a cone's base face
inline constexpr unsigned kFaceTopCapMark = 0x40000000;       // lasting: a cone's top face
inline constexpr unsigned kFacePipeDropScratch = 0x20000000;  // pipe: an inner cap to drop
inline constexpr unsigned kFacePaintedScratch = 0x80000000;   // painting: reached already
inline constexpr unsigned kFaceSummedScratch = 0x80000000;    // mass properties: summed already
inline constexpr unsigned kFaceMergedScratch = 0x80000000;    // coplanar merge: to be freed

// Surface and curve.
inline constexpr unsigned kGeometryCannotFollowScratch = 0x80000000;  // transform: to be freed

namespace flagbits {

// Whether no two of the masks share a bit.
constexpr bool disjoint(std::initializer_list<unsigned> masks) {
    unsigned seen = 0;
    for (const unsigned m : masks) {
        if ((seen & m) != 0) {
            return false;
        }
        seen |= m;
    }
    return true;
}

inline constexpr unsigned kBodyPublic = kBodyIntervalValidFlag | kBodyNegatedFlag |
                                        kBodyDisplayMode1Flag | kBodyDisplayMode2Flag |
                                        kBodyDisplayOption1Flag | kBodyDisplayOption2Flag;
inline constexpr unsigned kVertexPublic = kVertexDrawnFlag;
// kEdgeLastInLoopFlag lives in the saved form only, never on an edge in memory.
inline constexpr unsigned kEdgePublic = kEdgeApproxFlag | kEdgeBridgeFlag | kEdgeDrawnFlag;
inline constexpr unsigned kFacePublic = kFaceFrontFacingFlag | kFaceConvexFlag;

}  // namespace flagbits

static_assert(flagbits::disjoint({kBodyIntervalValidFlag, kBodyNegatedFlag, kBodyDisplayMode1Flag,
                                  kBodyDisplayMode2Flag, kBodyDisplayOption1Flag,
                                  kBodyDisplayOption2Flag}),
              "public body bits");
static_assert(flagbits::disjoint({kEdgeApproxFlag, kEdgeBridgeFlag, kEdgeDrawnFlag,
                                  kEdgeLastInLoopFlag}),
              "public edge bits");
static_assert(flagbits::disjoint({kFaceFrontFacingFlag, kFaceConvexFlag}), "public face bits");
// Each private bit is clear of the public bits of its kind.
static_assert(flagbits::disjoint({flagbits::kVertexPublic, kVertexHullUnusedScratch}) &&
                  flagbits::disjoint({flagbits::kVertexPublic, kVertexMergedScratch}) &&
                  flagbits::disjoint({flagbits::kVertexPublic, kVertexDuplicateScratch}),
              "private vertex bits");
static_assert(flagbits::disjoint({flagbits::kBodyPublic, kBodyKnownSoundMark, kBodyFittedPlanesMark,
                                  kBodyNoLoneVertexMark}),
              "private body bits");
static_assert(flagbits::disjoint({flagbits::kEdgePublic, kEdgeNotDisplayedScratch,
                                  kEdgeInsidePatchScratch}),
              "private edge bits");
static_assert(flagbits::disjoint({flagbits::kFacePublic, kFaceBaseCapMark, kFaceTopCapMark,
                                  kFacePipeDropScratch}) &&
                  flagbits::disjoint({flagbits::kFacePublic, kFacePaintedScratch}) &&
                  flagbits::disjoint({flagbits::kFacePublic, kFaceSummedScratch}) &&
                  flagbits::disjoint({flagbits::kFacePublic, kFaceMergedScratch}),
              "private face bits");

}  // namespace Facetron

#endif
