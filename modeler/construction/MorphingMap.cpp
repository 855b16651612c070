/*
 * Stores a morphing map as an ordered vector of (from, to, flags) entries and checks and applies
 * it. checkMorphingMap and makeIndexToEdgeMap both walk consecutive pairs of entries cyclically,
 * the last paired with the first, and reason with forward cyclic steps round each profile.
 */
#include "modeler/construction/MorphingMap.h"

#include <cstdio>

#include "modeler/geometry/Darray.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"

namespace Facetron {

// A shared empty map for callers that have none; isNull and isIdentity are both true for it.
const MorphingMap MorphingMap::kNull;

void MorphingMap::add(int from, int to, int flags) {
    addAt(length(), from, to, flags);
}

void MorphingMap::addAt(int index, int from, int to, int flags) {
    if (from < 0 || to < 0) {
        throw eNegativeIndexInMorphingMap;
    }
    // The index is clamped: a negative index inserts at the front, and one past the end appends.
    if (index < 0) {
        index = 0;
    }
    if (index > length()) {
        index = length();
    }
    entries_.insert(entries_.begin() + index, Entry{from, to, flags});
}

void MorphingMap::del(int index) {
    if (index >= 0 && index < length()) {
        entries_.erase(entries_.begin() + index);
    }
}

void MorphingMap::get(int index, int& from, int& to, int& flags) const {
    if (index < 0 || index >= length()) {
        from = to = flags = 0;
        return;
    }
    from = entries_[index].from;
    to = entries_[index].to;
    flags = entries_[index].flags;
}

bool MorphingMap::isIdentity() const {
    for (int i = 0; i < length(); ++i) {
        if (entries_[i].from != i || entries_[i].to != i) {
            return false;
        }
    }
    return true;
}

void MorphingMap::print() const {
    std::printf("MorphingMap:\n");
    for (const Entry& e : entries_) {
        std::printf(" %2d --> %2d,   %d\n", e.from, e.to, e.flags);
    }
}

namespace {

// Steps forward from a to b round a cycle of n.
int cyclicStep(int a, int b, int n) {
    // Adding n before the second % keeps the result in 0..n-1 for negative differences: a=4, b=1,
    // n=5 gives (-3 % 5 + 5) % 5 = 2.
    return ((b - a) % n + n) % n;
}

// Whether x lies strictly inside the forward cyclic interval from a to b.
bool strictlyInside(int x, int a, int b, int n) {
    const int toX = cyclicStep(a, x, n);
    return toX > 0 && toX < cyclicStep(a, b, n);
}

}  // namespace

void checkMorphingMap(const MorphingMap& map, int count1, int count2) {
    if (count1 < 3 || count2 < 3) {
        throw eFaceMustHaveAtLeastThreeEdges;
    }
    const int d = map.length();
    if (d == 0) {
        if (count1 != count2) {
            throw eProfileFacesMustHaveTheSameNumberOfEdges;
        }
        return;
    }
    int f0, t0, flags;
    map.get(0, f0, t0, flags);
    bool leftF = false, leftT = false;
    for (int i = 0; i < d; ++i) {
        int f, t, f1, t1;
        map.get(i, f, t, flags);
        map.get((i + 1) % d, f1, t1, flags);
        if (f < 0 || f >= count1 || t < 0 || t >= count2) {
            throw eBadMorphingMap;
        }
        if (f1 < 0 || f1 >= count1 || t1 < 0 || t1 >= count2) {
            throw eBadMorphingMap;
        }
        // If entry 0's index falls strictly inside a pair's step, the indices wrap round more than
        // once. For example, with count1 = 5 and from values 0, 3, 1, the pair (3, 1) steps 3 and
        // reaches 0 after 2 steps.
        if (strictlyInside(f0, f, f1, count1) || strictlyInside(t0, t, t1, count2)) {
            throw eBadMorphingMap;
        }
        // Entries whose from equals f0 must form a leading run; returning to f0 later is rejected.
        if (f != f0) {
            leftF = true;
        } else if (leftF) {
            throw eBadMorphingMap;
        }
        // A later entry with t0 is allowed only when the next entry keeps t0 as well, so only a
        // trailing run of t0 survives, which closes the loop back to entry 0.
        if (t != t0) {
            leftT = true;
        } else if (leftT && t != t1) {
            throw eBadMorphingMap;
        }
        // A repeated consecutive entry advances neither profile; a single entry pairs with itself,
        // so it is exempt.
        if (f == f1 && t == t1 && d >= 2) {
            throw eBadMorphingMap;
        }
        // When both profiles advance, they must advance by the same count: 0→2 with 1→3 passes,
        // while 0→2 with 1→4 fails.
        if (f != f1 && t != t1 && cyclicStep(f, f1, count1) != cyclicStep(t, t1, count2)) {
            throw eBadMorphingMap;
        }
    }
}

void makeIndexToEdgeMap(int count1, const Body& secondProfile, const MorphingMap& map,
                        Darray& result) {
    result.init(0);
    const Face* const face = secondProfile.faceList();
    if (count1 <= 0 || face == nullptr || face->edgeLoop() == nullptr) {
        return;
    }
    std::vector<Edge*> edges;
    Edge* e = face->edgeLoop();
    do {
        edges.push_back(e);
        e = e->next();
    } while (e != face->edgeLoop());
    const int count2 = static_cast<int>(edges.size());
    // An empty map pairs vertex k with edge k, so the two loops must be the same length.
    if (map.isNull()) {
        if (count1 != count2) {
            throw eBadInput;
        }
        for (int k = 0; k < count1; ++k) {
            result[k] = edges[k];
        }
        return;
    }
    std::vector<Edge*> slots(count1, nullptr);
    const int d = map.length();
    for (int i = 0; i < d; ++i) {
        int f, t, f1, t1, flags;
        map.get(i, f, t, flags);
        map.get((i + 1) % d, f1, t1, flags);
        if (f >= count1 || f1 >= count1 || t >= count2 || t1 >= count2) {
            throw eBadMorphingMap;
        }
        // From f up to the vertex before f' (f alone for a fan at f; all round for one entry).
        int steps = cyclicStep(f, f1, count1);
        if (steps == 0) {
            steps = d == 1 ? count1 : 1;
        }
        // c follows k round the second profile but stops at t1, so every remaining vertex of a
        // first-profile fan maps to edge t1. With one entry, c keeps advancing all round the loop.
        int c = t;
        for (int s = 0, k = f; s < steps; ++s, k = (k + 1) % count1) {
            // An earlier entry's assignment wins for a vertex that two entries cover.
            if (slots[k] == nullptr) {
                slots[k] = edges[c];
            }
            if (c != t1 || d == 1) {
                c = (c + 1) % count2;
            }
        }
    }
    for (int k = 0; k < count1; ++k) {
        if (slots[k] == nullptr) {
            throw eBadMorphingMap;
        }
        result[k] = slots[k];
    }
}

}  // namespace Facetron
