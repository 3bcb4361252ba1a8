#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <QFont>
#include <QPen>
#include <QPointF>
#include <QRectF>

#include "platform/DeviceContext.h"

class QPaintDevice;
class QPainter;

// The device context on anything Qt can paint on: an image, a widget, a printer, an SVG or PDF
// generator. Logical units map to device pixels at the given resolution (the device's logical
// dots per inch unless told otherwise); device coordinates are rounded to whole pixels, as the
// drawing code expects of a device.
//
// Segments are not sent to the painter one by one. Consecutive LineTo calls are gathered into a
// polyline of bounded length, points that land on the pixel already reached are left out, and
// segments that lie wholly outside the visible area (widened by the pen) are not sent at all.
// None of this changes a visible pixel; it is what keeps a curve of millions of samples cheap.
// The gathered polyline is drawn before anything else is (a pen change, text, a fill, a mapping
// mode change) and at End or destruction.
class CQtDeviceContext : public CDeviceContext {
public:
    struct Options {
        // Antialiased lines; off by default: the sheet is drawn with crisp one-pixel axes and
        // ticks, and antialiased thick curves cost several times more to rasterise.
        bool bAntialiasing = false;
        // Off: every segment is sent to the painter as given, in unbounded polylines. The
        // reference the optimised path is measured and checked against.
        bool bOptimised = true;
    };

    // What reached the painter, for tests and benchmarks.
    struct Stats {
        std::uint64_t nSegmentsIn = 0;   // LineTo calls
        std::uint64_t nPointsDrawn = 0;  // points handed to drawPolyline
        std::uint64_t nPolylines = 0;    // drawPolyline calls
        std::size_t nMostBuffered = 0;   // the largest polyline buffer held at once
    };

    // The longest polyline handed to the painter in one call; longer runs are split with the
    // shared point repeated.
    static constexpr std::size_t kPolylineChunk = 4096;
    // ... and the longest in pixels (along x plus along y).
    static constexpr double kPolylineLength = 4096.0;

    // Paints on device through a painter of its own, at the device's logical resolution.
    explicit CQtDeviceContext(QPaintDevice& device);
    CQtDeviceContext(QPaintDevice& device, Options options);
    // ... at an explicit resolution in pixels per inch.
    CQtDeviceContext(QPaintDevice& device, double pixelsPerInchX, double pixelsPerInchY, Options options);
    // Paints through a painter that is already active (a widget's paint event, a printer page);
    // the painter is left active. Its transformation must map device pixels as it found them.
    CQtDeviceContext(QPainter& painter, double pixelsPerInchX, double pixelsPerInchY, Options options);
    ~CQtDeviceContext() override;

    CQtDeviceContext(const CQtDeviceContext&) = delete;
    CQtDeviceContext& operator=(const CQtDeviceContext&) = delete;

    // Draws what is still gathered and, for a painter of its own, ends painting. Nothing is drawn
    // afterwards. Returns false when the painter could not paint at all (an unusable device).
    bool End();
    bool IsActive() const;

    void SetMapMode(MapMode mode) override;
    MapMode GetMapMode() const override { return m_mode; }
    void DPtoLP(CPoint* points, std::size_t count) const override;
    CPen SelectPen(const CPen& pen) override;
    void MoveTo(std::int32_t x, std::int32_t y) override;
    CPoint GetCurrentPosition() const override { return m_position; }
    void LineTo(std::int32_t x, std::int32_t y) override;
    void TextOut(std::int32_t x, std::int32_t y, std::string_view utf8) override;
    void SetTransparentText(bool transparent) override;
    void FillSolidRect(const CRect& rect, RgbColor color) override;

    const Stats& GetStats() const { return m_stats; }

private:
    void Begin(QPaintDevice* device, QPainter* painter);
    // The device pixel of a logical point, halves away from zero, kept as doubles: a 32-bit logical
    // coordinate at any resolution we take stays far inside the range a 64-bit integer holds.
    QPointF ToDevice(std::int32_t x, std::int32_t y) const {
        const double dx = static_cast<double>(x) * m_dScaleX;
        const double dy = static_cast<double>(y) * m_dScaleY;
        return {static_cast<double>(static_cast<std::int64_t>(dx + std::copysign(0.5, dx))),
                static_cast<double>(static_cast<std::int64_t>(dy + std::copysign(0.5, dy)))};
    }
    void ApplyPen();
    void Flush();
    void Append(QPointF point);
    bool OutsideVisible(QPointF from, QPointF to) const;

    std::unique_ptr<QPainter> m_pOwnPainter;
    QPainter* m_pPainter = nullptr;
    double m_dPixelsPerInchX;
    double m_dPixelsPerInchY;
    Options m_options;
    MapMode m_mode = MapMode::Pixels;
    double m_dScaleX = 1.0;  // device pixels per logical unit (y turned upward in the metric modes)
    double m_dScaleY = 1.0;
    CPen m_pen{};
    QPen m_qpen;
    double m_dPenMargin = 0.0;  // how far beyond a segment's ends the pen can paint, in pixels
    bool m_bTransparentText = false;
    QFont m_font;
    CPoint m_position{};
    QPointF m_ptDevice;  // m_position on the device
    QRectF m_rcVisible;  // the device's paintable area, in device pixels
    std::vector<QPointF> m_aPolyline;
    double m_dRunLength = 0.0;  // of m_aPolyline, in pixels
    Stats m_stats;
};
