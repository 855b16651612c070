#include <algorithm>
#include <vector>

#include "modeler/boolean/BooleanEngine.h"
#include "modeler/boolean/MergedVertex.h"
#include "modeler/boolean/NewEdgeList.h"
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
// Edges per stretch of a long loop.
constexpr int kRunLength = 32;

void extendBox(BooleanEngine::LoopRun& run, const Point3d& p) {
    for (int i = 0; i < 3; ++i) {
        run.lower[i] = std::min(run.lower[i], p[i]);
        run.upper[i] = std::max(run.upper[i], p[i]);
    }
}

}  // namespace

const std::vector<BooleanEngine::LoopRun>* BooleanEngine::loopRuns(Face* f) {
    Edge* const head = f->edgeLoop();
    if (head == nullptr) {
        return nullptr;
    }
    const Edge* e = head->next();
    for (int i = 1; i < kShortLoop && e != nullptr && e != head; ++i) {
        e = e->next();
    }
    if (e == nullptr || e == head) {
        return nullptr;
    }
    const auto found = loopRuns_.find(f);
    if (found != loopRuns_.end() && !found->second.empty() && found->second.front().first == head) {
        return &found->second;
    }
    const int n = checkedLoopLength(head);
    if (n < kShortLoop) {
        return nullptr;
    }
    std::vector<LoopRun>& runs = loopRuns_[f];
    runs.clear();
    Edge* g = head;
    for (int i = 0; i < n; ++i, g = g->next()) {
        if (i % kRunLength == 0) {
            LoopRun run;
            run.first = g;
            for (int k = 0; k < 3; ++k) {
                run.lower[k] = kMaxReal;
                run.upper[k] = kMinReal;
            }
            runs.push_back(run);
        }
        LoopRun& run = runs.back();
        for (Vertex* v : {g->vertex(), g->next()->vertex()}) {
            extendBox(run, v->point());
            extendBox(run, resolvedVertex(v)->point());
        }
    }
    return &runs;
}

void BooleanEngine::sweep() {
    // B's faces still in the walk, as a singly linked list of indexes: a face lying wholly left
    // of the current face of A can meet no later one and leaves the walk for good.
    std::vector<Face*> bs;
    for (Face* f = active_[1]; f != sentinel_; f = f->next()) {
        bs.push_back(f);
    }
    const int end = static_cast<int>(bs.size());
    std::vector<int> nextIndex(bs.size());
    for (int i = 0; i < end; ++i) {
        nextIndex[i] = i + 1;
    }
    int head = 0;
    for (Face* a = active_[0]; a != sentinel_; a = a->next()) {
        const Interval3d& ba = a->interval();
        int prev = -1;
        for (int i = head; i != end;) {
            Face* const b = bs[i];
            const Interval3d& bb = b->interval();
            if (bb.lower.x > ba.upper.x) {
                break;
            }
            const int next = nextIndex[i];
            if (bb.upper.x < ba.lower.x) {
                if (prev < 0) {
                    head = next;
                } else {
                    nextIndex[prev] = next;
                }
                i = next;
                continue;
            }
            if (bb.lower.y < ba.upper.y && ba.lower.y < bb.upper.y && bb.lower.z < ba.upper.z &&
                ba.lower.z < bb.upper.z) {
                intersectFacePair(a, b);
            }
            prev = i;
            i = next;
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
