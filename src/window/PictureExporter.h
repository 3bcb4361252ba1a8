#pragma once

#include <QString>

#include "shell/SheetExporter.h"

class CKurvexDoc;
class CKurvexView;
class CPrompter;
class QMimeData;
class QWidget;

// "&Экспорт рисунка..." and "&Копировать рисунок": the sheet as the window shows it (its client
// area in device pixels, at its resolution) written by the same exporter as `kurvex --export`, to a
// file chosen in a save dialog whose extension names the format (PNG, JPEG, BMP... SVG, PDF; a name
// without one gets ".png", one with an unknown one is refused), or to the clipboard as an image and
// as SVG, both made in memory. The file appears complete or not at all; a failure is told in a
// message box.
class CPictureExporter {
public:
    CPictureExporter(CKurvexDoc& doc, CKurvexView& view, CPrompter& prompter, QWidget* pParent);

    // The chooser's caption and its filter.
    static QString Caption() { return QStringLiteral("Экспорт рисунка"); }
    static QString Filter();

    void OnExportPicture();
    void OnCopyPicture();

    // Writes the sheet to path, its format chosen by the extension; false with the message shown.
    bool ExportTo(const QString& strPath);
    // The clipboard's contents for the sheet (an image and "image/svg+xml"); null with the message
    // shown when the picture could not be made.
    QMimeData* MakeMimeData();

private:
    CSheetExporter Exporter() const;
    CSheetExporter::DrawFunction Drawing() const;
    bool Export(const QString& strPath, QString& strMessage);
    void ShowFailure(const QString& strMessage);
    QString SuggestedPath() const;

    CKurvexDoc& m_doc;
    CKurvexView& m_view;
    CPrompter& m_prompter;
    QWidget* m_pParent;
};
