// The hidden-line display: projection into the integer space, facing, the three sorted lists,
// one sweep over the edges from left to right, and the output of pieces. Notation in
// HiddenLineState.h.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "modeler/display/DrawingImprovement.h"
#include "modeler/display/HiddenLineDrawingImprove.h"
#include "modeler/display/HiddenLineState.h"
#include "modeler/display/OutputPolylineCallback.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/IntInterval3d.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/FlagMasks.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// Added to every key so that the radix sort sees non-negative numbers.
constexpr std::uint32_t kKeyBias = 0x1ffffffb;
constexpr double kFullRange = 2.0 * kViewSpaceHalfRange;
// Depths closer than this are one surface (integer units).
constexpr long double kDepthTolerance = 1000;
// At most this many crossings cut one edge; the sweep stays linear on pathological input.
constexpr int kMaxCrossings = 200;

// A body's display settings.
struct BodyMode {
    bool shown;        // its hidden lines are output
    bool transparent;  // its faces hide nothing
    bool approx;       // approximating edges drawn like sharp ones
    bool bridge;       // bridge edges drawn
};

// Both mode flags on, or both off, leave a body neither shown nor transparent: its faces hide
// other lines but its own hidden pieces are dropped.
BodyMode modeOf(const Body* b) {
    BodyMode m;
    m.shown = b->isFlagOn(kBodyDisplayMode1Flag) && b->isFlagOff(kBodyDisplayMode2Flag);
    m.transparent = b->isFlagOn(kBodyDisplayMode2Flag) && b->isFlagOff(kBodyDisplayMode1Flag);
    m.approx = b->isFlagOn(kBodyDisplayOption1Flag);
    m.bridge = b->isFlagOn(kBodyDisplayOption2Flag);
    return m;
}

// A front-facing face of an opaque body, keyed by the left x of its projected box.
struct Occluder {
    int key;
    Face* face;
};

// The key is the edge's smallest projected x, so both edge lists sort from left to right.
struct SweepEdge {
    int key;
    Edge* edge;
    const BodyMode* mode;
    IntInterval3d box;  // of the end points (silhouette edges only)
};

// A back face of an opaque body; only bodies whose hidden lines are shown get one.
struct BackFace {
    Face* face;
    const BodyMode* mode;
};

struct Crossing {
    // The parameter along E, from 0 at its start vertex to 1 at its end vertex.
    double t;
    int direction;  // +1: E goes behind S here; -1: E comes out; 0: undecided
};

// The working lists, kept between calls so that their memory is reused; freed at unload.
struct Lists {
    std::vector<BodyMode> modes;
    std::vector<Occluder> occluders;
    std::vector<SweepEdge> silhouettes;
    std::vector<SweepEdge> candidates;
    std::vector<BackFace> backFaces;
    std::vector<int> occluderNext;
    std::vector<int> silhouetteNext;
    std::vector<Crossing> crossings;
    std::vector<DrawingPiece> pieces;
    std::vector<Point3d> projected;
    std::vector<Occluder> occluderScratch;
    std::vector<SweepEdge> edgeScratch;
};

// Every Display works on this one instance.
Lists& lists() {
    static Lists l;
    return l;
}

// Least-significant-digit radix sort on the biased key, four passes of eight bits; stable.
template <class T>
void radixSort(std::vector<T>& v, std::vector<T>& scratch) {
    // count[d + 1] counts digit d, so after the running sum count[d] is the first slot for digit
    // d: digits 2, 0, 2 give starts 0 for digit 0 and 1 for digit 2, filling slots 0, 1, 2. Four
    // passes swap four times, so the sorted order ends up back in v.
    scratch.resize(v.size());
    for (int shift = 0; shift < 32; shift += 8) {
        std::size_t count[257] = {};
        for (const T& item : v) {
            ++count[((static_cast<std::uint32_t>(item.key) + kKeyBias) >> shift & 0xff) + 1];
        }
        for (int i = 0; i < 256; ++i) {
            count[i + 1] += count[i];
        }
        for (const T& item : v) {
            scratch[count[(static_cast<std::uint32_t>(item.key) + kKeyBias) >> shift & 0xff]++] =
                item;
        }
        v.swap(scratch);
    }
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int roundHalfAway(double v) {
    return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// An edge runs from its own vertex to the vertex of the next edge in its loop.
Vertex* endVertex(const Edge* e) {
    return e->next()->vertex();
}

// Whether any face of a's ring is a face of b's ring.
bool ringsShareFace(const Edge* a, const Edge* b) {
    const Edge* m = a;
    do {
        const Edge* n = b;
        do {
            if (m->face() == n->face()) {
                return true;
            }
            n = n->partner();
        } while (n != b);
        m = m->partner();
    } while (m != a);
    return false;
}

bool inRingFaces(const Face* f, const Edge* e) {
    const Edge* m = e;
    do {
        if (m->face() == f) {
            return true;
        }
        m = m->partner();
    } while (m != e);
    return false;
}

// Clears the not-handled mark on the whole ring and tells whether another member's face faces
// differently from e's.
bool takeRing(Edge* e) {
    // e->face() must exist; ring members without a face are unmarked but take no part in the
    // comparison.
    const bool front = e->face()->isFlagOn(kFaceFrontFacingFlag);
    bool differs = false;
    Edge* m = e;
    do {
        m->setFlagOff(kEdgeNotDisplayedScratch);
        if (m != e && m->face() != nullptr && m->face()->isFlagOn(kFaceFrontFacingFlag) != front) {
            differs = true;
        }
        m = m->partner();
    } while (m != e);
    return differs;
}

IntInterval3d endBox(const Edge* e) {
    IntInterval3d box(e->vertex()->projPoint(), e->vertex()->projPoint(), 0);
    box += (endVertex(e)->projPoint());
    return box;
}

// Twice the signed area of the face's projection and its integer box.
long double projectedArea(const Face* f, IntInterval3d& box) {
    // The box is reset first, so a face without a loop returns an empty box and zero area.
    box = IntInterval3d();
    const Edge* const start = f->edgeLoop();
    if (start == nullptr) {
        return 0;
    }
    int n = 0;
    const Edge* e = start;
    do {
        box += (e->vertex()->projPoint());
        ++n;
        e = e->next();
    } while (e != start);
    const IntPoint3d& p0 = start->vertex()->projPoint();
    // For a triangle this is the cross product of p0->p1 and p0->p2; for a quadrilateral the cross
    // product of the diagonals p0->p2 and p1->p3, which also equals twice the area.
    if (n == 3 || n == 4) {
        // Two sides of a triangle, or the diagonals of a quadrilateral.
        const IntPoint3d& p1 = start->next()->vertex()->projPoint();
        const IntPoint3d& p2 = start->next()->next()->vertex()->projPoint();
        const IntPoint3d& p3 = n == 3 ? p1 : start->prev()->vertex()->projPoint();
        const std::int64_t ax = std::int64_t(p2.x) - p0.x, ay = std::int64_t(p2.y) - p0.y;
        const std::int64_t bx = n == 3 ? std::int64_t(p1.x) - p0.x : std::int64_t(p3.x) - p1.x;
        const std::int64_t by = n == 3 ? std::int64_t(p1.y) - p0.y : std::int64_t(p3.y) - p1.y;
        return n == 3 ? static_cast<long double>(bx * ay - by * ax)
                      : static_cast<long double>(ax * by - ay * bx);
    }
    // Otherwise the shoelace sum, taken relative to p0 so that the products stay small.
    long double sum = 0;
    e = start;
    do {
        const IntPoint3d& a = e->vertex()->projPoint();
        const IntPoint3d& b = endVertex(e)->projPoint();
        sum += static_cast<long double>(std::int64_t(a.x) - p0.x) * (std::int64_t(b.y) - p0.y) -
               static_cast<long double>(std::int64_t(a.y) - p0.y) * (std::int64_t(b.x) - p0.x);
        e = e->next();
    } while (e != start);
    return sum;
}

// One hidden-line pass over a chain of bodies; run() fixes the order project, prepare, then either
// the all-transparent drawing or buildLists, sweep and drawBackFaces, and finally finish.
class Display {
public:
    Display(Body* chain, const Transf3d& view, OutputPolylineCallback* cb, bool inViewSpace,
            HiddenLineDrawingImprove improve)
        : chain_(chain), l_(lists()), improve_(improve) {
        out_.callback = cb;
        out_.inViewSpace = inViewSpace;
        out_.view = view;
    }

    void run();

private:
    bool project();
    void prepare();
    void drawAllTransparent();
    void buildLists();
    void sweep();
    void drawEdge(const SweepEdge& entry);
    bool pointVisible(const IntPoint3d& q, const Edge* e, int sweepX);
    void drawBackFaces();
    void outputPiece(Edge* e, const IntPoint3d& a, const IntPoint3d& b, Vertex* va, Vertex* vb,
                     bool visible);
    void finish();

    Body* chain_;
    Lists& l_;
    HiddenLineDrawingImprove improve_;
    DisplayOutput out_;
    // Heads of the index-linked occluder and silhouette lists; entries before a head have been
    // dropped by the sweep.
    int occluderHead_ = 0;
    int silhouetteHead_ = 0;
};

void Display::run() {
    // Before anything changes: the view space must exist for every vertex.
    if (!project()) {
        return;
    }
    // The inverse is needed only when points go back to world coordinates.
    if (!out_.inViewSpace) {
        out_.inverse = out_.view.invert();
    }
    // The mapping from the integer space back to view space is also kept in the global copy,
    // replacing the one from the previous display.
    lastViewSpaceInverse() = out_.space;
    prepare();
    // When no body hides anything, no sweep is needed: every edge is simply visible.
    bool allTransparent = true;
    for (const BodyMode& m : l_.modes) {
        allTransparent = allTransparent && m.transparent;
    }
    // improveDrawing empties the pieces, and hideDisplay clears them on failure, so this only
    // guards the kImproveNone path.
    l_.pieces.clear();
    if (allTransparent) {
        drawAllTransparent();
    } else {
        buildLists();
        sweep();
        drawBackFaces();
    }
    finish();
}

// Returns false when the chain has no vertices. Throws eBadInput for a coordinate at or beyond
// kMaxReal before or after projection, eViewPointLiesInsideScene when the view's projection
// reports an error.
bool Display::project() {
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    bool any = false;
    // The projected points wait in a scratch array, so that nothing of the bodies changes
    // before every vertex has proved projectable.
    std::vector<Point3d>& projected = l_.projected;
    projected.clear();
    for (Body* b = chain_; b != nullptr; b = b->next()) {
        for (Vertex* v = b->vertexList(); v != nullptr; v = v->next()) {
            const Point3d& p = v->point();
            if (!(std::fabs(p.x) < kMaxReal && std::fabs(p.y) < kMaxReal &&
                  std::fabs(p.z) < kMaxReal)) {
                throw eBadInput;
            }
            const Point3d q = out_.view.project(p);
            // The error is a static flag of Transf3d, read right after each projection.
            if (Transf3d::isError) {
                throw eViewPointLiesInsideScene;
            }
            if (!(std::fabs(q.x) < kMaxReal && std::fabs(q.y) < kMaxReal &&
                  std::fabs(q.z) < kMaxReal)) {
                throw eBadInput;
            }
            for (int i = 0; i < 3; ++i) {
                lo[i] = any ? std::min(lo[i], q[i]) : q[i];
                hi[i] = any ? std::max(hi[i], q[i]) : q[i];
            }
            any = true;
            projected.push_back(q);
        }
    }
    if (!any) {
        return false;
    }
    // Each axis gets its own scale. An axis without extent takes the finest scale of the others
    // (1 when all lack extent) and maps its single value to 0.
    double scale[3], offset[3];
    double finest = 0.0;
    // The smallest scale among axes with extent: the axis with the largest range, which has the
    // least room per unit.
    for (int i = 0; i < 3; ++i) {
        if (hi[i] > lo[i]) {
            const double s = kFullRange / (hi[i] - lo[i]);
            finest = finest == 0.0 ? s : std::min(finest, s);
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (hi[i] > lo[i]) {
            scale[i] = kFullRange / (hi[i] - lo[i]);
            // Maps lo to -kViewSpaceHalfRange and hi to +kViewSpaceHalfRange: for lo = -5, hi = 5
            // the scale is kViewSpaceHalfRange / 5 and the offset is 0.
            offset[i] = -scale[i] * lo[i] - kViewSpaceHalfRange;
        } else {
            scale[i] = finest == 0.0 ? 1.0 : finest;
            offset[i] = -scale[i] * lo[i];
        }
        // The inverse of p -> scale * p + offset, that is p -> (p - offset) / scale, as
        // DisplayOutput::viewPoint applies it.
        out_.space.scale[i] = 1.0 / scale[i];
        out_.space.offset[i] = -offset[i] / scale[i];
    }
    // The same walk as the first loop, so k meets each vertex's point in the order it was stored.
    std::size_t k = 0;
    for (Body* b = chain_; b != nullptr; b = b->next()) {
        for (Vertex* v = b->vertexList(); v != nullptr; v = v->next()) {
            const Point3d& q = projected[k++];
            int c[3];
            for (int i = 0; i < 3; ++i) {
                // The clamp only catches rounding just past the edge of the range.
                c[i] = std::clamp(roundHalfAway(scale[i] * q[i] + offset[i]), -kViewSpaceHalfRange,
                                  kViewSpaceHalfRange);
            }
            v->setProjPoint(IntPoint3d(c[0], c[1], c[2]));
        }
    }
    return true;
}

void Display::prepare() {
    l_.modes.clear();
    for (Body* b = chain_; b != nullptr; b = b->next()) {
        l_.modes.push_back(modeOf(b));
        for (Vertex* v = b->vertexList(); v != nullptr; v = v->next()) {
            v->setFlagOff(kVertexDrawnFlag);
        }
        for (Face* f = b->faceList(); f != nullptr; f = f->next()) {
            IntInterval3d box;
            const long double area = projectedArea(f, box);
            // Twice the area must beat three times the box's half-perimeter plus 10: a 100 by 50
            // box needs more than 460, so faces seen nearly edge-on count as back-facing.
            const long double margin =
                3.0L * ((static_cast<long double>(box.upper.x) - box.lower.x) +
                        (static_cast<long double>(box.upper.y) - box.lower.y)) +
                10;
            // Only front-facing faces keep a projected box; buildLists and pointVisible
            // dereference it for those faces alone.
            if (f->edgeLoop() != nullptr && area > margin) {
                f->setProjInterval(box);
                f->setFlagOn(kFaceFrontFacingFlag);
            } else {
                f->deleteProjInterval();
            }
            Edge* const start = f->edgeLoop();
            if (start == nullptr) {
                continue;
            }
            Edge* e = start;
            do {
                // Every edge starts as not handled; takeRing clears the mark ring by ring, so each
                // ring is drawn at most once.
                e->setFlagOn(kEdgeNotDisplayedScratch);
                e->setFlagOff(kEdgeDrawnFlag);
                e = e->next();
            } while (e != start);
        }
    }
}

// With the body's settings, whether an edge whose ring was just taken is a line at all.
bool drawable(const Edge* e, const BodyMode& m, bool facingDiffers) {
    // An edge is a line when its faces face differently, when it is not an approximating edge, or
    // when the body draws approximating edges.
    return facingDiffers || !e->isApprox() || m.approx;
}

void Display::drawAllTransparent() {
    std::size_t k = 0;
    for (Body* b = chain_; b != nullptr; b = b->next(), ++k) {
        const BodyMode& m = l_.modes[k];
        for (Face* f = b->faceList(); f != nullptr; f = f->next()) {
            Edge* const start = f->edgeLoop();
            if (start == nullptr) {
                continue;
            }
            Edge* e = start;
            do {
                // Bridge edges are skipped unless the body draws them; taking the ring keeps its
                // partners from being output a second time.
                if (e->isFlagOn(kEdgeNotDisplayedScratch) && (!e->isBridge() || m.bridge)) {
                    if (drawable(e, m, takeRing(e))) {
                        outputPiece(e, e->vertex()->projPoint(), endVertex(e)->projPoint(),
                                    e->vertex(), endVertex(e), true);
                    }
                }
                e = e->next();
            } while (e != start);
        }
    }
}

// Sorts the faces and edges of every body into the sweep's lists; faces of transparent bodies
// occlude nothing, but their edges are still candidates.
void Display::buildLists() {
    l_.occluders.clear();
    l_.silhouettes.clear();
    l_.candidates.clear();
    l_.backFaces.clear();
    std::size_t k = 0;
    for (Body* b = chain_; b != nullptr; b = b->next(), ++k) {
        const BodyMode* m = &l_.modes[k];
        for (Face* f = b->faceList(); f != nullptr; f = f->next()) {
            Edge* const start = f->edgeLoop();
            if (start == nullptr) {
                continue;
            }
            const bool front = f->isFlagOn(kFaceFrontFacingFlag);
            // Back faces of opaque bodies take no part in the sweep; their remaining edges are
            // drawn as hidden lines afterwards, or not at all when the body is not shown.
            if (!m->transparent && !front) {
                if (m->shown) {
                    l_.backFaces.push_back({f, m});
                }
                continue;
            }
            if (!m->transparent) {
                l_.occluders.push_back({f->projInterval()->lower.x, f});
            }
            Edge* e = start;
            do {
                if (e->isFlagOn(kEdgeNotDisplayedScratch) && (!e->isBridge() || m->bridge)) {
                    const bool differs = takeRing(e);
                    const IntPoint3d& p0 = e->vertex()->projPoint();
                    const IntPoint3d& p1 = endVertex(e)->projPoint();
                    // On an opaque body an edge between faces facing differently is a silhouette
                    // and can pass in front of other edges.
                    if (!m->transparent && differs) {
                        const IntInterval3d box = endBox(e);
                        l_.silhouettes.push_back({box.lower.x, e, m, box});
                    } else if (drawable(e, *m, m->transparent && differs)) {
                        l_.candidates.push_back({std::min(p0.x, p1.x), e, m, IntInterval3d()});
                    }
                }
                e = e->next();
            } while (e != start);
        }
    }
    // The lists are built in body order, and the stable sort keeps that order among equal keys.
    radixSort(l_.occluders, l_.occluderScratch);
    radixSort(l_.silhouettes, l_.edgeScratch);
    radixSort(l_.candidates, l_.edgeScratch);
    // Both lists that the sweep discards from are linked through index arrays; the last entry
    // links to the end (the sentinel's place).
    const int no = static_cast<int>(l_.occluders.size());
    // Entry i links to i + 1, and the extra last entry links one past the end, so a walk ends once
    // its index reaches the list's size.
    l_.occluderNext.resize(no + 1);
    for (int i = 0; i <= no; ++i) {
        l_.occluderNext[i] = i + 1;
    }
    const int ns = static_cast<int>(l_.silhouettes.size());
    l_.silhouetteNext.resize(ns + 1);
    for (int i = 0; i <= ns; ++i) {
        l_.silhouetteNext[i] = i + 1;
    }
    occluderHead_ = 0;
    silhouetteHead_ = 0;
}

// Merges candidates and silhouettes by key into one left-to-right pass; on equal keys the
// silhouette is drawn first.
void Display::sweep() {
    std::size_t ci = 0, si = 0;
    const std::size_t nc = l_.candidates.size(), ns = l_.silhouettes.size();
    while (ci < nc || si < ns) {
        // A candidate goes first only with a strictly smaller key.
        if (si >= ns || (ci < nc && l_.candidates[ci].key < l_.silhouettes[si].key)) {
            drawEdge(l_.candidates[ci++]);
        } else {
            drawEdge(l_.silhouettes[si++]);
        }
    }
}

void Display::drawEdge(const SweepEdge& entry) {
    Edge* const e = entry.edge;
    Vertex* const v0 = e->vertex();
    Vertex* const v1 = endVertex(e);
    const IntPoint3d p0 = v0->projPoint(), p1 = v1->projPoint();
    // An edge seen end-on is a single point in projection and yields no piece.
    if (p0.x == p1.x && p0.y == p1.y) {
        return;
    }
    IntInterval3d box = endBox(e);
    // Widened by one unit on every axis, so that touching boxes and rounded end points still count
    // as overlapping.
    box.lower = IntPoint3d(box.lower.x - 1, box.lower.y - 1, box.lower.z - 1);
    box.upper = IntPoint3d(box.upper.x + 1, box.upper.y + 1, box.upper.z + 1);

    // Crossings with silhouette edges that may pass in front of E.
    std::vector<Crossing>& ev = l_.crossings;
    ev.clear();
    const std::int64_t dEx = std::int64_t(p1.x) - p0.x, dEy = std::int64_t(p1.y) - p0.y;
    const long double dEz = static_cast<long double>(p1.z) - p0.z;
    int prev = -1;
    for (int i = silhouetteHead_; i < static_cast<int>(l_.silhouettes.size());) {
        const SweepEdge& s = l_.silhouettes[i];
        const int next = l_.silhouetteNext[i];
        // Silhouettes are sorted by their left x, so none after this one can reach E's box.
        if (s.box.lower.x > box.upper.x) {
            break;
        }
        // Edges come in increasing left x, so a silhouette ending left of this box also ends left
        // of every later edge's box and is unlinked.
        if (s.box.upper.x < box.lower.x) {
            // Left behind by the sweep for good.
            if (prev < 0) {
                silhouetteHead_ = next;
            } else {
                l_.silhouetteNext[prev] = next;
            }
            i = next;
            continue;
        }
        prev = i;
        i = next;
        // A silhouette whose highest depth is below E's lowest cannot be in front of any part of
        // E.
        if (s.box.upper.y < box.lower.y || s.box.lower.y > box.upper.y ||
            s.box.upper.z < box.lower.z + 1) {
            continue;
        }
        const Edge* se = s.edge;
        const Vertex* s0v = se->vertex();
        const Vertex* s1v = endVertex(se);
        // Edges that share a vertex or a face with E meet it only where they touch it, never
        // passing in front.
        if (s0v == v0 || s0v == v1 || s1v == v0 || s1v == v1 || ringsShareFace(se, e)) {
            continue;
        }
        const IntPoint3d& s0 = s0v->projPoint();
        const IntPoint3d& s1 = s1v->projPoint();
        const std::int64_t dSx = std::int64_t(s1.x) - s0.x, dSy = std::int64_t(s1.y) - s0.y;
        const std::int64_t c = dSx * dEy - dSy * dEx;
        // Nearly parallel projections give no usable crossing.
        if (c > -100 && c < 100) {
            continue;
        }
        const std::int64_t ox = std::int64_t(s0.x) - p0.x, oy = std::int64_t(s0.y) - p0.y;
        // Solving p0 + tE * dE = s0 + tS * dS in the plane; tS may reach S's own ends, while tE
        // must lie strictly inside E, so E's end vertices never start a crossing.
        const long double tS = static_cast<long double>(dEx * oy - dEy * ox) / c;
        if (tS < -1e-7L || tS > 1.0000001L) {
            continue;
        }
        const long double tE = static_cast<long double>(dSx * oy - dSy * ox) / c;
        if (tE < 1e-7L || tE > 0.9999999L) {
            continue;
        }
        const long double zE = p0.z + tE * dEz;
        const long double zS = s0.z + tS * (static_cast<long double>(s1.z) - s0.z);
        const long double delta = zE - zS;
        int direction;
        // S is in front at the crossing; the sign of c tells the side S crosses from, so whether E
        // goes behind or comes out. Within the tolerance the case stays open, and where E is in
        // front the crossing is ignored.
        if (delta < -kDepthTolerance) {
            direction = c > 0 ? 1 : -1;
        } else if (delta <= kDepthTolerance) {
            direction = 0;
        } else {
            continue;
        }
        // Beyond kMaxCrossings further crossings are dropped, and the affected stretches are
        // decided by the midpoint test alone.
        if (static_cast<int>(ev.size()) >= kMaxCrossings) {
            continue;
        }
        const Crossing x{static_cast<double>(tE), direction};
        // Inserting after equal parameters keeps the list sorted by t with the order of discovery
        // among ties.
        ev.insert(std::upper_bound(ev.begin(), ev.end(), x,
                                   [](const Crossing& a, const Crossing& b) { return a.t < b.t; }),
                  x);
    }
    // Crossings too close to order reliably lose their direction, so neither can mark a
    // neighbouring stretch as hidden.
    for (std::size_t k = 1; k < ev.size(); ++k) {
        if (ev[k].t - ev[k - 1].t < 1e-7) {
            ev[k].direction = 0;
            ev[k - 1].direction = 0;
        }
    }

    const bool shown = entry.mode->shown;
    const std::size_t n = ev.size();
    // n crossings cut E into n + 1 stretches; stretch k runs from crossing k - 1 (or E's start) to
    // crossing k (or E's end).
    for (std::size_t k = 0; k <= n; ++k) {
        const double ta = k == 0 ? 0.0 : ev[k - 1].t;
        const double tb = k == n ? 1.0 : ev[k].t;
        // A stretch of less than 3e-7 of E's length yields no piece.
        if (tb - ta < 3e-7) {
            continue;
        }
        // A stretch right after E goes behind, or right before E comes out, lies behind the
        // silhouette and needs no visibility test.
        const bool mayBeVisible =
            !(k > 0 && ev[k - 1].direction == 1) && !(k < n && ev[k].direction == -1);
        // Stretch ends at E's own vertices keep the exact points; ends at crossings are
        // interpolated and rounded.
        const IntPoint3d a =
            k == 0 ? p0
                   : IntPoint3d(roundHalfAway(p0.x + ta * dEx), roundHalfAway(p0.y + ta * dEy),
                                roundHalfAway(p0.z + ta * static_cast<double>(dEz)));
        const IntPoint3d b =
            k == n ? p1
                   : IntPoint3d(roundHalfAway(p0.x + tb * dEx), roundHalfAway(p0.y + tb * dEy),
                                roundHalfAway(p0.z + tb * static_cast<double>(dEz)));
        bool visible = false;
        if (mayBeVisible) {
            const IntPoint3d mid(static_cast<int>((std::int64_t(a.x) + b.x) / 2),
                                 static_cast<int>((std::int64_t(a.y) + b.y) / 2),
                                 static_cast<int>((std::int64_t(a.z) + b.z) / 2));
            // One point decides for the whole stretch; box.lower.x is the current sweep position
            // that lets pointVisible drop faces left behind.
            visible = pointVisible(mid, e, box.lower.x);
        }
        // Hidden stretches are output only for bodies whose hidden lines are shown; a body vertex
        // is passed only at E's real ends.
        if (visible || shown) {
            outputPiece(e, a, b, k == 0 ? v0 : nullptr, k == n ? v1 : nullptr, visible);
        }
    }
}

// Walks the occluders in left-x order and reports false as soon as one lies in front of q.
bool Display::pointVisible(const IntPoint3d& q, const Edge* e, int sweepX) {
    int prev = -1;
    const int n = static_cast<int>(l_.occluders.size());
    for (int i = occluderHead_; i < n;) {
        const Face* f = l_.occluders[i].face;
        const int next = l_.occluderNext[i];
        const IntInterval3d& box = *f->projInterval();
        // sweepX never decreases from one edge to the next, so a face ending left of it can be
        // unlinked for good.
        if (box.upper.x < sweepX) {
            // The sweep has passed this face for good.
            if (prev < 0) {
                occluderHead_ = next;
            } else {
                l_.occluderNext[prev] = next;
            }
            i = next;
            continue;
        }
        // All later occluders start even further right, so none can cover q.
        if (box.lower.x > q.x) {
            return true;
        }
        prev = i;
        i = next;
        // A face whose nearest depth is not above q's cannot hide it.
        if (q.x > box.upper.x || q.y < box.lower.y || q.y > box.upper.y || box.upper.z <= q.z) {
            continue;
        }
        // A face of the edge's own ring would only meet the edge on its boundary.
        if (inRingFaces(f, e)) {
            continue;
        }
        // Without a depth out, faceTest may answer from the face's box alone; a positive result
        // means the face lies in front of q.
        if (faceTest(q.x, q.y, q.z, f, nullptr) > 0) {
            return false;
        }
    }
    return true;
}

// Runs after the sweep, so edges already taken through a front face are not output again;
// everything left here is drawn as hidden.
void Display::drawBackFaces() {
    for (const BackFace& bf : l_.backFaces) {
        Edge* const start = bf.face->edgeLoop();
        Edge* e = start;
        do {
            if (e->isFlagOn(kEdgeNotDisplayedScratch) && (!e->isBridge() || bf.mode->bridge)) {
                if (drawable(e, *bf.mode, takeRing(e))) {
                    outputPiece(e, e->vertex()->projPoint(), endVertex(e)->projPoint(), e->vertex(),
                                endVertex(e), false);
                }
            }
            e = e->next();
        } while (e != start);
    }
}

void Display::outputPiece(Edge* e, const IntPoint3d& a, const IntPoint3d& b, Vertex* va, Vertex* vb,
                          bool visible) {
    // Without improvement each piece goes straight to the callback as a two-point open polyline,
    // with no second edge and no bulge.
    if (improve_ == kImproveNone) {
        Edge* const edges[2] = {e, nullptr};
        const Point3d points[2] = {out_.outputPoint(a, va), out_.outputPoint(b, vb)};
        const double bulges[2] = {0.0, 0.0};
        out_.callback->outputPolyline(edges, points, bulges, 2, false, visible);
    } else {
        // Pieces no longer than one unit in x and y are dropped, and they mark neither their edge
        // nor their vertices as drawn.
        if (std::abs(std::int64_t(a.x) - b.x) <= 1 && std::abs(std::int64_t(a.y) - b.y) <= 1) {
            return;
        }
        l_.pieces.push_back({a, b, va, vb, e, visible});
    }
    // The drawn mark goes on every member of the ring, and only on body vertices, not on the
    // points at cuts.
    Edge* m = e;
    do {
        m->setFlagOn(kEdgeDrawnFlag);
        m = m->partner();
    } while (m != e);
    if (va != nullptr) {
        va->setFlagOn(kVertexDrawnFlag);
    }
    if (vb != nullptr) {
        vb->setFlagOn(kVertexDrawnFlag);
    }
}

// Improvement hands over every gathered piece and empties the list; then the not-handled mark is
// cleared on every loop edge of every body.
void Display::finish() {
    if (improve_ != kImproveNone) {
        improveDrawing(l_.pieces, out_, improve_ == kImproveArcs);
    }
    // The not-handled mark is this display's own; edges it never reached still carry it.
    for (Body* b = chain_; b != nullptr; b = b->next()) {
        for (Face* f = b->faceList(); f != nullptr; f = f->next()) {
            Edge* const start = f->edgeLoop();
            if (start == nullptr) {
                continue;
            }
            Edge* e = start;
            do {
                e->setFlagOff(kEdgeNotDisplayedScratch);
                e = e->next();
            } while (e != start);
        }
    }
}

}  // namespace

// A body vertex is output at its own world point, not at its rounded grid point; in view space,
// and at cuts, the grid point is mapped back.
Point3d DisplayOutput::outputPoint(const IntPoint3d& p, const Vertex* v) const {
    if (!inViewSpace && v != nullptr) {
        return v->point();
    }
    return fromView(viewPoint(p));
}

void Body::hideDisplay(const Transf3d& view, OutputPolylineCallback* callback, bool inViewSpace,
                       HiddenLineDrawingImprove improve) {
    // A null callback fails before anything of the bodies changes.
    if (callback == nullptr) {
        throw eCallbackObjectPointerIsNull;
    }
    Display d(this, view, callback, inViewSpace, improve);
    try {
        d.run();
    } catch (...) {
        // Clears pieces a failed run may have gathered, so that they never reach a later display.
        lists().pieces.clear();
        throw;
    }
}

}  // namespace Facetron
