#ifndef FACETRON_GEOMETRY_INTERNALCODE_H
#define FACETRON_GEOMETRY_INTERNALCODE_H

// Internal consistency failures of the Boolean engine and the interference query. They are
// thrown as ErrorCode values above the named ones (errorString gives their number), so callers
// and reports know them by number; the numbers never change. Here each gets a name and a
// one-line meaning. A code thrown at several places for different reasons carries a site name
// too, recorded when it is thrown.

#include "modeler/geometry/ErrorCode.h"

namespace Facetron {

// X(name, value, meaning) for every internal code, in ascending order.
#define FACETRON_INTERNAL_CODES(X)                                                                 \
    X(kSectorDirectionTooShort, 1001, "sector test with a direction of squared length <= 1e-20")   \
    X(kCrossingStateOutOfRange, 1002, "a face's crossing state leaves 0..2")                       \
    X(kCrossingStateNotClosed, 1003, "a face's crossing state does not return to 0 at the end")    \
    X(kTooManySplitStartEdges, 1004, "more than 100 start edges after splitting crossed edges")    \
    X(kRingAlreadyOnIntersection, 1005, "an intersection ring already lies on the intersection")   \
    X(kThirdCrossedEdge, 1006, "a third crossed edge of one face at one point")                    \
    X(kTooManyStartEdges, 1007, "more than 100 start edges of one face at one point")              \
    X(kThirdArrivingSegmentEdge, 1008, "a third segment edge of one face at one point (arriving)") \
    X(kThirdLeavingSegmentEdge, 1009, "a third segment edge of one face at one point (leaving)")   \
    X(kCrossingDeltaTooLarge, 1010, "a crossing delta of magnitude 3 or more")                     \
    X(kCrossingAtOwnVertex, 1011, "a point that is both a crossing and a vertex of the same face") \
    X(kNewEdgeWithoutNext, 1012, "a new edge at a vertex has no following edge")                   \
    X(kNoPlaceForNewEdge, 1013,                                                                    \
      "no place for a new edge at a vertex, or a loop that does not close")                        \
    X(kUnclassifiableComponent, 1014, "no face of an unreached component could be classified")     \
    X(kSectionFaceOnPlane, 1015, "section mode: a face to be seeded lies wholly on the plane")     \
    X(kLoopMarksDisagree, 1016, "two different classification marks on one loop")                  \
    X(kLoopBordersIntersection, 1017, "a classified loop reaches the intersection through a ring") \
    X(kNeighbourMarkDisagrees, 1018, "a neighbour already carries a different classification")     \
    X(kRingEdgeOffIntersection, 1019,                                                              \
      "an edge of an intersection ring is not on the intersection")                                \
    X(kRingWithoutOtherOperand, 1020, "an intersection ring has no edge of the other operand")     \
    X(kTooManyComponents, 1021, "hole bridging: more than 9,999 components")                       \
    X(kBridgeTableFullAtLoop, 1022, "hole bridging: edge table full at a loop's first edge")       \
    X(kBridgeTableFullAtRing, 1023, "hole bridging: edge table full at a ring neighbour")          \
    X(kBridgeTableFullAtNext, 1024, "hole bridging: edge table full at a next neighbour")          \
    X(kBridgeTableFullAtPrev, 1025, "hole bridging: edge table full at a previous neighbour")      \
    X(kBridgeTableFullAtComponent, 1026, "hole bridging: edge table full at a new component")      \
    X(kTooManyEdgesAtBridgeVertex, 1027, "hole bridging: more than 100 edges leave the vertex")    \
    X(kTooManyEdgesAtBridgeHit, 1028, "hole bridging: more than 100 edges at the hit vertex")      \
    X(kBridgeRayMissed, 1029, "hole bridging: the ray hits nothing")                               \
    X(kBridgeTableAtSplit, 1030,                                                                   \
      "hole bridging: the split hit edge's table entry is lost or full")                           \
    X(kBridgeTableFullAtBridge, 1031, "hole bridging: edge table full at the bridge edge")         \
    X(kBridgeTableFullAtReturn, 1032, "hole bridging: edge table full at the return bridge edge")  \
    X(kImplausibleResult, 1033, "the result's faces and vertices, or its volume, are implausible") \
    X(kNoPenetratingFace, 1034, "interference: no face of the other body at a common edge")        \
    X(kInterferenceThirdArriving, 1035, "interference: a third arriving segment edge at a point")  \
    X(kInterferenceThirdLeaving, 1036, "interference: a third leaving segment edge at a point")    \
    X(kInterferenceDeltaTooLarge, 1037, "interference: a crossing delta of magnitude 3 or more")   \
    X(kInterferenceBufferFull, 1038, "interference: the faces have too many vertices for buffers") \
    X(kInterferenceStateOutOfRange, 1039, "interference: a face's state leaves 0..2")              \
    X(kInterferenceStateNotClosed, 1040, "interference: a state does not return to 0 at the end")

enum class InternalCode : int {
#define FACETRON_INTERNAL_ENUMERATOR(name, value, meaning) name = value,
    FACETRON_INTERNAL_CODES(FACETRON_INTERNAL_ENUMERATOR)
#undef FACETRON_INTERNAL_ENUMERATOR
};

constexpr int kFirstInternalCode = 1001;
constexpr int kLastInternalCode = 1040;

// The name ("kNoPlaceForNewEdge") and the meaning of an internal code; null for any other value.
const char* internalCodeName(int code);
const char* internalCodeMeaning(int code);

// Records the site and throws the code as an ErrorCode. The site is a short constant text
// naming the place ("splice: loop not closed"); it tells apart the places that share a code.
[[noreturn]] void throwInternal(InternalCode code, const char* site);

// The site recorded by the last throwInternal (null before any), for reports and tests. Like
// the engine whose failures it records, this is one record for the whole program.
const char* lastInternalSite();

}  // namespace Facetron

#endif
