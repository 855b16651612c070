#ifndef FACETRON_TESSELLATION_POLYGONDECOMPOSITION_H
#define FACETRON_TESSELLATION_POLYGONDECOMPOSITION_H

#include <vector>

#include "modeler/geometry/Point2d.h"
#include "modeler/geometry/Vector2d.h"

namespace Facetron {

class Edge;

// Receives the triangles of a decomposition, each as its three corners in the polygon's
// winding.
class TriangleSink {
public:
    virtual void triangle(Edge* a, Edge* b, Edge* c) = 0;

protected:
    ~TriangleSink() = default;
};

// Cuts one loop of a face, projected into its plane and running counter-clockwise there, into
// triangles whose corners are loop corners. The loop may run around holes through pairs of
// bridge sides, go out and back along spikes, visit a point more than once and carry
// collinear runs. Reflex corners are cut off by diagonals found with an axis-parallel ray
// until only convex pieces are left; those are output in zigzag order so that consecutive
// triangles share a side. Every loop of n corners gives n - 2 triangles.
class PolygonDecomposition {
public:
    // Corner i is the start of edges[i] at points[i]; side i runs to corner i + 1 (cyclic).
    PolygonDecomposition(Edge* const* edges, const Point2d* points, int n);

    // The triangles of the planar polygon, each inside it, none overlapping another.
    void decompose(TriangleSink& sink);
    // The fan from the first reflex corner (or the first corner), for loops that are not flat
    // enough to be decomposed in a projection.
    void fan(TriangleSink& sink);

private:
    enum Kind { kConvex = 0, kStraight = 1, kReflex = 2 };

    struct Corner {
        Edge* edge;
        Point2d p;
        Vector2d dir;  // unit direction of the side to the next corner; null when too short
        double lo[2];  // box of that side, enlarged, per axis
        double hi[2];
        Vector2d in;  // the nearest defined side directions arriving and leaving
        Vector2d out;
        int next;
        int prev;
        Kind kind;
        bool spike;  // the loop turns back on itself here
    };

    void setSide(int i, const Point2d& to);
    void classify(int i);
    // Also the corners behind sides too short to have a direction, which borrow theirs.
    void reclassify(int i);
    int ringSize(int start) const;

    // Whether the direction w leaves corner i into the polygon, by more than gEpsAbs.
    bool inWedge(int i, const Vector2d& w) const;
    bool sameSpot(int i, int j) const;
    bool isValidDiagonal(int p, int v) const;
    // The area enclosed by the corners from `from` to `to` and back by a straight side,
    // plus a tolerance for rounding.
    double pieceArea(int from, int to) const;
    // The other end of a diagonal from the reflex corner p, or -1.
    int findDiagonal(int p) const;
    // The steps of findDiagonal.
    //   The axis-parallel ray from p into its wedge, in coordinates along and across it.
    struct Ray {
        Point2d from;
        int axis;
        int side;
        double sense;
        double along(const Point2d& q) const { return sense * (q[axis] - from[axis]); }
        double across(const Point2d& q) const { return q[side] - from[side]; }
    };
    Ray rayFrom(int p) const;
    //   The side the ray meets first (the corner it starts at) and how far along; side -1 for
    //   none.
    struct RayHit {
        int side = -1;
        double dist = 0.0;
    };
    RayHit firstSideHit(int p, const Ray& ray) const;
    //   The corner seen from p under the least angle from the ray inside the triangle of p, the
    //   hit and the hit side's end, or -1.
    int leastAngleCorner(int p, const Ray& ray, int hit) const;
    //   v, or another visit of v's point, from which p - v is a valid diagonal; -1 for none.
    int openingVisit(int p, int v) const;
    // Cuts p's ring along p - v; returns the corner that heads the second ring.
    int split(int p, int v);
    // Cuts off the first spike tip of start's ring by a flat triangle; false when there is none.
    bool cutSpike(int& start, TriangleSink& sink);
    // Where the ring runs twice through a point, round two pieces that only touch there, cuts it
    // into them; false when there is no such point.
    bool splitPinch(int& start, std::vector<int>& rings);
    // Cuts off one ear at a time where the ray search gave up; false when none is left.
    bool clipEar(int& start, TriangleSink& sink);

    void convex(int start, TriangleSink& sink);
    void fanFrom(int start, TriangleSink& sink);
    void emit(int a, int b, int c, TriangleSink& sink) const;

    std::vector<Corner> corners_;
};

}  // namespace Facetron

#endif
