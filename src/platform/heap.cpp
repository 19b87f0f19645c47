#include "platform/heap.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <vector>

namespace {
// Blocks below the allocator's own threshold for separate mappings, so that they come from the heap
// the game's objects are carved from.
constexpr std::size_t WARM_BLOCK = std::size_t(64) << 10;
constexpr std::size_t PAGE = 4096;
// The size of a huge page: the system maps heap asked for by this many bytes at a time where it can,
// one fault in place of five hundred (each fault costs tens of microseconds on a virtual machine).
constexpr std::uintptr_t HUGE_PAGE = std::uintptr_t(2) << 20;

#ifndef MADV_COLLAPSE
#define MADV_COLLAPSE 25
#endif

// Makes the whole huge pages inside [from, to) huge pages at once: the allocator has already written its
// marks into them, so they hold small pages that the system would otherwise leave as they are.
void advise_huge(std::uintptr_t from, std::uintptr_t to) {
    from = (from + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    to &= ~(HUGE_PAGE - 1);
    if (to <= from) return;
    // The system may say no (huge pages off, an older kernel): the pages then come one by one as before.
    void* start = reinterpret_cast<void*>(from);
    (void)madvise(start, to - from, MADV_HUGEPAGE);
    (void)madvise(start, to - from, MADV_COLLAPSE);
}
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
    std::uintptr_t low = UINTPTR_MAX, high = 0;
    for (std::size_t taken = 0; taken < bytes; taken += WARM_BLOCK) {
        char* block = static_cast<char*>(std::malloc(WARM_BLOCK));
        if (!block) break;
        blocks.push_back(block);
        low = std::min(low, reinterpret_cast<std::uintptr_t>(block));
        high = std::max(high, reinterpret_cast<std::uintptr_t>(block) + WARM_BLOCK);
    }
    // The blocks lie side by side at the heap's top: made huge pages before they are touched, they need
    // no fault at all. Blocks scattered over the address space are left alone, since the span between
    // them may hold anything mapped (a library's code).
    if (!blocks.empty() && high - low <= 2 * bytes) advise_huge(low, high);
    // A volatile write: the compiler may not leave out a store nobody reads back.
    for (char* block : blocks)
        for (std::size_t at = 0; at < WARM_BLOCK; at += PAGE) static_cast<volatile char*>(block)[at] = 0;
    for (char* block : blocks) std::free(block);
}
