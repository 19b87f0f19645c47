#include "platform/heap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/resource.h>
#include <vector>

namespace heap_test {

long minor_faults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// A burst of small objects after the warm-up, as a large body catching fire makes in one frame, finds
// its pages mapped: without the warm-up each fresh page faults in (two thousand for these 8 MB), with it
// next to none do. Twice over: the second warm-up finds the memory the first one kept.
TEST(HeapWarm, ABurstAfterItFaultsInNoFreshPages) {
    if (!HEAP_WARMS) GTEST_SKIP() << "the sanitizer's allocator is not the one warmed";
    constexpr std::size_t BURST = std::size_t(8) << 20, OBJECT = 432;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::vector<void*> burst;
        burst.reserve(BURST / OBJECT);
        heap_warm(HEAP_WARM_BYTES);
        const long before = minor_faults();
        for (std::size_t i = 0; i < BURST / OBJECT; ++i) {
            void* p = std::malloc(OBJECT);
            ASSERT_NE(p, nullptr);
            static_cast<volatile char*>(p)[OBJECT - 1] = 1;
            burst.push_back(p);
        }
        const long faults = minor_faults() - before;
        for (void* p : burst) std::free(p);
        EXPECT_LT(faults, 64) << "pages faulted in by the burst";
    }
}

} // namespace heap_test
