// A Boolean's result, and a primitive, remember that they are sound, with their volume, so that
// the next operation on them skips the walk that checks them. Results must not depend on that, and
// every change to the body must make it forget.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "modeler/geometry/Interval3d.h"
#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Plane.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/geometry/Vector3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

#include "tests/support/BooleanTestSupport.h"

using namespace Facetron;
using booltest::printed;

namespace {

constexpr double kPi = 3.14159265358979323846;

Body drill(double x, double y, double r, int n) {
    return Body::cylinder(Line3d(Point3d(x, y, -1), Vector3d(0, 0, 12)), r, n);
}

// The box of the listed vertices, moved out as a body's box is.
Interval3d vertexBox(const Body& b) {
    Interval3d box;
    for (const Vertex* v = b.vertexList(); v != nullptr; v = v->next()) {
        box += v->point();
    }
    box.enlarge(10.0 * gEpsAbs);
    return box;
}

// The area of the regular n-gon inscribed in a circle of radius r.
double polygonArea(double r, int n) {
    return 0.5 * n * r * r * std::sin(2.0 * kPi / n);
}

// A plate drilled hole by hole (holes in rows, so that facets of a new hole line up with the
// holes before it along the plate's long loop), a boss added and pocketed, then cut by a plane.
// forget: every intermediate result is told it changed before it is used again, so that each
// operation checks it in full; forgetTools: so is every primitive it is machined with.
struct Step {
    Body part;
    std::vector<double> volumes;
    std::vector<double> knownVolumes;
    std::vector<bool> known;
    std::vector<std::string> prints;
};

Step machinedPart(bool forget, bool forgetTools) {
    Step s;
    auto tool = [forgetTools](Body b) {
        if (forgetTools) {
            b.modified();
        }
        return b;
    };
    s.part = tool(Body::box(Point3d(0, 0, 0), Vector3d(100, 60, 10)));
    auto record = [&]() {
        s.known.push_back(s.part.isKnownSound());
        s.knownVolumes.push_back(s.part.knownVolume());
        s.volumes.push_back(s.part.volume());
        s.prints.push_back(printed(s.part));
        if (forget) {
            s.part.modified();
        }
    };
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 3; ++j) {
            s.part -= tool(drill(8.0 + 14.0 * i, 10.0 + 20.0 * j, 3.0, 64));
            record();
        }
    }
    // A cavity that meets no face: every face of the plate lies far from it, and the cavity's
    // faces are classified by rays against the plate.
    s.part -= tool(Body::box(Point3d(40, 18, 3), Vector3d(4, 4, 4)));
    record();
    s.part += tool(Body::cylinder(Line3d(Point3d(92, 30, 10), Vector3d(0, 0, 10)), 6.0, 32));
    record();
    s.part -= tool(Body::box(Point3d(90, 20, 5), Vector3d(20, 20, 20)));
    record();
    s.part *= tool(Body::box(Point3d(-1, -1, -1), Vector3d(99, 62, 30)));
    record();
    s.part.section(Plane(Point3d(50, 30, 3), Vector3d(0.1, -0.2, 1.0) * (1.0 / std::sqrt(1.05))));
    record();
    return s;
}

TEST(BooleanKnownSound, ChainedResultsDoNotDependOnTheSkippedCheck) {
    const Step fast = machinedPart(false, false);
    const Step full = machinedPart(true, false);
    const Step fullTools = machinedPart(true, true);
    EXPECT_EQ(printed(fast.part), printed(full.part));
    EXPECT_EQ(printed(fast.part), printed(fullTools.part));
    ASSERT_EQ(fast.volumes.size(), full.volumes.size());
    ASSERT_EQ(fast.volumes.size(), fullTools.volumes.size());
    for (size_t i = 0; i < fast.volumes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fast.volumes[i], full.volumes[i]);
        EXPECT_EQ(fast.volumes[i], fullTools.volumes[i]);
        // Every intermediate body too: a difference in order shows first where it arises.
        EXPECT_TRUE(fast.prints[i] == full.prints[i]);
        EXPECT_TRUE(fast.prints[i] == fullTools.prints[i]);
        // The remembered volume is the one the mass properties find.
        EXPECT_TRUE(fast.known[i]);
        EXPECT_NEAR(fast.knownVolumes[i], fast.volumes[i], 1e-9 * fast.volumes[i]);
    }
    // The eighteen holes, each a 64-gon prism through the 10 mm plate.
    EXPECT_NEAR(fast.volumes[17], 100.0 * 60.0 * 10.0 - 18 * 10.0 * polygonArea(3.0, 64), 1e-6);
    // The cavity, a 4 mm cube.
    EXPECT_NEAR(fast.volumes[18], fast.volumes[17] - 64.0, 1e-6);
    EXPECT_TRUE(fast.part.isValid());
}

// A drilled block: its clean-up found every vertex used by three loop edges or more, which the
// result remembers.
Body drilledBlock() {
    Body part = Body::box(Point3d(0, 0, 0), Vector3d(4, 2, 1));
    part -= Body::cylinder(Line3d(Point3d(1, 1, -1), Vector3d(0, 0, 3)), 0.5, 12);
    return part;
}

TEST(BooleanKnownSound, CleanUpOfAChainMatchesAFullCleanUp) {
    // The clean-up after an operation on a remembered result looks only at the faces the
    // operation reached; it must leave what a clean-up of the whole body leaves. Each case runs
    // once on the remembered results and once with every operand forgotten first.
    struct Case {
        const char* name;
        std::function<Body(Body&)> apply;
    };
    auto block = [](double x, double y, double z, double dx, double dy, double dz) {
        return Body::box(Point3d(x, y, z), Vector3d(dx, dy, dz));
    };
    const Case cases[] = {
        // Coplanar faces merge across the seam; the seam's ends become collinear pairs.
        {"flush block added", [&](Body& b) { return b + block(4, 0, 0, 2, 2, 1); }},
        {"flush block added to the other operand",
         [&](Body& b) {
             Body other = block(4, 0, 0, 2, 2, 1);
             return other + b;
         }},
        {"narrower flush block added", [&](Body& b) { return b + block(4, 0, 0, 1, 1, 1); }},
        {"block on top, flush with two sides",
         [&](Body& b) { return b + block(2, 0, 1, 1, 2, 1); }},
        {"end cut off", [&](Body& b) { return b - block(3, -1, -1, 2, 4, 3); }},
        {"slot across", [&](Body& b) { return b - block(2.5, -1, 0.5, 0.5, 4, 1); }},
        {"step cut, then the step filled",
         [&](Body& b) {
             Body cut = b - block(3, -1, 0.5, 2, 4, 1);
             return cut + block(3, 0, 0.5, 1, 2, 0.5);
         }},
        {"second hole",
         [](Body& b) {
             return b - Body::cylinder(Line3d(Point3d(3, 1, -1), Vector3d(0, 0, 3)), 0.5, 12);
         }},
        {"kept half", [&](Body& b) { return b * block(-1, -1, -1, 3, 4, 3); }},
        // The body grows where only the new operand's faces reach.
        {"block standing on top", [&](Body& b) { return b + block(2.5, 0.5, 1, 1, 1, 0.75); }},
        {"post through, out on both sides",
         [&](Body& b) { return b + block(2.5, 0.5, -0.5, 1, 1, 2.25); }},
        // The highest point is on faces the second operation does not reach.
        {"post at one end, the other end cut off",
         [&](Body& b) {
             Body post = b + block(0.25, 0.25, 1, 0.5, 0.5, 1);
             return post - block(3, -1, -1, 2, 4, 4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Body kept = drilledBlock();
        ASSERT_TRUE(kept.hasNoLoneVertex());
        Body forgotten = drilledBlock();
        forgotten.modified();
        ASSERT_FALSE(forgotten.hasNoLoneVertex());
        const Body fast = c.apply(kept);
        const Body full = c.apply(forgotten);
        EXPECT_TRUE(printed(fast) == printed(full));
        EXPECT_EQ(fast.hasNoLoneVertex(), full.hasNoLoneVertex());
        EXPECT_TRUE(fast.isValid());
        // The box the clean-up leaves is the box of the vertices, to the bit, however it was
        // gathered.
        const Interval3d box = vertexBox(fast);
        for (const Body* b : {&fast, &full}) {
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(b->interval().lower[i], box.lower[i]);
                EXPECT_EQ(b->interval().upper[i], box.upper[i]);
            }
        }
    }
}

TEST(BooleanKnownSound, NoLoneVertexIsRememberedOnlyWhileSound) {
    Body part = drilledBlock();
    ASSERT_TRUE(part.hasNoLoneVertex());
    EXPECT_TRUE(part.copy().hasNoLoneVertex());
    // Turning the faces round uses each vertex as often as before.
    Body turned = part.copy();
    turned.negate();
    EXPECT_TRUE(turned.hasNoLoneVertex());
    Body moved = part.copy();
    moved.translate(Vector3d(1, 0, 0));
    EXPECT_FALSE(moved.hasNoLoneVertex());
    Body told = part.copy();
    told.setKnownSound(told.knownVolume());
    EXPECT_FALSE(told.hasNoLoneVertex());
    // A clean-up that joined collinear edges does not say that none are left.
    Body joined = part + Body::box(Point3d(4, 0, 0), Vector3d(2, 2, 1));
    EXPECT_TRUE(joined.isKnownSound());
    EXPECT_FALSE(joined.hasNoLoneVertex());
    // A primitive as made was never cleaned up.
    EXPECT_FALSE(Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1)).hasNoLoneVertex());
}

Body knownSoundBody() {
    Body a = Body::box(Point3d(0, 0, 0), Vector3d(2, 2, 2));
    Body b = Body::box(Point3d(1, 1, 1), Vector3d(2, 2, 2));
    return a + b;
}

TEST(BooleanKnownSound, EveryChangeForgetsAndCopiesRemember) {
    struct Case {
        const char* name;
        std::function<Body(Body&)> apply;
        bool stillKnown;
        double volumeFactor;
    };
    const Case cases[] = {
        {"copy", [](Body& b) { return b.copy(); }, true, 1.0},
        {"transfer", [](Body& b) { return Body(b); }, true, 1.0},
        {"negate", [](Body& b) { return Body(b.negate()); }, true, -1.0},
        {"negate twice", [](Body& b) { return Body(b.negate().negate()); }, true, 1.0},
        {"translate", [](Body& b) { return Body(b.translate(Vector3d(1, 0, 0))); }, false, 0},
        {"mirror",
         [](Body& b) { return Body(b.mirror(Plane(Point3d(0, 0, 0), Vector3d(1, 0, 0)))); }, false,
         0},
        {"modified",
         [](Body& b) {
             b.modified();
             return Body(b);
         },
         false, 0},
        {"vertex added",
         [](Body& b) {
             new Vertex(Point3d(9, 9, 9), &b);
             return Body(b);
         },
         false, 0},
        {"face list replaced",
         [](Body& b) {
             b.setFaceList(b.faceList());
             return Body(b);
         },
         false, 0},
        {"combined",
         [](Body& b) {
             Body other = Body::box(Point3d(10, 0, 0), Vector3d(1, 1, 1));
             return b.combine(other);
         },
         false, 0},
        {"triangulated",
         [](Body& b) {
             b.triangulateAllFaces();
             return Body(b);
         },
         false, 0},
        {"coplanar faces merged",
         [](Body& b) {
             b.mergeCoplanarEntities();
             return Body(b);
         },
         false, 0},
        {"emptied",
         [](Body& b) {
             b.init(true);
             return Body(b);
         },
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Body b = knownSoundBody();
        ASSERT_TRUE(b.isKnownSound());
        const double volume = b.knownVolume();
        EXPECT_NEAR(volume, 15.0, 1e-9);
        Body r = c.apply(b);
        EXPECT_EQ(r.isKnownSound(), c.stillKnown);
        if (c.stillKnown) {
            EXPECT_EQ(r.knownVolume(), c.volumeFactor * volume);
        }
    }
}

TEST(BooleanKnownSound, OnlyAFullyCheckedResultIsKnown) {
    // A union with an empty body (given back without any walk), a restored body and a negated
    // operand's result are not known to be sound.
    Body a = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    a.modified();
    Body empty;
    EXPECT_FALSE((a + empty).isKnownSound());

    Body known = knownSoundBody();
    const char* const path = "known_sound_test.body";
    FILE* out = std::fopen(path, "wb");
    ASSERT_NE(out, nullptr);
    known.save(out);
    std::fclose(out);
    FILE* in = std::fopen(path, "rb");
    ASSERT_NE(in, nullptr);
    const Body restored = Body::restore(in);
    std::fclose(in);
    std::remove(path);
    EXPECT_FALSE(restored.isKnownSound());
    EXPECT_TRUE(known.isKnownSound());

    Body c = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    Body d = Body::box(Point3d(0.5, 0, 0), Vector3d(1, 1, 1));
    EXPECT_FALSE((c + (-d)).isKnownSound());
}

}  // namespace
