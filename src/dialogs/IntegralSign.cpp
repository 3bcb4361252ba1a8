#include "dialogs/IntegralSign.h"

#include <cmath>
#include <numbers>

#include <QPainter>
#include <QPainterPath>

#include "dialogs/DialogUnits.h"

CIntegralSign::CIntegralSign(QWidget* pParent) : QWidget(pParent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("∫"));
}

QSize CIntegralSign::sizeHint() const {
    return DialogUnitsToPixels(this, 11, 24);
}

void CIntegralSign::paintEvent(QPaintEvent*) {
    const double dWidth = width();
    const double dHeight = height();
    // The centre line in a box of 0..1 by 0..1: the hook at the top right, down the slant, the hook
    // at the bottom left.
    auto at = [&](double x, double y) { return QPointF(x * dWidth, y * dHeight); };
    QPainterPath centre(at(0.86, 0.13));
    centre.cubicTo(at(0.80, 0.02), at(0.64, 0.01), at(0.58, 0.16));
    centre.cubicTo(at(0.54, 0.35), at(0.46, 0.65), at(0.42, 0.84));
    centre.cubicTo(at(0.36, 0.99), at(0.20, 0.98), at(0.14, 0.87));

    // The stroke, thick in the middle and thin at the ends, as one filled outline.
    const double dThick = std::min(dWidth * 0.24, dHeight * 0.1);
    const double dThin = dThick * 0.25;
    constexpr int SAMPLES = 64;
    QPolygonF left;
    QPolygonF right;
    for (int i = 0; i <= SAMPLES; ++i) {
        const double t = static_cast<double>(i) / SAMPLES;
        const QPointF point = centre.pointAtPercent(t);
        const double dAngle = centre.angleAtPercent(t) * std::numbers::pi / 180.0;
        const QPointF normal(-std::sin(dAngle), -std::cos(dAngle));  // angles run anticlockwise, y down
        const double dHalf = (dThin + (dThick - dThin) * std::pow(std::sin(std::numbers::pi * t), 1.5)) / 2;
        left << point + normal * dHalf;
        right.prepend(point - normal * dHalf);
    }
    QPainterPath stroke;
    stroke.addPolygon(left + right);
    stroke.closeSubpath();

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::WindowText));
    painter.drawPath(stroke);
    // The drops at both ends.
    const double dDrop = dThick * 0.55;
    painter.drawEllipse(centre.pointAtPercent(0.0) + QPointF(0, dDrop * 0.3), dDrop, dDrop);
    painter.drawEllipse(centre.pointAtPercent(1.0) - QPointF(0, dDrop * 0.3), dDrop, dDrop);
}
