#pragma once

#include <QWidget>

// The integral sign of the integral dialogs, drawn as a path so that it stays sharp at every size and
// device pixel ratio: a slanted stroke thick in the middle and thin at its ends, with a round drop
// at each end.
class CIntegralSign : public QWidget {
public:
    explicit CIntegralSign(QWidget* pParent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
};
