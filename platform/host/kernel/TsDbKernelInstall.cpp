#include "platform/host/kernel/TsDbKernelInstall.h"

#include <cmath>
#include <vector>

#include "platform/host/db/TsDbKernelBody.h"
#include "platform/host/gi/TsGiDraw.h"
#include "platform/kernel/KernelApi.h"
#include "platform/kernel/KernelCurves.h"
#include "platform/kernel/KernelEntities.h"

namespace {

BODY* copyBody(const BODY* body) {
    BODY* copy = nullptr;
    return api_copy_body(const_cast<BODY*>(body), copy).ok() ? copy : nullptr;
}

void deleteBody(BODY* body) {
    api_del_entity(body);
}

// The kernel moves bodies by similarities only: a rotation (or mirror), one scale, a shift.
bool transformBody(BODY* body, const TsGeMatrix3d& m) {
    if (!m.isUniScaledOrtho()) {
        return false;
    }
    const double s = m.scale();
    double rotation[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            rotation[i][j] = m.entry[i][j] / s;
        }
    }
    const transf t(rotation, s, vector(m.entry[0][3], m.entry[1][3], m.entry[2][3]));
    return t.is_valid() && api_apply_transf(body, t).ok();
}

// Each edge as a polyline through points of its curve: straight edges by their ends, curved
// ones by 32 chords.
void drawBody(const BODY* body, TsGiWorldDraw* draw) {
    for (const EDGE* edge : body->edges()) {
        if (edge->is_degenerate()) {
            continue;
        }
        const int chords = dynamic_cast<const straight*>(edge->geometry()) != nullptr ? 1 : 32;
        const interval range = edge->param_range();
        std::vector<TsGePoint3d> points;
        for (int i = 0; i <= chords; ++i) {
            const position p =
                edge->geometry()->eval_position(range.start_pt() + range.length() * i / chords);
            points.emplace_back(p.x(), p.y(), p.z());
        }
        draw->geometry().polyline(static_cast<std::uint32_t>(points.size()), points.data());
    }
}

// Edges are numbered (2, i) and faces (1, i), 1-based, in the body's walk order.
TsDbSubentId internalSubentId(const BODY* body, const ENTITY* entity) {
    if (entity == nullptr) {
        return TsDbSubentId();
    }
    if (entity->kind() == EntityKind::edge) {
        const std::vector<EDGE*> edges = body->edges();
        for (size_t i = 0; i < edges.size(); ++i) {
            if (edges[i] == entity) {
                return TsDbSubentId(2, static_cast<std::int64_t>(i + 1));
            }
        }
    } else if (entity->kind() == EntityKind::face) {
        const std::vector<FACE*> faces = body->faces();
        for (size_t i = 0; i < faces.size(); ++i) {
            if (faces[i] == entity) {
                return TsDbSubentId(1, static_cast<std::int64_t>(i + 1));
            }
        }
    }
    return TsDbSubentId();
}

// The kernel keeps no records of past operations.
void deleteBulletins() {}

}  // namespace

void tsdbInstallKernel() {
    TsDbKernelOps ops{};
    ops.copyBody = &copyBody;
    ops.deleteBody = &deleteBody;
    ops.transformBody = &transformBody;
    ops.drawBody = &drawBody;
    ops.internalSubentId = &internalSubentId;
    ops.deleteBulletins = &deleteBulletins;
    tsdbSetKernelOps(&ops);
}
