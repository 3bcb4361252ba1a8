/*
 * Turns dialog units into pixels of the widget's current font, rounding to nearest: 50 units at 7
 * pixels a character give (350 + 2) / 4 = 88.
 */
#include "dialogs/DialogUnits.h"

#include <QFontMetrics>
#include <QWidget>

QSize DialogUnitsToPixels(const QWidget* pWidget, int nWidth, int nHeight) {
    const QFontMetrics metrics(pWidget->font());
    return {(nWidth * metrics.averageCharWidth() + 2) / 4, (nHeight * metrics.height() + 4) / 8};
}

void SetTemplateSize(QWidget* pWidget, int nWidth, int nHeight) {
    pWidget->setMinimumSize(DialogUnitsToPixels(pWidget, nWidth, nHeight));
}
