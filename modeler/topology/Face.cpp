/*
 * Builds, copies and frees faces, and keeps their caches in step with their loops. The plane and
 * the box are stored inside the face, with a bit each in cached_. deletePlane and deleteInterval
 * only clear those bits, and the accessors in the header recompute a value when its bit is clear.
 * The projected box is a separate heap block that the face owns: deleteProjInterval and the
 * destructor free it. addEdge and removeEdge edit the loop, and edgeCount measures it with a
 * checked walk.
 */
#include "modeler/topology/Face.h"

#include "modeler/geometry/ErrorCode.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"

namespace Facetron {

// The entity pool hands out slots aligned to 8 bytes.
static_assert(alignof(Face) <= 8, "a face needs more alignment than the entity pool gives");

Face::Face()
    : cached_(0),
      next_(nullptr),
      edgeLoop_(nullptr),
      tag_(0),
      intervalCache_(Interval3d::kNull),
      planeCache_(),
      prev_(nullptr),
      surface_(nullptr),
      projIntervalCache_(nullptr),
      color_(gDefaultColor),
      attrib_(nullptr) {}

Face::Face(Body* body) : Face(nullptr, nullptr, body) {}

Face::Face(Surface* surface, Body* body) : Face(nullptr, surface, body) {}

// Delegating to Face() first means every cache starts empty before the body links the face in.
Face::Face(Edge* loop, Surface* surface, Body* body) : Face() {
    edgeLoop_ = loop;
    surface_ = surface;
    if (body != nullptr) {
        body->addFace(this);
    }
}

// Flags, tag, list links and caches keep their Face() values, so the copy shares no heap block
// with the source.
Face::Face(const Face& other) : Face() {
    edgeLoop_ = other.edgeLoop_;
    surface_ = other.surface_;
    color_ = other.color_;
    attrib_ = other.attrib_;
}

Face& Face::operator=(const Face& other) {
    if (&other == this) {
        return *this;
    }
    Entity::operator=(other);
    tag_ = other.tag_;
    edgeLoop_ = other.edgeLoop_;
    surface_ = other.surface_;
    next_ = other.next_;
    prev_ = other.prev_;
    color_ = other.color_;
    attrib_ = other.attrib_;
    // This frees this face's own projected box before the source's box is copied into a new block.
    // It also clears the cache bits, which the next line sets from other.
    modified();
    cached_ = other.cached_;
    intervalCache_ = other.intervalCache_;
    planeCache_ = other.planeCache_;
    if (other.projIntervalCache_ != nullptr) {
        projIntervalCache_ = new IntInterval3d(*other.projIntervalCache_);
    }
    // modified() cleared the front-facing mark together with the projected box; the copy
    // carries both again.
    flags_ = other.flags_;
    return *this;
}

Face::~Face() {
    delete projIntervalCache_;
}

// An existing block is reused instead of being freed and allocated again.
void Face::setProjInterval(const IntInterval3d& box) {
    if (projIntervalCache_ == nullptr) {
        projIntervalCache_ = new IntInterval3d(box);
    } else {
        *projIntervalCache_ = box;
    }
}

void Face::deletePlane() const {
    cached_ &= ~kPlaneCached;
}

void Face::deleteInterval() const {
    cached_ &= ~kIntervalCached;
}

void Face::deleteProjInterval() {
    delete projIntervalCache_;
    projIntervalCache_ = nullptr;
    setFlagOff(kFaceFrontFacingFlag);
}

void Face::modified() {
    deletePlane();
    deleteInterval();
    deleteProjInterval();
}

void Face::addEdge(Edge* e, Edge* after) {
    if (e == nullptr) {
        return;
    }
    if (after == nullptr) {
        after = edgeLoop_;
    }
    // In an empty face, e becomes a loop of one edge, linked to itself both ways.
    if (after == nullptr) {
        e->setNext(e);
        e->setPrev(e);
    } else {
        e->addAfter(after);
    }
    e->setFace(this);
    // Each new edge becomes the head. So calls with a null after add edges in order along next:
    // adding a, b, c gives a→b→c→a, with c as the head.
    edgeLoop_ = e;
}

void Face::removeEdge(Edge* e) {
    if (e == nullptr || e->face() != this) {
        return;
    }
    e->remove();
}

int Face::edgeCount() const {
    // This gives 0 for a face without edges and -1 for a loop that does not close.
    const int n = checkedLoopLength(edgeLoop_);
    if (n < 0) {
        throw eBadInput;
    }
    return n;
}

}  // namespace Facetron
