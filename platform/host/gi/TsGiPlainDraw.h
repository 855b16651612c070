#ifndef FACETRON_HOST_GI_TSGIPLAINDRAW_H
#define FACETRON_HOST_GI_TSGIPLAINDRAW_H

// The parts of a world-draw context that every drawing outside a viewer needs the same way:
// traits that keep what an entity sets, a context with no database or clipping, the
// model-transform stack, and the draw object that ties them together. A program that lets
// entities draw into something of its own (a measurement, a recording, an export) derives its
// geometry from TsGiStackedWorldGeometry and its draw from TsGiPlainWorldDraw, and writes only
// the primitives.

#include <cstdint>
#include <vector>

#include "platform/host/gi/TsGiDraw.h"

// Traits that keep every value an entity sets, so that it reads back what it wrote.
class TsGiStoredTraits : public TsGiSubEntityTraits {
public:
    void setColor(std::uint16_t c) override { mColor = c; }
    void setTrueColor(std::uint32_t c) override { mTrueColor = c; }
    void setLayer(TsDbObjectId id) override { mLayer = id; }
    void setLineType(TsDbObjectId id) override { mLinetype = id; }
    void setSelectionMarker(std::int32_t m) override { mMarker = m; }
    void setFillType(TsGiFillType f) override { mFill = f; }
    void setLineWeight(int w) override { mWeight = w; }
    void setLineTypeScale(double s) override { mScale = s; }
    void setThickness(double t) override { mThickness = t; }
    void setPlotStyleName(TsDbObjectId id) override { mPlot = id; }
    std::uint16_t color() const override { return mColor; }
    std::uint32_t trueColor() const override { return mTrueColor; }
    TsDbObjectId layerId() const override { return mLayer; }
    TsDbObjectId lineTypeId() const override { return mLinetype; }
    std::int32_t selectionMarker() const override { return mMarker; }
    TsGiFillType fillType() const override { return mFill; }
    int lineWeight() const override { return mWeight; }
    double lineTypeScale() const override { return mScale; }
    double thickness() const override { return mThickness; }
    TsDbObjectId plotStyleNameId() const override { return mPlot; }

private:
    std::uint16_t mColor = 0;
    std::uint32_t mTrueColor = 0;
    TsDbObjectId mLayer, mLinetype, mPlot;
    std::int32_t mMarker = 0;
    TsGiFillType mFill = kTsGiFillAlways;
    int mWeight = -1;
    double mScale = 1, mThickness = 0;
};

// A drawing made for no database and no plot: "by block" colour and linetype are the host's
// defaults.
class TsGiPlainContext : public TsGiContext {
public:
    bool isPsOut() const override { return false; }
    bool isPlotGeneration() const override { return false; }
    TsDbDatabase* database() const override { return nullptr; }
    bool isBoundaryClipping() const override { return false; }
    std::uint32_t byBlockTrueColor() const override { return 0xC2000000u; }
    TsDbObjectId byBlockLinetype() const override { return TsDbObjectId(); }
};

// World geometry with its model-transform stack kept; top() maps model to world coordinates.
class TsGiStackedWorldGeometry : public TsGiWorldGeometry {
public:
    TsGiStackedWorldGeometry() : mStack{TsGeMatrix3d()} {}

    TsGeMatrix3d getModelToWorldTransform() const override { return top(); }
    TsGeMatrix3d getWorldToModelTransform() const override { return top().inverse(); }
    bool pushModelTransform(const TsGeVector3d& normal) override {
        return pushModelTransform(TsGeMatrix3d::planeToWorld(normal));
    }
    bool pushModelTransform(const TsGeMatrix3d& m) override {
        mStack.push_back(top() * m);
        return true;
    }
    // The identity at the bottom stays: popping it is refused.
    bool popModelTransform() override {
        if (mStack.size() <= 1) {
            return false;
        }
        mStack.pop_back();
        return true;
    }
    int depth() const { return static_cast<int>(mStack.size()); }

protected:
    const TsGeMatrix3d& top() const { return mStack.back(); }

private:
    std::vector<TsGeMatrix3d> mStack;
};

// A world-draw context for a standard display that never aborts; the derived class supplies
// the geometry.
class TsGiPlainWorldDraw : public TsGiWorldDraw {
public:
    TsGiRegenType regenType() const override { return kTsGiStandardDisplay; }
    bool regenAbort() const override { return false; }
    TsGiSubEntityTraits& subEntityTraits() const override { return mTraits; }
    TsGiGeometry* rawGeometry() const override { return &geometry(); }
    bool isDragging() const override { return false; }
    double deviation(TsGiDeviationType, const TsGePoint3d&) const override { return mDeviation; }
    std::uint32_t numberOfIsolines() const override { return 1; }
    TsGiContext* context() override { return &mContext; }

    // What deviation() answers for every point.
    double mDeviation = 0.01;

private:
    mutable TsGiStoredTraits mTraits;
    TsGiPlainContext mContext;
};

#endif
