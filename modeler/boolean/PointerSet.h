#ifndef FACETRON_BOOLEAN_POINTERSET_H
#define FACETRON_BOOLEAN_POINTERSET_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Facetron {

// A set of pointers in one flat table (open addressing, linear probing, at most three quarters
// full), for the checks that look up every edge of a body: one allocation for the whole set
// instead of one per member, and a table small enough to stay in the cache longer.
// The null pointer cannot be a member.
template <class T>
class PointerSet {
public:
    // Room for expected members without growing.
    explicit PointerSet(std::size_t expected = 0) { rebuild(tableSizeFor(expected)); }

    // Adds p; false when it was a member already.
    bool insert(const T* p) {
        if (4 * (size_ + 1) > 3 * slots_.size()) {
            grow();
        }
        std::size_t i = slotOf(p);
        while (slots_[i] != nullptr) {
            if (slots_[i] == p) {
                return false;
            }
            i = (i + 1) & mask_;
        }
        slots_[i] = p;
        ++size_;
        return true;
    }

    bool contains(const T* p) const {
        if (p == nullptr) {
            return false;
        }
        for (std::size_t i = slotOf(p); slots_[i] != nullptr; i = (i + 1) & mask_) {
            if (slots_[i] == p) {
                return true;
            }
        }
        return false;
    }

    std::size_t size() const { return size_; }

    // Calls fn on every member, in no particular order.
    template <class F>
    void forEach(F fn) const {
        for (const T* p : slots_) {
            if (p != nullptr) {
                fn(p);
            }
        }
    }

private:
    static std::size_t tableSizeFor(std::size_t expected) {
        std::size_t n = 16;
        while (3 * n < 4 * (expected + 1)) {
            n *= 2;
        }
        return n;
    }

    std::size_t slotOf(const T* p) const {
        // Heap addresses share their low bits; the high bits of a multiplicative hash mix them
        // all.
        const std::uint64_t h =
            static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h >> shift_);
    }

    void rebuild(std::size_t tableSize) {
        slots_.assign(tableSize, nullptr);
        mask_ = tableSize - 1;
        shift_ = 64;
        for (std::size_t n = tableSize; n > 1; n /= 2) {
            --shift_;
        }
        size_ = 0;
    }

    void grow() {
        std::vector<const T*> old;
        old.swap(slots_);
        rebuild(2 * old.size());
        for (const T* p : old) {
            if (p != nullptr) {
                insert(p);
            }
        }
    }

    std::vector<const T*> slots_;
    std::size_t mask_ = 0;
    int shift_ = 64;
    std::size_t size_ = 0;
};

}  // namespace Facetron

#endif
