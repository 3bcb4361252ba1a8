/*
 * Brings a window's sheet to a wanted pixel size and hands wheel, hover and leave events straight
 * to the sheet with sendEvent, so its handlers have run when a helper returns.
 */
#include "SheetEvents.h"

#include <QApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QWheelEvent>

#include "window/KurvexView.h"
#include "window/MainFrame.h"

void SetSheetSize(CMainFrame& frame, int width, int height) {
    // Only the window can be resized, so it grows by what the sheet lacks and the result is
    // measured again. After three tries it stops without a report, whatever size the sheet has.
    for (int attempt = 0; attempt < 3 && frame.View().size() != QSize(width, height); ++attempt) {
        frame.resize(frame.size() + (QSize(width, height) - frame.View().size()));
        if (QLayout* pLayout = frame.layout()) {
            pLayout->activate();
        }
        QApplication::processEvents();
    }
}

void WheelAt(CKurvexView& view, QPoint pt, int angleDelta, int pixelDelta) {
    QWheelEvent event(QPointF(pt), QPointF(view.mapToGlobal(pt)), QPoint(0, pixelDelta),
                      QPoint(0, angleDelta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &event);
}

void HoverAt(CKurvexView& view, QPoint pt) {
    QMouseEvent event(QEvent::MouseMove, QPointF(pt), QPointF(view.mapToGlobal(pt)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

void LeaveSheet(CKurvexView& view) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&view, &event);
}
