#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/qt/QtDeviceContext.h"

class QImage;

// Paints a drawing onto an image on several cores: the drawing is made once by a CQtDeviceContext
// that keeps what it would hand to a painter (CPainterOps: the pens, the lines as gathered and cut,
// the texts and fills), then bands of the image's rows are painted from that on threads of their
// own, each leaving out only what cannot reach its rows, so every band gets the pixels one painter
// of the whole image gives it; the painting, most of the time of a large antialiased drawing, is
// shared out. The threads live as long as the painter: each keeps its fonts and glyphs between
// pictures.
class CBandedPainter {
public:
    using DrawFunction = std::function<void(CDeviceContext&)>;

    // A picture is cut into bands of about the same work, on average at least this many rows high.
    static constexpr int MIN_BAND_ROWS = 64;
    // No more threads than this, however many processors; each paints about this many bands. One
    // band a thread measured best: a polyline near a band's edge is stroked by both bands, and
    // thinner bands share more of them than they gain in balance.
    static constexpr unsigned MAX_THREADS = 8;
    static constexpr unsigned BANDS_PER_THREAD = 1;

    // Paints on threads threads (0: one per processor the process may use, up to MAX_THREADS).
    explicit CBandedPainter(unsigned threads = 0);
    ~CBandedPainter();
    CBandedPainter(const CBandedPainter&) = delete;
    CBandedPainter& operator=(const CBandedPainter&) = delete;

    // Draws with draw onto image at pixelsPerInchX by pixelsPerInchY. False when the image cannot be
    // painted on.
    bool Paint(QImage& image, double pixelsPerInchX, double pixelsPerInchY,
               CQtDeviceContext::COptions options, const DrawFunction& draw);

private:
    void Work(unsigned thread);

    unsigned m_nThreads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::function<void(unsigned)> m_job;  // paints bands of the current picture, run by each thread
    unsigned m_nJobThreads = 0;           // the threads that paint it
    unsigned m_nLeft = 0;                 // workers still painting it
    std::size_t m_nPicture = 0;           // counts pictures, so that a worker paints each once
    bool m_bStopping = false;
    std::vector<std::jthread> m_aWorkers;  // last: they stop and join before the rest goes
};
