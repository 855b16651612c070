// The drawing improvement: overlapping pieces resolved, pieces joined into chains, runs on a
// known circle turned into arcs, then one callback call per chain. Notation in
// HiddenLineState.h; u is a parameter along a piece from a (0) to b (1).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "modeler/construction/Bulge.h"
#include "modeler/display/DrawingImprovement.h"
#include "modeler/display/OutputPolylineCallback.h"
#include "modeler/geometry/Circle3d.h"
#include "modeler/geometry/Point2d.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// Points this close to a line (integer units) lie on it; depths this close are equal.
constexpr double kOnLine = 1.5;

// Rounds to the nearest integer with halves away from zero, 2.5 to 3 and -2.5 to -3, to put cut
// points back on the integer grid.
int roundHalfAway(double v) {
    return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// A stretch [u0, u1] of one piece's parameter to be cut out; u0 and u1 may lie outside 0..1.
struct Removal {
    std::size_t piece;
    double u0, u1;
};

// Length in the drawing plane only: z is depth and takes no part in lengths or lines here.
double lengthXY(const DrawingPiece& p) {
    return std::hypot(double(p.b.x) - p.a.x, double(p.b.y) - p.a.y);
}

// The parameter along p of the point q (projected onto p's line in XY).
double paramOn(const DrawingPiece& p, double qx, double qy) {
    const double dx = double(p.b.x) - p.a.x, dy = double(p.b.y) - p.a.y;
    return ((qx - p.a.x) * dx + (qy - p.a.y) * dy) / (dx * dx + dy * dy);
}

// The depth at u, interpolated along the piece.
double depthAt(const DrawingPiece& p, double u) {
    return p.a.z + u * (double(p.b.z) - p.a.z);
}

// When i and j lie on one line and overlap, the stretch is removed from the one that loses:
// the one farther away by kOnLine or more, else the hidden one, else the later one.
void resolvePair(const std::vector<DrawingPiece>& pieces, std::size_t i, std::size_t j,
                 std::vector<Removal>& removals) {
    // The longer piece serves as the reference line, so the shorter one's ends are measured from
    // it and the overlap is clipped to the longer piece's span.
    const bool iLonger = lengthXY(pieces[i]) >= lengthXY(pieces[j]);
    const DrawingPiece& lp = pieces[iLonger ? i : j];
    const DrawingPiece& sp = pieces[iLonger ? j : i];
    const double dx = double(lp.b.x) - lp.a.x, dy = double(lp.b.y) - lp.a.y;
    const double len = std::hypot(dx, dy);
    auto off = [&](const IntPoint3d& q) {
        // Distance of q from lp's line: the cross product divided by the line's length.
        return std::fabs(dx * (double(q.y) - lp.a.y) - dy * (double(q.x) - lp.a.x)) / len;
    };
    if (off(sp.a) > kOnLine || off(sp.b) > kOnLine) {
        return;
    }
    const double ua = paramOn(lp, sp.a.x, sp.a.y), ub = paramOn(lp, sp.b.x, sp.b.y);
    // Example: lp from (0,0) to (10,0) and sp from (4,1) to (14,1) lie 1 unit apart, within
    // kOnLine; ua 1.4 and ub 0.4 clip to u0 0.4 and u1 1, an overlap of 6 units.
    const double u0 = std::max(0.0, std::min(ua, ub)), u1 = std::min(1.0, std::max(ua, ub));
    if ((u1 - u0) * len <= kOnLine) {
        return;
    }
    const double um = 0.5 * (u0 + u1);
    const double mx = lp.a.x + um * dx, my = lp.a.y + um * dy;
    // Depths are compared at the overlap's midpoint, (7,0) in the example, each piece's depth
    // taken at its own parameter of that point.
    const double dl = depthAt(lp, um), ds = depthAt(sp, paramOn(sp, mx, my));
    bool longWins;
    if (std::fabs(dl - ds) >= kOnLine) {
        longWins = dl > ds;
    } else if (lp.visible != sp.visible) {
        longWins = lp.visible;
    } else {
        // Ties in depth and visibility go to the lower index, so the result does not depend on
        // which piece is longer.
        longWins = (iLonger ? i : j) < (iLonger ? j : i);
    }
    const DrawingPiece& loser = longWins ? sp : lp;
    const std::size_t loserIndex = longWins ? (iLonger ? j : i) : (iLonger ? i : j);
    const double x0 = lp.a.x + u0 * dx, y0 = lp.a.y + u0 * dy;
    const double x1 = lp.a.x + u1 * dx, y1 = lp.a.y + u1 * dy;
    // The removed stretch is re-expressed in the loser's own parameter, which may run the other
    // way, hence min and max.
    const double v0 = paramOn(loser, x0, y0), v1 = paramOn(loser, x1, y1);
    removals.push_back({loserIndex, std::min(v0, v1), std::max(v0, v1)});
}

void resolveOverlaps(std::vector<DrawingPiece>& pieces) {
    const std::size_t n = pieces.size();
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) {
        order[i] = i;
    }
    auto minX = [&](std::size_t i) { return std::min(pieces[i].a.x, pieces[i].b.x); };
    auto maxX = [&](std::size_t i) { return std::max(pieces[i].a.x, pieces[i].b.x); };
    // A sweep along X: pieces sorted by their smaller x, the active list keeping earlier pieces
    // whose x range still reaches within 2 units of the current one; those whose y ranges also
    // come within 2 units are tested as a pair.
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return minX(a) < minX(b); });
    std::vector<Removal> removals;
    std::vector<std::size_t> active;
    for (std::size_t i : order) {
        // 64-bit arithmetic keeps the 2-unit margin from overflowing at the ends of the int range.
        const std::int64_t lo = std::int64_t(minX(i)) - 2;
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [&](std::size_t k) { return maxX(k) < lo; }),
                     active.end());
        const int iyLo = std::min(pieces[i].a.y, pieces[i].b.y);
        const int iyHi = std::max(pieces[i].a.y, pieces[i].b.y);
        for (std::size_t k : active) {
            const int kyLo = std::min(pieces[k].a.y, pieces[k].b.y);
            const int kyHi = std::max(pieces[k].a.y, pieces[k].b.y);
            if (std::int64_t(kyLo) > std::int64_t(iyHi) + 2 ||
                std::int64_t(kyHi) < std::int64_t(iyLo) - 2) {
                continue;
            }
            // Every pair is judged against the uncut pieces; a piece can lose stretches to several
            // others, which are merged below.
            resolvePair(pieces, k, i, removals);
        }
        active.push_back(i);
    }
    if (removals.empty()) {
        return;
    }
    // Sorting by piece, then u0, lets one pass over the pieces consume each piece's removals in
    // order.
    std::sort(removals.begin(), removals.end(), [](const Removal& a, const Removal& b) {
        return a.piece != b.piece ? a.piece < b.piece : a.u0 < b.u0;
    });
    std::vector<DrawingPiece> kept;
    kept.reserve(n);
    std::size_t r = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const DrawingPiece& p = pieces[i];
        if (r >= removals.size() || removals[r].piece != i) {
            kept.push_back(p);
            continue;
        }
        // The stretches between the merged removals survive.
        const double len = lengthXY(p);
        auto at = [&](double u) {
            return IntPoint3d(roundHalfAway(p.a.x + u * (double(p.b.x) - p.a.x)),
                              roundHalfAway(p.a.y + u * (double(p.b.y) - p.a.y)),
                              roundHalfAway(p.a.z + u * (double(p.b.z) - p.a.z)));
        };
        double from = 0.0;
        // Stretches at most kOnLine long are dropped; ends at 0 or 1 keep the original point and
        // vertex, ends inside are rounded to the grid and have no vertex.
        auto keep = [&](double u0, double u1) {
            if ((u1 - u0) * len <= kOnLine) {
                return;
            }
            kept.push_back({u0 <= 0.0 ? p.a : at(u0), u1 >= 1.0 ? p.b : at(u1),
                            u0 <= 0.0 ? p.va : nullptr, u1 >= 1.0 ? p.vb : nullptr, p.edge,
                            p.visible});
        };
        for (; r < removals.size() && removals[r].piece == i; ++r) {
            keep(from, std::min(1.0, removals[r].u0));
            // from only moves forward, so overlapping removals merge: on a 10-unit piece, [0.2,
            // 0.5] and [0.4, 0.7] keep [0, 0.2] and [0.7, 1], the stretch from 0.5 to 0.4 being
            // negative and dropped.
            from = std::max(from, removals[r].u1);
        }
        keep(from, 1.0);
    }
    pieces.swap(kept);
}

// A piece of a chain, in the chain's direction.
struct Link {
    // reversed means the chain runs from the piece's b to its a.
    std::size_t piece;
    bool reversed;
};

// The exact circle of a piece, in view space.
struct PieceCircle {
    // Centre and radius are measured in view XY; valid only when both ends of the piece lie on the
    // circle.
    bool valid = false;
    Point3d center;
    double radius = 0.0;
};

class Improver {
public:
    Improver(std::vector<DrawingPiece>& pieces, const DisplayOutput& out, bool arcs)
        : pieces_(pieces), out_(out), arcs_(arcs) {}
    void run();

private:
    void groupEnds();
    std::vector<Link> chainFrom(std::size_t start, bool& closed);
    // The one other piece continuing a chain at end group g, or npos.
    std::size_t continuation(std::size_t g, std::size_t piece) const;
    void findCircles();
    void output(const std::vector<Link>& chain, bool closed);

    const IntPoint3d& from(const Link& l) const {
        return l.reversed ? pieces_[l.piece].b : pieces_[l.piece].a;
    }
    const IntPoint3d& to(const Link& l) const {
        return l.reversed ? pieces_[l.piece].a : pieces_[l.piece].b;
    }
    Vertex* fromVertex(const Link& l) const {
        return l.reversed ? pieces_[l.piece].vb : pieces_[l.piece].va;
    }
    Vertex* toVertex(const Link& l) const {
        return l.reversed ? pieces_[l.piece].va : pieces_[l.piece].vb;
    }
    // The end group at the chain's far end of l.
    std::size_t toGroup(const Link& l) const {
        return endGroup_[2 * l.piece + (l.reversed ? 0 : 1)];
    }
    std::size_t fromGroup(const Link& l) const {
        return endGroup_[2 * l.piece + (l.reversed ? 1 : 0)];
    }
    // A point of view space: a body vertex's exact projection, else the grid point.
    Point3d viewPoint(const IntPoint3d& p, const Vertex* v) const {
        return v != nullptr ? out_.view.project(v->point()) : out_.viewPoint(p);
    }

    static constexpr std::size_t npos = ~std::size_t(0);

    std::vector<DrawingPiece>& pieces_;
    const DisplayOutput& out_;
    bool arcs_;
    std::vector<std::size_t> endGroup_;    // per piece end (2 * piece + end)
    std::vector<std::size_t> groupStart_;  // per group, into groupEnds_
    std::vector<std::size_t> groupEnds_;   // piece ends sorted by point
    // Per piece, set once the piece has been put into a chain.
    std::vector<char> used_;
    // Per piece, filled by findCircles; all invalid when arcs are off.
    std::vector<PieceCircle> circles_;
};

void Improver::groupEnds() {
    const std::size_t n = pieces_.size();
    groupEnds_.resize(2 * n);
    for (std::size_t i = 0; i < 2 * n; ++i) {
        groupEnds_[i] = i;
    }
    auto point = [&](std::size_t end) -> const IntPoint3d& {
        return end % 2 == 0 ? pieces_[end / 2].a : pieces_[end / 2].b;
    };
    // Ends are sorted by x then y, ties by end number; z is ignored, so ends that meet in the
    // drawing share a group at any depth.
    std::sort(groupEnds_.begin(), groupEnds_.end(), [&](std::size_t a, std::size_t b) {
        const IntPoint3d &p = point(a), &q = point(b);
        return p.x != q.x ? p.x < q.x : p.y != q.y ? p.y < q.y : a < b;
    });
    endGroup_.assign(2 * n, 0);
    groupStart_.clear();
    for (std::size_t k = 0; k < 2 * n; ++k) {
        // A new group begins wherever the XY point changes.
        if (k == 0 || point(groupEnds_[k]).x != point(groupEnds_[k - 1]).x ||
            point(groupEnds_[k]).y != point(groupEnds_[k - 1]).y) {
            groupStart_.push_back(k);
        }
        endGroup_[groupEnds_[k]] = groupStart_.size() - 1;
    }
    // The sentinel 2n lets group g span groupStart_[g] up to groupStart_[g + 1].
    groupStart_.push_back(2 * n);
}

std::size_t Improver::continuation(std::size_t g, std::size_t piece) const {
    const DrawingPiece& p = pieces_[piece];
    std::size_t found = npos;
    int count = 0;
    for (std::size_t k = groupStart_[g]; k < groupStart_[g + 1]; ++k) {
        const std::size_t other = groupEnds_[k] / 2;
        if (other == piece) {
            continue;
        }
        const DrawingPiece& q = pieces_[other];
        // Only pieces of the same visibility and edge colour can join, and exactly one must be
        // found, so a point where three or more such pieces meet ends every chain there.
        if (q.visible == p.visible && q.edge->color() == p.edge->color()) {
            ++count;
            found = other;
        }
    }
    return count == 1 ? found : npos;
}

std::vector<Link> Improver::chainFrom(std::size_t start, bool& closed) {
    std::vector<Link> forward{{start, false}};
    used_[start] = 1;
    closed = false;
    // Forwards from the start piece's end.
    for (;;) {
        const Link& last = forward.back();
        const std::size_t g = toGroup(last);
        const std::size_t next = continuation(g, last.piece);
        if (next == npos) {
            break;
        }
        // The continuation must itself see only this piece there.
        const bool enteredAtA = endGroup_[2 * next] == g;
        // The join is taken only when each piece is the other's sole continuation at g.
        if (continuation(g, next) != last.piece) {
            break;
        }
        if (next == start) {
            // Back at the start, the chain is closed only with more than one piece and only when
            // it returns to the start's a end, where it began.
            closed = forward.size() > 1 && enteredAtA;
            break;
        }
        // A piece already taken by an earlier chain ends this one.
        if (used_[next]) {
            break;
        }
        used_[next] = 1;
        forward.push_back({next, !enteredAtA});
    }
    if (closed) {
        return forward;
    }
    // Backwards from the start piece's beginning.
    std::vector<Link> backward;
    Link first = forward.front();
    for (;;) {
        const std::size_t g = fromGroup(first);
        const std::size_t prev = continuation(g, first.piece);
        if (prev == npos || used_[prev] || continuation(g, prev) != first.piece) {
            break;
        }
        used_[prev] = 1;
        // The previous piece ends at g in the chain's direction.
        const bool endsAtB = endGroup_[2 * prev + 1] == g;
        first = {prev, !endsAtB};
        backward.push_back(first);
    }
    // The backward pieces were gathered from the start outwards, so they go in reversed, ahead of
    // the forward ones.
    std::vector<Link> chain(backward.rbegin(), backward.rend());
    chain.insert(chain.end(), forward.begin(), forward.end());
    return chain;
}

void Improver::findCircles() {
    circles_.assign(pieces_.size(), PieceCircle());
    if (!arcs_) {
        return;
    }
    // The viewing direction in the world.
    const Vector3d viewDir = out_.view.invert() * Vector3d(0.0, 0.0, 1.0);
    // The larger of the two XY scale factors is taken as the size of one grid unit.
    const double grid = std::max(std::fabs(out_.space.scale[0]), std::fabs(out_.space.scale[1]));
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const DrawingPiece& p = pieces_[i];
        const Edge* e = p.edge;
        const Face* f = e->face();
        // On a curved face, the edge's circle is judged by the face across the edge when there is
        // one.
        if (f != nullptr && f->surface() != nullptr && e->partner() != e) {
            f = e->partner()->face();
        }
        // Only an edge of a plane face square to the view direction is taken, so that its circle
        // is seen face on.
        if (f == nullptr || f->surface() != nullptr || !f->plane().normal.isParallel(viewDir)) {
            continue;
        }
        const Circle3d c = e->circle();
        if (!c.isValid() || std::fabs(c.radius) <= gEpsAbs) {
            continue;
        }
        const Point3d center = out_.view.project(c.center());
        // The radius is measured in view space from the projected centre to a projected point on
        // the circle, reached along a direction square to the circle's normal.
        const Vector3d across = c.normal().perpend();
        const Point3d onCircle = out_.view.project(c.center() + across * std::fabs(c.radius));
        const double radius = std::hypot(onCircle.x - center.x, onCircle.y - center.y);
        bool onIt = true;
        for (int end = 0; end < 2; ++end) {
            const Vertex* v = end == 0 ? p.va : p.vb;
            const Point3d q = viewPoint(end == 0 ? p.a : p.b, v);
            // Cut points come from the grid and are only as exact as its unit.
            const double tol = v != nullptr ? gEpsAbs + 1e-12 * radius : gEpsAbs + 2.0 * grid;
            onIt = onIt && std::fabs(std::hypot(q.x - center.x, q.y - center.y) - radius) <= tol;
        }
        if (onIt) {
            circles_[i].valid = true;
            circles_[i].center = center;
            circles_[i].radius = radius;
        }
    }
}

// The tolerance grows with the radius above 1, so large circles compare in relative terms.
bool sameCircle(const PieceCircle& a, const PieceCircle& b) {
    if (!a.valid || !b.valid) {
        return false;
    }
    const double tol = gEpsAbs + 1e-12 * std::max(1.0, a.radius);
    return std::hypot(a.center.x - b.center.x, a.center.y - b.center.y) <= tol &&
           std::fabs(a.radius - b.radius) <= tol;
}

// The signed angle turned about c from p to q, in (-pi, pi].
double turn(const Point3d& c, const Point3d& p, const Point3d& q) {
    // Example: c at the origin, p (1, 0) and q (0, 1) give pi/2; swapped, -pi/2.
    const double ax = p.x - c.x, ay = p.y - c.y, bx = q.x - c.x, by = q.y - c.y;
    return std::atan2(ax * by - ay * bx, ax * bx + ay * by);
}

void Improver::output(const std::vector<Link>& chainIn, bool closed) {
    // A copy, since a closed chain may be rotated below.
    std::vector<Link> chain = chainIn;
    const std::size_t n = chain.size();
    auto circleOf = [&](std::size_t k) -> const PieceCircle& { return circles_[chain[k].piece]; };
    bool allOne = arcs_;
    // allOne holds only with arcs on and every piece on the first piece's circle; an invalid
    // circle matches nothing.
    for (std::size_t k = 0; allOne && k < n; ++k) {
        allOne = sameCircle(circleOf(k), circleOf(0));
    }
    // continuation joins only pieces of one visibility, so the first piece's stands for the chain;
    // its edge is the one passed with whole arcs.
    const bool visible = pieces_[chain[0].piece].visible;
    Edge* const edge0 = pieces_[chain[0].piece].edge;
    // A closed chain all on one circle is output as one whole circle, centre and radius averaged
    // over the pieces, with both angles 0.
    if (allOne && closed) {
        Point3d c(0.0, 0.0, 0.0);
        double r = 0.0;
        for (std::size_t k = 0; k < n; ++k) {
            c = c + Vector3d(circleOf(k).center.x, circleOf(k).center.y, circleOf(k).center.z);
            r += circleOf(k).radius;
        }
        c = Point3d(c.x / n, c.y / n, c.z / n);
        out_.callback->outputArc(edge0, out_.fromView(c), r / n, 0.0, 0.0, visible);
        return;
    }
    if (allOne) {
        const Point3d& c = circleOf(0).center;
        const Point3d p = viewPoint(from(chain[0]), fromVertex(chain[0]));
        const Point3d q = viewPoint(to(chain[n - 1]), toVertex(chain[n - 1]));
        double sweep = 0.0;
        // The summed turns give the arc's direction; an arc turning clockwise is passed from q to
        // p, so it always runs counter-clockwise from start angle to end angle.
        for (std::size_t k = 0; k < n; ++k) {
            sweep += turn(c, viewPoint(from(chain[k]), fromVertex(chain[k])),
                          viewPoint(to(chain[k]), toVertex(chain[k])));
        }
        // The radius averages the two ends' distances from the centre.
        const double r =
            0.5 * (std::hypot(p.x - c.x, p.y - c.y) + std::hypot(q.x - c.x, q.y - c.y));
        const Point3d& s = sweep >= 0.0 ? p : q;
        const Point3d& e = sweep >= 0.0 ? q : p;
        out_.callback->outputArc(edge0, out_.fromView(c), r, std::atan2(s.y - c.y, s.x - c.x),
                                 std::atan2(e.y - c.y, e.x - c.x), visible);
        return;
    }
    // A closed chain starts where its circle changes, so that no run wraps round the start.
    if (closed && arcs_) {
        // With arcs on but no valid circle, k = 0 already differs, since sameCircle refuses
        // invalid circles, and nothing rotates.
        for (std::size_t k = 0; k < n; ++k) {
            if (!sameCircle(circleOf(k), circleOf((k + n - 1) % n))) {
                std::rotate(chain.begin(), chain.begin() + k, chain.end());
                break;
            }
        }
    }
    std::vector<Point3d> points;
    std::vector<Edge*> edges;
    std::vector<double> bulges;
    std::size_t k = 0;
    // Each polyline vertex carries its start point, its first piece's edge and the bulge to the
    // next vertex; one vertex covers a whole run on a circle.
    while (k < n) {
        const Link& l = chain[k];
        const Point3d start = viewPoint(from(l), fromVertex(l));
        points.push_back(out_.fromView(start));
        edges.push_back(pieces_[l.piece].edge);
        std::size_t m = k + 1;
        double bulge = 0.0;
        if (arcs_ && circleOf(k).valid) {
            // The run on this circle, cut before it would turn through a half circle: a bulge
            // always stands for the shorter arc between its ends.
            const Point3d& c = circleOf(k).center;
            double sweep = turn(c, start, viewPoint(to(l), toVertex(l)));
            // Example: three pieces of 60 degrees each on one circle reach 120 after two; the
            // third would make 180, so it starts a new run.
            while (m < n && sameCircle(circleOf(m), circleOf(k))) {
                const double next = sweep + turn(c, viewPoint(from(chain[m]), fromVertex(chain[m])),
                                                 viewPoint(to(chain[m]), toVertex(chain[m])));
                if (std::fabs(next) >= kPi - 1e-9) {
                    break;
                }
                sweep = next;
                ++m;
            }
            const Point3d end = viewPoint(to(chain[m - 1]), toVertex(chain[m - 1]));
            bulge = arcToBulge(Point2d(start.x, start.y), Point2d(end.x, end.y), Point2d(c.x, c.y));
        }
        bulges.push_back(bulge);
        k = m;
    }
    // An open chain gets its last end as a final vertex with no edge and no bulge; a closed one
    // returns to its first vertex.
    if (!closed) {
        const Link& last = chain[n - 1];
        points.push_back(out_.fromView(viewPoint(to(last), toVertex(last))));
        edges.push_back(nullptr);
        bulges.push_back(0.0);
    }
    out_.callback->outputPolyline(edges.data(), points.data(), bulges.data(),
                                  static_cast<int>(points.size()), closed, visible);
}

// Overlaps are cut first, since cutting renumbers the pieces that ends and circles are indexed by;
// each piece not yet used then starts a chain that grows both ways.
void Improver::run() {
    resolveOverlaps(pieces_);
    groupEnds();
    findCircles();
    used_.assign(pieces_.size(), 0);
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        if (used_[i]) {
            continue;
        }
        bool closed = false;
        const std::vector<Link> chain = chainFrom(i, closed);
        output(chain, closed);
    }
}

}  // namespace

// Consumes the pieces: they are cut in place, output as chains, and the vector is left empty.
void improveDrawing(std::vector<DrawingPiece>& pieces, const DisplayOutput& out, bool arcs) {
    Improver(pieces, out, arcs).run();
    pieces.clear();
}

}  // namespace Facetron
