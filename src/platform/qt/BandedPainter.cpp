#include "platform/qt/BandedPainter.h"

#include <algorithm>
#include <atomic>

#include <QImage>
#include <QPainter>

#include "platform/ProcessorCount.h"
#include "platform/qt/PainterOps.h"

namespace {

// A band's rows, [m_nTop, m_nBottom).
struct CBand {
    int m_nTop = 0;
    int m_nBottom = 0;
};

// The thinnest band: each band walks all the painting's operations.
constexpr int MIN_ROWS = 16;

// A row's painting weighed as this many points of a polyline: a fill and a blend of the whole row.
constexpr double ROW_WEIGHT = 4.0;

// count bands of about the same work: where the lines crowd, bands are thinner.
std::vector<CBand> Bands(const CPainterOps& ops, int height, unsigned count) {
    const std::vector<double> points = ops.PointsPerRow(height);
    double total = 0.0;
    for (const double row : points) {
        total += row + ROW_WEIGHT;
    }
    std::vector<CBand> bands(count);
    double work = 0.0;
    int row = 0;
    for (unsigned i = 0; i < count; ++i) {
        CBand& band = bands[i];
        band.m_nTop = row;
        const double end = total * (i + 1) / count;
        const int last = height - static_cast<int>(count - 1 - i) * MIN_ROWS;  // room for the bands after
        while (row < last && (row - band.m_nTop < MIN_ROWS || work < end || i + 1 == count)) {
            work += points[static_cast<std::size_t>(row)] + ROW_WEIGHT;
            ++row;
        }
        band.m_nBottom = row;
    }
    return bands;
}

// Paints one band through an image of its own over the whole picture's pixels, clipped to the
// band's rows. A band's own smaller image would not do: a one-pixel line that leaves an image is
// cut at its edge, and is then stepped from the cut rather than from its end, which may move its
// pixels by one along the whole line. Bands write disjoint rows and read only their own.
bool PaintBand(uchar* bits, const QImage& image, const CBand& band, const CPainterOps& ops) {
    QImage whole(bits, image.width(), image.height(), image.bytesPerLine(), image.format());
    QPainter painter(&whole);
    if (!painter.isActive()) {
        return false;
    }
    painter.setClipRect(QRect(0, band.m_nTop, image.width(), band.m_nBottom - band.m_nTop));
    ops.PaintOn(painter, band.m_nTop, band.m_nBottom);
    return painter.end();
}

}  // namespace

CBandedPainter::CBandedPainter(unsigned threads)
    : m_nThreads(std::clamp(threads == 0 ? ProcessorCount() : threads, 1U, MAX_THREADS)) {
    m_aWorkers.reserve(m_nThreads - 1);
    for (unsigned thread = 1; thread < m_nThreads; ++thread) {
        m_aWorkers.emplace_back([this, thread] { Work(thread); });
    }
}

CBandedPainter::~CBandedPainter() {
    {
        // Under the lock, so that no worker is between its test and its wait when told.
        const std::lock_guard lock(m_mutex);
        m_bStopping = true;
    }
    m_wake.notify_all();
    m_aWorkers.clear();
}

void CBandedPainter::Work(unsigned thread) {
    std::size_t painted = 0;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_nPicture != painted || m_bStopping; });
            if (m_bStopping) {
                return;
            }
            painted = m_nPicture;
            if (thread >= m_nJobThreads) {
                continue;
            }
        }
        m_job(thread);
        {
            const std::lock_guard lock(m_mutex);
            --m_nLeft;
        }
        m_done.notify_one();
    }
}

bool CBandedPainter::Paint(QImage& image, double pixelsPerInchX, double pixelsPerInchY,
                           CQtDeviceContext::COptions options, const DrawFunction& draw) {
    if (image.isNull()) {
        return false;
    }
    const unsigned count = std::clamp(
        std::min(BANDS_PER_THREAD * m_nThreads, static_cast<unsigned>(image.height() / MIN_BAND_ROWS)), 1U,
        BANDS_PER_THREAD * m_nThreads);
    if (count == 1 || m_nThreads == 1) {
        CQtDeviceContext dc(image, pixelsPerInchX, pixelsPerInchY, options);
        if (!dc.IsActive()) {
            return false;
        }
        draw(dc);
        return dc.End();
    }
    CPainterOps ops;
    {
        CQtDeviceContext dc(ops, image, pixelsPerInchX, pixelsPerInchY, options);
        draw(dc);
        dc.End();
    }
    // bits() detaches the image here, once, before the bands write into its rows.
    uchar* const bits = image.bits();
    if (bits == nullptr) {
        return false;
    }
    const std::vector<CBand> aBands = Bands(ops, image.height(), count);
    const unsigned threads = std::min(m_nThreads, count);
    std::atomic<unsigned> nextPaint{0};
    std::vector<char> painted(count, 0);
    // Each thread takes bands in turn: the curves crowd some bands and leave others empty.
    const auto paint = [&](unsigned) {
        for (unsigned i = nextPaint++; i < count; i = nextPaint++) {
            painted[i] = PaintBand(bits, image, aBands[i], ops) ? 1 : 0;
        }
    };
    {
        const std::lock_guard lock(m_mutex);
        m_job = paint;
        m_nJobThreads = threads;
        m_nLeft = threads - 1;
        ++m_nPicture;
    }
    m_wake.notify_all();
    paint(0);
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [&] { return m_nLeft == 0; });
        m_job = nullptr;
    }
    return std::ranges::all_of(painted, [](char bPainted) { return bPainted != 0; });
}
