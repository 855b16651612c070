/*
 * Declares the viewport entity as a flat set of view, clipping, display and user-coordinate
 * properties. Each inline setter only stores its value, unchecked. The UCS setters keep the UCS
 * fields in step with one another. The orthographic view the viewport shows and the orthographic
 * kind of its UCS are separate fields, and neither setter touches the other.
 */
#ifndef FACETRON_HOST_DB_TSDBVIEWPORT_H
#define FACETRON_HOST_DB_TSDBVIEWPORT_H

#include "platform/host/db/TsDbEntity.h"
#include "platform/host/ge/TsGePoint2d.h"

namespace TsDb {
// kNonOrthoView stands for no orthographic view; setUcs treats it, like kTopView, as the world
// system.
enum OrthographicView {
    kNonOrthoView = 0,
    kTopView = 1,
    kBottomView = 2,
    kFrontView = 3,
    kBackView = 4,
    kLeftView = 5,
    kRightView = 6,
};
// Stored and returned as given; nothing here interprets the render mode.
enum RenderMode {
    k2DOptimized = 0,
    kWireframe = 1,
    kHiddenLine = 2,
    kFlatShaded = 3,
    kGouraudShaded = 4,
};
}  // namespace TsDb

// A view of the drawing: where it looks from and to, its size and clipping, and the user
// coordinate system kept with it. The default is the plan view: target at the origin, looking
// down the Z axis.
class TsDbViewport : public TsDbEntity {
public:
    TSDB_DECLARE_MEMBERS(TsDbViewport)

    TsDbViewport() = default;

    TsGePoint3d viewTarget() const { return mViewTarget; }
    void setViewTarget(const TsGePoint3d& p) { mViewTarget = p; }
    // From the target towards the viewer.
    TsGeVector3d viewDirection() const { return mViewDirection; }
    // Stored as given and not normalised, unlike the UCS axes, which setUcs normalises.
    void setViewDirection(const TsGeVector3d& v) { mViewDirection = v; }
    double height() const { return mHeight; }
    // Height and width are the viewport's own size; viewHeight is the extent of the drawing shown
    // in it. All three default to 1.
    void setHeight(double h) { mHeight = h; }
    double width() const { return mWidth; }
    void setWidth(double w) { mWidth = w; }
    double viewHeight() const { return mViewHeight; }
    void setViewHeight(double h) { mViewHeight = h; }
    TsGePoint2d viewCenter() const { return mViewCenter; }
    void setViewCenter(const TsGePoint2d& c) { mViewCenter = c; }
    double twistAngle() const { return mTwistAngle; }
    void setTwistAngle(double a) { mTwistAngle = a; }
    double lensLength() const { return mLensLength; }
    // Kept even while perspective is off; the default is 50.
    void setLensLength(double l) { mLensLength = l; }

    bool isFrontClipOn() const { return mFrontClipOn; }
    // Each clip flag is independent of its distance: turning a clip on leaves the distance as it
    // was, 0 by default.
    void setFrontClipOn() { mFrontClipOn = true; }
    void setFrontClipOff() { mFrontClipOn = false; }
    bool isBackClipOn() const { return mBackClipOn; }
    void setBackClipOn() { mBackClipOn = true; }
    void setBackClipOff() { mBackClipOn = false; }
    bool isFrontClipAtEyeOn() const { return mFrontClipAtEye; }
    void setFrontClipAtEyeOn() { mFrontClipAtEye = true; }
    void setFrontClipAtEyeOff() { mFrontClipAtEye = false; }
    double frontClipDistance() const { return mFrontClipDistance; }
    void setFrontClipDistance(double d) { mFrontClipDistance = d; }
    double backClipDistance() const { return mBackClipDistance; }
    void setBackClipDistance(double d) { mBackClipDistance = d; }
    bool isPerspectiveOn() const { return mPerspective; }
    void setPerspectiveOn() { mPerspective = true; }
    void setPerspectiveOff() { mPerspective = false; }

    int circleSides() const { return mCircleSides; }
    // No range check; the default is 100.
    void setCircleSides(int n) { mCircleSides = n; }
    bool isTransparent() const { return mTransparent; }
    void setTransparent() { mTransparent = true; }
    void setOpaque() { mTransparent = false; }
    double customScale() const { return mCustomScale; }
    void setCustomScale(double s) { mCustomScale = s; }
    int standardScale() const { return mStandardScale; }
    void setStandardScale(int s) { mStandardScale = s; }
    double elevation() const { return mElevation; }
    void setElevation(double e) { mElevation = e; }
    bool isUcsSavedWithViewport() const { return mUcsSaved; }
    // Sets the flag that isUcsSavedWithViewport reads; it defaults to true.
    void setUcsPerViewport(bool saved) { mUcsSaved = saved; }
    TsDb::RenderMode renderMode() const { return mRenderMode; }
    void setRenderMode(TsDb::RenderMode m) { mRenderMode = m; }
    // The orthographic view the viewport shows (kNonOrthoView when it shows none).
    TsDb::OrthographicView orthographicView() const { return mOrthoView; }
    // Independent of the UCS: this does not change ucsOrthographic, and setUcs does not change
    // this.
    void setOrthographicView(TsDb::OrthographicView v) { mOrthoView = v; }
    bool isNonRectClipOn() const { return mNonRectClipOn; }
    void setNonRectClipOn() { mNonRectClipOn = true; }
    void setNonRectClipOff() { mNonRectClipOn = false; }
    TsDbObjectId nonRectClipEntityId() const { return mClipEntity; }
    // Only an id is kept; the viewport neither opens nor owns the entity it names.
    void setNonRectClipEntityId(TsDbObjectId id) { mClipEntity = id; }

    // The user coordinate system: world, one of the orthographic ones, or origin and axes.
    bool isUcsWorld() const { return mUcsWorld; }
    // Resets the origin, both axes and the orthographic kind together, so isUcsWorld and
    // ucsOrthographic agree afterwards.
    void setUcsToWorld();
    // kNonOrthoView when the UCS is not orthographic.
    TsDb::OrthographicView ucsOrthographic() const { return mUcsOrtho; }
    void setUcs(TsDb::OrthographicView view);
    // The axes are normalised on the way in. The orthographic kind becomes kNonOrthoView even when
    // the axes match an orthographic system.
    void setUcs(const TsGePoint3d& origin, const TsGeVector3d& xAxis, const TsGeVector3d& yAxis);
    // eOk with the UCS's origin and axes.
    Tesk::ErrorStatus getUcs(TsGePoint3d& origin, TsGeVector3d& xAxis, TsGeVector3d& yAxis) const;

    // The viewport's number among the drawing's viewports.
    int number() const { return mNumber; }
    // No range or uniqueness check; the default is 1.
    void setNumber(int n) { mNumber = n; }

private:
    TsGePoint3d mViewTarget;
    // Together with the default target at the origin, this is the plan view, looking down the Z
    // axis.
    TsGeVector3d mViewDirection = TsGeVector3d::kZAxis;
    double mHeight = 1;
    double mWidth = 1;
    double mViewHeight = 1;
    TsGePoint2d mViewCenter;
    double mTwistAngle = 0;
    double mLensLength = 50;
    bool mFrontClipOn = false;
    bool mBackClipOn = false;
    bool mFrontClipAtEye = false;
    double mFrontClipDistance = 0;
    double mBackClipDistance = 0;
    bool mPerspective = false;
    int mCircleSides = 100;
    bool mTransparent = false;
    double mCustomScale = 1;
    int mStandardScale = 0;
    double mElevation = 0;
    // The UCS is saved with the viewport unless the caller says otherwise.
    bool mUcsSaved = true;
    TsDb::RenderMode mRenderMode = TsDb::k2DOptimized;
    TsDb::OrthographicView mOrthoView = TsDb::kNonOrthoView;
    bool mNonRectClipOn = false;
    TsDbObjectId mClipEntity;
    // These five fields describe one UCS. Each UCS setter writes all of them, so the world flag
    // and the orthographic kind match the stored axes.
    bool mUcsWorld = true;
    TsDb::OrthographicView mUcsOrtho = TsDb::kNonOrthoView;
    TsGePoint3d mUcsOrigin;
    TsGeVector3d mUcsX = TsGeVector3d::kXAxis;
    TsGeVector3d mUcsY = TsGeVector3d::kYAxis;
    int mNumber = 1;
};

#endif
