#pragma once

#include <functional>
#include <vector>

#include <QString>

#include "window/CommandTable.h"
#include "window/PictureExporter.h"
#include "window/PointerReadout.h"
#include "window/UndoController.h"
#include "window/ZoomController.h"

class CAppSettings;
class CKurvexDoc;
class CKurvexView;
class CPrompter;
class CSheetPrinter;
class QStatusBar;
class QWidget;

// What the window offers beyond its menus of old: undo and redo, zoom at the pointer and by the
// keys, the pointer's readout in a fourth status pane, export and copy of the picture, smoothing
// (antialiased curves and axes on the screen, in print and in export). The main
// window makes one after its sheet and status bar, gives the scale bar its zoom routine, adds the
// rows of Commands() to its command table and lets Attach put the views in the document's list.
class CWindowTools {
public:
    // refreshCommands applies the update handlers again (the window's UpdateCommands).
    CWindowTools(CKurvexDoc& doc, CKurvexView& view, CPrompter& prompter, QStatusBar& statusBar,
                 CAppSettings& settings, std::function<void()> refreshCommands, QWidget* pWindow);

    // The zoom routine the scale bar sends its zoom to.
    CZoomTarget& ZoomTarget() { return m_zoom; }

    // The printer of the window's Print and Print Preview, which smooths as the sheet does.
    void SetPrinter(CSheetPrinter* pPrinter);

    // "С&глаживание": switches smoothing, stores it, redraws.
    void OnSmooth();
    CCommandState OnUpdateSmooth() const { return {true, m_bSmooth}; }
    bool IsSmooth() const { return m_bSmooth; }

    // Between the sheet and the main window in the document's list of views, and out of it again.
    void Attach();
    void Detach();

    CUndoController& Undo() { return m_undo; }
    CZoomController& Zoom() { return m_zoom; }
    CPointerReadout& Readout() { return m_readout; }
    CPictureExporter& Picture() { return m_picture; }

private:
    void ApplySmooth();

    CKurvexDoc& m_doc;
    CKurvexView& m_view;
    CAppSettings& m_settings;
    CSheetPrinter* m_pPrinter = nullptr;
    bool m_bSmooth = true;
    CUndoController m_undo;
    CZoomController m_zoom;
    CPointerReadout m_readout;
    CPictureExporter m_picture;
};
