#include "physics/worker_pool.h"

#include <algorithm>

int WorkerPool::default_threads() {
    unsigned n = std::thread::hardware_concurrency();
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

void WorkerPool::take_items(int worker) {
    for (;;) {
        int item = m_next.fetch_add(1, std::memory_order_relaxed);
        if (item >= m_count) return;
        (*m_job)(item, worker);
    }
}

void WorkerPool::work(int worker) {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [&] { return m_quit || m_round != seen; });
            if (m_quit) return;
            seen = m_round;
        }
        take_items(worker);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (--m_busy == 0) m_done.notify_all();
        }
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
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_job = &job;
        m_count = count;
        m_next.store(0, std::memory_order_relaxed);
        m_busy = int(m_workers.size());
        ++m_round;
    }
    m_wake.notify_all();
    take_items(0);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [&] { return m_busy == 0; });
    m_job = nullptr;
}
