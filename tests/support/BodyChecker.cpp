/*
 * Checks a Body's half-edge structure for tests and returns any problems as text. A Checker works
 * in a fixed order. It collects the list entities into sets, walks every face loop to record each
 * edge's face and position, checks each recorded edge and its partner ring, and, for closed bodies
 * with no problem so far, checks the Euler count. The later stages only dereference pointers that
 * the earlier stages recorded, so collection must come first. checkBodyOfAnyShape chains an open
 * pass, a ring-balance pass and, when every ring is a pair, a closed pass.
 */
#include "tests/support/BodyChecker.h"

#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "modeler/topology/Body.h"
#include "modeler/topology/Curve.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Surface.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// Caps the lines written to the output; problems_ keeps counting beyond it.
constexpr int kMaxReported = 8;

// Single use: its sets and maps only ever grow, so run is meant to be called once.
class Checker {
public:
    Checker(const Body& body, const BodyCheckOptions& options) : body_(body), options_(options) {}

    std::string run() {
        collectLists();
        collectLoops();
        checkEdges();
        // Skipped once anything else is wrong, because counts taken from broken lists would only
        // add a misleading second message.
        if (options_.closed && problems_ == 0) {
            checkEuler();
        }
        return out_.str();
    }

private:
    template <class... Args>
    void report(const Args&... args) {
        // Post-increment trace: problems 0 to 7 are written as 8 lines, the ninth writes "..."
        // once (problems_ is then 9), and later ones are only counted.
        if (problems_++ < kMaxReported) {
            (out_ << ... << args);
            out_ << '\n';
        } else if (problems_ == kMaxReported + 1) {
            out_ << "...\n";
        }
    }

    // Walks a singly linked list into a set; a list that runs into itself is reported.
    template <class T>
    void collectList(T* head, std::unordered_set<const T*>& into, const char* what) {
        for (const T* x = head; x != nullptr; x = x->next()) {
            // A failed insert means the walk came back to a node it had already seen, so stopping
            // here ends the walk on a cyclic list.
            if (!into.insert(x).second) {
                report(what, " list runs into itself");
                return;
            }
        }
    }

    void collectLists() {
        collectList(body_.vertexList(), vertices_, "vertex");
        collectList(body_.surfaceList(), surfaces_, "surface");
        collectList(body_.curveList(), curves_, "curve");
        int i = 0;
        // The face index is kept so that messages can name a face by its position in the list.
        for (const Face* f = body_.faceList(); f != nullptr; f = f->next(), ++i) {
            if (faceIndex_.count(f) != 0) {
                report("face list runs into itself");
                return;
            }
            faceIndex_[f] = i;
            faces_.push_back(f);
        }
    }

    void collectLoops() {
        for (std::size_t fi = 0; fi < faces_.size(); ++fi) {
            const Face* f = faces_[fi];
            // A null surface is accepted; only a non-null one must belong to the body's list.
            if (f->surface() != nullptr && surfaces_.count(f->surface()) == 0) {
                report("face ", fi, ": surface not in the body's surface list");
            }
            const Edge* head = f->edgeLoop();
            if (head == nullptr) {
                // Open bodies may have faces with no loop.
                if (options_.closed) {
                    report("face ", fi, ": no edges");
                }
                continue;
            }
            int n = 0;
            const Edge* e = head;
            bool closedLoop = false;
            while (e != nullptr) {
                auto known = edgeFace_.find(e);
                // An edge seen before means either that this loop cycles without passing its head,
                // or that it shares an edge with an earlier face's loop. Breaking here keeps the
                // walk finite.
                if (known != edgeFace_.end()) {
                    if (known->second == f) {
                        report("face ", fi,
                               ": loop runs into itself without returning to its "
                               "head");
                    } else {
                        report("face ", fi, ": loop runs into the loop of face ",
                               faceIndex_[known->second]);
                    }
                    break;
                }
                edgeFace_[e] = f;
                edgeIndex_[e] = n;
                edges_.push_back(e);
                ++n;
                // The loop closes when next returns to the head; the head is recorded only once.
                if (e->next() == head) {
                    closedLoop = true;
                    break;
                }
                e = e->next();
            }
            // Both breaks leave e non-null, so a null e means the walk ran off the end of the
            // loop.
            if (e == nullptr) {
                report("face ", fi, ": loop ends in a null next after ", n, " edges");
            }
            // Only loops that actually closed are judged by length.
            if (closedLoop && options_.closed && n < 3) {
                report("face ", fi, ": only ", n, " edges");
            }
        }
    }

    // Only called with recorded edges, so the map lookups find existing entries rather than
    // inserting new ones.
    std::string name(const Edge* e) {
        std::ostringstream s;
        s << "face " << faceIndex_[edgeFace_[e]] << ", edge " << edgeIndex_[e];
        return s.str();
    }

    bool known(const Edge* e) const { return e != nullptr && edgeFace_.count(e) != 0; }

    // Start and end vertex, when both are known vertices of the body.
    bool ends(const Edge* e, const Vertex*& s, const Vertex*& t) const {
        // An edge runs from its own vertex to its next edge's vertex. The result is true only when
        // both ends are recorded vertices, so callers compare only points from the vertex list.
        s = e->vertex();
        t = known(e->next()) ? e->next()->vertex() : nullptr;
        return s != nullptr && t != nullptr && vertices_.count(s) != 0 && vertices_.count(t) != 0;
    }

    bool near(const Vertex* a, const Vertex* b) const {
        // Equal pointers, or points no farther apart than the tolerance (1e-6 by default).
        return a == b || a->point().dist(b->point()) <= options_.tolerance;
    }

    void checkEdges() {
        for (const Edge* e : edges_) {
            const Face* f = edgeFace_[e];
            if (e->face() != f) {
                report(name(e), ": face pointer is not the face whose loop holds it");
            }
            // prev must be a recorded edge whose next is this edge again.
            if (!known(e->prev()) || e->prev()->next() != e) {
                report(name(e), ": prev does not lead back to the edge");
            }
            if (e->vertex() == nullptr) {
                report(name(e), ": no vertex");
            } else if (vertices_.count(e->vertex()) == 0) {
                report(name(e), ": vertex not in the body's vertex list");
            }
            if (e->curve() != nullptr && curves_.count(e->curve()) == 0) {
                report(name(e), ": curve not in the body's curve list");
            }
            // Each ring is walked once from every one of its members.
            checkRing(e);
        }
    }

    void checkRing(const Edge* e) {
        const Vertex* s;
        const Vertex* t;
        const bool hasEnds = ends(e, s, t);
        // Counts e itself, so a manifold pair ends with 2.
        int members = 1;
        for (const Edge* m = e->partner(); m != e; m = m->partner(), ++members) {
            if (m == nullptr) {
                report(name(e), ": partner ring ends in a null partner");
                return;
            }
            if (!known(m)) {
                report(name(e), ": partner ring reaches an edge outside the body's loops");
                return;
            }
            // Every member visited is a recorded edge, so more steps than there are edges means
            // the ring cycles without reaching e again.
            if (members > static_cast<int>(edges_.size())) {
                report(name(e), ": partner ring does not return to the edge");
                return;
            }
            const Vertex* ms;
            const Vertex* mt;
            // A member may run either way along e's segment. The check is skipped when either
            // edge's ends are unknown.
            if (hasEnds && ends(m, ms, mt) &&
                !((near(s, ms) && near(t, mt)) || (near(s, mt) && near(t, ms)))) {
                report(name(e), ": partner ", name(m), " lies on another segment");
            }
        }
        const Edge* p = e->partner();
        // Flags are compared for pairs even in open mode.
        if (members == 2) {
            if (e->isApprox() != p->isApprox()) {
                report(name(e), ": approximating flag differs from its partner's");
            }
            if (e->isBridge() != p->isBridge()) {
                report(name(e), ": bridge flag differs from its partner's");
            }
        }
        if (!options_.closed) {
            return;
        }
        if (members != 2) {
            report(name(e), ": partner ring has ", members, " members instead of 2");
            return;
        }
        const Vertex* ps;
        const Vertex* pt;
        // The partner must run the other way: if e goes from A to B, the partner must start near B
        // and end near A.
        if (hasEnds && ends(p, ps, pt) && !(near(s, pt) && near(t, ps))) {
            report(name(e), ": runs in the same direction as its partner");
        }
    }

    // Every edge is stored as two half-edges. For a cube, V = 8, there are 24 half-edges and F =
    // 6, giving 8 - 12 + 6 = 2.
    void checkEuler() {
        const int v = static_cast<int>(vertices_.size());
        const int e = static_cast<int>(edges_.size());
        const int f = static_cast<int>(faces_.size());
        if (e % 2 != 0) {
            report("odd number of half-edges: ", e);
            return;
        }
        const int chi = v - e / 2 + f;
        if (chi != options_.eulerCharacteristic) {
            report("Euler characteristic V - E/2 + F = ", v, " - ", e / 2, " + ", f, " = ", chi,
                   ", expected ", options_.eulerCharacteristic);
        }
    }

    const Body& body_;
    const BodyCheckOptions& options_;
    std::ostringstream out_;
    int problems_ = 0;
    std::unordered_set<const Vertex*> vertices_;
    std::unordered_set<const Surface*> surfaces_;
    std::unordered_set<const Curve*> curves_;
    std::vector<const Face*> faces_;
    std::unordered_map<const Face*, int> faceIndex_;
    std::vector<const Edge*> edges_;
    std::unordered_map<const Edge*, const Face*> edgeFace_;
    std::unordered_map<const Edge*, int> edgeIndex_;
};

}  // namespace

std::string checkBody(const Body& body, const BodyCheckOptions& options) {
    return Checker(body, options).run();
}

std::string checkBody(const Body& body, int eulerCharacteristic) {
    BodyCheckOptions options;
    options.eulerCharacteristic = eulerCharacteristic;
    return checkBody(body, options);
}

std::string checkBodyOfAnyShape(const Body& body) {
    // A null body is sound only when it also has no vertex list.
    if (body.isNull()) {
        return body.vertexList() == nullptr ? "" : "vertices without faces";
    }
    BodyCheckOptions options;
    options.closed = false;
    // Any failure of the open pass is returned unchanged.
    std::string problem = checkBody(body, options);
    if (!problem.empty()) {
        return problem;
    }
    // The open rules vouch for the loops and for rings that close, so the walks below end.
    bool pairsOnly = true;
    for (const Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const Edge* e = f->edgeLoop();
        // Visits every edge of the face's loop, including the head.
        do {
            int members = 0, sameWay = 0;
            const Edge* x = e;
            do {
                ++members;
                // Counts ring members that start at the same vertex pointer as e. For example, a
                // 4-member ring needs 2 each way, and a 3-member ring can never balance.
                sameWay += x->vertex() == e->vertex() ? 1 : 0;
                x = x->partner();
            } while (x != e);
            if (2 * sameWay != members) {
                const Point3d& p = e->vertex()->point();
                std::ostringstream text;
                // Nine significant digits make the reported point precise enough to locate.
                text.precision(9);
                text << "unbalanced partner ring of " << members << " edges (" << sameWay
                     << " one way) at (" << p.x << ", " << p.y << ", " << p.z << ")";
                return text.str();
            }
            pairsOnly = pairsOnly && members == 2;
            e = e->next();
        } while (e != f->edgeLoop());
    }
    // A ring larger than a pair means a non-manifold edge, so the closed rules do not apply.
    if (!pairsOnly) {
        return "";
    }
    options.closed = true;
    // The expected value comes from the body's own counters instead of the default 2, with E
    // counted in half-edges as the checker does.
    options.eulerCharacteristic = body.vertexCount() - body.edgeCount() / 2 + body.faceCount();
    return checkBody(body, options);
}

}  // namespace Facetron
