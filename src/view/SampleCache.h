#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "view/TracedSamples.h"

// The traced samples of the graphs, kept between drawings within a memory budget, so that a redraw
// after a drag or a zoom only maps and draws them. Keyed by what a trace depends on (the caller
// builds the key from the expression texts, variables, kind, range, step and break threshold);
// when the budget is full the entries used least recently go first.
class CSampleCache {
public:
    // 384 MiB: the most one drawing traces (CDrawingBudget), every sample an x, y pair with a pen
    // move of its own, and room beside them for the entries themselves and some cells. So whatever a
    // drawing traces is kept, and no redraw traces again what the one before traced.
    static constexpr std::size_t DEFAULT_BUDGET = std::size_t{384} << 20;

    explicit CSampleCache(std::size_t budget = DEFAULT_BUDGET) : m_nBudget(budget) {}

    // The samples kept under key that a trace with at most limit samples would give; null when there
    // are none.
    const CTracedSamples* Find(std::string_view key, std::uint64_t limit);
    // The samples kept under key if they serve a trace with at most limit samples; nothing changes
    // (the entry is not marked as used).
    const CTracedSamples* Peek(std::string_view key, std::uint64_t limit) const;
    // Whether samples are what a trace with at most limit samples would give: a trace that ended
    // before its limit ends the same under any limit it did not reach; one that was cut, only under
    // the same limit.
    static bool Serves(const CTracedSamples& samples, std::uint64_t limit);

    // The same for a drawing at zoom: the samples' cells for a redraw at one zoom are made when the
    // drawing before was at that zoom too (CSampleCells), and counted in the budget; only in the room
    // the budget has left, so that they never drop the samples of another graph, which would have to
    // be traced again.
    const CTracedSamples* FindForDrawing(std::string_view key, std::uint64_t limit, double zoom);

    // Keeps samples under key, replacing what was there and dropping the entries used least recently
    // until they fit; samples larger than the whole budget are not kept.
    void Keep(const std::string& key, CTracedSamples&& samples);

    // Storage for the values of a new trace of at most values doubles: that of samples dropped or
    // replaced before, whose pages are in memory already, when it is large enough; else none.
    std::vector<double> TakeStorage(std::size_t values);

    // Drops the entries whose keys are not among keys (graphs no longer in the document); the
    // largest one's storage is kept for the next trace.
    void KeepOnly(const std::vector<std::string>& keys);

    // Whether samples of this size can be kept at all.
    bool Fits(std::size_t bytes) const { return bytes <= m_nBudget; }

    void SetBudget(std::size_t budget);
    std::size_t Budget() const { return m_nBudget; }
    // The bytes kept, the spare storage included.
    std::size_t Bytes() const { return m_nBytes; }
    std::size_t Size() const { return m_aEntries.size(); }

private:
    struct CEntry {
        CTracedSamples m_samples;
        std::uint64_t m_nLastUse = 0;
        std::size_t m_nBytes = 0;  // the samples and the key
    };
    void DropUntil(std::size_t budget);
    void Release(CTracedSamples& samples);
    std::size_t SpareBytes() const { return m_aSpare.capacity() * sizeof(double); }

    std::map<std::string, CEntry, std::less<>> m_aEntries;
    std::size_t m_nBudget;
    std::size_t m_nBytes = 0;
    std::uint64_t m_nClock = 0;
    std::vector<double> m_aSpare;  // the values' storage of samples given up, for the next trace
};
