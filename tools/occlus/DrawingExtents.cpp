/*
 * Finds the box of what an entity draws without rendering it. add() gives the entity a
 * MeasuringDraw whose geometry is a MeasuringGeometry, and each primitive the entity emits is
 * reduced to points that pass through extend(), which grows the low and high corners. Circles and
 * arcs count by the cube around their whole circle, text by its position only, and xlines and rays
 * not at all. Points are mapped by top() of the stacked geometry before counting, and nested
 * drawables are drawn back into the same MeasuringDraw.
 */
#include "tools/occlus/DrawingExtents.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/host/db/TsDbPolyline.h"
#include "platform/host/gi/TsGiPlainDraw.h"

namespace {

// Declared ahead because MeasuringGeometry keeps a reference to it, and its draw() needs the full
// type, which is defined after MeasuringDraw.
class MeasuringDraw;

class MeasuringGeometry : public TsGiStackedWorldGeometry {
public:
    MeasuringGeometry(DrawingExtents& extents, MeasuringDraw& draw)
        : mExtents(extents), mDraw(draw) {}

    bool circle(const TsGePoint3d& c, double r, const TsGeVector3d&) override {
        round(c, r);
        return false;
    }
    bool circle(const TsGePoint3d& a, const TsGePoint3d& b, const TsGePoint3d& c) override {
        point(a);
        point(b);
        point(c);
        return false;
    }
    bool circularArc(const TsGePoint3d& c, double r, const TsGeVector3d&, const TsGeVector3d&,
                     double, TsGiArcType) override {
        round(c, r);
        return false;
    }
    bool circularArc(const TsGePoint3d& a, const TsGePoint3d& b, const TsGePoint3d& c,
                     TsGiArcType) override {
        point(a);
        point(b);
        point(c);
        return false;
    }
    bool polyline(std::uint32_t n, const TsGePoint3d* p, const TsGeVector3d*,
                  std::int32_t) override {
        return points(n, p);
    }
    bool polygon(std::uint32_t n, const TsGePoint3d* p) override { return points(n, p); }
    bool mesh(std::uint32_t rows, std::uint32_t columns, const TsGePoint3d* p,
              const TsGiEdgeData*) override {
        return points(rows * columns, p);
    }
    bool shell(std::uint32_t n, const TsGePoint3d* p, std::uint32_t, const std::int32_t*,
               const TsGiEdgeData*) override {
        return points(n, p);
    }
    bool text(const TsGePoint3d& p, const TsGeVector3d&, const TsGeVector3d&, double, double,
              double, const char*) override {
        point(p);
        return false;
    }
    // Unbounded lines have no box, so they add nothing.
    bool xline(const TsGePoint3d&, const TsGePoint3d&) override { return false; }
    bool ray(const TsGePoint3d&, const TsGePoint3d&) override { return false; }
    bool pline(const TsDbPolyline& polyline, std::uint32_t, std::uint32_t) override {
        for (unsigned i = 0; i < polyline.numVerts(); ++i) {
            TsGePoint3d p;
            if (polyline.getPointAt(i, p) == Tesk::eOk) {
                point(p);
            }
        }
        // Arc segments add the box of their whole circle, on top of the vertices already counted.
        for (unsigned i = 0; i < polyline.numSegments(); ++i) {
            TsGeCircArc3d arc;
            if (polyline.segType(i) == TsDbPolyline::kArc &&
                polyline.getArcSegAt(i, arc) == Tesk::eOk) {
                round(arc.center(), arc.radius());
            }
        }
        return false;
    }
    bool draw(TsGiDrawable* drawable) override;
    // These two points are counted as given, without top().
    bool worldLine(const TsGePoint3d p[2]) override {
        mExtents.extend(p[0]);
        mExtents.extend(p[1]);
        return false;
    }

private:
    void point(const TsGePoint3d& p) { mExtents.extend(top() * p); }
    bool points(std::uint32_t n, const TsGePoint3d* p) {
        // A null array counts as no points, whatever n says.
        for (std::uint32_t i = 0; p != nullptr && i < n; ++i) {
            point(p[i]);
        }
        return false;
    }
    void round(const TsGePoint3d& c, double r) {
        const TsGePoint3d w = top() * c;
        // The radius follows the transform's scale; e.g. r = 2 under scale 3 widens the box by 6
        // on each side of the centre.
        const double wr = std::fabs(r) * top().scale();
        mExtents.extend(w - TsGeVector3d(wr, wr, wr));
        mExtents.extend(w + TsGeVector3d(wr, wr, wr));
    }

    DrawingExtents& mExtents;
    MeasuringDraw& mDraw;
};

class MeasuringDraw : public TsGiPlainWorldDraw {
public:
    // Curves keep their coarse default tessellation: chord ends lie on the curve, so the extent
    // needs no finer one.
    explicit MeasuringDraw(DrawingExtents& extents) : mGeometry(extents, *this) { mDeviation = 0; }
    TsGiWorldGeometry& geometry() const override { return mGeometry; }

private:
    // Mutable because geometry() is const yet hands out a non-const reference.
    mutable MeasuringGeometry mGeometry;
};

bool MeasuringGeometry::draw(TsGiDrawable* drawable) {
    if (drawable != nullptr) {
        drawable->worldDraw(&mDraw);
    }
    return false;
}

}  // namespace

void DrawingExtents::extend(const TsGePoint3d& p) {
    // Points with a NaN or infinite coordinate are skipped, so they never reach the box.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
        return;
    }
    if (mEmpty) {
        // The first point sets both corners; after it, (1,2,3) and then (0,5,3) give low (0,2,3)
        // and high (1,5,3).
        mLow = mHigh = p;
        mEmpty = false;
        return;
    }
    for (int i = 0; i < 3; ++i) {
        mLow[i] = std::min(mLow[i], p[i]);
        mHigh[i] = std::max(mHigh[i], p[i]);
    }
}

void DrawingExtents::add(TsDbEntity* entity) {
    if (entity == nullptr) {
        return;
    }
    // The measuring context lives only for this call and writes straight into this box.
    MeasuringDraw draw(*this);
    entity->worldDraw(&draw);
}

TsGePoint3d DrawingExtents::centre() const {
    // With nothing measured, a default-constructed point is answered instead of a midpoint.
    return mEmpty ? TsGePoint3d() : mLow + (mHigh - mLow) * 0.5;
}
