/*
 * Measures and paints a label's text through one line-breaking routine, LayOut, so the height
 * reported to the layout matches the lines drawn. The size hints choose a width, heightForWidth
 * turns it into a height, and paintEvent lays the text out again in the width actually given.
 */
#include "dialogs/FormulaText.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QTextLayout>

CFormulaText::CFormulaText(const QString& strText, QWidget* pParent) : QLabel(strText, pParent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int CFormulaText::LayOut(QTextLayout& layout, int nWidth) const {
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setText(text());
    layout.setFont(font());
    layout.setTextOption(option);
    qreal dHeight = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(nWidth);
        line.setPosition(QPointF(0, dHeight));
        dHeight += line.height();
    }
    layout.endLayout();
    // Fractional line heights are rounded up so the last line is not cut, and the result is at
    // least one line of the font.
    return std::max(static_cast<int>(std::ceil(dHeight)), fontMetrics().height());
}

QSize CFormulaText::sizeHint() const {
    const QFontMetrics metrics(font());
    const int nWidest = metrics.averageCharWidth() * MAX_CHARS;
    // The spare pixel keeps rounding from wrapping a text that just fits.
    const int nWidth = std::min(metrics.horizontalAdvance(text()) + 1, nWidest);
    const QMargins margins = contentsMargins();
    return {nWidth + margins.left() + margins.right(),
            heightForWidth(nWidth + margins.left() + margins.right())};
}

QSize CFormulaText::minimumSizeHint() const {
    return sizeHint();
}

bool CFormulaText::hasHeightForWidth() const {
    return true;
}

int CFormulaText::heightForWidth(int nWidth) const {
    const QMargins margins = contentsMargins();
    QTextLayout layout;
    // Margins wider than the widget would make the line width zero or negative.
    return LayOut(layout, std::max(1, nWidth - margins.left() - margins.right())) + margins.top() +
           margins.bottom();
}

void CFormulaText::paintEvent(QPaintEvent*) {
    const QRect area = contentsRect();
    QTextLayout layout;
    const int nHeight = LayOut(layout, area.width());
    int nTop = area.top();
    if ((alignment() & Qt::AlignBottom) != 0) {
        // QRect::bottom() is top + height - 1, hence the 1: top 0, height 40 and text 16 start at
        // 24.
        nTop = area.bottom() + 1 - nHeight;
    } else if ((alignment() & Qt::AlignVCenter) != 0) {
        nTop = area.top() + (area.height() - nHeight) / 2;
    }
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    layout.draw(&painter, QPointF(area.left(), nTop));
}
