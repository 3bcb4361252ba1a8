/*
 * Keeps a drawing as a list of operations and replays it on a painter, leaving out lines and texts
 * that cannot reach the rows asked for. Each recording call appends one operation and puts its
 * data into an array for that kind. PaintOn walks the list in the order of recording, so later ink
 * covers earlier ink. It is const and works on locals, which lets CBandedPainter's threads share
 * one finished recording.
 */
#include "platform/qt/PainterOps.h"

#include <algorithm>

#include <QPainter>

void CPainterOps::SetRenderHint(bool bAntialiasing) {
    // This operation has no array: its count field carries the flag.
    m_aOps.push_back({Op::RENDER_HINT, 0, bAntialiasing ? 1U : 0U});
}

void CPainterOps::SetFont(const QFont& font) {
    // The index is the array's size before the push, so the operation must be added first.
    m_aOps.push_back({Op::FONT, m_aFonts.size(), 0});
    m_aFonts.push_back(font);
}

void CPainterOps::SetPen(const QPen& pen) {
    m_aOps.push_back({Op::PEN, m_aPens.size(), 0});
    m_aPens.push_back(pen);
}

void CPainterOps::Polyline(const QPointF* points, std::size_t count, double margin, double centre) {
    // Here the index is that of the first point. Margin and centre go into a separate array
    // without an index of their own, so PaintOn finds them by counting polylines.
    m_aOps.push_back({Op::POLYLINE, m_aPoints.size(), count});
    m_aPoints.insert(m_aPoints.end(), points, points + count);
    m_aPolylines.push_back({margin, centre});
}

void CPainterOps::Text(const QRectF& box, double reach, const QPointF& baseline, const QString& text,
                       const QColor& color, bool bTransparent, const QColor& background) {
    m_aOps.push_back({Op::TEXT, m_aTexts.size(), 0});
    m_aTexts.push_back({box, reach, baseline, text, color, bTransparent, background});
}

void CPainterOps::Fill(const QRectF& area, const QColor& color) {
    m_aOps.push_back({Op::FILL, m_aFills.size(), 0});
    m_aFills.push_back({area, color});
}

// Counts recorded points, not the lines between them: a point at y 12.7 counts for row 12, and one
// outside the picture for the first or last row. At least one row is returned, even for height 0.
std::vector<double> CPainterOps::PointsPerRow(int height) const {
    std::vector<double> points(static_cast<std::size_t>(std::max(height, 1)), 0.0);
    const double last = static_cast<double>(points.size() - 1);
    for (const QPointF& point : m_aPoints) {
        const double row = std::clamp(point.y(), 0.0, last);  // NaN never reaches a painter
        points[static_cast<std::size_t>(row)] += 1.0;
    }
    return points;
}

namespace {

// What a band whose ink may reach from above to below paints of a polyline, into piece: a stretch of
// points all above, or all below, is kept as the straight line between its ends, which stays on that
// side too. The stroke is still one polyline: where it overlaps itself within the rows it is inked
// once, as by one painter. False when the whole polyline lies on one side: nothing to paint.
bool PieceInRows(const QPointF* points, std::size_t count, double above, double below,
                 std::vector<QPointF>& piece) {
    // 1 is above, 2 below and 0 within; a point exactly on a limit is within. The count must be at
    // least 1, as the first point is read before the loop.
    const auto side = [&](const QPointF& point) { return point.y() < above ? 1 : point.y() > below ? 2 : 0; };
    piece.clear();
    const int first = side(points[0]);
    int previous = first;
    int current = first;
    bool bOneSide = first != 0;
    for (std::size_t i = 0; i < count; ++i) {
        // After the last point comes -1, which matches no side, so the last point is kept.
        const int next = i + 1 < count ? side(points[i + 1]) : -1;
        bOneSide = bOneSide && current == first;
        // A point is dropped only when both neighbours lie on its own outer side. With sides 1 1 1
        // 0 2 2 2, points 0, 2, 3, 4 and 6 remain.
        if (current == 0 || current != previous || current != next || i == 0) {
            piece.push_back(points[i]);
        }
        previous = current;
        current = next;
    }
    // A line that jumps from above to below without a point within still counts as crossing the
    // rows.
    return !bOneSide;
}

}  // namespace

// Hints, fonts and pens are replayed even when nothing near them reaches the rows, since later
// operations rely on them.
void CPainterOps::PaintOn(QPainter& painter, double top, double bottom) const {
    std::vector<QPointF> piece;
    std::size_t polyline = 0;
    QPen pen;
    for (const COp& op : m_aOps) {
        switch (op.m_nOp) {
            case Op::RENDER_HINT:
                painter.setRenderHint(QPainter::Antialiasing, op.m_nCount != 0);
                break;
            case Op::FONT:
                painter.setFont(m_aFonts[op.m_nIndex]);
                break;
            case Op::PEN:
                pen = m_aPens[op.m_nIndex];
                painter.setPen(pen);
                break;
            case Op::POLYLINE: {
                // The counter moves on before the row test; a skipped polyline would otherwise
                // leave its margin and centre to the next one.
                const CPolyline& line = m_aPolylines[polyline++];
                // The points are stored without the centre shift, so the limits are widened by it
                // as well as by the margin. With top 100, margin 2 and centre 0.5, a point counts
                // as above when its y is under 97.5.
                if (!PieceInRows(&m_aPoints[op.m_nIndex], op.m_nCount, top - line.m_dMargin - line.m_dCentre,
                                 bottom + line.m_dMargin + line.m_dCentre, piece)) {
                    break;
                }
                if (line.m_dCentre != 0.0) {
                    painter.translate(line.m_dCentre, line.m_dCentre);
                }
                painter.drawPolyline(piece.data(), static_cast<int>(piece.size()));
                // The shift is undone because the painter's transform would carry over to the
                // operations that follow.
                if (line.m_dCentre != 0.0) {
                    painter.translate(-line.m_dCentre, -line.m_dCentre);
                }
                break;
            }
            case Op::TEXT: {
                const CText& text = m_aTexts[op.m_nIndex];
                if (text.m_rcBox.bottom() + text.m_dReach < top ||
                    text.m_rcBox.top() - text.m_dReach > bottom) {
                    break;
                }
                if (!text.m_bTransparent) {
                    painter.fillRect(text.m_rcBox, text.m_background);
                }
                painter.setPen(text.m_color);
                painter.drawText(text.m_ptBaseline, text.m_strText);
                // Text takes its colour from the painter's pen, so the recorded pen is put back
                // for the next polyline.
                painter.setPen(pen);
                break;
            }
            // Fills have no row test and rely on the painter's clip to stay within a band.
            // Antialiasing is off meanwhile, so fractional edges are not blended, and then returns
            // to what it was.
            case Op::FILL: {
                const CFill& fill = m_aFills[op.m_nIndex];
                const bool bAntialiasing = painter.testRenderHint(QPainter::Antialiasing);
                painter.setRenderHint(QPainter::Antialiasing, false);
                painter.fillRect(fill.m_rcArea, fill.m_color);
                painter.setRenderHint(QPainter::Antialiasing, bAntialiasing);
                break;
            }
        }
    }
}
