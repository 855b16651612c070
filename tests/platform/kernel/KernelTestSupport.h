#ifndef FACETRON_TESTS_KERNEL_KERNELTESTSUPPORT_H
#define FACETRON_TESTS_KERNEL_KERNELTESTSUPPORT_H

// Small scenes for the kernel layer's tests, built with the layer's own operations.

#include <gtest/gtest.h>

#include <memory>

#include "platform/kernel/Kernel.h"

// Deletes a body (or free edge) at the end of a scope.
struct EntityDeleter {
    void operator()(ENTITY* e) const { api_del_entity(e); }
};
using BodyPtr = std::unique_ptr<BODY, EntityDeleter>;
using EdgePtr = std::unique_ptr<EDGE, EntityDeleter>;

// A closed polygon wire (build_wire with straight segments).
BODY* polygon_wire(const std::vector<position>& pts);
// A planar face covering the polygon, as a one-face sheet.
BODY* polygon_sheet(const std::vector<position>& pts);
// An axis-aligned box swept from its bottom rectangle.
BODY* make_box(const position& low, const position& high);
// A cylinder swept from a disc in the plane z = z0, of height h.
BODY* make_cylinder(const position& centre, double radius, double h);
// A sphere, made with the modeler directly (no operation of the layer makes one).
BODY* make_sphere(const position& centre, double radius);

double volume_of(BODY* body);
int count_faces(const BODY* body);
int count_edges(const BODY* body);

#endif
