#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// The up-down control beside the thickness box: an up and a down arrow, and the Up and Down keys
// in its partner box. It holds no number of its own; it only tells its handler the step, the way the
// system's control does before it moves: -1 for up, +1 for down.
class CSpinButtons : public QWidget {
    Q_OBJECT
public:
    CSpinButtons(QLineEdit* pPartner, QWidget* pParent);

    QToolButton* m_pUp;
    QToolButton* m_pDown;

signals:
    void DeltaPos(int nDelta);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QLineEdit* m_pPartner;
};
