/*
 * Installs the kernel and exercises TsDbBody around a kernel wire. The test covers subentity ids
 * of its edges and a transformed copy that owns a separate kernel body and draws at the moved
 * place. It also checks that a non-similarity transform is refused. tsdbInstallKernel must come
 * before any body is made; the scope block destroys the body before tsdbSetKernelOps(nullptr)
 * removes the kernel.
 */
#include <gtest/gtest.h>

#include "platform/host/db/TsDbKernelBody.h"
#include "platform/host/db/TsDbServices.h"
#include "platform/host/kernel/TsDbKernelInstall.h"
#include "platform/kernel/KernelApi.h"
#include "platform/kernel/KernelEntities.h"
#include "tests/platform/host/support/RecordingDraw.h"

namespace {

// An open wire of two straight edges: (0,0,0)-(1,0,0)-(1,2,0).
BODY* makeWire() {
    const position points[3] = {position(0, 0, 0), position(1, 0, 0), position(1, 2, 0)};
    BODY* wire = nullptr;
    EXPECT_TRUE(api_make_wire(3, points, wire).ok());
    return wire;
}

TEST(TsDbKernelInstallTest, SolidsCopyMoveDrawAndNumberTheirKernelBodies) {
    tsdbInstallKernel();
    {
        TsDbBody body;
        body.setBody(makeWire());
        ASSERT_NE(body.body(), nullptr);
        const std::vector<EDGE*> edges = body.body()->edges();
        ASSERT_EQ(edges.size(), 2u);
        EXPECT_EQ(body.internalSubentId(edges[1]), TsDbSubentId(2, 2));
        // A null edge maps to the default subentity id.
        EXPECT_EQ(body.internalSubentId(nullptr), TsDbSubentId());

        // A copy moved by a similarity: its ends move, the original's stay.
        const TsGeMatrix3d move = TsGeMatrix3d::translation({10, 0, 0}) *
                                  TsGeMatrix3d::rotation(1.5707963267948966, {0, 0, 1}) *
                                  TsGeMatrix3d::scaling(2);
        TsDbEntity* copy = nullptr;
        ASSERT_EQ(body.getTransformedCopy(move, copy), Tesk::eOk);
        TsDbBody* moved = TsDbBody::cast(copy);
        // The copy must hold its own kernel body, or moving it would move the original too.
        ASSERT_NE(moved->body(), body.body());
        RecordingDraw draw;
        moved->worldDraw(&draw);
        // One draw call per edge of the two-edge wire.
        ASSERT_EQ(draw.calls().size(), 2u);
        std::vector<TsGePoint3d> ends;
        for (const RecordedCall& c : draw.calls()) {
            ends.insert(ends.end(), c.points.begin(), c.points.end());
        }
        // (1, 2, 0) doubled and turned by 90 degrees about Z is (-4, 2, 0), then moved by 10.
        bool found = false;
        for (const TsGePoint3d& p : ends) {
            found = found || p.isEqualTo(TsGePoint3d(6, 2, 0), TsGeTol(1e-9, 1e-9));
        }
        EXPECT_TRUE(found);
        EXPECT_NEAR(edges[1]->end_pos().x(), 1, 1e-12) << "the original stays";
        // A single off-diagonal entry makes a shear, which is not a similarity.
        TsGeMatrix3d shear;
        shear.entry[0][1] = 1;
        EXPECT_EQ(moved->transformBy(shear), Tesk::eInvalidInput)
            << "the kernel takes similarities";
        // getTransformedCopy hands the new entity to the caller, who deletes it.
        delete copy;
        tsdbAcisDeleteModelerBulletins();
    }
    tsdbSetKernelOps(nullptr);
}

}  // namespace
