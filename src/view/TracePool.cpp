#include "view/TracePool.h"

CTracePool::CTracePool(unsigned threads) {
    m_aWorkers.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) {
        m_aWorkers.emplace_back([this] { Work(); });
    }
}

CTracePool::~CTracePool() {
    {
        // Under the lock, so that no worker is between its test and its wait when told.
        const std::lock_guard lock(m_mutex);
        m_bStopping = true;
    }
    m_wake.notify_all();
    m_aWorkers.clear();
}

void CTracePool::Run(std::function<void()> task) {
    {
        const std::lock_guard lock(m_mutex);
        m_aTasks.push_back(std::move(task));
    }
    m_wake.notify_one();
}

void CTracePool::Work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(m_mutex);
            // A stop waits until the tasks given are done: nobody is left waiting for one.
            m_wake.wait(lock, [&] { return !m_aTasks.empty() || m_bStopping; });
            if (m_aTasks.empty()) {
                return;
            }
            task = std::move(m_aTasks.front());
            m_aTasks.pop_front();
        }
        task();
    }
}

bool CTracePool::RunOne() {
    std::function<void()> task;
    {
        const std::lock_guard lock(m_mutex);
        if (m_aTasks.empty()) {
            return false;
        }
        task = std::move(m_aTasks.front());
        m_aTasks.pop_front();
    }
    task();
    return true;
}
