// The converters that read entities' data, checked through runs of the engine.

#include <cmath>

#include "hlr/OrvConverters.h"
#include "platform/host/db/TsDb2dPolyline.h"
#include "platform/host/db/TsDb3dPolyline.h"
#include "platform/host/db/TsDbArc.h"
#include "platform/host/db/TsDbBlockReference.h"
#include "platform/host/db/TsDbCircle.h"
#include "platform/host/db/TsDbEllipse.h"
#include "platform/host/db/TsDbFace.h"
#include "platform/host/db/TsDbKernelBody.h"
#include "platform/host/db/TsDbLine.h"
#include "platform/host/db/TsDbPoint.h"
#include "platform/host/db/TsDbPolyFaceMesh.h"
#include "platform/host/db/TsDbPolygonMesh.h"
#include "platform/host/db/TsDbPolyline.h"
#include "platform/host/db/TsDbSpline.h"
#include "platform/host/db/TsDbViewport.h"
#include "tests/hlr/HlrTestSupport.h"

using namespace hlrtest;

namespace {

const TsGeVector3d kTop(0, 0, 1);

// Passes each entity through drawing.add and hands what it returns to the collector, then runs one
// view from the origin along the given direction and returns every piece the collector gathered.
std::vector<Piece> runOne(Drawing& drawing, std::vector<TsDbEntity*> entities,
                          TsGeVector3d direction, int control = kHlrDefaultControl,
                          Tesk::ErrorStatus expected = Tesk::eOk) {
    OrvHlrCollector collector;
    for (TsDbEntity* e : entities) {
        collector.addEntity(drawing.add(e));
    }
    // EXPECT rather than ASSERT, so the pieces are still returned when a caller expects a status
    // other than eOk.
    EXPECT_EQ(runView(collector, TsGePoint3d(), direction, control), expected);
    return piecesOf(collector);
}

// Sums the lengths of the pieces that came from one source entity with one visibility code, and
// returns 0 when no piece matches. For example, an entity split into visible pieces of 3 and 4
// gives 7 for visibility 0.
double lengthFrom(const std::vector<Piece>& pieces, const TsDbEntity* source, int visibility) {
    double sum = 0;
    for (const Piece& p : pieces) {
        if (p.source == source && p.visibility == visibility) {
            sum += p.length;
        }
    }
    return sum;
}

// Builds a cube of side size with its lowest corner at (x0, y0, z0). It makes a closed square wire
// with a null curve for each of the four edges, covers it with a face and sweeps that face up by
// size. boxSolid(0, 0, 0, 10) gives a 10 x 10 x 10 box with 12 edges.
TsDb3dSolid* boxSolid(double x0, double y0, double z0, double size) {
    const position corners[4] = {
        {x0, y0, z0}, {x0 + size, y0, z0}, {x0 + size, y0 + size, z0}, {x0, y0 + size, z0}};
    const curve* straight[4] = {nullptr, nullptr, nullptr, nullptr};
    BODY* body = nullptr;
    // EXPECT, not ASSERT, because this function returns a value and gtest's ASSERT macros only
    // work in void functions.
    EXPECT_TRUE(api_build_wire(true, 4, corners, straight, body).ok());
    ENTITY_LIST faces;
    EXPECT_TRUE(api_cover_wires(body, nullptr, faces).ok());
    // Takes the first covering face as the square to sweep, so api_cover_wires must have produced
    // at least one face.
    EXPECT_TRUE(api_rsw_face_vec(static_cast<FACE*>(faces[0]), vector(0, 0, size)).ok());
    auto* solid = new TsDb3dSolid();
    solid->setBody(body);
    return solid;
}

TEST(HlrConverters, LineWithThicknessHidesWhatLiesBehindIt) {
    // The same scene is run twice, once with a flat wall line and once with a wall extruded 10
    // along its thickness, so the two expected values differ only by thickness.
    for (double thickness : {0.0, 10.0}) {
        Drawing drawing;
        auto* wall = new TsDbLine(TsGePoint3d(0, -5, 0), TsGePoint3d(0, 5, 0));
        wall->setThickness(thickness);
        auto* behind = new TsDbLine(TsGePoint3d(-20, -1, 5), TsGePoint3d(-20, 1, 5));
        const auto pieces = runOne(drawing, {wall, behind}, TsGeVector3d(1, 0, 0));
        // With thickness 10 the wall spans y from -5 to 5 and z from 0 to 10, which covers the
        // 2-long line at z = 5 completely.
        EXPECT_NEAR(lengthFrom(pieces, behind, 0), thickness == 0 ? 2 : 0, 1e-6) << thickness;
        // The wall itself: a rectangle of 10 by 10 seen face-on, or one edge-on segment.
        EXPECT_NEAR(lengthFrom(pieces, wall, 0), thickness == 0 ? 10 : 40, 1e-6);
    }
}

// Each curve lies in the z = 0 plane and is viewed along its normal, so its result length must
// equal its true length.
TEST(HlrConverters, CurvesComeBackAsTheSameKindAtTheirLength) {
    Drawing drawing;
    auto* circle = new TsDbCircle(TsGePoint3d(0, 0, 0), kTop, 2);
    auto* arc = new TsDbArc(TsGePoint3d(10, 0, 0), kTop, 3, 0.5, 2.0);
    auto* ellipse = new TsDbEllipse(TsGePoint3d(20, 0, 0), kTop, TsGeVector3d(4, 0, 0), 0.5);
    TsArray<TsGePoint3d> ctrl;
    for (const TsGePoint3d& p : {TsGePoint3d(30, 0, 0), TsGePoint3d(31, 2, 0),
                                 TsGePoint3d(33, 2, 0), TsGePoint3d(34, 0, 0)}) {
        ctrl.append(p);
    }
    TsArray<double> knots, weights;
    for (double k : {0, 0, 0, 0, 1, 1, 1, 1}) {
        knots.append(k);
    }
    // Degree 3 with four control points and clamped knots 0,0,0,0,1,1,1,1 makes a single cubic
    // span over parameters 0 to 1, with the weights array left empty.
    auto* spline = new TsDbSpline(3, ctrl, knots, weights);
    const auto pieces = runOne(drawing, {circle, arc, ellipse, spline}, kTop);
    // A radius of 2 gives a length of 2π·2, about 12.566.
    EXPECT_NEAR(lengthFrom(pieces, circle, 0), 2 * M_PI * 2, 1e-6);
    // Radius 3 over the angles 0.5 to 2.0 spans 1.5 radians, so the arc is 4.5 long.
    EXPECT_NEAR(lengthFrom(pieces, arc, 0), 3 * 1.5, 1e-6);
    // The ellipse's perimeter (Ramanujan) and the spline's sampled length.
    const double a = 4, b = 2, h = (a - b) * (a - b) / ((a + b) * (a + b));
    // The major axis (4,0,0) with ratio 0.5 gives a = 4 and b = 2, so h = 4/36 = 1/9 and the
    // perimeter is about 19.377. The 1e-3 tolerance allows for this being an approximation.
    EXPECT_NEAR(lengthFrom(pieces, ellipse, 0),
                M_PI * (a + b) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h))), 1e-3);
    // Reference length from 512 chords over parameters 0 to 1. Chords fall slightly short of the
    // curve, so the test uses a tolerance of 1e-4.
    double splineLength = 0;
    TsGePoint3d previous = spline->pointAtParam(0);
    for (int i = 1; i <= 512; ++i) {
        const TsGePoint3d p = spline->pointAtParam(i / 512.0);
        splineLength += p.distanceTo(previous);
        previous = p;
    }
    EXPECT_NEAR(lengthFrom(pieces, spline, 0), splineLength, 1e-4);
    int circles = 0, arcs = 0, ellipses = 0, splines = 0;
    // A second collector over the same entities inspects the result entities themselves rather
    // than the Piece summaries.
    OrvHlrCollector again;
    again.addEntity(circle);
    again.addEntity(arc);
    again.addEntity(ellipse);
    again.addEntity(spline);
    // ASSERT, so the counting loop never runs on a failed view.
    ASSERT_EQ(runView(again, TsGePoint3d(), kTop, kHlrDefaultControl), Tesk::eOk);
    for (OrvHlrData* r : again.resultRecords) {
        circles += TsDbCircle::cast(r->getResultEntity()) != nullptr;
        arcs += TsDbArc::cast(r->getResultEntity()) != nullptr;
        ellipses += TsDbEllipse::cast(r->getResultEntity()) != nullptr;
        splines += TsDbSpline::cast(r->getResultEntity()) != nullptr;
    }
    // Exactly one result of each kind shows that each curve came back as its own type and was not
    // split into several results.
    EXPECT_EQ(circles, 1);
    EXPECT_EQ(arcs, 1);
    EXPECT_EQ(ellipses, 1);
    EXPECT_EQ(splines, 1);
}

TEST(HlrConverters, PolylinesOfEveryKind) {
    Drawing drawing;
    // A closed 3D polyline: no segment back to the first vertex.
    auto* closed = new TsDb3dPolyline();
    for (const TsGePoint3d& p :
         {TsGePoint3d(0, 0, 0), TsGePoint3d(4, 0, 0), TsGePoint3d(4, 4, 0), TsGePoint3d(0, 4, 0)}) {
        closed->appendVertex(new TsDb3dPolylineVertex(p));
    }
    closed->setClosed(true);
    // A spline-fit one: nothing.
    auto* fitted = new TsDb3dPolyline();
    fitted->appendVertex(new TsDb3dPolylineVertex(TsGePoint3d(10, 0, 0)));
    fitted->appendVertex(new TsDb3dPolylineVertex(TsGePoint3d(12, 0, 0)));
    fitted->setPolyType(k3dQuadSplinePoly);
    // A lightweight polyline with a half-circle bulge, closed.
    auto* light = new TsDbPolyline();
    light->addVertexAt(0, TsGePoint2d(20, 0));
    // A bulge of 1.0 on vertex 1 turns the segment from (24,0) to (24,4) into a half circle of
    // diameter 4, which is 2π long.
    light->addVertexAt(1, TsGePoint2d(24, 0), 1.0);
    light->addVertexAt(2, TsGePoint2d(24, 4));
    light->setClosed(true);
    // A heavy 2D polyline, converted to a lightweight one.
    auto* heavy = new TsDb2dPolyline();
    for (const TsGePoint3d& p :
         {TsGePoint3d(30, 0, 0), TsGePoint3d(33, 0, 0), TsGePoint3d(33, 3, 0)}) {
        heavy->appendVertex(new TsDb2dVertex(p));
    }
    const auto pieces = runOne(drawing, {closed, fitted, light, heavy}, kTop);
    // Only the three sides (0,0)-(4,0)-(4,4)-(0,4) are counted, 4 each, even though the polyline
    // is set closed.
    EXPECT_NEAR(lengthFrom(pieces, closed, 0), 12, 1e-6);
    EXPECT_NEAR(lengthFrom(pieces, fitted, 0), 0, 1e-12);
    // Trace: 4 for (20,0)-(24,0), 2π for the half circle, and 4√2 for the closing side from (24,4)
    // back to (20,0).
    EXPECT_NEAR(lengthFrom(pieces, light, 0), 4 + M_PI * 2 + 4 * std::sqrt(2.0), 1e-6);
    // The heavy polyline is left open, so only its two 3-long sides count.
    EXPECT_NEAR(lengthFrom(pieces, heavy, 0), 6, 1e-6);
}

TEST(HlrConverters, FaceWithTwoEqualCornersIsATriangleWithMarkedInvisibleSides) {
    // Runs once without and once with kHlrMarkMeshEdges, so the count of marked sides can be
    // compared between the two.
    for (int control : {int(kHlrDefaultControl), kHlrDefaultControl | kHlrMarkMeshEdges}) {
        Drawing drawing;
        auto* face = new TsDbFace(TsGePoint3d(0, 0, 0), TsGePoint3d(10, 0, 0),
                                  TsGePoint3d(10, 10, 0), TsGePoint3d(10, 10, 0), false);
        const auto pieces = runOne(drawing, {face}, kTop, control);
        // The repeated fourth corner must not add a zero-length fourth side.
        ASSERT_EQ(pieces.size(), 3u);
        int marked = 0;
        for (const Piece& p : pieces) {
            // Visibility 3 marks a side; its hlrVisibility stays 0 and it still counts as a
            // distinct segment below.
            if (p.visibility == 3) {
                ++marked;
                EXPECT_EQ(p.hlrVisibility, 0);
                EXPECT_NEAR(p.length, 10, 1e-9);
                EXPECT_NEAR(p.a.y, 0, 1e-9);
            }
        }
        // With the marking bit, exactly one 10-long side starting on y = 0 is marked; without the
        // bit, no side is marked.
        EXPECT_EQ(marked, (control & kHlrMarkMeshEdges) != 0 ? 1 : 0);
        EXPECT_EQ(distinctSegments(pieces, [](const Piece&) { return true; }), 3);
    }
}

TEST(HlrConverters, MeshesOfFacesAndGrids) {
    Drawing drawing;
    // A cube as a polyface mesh whose top face is turned the wrong way.
    auto* mesh = new TsDbPolyFaceMesh();
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the coordinates: bit 0 picks x, bit 1 picks y and bit 2 picks z. For
        // example, i = 5 (binary 101) gives (10,0,10), which the face records call vertex 6
        // because they count from 1.
        mesh->appendVertex(new TsDbPolyFaceMeshVertex(
            TsGePoint3d(i & 1 ? 10 : 0, i & 2 ? 10 : 0, i & 4 ? 10 : 0)));
    }
    const std::int16_t quads[6][4] = {{1, 3, 4, 2}, {5, 6, 8, 7}, {1, 2, 6, 5},
                                      {3, 7, 8, 4}, {1, 5, 7, 3}, {2, 4, 8, 6}};
    for (int f = 0; f < 6; ++f) {
        const std::int16_t* q = quads[f];
        // Face 1 is the top (vertices 5, 6, 8 and 7, all at z = 10). Writing it in reverse order
        // turns its normal inward, yet the counts below still expect 9 visible edges and 3 hidden.
        if (f == 1) {
            mesh->appendFaceRecord(new TsDbFaceRecord(q[3], q[2], q[1], q[0]));
        } else {
            mesh->appendFaceRecord(new TsDbFaceRecord(q[0], q[1], q[2], q[3]));
        }
    }
    // A 3 x 3 grid: four planar cells.
    auto* grid = new TsDbPolygonMesh(kSimpleMesh, 3, 3);
    for (int i = 0; i < 9; ++i) {
        // Vertex i sits at (30 + i % 3, i / 3, 0); for example, i = 4 gives the centre point
        // (31,1,0), so each cell is 1 x 1.
        grid->appendVertex(new TsDbPolygonMeshVertex(TsGePoint3d(30 + i % 3, i / 3, 0)));
    }
    auto* smooth = new TsDbPolygonMesh(kQuadSurfaceMesh, 2, 2);
    for (int i = 0; i < 4; ++i) {
        smooth->appendVertex(new TsDbPolygonMeshVertex(TsGePoint3d(50 + i % 2, i / 2, 0)));
    }
    OrvHlrCollector collector;
    collector.addEntity(drawing.add(mesh));
    collector.addEntity(drawing.add(grid));
    collector.addEntity(drawing.add(smooth));
    ASSERT_EQ(runView(collector, TsGePoint3d(), TsGeVector3d(1, 1, 1), kHlrDefaultControl),
              Tesk::eOk);
    std::vector<Piece> cube, cells, smoothed;
    for (const Piece& p : piecesOf(collector)) {
        (p.source == mesh ? cube : p.source == grid ? cells : smoothed).push_back(p);
    }
    EXPECT_EQ(distinctSegments(cube, isVisible), 9);
    EXPECT_EQ(distinctSegments(cube, isHidden), 3);
    // Cleaned into one 2 x 2 square: its outline only, no interior cell edges.
    EXPECT_NEAR(totalLength(cells, isVisible), 8, 1e-6);
    EXPECT_TRUE(smoothed.empty());
}

TEST(HlrConverters, SolidsAndTheirSubentities) {
    Drawing drawing;
    TsDb3dSolid* solid = boxSolid(0, 0, 0, 10);
    OrvHlrCollector collector;
    collector.addEntity(drawing.add(solid));
    ASSERT_EQ(runView(collector, TsGePoint3d(), TsGeVector3d(1, 1, 1), kHlrDefaultControl),
              Tesk::eOk);
    const auto pieces = piecesOf(collector);
    // Along (1,1,1), three of the cube's 12 edges meet at the far corner and are hidden; the other
    // 9 are visible.
    EXPECT_EQ(distinctSegments(pieces, isVisible), 9);
    EXPECT_EQ(distinctSegments(pieces, isHidden), 3);
    std::set<std::int64_t> edges;
    for (const Piece& p : pieces) {
        // Each piece reports the solid edge it came from, with subentity type 2 and an index above
        // 0. The 12 distinct indices match the box's 12 edges.
        EXPECT_EQ(p.subent.type, 2);
        EXPECT_GT(p.subent.index, 0);
        edges.insert(p.subent.index);
    }
    EXPECT_EQ(edges.size(), 12u);
    // The solid's own body is untouched.
    EXPECT_EQ(solid->body()->edges().size(), 12u);
}

TEST(HlrConverters, NestedBlocksCarryBothReferencesInTheirPaths) {
    Drawing drawing;
    const TsDbObjectId inner =
        drawing.block("INNER", {new TsDbLine(TsGePoint3d(0, 0, 0), TsGePoint3d(1, 0, 0))});
    auto* innerRef = new TsDbBlockReference(TsGePoint3d(0, 0, 5), inner);
    const TsDbObjectId outer = drawing.block("OUTER", {innerRef});
    auto* outerRef = new TsDbBlockReference(TsGePoint3d(100, 0, 0), outer);
    OrvHlrCollector collector;
    collector.addEntity(drawing.add(outerRef));
    TsDbBlockTableRecord* innerBlock = nullptr;
    ASSERT_EQ(tsdbOpenObject(innerBlock, inner, TsDb::kForRead), Tesk::eOk);
    // The line's own id is read from the inner block's record, which is closed again before the
    // runs, because the path ends with this id.
    const TsDbObjectId lineId = innerBlock->entityIds()[0];
    innerBlock->close();
    for (int control : {int(kHlrDefaultControl), kHlrDefaultControl & ~kHlrNestedPath}) {
        OrvHlrEngine::cleanHlrCache();  // the cached records hold the first run's paths
        ASSERT_EQ(runView(collector, TsGePoint3d(), kTop, control), Tesk::eOk);
        const auto pieces = piecesOf(collector);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces[0].source, outerRef);
        // Both endpoints must match in this order, since the sum of the two distances is near 0
        // only when each one is.
        EXPECT_NEAR(pieces[0].a.distanceTo(TsGePoint3d(100, 0, 5)) +
                        pieces[0].b.distanceTo(TsGePoint3d(101, 0, 5)),
                    0, 1e-9);
        // With kHlrNestedPath the path lists the outer reference, then the inner reference, then
        // the line; without it, the path holds only the line.
        const std::vector<TsDbObjectId> expected =
            (control & kHlrNestedPath) != 0
                ? std::vector<TsDbObjectId>{outerRef->objectId(), innerRef->objectId(), lineId}
                : std::vector<TsDbObjectId>{lineId};
        EXPECT_EQ(pieces[0].path, expected);
    }
}

TEST(HlrConverters, PointsNeedAView) {
    Drawing drawing;
    // The point lives on the stack and is handed straight to its converter, without a collector or
    // a view run.
    TsDbPoint point(TsGePoint3d(1, 2, 3));
    OrvHiddenLineBase* converter = converterOf(&point);
    TsArray<void*> records;
    // With a null viewport, prepare fails with eInvalidInput and adds no record.
    EXPECT_EQ(converter->prepare(&point, records, 0, nullptr), Tesk::eInvalidInput);
    EXPECT_TRUE(records.isEmpty());
    TsDbViewport view;
    EXPECT_EQ(converter->prepare(&point, records, 0, &view), Tesk::eOk);
    ASSERT_EQ(records.length(), 1);
    auto* record = static_cast<ConversionRecord*>(records[0]);
    EXPECT_EQ(record->sourceEntity, &point);
    EXPECT_EQ(record->pointPosition, TsGePoint3d(1, 2, 3));
    EXPECT_NE(record->flags & kRecordIsPoint, 0u);
    // The point's record keeps its position and the point flag, but its work entity is a line.
    EXPECT_NE(TsDbLine::cast(record->workEntity), nullptr);
    // The caller deletes the record that prepare hands out.
    delete record;
}

TEST(HlrConverters, FrozenAndOffLayers) {
    Drawing drawing;
    const TsDbObjectId frozen = drawing.layer("FROZEN", true, false);
    const TsDbObjectId off = drawing.layer("OFF", false, true);
    auto* line = new TsDbLine(TsGePoint3d(0, 0, 0), TsGePoint3d(1, 0, 0));
    line->setLayer(frozen);
    auto* offLine = new TsDbLine(TsGePoint3d(0, 1, 0), TsGePoint3d(1, 1, 0));
    offLine->setLayer(off);
    auto* polyline = new TsDbPolyline();
    polyline->addVertexAt(0, TsGePoint2d(0, 2));
    polyline->addVertexAt(1, TsGePoint2d(1, 2));
    polyline->setLayer(frozen);
    OrvHlrCollector collector;
    collector.addEntity(drawing.add(line));
    collector.addEntity(drawing.add(offLine));
    collector.addEntity(drawing.add(polyline));
    ASSERT_EQ(runView(collector, TsGePoint3d(), kTop, kHlrDefaultControl), Tesk::eOk);
    // With the default control, no entity on either layer yields any result record.
    EXPECT_TRUE(collector.resultRecords.isEmpty());
    // Kept: the lines, but not the polyline, whose pieces meet the layer test again.
    ASSERT_EQ(runView(collector, TsGePoint3d(), kTop, kHlrDefaultControl | kHlrKeepHiddenLayers),
              Tesk::eOk);
    const auto pieces = piecesOf(collector);
    // Each kept line is 1 long, so the two together give 2.
    EXPECT_NEAR(lengthFrom(pieces, line, 0) + lengthFrom(pieces, offLine, 0), 2, 1e-9);
    EXPECT_NEAR(lengthFrom(pieces, polyline, 0), 0, 1e-12);
}

}  // namespace
