#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct CTracedSamples;

// Consecutive samples of a run that every sheet of one zoom maps to one logical point, whatever its
// whole-unit origin: with p = coordinate · zoom, the sum origin + p truncated toward zero is
// origin + floor(p) where that is not negative and one more where it is, or origin + p for a whole p,
// as long as p lies farther than rounding can reach from a whole number. So a drag only adds the
// origin to each cell and compares it with the point before, instead of mapping every sample.
struct CSampleCell {
    // The cell maps each of its samples exactly instead: p lies too close to a whole number, or too
    // far off for 32 bits.
    static constexpr std::uint32_t EXACT = 1;
    static constexpr std::uint32_t WHOLE_X = 2;  // p of x is a whole number
    static constexpr std::uint32_t WHOLE_Y = 4;

    std::uint32_t m_nFirst;  // the index of its first point among the points its run draws after the move
    std::int32_t m_nX;       // floor(x · zoom)
    std::int32_t m_nY;       // floor(y · zoom)
    std::uint32_t m_nFlags;
    double m_dX;  // an explicit graph's x at the first point, as the repeated addition reaches it
};

// The cells of one graph's kept samples at one zoom. They pay only when a drawing at that zoom is
// repeated (a drag), so they are made at the second drawing in a row at one zoom, and given up when
// a curve changes cell at most samples.
class CSampleCells {
public:
    // At most one cell per this many points, or the cells are not kept.
    static constexpr std::size_t POINTS_PER_CELL = 4;

    // Notes a drawing of samples at zoom and makes the cells when the drawing before was at the same
    // zoom and they fit bytesAllowed. Whether cells for zoom are ready afterwards.
    bool Prepare(const CTracedSamples& samples, double zoom, std::size_t bytesAllowed);

    // Whether the cells are those of zoom (compared to the bit).
    bool ReadyFor(double zoom) const;

    // The cells of run (as CTracedSamples numbers its pen moves), in order.
    const CSampleCell* RunCells(std::size_t run) const { return m_aCells.data() + m_aRunFirstCell[run]; }
    std::size_t RunCellCount(std::size_t run) const {
        return (run + 1 < m_aRunFirstCell.size() ? m_aRunFirstCell[run + 1] : m_aCells.size()) -
               m_aRunFirstCell[run];
    }

    // At most how many bytes the cells of samples take.
    static std::size_t MostBytes(const CTracedSamples& samples);
    std::size_t Bytes() const {
        return m_aCells.capacity() * sizeof(CSampleCell) + m_aRunFirstCell.capacity() * sizeof(std::uint32_t);
    }

private:
    bool Make(const CTracedSamples& samples, double zoom);
    void Clear();

    std::vector<CSampleCell> m_aCells;
    std::vector<std::uint32_t> m_aRunFirstCell;
    bool m_bReady = false;
    bool m_bDrawn = false;      // a drawing was noted
    bool m_bGivenUp = false;    // the cells did not pay at this zoom
    std::uint64_t m_nZoom = 0;  // the bits of the zoom of the last drawing
};
