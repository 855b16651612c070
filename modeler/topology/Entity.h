#ifndef FACETRON_TOPOLOGY_ENTITY_H
#define FACETRON_TOPOLOGY_ENTITY_H

#include <cstddef>
#include <cstdint>

#include "modeler/topology/FlagMasks.h"

namespace Facetron {

// Pointer-sized scratch word: algorithms keep either a running number or a pointer in it.
using Tag = std::intptr_t;

// Common base of everything a body owns. Deliberately without virtual functions: the flag word
// is the only thing every entity shares, and vertices, faces and edges are too numerous to pay
// for a dispatch table each.
class Entity {
public:
    Entity() : flags_(0) {}
    Entity(const Entity&) = default;
    // Copies the flags word only.
    Entity& operator=(const Entity&) = default;

    unsigned flags() const { return flags_; }
    void setFlags(unsigned f) { flags_ = f; }
    // True when any bit of the mask is set.
    bool isFlagOn(unsigned mask) const { return (flags_ & mask) != 0; }
    // True when no bit of the mask is set.
    bool isFlagOff(unsigned mask) const { return (flags_ & mask) == 0; }
    void setFlagOn(unsigned mask) { flags_ |= mask; }
    void setFlagOff(unsigned mask) { flags_ &= ~mask; }
    void flipFlag(unsigned mask) { flags_ ^= mask; }

    // All entities come from and go back to the global heap through these, whatever class
    // allocates them.
    static void* operator new(std::size_t size) { return ::operator new(size); }
    static void operator delete(void* p) { ::operator delete(p); }

protected:
    ~Entity() = default;

    // Mutable because cache validity lives here (a body's box) and queries on const bodies
    // refresh such caches; transfer out of a const body resets it as well.
    mutable std::uint32_t flags_;
};

}  // namespace Facetron

#endif
