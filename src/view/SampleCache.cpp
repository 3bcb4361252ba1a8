/*
 * Keeps traces in a map under a byte budget and evicts the least recently used, judged by a
 * counter that rises with each use. m_nBytes covers the entries and one spare buffer, so whatever
 * adds, resizes or removes either must adjust it in the same step. Buffers of replaced or unlisted
 * entries pass through Release into the spare, and TakeStorage hands it to a new trace. Returned
 * pointers refer into map nodes and last only until that entry is replaced or dropped.
 */
#include "view/SampleCache.h"

#include <algorithm>
#include <set>

const CTracedSamples* CSampleCache::Find(std::string_view key, std::uint64_t limit) {
    const auto found = m_aEntries.find(key);
    if (found == m_aEntries.end()) {
        return nullptr;
    }
    const CTracedSamples& samples = found->second.m_samples;
    // An entry that does not serve stays in place without a new use stamp.
    if (!Serves(samples, limit)) {
        return nullptr;
    }
    found->second.m_nLastUse = ++m_nClock;
    return &samples;
}

bool CSampleCache::Serves(const CTracedSamples& samples, std::uint64_t limit) {
    const CTraceResult& result = samples.m_result;
    // A trace that finished with 300 samples under limit 1000 serves limits 300 and 5000 but not
    // 299; one cut at 1000 serves only 1000.
    return samples.m_nLimit == limit ||
           (result.m_nOutcome != TraceOutcome::SampleLimit && result.m_nSamples <= limit);
}

const CTracedSamples* CSampleCache::Peek(std::string_view key, std::uint64_t limit) const {
    const auto found = m_aEntries.find(key);
    return found != m_aEntries.end() && Serves(found->second.m_samples, limit) ? &found->second.m_samples
                                                                               : nullptr;
}

const CTracedSamples* CSampleCache::FindForDrawing(std::string_view key, std::uint64_t limit, double zoom) {
    if (Find(key, limit) == nullptr) {
        return nullptr;
    }
    // Find has just succeeded, so this lookup cannot miss; it also stamped the entry as newest,
    // which puts it last in line for eviction.
    CEntry& entry = m_aEntries.find(key)->second;
    CTracedSamples& samples = entry.m_samples;
    const std::size_t before = samples.m_cells.Bytes();
    // The spare storage is given up for cells before anything kept.
    const std::size_t kept = m_nBytes - SpareBytes() - before;
    // With budget 100, 90 bytes in use, 20 of them spare and 10 old cells, kept is 60 and the
    // cells may take 40. The test stops the unsigned difference from wrapping.
    samples.m_cells.Prepare(samples, zoom, m_nBudget >= kept ? m_nBudget - kept : 0);
    const std::size_t after = samples.m_cells.Bytes();
    entry.m_nBytes = entry.m_nBytes - before + after;
    m_nBytes = m_nBytes - before + after;
    DropUntil(m_nBudget);
    return &samples;
}

void CSampleCache::Keep(const std::string& key, CTracedSamples&& samples) {
    const auto found = m_aEntries.find(key);
    if (found != m_aEntries.end()) {
        // Subtracted before Release, which counts the buffer again if it becomes the spare.
        m_nBytes -= found->second.m_nBytes;
        Release(found->second.m_samples);
        m_aEntries.erase(found);
    }
    const std::size_t bytes = samples.Bytes() + key.size();
    // Must precede the subtraction below, which would wrap. The old entry is already gone, so an
    // oversized replacement leaves the key empty.
    if (!Fits(bytes)) {
        return;
    }
    DropUntil(m_nBudget - bytes);
    m_nBytes += bytes;
    m_aEntries.emplace(key, CEntry{std::move(samples), ++m_nClock, bytes});
}

void CSampleCache::SetBudget(std::size_t budget) {
    m_nBudget = budget;
    DropUntil(budget);
}

std::vector<double> CSampleCache::TakeStorage(std::size_t values) {
    std::vector<double> storage;
    if (m_aSpare.capacity() >= values) {
        // Taken off before the swap, because SpareBytes reads the capacity of m_aSpare. clear then
        // empties the values but keeps the capacity.
        m_nBytes -= SpareBytes();
        storage.swap(m_aSpare);
        storage.clear();
    }
    return storage;
}

void CSampleCache::KeepOnly(const std::vector<std::string>& keys) {
    // The views point into keys, which outlives this set.
    const std::set<std::string_view> live(keys.begin(), keys.end());
    for (auto entry = m_aEntries.begin(); entry != m_aEntries.end();) {
        if (live.contains(entry->first)) {
            ++entry;
            continue;
        }
        m_nBytes -= entry->second.m_nBytes;
        Release(entry->second.m_samples);
        entry = m_aEntries.erase(entry);
    }
}

void CSampleCache::Release(CTracedSamples& samples) {
    // One spare, the largest, within the budget.
    const std::size_t bytes = samples.m_aValues.capacity() * sizeof(double);
    // The first test also turns away a buffer without capacity. The second asks whether the total
    // would fit once this buffer replaced the spare.
    if (bytes <= SpareBytes() || m_nBytes - SpareBytes() + bytes > m_nBudget) {
        return;
    }
    m_nBytes = m_nBytes - SpareBytes() + bytes;
    m_aSpare = std::move(samples.m_aValues);
}

void CSampleCache::DropUntil(std::size_t budget) {
    // The spare goes first, as losing it costs no trace.
    if (m_nBytes > budget && SpareBytes() > 0) {
        m_nBytes -= SpareBytes();
        // Swapping with a temporary gives the memory back; clear would keep the capacity and the
        // count would be wrong.
        std::vector<double>().swap(m_aSpare);
    }
    while (m_nBytes > budget && !m_aEntries.empty()) {
        // Each stamp is a fresh clock value, so no two entries tie.
        const auto oldest = std::min_element(m_aEntries.begin(), m_aEntries.end(), [](const auto& a, const auto& b) {
            return a.second.m_nLastUse < b.second.m_nLastUse;
        });
        m_nBytes -= oldest->second.m_nBytes;
        m_aEntries.erase(oldest);
    }
}
