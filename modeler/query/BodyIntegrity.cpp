#include "modeler/query/BodyIntegrity.h"
#include "modeler/boolean/BooleanMarks.h"

#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Curve.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// Membership is a mark in the flag word of each of the body's vertices, curves and edges
// rather than a table: the pointer being tested is followed next anyway, so reading its flags
// costs no cache miss of its own. The marks live only for the duration of the check; this
// clears whatever is still set when it ends, by a throw or not.
class MemberMarks {
public:
    MemberMarks(const Body& body, const std::vector<const Edge*>& edges)
        : body_(body), edges_(edges) {}
    MemberMarks(const MemberMarks&) = delete;
    MemberMarks& operator=(const MemberMarks&) = delete;
    ~MemberMarks() {
        for (Vertex* v = body_.vertexList(); v != nullptr; v = v->next()) {
            v->setFlagOff(kIntegrityMember);
        }
        for (Curve* c = body_.curveList(); c != nullptr; c = c->next()) {
            c->setFlagOff(kIntegrityMember);
        }
        if (!edgesCleared_) {
            for (const Edge* e : edges_) {
                const_cast<Edge*>(e)->setFlagOff(kIntegrityMember);
            }
        }
    }
    // The ring check took every edge's mark off already.
    void edgesCleared() { edgesCleared_ = true; }

private:
    const Body& body_;
    const std::vector<const Edge*>& edges_;
    bool edgesCleared_ = false;
};

}  // namespace

void checkLoopsAndRings(const Body& body) {
    std::vector<Face*> facesWithBridges;
    checkLoopsAndRings(body, facesWithBridges);
}

void checkLoopsAndRings(const Body& body, std::vector<Face*>& facesWithBridges) {
    facesWithBridges.clear();
    // Every edge that passed, in loop order; the only edges that carry the mark.
    std::vector<const Edge*> order;
    MemberMarks marks(body, order);
    // Marks are set on the body's own lists before any pointer is tested against them, so one
    // set by an earlier use of the bit on these entities makes no difference.
    std::size_t vertexCount = 0;
    for (Vertex* v = body.vertexList(); v != nullptr; v = v->next()) {
        v->setFlagOn(kIntegrityMember);
        ++vertexCount;
    }
    for (Curve* c = body.curveList(); c != nullptr; c = c->next()) {
        c->setFlagOn(kIntegrityMember);
    }
    // A closed body of triangles has six half-edges per vertex, one of quadrilaterals four.
    order.reserve(4 * vertexCount);
    for (Face* f = body.faceList(); f != nullptr; f = f->next()) {
        Edge* const head = f->edgeLoop();
        const int n = checkedLoopLength(head);
        bool hasBridge = false;
        if (n < 0) {
            throw eBadInput;
        }
        // A loop whose links disagree anywhere is refused as such, before the first fault of
        // a single edge is reported.
        bool linksAgree = true;
        ErrorCode fault = eOk;
        Edge* e = head;
        for (int i = 0; i < n; ++i, e = e->next()) {
            linksAgree = linksAgree && e->next()->prev() == e;
            if (fault != eOk) {
                continue;
            }
            // An edge held by a second loop names only one of the two faces, so the face test
            // also refuses an edge in two loops (within one closed loop no edge comes twice).
            if (e->vertex() == nullptr) {
                fault = eVertexPointerIsNull;
            } else if (e->face() != f || e->vertex()->isFlagOff(kIntegrityMember) ||
                       (e->curve() != nullptr && e->curve()->isFlagOff(kIntegrityMember))) {
                fault = eBadInput;
            } else {
                order.push_back(e);
                e->setFlagOn(kIntegrityMember);
                hasBridge = hasBridge || e->isBridge();
            }
        }
        if (!linksAgree) {
            throw eBadInput;
        }
        if (fault != eOk) {
            throw fault;
        }
        if (hasBridge) {
            facesWithBridges.push_back(f);
        }
    }
    // Every ring closes within the body's edges exactly when each edge is the partner of one
    // and only one edge of the body: the partner map is then a permutation of a finite set,
    // whose cycles are the rings. Taking the mark off the partner as it is claimed refuses a
    // partner outside the body and a second claim alike.
    for (const Edge* e : order) {
        Edge* const m = e->partner();
        if (m == nullptr || m->isFlagOff(kIntegrityMember)) {
            throw eBadInput;
        }
        m->setFlagOff(kIntegrityMember);
    }
    marks.edgesCleared();
}

}  // namespace Facetron
