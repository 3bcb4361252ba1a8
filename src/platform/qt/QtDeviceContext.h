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

class CPainterOps;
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
// Antialiased runs of pens wider than a pixel are drawn in short pieces, cut only where the pieces
// paint what the whole run does (see CutStraight). None of this changes a visible pixel; it is
// what keeps a curve of millions of samples cheap.
// The gathered polyline is drawn before anything else is (a pen change, text, a fill, a mapping
// mode change) and at End or destruction.
class CQtDeviceContext : public CDeviceContext {
public:
    struct COptions {
        // Antialiased lines; off by default: the sheet is drawn with crisp one-pixel axes and
        // ticks, and antialiased thick curves cost more to rasterise (about twice, cut as below).
        bool m_bAntialiasing = false;
        // Off: every segment is sent to the painter as given, in unbounded polylines. The
        // reference the optimised path is measured and checked against.
        bool m_bOptimised = true;
    };

    // What reached the painter, for tests and benchmarks.
    struct CStats {
        std::uint64_t m_nSegmentsIn = 0;   // LineTo calls and points of PolylineTo
        std::uint64_t m_nPointsDrawn = 0;  // points handed to drawPolyline
        std::uint64_t m_nPolylines = 0;    // drawPolyline calls
        std::size_t m_nMostBuffered = 0;   // the largest polyline buffer held at once
    };

    // The longest polyline handed to the painter in one call; longer runs are split with the
    // shared point repeated.
    static constexpr std::size_t POLYLINE_CHUNK = 4096;
    // ... and the longest in pixels (along x plus along y).
    static constexpr double POLYLINE_LENGTH = 4096.0;
    // Antialiased and wider than a pixel, a run is cut into pieces of about this length of ink or
    // more, where it goes straight along a row or column of pixels (see CutStraight).
    static constexpr double SMOOTH_CUT_LENGTH = 64.0;

    // Paints on device through a painter of its own, at the device's logical resolution.
    explicit CQtDeviceContext(QPaintDevice& device);
    CQtDeviceContext(QPaintDevice& device, COptions options);
    // ... at an explicit resolution in pixels per inch.
    CQtDeviceContext(QPaintDevice& device, double pixelsPerInchX, double pixelsPerInchY, COptions options);
    // Paints through a painter that is already active (a widget's paint event, a printer page);
    // the painter is left active. Its transformation must map device pixels as it found them.
    CQtDeviceContext(QPainter& painter, double pixelsPerInchX, double pixelsPerInchY, COptions options);
    // Paints nothing itself: what it would hand to a painter on device (an image of the picture's
    // size, only measured) is kept in ops, to be painted later (see CBandedPainter).
    CQtDeviceContext(CPainterOps& ops, const QPaintDevice& device, double pixelsPerInchX,
                     double pixelsPerInchY, COptions options);
    ~CQtDeviceContext() override;

    CQtDeviceContext(const CQtDeviceContext&) = delete;
    CQtDeviceContext& operator=(const CQtDeviceContext&) = delete;

    // Draws what is still gathered and, for a painter of its own, ends painting. Nothing is drawn
    // afterwards. Returns false when the painter could not paint at all (an unusable device).
    bool End();
    bool IsActive() const;

    void SetMapMode(MapMode mode) override;
    MapMode GetMapMode() const override { return m_nMode; }
    void DPtoLP(CPoint* points, std::size_t count) const override;
    CPen SelectPen(const CPen& pen) override;
    void MoveTo(std::int32_t x, std::int32_t y) override;
    CPoint GetCurrentPosition() const override { return m_position; }
    void LineTo(std::int32_t x, std::int32_t y) override {
        ++m_stats.m_nSegmentsIn;
        m_position = {x, y};
        const double dx = RoundToPixel(static_cast<double>(x) * m_dScaleX);
        const double dy = RoundToPixel(static_cast<double>(y) * m_dScaleY);
        // Most samples of a dense curve land on the pixel the last one reached: nothing to paint.
        if (dx == m_ptDevice.x() && dy == m_ptDevice.y() && m_options.m_bOptimised) {
            return;
        }
        LineToDevice(QPointF(dx, dy));
    }
    // The same filter over the points in one loop.
    void PolylineTo(const CPoint* points, std::size_t count) override;
    void TextOut(std::int32_t x, std::int32_t y, std::string_view utf8) override;
    void SetTransparentText(bool transparent) override;
    void FillSolidRect(const CRect& rect, RgbColor color) override;

    const CStats& GetStats() const { return m_stats; }

private:
    void Begin(QPaintDevice* device, QPainter* painter);
    // A device coordinate rounded to the whole pixel, halves away from zero, kept as a double: a
    // 32-bit logical coordinate at any resolution we take stays far inside the range a 64-bit
    // integer holds.
    static double RoundToPixel(double d) {
        return static_cast<double>(static_cast<std::int64_t>(d + std::copysign(0.5, d)));
    }
    // The device pixel of a logical point.
    QPointF ToDevice(std::int32_t x, std::int32_t y) const {
        return {RoundToPixel(static_cast<double>(x) * m_dScaleX),
                RoundToPixel(static_cast<double>(y) * m_dScaleY)};
    }
    // A segment from the device pixel reached last to one that differs from it (when optimised).
    void LineToDevice(QPointF to);
    void ApplyPen();
    void Flush();
    void Append(QPointF point);
    void CutStraight();
    int SidesBeyond(QPointF point) const;
    bool OutsideVisible(QPointF from, QPointF to) const;

    std::unique_ptr<QPainter> m_pOwnPainter;
    QPainter* m_pPainter = nullptr;
    CPainterOps* m_pOps = nullptr;               // instead of a painter
    const QPaintDevice* m_pOpsDevice = nullptr;  // what the kept operations are measured for
    double m_dPixelsPerInchX;
    double m_dPixelsPerInchY;
    COptions m_options;
    MapMode m_nMode = MapMode::Pixels;
    double m_dScaleX = 1.0;  // device pixels per logical unit (y turned upward in the metric modes)
    double m_dScaleY = 1.0;
    CPen m_pen{};
    QPen m_qpen;
    double m_dPenMargin = 0.0;    // how far beyond a segment's ends the pen can paint, in pixels
    double m_dPixelCentre = 0.0;  // 0.5 for an odd-width antialiased pen: lines through pixel centres
    bool m_bTransparentText = false;
    QFont m_font;
    CPoint m_position{};
    QPointF m_ptDevice;  // m_position on the device
    QRectF m_rcVisible;  // the device's paintable area, in device pixels
    std::vector<QPointF> m_aPolyline;
    double m_dRunLength = 0.0;  // of m_aPolyline, in pixels
    // Smoothed cuts (see CutStraight): where the buffer is cut into pieces, each the index of the
    // point a piece ends and the next one begins with.
    std::vector<std::size_t> m_aCuts;
    bool m_bCutsDropped = false;      // a point came back across the last cut: the buffer is drawn whole
    QRectF m_rcCutBox;                // the points before the last cut's stretch
    int m_nCutSides = 0;              // the sides of m_rcCutBox the newest point lies beyond
    bool m_bCutStretch = false;       // the newest point still on the last cut's stretch
    double m_dPieceLength = 0.0;      // of m_aPolyline since the last cut, in pixels
    std::size_t m_nStraightFrom = 0;  // where the last points of m_aPolyline begin to run along one axis
    std::size_t m_nBoxed = 0;         // m_aPolyline up to here lies in m_rcBefore
    QRectF m_rcBefore;                // the bounds of those points
    double m_dCutPen = 0.0;           // the pen's width in pixels when smoothed runs are cut; 0: they are not
    CStats m_stats;
};
