// An allocation that fails partway through a Boolean must leave the engine's work area fit for
// the next operation: the operands consumed, nothing freed twice, nothing leaked (the sanitizer
// build checks leaks at exit). This program replaces the global allocator so that the n-th
// allocation of an operation can be made to fail, for every n up to the operation's count;
// hence it is a program of its own. Built with AddressSanitizer, the engine's entities come
// from the global heap one by one and so fail in turn too; otherwise they come from the entity
// pool's blocks, and only the other allocations (lists, tables, pool blocks) fail.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/Plane.h"
#include "modeler/topology/Body.h"
#include "tests/support/BodyChecker.h"
#include "tests/support/BooleanTestSupport.h"

namespace {

// Allocations still allowed before the one that fails; negative: none fails.
long gAllocationsLeft = -1;
// Allocations made while counting was on.
long gAllocationsCounted = 0;

}  // namespace

void* operator new(std::size_t size) {
    if (gAllocationsLeft >= 0) {
        if (gAllocationsLeft == 0) {
            // One request fails, as a large one does when memory runs short; the clean-up
            // that follows may allocate again.
            gAllocationsLeft = -1;
            throw std::bad_alloc();
        }
        --gAllocationsLeft;
    }
    ++gAllocationsCounted;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

// The compiler sees memory from malloc released by a delete, which is the point here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace Facetron {
namespace {

using booltest::box;
using booltest::isEmpty;
using booltest::loopVolume;

struct Case {
    const char* name;
    std::function<Body()> a;
    std::function<Body()> b;
    // The operation.
    std::function<Body(Body&, Body&)> operate;
    // Whether a failure leaves both operands empty, as a failed Boolean does. A section builds
    // its cutting box first, and a failure there leaves the body as it was.
    bool consumes = true;
};

Body slab() {
    return box(-2, -2, 0, 2, 2, 1);
}
Body rod() {
    return Body::cylinder(Line3d(Point3d(0.3, 0.1, -1), Vector3d(0, 0, 3)), 0.5, 12);
}

const Case kCases[] = {
    {"union of two boxes", [] { return box(0, 0, 0, 2, 2, 2); },
     [] { return box(1, 1, 1, 3, 3, 3); }, [](Body& a, Body& b) { return a + b; }},
    {"difference of two boxes", [] { return box(0, 0, 0, 2, 2, 2); },
     [] { return box(1, 1, 1, 3, 3, 3); }, [](Body& a, Body& b) { return a - b; }},
    {"intersection of two boxes", [] { return box(0, 0, 0, 2, 2, 2); },
     [] { return box(1, 1, 1, 3, 3, 3); }, [](Body& a, Body& b) { return a * b; }},
    // The hole through both faces of the slab is bridged to the outer loop.
    {"hole drilled through a slab", slab, rod, [](Body& a, Body& b) { return a - b; }},
    // The cutting box's faces are made edge by edge before the Boolean starts.
    {"section of a slab", slab, [] { return Body(); },
     [](Body& a, Body&) {
         a.section(Plane(Vector3d(0.6, 0, 0.8), -0.3));
         return a;
     },
     false},
};

struct Outcome {
    double volume = 0.0;
    int faces = 0;
    int vertices = 0;
    std::string structure;
};

Outcome measure(const Body& r) {
    return {loopVolume(r), r.faceCount(), r.vertexCount(), checkBodyOfAnyShape(r)};
}

bool sameOutcome(const Outcome& x, const Outcome& y) {
    return x.structure == y.structure && x.volume == y.volume && x.faces == y.faces &&
           x.vertices == y.vertices;
}

enum class Attempt {
    kCompleted,  // no allocation was made to fail: the operation allocates fewer than n
    kFailed,     // std::bad_alloc came out
    kRecovered,  // an allocation failed, and a fallback inside the operation took over
};

// Runs the case with its n-th allocation failing (n < 0: none), measuring any result.
Attempt runFailingAt(const Case& c, long n, Outcome& outcome) {
    Body a = c.a();
    Body b = c.b();
    gAllocationsCounted = 0;
    gAllocationsLeft = n;
    try {
        Body r = c.operate(a, b);
        const bool failed = n >= 0 && gAllocationsLeft < 0;
        gAllocationsLeft = -1;
        outcome = measure(r);
        return failed ? Attempt::kRecovered : Attempt::kCompleted;
    } catch (const std::bad_alloc&) {
        gAllocationsLeft = -1;
        if (c.consumes) {
            // Consumed, as by any failed Boolean.
            EXPECT_TRUE(isEmpty(a)) << c.name << ", failing allocation " << n;
            EXPECT_TRUE(isEmpty(b)) << c.name << ", failing allocation " << n;
        } else {
            EXPECT_TRUE(isEmpty(a) || checkBodyOfAnyShape(a).empty())
                << c.name << ", failing allocation " << n;
        }
        return Attempt::kFailed;
    }
}

TEST(BooleanAllocationFailure, EveryAllocationOfASmallOperationMayFail) {
    for (const Case& c : kCases) {
        Outcome expected;
        ASSERT_EQ(runFailingAt(c, -1, expected), Attempt::kCompleted) << c.name;
        ASSERT_EQ(expected.structure, "") << c.name;
        // The count may vary a little from run to run by the entity pool's blocks, which are
        // kept; the loop below runs until an operation no longer reaches the failing one.
        const long allocations = gAllocationsCounted;
        ASSERT_GT(allocations, 0) << c.name;
        long failed = 0;
        for (long n = 0;; ++n) {
            ASSERT_LT(n, 2 * allocations + 100) << c.name << ": fails without end";
            Outcome outcome;
            const Attempt run = runFailingAt(c, n, outcome);
            if (run == Attempt::kCompleted) {
                break;
            }
            if (run == Attempt::kRecovered) {
                EXPECT_TRUE(sameOutcome(outcome, expected)) << c.name << ", failing " << n;
                continue;
            }
            ++failed;
            // The next operation finds the work area as a fresh one would be.
            Outcome again;
            ASSERT_EQ(runFailingAt(c, -1, again), Attempt::kCompleted) << c.name << ", after " << n;
            EXPECT_EQ(again.structure, "") << c.name << ", after failing " << n;
            EXPECT_TRUE(sameOutcome(again, expected)) << c.name << ", after failing " << n;
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
        EXPECT_GT(failed, 0) << c.name;
    }
}

}  // namespace
}  // namespace Facetron
