#include <algorithm>
#include <cmath>
#include <vector>

#include "modeler/boolean/BooleanEngine.h"
#include "modeler/boolean/MergedVertex.h"
#include "modeler/boolean/NewEdgeList.h"
#include "modeler/boolean/SweepSetup.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

void BooleanEngine::intersect() {
    if (active_[0] == sentinel_ || active_[1] == sentinel_) {
        return;
    }
    if (isSectionMode()) {
        for (Face* a = active_[0]; a != sentinel_; a = a->next()) {
            intersectFacePair(a, sectionFace_);
        }
    } else {
        sweep();
    }
    if (verticesMerged_) {
        redirectMergedVertices();
    }
    std::vector<double>().swap(distances_);
    std::vector<int>().swap(signs_);
    std::vector<Edge*>().swap(pairEdges_);
    loopRuns_.clear();
    newEdgesAt_.clear();
}

namespace {

// Loops up to this length are walked whole by each face pair.
constexpr int kShortLoop = 64;
// Edges per part of a stretch of a long loop (a stretch has LoopRuns::kPartsPerRun parts).
constexpr int kPartLength = 8;

}  // namespace

const BooleanEngine::LoopRuns* BooleanEngine::loopRuns(Face* f) {
    Edge* const head = f->edgeLoop();
    if (head == nullptr) {
        return nullptr;
    }
    // Stretches gathered for this face since the last merge still hold: its loop has only
    // grown since, by splits within them.
    const auto found = loopRuns_.find(f);
    if (found != loopRuns_.end() && !found->second.runs.empty() &&
        found->second.runs.front().first == head) {
        return &found->second;
    }
    const Edge* e = head->next();
    for (int i = 1; i < kShortLoop && e != nullptr && e != head; ++i) {
        e = e->next();
    }
    if (e == nullptr || e == head) {
        return nullptr;
    }
    std::vector<LoopRun>& parts = partScratch_;
    parts.clear();
    // One walk both checks that the loop closes and gathers its parts. Each edge brings its
    // start (and the vertex it was merged into, if any: only after a merge can there be one);
    // the end of the part's last edge is its end, the next part's first start. The box is
    // gathered in locals, coordinate by coordinate.
    const bool merged = verticesMerged_;
    double lx = kMaxReal, ly = kMaxReal, lz = kMaxReal;
    double ux = kMinReal, uy = kMinReal, uz = kMinReal;
    auto add = [&](const Point3d& p) {
        lx = std::min(lx, p.x);
        ly = std::min(ly, p.y);
        lz = std::min(lz, p.z);
        ux = std::max(ux, p.x);
        uy = std::max(uy, p.y);
        uz = std::max(uz, p.z);
    };
    auto addVertex = [&](Vertex* v) {
        add(v->point());
        if (merged) {
            Vertex* const r = resolvedVertex(v);
            if (r != v) {
                add(r->point());
            }
        }
    };
    Edge* first = head;
    auto closePart = [&]() {
        LoopRun part;
        part.first = first;
        part.lower[0] = lx;
        part.lower[1] = ly;
        part.lower[2] = lz;
        part.upper[0] = ux;
        part.upper[1] = uy;
        part.upper[2] = uz;
        parts.push_back(part);
        lx = ly = lz = kMaxReal;
        ux = uy = uz = kMinReal;
    };
    addVertex(head->vertex());
    int steps = 0;
    const int n = checkedWalkLength(
        head, [](Edge* g) { return g->next(); },
        [&](Edge*, Edge* g) {
            ++steps;
            if (g == head) {
                addVertex(g->vertex());
                closePart();
            } else if (steps % kPartLength == 0) {
                addVertex(g->vertex());
                closePart();
                first = g;
                addVertex(g->vertex());
            } else {
                addVertex(g->vertex());
            }
            return true;
        });
    if (n < kShortLoop) {
        return nullptr;
    }
    LoopRuns& stretches = loopRuns_[f];
    stretches.parts.assign(parts.begin(), parts.end());
    // A stretch holds the points of its parts: the same box as gathered from its edges.
    std::vector<LoopRun>& runs = stretches.runs;
    runs.clear();
    runs.reserve((parts.size() + LoopRuns::kPartsPerRun - 1) / LoopRuns::kPartsPerRun);
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k % LoopRuns::kPartsPerRun == 0) {
            runs.push_back(parts[k]);
            continue;
        }
        LoopRun& run = runs.back();
        for (int i = 0; i < 3; ++i) {
            run.lower[i] = std::min(run.lower[i], parts[k].lower[i]);
            run.upper[i] = std::max(run.upper[i], parts[k].upper[i]);
        }
    }
    // Blocks and groups likewise, as unions of the boxes they are made of.
    auto gather = [](const std::vector<LoopRun>& from, size_t per, std::vector<LoopRun>& into) {
        into.clear();
        into.reserve((from.size() + per - 1) / per);
        for (size_t k = 0; k < from.size(); ++k) {
            if (k % per == 0) {
                into.push_back(from[k]);
                continue;
            }
            LoopRun& run = into.back();
            for (int i = 0; i < 3; ++i) {
                run.lower[i] = std::min(run.lower[i], from[k].lower[i]);
                run.upper[i] = std::max(run.upper[i], from[k].upper[i]);
            }
        }
    };
    static_assert(LoopRuns::kRunsPerGroup % LoopRuns::kRunsPerBlock == 0,
                  "a group is made of whole blocks");
    gather(runs, LoopRuns::kRunsPerBlock, stretches.blocks);
    gather(stretches.blocks, LoopRuns::kRunsPerGroup / LoopRuns::kRunsPerBlock, stretches.groups);
    return &stretches;
}

namespace {

// The faces of B in cells of a regular grid over their boxes, so that a face of A looks only
// at the faces of B near it. A face whose box spans many cells is kept aside and looked at by
// every face of A.
class FaceGrid {
public:
    explicit FaceGrid(const std::vector<const Interval3d*>& boxes) {
        const size_t n = boxes.size();
        for (int k = 0; k < 3; ++k) {
            origin_[k] = kMaxReal;
            double upper = kMinReal;
            for (const Interval3d* box : boxes) {
                origin_[k] = std::min(origin_[k], box->lower[k]);
                upper = std::max(upper, box->upper[k]);
            }
            extent_[k] = std::max(upper - origin_[k], 0.0);
        }
        // About four cells per face, in proportion to the extents.
        const double volume = std::max(extent_[0], 1e-300) * std::max(extent_[1], 1e-300) *
                              std::max(extent_[2], 1e-300);
        const double side = std::cbrt(volume / (4.0 * static_cast<double>(n) + 1.0));
        for (int k = 0; k < 3; ++k) {
            const double cells = side > 0.0 ? std::ceil(extent_[k] / side) : 1.0;
            count_[k] = static_cast<int>(std::min(std::max(cells, 1.0), 256.0));
            scale_[k] = extent_[k] > 0.0 ? count_[k] / extent_[k] : 0.0;
        }
        const size_t cells = static_cast<size_t>(count_[0]) * count_[1] * count_[2];
        const size_t wide = std::max<size_t>(64, cells / 16);
        start_.assign(cells + 1, 0);
        std::vector<int> lo(3 * n), hi(3 * n);
        std::vector<bool> inCells(n);
        for (size_t i = 0; i < n; ++i) {
            cellRange(*boxes[i], &lo[3 * i], &hi[3 * i]);
            inCells[i] = spanned(&lo[3 * i], &hi[3 * i]) <= wide;
            if (!inCells[i]) {
                wide_.push_back(static_cast<int>(i));
                continue;
            }
            forEachCell(&lo[3 * i], &hi[3 * i], [&](size_t c) { ++start_[c + 1]; });
        }
        for (size_t c = 0; c < cells; ++c) {
            start_[c + 1] += start_[c];
        }
        members_.resize(start_[cells]);
        std::vector<size_t> fill(start_.begin(), start_.end() - 1);
        for (size_t i = 0; i < n; ++i) {
            if (inCells[i]) {
                forEachCell(&lo[3 * i], &hi[3 * i],
                            [&](size_t c) { members_[fill[c]++] = static_cast<int>(i); });
            }
        }
    }

    // The cells a box spans: an index range per axis.
    struct Cells {
        int lo[3], hi[3];
    };
    Cells cellsOf(const Interval3d& box) const {
        Cells cells;
        cellRange(box, cells.lo, cells.hi);
        return cells;
    }
    static size_t count(const Cells& cells) { return spanned(cells.lo, cells.hi); }

    // Calls fn on the index of every face of B that shares one of the cells, or that is kept
    // aside; an index may come more than once.
    template <class F>
    void forEachNear(const Cells& cells, F fn) const {
        forEachCell(cells.lo, cells.hi, [&](size_t c) {
            for (size_t m = start_[c]; m < start_[c + 1]; ++m) {
                fn(members_[m]);
            }
        });
        for (int i : wide_) {
            fn(i);
        }
    }

private:
    // The cell of floor(c), clamped, without calling floor: for c >= 1 the conversion
    // truncates to the same integer, and floor(c) >= count exactly when c >= count.
    int cellOf(double x, int k) const {
        const double c = (x - origin_[k]) * scale_[k];
        if (!(c >= 1.0)) {
            return 0;
        }
        return c >= count_[k] ? count_[k] - 1 : static_cast<int>(c);
    }

    void cellRange(const Interval3d& box, int* lo, int* hi) const {
        for (int k = 0; k < 3; ++k) {
            lo[k] = cellOf(box.lower[k], k);
            hi[k] = std::max(cellOf(box.upper[k], k), lo[k]);
        }
    }

    static size_t spanned(const int* lo, const int* hi) {
        return static_cast<size_t>(hi[0] - lo[0] + 1) * (hi[1] - lo[1] + 1) * (hi[2] - lo[2] + 1);
    }

    template <class F>
    void forEachCell(const int* lo, const int* hi, F fn) const {
        for (int x = lo[0]; x <= hi[0]; ++x) {
            for (int y = lo[1]; y <= hi[1]; ++y) {
                for (int z = lo[2]; z <= hi[2]; ++z) {
                    fn((static_cast<size_t>(x) * count_[1] + y) * count_[2] + z);
                }
            }
        }
    }

    double origin_[3];
    double extent_[3];
    double scale_[3];
    int count_[3];
    std::vector<size_t> start_;
    std::vector<int> members_;
    std::vector<int> wide_;
};

}  // namespace

void BooleanEngine::sweep() {
    // Every pair of faces whose boxes meet is intersected, a face of A at a time in the order
    // of the active list, and with it the faces of B in the order of theirs. The grid only
    // narrows down which faces of B are looked at; the boxes stay as prepared throughout.
    std::vector<Face*> bs;
    std::vector<const Interval3d*> boxes;
    for (Face* f = active_[1]; f != sentinel_; f = f->next()) {
        bs.push_back(f);
        boxes.push_back(&f->interval());
    }
    const FaceGrid grid(boxes);
    std::vector<Face*> as;
    for (Face* a = active_[0]; a != sentinel_; a = a->next()) {
        as.push_back(a);
    }
    std::vector<size_t> seen(bs.size(), 0);
    std::vector<int> near;
    for (size_t k = 0; k < as.size(); ++k) {
        Face* const a = as[k];
        const Interval3d& ba = a->interval();
        near.clear();
        const FaceGrid::Cells cells = grid.cellsOf(ba);
        if (FaceGrid::count(cells) >= bs.size()) {
            for (size_t i = 0; i < bs.size(); ++i) {
                near.push_back(static_cast<int>(i));
            }
        } else {
            grid.forEachNear(cells, [&](int i) {
                if (seen[i] != k + 1) {
                    seen[i] = k + 1;
                    near.push_back(i);
                }
            });
            std::sort(near.begin(), near.end());
        }
        for (int i : near) {
            Face* const b = bs[i];
            const Interval3d& bb = *boxes[i];
            if (bb.lower.x > ba.upper.x || bb.upper.x < ba.lower.x) {
                continue;
            }
            if (boxesMeetAcrossYZ(ba, bb)) {
                intersectFacePair(a, b);
            }
        }
    }
}

void BooleanEngine::redirectMergedVertices() {
    // Vertices merged into a point of the intersection forward to the vertex kept there; every
    // edge still starting at a merged one moves over, so that no two vertices of the result
    // stand for one point.
    auto redirect = [](Edge* e) {
        if (mergedInto(e->vertex()) != nullptr) {
            e->setVertex(resolvedVertex(e->vertex()));
        }
    };
    for (int x = 0; x < 2; ++x) {
        for (Face* f : faces_[x]) {
            Edge* const head = f->edgeLoop();
            const int n = checkedLoopLength(head);
            Edge* e = head;
            for (int i = 0; i < n; ++i, e = e->next()) {
                redirect(e);
            }
            for (Edge* ne = firstNewEdge(f); ne != nullptr; ne = nextNewEdge(ne)) {
                redirect(ne);
            }
        }
    }
}

IntersectionPoint* BooleanEngine::newPoint() {
    if (pointsUsed_ == pointPool_.size()) {
        pointPool_.push_back(std::make_unique<IntersectionPoint>());
    }
    IntersectionPoint* const p = pointPool_[pointsUsed_++].get();
    p->clear();
    return p;
}

}  // namespace Facetron

namespace Facetron {

void BooleanEngine::indexNewEdge(Edge* e) {
    newEdgesAt_[resolvedVertex(e->vertex())].push_back(e);
}

void BooleanEngine::mergeNewEdgeIndex(const Vertex* from, const Vertex* into) {
    const auto it = newEdgesAt_.find(from);
    if (it == newEdgesAt_.end()) {
        return;
    }
    std::vector<Edge*> moved = std::move(it->second);
    newEdgesAt_.erase(it);
    std::vector<Edge*>& target = newEdgesAt_[into];
    target.insert(target.end(), moved.begin(), moved.end());
}

const std::vector<Edge*>* BooleanEngine::newEdgesAt(const Vertex* v) const {
    const auto it = newEdgesAt_.find(v);
    return it == newEdgesAt_.end() ? nullptr : &it->second;
}

}  // namespace Facetron
