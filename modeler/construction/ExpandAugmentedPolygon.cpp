/*
 * Turns an augmented polygon into a simple one by replacing each arc and fillet record with
 * tessellated points. computeCircles first fills every record's circle from the neighbouring
 * points. The main loop then walks the points, skips coincident repeats, and emits fillet tangent
 * points or arc points. The resulting data array tags each segment with the record of the arc it
 * came from. checkPolygon validates the result before the outputs are set, and on failure the
 * outputs stay null.
 */
#include "modeler/construction/ExpandAugmentedPolygon.h"

#include <cmath>
#include <vector>

#include "modeler/construction/Bulge.h"
#include "modeler/construction/PolygonCheck.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"

namespace Facetron {

namespace {

// Writes the circle of every record from the polygon's points.
void computeCircles(const Point3d* points, PolygonVertexData** data, int n, const Vector3d& normal,
                    bool hasNormal) {
    // An arc record at vertex i describes the segment from i to i+1, and a fillet record at i
    // rounds the corner at i.
    for (int i = 0; i < n; ++i) {
        PolygonVertexData* const d = data[i];
        if (d == nullptr) {
            continue;
        }
        const Point3d& p = points[i];
        const Point3d& next = points[(i + 1) % n];
        const Point3d& before = points[(i + n - 1) % n];
        switch (d->type) {
            case PolygonVertexData::kArc3d:
                // The centre is moved level with the start point, so the arc's plane holds it.
                d->circle.axis.point = d->circle.axis.project(p);
                break;
            case PolygonVertexData::kArcByRadius:
                if (!hasNormal) {
                    throw eArcByRadiusNotAllowedForPathPolygons_UseArc3d;
                }
                // The circle is built from the segment's two ends, the polygon normal, the stored
                // radius and the side given by leftCenter.
                d->circle = Circle3d(p, next, normal, d->circle.radius, d->leftCenter);
                break;
            case PolygonVertexData::kArcByBulge: {
                if (d->bulge == 0.0) {
                    break;
                }
                if (!hasNormal) {
                    throw eArcByBulgeNotAllowedForPathPolygons_UseArc3d;
                }
                // Uses a frame with its origin at p and z along the normal, so the bulge can be
                // resolved in 2D from the local x and y of both ends.
                const Transf3d frame{Line3d(p, normal)};
                const Transf3d toLocal = frame.invert(true);
                const Point3d a = toLocal * p;
                const Point3d b = toLocal * next;
                Point2d centre;
                double radius = 0.0;
                bulgeToCircle(Point2d(a.x, a.y), Point2d(b.x, b.y), d->bulge, centre, radius);
                d->circle = Circle3d(
                    Line3d(frame * Point3d(centre.x, centre.y, 0.0), normal.normalize()), radius);
                break;
            }
            case PolygonVertexData::kFilletByRadius:
                // The circle is built from the corner's three points and the record's radius.
                d->circle = Circle3d(before, p, next, d->circle.radius);
                break;
            default:
                // Any other record type throws eBadInput.
                throw eBadInput;
        }
    }
}

// The foot of the perpendicular from c onto the line through a and b. A foot beyond the
// segment means the fillet does not fit its corner: it would run past the neighbouring points
// and fold the outline, so it is refused.
Point3d foot(const Point3d& c, const Point3d& a, const Point3d& b) {
    const Vector3d ab = b - a;
    const double l2 = ab.lengthSqrd();
    // t is the parameter of the foot along a to b. A zero-length segment gives t = 0, so the foot
    // is a.
    const double t = l2 > 0.0 ? (ab % (c - a)) / l2 : 0.0;
    // gEpsAbs is converted into parameter units; for a segment of length 10, the slack is gEpsAbs
    // / 10.
    const double slack = l2 > 0.0 ? gEpsAbs / std::sqrt(l2) : 0.0;
    if (t < -slack || t > 1.0 + slack) {
        throw eCannotCreateFillet;
    }
    return a + ab * t;
}

}  // namespace

void expandAugmentedPolygonToSimplePolygon(const Point3d* points, PolygonVertexData** data, int n,
                                           const Vector3d& normal, Point3d*& outPoints,
                                           PolygonVertexData**& outData, int& outCount,
                                           Plane& outPlane) {
    outPoints = nullptr;
    outData = nullptr;
    outCount = 0;
    outPlane = Plane();
    if (points == nullptr) {
        throw ePolygonPointerIsNull;
    }
    if (n <= 0) {
        // Nothing to expand; the check below names the fault.
        const ErrorCode e = checkPolygon(points, 0, outPlane, normal);
        if (e != eOk) {
            throw e;
        }
        return;
    }
    // A normal only counts if its squared length exceeds gEpsNorSqrd. Without one, arcs by radius
    // or bulge are refused.
    const bool hasNormal = normal.lengthSqrd() > gEpsNorSqrd;
    if (data != nullptr) {
        computeCircles(points, data, n, normal, hasNormal);
    }

    // pts[k] and, in tags[k], the record of the arc on which the segment ending at pts[k] lies.
    std::vector<Point3d> pts;
    std::vector<PolygonVertexData*> tags;
    pts.reserve(n);
    tags.reserve(n);
    std::vector<Point3d> arc;
    // previous starts at the last point, so the segment that ends at point 0 is taken as running
    // from the last point to point 0.
    Point3d previous = points[n - 1];
    for (int i = 0; i < n; ++i) {
        const Point3d& p = points[i];
        const Point3d before = previous;
        previous = p;
        // When there are at least 3 points, a point that coincides with its predecessor is skipped
        // together with its records.
        if (n >= 3 && p.distSqrd(before) <= gEpsAbsSqrd) {
            continue;
        }
        PolygonVertexData* const fillet =
            data != nullptr && data[i] != nullptr && data[i]->isFillet() ? data[i] : nullptr;
        // An arc record on the previous vertex means the segment that ends at p is curved.
        PolygonVertexData* const arcRecord =
            data != nullptr && data[(i + n - 1) % n] != nullptr && data[(i + n - 1) % n]->isArc()
                ? data[(i + n - 1) % n]
                : nullptr;
        if (fillet == nullptr && arcRecord == nullptr) {
            pts.push_back(p);
            tags.push_back(nullptr);
            continue;
        }
        PolygonVertexData* const record = fillet != nullptr ? fillet : arcRecord;
        if (record->approx < 4) {
            throw eApproximationMustBeAtLeastFour;
        }
        // This is the buffer that the tessellation writes into, sized approx + 2.
        arc.resize(record->approx + 2);
        int count = 0;
        if (fillet != nullptr) {
            // The incoming neighbour is the last point kept, which may be the end of a previous
            // fillet. At the last vertex, the outgoing neighbour is the first point emitted, which
            // is vertex 0's tangent point if that corner was rounded.
            const Point3d& last = pts.empty() ? before : pts.back();
            const Point3d& next = i == n - 1 && !pts.empty() ? pts.front() : points[(i + 1) % n];
            const Point3d& centre = fillet->circle.center();
            const Point3d t1 = foot(centre, last, p);
            const Point3d t2 = foot(centre, p, next);
            // t1 is added unless it coincides with the last point kept.
            if (pts.empty() || t1.distSqrd(pts.back()) > gEpsAbsSqrd) {
                pts.push_back(t1);
                tags.push_back(nullptr);
            }
            count = fillet->circle.tessellate(fillet->approx, true, t1, t2, arc.data());
        } else {
            count = arcRecord->circle.tessellate(arcRecord->approx, true, before, p, arc.data());
        }
        // arc[0] is the start point, which has already been emitted (t1 or before), so copying
        // starts at 1. Each copied point is tagged with the record.
        for (int k = 1; k < count; ++k) {
            pts.push_back(arc[k]);
            tags.push_back(record);
        }
    }

    const int m = static_cast<int>(pts.size());
    // Each array gets at least one element, so new[] is never asked for zero.
    Point3d* const resultPoints = new Point3d[m > 0 ? m : 1];
    PolygonVertexData** const resultData = new PolygonVertexData*[m > 0 ? m : 1];
    for (int k = 0; k < m; ++k) {
        resultPoints[k] = pts[k];
        // The tags are shifted by one: resultData[k] takes the record of the segment that ends at
        // pts[k+1]. This restores the convention that a vertex's record describes its outgoing
        // segment. Tags for a zero bulge become null, because those segments are straight.
        PolygonVertexData* const tag = tags[(k + 1) % m];
        resultData[k] =
            tag != nullptr && tag->type == PolygonVertexData::kArcByBulge && tag->bulge == 0.0
                ? nullptr
                : tag;
    }
    Plane plane;
    // A plane is fitted only when a normal was given; otherwise the default Plane goes to
    // checkPolygon.
    if (hasNormal) {
        plane = Plane(resultPoints, m);
    }
    const ErrorCode e = checkPolygon(resultPoints, m, plane, normal);
    if (e != eOk) {
        // The arrays are freed before the throw, so the outputs stay null, 0 and the default
        // plane.
        delete[] resultPoints;
        delete[] resultData;
        throw e;
    }
    outPoints = resultPoints;
    outData = resultData;
    outCount = m;
    outPlane = plane;
}

}  // namespace Facetron
