// Two independent computations of the same scene: the service on polyface meshes and the
// modeler's own hidden-line display on the same planar facets must see the same visible length.

#include <cmath>

#include "modeler/display/HiddenLineDrawingImprove.h"
#include "modeler/display/OutputPolylineCallback.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/topology/Body.h"
#include "platform/host/db/TsDbPolyFaceMesh.h"
#include "tests/hlr/HlrTestSupport.h"

using namespace hlrtest;

namespace {

// The visible length of the modeler's display, in world coordinates.
class VisibleLength : public Facetron::OutputPolylineCallback {
public:
    // Adds up only the visible polylines; hidden ones are ignored.
    void outputPolyline(Facetron::Edge* const*, const Facetron::Point3d* p, const double* bulges,
                        int count, bool closed, bool visible) override {
        // A closed polyline of n points has n segments, and the modulus at 539 wraps the last one
        // back to point 0. For example, 4 closed points give 0-1, 1-2, 2-3 and 3-0.
        const int segments = closed ? count : count - 1;
        for (int i = 0; visible && i < segments; ++i) {
            // Segments must be straight, since the summed length is the chord length, which is
            // correct only when bulge is 0.
            EXPECT_TRUE(bulges == nullptr || bulges[i] == 0.0);
            const Facetron::Point3d& a = p[i];
            const Facetron::Point3d& b = p[(i + 1) % count];
            length += std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                                (a.z - b.z) * (a.z - b.z));
        }
    }
    void outputArc(Facetron::Edge*, const Facetron::Point3d&, double, double, double,
                   bool) override {
        // Any arc fails the test, because a scene of boxes has none.
        ADD_FAILURE() << "no arcs in a scene of boxes";
    }
    double length = 0;
};

TsDbPolyFaceMesh* boxMesh(double x, double y, double z, double sx, double sy, double sz) {
    auto* mesh = new TsDbPolyFaceMesh();
    // The bits of i select the corner: bit 0 is x, bit 1 is y and bit 2 is z. For example, i = 5
    // gives (x + sx, y, z + sz).
    for (int i = 0; i < 8; ++i) {
        mesh->appendVertex(new TsDbPolyFaceMeshVertex(
            TsGePoint3d(x + (i & 1) * sx, y + ((i >> 1) & 1) * sy, z + ((i >> 2) & 1) * sz)));
    }
    // Face records use 1-based vertex numbers; {1, 3, 4, 2} is the bottom face, through corners 0,
    // 2, 3 and 1.
    const std::int16_t quads[6][4] = {{1, 3, 4, 2}, {5, 6, 8, 7}, {1, 2, 6, 5},
                                      {3, 7, 8, 4}, {1, 5, 7, 3}, {2, 4, 8, 6}};
    for (const auto& q : quads) {
        mesh->appendFaceRecord(new TsDbFaceRecord(q[0], q[1], q[2], q[3]));
    }
    return mesh;
}

TEST(HlrAgreesWithModeler, VisibleLengthOfOverlappingBoxes) {
    struct Box {
        double x, y, z, sx, sy, sz;
    };
    // Boxes that overlap in the view, one standing on another; none reaches into another (the
    // modeler's display draws edges inside another box, the service hides them).
    const Box boxes[] = {
        {0, 0, 0, 10, 8, 3}, {4, 3, 3, 3, 3, 6}, {12, -2, 0, 4, 12, 2}, {-6.5, 6, 1, 6, 4, 4}};
    // The same direction drives both computations, so they see one projection.
    const TsGeVector3d direction(1, -2, 1.5);

    Drawing drawing;
    OrvHlrCollector collector;
    for (const Box& b : boxes) {
        collector.addEntity(drawing.add(boxMesh(b.x, b.y, b.z, b.sx, b.sy, b.sz)));
    }
    ASSERT_EQ(runView(collector, TsGePoint3d(), direction, kHlrDefaultControl), Tesk::eOk);
    const double service = totalLength(piecesOf(collector), isVisible);

    std::vector<Facetron::Body> bodies;
    for (const Box& b : boxes) {
        bodies.push_back(Facetron::Body::box(Facetron::Point3d(b.x, b.y, b.z),
                                             Facetron::Vector3d(b.sx, b.sy, b.sz)));
    }
    // Bodies are chained with setNext, so one hideDisplay call on the first body hides all four
    // against each other.
    for (size_t i = 0; i + 1 < bodies.size(); ++i) {
        bodies[i].setNext(&bodies[i + 1]);
    }
    // Built from the same direction, given as a point, with the origin and +Z as the up vector, to
    // match the service's view.
    const Facetron::Transf3d view(Facetron::Transf3d::kParallel,
                                  Facetron::Point3d(direction.x, direction.y, direction.z),
                                  Facetron::Point3d(0, 0, 0), Facetron::Vector3d(0, 0, 1));
    VisibleLength modeler;
    bodies[0].hideDisplay(view, &modeler, false, Facetron::kImprovePolylines);

    // A zero modeler length would make the ratio below meaningless.
    ASSERT_GT(modeler.length, 0);
    // The two lengths must agree to within 1 percent.
    EXPECT_NEAR(service / modeler.length, 1.0, 0.01)
        << "service " << service << ", modeler " << modeler.length;
}

}  // namespace
