#ifndef FACETRON_TESTS_BOOLEAN_BOOLEANENGINEPROBE_H
#define FACETRON_TESTS_BOOLEAN_BOOLEANENGINEPROBE_H

#include "modeler/boolean/BooleanEngine.h"

namespace Facetron {

// Reaches single phases of the engine on hand-made faces, for the failure paths that whole
// operations reach rarely or never.
struct BooleanEngineProbe {
    static void splice(Face* f) { BooleanEngine::instance().spliceNewEdges(f); }
    static void bridge(Face* f) { BooleanEngine::instance().bridgeHoles(f); }

    // The stretches of f's loop as the face pairs see them, gathered afresh (no merged
    // vertices); null for a short loop or one that does not close.
    static const BooleanEngine::LoopRuns* loopRuns(Face* f) {
        BooleanEngine& engine = BooleanEngine::instance();
        engine.loopRuns_.clear();
        engine.verticesMerged_ = false;
        return engine.loopRuns(f);
    }
    static void forgetLoopRuns() { BooleanEngine::instance().loopRuns_.clear(); }

    // Assembles the faces queued from queue (linked by next) as a union of a and b would: the
    // result, or what a refusal left of it, stays with the engine until its next operation.
    static void assemble(Body& a, Body& b, Face* queue) {
        BooleanEngine& engine = BooleanEngine::instance();
        engine.reset();
        engine.operands_[0] = &a;
        engine.operands_[1] = &b;
        engine.queueHead_ = queue;
        engine.assemble();
    }
};

}  // namespace Facetron

#endif
