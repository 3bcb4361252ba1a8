#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QObject>
#include <QString>

#include "shell/SheetExporter.h"

class CKurvexDoc;
class CKurvexView;
class CPrompter;
class QWidget;

// "&Экспорт рисунка..." and "&Копировать рисунок": the sheet as the window shows it (its client
// area in device pixels, at its resolution) written by the same exporter as `kurvex --export`, to a
// file chosen in a save dialog whose extension names the format (PNG, JPEG, BMP... SVG, PDF; a name
// without one gets ".png", one with an unknown one is refused), or to the clipboard as an image and
// as SVG, both made in memory. The file appears complete or not at all; a failure is told in a
// message box. The copy is made on a worker thread from a copy of the document's sheet, so that a
// huge document's pictures never hold the window up; they reach the clipboard (a thing of the
// window's thread) when both are made.
class CPictureExporter {
public:
    CPictureExporter(CKurvexDoc& doc, CKurvexView& view, CPrompter& prompter, QWidget* pParent);
    // Abandons a copy being made and waits for its worker, which stops painting at once.
    ~CPictureExporter();
    CPictureExporter(const CPictureExporter&) = delete;
    CPictureExporter& operator=(const CPictureExporter&) = delete;

    // The chooser's caption and its filter.
    static QString Caption() { return QStringLiteral("Экспорт рисунка"); }
    static QString Filter();

    void OnExportPicture();
    // Starts the copy of the sheet as it is now; one started before and not yet done is abandoned.
    void OnCopyPicture();
    // A copy is being made.
    bool IsCopying() const { return m_pCopy != nullptr; }
    // A worker is still running: the copy being made, or one abandoned that has not ended yet.
    bool HasCopyWorkers() const { return m_pCopy != nullptr || !m_aAbandoned.empty(); }
    // Waits for the copy being made and puts it on the clipboard.
    void FinishCopy();
    // Abandons the copy being made: nothing of it reaches the clipboard (the window closes).
    void CancelCopy();

    // Writes the sheet to path, its format chosen by the extension; false with the message shown.
    bool ExportTo(const QString& strPath);

private:
    struct CCopyJob;

    CSheetExporter Exporter() const;
    void OnCopyMade(std::uint64_t nSerial);
    void Deliver(CCopyJob& job);
    CSheetExporter::DrawFunction Drawing() const;
    bool Export(const QString& strPath, QString& strMessage);
    void ShowFailure(const QString& strMessage);
    QString SuggestedPath() const;

    CKurvexDoc& m_doc;
    CKurvexView& m_view;
    CPrompter& m_prompter;
    QWidget* m_pParent;
    QObject m_receiver;  // where the workers' "done" is delivered, on the window's thread
    std::unique_ptr<CCopyJob> m_pCopy;
    std::uint64_t m_nCopies = 0;
    std::vector<std::unique_ptr<CCopyJob>> m_aAbandoned;  // cancelled, their workers still ending
};
