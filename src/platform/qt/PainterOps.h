#pragma once

#include <cstddef>
#include <vector>

#include <QColor>
#include <QFont>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

// What a CQtDeviceContext hands to its painter, kept in order to be painted later on several
// painters: the pens, the polylines as gathered and cut, the texts and the fills. Painted on a band
// of the picture's rows, a polyline keeps only what can reach the band (PaintOn), so that each band
// strokes its own part of the curves and still gets the very pixels one painter of the whole gives.
class CPainterOps {
public:
    void SetRenderHint(bool bAntialiasing);
    void SetFont(const QFont& font);
    void SetPen(const QPen& pen);
    // A polyline drawn with the painter moved by centre pixels both ways; its ink reaches margin
    // pixels beyond its points.
    void Polyline(const QPointF* points, std::size_t count, double margin, double centre);
    // Text with its baseline's start at baseline, in color, within box (in device pixels; filled
    // with background first unless transparent); reach: how far beyond box its glyphs may ink.
    void Text(const QRectF& box, double reach, const QPointF& baseline, const QString& text,
              const QColor& color, bool bTransparent, const QColor& background);
    // A rectangle filled without antialiasing.
    void Fill(const QRectF& area, const QColor& color);

    // Paints every operation on painter, whose device shows the picture's rows from top to bottom
    // (bottom excluded); outside them nothing need be painted.
    void PaintOn(QPainter& painter, double top, double bottom) const;

    // How many polyline points fall in each of the picture's rows (points above or below it counted
    // in its first or last row): where the painting's work lies.
    std::vector<double> PointsPerRow(int height) const;

private:
    enum class Op : unsigned char { RENDER_HINT, FONT, PEN, POLYLINE, TEXT, FILL };
    struct COp {
        Op m_nOp;
        std::size_t m_nIndex;  // into the array of its kind; for a polyline, its first point
        std::size_t m_nCount;  // the points of a polyline; the flag of a hint
    };
    struct CPolyline {
        double m_dMargin;
        double m_dCentre;
    };
    struct CText {
        QRectF m_rcBox;
        double m_dReach;
        QPointF m_ptBaseline;
        QString m_strText;
        QColor m_color;
        bool m_bTransparent;
        QColor m_background;
    };
    struct CFill {
        QRectF m_rcArea;
        QColor m_color;
    };

    std::vector<COp> m_aOps;
    std::vector<QPointF> m_aPoints;
    std::vector<CPolyline> m_aPolylines;
    std::vector<QPen> m_aPens;
    std::vector<QFont> m_aFonts;
    std::vector<CText> m_aTexts;
    std::vector<CFill> m_aFills;
};
