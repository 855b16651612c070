#ifndef FACETRON_BOOLEAN_SWEEPSETUP_H
#define FACETRON_BOOLEAN_SWEEPSETUP_H

// What the Boolean sweep and the interference sweep share: the active lists of faces sorted by
// the lower x of their boxes, and the test a pair of boxes passes once their x ranges meet.

#include <algorithm>
#include <utility>
#include <vector>

#include "modeler/geometry/Interval3d.h"
#include "modeler/topology/Face.h"

namespace Facetron {

// A face of the sweep with its sort key, the lower x of its box.
using SweepKey = std::pair<double, Face*>;

// Sorts the keys and links their faces through their next fields into a list ended by
// sentinel; returns its head (sentinel when there is none). Equal keys may come in any order.
inline Face* linkActiveList(std::vector<SweepKey>& keys, Face* sentinel) {
    std::sort(keys.begin(), keys.end(),
              [](const SweepKey& p, const SweepKey& q) { return p.first < q.first; });
    Face* next = sentinel;
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        it->second->setNext(next);
        next = it->second;
    }
    return next;
}

// Whether boxes whose x ranges meet also overlap across y and z (strictly: boxes that only
// touch there give no pair).
inline bool boxesMeetAcrossYZ(const Interval3d& a, const Interval3d& b) {
    return b.lower.y < a.upper.y && a.lower.y < b.upper.y && b.lower.z < a.upper.z &&
           a.lower.z < b.upper.z;
}

}  // namespace Facetron

#endif
