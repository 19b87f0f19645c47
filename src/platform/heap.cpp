#include "platform/heap.h"

#include <cstdlib>
#include <malloc.h>
#include <vector>

namespace {
// Blocks below the allocator's own threshold for separate mappings, so that they come from the heap
// the game's objects are carved from.
constexpr std::size_t WARM_BLOCK = std::size_t(64) << 10;
constexpr std::size_t PAGE = 4096;
} // namespace

void heap_keep_freed_memory() {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

void heap_warm(std::size_t bytes) {
    if constexpr (!HEAP_WARMS) return;
    heap_keep_freed_memory();
    std::vector<char*> blocks;
    blocks.reserve(bytes / WARM_BLOCK + 1);
    for (std::size_t taken = 0; taken < bytes; taken += WARM_BLOCK) {
        char* block = static_cast<char*>(std::malloc(WARM_BLOCK));
        if (!block) break;
        // A volatile write: the compiler may not leave out a store nobody reads back.
        for (std::size_t at = 0; at < WARM_BLOCK; at += PAGE) static_cast<volatile char*>(block)[at] = 0;
        blocks.push_back(block);
    }
    for (char* block : blocks) std::free(block);
}
