// What entities draw, captured as kernel bodies.

#include <functional>

#include "hlr/OrvCapture.h"
#include "platform/host/db/TsDbCustomEntity.h"
#include "platform/host/db/TsDbLine.h"
#include "tests/hlr/HlrTestSupport.h"

using namespace hlrtest;

namespace {

// The body an entity's drawing gives, through the generic converter.
struct Captured {
    ConversionRecord record;
    Tesk::ErrorStatus status = Tesk::eOk;
    // Counts are 0 when no body was made, so a failed capture reads as empty.
    int faces() const { return record.body ? static_cast<int>(record.body->faces().size()) : 0; }
    int edges() const { return record.body ? static_cast<int>(record.body->edges().size()) : 0; }
};

void capture(TsDbEntity& entity, Captured& out) {
    out.record.sourceEntity = &entity;
    out.record.workEntity = &entity;
    // The status is kept, and tests check it before using the body.
    out.status = converterOf(&entity)->getBody(&out.record, 0);
}

// The line from (-20, 0, 0) to (-20, 4, 0) behind a shape drawn around the origin in the
// plane x = 0, seen from +X: visible length of the line.
double visibleLengthBehind(TsDbEntity* front) {
    Drawing drawing;
    OrvHlrCollector collector;
    collector.addEntity(drawing.add(front));
    // A line of length 2 at x = -20, so at most 2 units can be visible; it lies inside radius 5 of
    // the origin in y and z.
    TsDbEntity* line = new TsDbLine(TsGePoint3d(-20, -1, 0.5), TsGePoint3d(-20, 1, 0.5));
    collector.addEntity(drawing.add(line));
    EXPECT_EQ(runView(collector, TsGePoint3d(), TsGeVector3d(1, 0, 0), kHlrDefaultControl),
              Tesk::eOk);
    double length = 0;
    for (const Piece& p : piecesOf(collector)) {
        // Only pieces of the line with visibility 0 are counted, as visible.
        if (p.source == line && p.visibility == 0) {
            length += p.length;
        }
    }
    return length;
}

// The caller owns the returned entity, either through a drawing or directly.
TsDbCustomEntity* drawing(std::function<bool(TsGiWorldDraw*)> f) {
    return new TsDbCustomEntity(std::move(f));
}

TEST(HlrCapture, CircleIsADiscByDefaultAndAnOutlineWhenNotFilled) {
    auto circle = [](bool filled) {
        return drawing([filled](TsGiWorldDraw* d) {
            if (!filled) {
                d->subEntityTraits().setFillType(kTsGiFillNever);
            }
            // The normal is +X, so the circle lies in the plane x = 0 and faces the view, with
            // radius 5 covering the line.
            d->geometry().circle(TsGePoint3d(0, 0, 0), 5, TsGeVector3d(1, 0, 0));
            return true;
        });
    };
    // A filled disc hides the whole line, while the outline hides none of its 2 units.
    EXPECT_NEAR(visibleLengthBehind(circle(true)), 0, 1e-9);
    EXPECT_NEAR(visibleLengthBehind(circle(false)), 2, 1e-6);

    // These entities go into no drawing, so they are owned here.
    std::unique_ptr<TsDbCustomEntity> disc(circle(true)), ring(circle(false));
    Captured a, b;
    capture(*disc, a);
    capture(*ring, b);
    // The disc captures as one face; the outline captures as a single edge and no face.
    EXPECT_EQ(a.faces(), 1);
    EXPECT_EQ(b.faces(), 0);
    EXPECT_EQ(b.edges(), 1);
}

TEST(HlrCapture, PolylineMarkersCountFromTheBaseOrKeepTheCurrentOne) {
    const TsGePoint3d pts[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    TsDbCustomEntity entity([&](TsGiWorldDraw* d) {
        d->subEntityTraits().setSelectionMarker(4);
        // An open polyline of 4 points has 3 segments; with base marker 7 they get markers 7, 8
        // and 9.
        d->geometry().polyline(4, pts, nullptr, 7);
        EXPECT_EQ(d->subEntityTraits().selectionMarker(), 4);  // restored
        const TsGePoint3d far[2] = {{5, 5, 0}, {6, 5, 0}};
        // A marker of -1 keeps the current marker, which is 4.
        d->geometry().polyline(2, far, nullptr, -1);
        return true;
    });
    Captured c;
    capture(entity, c);
    ASSERT_EQ(c.status, Tesk::eOk);
    std::map<double, int> markerAtX;  // each edge by the x of its middle + 10 y
    for (EDGE* e : c.record.body->edges()) {
        const position m = e->geometry()->eval_position(
            (e->param_range().start_pt() + e->param_range().end_pt()) / 2);
        ASSERT_TRUE(c.record.subentMap.count(e));
        // Rounding to halves keys each edge by x + 10y of its middle. (0.5, 0) gives 0.5, (1, 0.5)
        // gives 6, (0.5, 1) gives 10.5, and the far segment's (5.5, 5) gives 55.5.
        markerAtX[std::round((m.x() + 10 * m.y()) * 2) / 2] = c.record.subentMap.at(e);
    }
    EXPECT_EQ(markerAtX, (std::map<double, int>{{0.5, 7}, {6, 8}, {10.5, 9}, {55.5, 4}}));
    EXPECT_TRUE(c.record.hasSubentMap);
}

TEST(HlrCapture, TransformStackNeverEmptiesAndMapsPrimitives) {
    TsDbCustomEntity entity([](TsGiWorldDraw* d) {
        TsGiWorldGeometry& g = d->geometry();
        // The stack starts at identity, and its base cannot be popped.
        EXPECT_FALSE(g.popModelTransform());
        EXPECT_TRUE(g.getModelToWorldTransform().isEqualTo(TsGeMatrix3d::kIdentity));
        EXPECT_TRUE(g.pushModelTransform(TsGeMatrix3d::translation(TsGeVector3d(10, 0, 0))));
        // The scaling acts inside the translation: centre (1, 0, 0) and radius 1 become (2, 0, 0)
        // and 2, then move to (12, 0, 0).
        EXPECT_TRUE(g.pushModelTransform(TsGeMatrix3d::scaling(2)));
        d->subEntityTraits().setFillType(kTsGiFillNever);
        g.circle(TsGePoint3d(1, 0, 0), 1, TsGeVector3d(0, 0, 1));
        EXPECT_TRUE(g.popModelTransform());
        EXPECT_TRUE(g.popModelTransform());
        // After two pops only the base remains, and it still cannot be popped.
        EXPECT_FALSE(g.popModelTransform());
        return true;
    });
    Captured c;
    capture(entity, c);
    ASSERT_EQ(c.edges(), 1);
    box b;
    ASSERT_TRUE(get_body_box(c.record.body, b).ok());
    // Centre (12, 0, 0), radius 2.
    EXPECT_NEAR(b.low().x(), 10, 1e-6);
    EXPECT_NEAR(b.high().x(), 14, 1e-6);
    EXPECT_NEAR(b.high().y(), 2, 1e-6);
}

TEST(HlrCapture, ArcsBecomeFacesOnlyWithClosingLinesAndFill) {
    struct Case {
        TsGiArcType type;
        TsGiFillType fill;
        int faces;
        int edges;
    };
    // A simple arc is one edge; a sector adds two radii for 3 edges; a chord adds one line for 2.
    // A face appears only for a closed outline that is filled.
    const Case cases[] = {
        {kTsGiArcSimple, kTsGiFillAlways, 0, 1}, {kTsGiArcSimple, kTsGiFillNever, 0, 1},
        {kTsGiArcSector, kTsGiFillAlways, 1, 3}, {kTsGiArcSector, kTsGiFillNever, 0, 3},
        {kTsGiArcChord, kTsGiFillAlways, 1, 2},  {kTsGiArcChord, kTsGiFillNever, 0, 2},
    };
    for (const Case& k : cases) {
        TsDbCustomEntity entity([&](TsGiWorldDraw* d) {
            d->subEntityTraits().setFillType(k.fill);
            d->geometry().circularArc(TsGePoint3d(0, 0, 0), 3, TsGeVector3d(0, 0, 1),
                                      TsGeVector3d(1, 0, 0), 2.0, k.type);
            return true;
        });
        Captured c;
        capture(entity, c);
        EXPECT_EQ(c.faces(), k.faces) << k.type << " " << k.fill;
        EXPECT_EQ(c.edges(), k.edges) << k.type << " " << k.fill;
    }
}

TEST(HlrCapture, ShellFacesPlanarOrOutlinedAndMeshCells) {
    const TsGePoint3d flat[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const TsGePoint3d bent[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0.5}, {0, 1, 0}};
    // Each face is written as a vertex count followed by that many vertex indices.
    const std::int32_t faceList[5] = {4, 0, 1, 2, 3};
    struct Case {
        const TsGePoint3d* points;
        int faces;
        int edges;
    };
    // The bent quad has one corner raised by 0.5, so it is not planar and captures as its 4 edges
    // only.
    for (const Case& k : {Case{flat, 1, 4}, Case{bent, 0, 4}}) {
        TsDbCustomEntity entity([&](TsGiWorldDraw* d) {
            d->geometry().shell(4, k.points, 5, faceList);
            return true;
        });
        Captured c;
        capture(entity, c);
        EXPECT_EQ(c.faces(), k.faces);
        EXPECT_EQ(c.edges(), k.edges);
    }
    // A hole subtracted from the face before it.
    const TsGePoint3d ring[8] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0},
                                 {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}};
    // The negative count -4 marks the next four indices as a hole in the face before it, giving 4
    // outer plus 4 inner edges.
    const std::int32_t withHole[10] = {4, 0, 1, 2, 3, -4, 4, 5, 6, 7};
    TsDbCustomEntity holed([&](TsGiWorldDraw* d) {
        d->geometry().shell(8, ring, 10, withHole);
        return true;
    });
    Captured h;
    capture(holed, h);
    ASSERT_EQ(h.faces(), 1);
    EXPECT_EQ(h.edges(), 8);
    // A 3 x 2 grid: two cells; invisible edges go to the marked list.
    const TsGePoint3d grid[6] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
    std::uint8_t visibility[7] = {1, 1, 1, 1, 1, 0, 1};  // the middle column edge invisible
    TsGiEdgeData edges;
    edges.setVisibility(visibility);
    TsDbCustomEntity mesh([&](TsGiWorldDraw* d) {
        // 2 rows by 3 columns of points make 2 cells, and the 7 visibility entries cover the
        // grid's 7 edges.
        d->geometry().mesh(2, 3, grid, &edges);
        return true;
    });
    Captured m;
    capture(mesh, m);
    EXPECT_EQ(m.faces(), 2);
    EXPECT_EQ(m.record.markedEdges.count(), 2);  // one copy in each cell
}

TEST(HlrCapture, TextAndRaysCaptureNothing) {
    TsDbCustomEntity entity([](TsGiWorldDraw* d) {
        d->geometry().text(TsGePoint3d(), TsGeVector3d(0, 0, 1), TsGeVector3d(1, 0, 0), 1, 1, 0,
                           "hello");
        d->geometry().ray(TsGePoint3d(), TsGePoint3d(1, 0, 0));
        d->geometry().xline(TsGePoint3d(), TsGePoint3d(1, 0, 0));
        return true;
    });
    Captured c;
    capture(entity, c);
    // Text, rays and xlines produce no geometry, so there is no body and the status is
    // eNotApplicable.
    EXPECT_EQ(c.status, Tesk::eNotApplicable);
    EXPECT_EQ(c.record.body, nullptr);
}

TEST(HlrCapture, ViewportDrawingAddsToTheWorldDrawing) {
    Drawing d;
    auto* entity = new TsDbCustomEntity(
        [](TsGiWorldDraw* w) {
            const TsGePoint3d a[2] = {{0, 0, 0}, {1, 0, 0}};
            w->geometry().polyline(2, a);
            // Returning false makes the viewport callback run too, and its segment is added to the
            // world one, giving 2 distinct segments.
            return false;
        },
        [](TsGiViewportDraw* v) {
            TsGeVector3d dir = v->viewport().viewDir();
            // The viewport reports the view direction passed to runView below.
            EXPECT_EQ(dir, TsGeVector3d(0, 0, 1));
            const TsGePoint3d a[2] = {{0, 2, 0}, {1, 2, 0}};
            v->geometry().polyline(2, a);
        });
    OrvHlrCollector collector;
    collector.addEntity(d.add(entity));
    ASSERT_EQ(runView(collector, TsGePoint3d(), TsGeVector3d(0, 0, 1), kHlrDefaultControl),
              Tesk::eOk);
    EXPECT_EQ(distinctSegments(piecesOf(collector), isVisible), 2);
}

TEST(HlrCapture, TrianglesMakeOneSheet) {
    TsArray<TsGePoint3d> points;
    for (const TsGePoint3d& p :
         {TsGePoint3d(0, 0, 0), TsGePoint3d(1, 0, 0), TsGePoint3d(1, 1, 0), TsGePoint3d(0, 1, 0)}) {
        points.append(p);
    }
    TsArray<int> none;
    // An empty index list gives no body.
    EXPECT_EQ(createBodyFromTriangles(points, none), nullptr);
    TsArray<int> two;
    // Two triangles share the diagonal 0-2, so there are 4 sides plus the diagonal once, 5 edges.
    for (int i : {0, 1, 2, 0, 2, 3}) {
        two.append(i);
    }
    BODY* body = createBodyFromTriangles(points, two);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->faces().size(), 2u);
    EXPECT_EQ(body->edges().size(), 5u);  // the shared diagonal once
    // The body from createBodyFromTriangles is owned by the caller and deleted here.
    api_del_entity(body);
}

}  // namespace
