// Where routine frames and their states come from. Routines start by the dozen
// on every turn of the game, and a block recycled from a free list of its thread
// costs a fraction of a heap allocation. Blocks are grouped by size in steps of
// 64 bytes; larger ones, and every block under AddressSanitizer (so that a freed
// block used again is still caught), go straight to the heap.
#pragma once

#include <cstddef>

namespace engine::frame_pool {

// A block of at least `size` bytes.
void* Allocate(std::size_t size);
// Takes back a block that Allocate(`size`) handed out.
void Release(void* block, std::size_t size) noexcept;

}  // namespace engine::frame_pool
