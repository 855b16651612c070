/*
 * Checks every input before any edge is made, then builds the n edges in order through a
 * LoopBuilder (reversed for type 1), adds the partner loop in f2 for a lamina, and hands the edge
 * of v[0] to finish with the type and faces.
 */
#include "modeler/topology/MakeEdgeLoop.h"
#include "modeler/topology/EdgeLoopBuilder.h"

#include <cmath>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

using namespace edge_loop;

Edge* makeEdgeLoop(Vertex** v, Curve** c, Edge** e, int n, int type, Face* f, Face* f2) {
    if (n < 1) {
        return nullptr;
    }
    if (v == nullptr) {
        throw eVertexPointerIsNull;
    }
    for (int i = 0; i < n; ++i) {
        if (v[i] == nullptr) {
            throw eVertexPointerIsNull;
        }
    }
    checkTypeAndFaces(type, f, f2);
    if (e != nullptr) {
        for (int i = 0; i < n; ++i) {
            // A ring that does not close counts negative; refusing it here means no edge exists
            // yet when the call throws.
            if (e[i] != nullptr && checkedRingLength(e[i]) < 0) {
                throw eBadInput;
            }
        }
    }

    LoopBuilder loop(type == kReversed, f);
    for (int i = 0; i < n; ++i) {
        loop.add(v[i], c == nullptr ? nullptr : c[i], e == nullptr ? nullptr : e[i]);
    }
    if (type == kLamina) {
        addPartnerLoop(loop.first(), n, f2);
    }
    loop.release();
    return finish(loop.first(), type, f, f2);
}

}  // namespace Facetron
