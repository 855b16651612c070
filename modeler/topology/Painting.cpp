/*
 * Colours faces and their loop edges: a body's colour reaches every face and loop edge, while
 * paint floods a colour from one face to neighbours reached across partner edges that are
 * approximations or bridges, using a scratch flag so each face joins the work list once.
 */
#include "modeler/geometry/Darray.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/FlagMasks.h"

namespace Facetron {

namespace {}  // namespace

void Face::setColor(Color k, bool edgesToo, bool wholeRing) {
    if (edgesToo) {
        const int n = edgeCount();
        Edge* e = edgeLoop_;
        for (int i = 0; i < n; ++i, e = e->next()) {
            e->setColor(k, wholeRing);
        }
    }
    color_ = k;
}

void Body::setColor(Color k) {
    for (Face* f = faceList_; f != nullptr; f = f->next()) {
        f->setColor(k, true, false);
    }
}

void Face::paint(const Body& body, Color k, bool stopAtApprox, bool stopAtBridge) {
    // Cleared first so flags left by an earlier paint cannot stop faces from being reached.
    for (Face* f = body.faceList(); f != nullptr; f = f->next()) {
        f->setFlagOff(kFacePaintedScratch);
    }
    // A work list instead of recursion: a finely facetted surface would nest as deep as it
    // has facets. Which faces get painted does not depend on the order.
    Darray work;
    setColor(k);
    setFlagOn(kFacePaintedScratch);
    work.add(this);
    // The list grows while it is read; length() is asked each round, so faces added late are still
    // visited.
    for (int w = 0; w < work.length(); ++w) {
        const Face* f = static_cast<const Face*>(work[w]);
        const int n = f->edgeCount();
        Edge* e = f->edgeLoop();
        for (int i = 0; i < n; ++i, e = e->next()) {
            e->setColor(k, false);
            const int members = checkedRingLength(e);
            if (members < 0) {
                throw eBadInput;
            }
            Edge* m = e->partner();
            // Starting at one skips e itself; every other ring member is coloured, whether or not
            // its face is crossed into.
            for (int j = 1; j < members; ++j, m = m->partner()) {
                m->setColor(k, false);
                Face* const g = m->face();
                // The partner's own marks decide: with both stops off, an edge that is either
                // approx or bridge lets the paint through.
                const bool crossable =
                    (!stopAtApprox && m->isApprox()) || (!stopAtBridge && m->isBridge());
                if (g != nullptr && g->isFlagOff(kFacePaintedScratch) && crossable) {
                    g->setColor(k);
                    g->setFlagOn(kFacePaintedScratch);
                    work.add(g);
                }
            }
        }
    }
}

}  // namespace Facetron
