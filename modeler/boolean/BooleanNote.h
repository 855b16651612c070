#ifndef FACETRON_BOOLEAN_BOOLEANNOTE_H
#define FACETRON_BOOLEAN_BOOLEANNOTE_H

// What the last Boolean operation changed in its input to reach its answer.
//
// Before intersecting, the second operand's vertices that lie within a snapping distance of
// the first operand's vertices, edges or face planes are moved onto them; when the engine
// still cannot decide, the operation is run again from the original operands with a smaller
// snapping distance, and last with the second operand shifted by a hundred tolerances. A result is
// therefore exact for the second operand as moved, which differs from the one given by at most
// `largestMove` at any vertex. The note says so, so that nothing is changed silently.

namespace Facetron {

struct BooleanNote {
    // Runs of the engine, 1 when the first one gave the answer.
    int attempts = 0;
    // The code that made the first run give up (0 when it did not).
    int firstCode = 0;
    // The snapping distance of the run that gave the answer (or of the last run tried), and
    // how far that run shifted the second operand first (0 for the first runs).
    double snapDistance = 0.0;
    double shift = 0.0;
    // Vertices of the second operand moved by that run, and the largest move.
    int movedVertices = 0;
    double largestMove = 0.0;
};

// The note of the last union, difference or intersection (of the last refusal too). Like the
// engine, one record for the whole program.
const BooleanNote& lastBooleanNote();

}  // namespace Facetron

#endif
