/*
 * Sets and reads a viewport's user coordinate system. Each of the three setters writes the world
 * flag, the orthographic kind, the origin and both axes together, so they stay in step. getUcs
 * hands back the stored values as they are.
 */
#include "platform/host/db/TsDbViewport.h"

namespace {

// The axes of the orthographic user coordinate systems, as the drawing-exchange format numbers
// them.
void orthographicAxes(TsDb::OrthographicView view, TsGeVector3d& x, TsGeVector3d& y) {
    // Top and non-orthographic views take the default world X and Y axes. For example, kFrontView
    // maps the UCS X to world X and the UCS Y to world Z.
    switch (view) {
        case TsDb::kBottomView:
            x = TsGeVector3d(1, 0, 0), y = TsGeVector3d(0, -1, 0);
            break;
        case TsDb::kFrontView:
            x = TsGeVector3d(1, 0, 0), y = TsGeVector3d(0, 0, 1);
            break;
        case TsDb::kBackView:
            x = TsGeVector3d(-1, 0, 0), y = TsGeVector3d(0, 0, 1);
            break;
        case TsDb::kLeftView:
            x = TsGeVector3d(0, -1, 0), y = TsGeVector3d(0, 0, 1);
            break;
        case TsDb::kRightView:
            x = TsGeVector3d(0, 1, 0), y = TsGeVector3d(0, 0, 1);
            break;
        default:
            x = TsGeVector3d::kXAxis, y = TsGeVector3d::kYAxis;
            break;
    }
}

}  // namespace

void TsDbViewport::setUcsToWorld() {
    mUcsWorld = true;
    mUcsOrtho = TsDb::kNonOrthoView;
    mUcsOrigin = TsGePoint3d::kOrigin;
    mUcsX = TsGeVector3d::kXAxis;
    mUcsY = TsGeVector3d::kYAxis;
}

void TsDbViewport::setUcs(TsDb::OrthographicView view) {
    // Top uses the world axes, so it counts as world too. The origin is reset to the world origin
    // for every orthographic choice.
    mUcsWorld = view == TsDb::kTopView || view == TsDb::kNonOrthoView;
    mUcsOrtho = view;
    mUcsOrigin = TsGePoint3d::kOrigin;
    orthographicAxes(view, mUcsX, mUcsY);
}

void TsDbViewport::setUcs(const TsGePoint3d& origin, const TsGeVector3d& xAxis,
                          const TsGeVector3d& yAxis) {
    mUcsOrigin = origin;
    mUcsX = xAxis.normal();
    mUcsY = yAxis.normal();
    mUcsOrtho = TsDb::kNonOrthoView;
    // Axes are normalised before the test, so an X axis given as (2,0,0) at the origin still marks
    // the UCS as world.
    mUcsWorld = origin == TsGePoint3d::kOrigin && mUcsX == TsGeVector3d::kXAxis &&
                mUcsY == TsGeVector3d::kYAxis;
}

Tesk::ErrorStatus TsDbViewport::getUcs(TsGePoint3d& origin, TsGeVector3d& xAxis,
                                       TsGeVector3d& yAxis) const {
    origin = mUcsOrigin;
    xAxis = mUcsX;
    yAxis = mUcsY;
    return Tesk::eOk;
}
