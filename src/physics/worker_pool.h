// A small pool of threads for the physics step: work made of independent items (the joint islands) is
// spread over the threads, the calling thread taking its share, and `run` returns when every item is
// done. With one thread everything runs on the caller, in item order.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool {
  public:
    explicit WorkerPool(int threads = 1) : m_threads(threads < 1 ? 1 : threads) {}
    // Up to four threads, fewer on a smaller machine or when the process may use fewer cores.
    static int default_threads();
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The threads that share the work, the caller included (at least 1). Threads are started at the
    // first run that needs them.
    void set_threads(int count);
    int threads() const { return m_threads; }

    // Calls job(item, worker) once for every item in 0..count-1; `worker` is 0..threads()-1 and no two
    // calls with the same worker run at once.
    void run(int count, const std::function<void(int, int)>& job);

  private:
    void stop();
    void work(int worker);
    // Takes the items of round `round` one by one until none is left (or that round is over).
    void take_items(int worker, uint32_t round);

    int m_threads = 1;
    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    uint32_t m_round = 0;
    bool m_quit = false;
    // A run ends when its items are done, not when every thread has looked in: a thread that the
    // machine lets sleep does not hold the step up. A thread that wakes late finds its round over by
    // the round in the upper half of the next-item counter.
    std::atomic<const std::function<void(int, int)>*> m_job{nullptr};
    std::atomic<int> m_count{0};
    std::atomic<uint64_t> m_next{0}; // round << 32 | the next item
    std::atomic<int> m_finished{0};
};
