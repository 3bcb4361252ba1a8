#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QWidget>

#include "document/CommandState.h"
#include "document/DocumentView.h"
#include "document/KurvexDoc.h"
#include "platform/qt/BandedPainter.h"
#include "view/AnswerMarks.h"
#include "view/SheetDrawing.h"

class CAppSettings;
class CCommandTable;
class CDialogCommands;
class CKurvexDoc;
class CMessageSink;
class CStatusPanes;
class QMenu;

// The sheet in the window. It paints only through CSheetDrawing::OnDraw on a device context on
// the widget, at the device's full resolution, so that it shows what `kurvex --export` writes for
// the same size and resolution. In move mode a drag with the left button moves the graph, one
// redraw per frame however many moves came; the right button opens the "&График" menu at once.
class CKurvexView : public QWidget, public CDocumentView {
    Q_OBJECT

public:
    // Takes the move mode from the settings; panes and commands are the frame's.
    CKurvexView(CKurvexDoc& doc, CStatusPanes& panes, CCommandTable& commands, CMessageSink& messages,
                CDialogCommands& dialogs, CAppSettings& settings, QWidget* pParent);

    // The document changed (any kind): the scale and the unit into panes 1 and 2 at once, and a
    // paint of the sheet at the next frame.
    void OnUpdate(const CDocumentChange& change) override;
    // Paints now if a change has not been painted yet: what needs the drawing of the document as
    // it is (the sums) calls it first.
    void PaintPending();
    bool IsPaintPending() const { return m_bPaintPending; }
    // How many times a paint drew the sheet anew rather than show the picture it holds.
    std::int64_t DrawingCount() const { return m_nDrawings; }

    // "Пере&двигать график" and its check mark; the setting follows at once.
    void OnMoveGraph();
    CCommandState OnUpdateMoveGraph() const { return {true, m_bMove}; }

    // "&Интеграл" and "П&лощадь": the sums of the last drawing, in their dialog or message.
    void OnIntegral();
    void OnArea();

    // The texts of panes 1 and 2 for a document.
    static QString ScaleText(const CKurvexDoc& doc);
    static QString UnitText(const CKurvexDoc& doc);

    // The client area in device pixels and the resolution the sheet is drawn at.
    std::int32_t DeviceWidth() const;
    std::int32_t DeviceHeight() const;
    double DevicePixelsPerInchX() const;
    double DevicePixelsPerInchY() const;

    // Antialiased curves and axes ("С&глаживание"); the next paint follows.
    void SetSmooth(bool bSmooth) { m_bSmooth = bSmooth; }
    bool IsSmooth() const { return m_bSmooth; }

    // The answers of the last analysis, drawn over the sheet until the document changes (anything
    // but a save); the next paint follows.
    void SetMarks(CAnswerMarks marks);
    const CAnswerMarks& Marks() const { return m_marks; }

    const CSheetDrawing& Drawing() const { return m_drawing; }
    CSheetDrawing& Drawing() { return m_drawing; }
    bool IsMoveMode() const { return m_bMove; }
    bool IsDragging() const { return m_bDragging; }

    // The context menu while it is open (for tests and accessibility tools), else null.
    QMenu* ContextMenu() const { return m_pContextMenu; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;

private:
    void OnRButtonDown(QPoint ptClient);
    void ShowPendingMessages();
    QPoint DevicePoint(QPointF ptLogical) const;

    CKurvexDoc& m_doc;
    CStatusPanes& m_panes;
    CCommandTable& m_commands;
    CMessageSink& m_messages;
    CDialogCommands& m_dialogs;
    CAppSettings& m_settings;
    CSheetDrawing m_drawing;
    CAnswerMarks m_marks;
    CBandedPainter m_bands;  // paints the picture on every core
    QImage m_sheet;          // the picture the last paint drew, device pixels
    CKurvexDoc m_drawn;      // the sheet state that picture shows, and how it was drawn
    bool m_bDrawnSmooth = false;
    double m_dDrawnDpiX = 0.0;
    double m_dDrawnDpiY = 0.0;
    bool m_bMarksChanged = false;  // since the picture was drawn
    std::int64_t m_nDrawings = 0;
    bool m_bMove = true;
    bool m_bSmooth = false;
    bool m_bDragging = false;
    bool m_bPaintPending = false;  // a change came after the last paint
    QPoint m_ptLast;               // device pixels
    QMenu* m_pContextMenu = nullptr;
    std::vector<std::string> m_aPendingMessages;
};
