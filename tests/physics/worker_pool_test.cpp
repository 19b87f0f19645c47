// The physics step's pool of threads: every item of a run is taken exactly once, by one worker at a
// time, also when runs follow each other so fast that a thread wakes only after its round is over.
#include "physics/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace worker_pool_test {

TEST(WorkerPool, EveryItemOfEveryRunIsTakenOnceByOneWorkerAtATime) {
    for (int threads : {1, 2, 4}) {
        WorkerPool pool(threads);
        std::vector<std::atomic<int>> busy(static_cast<size_t>(threads));
        bool overlapped = false, bad_worker = false;
        for (int round = 0; round < 3000; ++round) {
            // Rounds of one item, of a few tiny items and of more items than threads.
            int count = 1 + round % 37;
            std::vector<std::atomic<int>> taken(static_cast<size_t>(count));
            pool.run(count, [&](int item, int worker) {
                if (worker < 0 || worker >= threads) {
                    bad_worker = true;
                    return;
                }
                if (busy[size_t(worker)].fetch_add(1) != 0) overlapped = true;
                taken[size_t(item)].fetch_add(1);
                busy[size_t(worker)].fetch_sub(1);
            });
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(taken[size_t(i)].load(), 1)
                    << threads << " threads, round " << round << ", item " << i;
        }
        EXPECT_FALSE(overlapped) << threads;
        EXPECT_FALSE(bad_worker) << threads;
    }
}

} // namespace worker_pool_test
