#include "modeler/tessellation/PolygonDecomposition.h"

#include <algorithm>
#include <cmath>

#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Edge.h"

namespace Facetron {

namespace {

// On the cross product of two unit directions: below it a corner counts as straight.
constexpr double kTurnTolerance = 1e-10;
// On the pseudo-angle of diagonal candidates: closer ones count as equally good.
constexpr double kAngleTolerance = 1e-10;

double cross(const Vector2d& a, const Vector2d& b) {
    return a.x * b.y - a.y * b.x;
}

// Grows with the angle between the ray and a point lying `along` ahead of its start and
// `across` (not negative) to its side: 0 on the ray, 1 square to it, 2 straight behind. Only
// the order matters, and unlike a ratio of the two distances it keeps growing past the
// square, where a point behind the start would otherwise look as good as one ahead.
double pseudoAngle(double along, double across) {
    if (along >= 0.0) {
        const double sum = along + across;
        return sum > 0.0 ? across / sum : 0.0;
    }
    return 1.0 + -along / (-along + across);
}

}  // namespace

PolygonDecomposition::PolygonDecomposition(Edge* const* edges, const Point2d* points, int n) {
    // Each diagonal adds two corners and there are at most n - 3 of them.
    corners_.reserve(static_cast<std::size_t>(3 * n));
    corners_.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        Corner& c = corners_[i];
        c.edge = edges[i];
        c.p = points[i];
        c.next = i + 1 < n ? i + 1 : 0;
        c.prev = i > 0 ? i - 1 : n - 1;
        c.kind = kStraight;
        c.spike = false;
    }
    for (int i = 0; i < n; ++i) {
        setSide(i, points[corners_[i].next]);
    }
    for (int i = 0; i < n; ++i) {
        classify(i);
    }
}

void PolygonDecomposition::setSide(int i, const Point2d& to) {
    Corner& c = corners_[i];
    const Vector2d d = to - c.p;
    const double length = d.length();
    c.dir = length > gEpsAbs ? d / length : Vector2d(0.0, 0.0);
    const double grow = 100.0 * gEpsAbs;
    for (int k = 0; k < 2; ++k) {
        c.lo[k] = std::min(c.p[k], to[k]) - grow;
        c.hi[k] = std::max(c.p[k], to[k]) + grow;
    }
}

void PolygonDecomposition::classify(int i) {
    Corner& c = corners_[i];
    c.in = Vector2d(0.0, 0.0);
    c.out = Vector2d(0.0, 0.0);
    for (int j = c.prev; j != i; j = corners_[j].prev) {
        if (!corners_[j].dir.isExactNull()) {
            c.in = corners_[j].dir;
            break;
        }
    }
    int j = i;
    do {
        if (!corners_[j].dir.isExactNull()) {
            c.out = corners_[j].dir;
            break;
        }
        j = corners_[j].next;
    } while (j != i);
    c.spike = false;
    if (c.in.isExactNull() || c.out.isExactNull()) {
        c.kind = kStraight;
        return;
    }
    const double turn = cross(c.in, c.out);
    const bool outAndBack = corners_[c.prev].edge->vertex() == corners_[c.next].edge->vertex();
    if (outAndBack || (std::fabs(turn) <= kTurnTolerance && c.in % c.out < 0.0)) {
        // The tip of a spike: everything around it but the spike itself is inside.
        c.kind = kReflex;
        c.spike = true;
    } else if (turn > kTurnTolerance) {
        c.kind = kConvex;
    } else if (turn < -kTurnTolerance) {
        c.kind = kReflex;
    } else {
        c.kind = kStraight;
    }
}

void PolygonDecomposition::reclassify(int i) {
    classify(i);
    for (int j = corners_[i].next; j != i && corners_[corners_[j].prev].dir.isExactNull();
         j = corners_[j].next) {
        classify(j);
    }
    for (int j = corners_[i].prev; j != i && corners_[j].dir.isExactNull(); j = corners_[j].prev) {
        classify(j);
    }
}

int PolygonDecomposition::ringSize(int start) const {
    int n = 0;
    int i = start;
    do {
        ++n;
        i = corners_[i].next;
    } while (i != start);
    return n;
}

bool PolygonDecomposition::inWedge(int i, const Vector2d& w) const {
    const Corner& c = corners_[i];
    if (w.lengthSqrd() <= gEpsAbsSqrd || c.in.isExactNull() || c.out.isExactNull()) {
        return false;
    }
    const double leftOfIn = cross(c.in, w);
    const double leftOfOut = cross(c.out, w);
    if (c.kind != kReflex) {
        return leftOfIn > gEpsAbs && leftOfOut > gEpsAbs;
    }
    if (leftOfIn > gEpsAbs || leftOfOut > gEpsAbs) {
        return true;
    }
    // On both lines: only straight on past a spike's tip is inside.
    return std::fabs(leftOfIn) <= gEpsAbs && std::fabs(leftOfOut) <= gEpsAbs && c.in % w > 0.0;
}

bool PolygonDecomposition::sameSpot(int i, int j) const {
    return corners_[i].p.distSqrd(corners_[j].p) <= gEpsAbsSqrd;
}

bool PolygonDecomposition::isValidDiagonal(int p, int v) const {
    if (v == p || v == corners_[p].next || v == corners_[p].prev || sameSpot(p, v)) {
        return false;
    }
    const Point2d& a = corners_[p].p;
    const Point2d& b = corners_[v].p;
    if (!inWedge(p, b - a) || !inWedge(v, a - b)) {
        return false;
    }
    const double length = a.dist(b);
    const Vector2d d = (b - a) / length;
    int q = p;
    do {
        const Corner& c = corners_[q];
        const int qn = c.next;
        if (q != v && !sameSpot(q, p) && !sameSpot(q, v)) {
            // A corner on the diagonal would be cut through.
            const Vector2d w = c.p - a;
            const double t = d % w;
            if (std::fabs(cross(d, w)) <= gEpsAbs && t > gEpsAbs && t < length - gEpsAbs) {
                return false;
            }
        }
        if (q != v && qn != p && qn != v && !c.dir.isExactNull()) {
            const double h1 = cross(d, c.p - a);
            const double h2 = cross(d, corners_[qn].p - a);
            if ((h1 > gEpsAbs && h2 < -gEpsAbs) || (h1 < -gEpsAbs && h2 > gEpsAbs)) {
                const double g1 = cross(c.dir, a - c.p);
                const double g2 = cross(c.dir, b - c.p);
                if ((g1 > gEpsAbs && g2 < -gEpsAbs) || (g1 < -gEpsAbs && g2 > gEpsAbs)) {
                    return false;
                }
            }
        }
        q = qn;
    } while (q != p);
    // Not crossing the border, the diagonal lies wholly inside or wholly outside; its middle
    // tells which. Corners where the loop touches itself make that worth asking.
    const Point2d mid = a + (b - a) * 0.5;
    bool inside = false;
    q = p;
    do {
        const Corner& c = corners_[q];
        const Point2d& s = c.p;
        const Point2d& e = corners_[c.next].p;
        if (!c.dir.isExactNull()) {
            const double t = c.dir % (mid - s);
            const double reach = s.dist(e);
            const double off = t <= 0.0     ? mid.dist(s)
                               : t >= reach ? mid.dist(e)
                                            : std::fabs(cross(c.dir, mid - s));
            if (off <= gEpsAbs) {
                return false;  // along the border
            }
            if ((s.y > mid.y) != (e.y > mid.y) &&
                mid.x < s.x + (mid.y - s.y) / (e.y - s.y) * (e.x - s.x)) {
                inside = !inside;
            }
        }
        q = c.next;
    } while (q != p);
    // Both pieces must enclose their part on the left: where the loop touches itself a
    // diagonal to the wrong visit of a point would turn one of them inside out.
    return inside && pieceArea(p, v) >= 0.0 && pieceArea(v, p) >= 0.0;
}

double PolygonDecomposition::pieceArea(int from, int to) const {
    const Point2d& o = corners_[from].p;
    double twice = 0.0;
    double length = 0.0;
    int i = from;
    do {
        const int j = corners_[i].next;
        const Vector2d a = corners_[i].p - o;
        const Vector2d b = corners_[j].p - o;
        twice += cross(a, b);
        length += (b - a).lengthRect();
        i = j;
    } while (i != to);
    // Rounding and the tolerance of a nearly flat piece are no reason to refuse it.
    return 0.5 * twice + gEpsAbs * length;
}

bool PolygonDecomposition::splitPinch(int& start, std::vector<int>& rings) {
    std::vector<int> ring;
    int i = start;
    do {
        ring.push_back(i);
        i = corners_[i].next;
    } while (i != start);
    std::sort(ring.begin(), ring.end(),
              [this](int a, int b) { return corners_[a].p.x < corners_[b].p.x; });
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const int a = ring[k];
        for (std::size_t m = k + 1;
             m < ring.size() && corners_[ring[m]].p.x - corners_[a].p.x <= gEpsAbs; ++m) {
            const int b = ring[m];
            if (!sameSpot(a, b) || corners_[a].next == b || corners_[b].next == a) {
                continue;
            }
            // The loop runs through the point twice. Where it goes round two separate pieces
            // touching there (a pinch) both halves enclose area; where the point is the end of
            // a bridge to a hole, one half is the hole, run the wrong way.
            if (pieceArea(a, b) >= 0.0 && pieceArea(b, a) >= 0.0) {
                rings.push_back(split(a, b));
                start = a;
                return true;
            }
        }
    }
    return false;
}

PolygonDecomposition::Ray PolygonDecomposition::rayFrom(int p) const {
    const Corner& cp = corners_[p];
    // The ray runs along the coordinate axis nearest to the inner bisector.
    const Vector2d bisector = cp.spike ? cp.in : cp.in - cp.out;
    Ray ray;
    ray.from = cp.p;
    ray.axis = std::fabs(bisector.x) >= std::fabs(bisector.y) ? 0 : 1;
    ray.side = 1 - ray.axis;
    ray.sense = bisector[ray.axis] >= 0.0 ? 1.0 : -1.0;
    return ray;
}

PolygonDecomposition::RayHit PolygonDecomposition::firstSideHit(int p, const Ray& ray) const {
    const Corner& cp = corners_[p];
    const int axis = ray.axis;
    const int side = ray.side;
    // Sides touching p's spot belong to another visit of the same point (a bridge end or a
    // pinch) and lie on the border of p's wedge, not across it.
    RayHit hit;
    bool hitFacesP = false;
    for (int q = cp.next; q != p; q = corners_[q].next) {
        const Corner& c = corners_[q];
        const int qn = c.next;
        if (qn == p || c.dir.isExactNull()) {
            continue;
        }
        if (c.lo[side] > cp.p[side] || c.hi[side] < cp.p[side] ||
            (ray.sense > 0.0 ? c.hi[axis] < cp.p[axis] : c.lo[axis] > cp.p[axis])) {
            continue;
        }
        if (sameSpot(q, p) || sameSpot(qn, p)) {
            continue;
        }
        const Point2d& a = c.p;
        const Point2d& b = corners_[qn].p;
        const double ca = ray.across(a);
        const double cb = ray.across(b);
        const double la = ray.along(a);
        const double lb = ray.along(b);
        double dist;
        if (std::fabs(ca) <= gEpsAbs && std::fabs(cb) <= gEpsAbs) {
            // Along the ray's line.
            if (std::max(la, lb) < -gEpsAbs) {
                continue;
            }
            dist = std::min(la, lb) > gEpsAbs ? std::min(la, lb) : 0.0;
        } else if ((ca > gEpsAbs && cb > gEpsAbs) || (ca < -gEpsAbs && cb < -gEpsAbs)) {
            continue;
        } else {
            if (std::fabs(ca) <= gEpsAbs) {
                dist = la;
            } else if (std::fabs(cb) <= gEpsAbs) {
                dist = lb;
            } else {
                dist = la + ca / (ca - cb) * (lb - la);
            }
            if (dist < -gEpsAbs) {
                continue;
            }
        }
        const bool facesP = cross(c.dir, cp.p - a) > gEpsAbs;
        if (hit.side < 0 || dist < hit.dist - gEpsAbs ||
            (dist <= hit.dist + gEpsAbs && facesP && !hitFacesP)) {
            hit.side = q;
            hit.dist = dist;
            hitFacesP = facesP;
        }
    }
    return hit;
}

int PolygonDecomposition::leastAngleCorner(int p, const Ray& ray, int hit) const {
    const Corner& cp = corners_[p];
    const int end0 = hit;
    const int end1 = corners_[hit].next;
    const Corner& h = corners_[hit];
    double limit[2] = {-1.0, -1.0};  // pseudo-angle of the hit side's end above / below
    for (const int e : {end0, end1}) {
        const double c = ray.across(corners_[e].p);
        if (std::fabs(c) > gEpsAbs) {
            double& l = limit[c > 0.0 ? 0 : 1];
            l = std::max(l, pseudoAngle(ray.along(corners_[e].p), std::fabs(c)));
        }
    }
    int best = -1;
    bool bestOnRay = false;
    double bestAngle = 0.0;
    double bestDist = 0.0;
    for (int q = cp.next; q != p; q = corners_[q].next) {
        const Corner& c = corners_[q];
        const Vector2d w = c.p - cp.p;
        if (w.lengthSqrd() <= gEpsAbsSqrd) {
            continue;
        }
        const double cq = ray.across(c.p);
        const double lq = ray.along(c.p);
        const bool isEnd = q == end0 || q == end1;
        const bool onRay = std::fabs(cq) <= gEpsAbs && lq > gEpsAbs;
        const double angle = onRay ? 0.0 : pseudoAngle(lq, std::fabs(cq));
        if (!isEnd) {
            if (cross(h.dir, c.p - h.p) <= gEpsAbs) {
                continue;  // not on the inner side of the hit side
            }
            if (!onRay) {
                const double l = limit[cq > 0.0 ? 0 : 1];
                if (l < 0.0 || angle > l + kAngleTolerance) {
                    continue;  // outside the triangle
                }
            }
        }
        if (!inWedge(p, w)) {
            continue;
        }
        const double dist = w.lengthSqrd();
        bool better;
        if (best < 0) {
            better = true;
        } else if (onRay != bestOnRay) {
            better = onRay;
        } else if (onRay) {
            better = dist < bestDist;
        } else if (std::fabs(angle - bestAngle) <= kAngleTolerance) {
            better = dist < bestDist;
        } else {
            better = angle < bestAngle;
        }
        if (better) {
            best = q;
            bestOnRay = onRay;
            bestAngle = angle;
            bestDist = dist;
        }
    }
    return best;
}

int PolygonDecomposition::openingVisit(int p, int v) const {
    if (isValidDiagonal(p, v)) {
        return v;
    }
    for (int q = corners_[p].next; q != p; q = corners_[q].next) {
        if (q != v && sameSpot(q, v) && isValidDiagonal(p, q)) {
            return q;
        }
    }
    return -1;
}

int PolygonDecomposition::findDiagonal(int p) const {
    const Ray ray = rayFrom(p);
    // The side the ray meets first.
    const RayHit hit = firstSideHit(p, ray);
    if (hit.side < 0 || hit.dist <= gEpsAbs) {
        return -1;
    }
    // The diagonal ends at the corner seen under the least angle from the ray inside the
    // triangle between p, the hit and the end of the hit side on that side of the ray;
    // nothing can hide it, since an edge in front of it would bring a corner at a smaller
    // angle into the triangle.
    const int best = leastAngleCorner(p, ray, hit.side);
    if (best < 0) {
        return -1;
    }
    // A point the loop visits more than once: take the visit that opens towards p.
    return openingVisit(p, best);
}

int PolygonDecomposition::split(int p, int v) {
    const bool pConvex = corners_[p].kind == kConvex;
    const bool vConvex = corners_[v].kind == kConvex;
    const int a = corners_[p].prev;
    const int c = corners_[v].prev;
    const int pc = static_cast<int>(corners_.size());
    const int vc = pc + 1;
    corners_.push_back(corners_[p]);
    corners_.push_back(corners_[v]);
    // First ring: p ... c, v', p.
    corners_[vc].prev = c;
    corners_[c].next = vc;
    corners_[vc].next = p;
    corners_[p].prev = vc;
    // Second ring: v ... a, p', v.
    corners_[pc].prev = a;
    corners_[a].next = pc;
    corners_[pc].next = v;
    corners_[v].prev = pc;
    setSide(pc, corners_[v].p);
    setSide(vc, corners_[p].p);
    for (const int i : {p, pc}) {
        reclassify(i);
        if (pConvex) {
            corners_[i].kind = kConvex;
        }
    }
    for (const int i : {v, vc}) {
        reclassify(i);
        if (vConvex) {
            corners_[i].kind = kConvex;
        }
    }
    return v;
}

bool PolygonDecomposition::cutSpike(int& start, TriangleSink& sink) {
    int q = start;
    do {
        const Corner& c = corners_[q];
        if (c.spike) {
            // Going out and back encloses nothing, whichever side the spike points to: the flat
            // triangle over it keeps every side of the loop in one triangle.
            const int a = c.prev;
            const int b = c.next;
            emit(a, q, b, sink);
            corners_[a].next = b;
            corners_[b].prev = a;
            setSide(a, corners_[b].p);
            reclassify(a);
            reclassify(b);
            if (start == q) {
                start = b;
            }
            return true;
        }
        q = c.next;
    } while (q != start);
    return false;
}

bool PolygonDecomposition::clipEar(int& start, TriangleSink& sink) {
    int q = start;
    do {
        const Corner& c = corners_[q];
        const int a = c.prev;
        const int b = c.next;
        if (c.kind == kConvex && isValidDiagonal(a, b)) {
            // No corner of the ring may lie inside the ear either: a part of the polygon
            // hanging on one of its corners would otherwise be covered.
            const int tri[3] = {a, q, b};
            bool empty = true;
            for (int r = corners_[b].next; r != a && empty; r = corners_[r].next) {
                bool inside = true;
                for (int k = 0; k < 3 && inside; ++k) {
                    const Point2d& s = corners_[tri[k]].p;
                    const Vector2d side = (corners_[tri[(k + 1) % 3]].p - s).normalize();
                    inside = cross(side, corners_[r].p - s) > gEpsAbs;
                }
                empty = !inside;
            }
            if (empty) {
                emit(a, q, b, sink);
                corners_[a].next = b;
                corners_[b].prev = a;
                setSide(a, corners_[b].p);
                reclassify(a);
                reclassify(b);
                if (start == q) {
                    start = b;
                }
                return true;
            }
        }
        q = c.next;
    } while (q != start);
    return false;
}

void PolygonDecomposition::decompose(TriangleSink& sink) {
    if (corners_.size() < 3) {
        return;
    }
    std::vector<int> rings(1, 0);
    while (!rings.empty()) {
        int start = rings.back();
        rings.pop_back();
        for (;;) {
            const int n = ringSize(start);
            if (n == 3) {
                emit(corners_[start].prev, start, corners_[start].next, sink);
                break;
            }
            if (cutSpike(start, sink)) {
                continue;
            }
            bool reflex = false;
            int cut = -1;
            int other = -1;
            int i = start;
            do {
                if (corners_[i].kind == kReflex) {
                    reflex = true;
                    other = findDiagonal(i);
                    if (other >= 0) {
                        cut = i;
                        break;
                    }
                }
                i = corners_[i].next;
            } while (i != start);
            if (cut >= 0) {
                rings.push_back(split(cut, other));
                start = cut;
            } else if (!reflex) {
                convex(start, sink);
                break;
            } else if (splitPinch(start, rings)) {
                continue;
            } else if (!clipEar(start, sink)) {
                fanFrom(start, sink);
                break;
            }
        }
    }
}

void PolygonDecomposition::convex(int start, TriangleSink& sink) {
    int p = start;
    while (corners_[p].kind != kConvex) {
        p = corners_[p].next;
        if (p == start) {
            fanFrom(start, sink);
            return;
        }
    }
    int n = ringSize(p);
    // A straight corner becomes convex once the corner before it is cut off. Walking on from
    // a convex corner, the one before is always convex by then, so no cut is flat.
    int q = corners_[p].next;
    for (int steps = n - 1; steps > 0 && n > 3; --steps) {
        const int after = corners_[q].next;
        if (corners_[q].kind == kStraight) {
            const int cut = corners_[q].prev;
            const int before = corners_[cut].prev;
            emit(before, cut, q, sink);
            corners_[before].next = q;
            corners_[q].prev = before;
            --n;
            corners_[q].kind = kConvex;
            corners_[before].kind = kConvex;
            if (cut == p) {
                p = q;
            }
        }
        q = after;
    }
    // Zigzag: take the next corner alternately ahead of and behind p, so that each triangle
    // shares a side with the one before.
    int back = corners_[p].prev;
    int ahead = corners_[p].next;
    emit(back, p, ahead, sink);
    bool forward = true;
    for (int left = n - 3; left > 0; --left) {
        if (forward) {
            const int next = corners_[ahead].next;
            emit(back, ahead, next, sink);
            ahead = next;
        } else {
            const int prev = corners_[back].prev;
            emit(prev, back, ahead, sink);
            back = prev;
        }
        forward = !forward;
    }
}

void PolygonDecomposition::fan(TriangleSink& sink) {
    if (corners_.size() >= 3) {
        fanFrom(0, sink);
    }
}

void PolygonDecomposition::fanFrom(int start, TriangleSink& sink) {
    int p = start;
    while (corners_[p].kind != kReflex) {
        p = corners_[p].next;
        if (p == start) {
            break;
        }
    }
    for (int q = corners_[p].next; corners_[q].next != p; q = corners_[q].next) {
        emit(p, q, corners_[q].next, sink);
    }
}

void PolygonDecomposition::emit(int a, int b, int c, TriangleSink& sink) const {
    sink.triangle(corners_[a].edge, corners_[b].edge, corners_[c].edge);
}

}  // namespace Facetron
