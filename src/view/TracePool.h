#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Worker threads that trace graphs (and chunks of long ones) beside the drawing thread: tasks begin
// in the order they were given, each on one worker or on a thread that waits (RunOne). The drawing
// waits for the result it needs next, so what it draws does not depend on which thread finished
// first. The destructor finishes the tasks given and joins.
class CTracePool {
public:
    explicit CTracePool(unsigned threads);
    ~CTracePool();
    CTracePool(const CTracePool&) = delete;
    CTracePool& operator=(const CTracePool&) = delete;

    void Run(std::function<void()> task);
    // Runs the oldest task given and not begun on the calling thread, so that a thread waiting for a
    // task's result helps rather than idles; false when none is waiting.
    bool RunOne();
    unsigned Threads() const { return static_cast<unsigned>(m_aWorkers.size()); }

private:
    void Work();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_aTasks;
    bool m_bStopping = false;
    std::vector<std::jthread> m_aWorkers;  // last: they stop and join before the queue goes
};
