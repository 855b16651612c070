#ifndef FACETRON_BOOLEAN_BOOLEANMARKS_H
#define FACETRON_BOOLEAN_BOOLEANMARKS_H

#include "modeler/topology/FlagMasks.h"

namespace Facetron {

// Private marks of the Boolean engine in the flag words of the operands' entities. They are
// cleared at the start of every union and left as they are on the entities of the result, so
// they mean nothing outside the engine (and the interference query, which shares it).

// Faces.
inline constexpr unsigned kFaceOfFirstOperand = 0x8000;  // belongs to operand 0 (A)
inline constexpr unsigned kFaceTouched = 0x4000;         // an edge lies on the intersection
// Set on every face at the start; cleared when a pair of new edges closes a loop of its own
// inside the face, which then needs its holes bridged.
inline constexpr unsigned kFaceLoopsConnected = 0x2000;
inline constexpr unsigned kFaceClassified = 0x1000;  // has entered the classified queue
inline constexpr unsigned kFaceBoxTested = 0x800;    // tried by the box test of the seeding
// A face of the result that may hold a bridge edge, for the clean-up that follows; taken off
// again when the list of such faces is made.
inline constexpr unsigned kFaceMayHoldBridge = 0x400;
// Its box misses the common box: the operation leaves its loop as it is, so the box it holds
// stays right in the result.
inline constexpr unsigned kFaceFar = 0x200;
// A far face of an operand known to be sound, none of whose rings lost a member to a dropped
// loop, and not handed to the clean-up: the assembly's checks and the last look at the result
// passed it when that operand was made, and nothing of this operation changes it.
inline constexpr unsigned kFaceFarInSound = 0x100;
// A far face of A standing for its face in -A without having been turned round (the turn of the
// result leaves it as it is); turned at once should the operation need it turned.
inline constexpr unsigned kFaceTurnDeferred = 0x80;

// Edges. The four classification marks are mutually exclusive on one loop and are relative to
// the other operand.
inline constexpr unsigned kEdgeInside = 0x8000;
inline constexpr unsigned kEdgeOutside = 0x4000;
inline constexpr unsigned kEdgeOnSame = 0x2000;         // on a face of the other, same way round
inline constexpr unsigned kEdgeOnOpposite = 0x1000;     // on a face of the other, turned round
inline constexpr unsigned kEdgeNew = 0x800;             // made by this operation
inline constexpr unsigned kEdgeOnIntersection = 0x400;  // ring holds edges of both operands
inline constexpr unsigned kEdgeDeleted = 0x200;         // in a dropped loop
inline constexpr unsigned kEdgePropagated = 0x100;      // the loop's mark went to its neighbours
inline constexpr unsigned kEdgeAssembled = 0x80;        // the loop was kept or dropped
inline constexpr unsigned kEdgeVisited = 0x40;          // reached by the hole bridging
// Reached by the splicing's check; in the assembly, a new edge on the closed loop of its face's
// head.
inline constexpr unsigned kEdgeSpliceSeen = 0x20;
// An edge of a face that stands turned round without having been turned (set when the face's
// mark goes to its neighbours, taken off should it be turned after all).
inline constexpr unsigned kEdgeOfDeferredTurn = 0x10;

inline constexpr unsigned kEdgeClassMarks =
    kEdgeInside | kEdgeOutside | kEdgeOnSame | kEdgeOnOpposite;
inline constexpr unsigned kEdgeBooleanMarks = kEdgeClassMarks | kEdgeNew | kEdgeOnIntersection |
                                              kEdgeDeleted | kEdgePropagated | kEdgeAssembled |
                                              kEdgeVisited | kEdgeSpliceSeen | kEdgeOfDeferredTurn;

// Vertices.
inline constexpr unsigned kVertexUsed = 0x8000;   // used by a kept face
inline constexpr unsigned kVertexBelow = 0x4000;  // section mode: below the plane (both: on it)
inline constexpr unsigned kVertexAbove = 0x2000;  // section mode: above the plane
inline constexpr unsigned kVertexBooleanMarks = kVertexUsed | kVertexBelow | kVertexAbove;

// Surfaces and curves.
inline constexpr unsigned kGeometryUsed = 0x80000000;  // used by a kept face or edge

// Vertices, curves and edges: one of the body under the integrity check of loops and rings.
// Set and cleared within that check alone, so clear everywhere else; no other mark uses the
// bit on any kind of entity.
inline constexpr unsigned kIntegrityMember = 0x08000000;

// The marks stay clear of the public bits of their kind and of the lasting marks.
static_assert(flagbits::disjoint({flagbits::kFacePublic, kFaceBaseCapMark, kFaceTopCapMark,
                                  kFaceOfFirstOperand | kFaceTouched | kFaceLoopsConnected |
                                      kFaceClassified | kFaceBoxTested | kFaceMayHoldBridge |
                                      kFaceFar | kFaceFarInSound | kFaceTurnDeferred}),
              "Boolean face marks");
static_assert(flagbits::disjoint({flagbits::kEdgePublic, kEdgeBooleanMarks, kIntegrityMember}),
              "Boolean edge marks");
static_assert(flagbits::disjoint({flagbits::kVertexPublic, kVertexBooleanMarks, kIntegrityMember}),
              "Boolean vertex marks");

}  // namespace Facetron

#endif
