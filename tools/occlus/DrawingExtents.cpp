#include "tools/occlus/DrawingExtents.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/host/db/TsDbPolyline.h"
#include "platform/host/gi/TsGiDraw.h"

namespace {

class MeasuringTraits : public TsGiSubEntityTraits {
public:
    void setColor(std::uint16_t) override {}
    void setTrueColor(std::uint32_t) override {}
    void setLayer(TsDbObjectId) override {}
    void setLineType(TsDbObjectId) override {}
    void setSelectionMarker(std::int32_t) override {}
    void setFillType(TsGiFillType) override {}
    void setLineWeight(int) override {}
    void setLineTypeScale(double) override {}
    void setThickness(double) override {}
    void setPlotStyleName(TsDbObjectId) override {}
    std::uint16_t color() const override { return 0; }
    std::uint32_t trueColor() const override { return 0; }
    TsDbObjectId layerId() const override { return {}; }
    TsDbObjectId lineTypeId() const override { return {}; }
    std::int32_t selectionMarker() const override { return 0; }
    TsGiFillType fillType() const override { return kTsGiFillNever; }
    int lineWeight() const override { return -1; }
    double lineTypeScale() const override { return 1; }
    double thickness() const override { return 0; }
    TsDbObjectId plotStyleNameId() const override { return {}; }
};

class MeasuringContext : public TsGiContext {
public:
    bool isPsOut() const override { return false; }
    bool isPlotGeneration() const override { return false; }
    TsDbDatabase* database() const override { return nullptr; }
    bool isBoundaryClipping() const override { return false; }
    std::uint32_t byBlockTrueColor() const override { return 0; }
    TsDbObjectId byBlockLinetype() const override { return {}; }
};

class MeasuringDraw;

class MeasuringGeometry : public TsGiWorldGeometry {
public:
    MeasuringGeometry(DrawingExtents& extents, MeasuringDraw& draw)
        : mExtents(extents), mDraw(draw) {
        mStack.push_back(TsGeMatrix3d());
    }
    TsGeMatrix3d getModelToWorldTransform() const override { return mStack.back(); }
    TsGeMatrix3d getWorldToModelTransform() const override { return mStack.back().inverse(); }
    bool pushModelTransform(const TsGeVector3d& normal) override {
        return pushModelTransform(TsGeMatrix3d::planeToWorld(normal));
    }
    bool pushModelTransform(const TsGeMatrix3d& m) override {
        mStack.push_back(mStack.back() * m);
        return true;
    }
    bool popModelTransform() override {
        if (mStack.size() <= 1) {
            return false;
        }
        mStack.pop_back();
        return true;
    }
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
    bool xline(const TsGePoint3d&, const TsGePoint3d&) override { return false; }
    bool ray(const TsGePoint3d&, const TsGePoint3d&) override { return false; }
    bool pline(const TsDbPolyline& polyline, std::uint32_t, std::uint32_t) override {
        for (unsigned i = 0; i < polyline.numVerts(); ++i) {
            TsGePoint3d p;
            if (polyline.getPointAt(i, p) == Tesk::eOk) {
                point(p);
            }
        }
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
    bool worldLine(const TsGePoint3d p[2]) override {
        mExtents.extend(p[0]);
        mExtents.extend(p[1]);
        return false;
    }

private:
    void point(const TsGePoint3d& p) { mExtents.extend(mStack.back() * p); }
    bool points(std::uint32_t n, const TsGePoint3d* p) {
        for (std::uint32_t i = 0; p != nullptr && i < n; ++i) {
            point(p[i]);
        }
        return false;
    }
    void round(const TsGePoint3d& c, double r) {
        const TsGePoint3d w = mStack.back() * c;
        const double wr = std::fabs(r) * mStack.back().scale();
        mExtents.extend(w - TsGeVector3d(wr, wr, wr));
        mExtents.extend(w + TsGeVector3d(wr, wr, wr));
    }

    DrawingExtents& mExtents;
    MeasuringDraw& mDraw;
    std::vector<TsGeMatrix3d> mStack;
};

class MeasuringDraw : public TsGiWorldDraw {
public:
    explicit MeasuringDraw(DrawingExtents& extents) : mGeometry(extents, *this) {}
    TsGiRegenType regenType() const override { return kTsGiStandardDisplay; }
    bool regenAbort() const override { return false; }
    TsGiSubEntityTraits& subEntityTraits() const override { return mTraits; }
    TsGiGeometry* rawGeometry() const override { return &mGeometry; }
    bool isDragging() const override { return false; }
    double deviation(TsGiDeviationType, const TsGePoint3d&) const override { return 0; }
    std::uint32_t numberOfIsolines() const override { return 1; }
    TsGiContext* context() override { return &mContext; }
    TsGiWorldGeometry& geometry() const override { return mGeometry; }

private:
    mutable MeasuringTraits mTraits;
    MeasuringContext mContext;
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
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
        return;
    }
    if (mEmpty) {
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
    MeasuringDraw draw(*this);
    entity->worldDraw(&draw);
}

TsGePoint3d DrawingExtents::centre() const {
    return mEmpty ? TsGePoint3d() : mLow + (mHigh - mLow) * 0.5;
}
