#include "hlr/OrvKernelOps.h"

#include <cmath>
#include <vector>

#include "hlr/OrvHiddenLineBase.h"
#include "platform/host/gi/TsGiDraw.h"

namespace {

BODY* copyBody(const BODY* body) {
    BODY* copy = nullptr;
    return api_copy_body(const_cast<BODY*>(body), copy).ok() ? copy : nullptr;
}

void deleteBody(BODY* body) {
    api_del_entity(body);
}

// The kernel moves bodies by similarities only: a rotation scaled uniformly, then a shift.
bool transformBody(BODY* body, const TsGeMatrix3d& m) {
    TsGePoint3d origin;
    TsGeVector3d x, y, z;
    m.getCoordSystem(origin, x, y, z);
    const double s = x.length();
    if (!(s > 0) || !std::isfinite(s)) {
        return false;
    }
    const double tol = 1e-9 * s * s;
    if (std::fabs(y.length() - s) > 1e-9 * s || std::fabs(z.length() - s) > 1e-9 * s ||
        std::fabs(x.dotProduct(y)) > tol || std::fabs(y.dotProduct(z)) > tol ||
        std::fabs(z.dotProduct(x)) > tol) {
        return false;
    }
    double r[3][3];
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            r[row][column] = m.entry[row][column] / s;
        }
    }
    const transf t(r, s, toKernel(origin.asVector()));
    if (!t.is_valid()) {
        return false;
    }
    return api_apply_transf(body, t).ok() && api_change_body_trans(body, nullptr).ok();
}

// Each edge as a polyline through points of its curve.
void drawBody(const BODY* body, TsGiWorldDraw* draw) {
    if (body == nullptr || draw == nullptr) {
        return;
    }
    for (EDGE* edge : body->edges()) {
        const curve* c = edge->geometry();
        if (c == nullptr) {
            continue;
        }
        const interval range = edge->param_range();
        const int steps = c->type() == STRAIGHT_TYPE ? 1 : 32;
        std::vector<TsGePoint3d> points;
        for (int i = 0; i <= steps; ++i) {
            points.push_back(
                toHost(c->eval_position(range.start_pt() + range.length() * i / steps)));
        }
        draw->geometry().polyline(static_cast<std::uint32_t>(points.size()), points.data());
    }
}

TsDbSubentId internalSubentId(const BODY* body, const ENTITY* entity) {
    if (body == nullptr || entity == nullptr) {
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

bool gInstalledByUs = false;

}  // namespace

const TsDbKernelOps& orvKernelOps() {
    static const TsDbKernelOps ops = {&copyBody, &deleteBody,       &transformBody,
                                      &drawBody, &internalSubentId, &deleteBulletins};
    return ops;
}

void orvInstallKernelOps() {
    if (tsdbKernelOps() == nullptr) {
        tsdbSetKernelOps(&orvKernelOps());
        gInstalledByUs = true;
    }
}

void orvUninstallKernelOps() {
    if (gInstalledByUs) {
        tsdbSetKernelOps(nullptr);
        gInstalledByUs = false;
    }
}
