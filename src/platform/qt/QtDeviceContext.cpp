#include "platform/qt/QtDeviceContext.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QString>

#include "platform/LogicalUnits.h"
#include "platform/qt/PainterOps.h"

namespace {

// The device's default font: a plain sans serif that carries Cyrillic, nine points high.
constexpr double FONT_POINTS = 9.0;
const RgbColor TEXT_BACKGROUND = MakeRgb(255, 255, 255);
const RgbColor TEXT_COLOR = MakeRgb(0, 0, 0);

QColor ToQColor(RgbColor color) {
    return {static_cast<int>(RedOf(color)), static_cast<int>(GreenOf(color)),
            static_cast<int>(BlueOf(color))};
}

QFont DefaultFont(double pixelsPerInchY) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(FONT_POINTS * pixelsPerInchY / 72.0))));
    return font;
}

}  // namespace

CQtDeviceContext::CQtDeviceContext(QPaintDevice& device) : CQtDeviceContext(device, COptions{}) {}

CQtDeviceContext::CQtDeviceContext(QPaintDevice& device, COptions options)
    : CQtDeviceContext(device, device.logicalDpiX(), device.logicalDpiY(), options) {}

CQtDeviceContext::CQtDeviceContext(QPaintDevice& device, double pixelsPerInchX, double pixelsPerInchY,
                                   COptions options)
    : m_pOwnPainter(std::make_unique<QPainter>()),
      m_dPixelsPerInchX(pixelsPerInchX),
      m_dPixelsPerInchY(pixelsPerInchY),
      m_options(options) {
    m_pOwnPainter->begin(&device);
    Begin(&device, m_pOwnPainter.get());
}

CQtDeviceContext::CQtDeviceContext(QPainter& painter, double pixelsPerInchX, double pixelsPerInchY,
                                   COptions options)
    : m_dPixelsPerInchX(pixelsPerInchX), m_dPixelsPerInchY(pixelsPerInchY), m_options(options) {
    Begin(painter.device(), &painter);
}

CQtDeviceContext::CQtDeviceContext(CPainterOps& ops, const QPaintDevice& device, double pixelsPerInchX,
                                   double pixelsPerInchY, COptions options)
    : m_pOps(&ops),
      m_pOpsDevice(&device),
      m_dPixelsPerInchX(pixelsPerInchX),
      m_dPixelsPerInchY(pixelsPerInchY),
      m_options(options) {
    ops.SetRenderHint(m_options.m_bAntialiasing);
    m_rcVisible = QRectF(0, 0, device.width(), device.height());
    m_font = DefaultFont(m_dPixelsPerInchY);
    ops.SetFont(m_font);
    m_aPolyline.reserve(m_options.m_bOptimised ? POLYLINE_CHUNK : 1024);
    ApplyPen();
}

CQtDeviceContext::~CQtDeviceContext() {
    End();
}

void CQtDeviceContext::Begin(QPaintDevice* device, QPainter* painter) {
    m_pPainter = painter;
    if (!painter->isActive() || device == nullptr) {
        return;
    }
    // A painter lent by the caller gets its pen, font and hints back at End.
    if (!m_pOwnPainter) {
        painter->save();
    }
    painter->setRenderHint(QPainter::Antialiasing, m_options.m_bAntialiasing);
    m_rcVisible = QRectF(0, 0, device->width(), device->height());
    if (painter->hasClipping()) {
        m_rcVisible = m_rcVisible.intersected(painter->clipBoundingRect());
    }
    if (!painter->transform().isIdentity()) {
        m_rcVisible = painter->transform().inverted().mapRect(m_rcVisible);
    }
    m_font = DefaultFont(m_dPixelsPerInchY);
    painter->setFont(m_font);
    m_aPolyline.reserve(m_options.m_bOptimised ? POLYLINE_CHUNK : 1024);
    ApplyPen();
}

bool CQtDeviceContext::IsActive() const {
    return m_pOps != nullptr || (m_pPainter != nullptr && m_pPainter->isActive());
}

bool CQtDeviceContext::End() {
    if (m_pOps != nullptr) {
        Flush();
        m_pOps = nullptr;
        return true;
    }
    if (m_pPainter == nullptr) {
        return false;
    }
    bool bPainted = m_pPainter->isActive();
    if (bPainted) {
        Flush();
        if (!m_pOwnPainter) {
            m_pPainter->restore();
        }
    }
    if (m_pOwnPainter && m_pOwnPainter->isActive()) {
        bPainted = m_pOwnPainter->end() && bPainted;
    }
    m_pPainter = nullptr;
    return bPainted;
}

void CQtDeviceContext::SetMapMode(MapMode mode) {
    if (mode == m_nMode) {
        return;
    }
    Flush();
    m_nMode = mode;
    m_dScaleX = mode == MapMode::Pixels ? 1.0 : m_dPixelsPerInchX / LogicalUnitsPerInch(mode);
    m_dScaleY = mode == MapMode::Pixels ? 1.0 : -m_dPixelsPerInchY / LogicalUnitsPerInch(mode);
    m_ptDevice = ToDevice(m_position.x, m_position.y);
    ApplyPen();
}

void CQtDeviceContext::DPtoLP(CPoint* points, std::size_t count) const {
    for (std::size_t i = 0; i < count; ++i) {
        points[i] = DeviceToLogical(points[i], m_nMode, m_dPixelsPerInchX, m_dPixelsPerInchY);
    }
}

CPen CQtDeviceContext::SelectPen(const CPen& pen) {
    const CPen previous = m_pen;
    if (pen != m_pen) {
        Flush();
        m_pen = pen;
        ApplyPen();
    }
    return previous;
}

// A pen of width 0 or 1 draws one device pixel whatever the mapping; a wider one is as wide as its
// logical width on the device, with round ends and (from four pixels) round joins.
void CQtDeviceContext::ApplyPen() {
    double width = m_pen.width;
    if (m_nMode != MapMode::Pixels) {
        width = width * 0.5 * (m_dPixelsPerInchX + m_dPixelsPerInchY) / LogicalUnitsPerInch(m_nMode);
    }
    width = m_pen.width <= 1 ? 0.0 : std::round(width);
    if (width <= 1.0) {
        m_qpen = QPen(ToQColor(m_pen.color), 0.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        m_qpen.setCosmetic(true);
        width = 1.0;
    } else {
        // A round join is an arc the stroker flattens at every vertex, the costliest part of a curve
        // of many short segments; at two or three pixels a bevel covers the same pixels but for a
        // corner pixel at the sharpest turns.
        const Qt::PenJoinStyle join = width <= 3.0 ? Qt::BevelJoin : Qt::RoundJoin;
        m_qpen = QPen(ToQColor(m_pen.color), width, Qt::SolidLine, Qt::RoundCap, join);
    }
    // Round ends reach half the width beyond a point; a few pixels more cover the rasteriser's
    // rounding and antialiasing.
    m_dPenMargin = width / 2.0 + 4.0;
    // Aliased, a line through whole pixel coordinates fills the pixels below and right of them; an
    // antialiased one of odd width would cover half of two rows, grey and blurred. Through the pixels'
    // centres it covers whole rows, the same ones the aliased line fills.
    m_dPixelCentre = m_options.m_bAntialiasing && std::fmod(width, 2.0) == 1.0 ? 0.5 : 0.0;
    m_dCutPen = m_options.m_bAntialiasing && m_options.m_bOptimised && width > 1.0 ? width : 0.0;
    if (m_pOps != nullptr) {
        m_pOps->SetPen(m_qpen);
    } else if (IsActive()) {
        m_pPainter->setPen(m_qpen);
    }
}

void CQtDeviceContext::MoveTo(std::int32_t x, std::int32_t y) {
    Flush();
    m_position = {x, y};
    m_ptDevice = ToDevice(x, y);
}

bool CQtDeviceContext::OutsideVisible(QPointF from, QPointF to) const {
    const double margin = m_dPenMargin;
    return std::max(from.x(), to.x()) < m_rcVisible.left() - margin ||
           std::min(from.x(), to.x()) > m_rcVisible.right() + margin ||
           std::max(from.y(), to.y()) < m_rcVisible.top() - margin ||
           std::min(from.y(), to.y()) > m_rcVisible.bottom() + margin;
}

void CQtDeviceContext::PolylineTo(const CPoint* points, std::size_t count) {
    if (count == 0) {
        return;
    }
    m_stats.m_nSegmentsIn += count;
    const double scaleX = m_dScaleX;
    const double scaleY = m_dScaleY;
    const bool bOptimised = m_options.m_bOptimised;
    double lastX = m_ptDevice.x();
    double lastY = m_ptDevice.y();
    CPoint previous = m_position;
    for (std::size_t i = 0; i < count; ++i) {
        // The same logical point is the same pixel.
        if (points[i] == previous && bOptimised) {
            continue;
        }
        previous = points[i];
        const double dx = RoundToPixel(static_cast<double>(points[i].x) * scaleX);
        const double dy = RoundToPixel(static_cast<double>(points[i].y) * scaleY);
        if (dx == lastX && dy == lastY && bOptimised) {
            continue;
        }
        LineToDevice(QPointF(dx, dy));
        lastX = dx;
        lastY = dy;
    }
    m_position = points[count - 1];
}

void CQtDeviceContext::LineToDevice(QPointF to) {
    const QPointF from = m_ptDevice;
    m_ptDevice = to;
    if (!IsActive()) {
        return;
    }
    if (!m_options.m_bOptimised) {
        if (m_aPolyline.empty()) {
            m_aPolyline.push_back(from);
        }
        m_aPolyline.push_back(to);
        m_stats.m_nMostBuffered = std::max(m_stats.m_nMostBuffered, m_aPolyline.size());
        return;
    }
    // A segment wholly beyond the visible area, its pen included, paints nothing; the run it
    // belongs to is drawn up to here and the next visible segment starts a new one. Its join is
    // then beyond the edge as well, so nothing visible changes.
    if (OutsideVisible(from, to)) {
        Flush();
        return;
    }
    if (m_aPolyline.empty()) {
        m_aPolyline.push_back(from);
    }
    Append(to);
}

// Adds a point to the gathered run unless it repeats the last one (a segment of no length paints
// nothing). Without antialiasing, a point that goes on straight in the direction of the last
// segment replaces that segment's end: the pen paints the same pixels either way, and every join
// saved is time saved (a wide pen's round join is the costliest part of stroking a curve). The
// antialiased stroker's coverage does change by a few levels there, so it gets every point. A full
// buffer is drawn and the run goes on from its last point.
void CQtDeviceContext::Append(QPointF point) {
    const QPointF last = m_aPolyline.back();
    if (point == last) {
        return;
    }
    // The rasteriser's cost grows with the square of how often one wide polyline crosses a row of
    // pixels, so a run is also cut after a bounded length of ink.
    const double length = std::abs(point.x() - last.x()) + std::abs(point.y() - last.y());
    const bool bFull = m_aPolyline.size() >= POLYLINE_CHUNK || m_dRunLength + length > POLYLINE_LENGTH;
    const std::size_t size = m_aPolyline.size();
    if (size >= 2 && !bFull && !m_options.m_bAntialiasing) {
        const QPointF before = m_aPolyline[size - 2];
        const double ax = last.x() - before.x();
        const double ay = last.y() - before.y();
        const double bx = point.x() - last.x();
        const double by = point.y() - last.y();
        // Whole pixel coordinates this small make the products exact.
        constexpr double EXACT = 1 << 24;
        if (std::abs(before.x()) < EXACT && std::abs(before.y()) < EXACT && std::abs(point.x()) < EXACT &&
            std::abs(point.y()) < EXACT && ax * by == ay * bx && ax * bx + ay * by > 0) {
            m_aPolyline.back() = point;
            m_dRunLength += length;
            return;
        }
    }
    if (bFull) {
        Flush();
        m_aPolyline.push_back(last);
    }
    m_dRunLength += length;
    m_dPieceLength += length;
    m_aPolyline.push_back(point);
    m_stats.m_nMostBuffered = std::max(m_stats.m_nMostBuffered, m_aPolyline.size());
    if (m_dCutPen != 0.0) {
        CutStraight();
    }
}

// Qt's antialiased rasteriser walks the whole outline of a stroke once for every band of a few
// dozen pixel rows it covers, so a long smoothed run costs about its length times its height; drawn
// in pieces of some dozens of pixels of ink it costs a fraction of that. Pieces cut anywhere would
// blend the pixels that two of them cover partly twice (a darker seam, up to a quarter of the
// range), so a run is cut only where that cannot happen:
// - inside a stretch that goes straight along a row or a column of pixels, at a whole device pixel
//   at least half the pen from the stretch's ends. There the stroke covers whole rows
//   (or columns) of pixels, the round end of either piece lies within pixels the other covers
//   wholly (the pen's colour blended over itself stays what it is), and the joins at the stretch's
//   ends lie in one piece only;
// - when all the ink off the stretch before the cut and all the ink after it are the pen and two
//   pixels apart: every segment after the stretch lies wholly beyond one side of the box of the
//   points before it (the whole buffer so far, every earlier piece included). That is known only
//   later: the pieces wait in the buffer (the cuts are marks in it), and a segment that fails drops
//   the marks, so the buffer is drawn whole as before.
// So the pieces paint what the whole run does. A curve traced along x is cut on its level
// stretches, and where it rises or falls steadily, on its upright ones.
void CQtDeviceContext::CutStraight() {
    const std::size_t size = m_aPolyline.size();
    const QPointF point = m_aPolyline[size - 1];
    if (m_bCutsDropped) {
        return;
    }
    const QPointF last = m_aPolyline[size - 2];
    m_nStraightFrom = std::min(m_nStraightFrom, size - 2);
    const QPointF from = m_aPolyline[m_nStraightFrom];
    // The stretch goes on when the new segment runs the same way along the same axis.
    const bool bAlongX = point.y() == last.y() && from.y() == last.y() && point.x() != last.x() &&
                         (point.x() - last.x()) * (last.x() - from.x()) >= 0.0;
    const bool bAlongY = point.x() == last.x() && from.x() == last.x() && point.y() != last.y() &&
                         (point.y() - last.y()) * (last.y() - from.y()) >= 0.0;
    if (!m_aCuts.empty()) {
        // Off the stretch of the last cut, every segment lies wholly beyond one side of the ink
        // before it.
        const int sides = SidesBeyond(point);
        if (m_bCutStretch && (bAlongX || bAlongY) && m_nStraightFrom == m_aCuts.back()) {
            m_nCutSides = sides;
        } else {
            m_bCutStretch = false;
            m_nCutSides &= sides;
            if (m_nCutSides == 0) {
                m_aCuts.clear();
                m_bCutsDropped = true;
                return;
            }
            m_nCutSides = sides;
        }
    }
    if (!bAlongX && !bAlongY) {
        // A stretch begins at the last point when the new segment lies along an axis.
        m_nStraightFrom = point.x() == last.x() || point.y() == last.y() ? size - 2 : size - 1;
        return;
    }
    const double along = bAlongX ? point.x() - from.x() : point.y() - from.y();
    const std::size_t pieceFrom = m_aCuts.empty() ? 0 : m_aCuts.back();
    // The pixels either piece's round end reaches, and the gap between the ink off the stretch of
    // the one and of the other, pen and partly covered pixels included.
    const double half = std::ceil(m_dCutPen / 2.0);
    const double gap = m_dCutPen + 2.0;
    if (m_dPieceLength < SMOOTH_CUT_LENGTH || std::abs(along) < std::max(gap, 2.0 * half + 1.0) ||
        m_nStraightFrom <= pieceFrom || size >= POLYLINE_CHUNK) {
        return;
    }
    // The run before the stretch, all of it since the buffer began, lies before its start.
    for (; m_nBoxed <= m_nStraightFrom; ++m_nBoxed) {
        const QPointF p = m_aPolyline[m_nBoxed];
        m_rcBefore =
            m_nBoxed == 0
                ? QRectF(p, p)
                : QRectF(QPointF(std::min(m_rcBefore.left(), p.x()), std::min(m_rcBefore.top(), p.y())),
                         QPointF(std::max(m_rcBefore.right(), p.x()), std::max(m_rcBefore.bottom(), p.y())));
    }
    const double direction = along > 0.0 ? 1.0 : -1.0;
    const double nearEdge = bAlongX ? (direction > 0.0 ? m_rcBefore.right() : m_rcBefore.left())
                                    : (direction > 0.0 ? m_rcBefore.bottom() : m_rcBefore.top());
    const double fromAt = bAlongX ? from.x() : from.y();
    const double pointAt = bAlongX ? point.x() : point.y();
    if (direction * (fromAt - nearEdge) < 0.0 || direction * (pointAt - nearEdge) < gap) {
        return;
    }
    // The cut: on a whole device pixel (the lines of odd width are shifted by half a pixel when
    // drawn), half the pen or more from either end of the stretch.
    const double on = pointAt - direction * half + m_dPixelCentre;
    const double cutAt = (direction > 0.0 ? std::floor(on) : std::ceil(on)) - m_dPixelCentre;
    if (direction * (cutAt - fromAt) < half) {
        return;
    }
    QPointF cut = point;
    if (bAlongX) {
        cut.setX(cutAt);
    } else {
        cut.setY(cutAt);
    }
    // The cut becomes a point of the stretch unless one is there already.
    std::size_t at = size;
    while (at > m_nStraightFrom + 1 &&
           direction * ((bAlongX ? m_aPolyline[at - 1].x() : m_aPolyline[at - 1].y()) -
                        (bAlongX ? cut.x() : cut.y())) >
               0.0) {
        --at;
    }
    if (m_aPolyline[at - 1] == cut) {
        --at;
    } else {
        m_aPolyline.insert(m_aPolyline.begin() + static_cast<std::ptrdiff_t>(at), cut);
    }
    m_aCuts.push_back(at);
    m_rcCutBox = m_rcBefore;
    m_nCutSides = SidesBeyond(point);
    m_bCutStretch = true;
    m_dPieceLength = 0.0;
    m_nStraightFrom = at;
}

// Which sides of the ink before the last cut a point lies beyond, by the pen and two pixels: a bit
// each for left, right, above and below.
int CQtDeviceContext::SidesBeyond(QPointF point) const {
    const double gap = m_dCutPen + 2.0;
    return (point.x() <= m_rcCutBox.left() - gap ? 1 : 0) | (point.x() >= m_rcCutBox.right() + gap ? 2 : 0) |
           (point.y() <= m_rcCutBox.top() - gap ? 4 : 0) | (point.y() >= m_rcCutBox.bottom() + gap ? 8 : 0);
}

void CQtDeviceContext::Flush() {
    if (m_aPolyline.size() >= 2 && m_pOps != nullptr) {
        m_aCuts.push_back(m_aPolyline.size() - 1);
        std::size_t from = 0;
        for (const std::size_t to : m_aCuts) {
            m_pOps->Polyline(m_aPolyline.data() + from, to - from + 1, m_dPenMargin, m_dPixelCentre);
            ++m_stats.m_nPolylines;
            m_stats.m_nPointsDrawn += to - from + 1;
            from = to;
        }
    } else if (m_aPolyline.size() >= 2 && IsActive()) {
        if (m_dPixelCentre != 0.0) {
            m_pPainter->translate(m_dPixelCentre, m_dPixelCentre);
        }
        m_aCuts.push_back(m_aPolyline.size() - 1);
        std::size_t from = 0;
        for (const std::size_t to : m_aCuts) {
            m_pPainter->drawPolyline(m_aPolyline.data() + from, static_cast<int>(to - from + 1));
            ++m_stats.m_nPolylines;
            m_stats.m_nPointsDrawn += to - from + 1;
            from = to;
        }
        if (m_dPixelCentre != 0.0) {
            m_pPainter->translate(-m_dPixelCentre, -m_dPixelCentre);
        }
    }
    m_aPolyline.clear();
    m_aCuts.clear();
    m_bCutsDropped = false;
    m_dRunLength = 0.0;
    m_dPieceLength = 0.0;
    m_nStraightFrom = 0;
    m_nBoxed = 0;
}

void CQtDeviceContext::TextOut(std::int32_t x, std::int32_t y, std::string_view utf8) {
    Flush();
    if (!IsActive() || utf8.empty()) {
        return;
    }
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const QFontMetricsF metrics(m_font, m_pOps != nullptr ? m_pOpsDevice : m_pPainter->device());
    const QPointF topLeft = ToDevice(x, y);
    const QRectF box(topLeft, QSizeF(metrics.horizontalAdvance(text), metrics.height()));
    // Text far off the device is not laid out at all (its coordinates may not even fit the
    // painter's integer paths).
    if (!box.adjusted(-metrics.height(), -metrics.height(), metrics.height(), metrics.height())
             .intersects(m_rcVisible)) {
        return;
    }
    if (m_pOps != nullptr) {
        m_pOps->Text(box, metrics.height(), QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), text,
                     ToQColor(TEXT_COLOR), m_bTransparentText, ToQColor(TEXT_BACKGROUND));
        return;
    }
    if (!m_bTransparentText) {
        m_pPainter->fillRect(box, ToQColor(TEXT_BACKGROUND));
    }
    m_pPainter->setPen(ToQColor(TEXT_COLOR));
    m_pPainter->drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), text);
    m_pPainter->setPen(m_qpen);
}

void CQtDeviceContext::SetTransparentText(bool transparent) {
    m_bTransparentText = transparent;
}

void CQtDeviceContext::FillSolidRect(const CRect& rect, RgbColor color) {
    Flush();
    if (!IsActive()) {
        return;
    }
    const QPointF a = ToDevice(rect.left, rect.top);
    const QPointF b = ToDevice(rect.right, rect.bottom);
    // Only the visible part is filled: the corners may lie far beyond what an integer rectangle
    // can hold.
    const QRectF area = QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                               QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())))
                            .intersected(m_rcVisible);
    if (area.isEmpty()) {
        return;
    }
    if (m_pOps != nullptr) {
        m_pOps->Fill(area, ToQColor(color));
        return;
    }
    const bool bAntialiasing = m_pPainter->testRenderHint(QPainter::Antialiasing);
    m_pPainter->setRenderHint(QPainter::Antialiasing, false);
    m_pPainter->fillRect(area, ToQColor(color));
    m_pPainter->setRenderHint(QPainter::Antialiasing, bAntialiasing);
}
