#ifndef FACETRON_CONSTRUCTION_SWEEPPROFILE_H
#define FACETRON_CONSTRUCTION_SWEEPPROFILE_H

#include <memory>

#include "modeler/construction/PolygonVertexData.h"
#include "modeler/geometry/Plane.h"
#include "modeler/geometry/Point3d.h"

namespace Facetron {

class Body;
class Curve;

// A profile polygon expanded for a sweep: its facet points, for each the record of the arc the
// segment from it follows (null when straight), and its plane.
struct SweepProfile {
    std::unique_ptr<Point3d[]> points;
    std::unique_ptr<PolygonVertexData*[]> data;
    int count = 0;
    Plane plane;

    // The plane from the given normal, or the best-fit plane when it is null; throws
    // eBadNormal when that is not of unit length.
    static Plane profilePlane(const Point3d* points, int n, const Vector3d& normal);
    // Expands (points, data, n) about plane's normal (the errors of the expansion).
    void expand(const Point3d* p, PolygonVertexData** d, int n, const Plane& plane);
};

// The curves a profile body's face constructor stores in the records belong to that local
// body, which the sweeps built on the path extrusion drop: on leaving, the records forget
// them rather than keep pointers to freed objects.
class ProfileRecordsOfLocalBody {
public:
    ProfileRecordsOfLocalBody(PolygonVertexData** data, int n) : data_(data), n_(n) {}
    ~ProfileRecordsOfLocalBody();
    ProfileRecordsOfLocalBody(const ProfileRecordsOfLocalBody&) = delete;
    ProfileRecordsOfLocalBody& operator=(const ProfileRecordsOfLocalBody&) = delete;

private:
    PolygonVertexData** data_;
    int n_;
};

// Six times the volume enclosed by the body's faces (fans from each loop head), by which a
// freshly built body learns whether its faces point out of the material.
double sixfoldVolume(const Body& body);

// Turns every face of the body over.
void turnFacesOver(Body& body);

// The curve of the facet edges of an arc moved by offset: the record's circle carried along.
Curve* movedCircleCurve(const PolygonVertexData& record, const Vector3d& offset, Body* body);

}  // namespace Facetron

#endif
