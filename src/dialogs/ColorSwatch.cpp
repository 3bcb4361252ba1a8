/*
 * Shows a colour sample and lets the user pick another one. paintEvent draws m_crFill; ChooseColor
 * hands the chosen colour to the caller's variable and then to SetColor, which stores and repaints
 * it. The two converters translate between RgbColor and the QColor that Qt and the prompter use.
 */
#include "dialogs/ColorSwatch.h"

#include <QPainter>

#include "platform/qt/ControlIds.h"
#include "platform/qt/ControlName.h"
#include "platform/qt/Prompter.h"

CColorSwatch::CColorSwatch(QWidget* pParent) : QWidget(pParent) {
    NameControl(*this, "colorSwatch", IDC_COLOR_SWATCH);
}

QColor CColorSwatch::ToQColor(RgbColor color) {
    return QColor(static_cast<int>(RedOf(color)), static_cast<int>(GreenOf(color)),
                  static_cast<int>(BlueOf(color)));
}

// Only red, green and blue are carried over; an alpha value in the QColor is dropped.
RgbColor CColorSwatch::FromQColor(const QColor& color) {
    return MakeRgb(static_cast<std::uint32_t>(color.red()), static_cast<std::uint32_t>(color.green()),
                   static_cast<std::uint32_t>(color.blue()));
}

void CColorSwatch::SetColor(RgbColor crFill) {
    m_crFill = crFill;
    // repaint draws before it returns, where update would wait for the event loop.
    repaint();
}

bool CColorSwatch::ChooseColor(CPrompter& prompter, RgbColor& crColor) {
    const std::optional<QColor> chosen =
        prompter.GetColor(window(), ToQColor(crColor), QStringLiteral("Цвет"));
    if (!chosen) {
        return false;
    }
    crColor = FromQColor(*chosen);
    SetColor(crColor);
    return true;
}

void CColorSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen would stroke an extra line around both shapes.
    painter.setPen(Qt::NoPen);
    // The outline is what the outer rounded rectangle (corners 15 by 15) leaves around the inner one
    // (inset by 1, corners 12 by 12): 1 pixel along the edges, a little more at the corners.
    const QRectF outer(rect());
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(outer, 7.5, 7.5);
    painter.setBrush(ToQColor(m_crFill));
    painter.drawRoundedRect(outer.adjusted(1, 1, -1, -1), 6.0, 6.0);
}
