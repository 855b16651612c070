#ifndef FACETRON_CONSTRUCTION_REVOLUTIONSURFACE_H
#define FACETRON_CONSTRUCTION_REVOLUTIONSURFACE_H

#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Plane.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/geometry/Vector3d.h"
#include "modeler/topology/Surface.h"

namespace Facetron {

class Body;

// A surface swept by a curve turning about an axis: the common part of spheres, cylinders,
// cones and tori. The axis direction is a unit vector, and startDir the unit reference
// direction perpendicular to it, after construction and after every transformation.
class RevolutionSurface : public Surface {
public:
    // Null axis and start direction, in no body; restore fills it.
    RevolutionSurface();
    // Keeps the part of startDir perpendicular to the axis; registers with body when given.
    RevolutionSurface(const Line3d& axis, const Vector3d& startDir, Body* body);

    const Line3d& axis() const { return axis_; }
    const Vector3d& startDir() const { return startDir_; }

    // Moves axis and start direction; every kind but kRigid renormalises them. Always true.
    bool transform(const Transf3d& t, Transf3d::Type type, const Vector3d& v) override;
    // The type word, then the axis point, axis direction and start direction.
    void save(SaveRestoreCallback* cb) const override;
    // Reads what save wrote after the type word, as read.
    void restore(SaveRestoreCallback* cb) override;

protected:
    // How much t lengthens a unit vector across the axis; 1 for a rigid motion.
    double scaleAcrossAxis(const Transf3d& t, Transf3d::Type type) const;
    // How far along the axis direction, from the axis point, a plane across the axis lies;
    // false when the plane's normal is not parallel to the axis.
    bool axisParameterOfPlane(const Plane& plane, double& t) const;
    // The two lines every revolution report starts with after its title: the axis point
    // under the given label, then the axis direction.
    void printAxis(FILE* file, const char* pointLabel) const;

    Line3d axis_;
    Vector3d startDir_;
};

}  // namespace Facetron

#endif
