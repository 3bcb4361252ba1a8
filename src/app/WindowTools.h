#pragma once

#include <functional>
#include <vector>

#include "app/CommandTable.h"
#include "app/PictureExporter.h"
#include "app/PointerReadout.h"
#include "app/UndoController.h"
#include "app/ZoomController.h"

class CKurvexDoc;
class CKurvexView;
class CPrompter;
class CScaleBarLink;
class QStatusBar;
class QWidget;

// What the window offers beyond its menus of old: undo and redo, zoom at the pointer and by the
// keys, the pointer's readout in a fourth status pane, export and copy of the picture. The main
// window makes one after its sheet and status bar, gives the scale bar its zoom routine, adds the
// rows of Commands() to its command table and lets Attach put the views in the document's list.
class CWindowTools {
public:
    // refreshCommands applies the update handlers again (the window's UpdateCommands).
    CWindowTools(CKurvexDoc& doc, CKurvexView& view, CPrompter& prompter, QStatusBar& statusBar,
                 std::function<void()> refreshCommands, QWidget* pWindow);

    // The zoom routine the scale bar sends its zoom to, and the bar the zoom is shown on.
    CZoomTarget& ZoomTarget() { return m_zoom; }
    void SetScaleBar(CScaleBarLink* pScaleBar);

    // The rows of the command table for the commands here.
    std::vector<CCommand> Commands();

    // Between the sheet and the main window in the document's list of views, and out of it again.
    void Attach();
    void Detach();

    CUndoController& Undo() { return m_undo; }
    CZoomController& Zoom() { return m_zoom; }
    CPointerReadout& Readout() { return m_readout; }
    CPictureExporter& Picture() { return m_picture; }

private:
    CKurvexDoc& m_doc;
    CUndoController m_undo;
    CZoomController m_zoom;
    CPointerReadout m_readout;
    CPictureExporter m_picture;
};
