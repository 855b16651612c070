#ifndef FACETRON_GEOMETRY_DARRAY_H
#define FACETRON_GEOMETRY_DARRAY_H

namespace Facetron {

// Growable array of untyped pointers, the modeler's general container for lists of entities.
// Up to four elements live inside the object, so short lists need no heap memory. A null
// pointer is never a meaningful element: trailing nulls are not counted, which lets callers
// grow the array by indexing and clear slots by writing null. Slots at or beyond `count` are
// always null.
class Darray {
public:
    Darray() = default;
    explicit Darray(int n);
    explicit Darray(void* p);
    Darray(const Darray& other);
    Darray& operator=(const Darray& other);
    ~Darray() { resize(0); }

    // Number of elements up to and including the last non-null one.
    int length();
    int length() const;

    // Grows the array when i is beyond the end; new slots are null.
    void*& operator[](int i);
    // Null beyond the end.
    void* operator[](int i) const;

    // First index >= start holding p, or -1.
    int find(const void* p, int start = 0) const;
    int contains(const void* p) const { return find(p, 0) != -1; }

    // Appends p and returns its index.
    int add(void* p);
    // Inserts p at i, moving the following elements up; appends when i is beyond the end.
    void add(int i, void* p);
    // Appends the elements of other.
    void add(const Darray& other);

    // Adds p unless it is null or present already; 1 when added.
    int merge(void* p);
    // Merges every element of other; returns the number added.
    int merge(const Darray& other);

    // Removes the element at i, moving the following ones down.
    void del(int i);
    // Removes the first occurrence of p; returns its former index or -1.
    int del(void* p);

    void swap(int i, int j);
    // Keeps, in their order, only the elements that other contains.
    void intersectWith(const Darray& other);

    // Empties the array and sizes it afresh to n slots (the current capacity for -1).
    void init(int n = -1);
    // Sets the number of slots; see the storage rule in Darray.cpp.
    void resize(int n);

    // Call on the source, with the destination address, before moving the array bytewise:
    // elements held inline must be found in the destination's inline block afterwards.
    void fixAfterMemcopy(void* p);

    // The storage is open to callers that walk it directly; keep slots >= count null.
    void** items = nullptr;  // inlineItems or a heap block
    int capacity = 0;        // slots in items; 0 when never sized
    int count = 0;           // used slots, possibly with trailing nulls not yet trimmed
    void* inlineItems[4] = {nullptr, nullptr, nullptr, nullptr};

private:
    void trim();
    void extendArray(int n);
    void*& grownSlot(int i);
};

}  // namespace Facetron

#endif
