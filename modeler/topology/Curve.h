#ifndef FACETRON_TOPOLOGY_CURVE_H
#define FACETRON_TOPOLOGY_CURVE_H

#include <cstdio>

#include "modeler/geometry/SaveRestoreCallback.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/geometry/Vector3d.h"
#include "modeler/topology/Entity.h"

namespace Facetron {

class Body;

// The exact curve that a ring of facet edges approximates. A body keeps its curves in a singly
// linked list; edges point to the curve they belong to.
class Curve : public Entity {
public:
    // Stored in the saved form: the numbers never change.
    enum Type { kUnspecified = 0, kCircle = 1 };

    // Pushes the new curve at the front of the body's list when a body is given. The body then
    // owns it, so a subclass constructor must not throw once this one has run: check the
    // arguments first (for example in a helper called from the initialiser list).
    explicit Curve(Body* body = nullptr);
    // Copies flags, tag, index and next; the copy is in no list until someone links it.
    Curve(const Curve&) = default;
    Curve& operator=(const Curve&) = default;

    Tag tag() const { return tag_; }
    void setTag(Tag t) { tag_ = t; }
    void* tagPointer() const { return reinterpret_cast<void*>(tag_); }
    void setTagPointer(const void* p) { tag_ = reinterpret_cast<Tag>(p); }
    int index() const { return index_; }
    void setIndex(int i) { index_ = i; }
    Curve* next() const { return next_; }
    void setNext(Curve* c) { next_ = c; }

    // The dispatch table keeps this order: type, copy, transform, print, save, restore, then
    // the destructor.
    virtual Type type() const = 0;
    // A new curve of the same class and data, in no body.
    virtual Curve* copy() const = 0;
    // Follows t; the vector is what the type says accompanies it (the stretch vector for
    // kStretch). False when this kind of curve cannot follow such a transformation.
    virtual bool transform(const Transf3d& t, Transf3d::Type type, const Vector3d& v) = 0;
    virtual void print(FILE* file) const = 0;
    // Writes type() as a 4-byte integer; subclasses append their own record.
    virtual void save(SaveRestoreCallback* cb) const;
    // Reads what a subclass's save appended after the type; nothing here.
    virtual void restore(SaveRestoreCallback* cb);
    // Virtual so that a body can free any kind of curve through its list.
    virtual ~Curve() = default;

private:
    Tag tag_;
    int index_;
    Curve* next_;
};

}  // namespace Facetron

#endif
