/*
 * Passes chunks through a ring of slots, chunk n in slot n % slots, with one mutex guarding the
 * counters and slot states. Claim runs a chunk, on a worker or on the thread calling Take, and its
 * step's result makes Give queue the next one or park its first value until Release. After Start,
 * each Take needs a Release, or the ring fills and Take waits forever.
 */
#include "view/SampleChunks.h"

#include <utility>

#include "view/TracePool.h"

CSampleChunks::CSampleChunks(CTracePool& pool, std::size_t slots, Step step, Evaluate evaluate)
    : m_pShared(std::make_shared<CShared>()) {
    m_pShared->m_pPool = &pool;
    m_pShared->m_step = std::move(step);
    m_pShared->m_evaluate = std::move(evaluate);
    // At least one slot, since chunk % slots would otherwise divide by zero.
    m_pShared->m_aSlots.resize(slots == 0 ? 1 : slots);
}

CSampleChunks::~CSampleChunks() {
    std::unique_lock lock(m_pShared->m_mutex);
    m_pShared->m_bStopped = true;
    for (CSlot& slot : m_pShared->m_aSlots) {
        // A queued task then fails Claim's state check and calls neither step nor evaluate.
        if (slot.m_nState == State::GIVEN) {
            slot.m_nState = State::FREE;
        }
    }
    m_pShared->m_changed.wait(lock, [&] {
        for (const CSlot& slot : m_pShared->m_aSlots) {
            if (slot.m_nState == State::CLAIMED) {
                return false;
            }
        }
        return true;
    });
}

void CSampleChunks::Start(double first) {
    const std::lock_guard lock(m_pShared->m_mutex);
    Give(m_pShared, first);
}

void CSampleChunks::Give(const std::shared_ptr<CShared>& shared, double first) {
    const std::size_t slots = shared->m_aSlots.size();
    if (shared->m_bStopped) {
        return;
    }
    // With 3 slots, 5 given and 2 released, chunk 5 would overwrite slot 2, still held by chunk 2.
    if (shared->m_nGiven >= shared->m_nReleased + slots) {
        shared->m_pending = first;
        return;
    }
    const std::uint64_t chunk = shared->m_nGiven++;
    const std::size_t slot = chunk % slots;
    shared->m_aSlots[slot] = {.m_nChunk = chunk, .m_dFirst = first, .m_nState = State::GIVEN};
    // The captured shared_ptr keeps the state alive for a task that runs after the destructor.
    shared->m_pPool->Run([shared, slot, chunk] { Claim(shared, slot, chunk); });
}

bool CSampleChunks::Claim(const std::shared_ptr<CShared>& shared, std::size_t slot, std::uint64_t chunk) {
    double first = 0.0;
    {
        const std::lock_guard lock(shared->m_mutex);
        CSlot& state = shared->m_aSlots[slot];
        // The number matters too: with 3 slots, a late task for chunk 4 may find chunk 7 in slot
        // 1.
        if (state.m_nChunk != chunk || state.m_nState != State::GIVEN) {
            return false;
        }
        state.m_nState = State::CLAIMED;
        first = state.m_dFirst;
    }
    double next = 0.0;
    const bool bFollows = shared->m_step(slot, chunk, first, next);
    {
        const std::lock_guard lock(shared->m_mutex);
        if (bFollows) {
            Give(shared, next);
        } else {
            shared->m_bLast = true;
        }
    }
    // Wakes Take before the evaluation, so that the next chunk can be evaluated alongside this
    // one.
    shared->m_changed.notify_all();
    shared->m_evaluate(slot);
    {
        const std::lock_guard lock(shared->m_mutex);
        shared->m_aSlots[slot].m_nState = State::DONE;
    }
    shared->m_changed.notify_all();
    return true;
}

std::optional<std::size_t> CSampleChunks::Take() {
    const std::uint64_t chunk = m_nTaken;
    const std::size_t slot = chunk % m_pShared->m_aSlots.size();
    {
        // The chunk before it hands it out once its additions are run.
        std::unique_lock lock(m_pShared->m_mutex);
        m_pShared->m_changed.wait(lock, [&] { return chunk < m_pShared->m_nGiven || m_pShared->m_bLast; });
        if (chunk >= m_pShared->m_nGiven) {
            return std::nullopt;
        }
    }
    ++m_nTaken;
    // False means another thread claimed the chunk, so only its DONE is left to wait for.
    if (!Claim(m_pShared, slot, chunk)) {
        std::unique_lock lock(m_pShared->m_mutex);
        m_pShared->m_changed.wait(lock, [&] { return m_pShared->m_aSlots[slot].m_nState == State::DONE; });
    }
    return slot;
}

void CSampleChunks::Release() {
    const std::lock_guard lock(m_pShared->m_mutex);
    const std::size_t slots = m_pShared->m_aSlots.size();
    // Slots are freed in the order taken, which keeps Give's count of held chunks right.
    m_pShared->m_aSlots[m_pShared->m_nReleased++ % slots].m_nState = State::FREE;
    if (m_pShared->m_pending) {
        const double first = *m_pShared->m_pending;
        m_pShared->m_pending.reset();
        Give(m_pShared, first);
    }
}
