#ifndef FACETRON_TOPOLOGY_SURFACE_H
#define FACETRON_TOPOLOGY_SURFACE_H

#include <cstdio>

#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Plane.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/SaveRestoreCallback.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/geometry/Vector3d.h"
#include "modeler/topology/Entity.h"

namespace Facetron {

class Body;
struct Circle3d;

// The exact smooth shape that a group of facets approximates. A body keeps its surfaces in a
// singly linked list; faces point to the surface they belong to.
class Surface : public Entity {
public:
    // Stored in the saved form: the numbers never change.
    enum Type { kUnspecified = 0, kCylinder = 1, kCone = 2, kSphere = 3, kTorus = 4 };

    // Pushes the new surface at the front of the body's list when a body is given. The body
    // then owns it, so a subclass constructor must not throw once this one has run: check the
    // arguments first (for example in a helper called from the initialiser list).
    explicit Surface(Body* body = nullptr);
    // Copies flags, tag, index and next; the copy is in no list until someone links it.
    Surface(const Surface&) = default;
    Surface& operator=(const Surface&) = default;

    Tag tag() const { return tag_; }
    void setTag(Tag t) { tag_ = t; }
    void* tagPointer() const { return reinterpret_cast<void*>(tag_); }
    void setTagPointer(const void* p) { tag_ = reinterpret_cast<Tag>(p); }
    int index() const { return index_; }
    void setIndex(int i) { index_ = i; }
    Surface* next() const { return next_; }
    void setNext(Surface* s) { next_ = s; }

    // The dispatch table keeps this order: type, copy, transform, circle, normal, print, save,
    // restore, then the destructor.
    virtual Type type() const = 0;
    // A new surface of the same class and data, in no body.
    virtual Surface* copy() const = 0;
    // Follows t; the vector is what the type says accompanies it (the stretch vector for
    // kStretch). False when this kind of surface cannot follow such a transformation.
    virtual bool transform(const Transf3d& t, Transf3d::Type type, const Vector3d& v) = 0;
    // The circle of this surface that the plane of a facet and the line of one of its edges
    // pick out; the null circle when there is none.
    virtual Circle3d circle(const Plane& plane, const Line3d& line) const = 0;
    // Outward unit normal at a point on (or near) the surface.
    virtual Vector3d normal(const Point3d& p) const = 0;
    virtual void print(FILE* file) const = 0;
    // Writes type() as a 4-byte integer; subclasses append their own record.
    virtual void save(SaveRestoreCallback* cb) const;
    // Reads what a subclass's save appended after the type; nothing here.
    virtual void restore(SaveRestoreCallback* cb);
    // Virtual so that a body can free any kind of surface through its list.
    virtual ~Surface() = default;

private:
    Tag tag_;
    int index_;
    Surface* next_;
};

}  // namespace Facetron

#endif
