#pragma once

#include <QObject>
#include <QString>

#include "document/DocumentView.h"
#include "platform/DeviceContext.h"

class CKurvexDoc;
class CKurvexView;
class QLabel;
class QStatusBar;

// The fourth status pane, after the unit: where the pointer is over the sheet in graph units, or
// the value of the one explicit graph shown at the pointer's x (from the compiled form the drawing
// uses). Empty while the pointer is not over the sheet; rewritten when the document changes under a
// resting pointer (a wheel zoom, an undo).
class CPointerReadout : public QObject, public CDocumentView {
    Q_OBJECT

public:
    // Adds the pane to statusBar, after the panes already there.
    CPointerReadout(CKurvexDoc& doc, CKurvexView& view, QStatusBar& statusBar, QObject* pParent = nullptr);

    void OnUpdate(const CDocumentChange& change) override;

    // The pane's text for the device pixel ptPixel of the sheet as it is drawn now.
    QString TextAt(CPoint ptPixel) const;
    QLabel& Pane() const { return *m_wndPane; }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void Show();

    CKurvexDoc& m_doc;
    CKurvexView& m_view;
    QLabel* m_wndPane = nullptr;
    bool m_bInside = false;
    CPoint m_ptPixel{};
};
