#include <algorithm>
#include <cmath>

#include "modeler/display/HiddenLineState.h"
#include "modeler/geometry/IntInterval3d.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// Depths closer than this are one surface: the grid's rounding of two faces through one point.
constexpr long double kDepthTolerance = 1000;
// A point this close above or below a boundary edge lies on it.
constexpr long double kBoundaryTolerance = 10;

int roundHalfAway(long double v) {
    return static_cast<int>(v < 0 ? -std::floor(-v + 0.5L) : std::floor(v + 0.5L));
}

// The verdict for a point whose position on the face (1 vertex, 2 boundary, 3 inside) is known
// and whose face depth there is depth.
int verdict(int position, bool faceInFront, long double depth, int z) {
    if (faceInFront || depth > z + kDepthTolerance) {
        return position;
    }
    if (std::fabs(depth - z) <= kDepthTolerance) {
        return -position;
    }
    return 0;
}

}  // namespace

ViewSpaceInverse& lastViewSpaceInverse() {
    static ViewSpaceInverse inverse;
    return inverse;
}

int faceTest(int x, int y, int z, const Face* face, int* depthOut) {
    const Edge* const start = face->edgeLoop();
    if (start == nullptr) {
        return 0;
    }
    const IntInterval3d* box = face->projInterval();
    // A face entirely in front of the point needs no depth at the point.
    const bool faceInFront =
        depthOut == nullptr && box != nullptr && box->lower.z > z + kDepthTolerance;
    bool haveCrossing = false;
    long double lowY = 0, lowZ = 0, highY = 0, highZ = 0;
    int above = 0;
    const Edge* e = start;
    do {
        const IntPoint3d& a = e->vertex()->projPoint();
        const IntPoint3d& b = e->next()->vertex()->projPoint();
        if (a.x == x && a.y == y) {
            if (depthOut != nullptr) {
                *depthOut = a.z;
            }
            return verdict(1, faceInFront, a.z, z);
        }
        if (a.x == b.x) {
            // A vertical boundary edge only matters when the point lies on it.
            if (a.x == x && y >= std::min(a.y, b.y) && y <= std::max(a.y, b.y)) {
                const long double depth =
                    a.z + static_cast<long double>(y - a.y) * (b.z - a.z) / (b.y - a.y);
                if (depthOut != nullptr) {
                    *depthOut = roundHalfAway(depth);
                }
                return verdict(2, faceInFront, depth, z);
            }
        } else if (x >= std::min(a.x, b.x) && x <= std::max(a.x, b.x)) {
            const long double t = static_cast<long double>(x - a.x) / (b.x - a.x);
            const long double cy = a.y + t * (static_cast<long double>(b.y) - a.y);
            const long double cz = a.z + t * (static_cast<long double>(b.z) - a.z);
            if (std::fabs(cy - y) <= kBoundaryTolerance) {
                if (depthOut != nullptr) {
                    *depthOut = roundHalfAway(cz);
                }
                return verdict(2, faceInFront, cz, z);
            }
            if (!haveCrossing || cy < lowY) {
                lowY = cy;
                lowZ = cz;
            }
            if (!haveCrossing || cy > highY) {
                highY = cy;
                highZ = cz;
            }
            haveCrossing = true;
            // Half-open in x, so that a vertex on the line counts once.
            if ((a.x <= x) != (b.x <= x) && cy > y) {
                ++above;
            }
        }
        e = e->next();
    } while (e != start);
    if (above % 2 == 0) {
        return 0;
    }
    if (faceInFront) {
        return 3;
    }
    // The face is planar, so its depth runs linearly along the vertical line.
    const long double depth =
        highY > lowY ? lowZ + (y - lowY) * (highZ - lowZ) / (highY - lowY) : highZ;
    if (depthOut != nullptr) {
        *depthOut = roundHalfAway(depth);
    }
    return verdict(3, false, depth, z);
}

}  // namespace Facetron
