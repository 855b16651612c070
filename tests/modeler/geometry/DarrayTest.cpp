/*
 * Tests Darray, a growable array of void pointers that keeps up to four elements in a block inside
 * the object and moves them to the heap beyond that. The helpers build arrays from the distinct
 * addresses in gCells and read every element through indexing. They also check that slots from
 * count to capacity stay null after a call. The cases follow one storage rule through
 * construction, appending, resize, indexed writes, insert, delete, merge, intersection, swap,
 * copy, assignment and a raw byte move. Throughout, length() trims trailing nulls only when it is
 * asked for.
 */
#include "modeler/geometry/Darray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

using namespace Facetron;

namespace {

// Distinct non-null element values.
int gCells[64];
// Returns the address of cell i, so each index maps to its own non-null pointer; i must lie in
// 0..63.
void* P(int i) {
    return &gCells[i];
}

// Since a is const, the const length() is used: it reports the trimmed length without storing it,
// so the snapshot never ends in trailing nulls and count is left as it was.
std::vector<void*> elements(const Darray& a) {
    std::vector<void*> out;
    for (int i = 0; i < a.length(); ++i) {
        out.push_back(a[i]);
    }
    return out;
}

// Builds an expected pointer list in which a negative index stands for a null slot, so ptrs({0,
// -1, 2}) is {P(0), nullptr, P(2)}.
std::vector<void*> ptrs(std::initializer_list<int> indexes) {
    std::vector<void*> out;
    for (int i : indexes) {
        out.push_back(i < 0 ? nullptr : P(i));
    }
    return out;
}

// Appends P(0)..P(n-1) in order, so the resulting capacity follows the append growth rule tested
// below.
Darray filled(int n) {
    Darray a;
    for (int i = 0; i < n; ++i) {
        a.add(P(i));
    }
    return a;
}

// True when items points at the object's own inline block; a default empty array has null items
// and so reads as not inline.
bool isInline(const Darray& a) {
    return a.items == a.inlineItems;
}

// Every slot from count to capacity must stay null; operations rely on it.
void expectTailNull(const Darray& a) {
    for (int i = a.count; i < a.capacity; ++i) {
        EXPECT_EQ(a.items[i], nullptr) << "slot " << i;
    }
}

}  // namespace

// A default array allocates nothing, and reading or searching it gives null and -1 without
// creating storage.
TEST(Darray, EmptyArrayHasNoStorage) {
    Darray a;
    EXPECT_EQ(a.items, nullptr);
    EXPECT_EQ(a.capacity, 0);
    EXPECT_EQ(a.length(), 0);
    // The cast selects const indexing, which reads null past the end instead of growing the array.
    EXPECT_EQ(static_cast<const Darray&>(a)[3], nullptr);
    EXPECT_EQ(a.find(nullptr, 0), -1);
}

// A size of 0 gives no storage, 1 to 4 the inline block with capacity 4, and larger sizes an exact
// heap block. The single-pointer constructor holds its element inline.
TEST(Darray, ConstructorsSizeAsTold) {
    struct Case {
        int n;
        int capacity;
        bool inlineBlock;
    };
    const Case cases[] = {
        {0, 0, false}, {1, 4, true}, {4, 4, true}, {5, 5, false}, {40, 40, false}};
    for (const Case& c : cases) {
        Darray a(c.n);
        EXPECT_EQ(a.capacity, c.capacity) << c.n;
        EXPECT_EQ(isInline(a), c.inlineBlock) << c.n;
        EXPECT_EQ(a.length(), 0) << c.n;
        expectTailNull(a);
    }
    Darray one(P(7));
    EXPECT_EQ(elements(one), ptrs({7}));
    EXPECT_TRUE(isInline(one));
}

// When an append overflows, the new capacity is the larger of the needed count plus half of it and
// the old capacity plus four. For the 9th append this is max(9 + 4, 8 + 4) = 13.
TEST(Darray, AppendingGrowsByHalfTheRequestButAtLeastFour) {
    struct Case {
        int appends;
        int capacity;
        bool inlineBlock;
    };
    // 1-4 inline; 5th: max(7, 4 + 4) = 8; 9th: 13; 14th: 21; 22nd: 33.
    const Case cases[] = {{1, 4, true},   {4, 4, true},    {5, 8, false},   {8, 8, false},
                          {9, 13, false}, {14, 21, false}, {22, 33, false}, {34, 51, false}};
    for (const Case& c : cases) {
        // filled(0) is the default empty state, with null items and capacity 0.
        Darray a = filled(0);
        for (int i = 0; i < c.appends; ++i) {
            // add returns the index at which the element landed.
            EXPECT_EQ(a.add(P(i)), i);
        }
        EXPECT_EQ(a.capacity, c.capacity) << c.appends;
        EXPECT_EQ(isInline(a), c.inlineBlock) << c.appends;
        ASSERT_EQ(a.length(), c.appends);
        for (int i = 0; i < c.appends; ++i) {
            EXPECT_EQ(a[i], P(i));
        }
        expectTailNull(a);
    }
}

// resize(n) sizes storage like the constructor: 0 frees it, 1 to 4 uses the inline block, and more
// gives an exact heap block. Elements past n are dropped, and their slots are nulled.
TEST(Darray, ResizeFollowsTheStorageRule) {
    struct Case {
        int appends;  // elements before the resize
        int n;
        int capacity;
        bool inlineBlock;
        int length;
    };
    const Case cases[] = {
        {0, 0, 0, false, 0},  // nothing to free
        {0, 3, 4, true, 0},    {0, 4, 4, true, 0},    {0, 5, 5, false, 0},
        {3, 2, 4, true, 2},  // inline shrink: slots 2..3 zeroed, capacity stays 4
        {3, 4, 4, true, 3},    {3, 10, 10, false, 3},  // inline to heap
        {5, 2, 4, true, 2},                            // heap back into the inline block
        {5, 4, 4, true, 4},    {5, 6, 6, false, 5},    // heap shrink stays on the heap
        {5, 20, 20, false, 5},                         // realloc with zeroed new slots
        {10, 5, 5, false, 5},  {10, 0, 0, false, 0},  {2, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "appends " << c.appends << " resize " << c.n);
        Darray a = filled(c.appends);
        a.resize(c.n);
        EXPECT_EQ(a.capacity, c.capacity);
        EXPECT_EQ(isInline(a), c.inlineBlock);
        EXPECT_LE(a.count, a.capacity);
        ASSERT_EQ(a.length(), c.length);
        for (int i = 0; i < c.length; ++i) {
            EXPECT_EQ(a[i], P(i));
        }
        expectTailNull(a);
        // Capacity zero means the storage was released, so items must be null.
        if (c.capacity == 0) {
            EXPECT_EQ(a.items, nullptr);
        }
    }
}

// Walks the inline-to-heap move at the 5th append (capacity max(5 + 2, 4 + 4) = 8) and the move
// back when resize shrinks to the inline size.
TEST(Darray, FifthElementMovesToHeapAndResizeBringsItBack) {
    Darray a;
    for (int i = 0; i < 4; ++i) {
        a.add(P(i));
        EXPECT_TRUE(isInline(a));
    }
    a.add(P(4));
    EXPECT_FALSE(isInline(a));
    EXPECT_EQ(a.capacity, 8);
    EXPECT_EQ(elements(a), ptrs({0, 1, 2, 3, 4}));
    a.resize(2);
    EXPECT_TRUE(isInline(a));
    EXPECT_EQ(a.length(), 2);
    EXPECT_EQ(elements(a), ptrs({0, 1}));
}

// Non-const indexing at 9 on an empty array grows it. It needs 10 slots, giving max(10 + 5, 0 + 4)
// = 15, sets count to 10 and leaves slots 0..8 null.
TEST(Darray, IndexingGrowsAndTrailingNullsAreTrimmed) {
    Darray a;
    a[9] = P(1);
    EXPECT_EQ(a.capacity, 15);
    ASSERT_EQ(a.length(), 10);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(a[i], nullptr);
    }
    EXPECT_EQ(a[9], P(1));
    a[9] = nullptr;
    EXPECT_EQ(a.count, 10);  // lazy: nothing trimmed yet
    EXPECT_EQ(static_cast<const Darray&>(a).length(), 0);
    EXPECT_EQ(a.count, 10);  // the const form does not store
    EXPECT_EQ(a.length(), 0);
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.capacity, 15);
}

// Trimming walks back from count over null slots only, so interior nulls survive. After a[5] is
// cleared, slots 5, 4 and 3 are null and slot 2 holds P(2), giving length 3.
TEST(Darray, TrimmingStopsAtTheLastNonNullElement) {
    Darray a;
    a[0] = P(0);
    a[2] = P(2);
    a[5] = P(5);
    a[5] = nullptr;
    EXPECT_EQ(a.length(), 3);  // interior null at 1 stays
    EXPECT_EQ(elements(a), ptrs({0, -1, 2}));
    // Appending trims first, so the new element lands after the last non-null one.
    a[6] = nullptr;
    // Setting slot 6 pushed count to 7. add trims back to 3 first, so P(9) gets index 3.
    EXPECT_EQ(a.add(P(9)), 3);
    EXPECT_EQ(elements(a), ptrs({0, -1, 2, 9}));
}

// Const indexing outside 0..count-1, including a negative index, returns null and leaves
// filled(3)'s capacity at 4.
TEST(Darray, ConstIndexingBeyondTheEndIsNull) {
    const Darray a = filled(3);
    EXPECT_EQ(a[2], P(2));
    EXPECT_EQ(a[3], nullptr);
    EXPECT_EQ(a[100], nullptr);
    EXPECT_EQ(a[-1], nullptr);
    EXPECT_EQ(a.capacity, 4);
}

// find(p, start) scans from start onward and returns the first matching index, or -1 past the last
// match; a negative start scans from 0.
TEST(Darray, FindAndContains) {
    Darray a = filled(5);
    a[1] = P(3);  // {0, 3, 2, 3, 4}
    EXPECT_EQ(a.find(P(3), 0), 1);
    EXPECT_EQ(a.find(P(3), 2), 3);
    EXPECT_EQ(a.find(P(3), 4), -1);
    EXPECT_EQ(a.find(P(0), -5), 0);
    EXPECT_EQ(a.find(P(9), 0), -1);
    EXPECT_TRUE(a.contains(P(4)));
    EXPECT_FALSE(a.contains(P(1)));
}

// add(index, p) shifts the elements from index one place right. An index past the end appends
// without leaving a gap, and a full inline block grows to the heap before the shift.
TEST(Darray, InsertAtIndex) {
    struct Case {
        int initial;
        int index;
        std::vector<void*> expected;
    };
    const Case cases[] = {
        {0, 0, ptrs({9})},
        {0, 5, ptrs({9})},  // beyond the end appends
        {3, 0, ptrs({9, 0, 1, 2})},
        {3, 1, ptrs({0, 9, 1, 2})},
        {3, 3, ptrs({0, 1, 2, 9})},
        {4, 2, ptrs({0, 1, 9, 2, 3})},  // full inline block grows first
        {8, 7, ptrs({0, 1, 2, 3, 4, 5, 6, 9, 7})},
    };
    for (const Case& c : cases) {
        Darray a = filled(c.initial);
        a.add(c.index, P(9));
        EXPECT_EQ(elements(a), c.expected) << c.initial << " at " << c.index;
        expectTailNull(a);
    }
}

// Trailing nulls are trimmed before inserting, so index 5 lands right after P(1), at index 2.
TEST(Darray, InsertAfterTrailingNullsAppendsAfterTheLastElement) {
    Darray a = filled(2);
    a[6] = nullptr;
    a.add(5, P(9));
    EXPECT_EQ(elements(a), ptrs({0, 1, 9}));
}

// del(index) shifts later elements left to close the gap, and an index past the end changes
// nothing. del(p) removes only the first match and returns its index, or -1 when p is absent.
TEST(Darray, DeleteByIndexAndByValue) {
    struct Case {
        int initial;
        int index;
        std::vector<void*> expected;
    };
    const Case cases[] = {
        {3, 0, ptrs({1, 2})}, {3, 1, ptrs({0, 2})},
        {3, 2, ptrs({0, 1})}, {3, 3, ptrs({0, 1, 2})},  // beyond the end: nothing
        {1, 0, ptrs({})},     {6, 4, ptrs({0, 1, 2, 3, 5})},
    };
    for (const Case& c : cases) {
        Darray a = filled(c.initial);
        a.del(c.index);
        EXPECT_EQ(elements(a), c.expected) << c.initial << " del " << c.index;
        expectTailNull(a);
    }

    Darray a = filled(4);
    a.add(P(1));  // {0, 1, 2, 3, 1}
    EXPECT_EQ(a.del(P(1)), 1);
    EXPECT_EQ(elements(a), ptrs({0, 2, 3, 1}));
    EXPECT_EQ(a.del(P(7)), -1);
    EXPECT_EQ(elements(a), ptrs({0, 2, 3, 1}));
    EXPECT_EQ(a.del(P(1)), 3);
    EXPECT_EQ(elements(a), ptrs({0, 2, 3}));
}

// merge(p) appends p only when it is non-null and absent, and returns how many it added. Merging
// an array does this per element, skipping nulls and repeats: from {5, 6, null, 0, 7, 6} only 6
// and 7 are new.
TEST(Darray, MergeAddsOnlyNewNonNullElements) {
    Darray a = filled(2);
    EXPECT_EQ(a.merge(P(1)), 0);
    EXPECT_EQ(a.merge(nullptr), 0);
    EXPECT_EQ(a.merge(P(5)), 1);
    EXPECT_EQ(elements(a), ptrs({0, 1, 5}));

    Darray b;
    b[0] = P(5);
    b[1] = P(6);
    b[3] = P(0);
    b[4] = P(7);
    b[5] = P(6);  // {5, 6, null, 0, 7, 6}
    EXPECT_EQ(a.merge(b), 2);
    EXPECT_EQ(elements(a), ptrs({0, 1, 5, 6, 7}));
    // Merging an array into itself adds nothing, since every element is already present.
    EXPECT_EQ(a.merge(a), 0);
    EXPECT_EQ(elements(a), ptrs({0, 1, 5, 6, 7}));
}

// add(other) appends only other's trimmed elements: b's count of 5 trims to 2.
TEST(Darray, AppendAnotherArray) {
    Darray a = filled(3);
    Darray b;
    b[0] = P(8);
    b[1] = P(9);
    b[4] = nullptr;  // trailing nulls of the other are not copied
    a.add(b);
    EXPECT_EQ(elements(a), ptrs({0, 1, 2, 8, 9}));
    EXPECT_EQ(a.capacity, 8);  // growth to the sum of the counts: max(7, 4 + 4)
    // Appending the array to itself, or an empty array, leaves the contents unchanged.
    a.add(a);
    EXPECT_EQ(elements(a), ptrs({0, 1, 2, 8, 9}));
    a.add(Darray());
    EXPECT_EQ(elements(a), ptrs({0, 1, 2, 8, 9}));
    expectTailNull(a);
}

// intersectWith keeps each element of this array that occurs in the other, in this array's order
// and with its repeats: {0, 1, 0} against {0} keeps both zeros.
TEST(Darray, IntersectWithKeepsOrderOfThisArray) {
    struct Case {
        std::vector<void*> self;
        std::vector<void*> other;
        std::vector<void*> expected;
    };
    const Case cases[] = {
        {ptrs({0, 1, 2}), ptrs({2, 0}), ptrs({0, 2})},
        {ptrs({0, 1, 2}), ptrs({}), ptrs({})},
        {ptrs({}), ptrs({0}), ptrs({})},
        {ptrs({0, 1, 2, 3, 4, 5}), ptrs({5, 3, 1, 9}), ptrs({1, 3, 5})},
        {ptrs({0, 1, 0}), ptrs({0}), ptrs({0, 0})},
    };
    for (const Case& c : cases) {
        Darray a;
        for (void* p : c.self) {
            a.add(p);
        }
        Darray b;
        for (void* p : c.other) {
            b.add(p);
        }
        a.intersectWith(b);
        EXPECT_EQ(elements(a), c.expected);
        expectTailNull(a);
    }
    Darray a = filled(3);
    // Intersecting an array with itself keeps everything.
    a.intersectWith(a);
    EXPECT_EQ(elements(a), ptrs({0, 1, 2}));
}

TEST(Darray, SwapExchangesSlots) {
    Darray a = filled(3);
    a.swap(0, 2);
    EXPECT_EQ(elements(a), ptrs({2, 1, 0}));
    a.swap(1, 1);
    EXPECT_EQ(elements(a), ptrs({2, 1, 0}));
    // A swap with a slot beyond the end grows the array rather than hiding the element there.
    a.swap(0, 5);
    // Swapping with slot 5 grows count to 6, so P(2) sits at 5 and slots 0, 3 and 4 read null.
    EXPECT_EQ(elements(a), ptrs({-1, 1, 0, -1, -1, 2}));
    expectTailNull(a);
}

// init(n) empties the array. With -1 it keeps the current capacity, 13 after ten appends;
// otherwise the capacity follows the resize rule.
TEST(Darray, InitEmptiesAndResizes) {
    Darray a = filled(10);
    a.init(-1);
    EXPECT_EQ(a.length(), 0);
    EXPECT_EQ(a.capacity, 13);
    expectTailNull(a);
    a.init(3);
    EXPECT_EQ(a.capacity, 4);
    EXPECT_TRUE(isInline(a));
    a.init(0);
    EXPECT_EQ(a.capacity, 0);
    EXPECT_EQ(a.items, nullptr);
}

// Copy construction takes only the trimmed count and its own storage, so writing b[0] leaves a
// unchanged.
TEST(Darray, CopiesHoldTheTrimmedElementsIndependently) {
    for (int n : {0, 2, 4, 5, 12}) {
        SCOPED_TRACE(n);
        Darray a = filled(n);
        a[n + 6] = nullptr;  // trailing nulls are not copied
        Darray b(a);
        EXPECT_EQ(b.count, n);
        EXPECT_EQ(elements(b), elements(a));
        // With n = 0 there are no elements to compare or overwrite.
        if (n > 0) {
            EXPECT_NE(b.items, a.items);
            b[0] = P(40);
            EXPECT_EQ(a[0], P(0));
        }
        expectTailNull(b);
    }
}

// Whatever either side held before, the target ends up with exactly the source's elements; the
// test only requires a capacity of at least the source count.
TEST(Darray, AssignmentReplacesTheContents) {
    struct Case {
        int target;  // elements held before
        int source;
    };
    const Case cases[] = {{0, 0}, {0, 3}, {3, 0}, {3, 2}, {2, 9}, {12, 3}, {12, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target << " = " << c.source);
        Darray a;
        for (int i = 0; i < c.target; ++i) {
            a.add(P(40 + i));
        }
        const Darray b = filled(c.source);
        a = b;
        EXPECT_EQ(a.count, c.source);
        EXPECT_EQ(elements(a), elements(b));
        EXPECT_GE(a.capacity, c.source);
        expectTailNull(a);
    }
    Darray a = filled(3);
    Darray& self = a;
    // Assigning the array to itself through a reference must keep its elements.
    a = self;
    EXPECT_EQ(elements(a), ptrs({0, 1, 2}));
}

// fixAfterMemcopy(target) is called before the bytes are copied to target. Afterwards the copy
// keeps its elements once the source bytes are overwritten: a heap array keeps its storage, and an
// inline array's items point at target's own inline block.
TEST(Darray, FixAfterMemcopyMovesInlineAndHeapArrays) {
    for (int n : {0, 1, 3, 4, 5, 9}) {
        SCOPED_TRACE(n);
        // Raw byte buffers let the object be placed and moved without constructors or destructors
        // running on the copy.
        alignas(Darray) unsigned char source[sizeof(Darray)];
        alignas(Darray) unsigned char target[sizeof(Darray)];
        Darray* from = new (source) Darray();
        for (int i = 0; i < n; ++i) {
            from->add(P(i));
        }
        from->fixAfterMemcopy(target);
        std::memcpy(target, static_cast<void*>(from), sizeof(Darray));
        std::memset(source, 0xA5, sizeof(source));  // the old bytes are gone

        // launder gives a usable pointer to the Darray whose bytes were copied into target.
        Darray* to = std::launder(reinterpret_cast<Darray*>(target));
        ASSERT_EQ(to->length(), n);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ((*to)[i], P(i));
        }
        EXPECT_EQ(isInline(*to), n >= 1 && n <= 4);
        to->add(P(20));  // still a working array
        EXPECT_EQ((*to)[n], P(20));
        // Only the moved copy is destroyed; the source bytes were overwritten and are never
        // destructed.
        to->~Darray();
    }
}
