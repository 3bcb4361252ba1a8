/*
 * Builds the window's added tools on one document and view, and carries the smoothing choice from
 * the settings to the sheet and the printer. Attach and Detach put two of the tools into the
 * document's views and take them out.
 */
#include "window/WindowTools.h"

#include "document/KurvexDoc.h"
#include "shell/AppSettings.h"
#include "shell/SheetPrinter.h"
#include "window/KurvexView.h"

CWindowTools::CWindowTools(CKurvexDoc& doc, CKurvexView& view, CPrompter& prompter, QStatusBar& statusBar,
                           CAppSettings& settings, std::function<void()> refreshCommands, QWidget* pWindow)
    : m_doc(doc),
      m_view(view),
      m_settings(settings),
      m_bSmooth(settings.Smooth()),
      m_undo(doc, view, std::move(refreshCommands)),
      m_zoom(doc, view),
      m_readout(doc, view, statusBar),
      m_picture(doc, view, prompter, pWindow) {
    ApplySmooth();
}

void CWindowTools::SetPrinter(CSheetPrinter* pPrinter) {
    m_pPrinter = pPrinter;
    // The printer comes after construction, so it is brought up to the current state here.
    ApplySmooth();
}

void CWindowTools::ApplySmooth() {
    m_view.SetSmooth(m_bSmooth);
    if (m_pPrinter != nullptr) {
        m_pPrinter->SetSmooth(m_bSmooth);
    }
}

void CWindowTools::OnSmooth() {
    m_bSmooth = !m_bSmooth;
    m_settings.SetSmooth(m_bSmooth);
    ApplySmooth();
    m_view.repaint();
}

void CWindowTools::Attach() {
    m_doc.AddView(&m_undo);
    m_doc.AddView(&m_readout);
}

void CWindowTools::Detach() {
    // The document was given the addresses of members, so this has to run before the object goes.
    m_doc.RemoveView(&m_readout);
    m_doc.RemoveView(&m_undo);
}
