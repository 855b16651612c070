/*
 * Tests colour setting on faces and bodies, and Face::paint spreading a colour across neighbouring
 * faces. setColor's two flags extend the colour to the loop's edges and then to their partners.
 * paint is tried with its stop-at-approximation and stop-at-bridge options on a cylinder and on a
 * cube with a split top.
 */
#include <gtest/gtest.h>

#include <vector>

#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "tests/modeler/topology/EditingTestBodies.h"

namespace Facetron {
namespace {

using editing::cube;
using editing::frustum;

constexpr Color kRed = static_cast<Color>(12);

// Takes edgeCount steps from the head instead of waiting for the ring to close.
std::vector<Edge*> loopEdges(const Face* f) {
    std::vector<Edge*> out;
    Edge* e = f->edgeLoop();
    for (int i = 0, n = f->edgeCount(); i < n; ++i, e = e->next()) {
        out.push_back(e);
    }
    return out;
}

TEST(FaceColor, EdgesAndPartnersOnlyWhenAsked) {
    Body b = cube();
    Face* f = b.faceList();
    f->setColor(kRed);
    EXPECT_EQ(f->color(), kRed);
    for (Edge* e : loopEdges(f)) {
        EXPECT_EQ(e->color(), gDefaultColor);
    }
    // The first flag colours the edges of f's loop, and the partners stay unchanged until the
    // second flag is set.
    f->setColor(kRed, true, false);
    for (Edge* e : loopEdges(f)) {
        EXPECT_EQ(e->color(), kRed);
        EXPECT_EQ(e->partner()->color(), gDefaultColor);
    }
    f->setColor(kRed, true, true);
    for (Edge* e : loopEdges(f)) {
        EXPECT_EQ(e->partner()->color(), kRed);
    }
}

TEST(BodyColor, EveryFaceAndEdge) {
    Body b = cube();
    b.setColor(kRed);
    for (const Face* f = b.faceList(); f != nullptr; f = f->next()) {
        EXPECT_EQ(f->color(), kRed);
        for (Edge* e : loopEdges(f)) {
            EXPECT_EQ(e->color(), kRed);
        }
    }
}

TEST(FacePaint, SpreadsOverTheSmoothSideOfACylinder) {
    for (bool stopAtApprox : {false, true}) {
        SCOPED_TRACE(stopAtApprox);
        std::vector<Face*> faces;
        Body b = frustum(12, 1.0, 1.0, 2.0, &faces);
        // Faces 0 and 1 are the planar ends and 2 onward the sides. Stopping at approximation
        // paints only face 5, and otherwise the colour covers every side face.
        faces[5]->paint(b, kRed, stopAtApprox, false);
        for (size_t i = 0; i < faces.size(); ++i) {
            const bool painted = i == 5 || (i >= 2 && !stopAtApprox);
            EXPECT_EQ(faces[i]->color(), painted ? kRed : gDefaultColor) << i;
            if (i < 2) {
                // The planar ends keep their colour; their rim edges take it from the side.
                for (Edge* e : loopEdges(faces[i])) {
                    // An end face's rim edge is expected red exactly when the side face across it
                    // was painted.
                    const bool besidePainted = e->partner()->face()->color() == kRed;
                    EXPECT_EQ(e->color(), besidePainted ? kRed : gDefaultColor);
                }
            } else if (painted) {
                for (Edge* e : loopEdges(faces[i])) {
                    EXPECT_EQ(e->color(), kRed);
                    EXPECT_EQ(e->partner()->color(), kRed);
                }
            }
        }
    }
}

TEST(FacePaint, CrossesBridgesUnlessTold) {
    // A cube whose top is two coplanar halves joined by bridge edges.
    const std::vector<Point3d> pts = {{0, 0, 0},   {1, 0, 0},   {1, 1, 0},   {0, 1, 0},
                                      {0, 0, 1},   {1, 0, 1},   {1, 1, 1},   {0, 1, 1},
                                      {0.5, 0, 1}, {0.5, 1, 1}, {0.5, 0, 0}, {0.5, 1, 0}};
    std::vector<Face*> faces;
    Body b = polyhedron(pts,
                        {{0, 3, 11, 2, 1, 10},
                         {4, 8, 9, 7},
                         {8, 5, 6, 9},
                         {0, 10, 1, 5, 8, 4},
                         {2, 11, 3, 7, 9, 6},
                         {0, 4, 7, 3},
                         {1, 2, 6, 5}},
                        &faces);
    b.setAEFAndBEFFlags();
    for (bool stopAtBridge : {true, false}) {
        for (Face* f = b.faceList(); f != nullptr; f = f->next()) {
            // Each round resets every face and its edges, so the second paint starts from default
            // colours.
            f->setColor(gDefaultColor, true, false);
        }
        faces[1]->paint(b, kRed, false, stopAtBridge);
        EXPECT_EQ(faces[1]->color(), kRed);
        // Faces 1 and 2 are the two top halves. With stopAtBridge the colour stays on face 1, and
        // either way the other faces stay default.
        EXPECT_EQ(faces[2]->color(), stopAtBridge ? gDefaultColor : kRed);
        for (size_t i = 3; i < faces.size(); ++i) {
            EXPECT_EQ(faces[i]->color(), gDefaultColor);
        }
    }
}

}  // namespace
}  // namespace Facetron
