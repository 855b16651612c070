/*
 * Builds a transition from an axis-aligned rectangle at height corner.z to a horizontal circle
 * above it. It skins two one-face profile bodies. A MorphingMap joins each rectangle corner to a
 * quarter of the circle's vertices, skinProfiles makes the caps and side faces, and all faces but
 * the two caps share one UnspecifiedSurface.
 */
#include "modeler/construction/MorphingMap.h"
#include "modeler/construction/Skin.h"
#include "modeler/geometry/Circle3d.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Vector2d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/UnspecifiedSurface.h"

namespace Facetron {

Body Body::rectangleToCircleReducer(const Point3d& corner, const Vector2d& sizes,
                                    const Circle3d& topCircle, int approx) {
    if (sizes.x <= gEpsAbs || sizes.y <= gEpsAbs) {
        throw eBaseSizesMustBePositive;
    }
    if (topCircle.radius <= gEpsAbs) {
        throw eRadiusMustBePositive;
    }
    if (approx < 4) {
        throw eApproximationMustBeAtLeastFour;
    }
    // Only heights are compared, so the circle's centre may lie anywhere in x and y.
    if (topCircle.center().z <= corner.z + gEpsAbs) {
        throw eTopCircleMustLieAboveBaseRectangle;
    }
    // The circle is always taken horizontal, with vertex k at k quarter turns / (h / 4) from +X.
    const Circle3d circle(Line3d(topCircle.center(), Vector3d::kZDir), topCircle.radius);
    // Rounds approx up to a multiple of four so that h/4, h/2 and 3h/4 are whole vertex indices:
    // approx 6 gives 9/4*4 = 8, and approx 8 stays 8.
    const int h = (approx + 3) / 4 * 4;

    Body rectangle;
    const Point3d base[4] = {corner, corner + Vector3d(sizes.x, 0, 0),
                             corner + Vector3d(sizes.x, sizes.y, 0),
                             corner + Vector3d(0, sizes.y, 0)};
    new Face(base, 4, 0, false, &rectangle, nullptr);
    Body top;
    new Face(circle, 0, h, &top);

    // Each rectangle corner is joined to the quarter of the circle that faces it.
    MorphingMap map;
    // Corner 0, the minimum x and y corner, spans vertices h/2 to 3h/4 (the -X to -Y quarter);
    // each corner's last vertex is the next corner's first.
    map.add(0, h / 2, 0);
    map.add(0, 3 * h / 4, 0);
    map.add(1, 3 * h / 4, 0);
    map.add(1, 0, 0);
    map.add(2, 0, 0);
    map.add(2, h / 4, 0);
    map.add(3, h / 4, 0);
    map.add(3, h / 2, 0);
    Body* profiles[2] = {&rectangle, &top};
    MorphingMap* maps[1] = {&map};
    Face* bottomCap = nullptr;
    Face* topCap = nullptr;
    // The caps come back through pointers so the loop below can keep them off the shared side
    // surface.
    Body body = skinProfiles(profiles, 2, false, true, maps, &bottomCap, &topCap);
    Surface* const side = new UnspecifiedSurface(&body);
    for (Face* f = body.faceList(); f != nullptr; f = f->next()) {
        if (f != bottomCap && f != topCap) {
            f->setSurface(side);
        }
    }
    body.setAEFAndBEFFlags();
    return body;
}

}  // namespace Facetron
