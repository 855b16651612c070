#include <algorithm>
#include <cmath>

#include "modeler/boolean/BooleanEngine.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Plane.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Color.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

// The box face perpendicular to axis k at the given bound: its vertices all lie there.
Face* boxFaceAt(const Body& box, int k, double bound) {
    for (Face* f = box.faceList(); f != nullptr; f = f->next()) {
        bool all = true;
        Edge* e = f->edgeLoop();
        do {
            all = all && e->vertex()->point()[k] == bound;
            e = e->next();
        } while (e != f->edgeLoop());
        if (all) {
            return f;
        }
    }
    return nullptr;
}

// Section mode lasts exactly as long as the difference, also when it fails.
struct SectionMode {
    explicit SectionMode(Face* f) { BooleanEngine::instance().setSectionFace(f); }
    ~SectionMode() { BooleanEngine::instance().setSectionFace(nullptr); }
};

}  // namespace

void Body::section(const Plane& plane) {
    if (std::fabs(plane.normal.length() - 1.0) >= 1e-10) {
        throw eBadPlane;
    }
    // Nothing to cut; an empty body's interval is no box to build on.
    if (isNull()) {
        return;
    }
    Interval3d region = interval();
    region.enlarge(10000.0 * gEpsAbs);
    Body box = Body::box(region.lower, region.upper - region.lower);
    box.setColor(gDefaultColor);

    // The box face across the dominant axis of the normal, on the side it points to, moves
    // onto the plane; the opposite face moves beyond everything, so that the box fills the
    // far side of the plane within the enlarged interval.
    const Vector3d& n = plane.normal;
    const int k = n.dominantAxis();
    const int i = (k + 1) % 3, j = (k + 2) % 3;
    const bool positive = n[k] > 0.0;
    Face* const cap = boxFaceAt(box, k, positive ? region.upper[k] : region.lower[k]);
    Face* const far = boxFaceAt(box, k, positive ? region.lower[k] : region.upper[k]);
    double least = kMaxReal, greatest = kMinReal;
    Edge* e = cap->edgeLoop();
    do {
        Vertex* const v = e->vertex();
        Point3d p = v->point();
        p[k] = -(n[i] * p[i] + n[j] * p[j] + plane.d) / n[k];
        v->setPoint(p);
        least = std::min(least, p[k]);
        greatest = std::max(greatest, p[k]);
        e = e->next();
    } while (e != cap->edgeLoop());
    const double extent = region.upper[k] - region.lower[k];
    const double beyond = positive ? std::min(region.lower[k], least) - 0.01 * extent
                                   : std::max(region.upper[k], greatest) + 0.01 * extent;
    e = far->edgeLoop();
    do {
        Point3d p = e->vertex()->point();
        p[k] = beyond;
        e->vertex()->setPoint(p);
        e = e->next();
    } while (e != far->edgeLoop());
    box.deleteFaceIntervalsAndPlanes();
    box.modified();

    const SectionMode mode(cap);
    *this = boolOper(box, eDifference);
}

Body& Body::operator-=(const Plane& plane) {
    section(plane);
    return *this;
}

Body Body::operator-(const Plane& plane) {
    section(plane);
    return *this;
}

}  // namespace Facetron
