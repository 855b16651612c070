/*
 * Builds random test faces on the unit grid. grow adds random neighbour cells to a set, and
 * outline turns the set's boundary into directed loops with the cells on their left. next takes
 * the loop of positive area as the outer one and splices every other loop into it with bridge,
 * lowest hole first, then writes a PolygonCase whose points are the distinct grid points and whose
 * loop indexes them, repeats included. All randomness comes from random_, so one seed gives one
 * sequence of shapes.
 */
#ifndef FACETRON_TESTS_RANDOMPOLYOMINO_H
#define FACETRON_TESTS_RANDOMPOLYOMINO_H

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "tests/modeler/tessellation/TriangulationTestSupport.h"

namespace Facetron {
namespace triangulation_test {

// Random faces of the kind Booleans of boxes leave: unit grid cells grown from one cell into a
// connected shape, whose outline is one loop. Every grid point along the outline is a corner
// (collinear runs), where two cells meet only at a point the loop runs through it twice
// (pinches), and holes hang on the loop by bridges to the nearest visible corner.
class RandomPolyomino {
public:
    using Cell = std::pair<int, int>;

    // The seed alone fixes the engine, so equal seeds with equal cell counts give equal shapes.
    explicit RandomPolyomino(unsigned seed) : random_(seed) {}

    // False when the shape's holes cannot all be bridged; try the next one then.
    bool next(int cells, PolygonCase& out) {
        std::set<Cell> in = grow(cells);
        std::vector<std::vector<Cell>> loops = outline(in);
        // The last loop with positive area is taken as outer; hole loops keep the cells on their
        // left and so run clockwise, with negative area.
        int outer = -1;
        for (std::size_t i = 0; i < loops.size(); ++i) {
            if (twiceArea(loops[i]) > 0) {
                outer = static_cast<int>(i);
            }
        }
        if (outer < 0) {
            return false;
        }
        std::vector<Cell> loop = loops[outer];
        std::vector<std::vector<Cell>> holes;
        for (std::size_t i = 0; i < loops.size(); ++i) {
            if (static_cast<int>(i) != outer) {
                holes.push_back(loops[i]);
            }
        }
        // Bottom up, so that what lies below a hole is joined already.
        std::sort(holes.begin(), holes.end(),
                  [](const std::vector<Cell>& a, const std::vector<Cell>& b) {
                      return lowest(a) < lowest(b);
                  });
        // Each hole is tested against the loop as joined so far plus the holes from k on. Holes
        // already spliced live inside loop, so listing them again would count their sides twice in
        // clear's inside parity.
        for (std::size_t k = 0; k < holes.size(); ++k) {
            std::vector<std::vector<Cell>> all = {loop};
            all.insert(all.end(), holes.begin() + k, holes.end());
            // out is written only after every hole is joined, so a false return leaves it as it
            // was.
            if (!bridge(loop, holes[k], all)) {
                return false;
            }
        }
        // A grid point visited twice (a pinch, either end of a bridge) maps to one index, so
        // out.points holds it once while out.loop keeps both visits.
        std::map<Cell, int> index;
        out = PolygonCase{"polyomino", {}, {}};
        for (const Cell& p : loop) {
            const auto at = index.emplace(p, static_cast<int>(out.points.size()));
            if (at.second) {
                out.points.push_back(Point2d(p.first, p.second));
            }
            out.loop.push_back(at.first->second);
        }
        return true;
    }

private:
    // Twice the signed area of o, a, b: positive when b lies left of the ray o to a, negative when
    // right, zero when collinear. The long casts keep products of coordinates from overflowing
    // int.
    static long cross(const Cell& o, const Cell& a, const Cell& b) {
        return static_cast<long>(a.first - o.first) * (b.second - o.second) -
               static_cast<long>(a.second - o.second) * (b.first - o.first);
    }
    // Shoelace sum over the closed loop; e.g. the cell (0,0), (1,0), (1,1), (0,1) gives 2, and the
    // same cell run clockwise gives -2.
    static long twiceArea(const std::vector<Cell>& l) {
        long a = 0;
        for (std::size_t i = 0; i < l.size(); ++i) {
            const Cell& p = l[i];
            const Cell& q = l[(i + 1) % l.size()];
            a += static_cast<long>(p.first) * q.second - static_cast<long>(q.first) * p.second;
        }
        return a;
    }
    // Needs a nonempty loop, since it starts from l[0].
    static int lowest(const std::vector<Cell>& l) {
        int y = l[0].second;
        for (const Cell& p : l) {
            y = std::min(y, p.second);
        }
        return y;
    }

    // Example: cells = 10 gives floor(sqrt) = 3, grid = 8, growth from (4,4). A side of
    // 2*floor(sqrt(cells))+2 gives more than 4*cells squares, so the count is always reachable. A
    // count of 1 or less returns the start cell alone.
    std::set<Cell> grow(int cells) {
        const int grid = 2 * static_cast<int>(std::sqrt(static_cast<double>(cells))) + 2;
        std::set<Cell> in = {{grid / 2, grid / 2}};
        std::uniform_int_distribution<int> dir(0, 3);
        while (static_cast<int>(in.size()) < cells) {
            // A random cell in set order and a random direction are drawn; a neighbour off the
            // grid or already in the set leaves the set unchanged, and the loop draws again.
            auto it = in.begin();
            std::advance(it, std::uniform_int_distribution<int>(
                                 0, static_cast<int>(in.size()) - 1)(random_));
            const int d = dir(random_);
            // d = 0 steps +x, 1 steps -x, 2 steps +y, 3 steps -y.
            const Cell c(it->first + (d == 0) - (d == 1), it->second + (d == 2) - (d == 3));
            if (c.first >= 0 && c.second >= 0 && c.first < grid && c.second < grid) {
                in.insert(c);
            }
        }
        return in;
    }

    // The cell sides with one cell on their left, chained into loops that turn right where
    // they can, so that cells touching at a point share one loop.
    static std::vector<std::vector<Cell>> outline(const std::set<Cell>& in) {
        // Keyed by start point; where cells touch only at a corner, that point starts two sides.
        std::multimap<Cell, Cell> sides;
        for (const Cell& c : in) {
            const int x = c.first;
            const int y = c.second;
            // Each missing neighbour adds one side, directed counter-clockwise round the cell so
            // the cell is on its left: bottom +x, right +y, top -x, left -y.
            if (in.count({x, y - 1}) == 0)
                sides.insert({{x, y}, {x + 1, y}});
            if (in.count({x + 1, y}) == 0)
                sides.insert({{x + 1, y}, {x + 1, y + 1}});
            if (in.count({x, y + 1}) == 0)
                sides.insert({{x + 1, y + 1}, {x, y + 1}});
            if (in.count({x - 1, y}) == 0)
                sides.insert({{x, y + 1}, {x, y}});
        }
        std::vector<std::vector<Cell>> loops;
        while (!sides.empty()) {
            const Cell start = sides.begin()->first;
            Cell from = start;
            Cell to = sides.begin()->second;
            sides.erase(sides.begin());
            std::vector<Cell> loop = {from};
            // The loop closes only when it is back at start and start has no unused side left, so
            // a walk that began at a pinch goes on through it.
            while (!(to == start && sides.count(start) == 0)) {
                auto range = sides.equal_range(to);
                auto best = range.first;
                long bestTurn = 2;
                for (auto it = range.first; it != range.second; ++it) {
                    const long turn = cross(from, to, it->second);
                    // Right turn scores -1, straight 0, left 1, and the lowest wins; bestTurn
                    // starting at 2 makes the first candidate count. Every grid point is pushed,
                    // so straight runs keep their middle points.
                    const long score = turn < 0 ? -1 : turn == 0 ? 0 : 1;
                    if (score < bestTurn) {
                        bestTurn = score;
                        best = it;
                    }
                }
                loop.push_back(to);
                from = to;
                to = best->second;
                sides.erase(best);
            }
            loops.push_back(loop);
        }
        return loops;
    }

    // Whether target lies strictly inside the angle at `at`, with the inside on the left of prev,
    // at, next: a left turn needs target left of both sides, a right turn left of either, a
    // straight run left of the incoming one. Example: prev (0,0), at (1,0), next (1,1), target
    // (0,1) is left of both.
    static bool inWedge(const Cell& prev, const Cell& at, const Cell& next, const Cell& target) {
        const long turn = cross(prev, at, next);
        const long leftOfIn = cross(prev, at, target);
        const long leftOfOut = cross(at, next, target);
        if (turn > 0) {
            return leftOfIn > 0 && leftOfOut > 0;
        }
        if (turn < 0) {
            return leftOfIn > 0 || leftOfOut > 0;
        }
        return leftOfIn > 0;
    }

    // The segment a - b crosses no side, passes through no corner and runs inside the face.
    static bool clear(const Cell& a, const Cell& b, const std::vector<std::vector<Cell>>& all) {
        // The crossing test below counts only proper crossings; touching is caught by the corner
        // test.
        bool inside = false;
        const double mx = 0.5 * (a.first + b.first);
        const double my = 0.5 * (a.second + b.second);
        for (const std::vector<Cell>& l : all) {
            for (std::size_t i = 0; i < l.size(); ++i) {
                const Cell& c = l[i];
                const Cell& d = l[(i + 1) % l.size()];
                const long d1 = cross(a, b, c);
                const long d2 = cross(a, b, d);
                const long d3 = cross(c, d, a);
                const long d4 = cross(c, d, b);
                if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) &&
                    ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
                    return false;
                }
                // A corner on line a-b strictly between the ends, with 0 < projection < squared
                // length, blocks the bridge; a corner equal to an end does not.
                if (d1 == 0 && c != a && c != b) {
                    const long along =
                        static_cast<long>(c.first - a.first) * (b.first - a.first) +
                        static_cast<long>(c.second - a.second) * (b.second - a.second);
                    const long length =
                        static_cast<long>(b.first - a.first) * (b.first - a.first) +
                        static_cast<long>(b.second - a.second) * (b.second - a.second);
                    if (along > 0 && along < length) {
                        return false;
                    }
                }
                // Even-odd ray from the midpoint towards +x over all loops, so it must lie inside
                // the outer loop and outside every pending hole; with no side crossed, the
                // midpoint decides for the whole segment.
                if ((c.second > my) != (d.second > my) &&
                    mx < c.first + (my - c.second) / (d.second - c.second) * (d.first - c.first)) {
                    inside = !inside;
                }
            }
        }
        return inside;
    }

    // Joins the hole into the loop by the shortest clear bridge between their corners.
    static bool bridge(std::vector<Cell>& loop, const std::vector<Cell>& hole,
                       const std::vector<std::vector<Cell>>& all) {
        // best = -1 means none found yet; pairs no shorter than best are skipped before the
        // costlier wedge and clear tests.
        long best = -1;
        std::size_t bi = 0;
        std::size_t bj = 0;
        const std::size_t n = loop.size();
        const std::size_t m = hole.size();
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < m; ++j) {
                const Cell& a = loop[i];
                const Cell& h = hole[j];
                const long length = static_cast<long>(a.first - h.first) * (a.first - h.first) +
                                    static_cast<long>(a.second - h.second) * (a.second - h.second);
                // Zero length means a hole corner on a loop corner, which cannot carry a bridge.
                if (length == 0 || (best >= 0 && length >= best) ||
                    !inWedge(loop[(i + n - 1) % n], a, loop[(i + 1) % n], h) ||
                    !inWedge(hole[(j + m - 1) % m], h, hole[(j + 1) % m], a) || !clear(a, h, all)) {
                    continue;
                }
                best = length;
                bi = i;
                bj = j;
            }
        }
        if (best < 0) {
            return false;
        }
        // Splice: loop up to a, the hole from h all the way round back to h, then a again and the
        // rest; size becomes n + m + 2, e.g. 8 + 4 + 2 = 14.
        std::vector<Cell> merged(loop.begin(), loop.begin() + bi + 1);
        for (std::size_t t = 0; t <= m; ++t) {
            merged.push_back(hole[(bj + t) % m]);
        }
        merged.insert(merged.end(), loop.begin() + bi, loop.end());
        loop = merged;
        return true;
    }

    std::mt19937 random_;
};

}  // namespace triangulation_test
}  // namespace Facetron

#endif
