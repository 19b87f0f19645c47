#include "physics/worker_pool.h"

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
#endif

int WorkerPool::default_threads() {
    unsigned n = std::thread::hardware_concurrency();
#if defined(__linux__)
    // A process held to fewer cores than the machine has (taskset, a container's CPU set) gains
    // nothing from more threads than those cores: they would only take turns on them, each switch
    // costing the step time.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        int usable = CPU_COUNT(&allowed);
        if (usable > 0 && (n == 0 || unsigned(usable) < n)) n = unsigned(usable);
    }
#endif
    return n == 0 ? 1 : int(std::min(n, 4u));
}

WorkerPool::~WorkerPool() {
    stop();
}

void WorkerPool::set_threads(int count) {
    count = std::max(1, count);
    if (count == m_threads) return;
    stop();
    m_threads = count;
}

void WorkerPool::stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_workers) t.join();
    m_workers.clear();
    m_quit = false;
}

void WorkerPool::take_items(int worker, uint32_t round) {
    const uint64_t tag = uint64_t(round) << 32;
    uint64_t next = m_next.load(std::memory_order_acquire);
    for (;;) {
        if ((next & ~uint64_t(0xffffffffu)) != tag) return;
        int count = m_count.load(std::memory_order_acquire);
        uint32_t item = uint32_t(next);
        if (item >= uint32_t(count)) return;
        if (!m_next.compare_exchange_weak(next, next + 1, std::memory_order_acq_rel)) continue;
        (*m_job.load(std::memory_order_acquire))(int(item), worker);
        if (m_finished.fetch_add(1, std::memory_order_acq_rel) + 1 == count) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done.notify_all();
        }
        next = m_next.load(std::memory_order_acquire);
    }
}

void WorkerPool::work(int worker) {
    uint32_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [&] { return m_quit || m_round != seen; });
            if (m_quit) return;
            seen = m_round;
        }
        take_items(worker, seen);
    }
}

void WorkerPool::run(int count, const std::function<void(int, int)>& job) {
    if (count <= 0) return;
    if (m_threads <= 1 || count == 1) {
        for (int i = 0; i < count; ++i) job(i, 0);
        return;
    }
    if (m_workers.empty())
        for (int w = 1; w < m_threads; ++w) m_workers.emplace_back([this, w] { work(w); });
    uint32_t round;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        round = ++m_round;
        // The new round is closed while it is set up: a thread still taking items of the last round,
        // which may already read the new count, finds its round over.
        m_next.store(uint64_t(round) << 32 | 0xffffffffu, std::memory_order_release);
        m_job.store(&job, std::memory_order_release);
        m_count.store(count, std::memory_order_release);
        m_finished.store(0, std::memory_order_release);
        m_next.store(uint64_t(round) << 32, std::memory_order_release);
    }
    m_wake.notify_all();
    take_items(0, round);
    // The last items may still be running on other threads: a short spin, then sleep.
    for (int spin = 0; spin < 2000 && m_finished.load(std::memory_order_acquire) < count; ++spin)
        __builtin_ia32_pause();
    if (m_finished.load(std::memory_order_acquire) < count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [&] { return m_finished.load(std::memory_order_acquire) >= count; });
    }
}
