// The process heap's policy: what is freed stays with the allocator, and a level load leaves room
// touched in advance for the bursts of play.
#pragma once

#include <cstddef>

// The allocator keeps freed memory (large blocks included) instead of giving it back to the system:
// pages given back fault in again, one by one, when the next burst asks for them.
void heap_keep_freed_memory();

// What a level load touches in advance: a burst in play (a large body catching fire makes thousands
// of emitters in one frame, an explosion hundreds of pieces) then finds its pages mapped.
constexpr std::size_t HEAP_WARM_BYTES = std::size_t(16) << 20;

// Whether the warm-up works on the allocator the game runs on: an address sanitizer brings its own (GCC
// says so with a macro, clang through __has_feature).
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool HEAP_WARMS = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool HEAP_WARMS = false;
#else
inline constexpr bool HEAP_WARMS = true;
#endif
#else
inline constexpr bool HEAP_WARMS = true;
#endif

// Keeps freed memory, then takes `bytes` of heap in blocks, writes to every page of them and frees
// them again, so that as much free heap is mapped. Nothing is done under a sanitizer's allocator.
void heap_warm(std::size_t bytes);
