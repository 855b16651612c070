/*
 * A growable array of untyped pointers in which null means an empty slot: length() leaves trailing
 * nulls out, and writing through operator[] past the end grows the array. Storage starts in the
 * inline slots and moves to a zeroed heap block when more room is needed. It returns inline when
 * shrunk to four or fewer. resize switches between the two, and extendArray adds spare room
 * through it.
 */
#include "modeler/geometry/Darray.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace Facetron {

namespace {

constexpr int kInlineSlots = 4;

// calloc zeroes the block, so new slots read as null; failure throws std::bad_alloc.
void** allocateZeroed(int n) {
    void* block = std::calloc(static_cast<size_t>(n), sizeof(void*));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return static_cast<void**>(block);
}

// realloc does not zero the added slots, so resize clears them itself.
void** reallocate(void** block, int n) {
    void* grown = std::realloc(block, static_cast<size_t>(n) * sizeof(void*));
    if (grown == nullptr) {
        throw std::bad_alloc();
    }
    return static_cast<void**>(grown);
}

}  // namespace

Darray::Darray(int n) {
    resize(n);
}

Darray::Darray(void* p) {
    add(p);
}

// Only the pointers up to other's last non-null one are copied.
Darray::Darray(const Darray& other) {
    const int n = other.length();
    if (n > 0) {
        resize(n);
        std::memcpy(items, other.items, static_cast<size_t>(n) * sizeof(void*));
        count = n;
    }
}

Darray& Darray::operator=(const Darray& other) {
    if (this == &other) {
        return *this;
    }
    const int n = other.length();
    // The old slots are cleared so nothing of the old contents lingers past n; capacity only ever
    // grows here.
    if (count > 0) {
        std::memset(items, 0, static_cast<size_t>(count) * sizeof(void*));
    }
    count = 0;
    if (n > capacity) {
        resize(n);
    }
    if (n > 0) {
        std::memcpy(items, other.items, static_cast<size_t>(n) * sizeof(void*));
    }
    count = n;
    return *this;
}

void Darray::trim() {
    while (count > 0 && items[count - 1] == nullptr) {
        --count;
    }
}

// The non-const length also drops trailing nulls from count; the const one only counts past them.
int Darray::length() {
    trim();
    return count;
}

int Darray::length() const {
    int n = count;
    while (n > 0 && items[n - 1] == nullptr) {
        --n;
    }
    return n;
}

// Even a read through the non-const operator[] grows the array: on an empty one, index 5 makes
// count 6 and capacity 9, leaving slot 5 null.
void*& Darray::grownSlot(int i) {
    // Like a built-in array, a negative index is the caller's error and is not checked.
    if (i >= count) {
        if (i >= capacity) {
            extendArray(i + 1);
        }
        count = i + 1;
    }
    return items[i];
}

void*& Darray::operator[](int i) {
    return grownSlot(i);
}

void* Darray::operator[](int i) const {
    if (i < 0 || i >= count) {
        return nullptr;
    }
    return items[i];
}

// Linear search from start, or from 0 if start is negative; returns -1 when p is absent.
int Darray::find(const void* p, int start) const {
    for (int i = start < 0 ? 0 : start; i < count; ++i) {
        if (items[i] == p) {
            return i;
        }
    }
    return -1;
}

// Trimming first places p right after the last non-null pointer; its index is returned.
int Darray::add(void* p) {
    trim();
    if (count >= capacity) {
        extendArray(count + 1);
    }
    items[count] = p;
    return count++;
}

void Darray::add(int i, void* p) {
    trim();
    if (count >= capacity) {
        extendArray(count + 1);
    }
    // An index at or past the end appends at count, not at i.
    if (i >= count) {
        items[count++] = p;
        return;
    }
    std::memmove(items + i + 1, items + i, static_cast<size_t>(count - i) * sizeof(void*));
    items[i] = p;
    ++count;
}

void Darray::add(const Darray& other) {
    if (&other == this) {
        return;
    }
    const int n = other.length();
    if (n == 0) {
        return;
    }
    trim();
    extendArray(count + n);
    std::memcpy(items + count, other.items, static_cast<size_t>(n) * sizeof(void*));
    count += n;
}

int Darray::merge(void* p) {
    // Null and pointers already present are skipped, so the result is 0 or 1.
    if (p == nullptr || contains(p)) {
        return 0;
    }
    add(p);
    return 1;
}

int Darray::merge(const Darray& other) {
    // Merging an array into itself adds nothing, so other.items cannot move under the loop.
    int added = 0;
    for (int i = 0; i < other.count; ++i) {
        added += merge(other.items[i]);
    }
    return added;
}

void Darray::del(int i) {
    if (i < 0 || i >= count) {
        return;
    }
    // Later items shift down one place and the freed last slot is cleared.
    std::memmove(items + i, items + i + 1, static_cast<size_t>(count - i - 1) * sizeof(void*));
    items[--count] = nullptr;
}

int Darray::del(void* p) {
    const int i = find(p, 0);
    if (i != -1) {
        del(i);
    }
    return i;
}

void Darray::swap(int i, int j) {
    // Growing to the larger index first keeps every non-null slot below count.
    grownSlot(i > j ? i : j);
    grownSlot(i < j ? i : j);
    void* t = items[i];
    items[i] = items[j];
    items[j] = t;
}

// The kept pointers stay in order, compacted in place, and the freed tail is cleared.
void Darray::intersectWith(const Darray& other) {
    trim();
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        if (other.contains(items[i])) {
            items[kept++] = items[i];
        }
    }
    for (int i = kept; i < count; ++i) {
        items[i] = nullptr;
    }
    count = kept;
}

void Darray::init(int n) {
    // -1 keeps the current capacity; the contents are dropped either way, since resize(0) frees
    // everything first.
    if (n == -1) {
        n = capacity;
    }
    resize(0);
    resize(n);
}

void Darray::resize(int n) {
    const bool isInline = items == inlineItems;
    if (n <= 0) {
        if (!isInline) {
            std::free(items);
        }
        items = nullptr;
        count = 0;
        capacity = 0;
        return;
    }
    // From no storage, up to four slots go inline, and more go to a zeroed heap block of exactly
    // n.
    if (capacity == 0) {
        if (n > kInlineSlots) {
            items = allocateZeroed(n);
            capacity = n;
        } else {
            std::memset(inlineItems, 0, sizeof(inlineItems));
            items = inlineItems;
            capacity = kInlineSlots;
        }
    } else if (n > capacity) {
        if (isInline) {
            void** block = allocateZeroed(n);
            std::memcpy(block, inlineItems, sizeof(inlineItems));
            std::memset(inlineItems, 0, sizeof(inlineItems));
            items = block;
        } else {
            items = reallocate(items, n);
            std::memset(items + capacity, 0, static_cast<size_t>(n - capacity) * sizeof(void*));
        }
        capacity = n;
    } else if (n < capacity) {
        if (isInline) {
            std::memset(inlineItems + n, 0, static_cast<size_t>(kInlineSlots - n) * sizeof(void*));
        } else if (n > kInlineSlots) {
            items = reallocate(items, n);
            capacity = n;
        } else {
            std::memset(inlineItems, 0, sizeof(inlineItems));
            std::memcpy(inlineItems, items, static_cast<size_t>(n) * sizeof(void*));
            std::free(items);
            items = inlineItems;
            capacity = kInlineSlots;
        }
    }
    if (count > capacity) {
        count = capacity;
    }
}

void Darray::extendArray(int n) {
    if (capacity >= n) {
        return;
    }
    // Growth is by half again, and by at least four slots: from empty, a request for 1 gives 4 and
    // a request for 6 gives 9; at capacity 4, a request for 5 gives 8.
    int grown = n + n / 2;
    if (grown - capacity <= 3) {
        grown = capacity + 4;
    }
    resize(grown);
}

// When items points at this object's inline slots, it is redirected to the inline slots of the
// Darray at p; heap storage is left alone.
void Darray::fixAfterMemcopy(void* p) {
    if (items == inlineItems) {
        items = static_cast<Darray*>(p)->inlineItems;
    }
}

}  // namespace Facetron
