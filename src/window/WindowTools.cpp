#include "window/WindowTools.h"

#include "document/KurvexDoc.h"
#include "shell/AppSettings.h"
#include "shell/SheetPrinter.h"
#include "window/KurvexView.h"

namespace {

QKeySequence Key(QKeyCombination combination) {
    return QKeySequence(combination);
}

}  // namespace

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

std::vector<CCommand> CWindowTools::Commands() {
    CUndoController& undo = m_undo;
    CZoomController& zoom = m_zoom;
    CPictureExporter& picture = m_picture;
    const auto always = [] { return CCommandState{}; };
    return {
        {ID_EDIT_UNDO,
         "&Отменить\tCtrl+Z",
         "Отменяет последнее изменение\nОтменить",
         {Key(Qt::CTRL | Qt::Key_Z)},
         "",
         false,
         [&undo] { undo.OnUndo(); },
         [&undo] { return undo.OnUpdateUndo(); }},
        {ID_EDIT_REDO,
         "&Повторить\tCtrl+Y",
         "Повторяет отменённое изменение\nПовторить",
         {Key(Qt::CTRL | Qt::Key_Y), Key(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
         "",
         false,
         [&undo] { undo.OnRedo(); },
         [&undo] { return undo.OnUpdateRedo(); }},
        {ID_EDIT_COPY_PICTURE,
         "&Копировать рисунок\tCtrl+C",
         "Копирует рисунок листа в буфер обмена\nКопировать рисунок",
         {Key(Qt::CTRL | Qt::Key_C)},
         "",
         false,
         [&picture] { picture.OnCopyPicture(); },
         always},
        {ID_FILE_EXPORT_PICTURE,
         "&Экспорт рисунка...",
         "Сохраняет рисунок листа в файл PNG, SVG или PDF\nЭкспорт рисунка",
         {},
         "",
         false,
         [&picture] { picture.OnExportPicture(); },
         always},
        // The keyboard's zoom, without a menu item of its own: "+" with or without Shift.
        {ID_VIEW_ZOOM_IN,
         "Увеличить\tCtrl++",
         "Увеличивает масштаб листа\nУвеличить",
         {Key(Qt::CTRL | Qt::Key_Plus), Key(Qt::CTRL | Qt::Key_Equal)},
         "",
         false,
         [&zoom] { zoom.OnZoomIn(); },
         always},
        {ID_VIEW_ZOOM_OUT,
         "Уменьшить\tCtrl+-",
         "Уменьшает масштаб листа\nУменьшить",
         {Key(Qt::CTRL | Qt::Key_Minus)},
         "",
         false,
         [&zoom] { zoom.OnZoomOut(); },
         always},
        {.m_nId = ID_VIEW_FIT,
         .m_pszText = "&Вписать\tCtrl+0",
         .m_pszString =
             "Подбирает масштаб и сдвиг так, чтобы все показанные графики уместились на листе\nВписать",
         .m_aKeys = {Key(Qt::CTRL | Qt::Key_0)},
         .m_handler = [&zoom] { zoom.OnFit(); },
         .m_update = always},
        {ID_VIEW_SMOOTH,
         "С&глаживание",
         "Рисует графики и оси со сглаживанием\nСглаживание",
         {},
         "",
         true,
         [this] { OnSmooth(); },
         [this] { return OnUpdateSmooth(); }},
    };
}

void CWindowTools::Attach() {
    m_doc.AddView(&m_undo);
    m_doc.AddView(&m_readout);
}

void CWindowTools::Detach() {
    m_doc.RemoveView(&m_readout);
    m_doc.RemoveView(&m_undo);
}
