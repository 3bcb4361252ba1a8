#pragma once

#include <QColor>
#include <QWidget>

#include "platform/RgbColor.h"

class CPrompter;

// The sample of a chosen colour: a rounded rectangle filled with the colour inside a thin black
// outline, over the area of control 1055. Qt paints the widget itself after its background, so the
// sample always lies on top without waiting for another control's paint.
class CColorSwatch : public QWidget {
public:
    explicit CColorSwatch(QWidget* pParent);

    RgbColor GetColor() const { return m_crFill; }
    // Takes the new colour and repaints at once.
    void SetColor(RgbColor crFill);
    // The colour chooser on crColor; after OK the chosen colour in crColor and in the swatch, at
    // once. False when the user cancelled: nothing changes.
    bool ChooseColor(CPrompter& prompter, RgbColor& crColor);

    static QColor ToQColor(RgbColor color);
    static RgbColor FromQColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    RgbColor m_crFill = 0;
};
