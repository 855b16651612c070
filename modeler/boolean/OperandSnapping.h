#ifndef FACETRON_BOOLEAN_OPERANDSNAPPING_H
#define FACETRON_BOOLEAN_OPERANDSNAPPING_H

// Snapping of one Boolean operand onto the other before they are intersected.
//
// Placements that agree to within a few tolerances (copies nudged by rounding, faces that were
// coplanar before an earlier operation rounded them) give face pairs whose planes cross at tiny
// angles and points that are near one another without being one: the face-pair intersection
// then sees a vertex on one side of a plane and an edge through it on the other, and refuses
// or, worse, keeps a sliver. Moving B's vertices that lie within the snapping distance of A's
// vertices, edges or face planes onto them turns near coincidence into exact coincidence,
// which the engine handles like any shared vertex, edge or face.
//
// Only B changes, and only where the change keeps B sound: a face of B that a move would
// bend out of its plane, or an edge it would shrink to nothing, keeps its vertices where they
// were. The caller learns how many vertices moved and how far.

namespace Facetron {

class Body;

struct SnapReport {
    // Vertices of B that were moved, and the largest distance any of them moved.
    int movedVertices = 0;
    double largestMove = 0.0;
    // Vertices of B within the distance of some vertex, edge or face plane of A, moved or not
    // (a corner near a face it does not run along stays where it is).
    int nearVertices = 0;
    // The smallest distance from a vertex of B to what of A it is near (0 when a face of B lies
    // along a face of A); the snapping distance when nothing is near.
    double nearestGap = 0.0;
};

// Whether a body's structure can be walked (every loop closes and runs back through its
// previous links, its edges name the face and a vertex, every partner ring closes) and its
// coordinates are finite: only such operands are copied and snapped; the engine refuses the
// others with its own code.
bool isWalkableOperand(const Body& body);

// Moves B's vertices within `distance` of A's vertices (first), edges (then) or face planes
// (last, where the vertex lies in the face's box) onto the nearest of them. A is not changed.
// B's cached face planes and boxes are dropped when anything moved.
// With apply false, B is left as it was and the report says what would move.
SnapReport snapOperand(Body& b, const Body& a, double distance, bool apply = true);

}  // namespace Facetron

#endif
