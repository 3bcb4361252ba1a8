#pragma once

#include <QSize>

class QWidget;

// Sizes given in dialog units, the measure of the dialog templates: a quarter of the font's average
// character width across, an eighth of its height down. Controls sized this way grow with the font.
QSize DialogUnitsToPixels(const QWidget* pWidget, int nWidth, int nHeight);

// Gives the widget at least the template's size.
void SetTemplateSize(QWidget* pWidget, int nWidth, int nHeight);
