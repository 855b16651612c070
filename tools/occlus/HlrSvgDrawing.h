#ifndef FACETRON_TOOLS_OCCLUS_HLRSVGDRAWING_H
#define FACETRON_TOOLS_OCCLUS_HLRSVGDRAWING_H

#include <string>

#include "modeler/display/SvgPage.h"
#include "platform/host/db/TsDbEntity.h"
#include "platform/host/ge/TsGeVector3d.h"

// A hidden-line drawing of result curves as SVG, seen along the view direction: lines as lines,
// circles, arcs and ellipses as true (elliptical) arcs, splines as fine polylines; hidden lines
// dashed in their own group painted under the visible ones; y up as in the view; a viewBox
// fitted to the drawing with a margin, sizes in millimetres and a line width that stays the
// same however the drawing is scaled.
class HlrSvgDrawing {
public:
    // viewDirection points from the target towards the viewer.
    explicit HlrSvgDrawing(const TsGeVector3d& viewDirection, double marginFraction = 0.05);

    // Adds a TsDbLine, TsDbArc, TsDbCircle, TsDbEllipse, TsDbSpline or TsDbPoint; answers
    // false (adding nothing) for anything else.
    bool add(const TsDbEntity* entity, bool hidden);

    std::string document() const { return mPage.document(); }
    int visibleCount() const { return mPage.visibleCount(); }
    int hiddenCount() const { return mPage.hiddenCount(); }

private:
    // The drawing's point for a point of space.
    void project(const TsGePoint3d& p, double& x, double& y) const;
    std::string conic(const TsGePoint3d& centre, const TsGeVector3d& u, const TsGeVector3d& v,
                      double t0, double t1);

    TsGeVector3d mRight, mUp;
    Facetron::SvgPage mPage;
};

#endif
