#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class CTracePool;

// The chunks of one long trace, evaluated on a pool's workers and handed back in order. Only the
// first value of the variable in a chunk depends on the chunks before it (the repeated addition
// runs through them), so whoever evaluates a chunk first runs its additions, hands the next chunk,
// from where they ended, to the workers, and only then evaluates its own. The trace takes the chunks
// in order and releases each slot once its pen has gone through it, so at most as many chunks as
// there are slots are held at a time; a chunk waits for a free slot. A chunk that no worker has
// begun when the trace takes it is evaluated by the trace itself, so the trace waits only for a
// worker busy with one of its chunks (never for itself, when it runs on the pool too).
class CSampleChunks {
public:
    // Runs the additions of the chunk numbered chunk in slot from the variable's value first; tells
    // whether another chunk follows it, and from where.
    using Step = std::function<bool(std::size_t slot, std::uint64_t chunk, double first, double& next)>;
    // Evaluates the chunk whose additions ran in slot.
    using Evaluate = std::function<void(std::size_t slot)>;

    // step and evaluate are called on any thread, once a chunk, and never after the destructor.
    CSampleChunks(CTracePool& pool, std::size_t slots, Step step, Evaluate evaluate);
    // Gives out no more chunks and waits for those being evaluated.
    ~CSampleChunks();
    CSampleChunks(const CSampleChunks&) = delete;
    CSampleChunks& operator=(const CSampleChunks&) = delete;

    // The first chunk, from the variable's value first.
    void Start(double first);
    // The slot of the next chunk, once it is evaluated; none after the last.
    std::optional<std::size_t> Take();
    // Frees the slot taken last.
    void Release();

private:
    enum class State : std::uint8_t { FREE, GIVEN, CLAIMED, DONE };
    struct CSlot {
        std::uint64_t m_nChunk = 0;
        double m_dFirst = 0.0;
        State m_nState = State::FREE;
    };
    // What the chunks' tasks share with the trace: a task that finds its chunk taken already, or
    // the trace ended, does nothing.
    struct CShared {
        std::mutex m_mutex;
        std::condition_variable m_changed;
        CTracePool* m_pPool = nullptr;
        Step m_step;
        Evaluate m_evaluate;
        std::vector<CSlot> m_aSlots;
        std::uint64_t m_nGiven = 0;
        std::uint64_t m_nReleased = 0;
        std::optional<double> m_pending;  // the next chunk's first value, waiting for a free slot
        bool m_bLast = false;             // the chunk given last is the last one
        bool m_bStopped = false;
    };
    // Gives the next chunk, from first, to the workers, or keeps it until a slot is free; under the
    // lock.
    static void Give(const std::shared_ptr<CShared>& shared, double first);
    // Runs the chunk in slot unless it was claimed already (or the trace ended); true when this call
    // ran it.
    static bool Claim(const std::shared_ptr<CShared>& shared, std::size_t slot, std::uint64_t chunk);

    std::shared_ptr<CShared> m_pShared;
    std::uint64_t m_nTaken = 0;
};
