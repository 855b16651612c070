/*
 * Builds a skinned solid from a sequence of planar one-face profiles. Each profile's outline is
 * copied into the new body as a ring of vertices, and joinPair stitches each consecutive pair of
 * rings with triangles and quadrilaterals along a morphing map; an open skin also gets two cap
 * faces. One EdgePairing is shared across all joins and registers each face as it is made, and a
 * face tag of 0 marks a face not yet registered. Approximating edges are collected and flagged
 * only after every face exists, tags are then cleared, and the body is turned over if its volume
 * comes out negative.
 */
#include "modeler/construction/Skin.h"

#include <utility>
#include <vector>

#include "modeler/construction/EdgePairing.h"
#include "modeler/construction/MorphingMap.h"
#include "modeler/construction/SkinProfile.h"
#include "modeler/construction/SweepProfile.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// Forward distance from index a to index b round a loop of n, always in [0, n); for a=5, b=1, n=6
// it gives ((-4 % 6) + 6) % 6 = 2.
int cyclicStep(int a, int b, int n) {
    return ((b - a) % n + n) % n;
}

// The result's copies of a profile's vertices, in loop order from the head.
std::vector<Vertex*> copyVertices(const Body& profile, Body* body) {
    std::vector<Vertex*> v;
    const Edge* const head = profile.faceList()->edgeLoop();
    const Edge* e = head;
    do {
        // Only positions are copied; the new vertices are made in body, not in the profile.
        v.push_back(new Vertex(e->vertex()->point(), body));
        e = e->next();
    } while (e != head);
    return v;
}

// Edges whose flags are set once every face is made and partnered.
struct PendingFlags {
    std::vector<Edge*> approximating;

    void mark(Edge* e) { approximating.push_back(e); }
    // Run after all faces, caps included, are registered, so that partners found late are flagged
    // as well.
    void apply() const {
        for (Edge* e : approximating) {
            e->setFlagOn(kEdgeApproxFlag);
            if (e->partner() != nullptr) {
                e->partner()->setFlagOn(kEdgeApproxFlag);
            }
        }
    }
};

// Joins profile P to profile Q along the map's entries.
void joinPair(const std::vector<Vertex*>& p, const std::vector<Vertex*>& q, const MorphingMap& map,
              bool firstOfOpen, bool split, Body* body, EdgePairing& pairing, PendingFlags& flags,
              std::vector<std::vector<Face*>>* sides) {
    const int c1 = static_cast<int>(p.size());
    const int c2 = static_cast<int>(q.size());
    checkMorphingMap(map, c1, c2);
    MorphingMap identity;
    const MorphingMap* walk = &map;
    // An empty map pairs vertex k of P with vertex k of Q for every k.
    if (map.isNull()) {
        for (int k = 0; k < c1; ++k) {
            identity.add(k, k, 0);
        }
        walk = &identity;
    }
    const int d = walk->length();
    if (sides != nullptr) {
        sides->assign(d, {});
    }
    int totalF = 0, totalT = 0;
    for (int i = 0; i < d; ++i) {
        int f, t, entryFlags, f1, t1, unused;
        walk->get(i, f, t, entryFlags);
        walk->get((i + 1) % d, f1, t1, unused);
        int df = cyclicStep(f, f1, c1);
        int dt = cyclicStep(t, t1, c2);
        // A single entry would step to itself and give 0, so it is taken to span the whole of both
        // loops.
        if (d == 1) {
            df = c1;
            dt = c2;
        }
        // Between consecutive entries one side may stay (a fan of triangles) or both advance by
        // the same amount (quadrilaterals); entries (0,0) then (1,0) give df=1, dt=0 and one
        // triangle P0, P1, Q0.
        if ((df == 0 && dt == 0) || (df != 0 && dt != 0 && df != dt)) {
            throw eBadMorphingMap;
        }
        // Bit 2 asks for P's edges to be approximating, which the first profile of an open skin
        // may not have.
        if ((entryFlags & 2) != 0 && df > 0 && firstOfOpen) {
            throw eEdgesOfFirstProfileCannotBeMarkedApproximating;
        }
        totalF += df;
        totalT += dt;
        const int steps = df > dt ? df : dt;
        for (int s = 0; s < steps; ++s) {
            // The corners of this step in the order P(a), P(a+1), Q(b+1), Q(b), a fan leaving
            // out the side that stays.
            const int a = (f + (df > 0 ? s : 0)) % c1;
            const int b = (t + (dt > 0 ? s : 0)) % c2;
            Vertex* corners[4];
            int n = 0;
            corners[n++] = p[a];
            if (df > 0) {
                corners[n++] = p[(a + 1) % c1];
            }
            if (dt > 0) {
                corners[n++] = q[(b + 1) % c2];
            }
            corners[n++] = q[b];
            Edge* out[4];
            Face* const side = new Face(corners, nullptr, nullptr, n, 0, split, body, out);
            (void)side;
            // The generator entering this step runs from Q(b) to P(a).
            if (s > 0 || (entryFlags & 1) != 0) {
                // out[n-1] is that generator; from the second step of an entry on it lies inside
                // the fan or strip and is always marked, while the entry's own generator is marked
                // only with bit 1.
                flags.mark(out[n - 1]);
            }
            if (df > 0 && (entryFlags & 2) != 0) {
                // out[0] runs from P(a) to P(a+1).
                flags.mark(out[0]);
            }
            // The faces of a split quadrilateral are registered from the one that was built.
            for (Face* g = body->faceList(); g != nullptr; g = g->next()) {
                if (g->tag() == 0) {
                    g->setTag(1);
                    if (!pairing.addFace(g)) {
                        throw eBadMorphingMap;
                    }
                    if (sides != nullptr) {
                        (*sides)[i].push_back(g);
                    }
                }
                if (g == side) {
                    break;
                }
            }
        }
    }
    // The entries must go round each loop exactly once; with c1=4 the df values must add up to 4.
    if (totalF != c1 || totalT != c2) {
        throw eBadMorphingMap;
    }
}

}  // namespace

Body skinProfiles(Body** profiles, int count, bool closed, bool splitIfNotPlanar,
                  MorphingMap** maps, Face** firstCap, Face** lastCap, SkinSideFaces* sides) {
    // Caps are cleared first, so they stay null for a closed skin and when a check below throws.
    if (firstCap != nullptr) {
        *firstCap = nullptr;
    }
    if (lastCap != nullptr) {
        *lastCap = nullptr;
    }
    if (count <= 1) {
        throw eAtLeastTwoProfilesExpected;
    }
    // Closing two profiles would join the same pair twice.
    if (closed && count == 2) {
        throw eBodyCannotBeClosed;
    }
    if (profiles == nullptr) {
        throw eBodyPointerIsNull;
    }
    for (int i = 0; i < count; ++i) {
        if (profiles[i] == nullptr) {
            throw eBodyPointerIsNull;
        }
        checkProfile(*profiles[i]);
    }
    Body body;
    std::vector<std::vector<Vertex*>> rings;
    for (int i = 0; i < count; ++i) {
        rings.push_back(copyVertices(*profiles[i], &body));
    }
    EdgePairing pairing;
    PendingFlags flags;
    // A closed skin also joins the last profile back to the first.
    const int pairs = closed ? count : count - 1;
    if (sides != nullptr) {
        sides->assign(pairs, {});
    }
    // New faces are told from those registered already by their tag (0 when made).
    for (int i = 0; i < pairs; ++i) {
        const MorphingMap* map =
            maps != nullptr && maps[i] != nullptr ? maps[i] : &MorphingMap::kNull;
        joinPair(rings[i], rings[(i + 1) % count], *map, !closed && i == 0, splitIfNotPlanar, &body,
                 pairing, flags, sides != nullptr ? &(*sides)[i] : nullptr);
    }
    if (!closed) {
        std::vector<Vertex*>& first = rings.front();
        std::vector<Vertex*>& last = rings.back();
        Face* const a = new Face(first.data(), nullptr, nullptr, static_cast<int>(first.size()), 1,
                                 false, &body, nullptr);
        Face* const b = new Face(last.data(), nullptr, nullptr, static_cast<int>(last.size()), 0,
                                 false, &body, nullptr);
        pairing.addFace(a);
        pairing.addFace(b);
        if (firstCap != nullptr) {
            *firstCap = a;
        }
        if (lastCap != nullptr) {
            *lastCap = b;
        }
    }
    // Flags go on after the caps are registered, so edges partnered with the caps are covered too.
    flags.apply();
    for (Face* f = body.faceList(); f != nullptr; f = f->next()) {
        f->setTag(0);
    }
    // Profiles facing against the direction of the skin give it inside out.
    if (sixfoldVolume(body) < 0.0) {
        turnFacesOver(body);
    }
    return body;
}

Body Body::skin(Body** profiles, int count, bool closed, bool splitIfNotPlanar,
                MorphingMap** maps) {
    // skinProfiles without handing back caps or side faces.
    return skinProfiles(profiles, count, closed, splitIfNotPlanar, maps, nullptr, nullptr);
}

}  // namespace Facetron
