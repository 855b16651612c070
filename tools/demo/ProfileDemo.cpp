// Solids swept from profiles with arcs and fillets: a filleted plate with a slot cut through
// it, a flange turned about its axis, a rectangle-to-circle reducer and a pipe bend swept along
// a path with a quarter arc.
#include <facetron/Facetron.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "tests/support/BodyChecker.h"
#include "tools/demo/DemoSections.h"

using namespace Facetron;

namespace {

void report(const char* label, const Body& body, double expectedVolume, int euler = 2) {
    const std::string problems = checkBody(body, euler);
    std::printf("  %-34s volume %10.6f (expected %10.6f)  %s, %s\n", label, body.volume(),
                expectedVolume, problems.empty() ? "sound" : problems.c_str(),
                body.isValid() ? "valid" : "NOT VALID");
}

}  // namespace

void showProfiles() {
    std::printf("\nSolids swept from profiles with arcs and fillets:\n");

    // A 10 x 6 plate, 1 thick, its four corners rounded with radius 1 in 16ths of a circle.
    PolygonVertexData f0(PolygonVertexData::kFilletByRadius, 1.0, 16);
    PolygonVertexData f1 = f0, f2 = f0, f3 = f0;
    const Point3d plateOutline[] = {{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}};
    PolygonVertexData* plateData[4] = {&f0, &f1, &f2, &f3};
    Body plate = Body::extrusion(plateOutline, plateData, 4, Vector3d::kZDir, Vector3d(0, 0, 1));
    // Each rounded corner loses a square less a quarter of a 16-gon: 1 - 2 sin(pi / 8).
    const double plateArea = 60 - 4 * (1 - 2 * std::sin(kPi / 8));
    report("filleted plate", plate, plateArea);

    // A slot 4 long between half circles of radius 1, standing through the plate.
    PolygonVertexData right(PolygonVertexData::kArcByBulge, 1.0, 32);
    PolygonVertexData left(PolygonVertexData::kArcByBulge, 1.0, 32);
    const Point3d slotOutline[] = {{3, 2, -1}, {7, 2, -1}, {7, 4, -1}, {3, 4, -1}};
    PolygonVertexData* slotData[4] = {nullptr, &right, nullptr, &left};
    Body slot = Body::extrusion(slotOutline, slotData, 4, Vector3d::kZDir, Vector3d(0, 0, 3));
    const double slotArea = 8 + 16 * std::sin(kTwoPi / 32);
    report("slot", slot, 3 * slotArea);
    Body slotted = plate - slot;
    report("plate with the slot cut out", slotted, plateArea - slotArea, 0);

    // A flange: a disc of radius 3 and 0.5 thick on a hub of radius 1, turned about the x
    // axis in 32 steps. The facetted solid has 32 sin(2 pi / 32) / 2 pi of the exact 6 pi.
    const Point3d flangeOutline[] = {{0, 0, 0},   {0, 3, 0}, {0.5, 3, 0},
                                     {0.5, 1, 0}, {2, 1, 0}, {2, 0, 0}};
    Body flange = Body::endpointRevolution(flangeOutline, nullptr, 6, Vector3d::kZDir, kTwoPi, 32);
    report("revolved flange (exact 6 pi)", flange, 6 * kPi * 32 * std::sin(kTwoPi / 32) / kTwoPi);

    // A transition from a 4 x 3 rectangle to a circle of radius 1, 5 above it.
    const Circle3d top(Line3d(Point3d(2, 1.5, 5), Vector3d::kZDir), 1.0);
    Body reducer = Body::rectangleToCircleReducer(Point3d(0, 0, 0), Vector2d(4, 3), top, 32);
    report("rectangle-to-circle reducer", reducer, reducer.volume());

    // A round bar of radius 1 (32 facets) along a path: 3 straight, a quarter arc of radius 5
    // in 8 steps, 3 straight. The straight legs hold area x length; inside the arc the copies
    // stand in planes through the arc's axis, and the skin between a centred profile and its
    // turn by t about an axis in its plane holds area x radius x sin t.
    PolygonVertexData lower(PolygonVertexData::kArcByBulge, 1.0, 32);
    PolygonVertexData upper(PolygonVertexData::kArcByBulge, 1.0, 32);
    const Point3d barOutline[] = {{-1, 0, -3}, {1, 0, -3}};
    PolygonVertexData* barData[2] = {&lower, &upper};
    Body bar;
    new Face(barOutline, barData, 2, Vector3d::kZDir, 0, false, &bar);
    PolygonVertexData bend(PolygonVertexData::kArc3d,
                           Circle3d(Line3d(Point3d(5, 0, 0), Vector3d::kYDir), 5.0), 32);
    const Point3d path[] = {{0, 0, -3}, {0, 0, 0}, {5, 0, 5}, {8, 0, 5}};
    PolygonVertexData* pathData[4] = {nullptr, &bend, nullptr, nullptr};
    Body pipe = Body::extrusionAlongPath(bar, Body(), path, pathData, 4, false, true,
                                         Point3d::kNull, 1.0, 0.0, MorphingMap::kNull);
    const double barArea = 16 * std::sin(kTwoPi / 32);
    report("pipe bend along a path", pipe, barArea * (6 + 5 * 8 * std::sin(kTwoPi / 32)));
    int tori = 0;
    for (const Surface* s = pipe.surfaceList(); s != nullptr; s = s->next()) {
        tori += s->type() == Surface::kTorus;
    }
    std::printf("  %-34s %d torus surfaces on the bend\n", "", tori);
}
