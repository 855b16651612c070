#ifndef FACETRON_TOPOLOGY_ENTITYPOOL_H
#define FACETRON_TOPOLOGY_ENTITYPOOL_H

#include <cstddef>

namespace Facetron {

// Storage of the entities a body has by the thousand (edges, faces, vertices). Slots of every
// size are carved in order from large aligned blocks, one block at a time, so that a face and
// the edges and vertices made with it sit together in memory; a block whose entities are all
// gone is carved in order again, so the locality survives many operations. Blocks are kept
// for the life of the program (reachable from the pool) and reused, never handed back.
// Not thread-safe, like the rest of the library. Built with AddressSanitizer every entity is a
// block of the global heap of its own, so that a use after free or a leak is still reported.

// Storage for one entity of size bytes; throws std::bad_alloc when none is left.
void* allocatePooledEntity(std::size_t size);
// Returns p, from allocatePooledEntity with the same size, to the pool.
void freePooledEntity(void* p, std::size_t size) noexcept;

// Entities now held in the pool's slots (0 when the pool is bypassed), and the bytes handed
// out in slots so far: they let a count of the heap's blocks see pooled entities too.
std::size_t pooledEntityCount() noexcept;
unsigned long long pooledEntityBytes() noexcept;

}  // namespace Facetron

#endif
