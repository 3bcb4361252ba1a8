#include "window/PictureExporter.h"

#include <cmath>
#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>

#include "document/KurvexDoc.h"
#include "platform/FileIo.h"
#include "platform/qt/Prompter.h"
#include "platform/qt/QtText.h"
#include "shell/AppSettings.h"
#include "shell/SheetExporter.h"
#include "window/DocumentFramework.h"
#include "window/KurvexView.h"

CPictureExporter::CPictureExporter(CKurvexDoc& doc, CKurvexView& view, CPrompter& prompter, QWidget* pParent)
    : m_doc(doc), m_view(view), m_prompter(prompter), m_pParent(pParent) {}

QString CPictureExporter::SuggestedPath() const {
    const QString strTitle = QStringFromUtf8(m_doc.GetTitle());
    const QString strName = QFileInfo(strTitle).completeBaseName() + QStringLiteral(".png");
    if (m_doc.GetPathName().empty()) {
        return strName;
    }
    return QFileInfo(QFile::decodeName(m_doc.GetPathName().c_str())).dir().filePath(strName);
}

QString CPictureExporter::Filter() {
    return QStringLiteral("Рисунки (%1)").arg(CSheetExporter::FilterPatterns());
}

void CPictureExporter::OnExportPicture() {
    QString strPath = m_prompter.GetSaveFileName(m_pParent, Caption(), SuggestedPath(), Filter());
    if (strPath.isEmpty()) {
        return;
    }
    if (QFileInfo(strPath).suffix().isEmpty()) {
        strPath += QStringLiteral(".png");
        if (!CDocumentFramework::MayReplaceCompletedName(m_prompter, m_pParent, strPath)) {
            return;
        }
    }
    ExportTo(strPath);
}

bool CPictureExporter::ExportTo(const QString& strPath) {
    QString strMessage;
    if (!Export(strPath, strMessage)) {
        ShowFailure(strMessage);
        return false;
    }
    return true;
}

CSheetExporter CPictureExporter::Exporter() const {
    const auto dpi = static_cast<std::int32_t>(std::lround(m_view.DevicePixelsPerInchX()));
    CSheetExporter exporter(m_view.DeviceWidth(), m_view.DeviceHeight(), dpi);
    exporter.SetSmooth(m_view.IsSmooth());
    return exporter;
}

CSheetExporter::DrawFunction CPictureExporter::Drawing() const {
    CSheetDrawing& drawing = m_view.Drawing();
    const CKurvexDoc& doc = m_doc;
    // The window's own drawing: its compiled expressions and traced samples are reused, and what it
    // has to tell was told when the window drew the same document.
    return [&drawing, &doc](CDeviceContext& dc, std::int32_t width, std::int32_t height) {
        drawing.OnDraw(dc, doc, width, height);
    };
}

bool CPictureExporter::Export(const QString& strPath, QString& strMessage) {
    // A picture written over the document's own file (by its name or through a link) would replace
    // the document behind the window's back, as kurvex --export refuses too.
    if (!m_doc.GetPathName().empty() && IsSameFile(m_doc.GetPathName(), QFile::encodeName(strPath).toStdString())) {
        strMessage =
            QStringLiteral("Рисунок не записан: «%1» - это файл самого документа, он остался прежним.").arg(strPath);
        return false;
    }
    CSheetExporter::CFormat format;
    if (!CSheetExporter::FormatOfPath(strPath, format)) {
        strMessage = QStringLiteral("Рисунок «%1» не записан: формат задаётся расширением, известны %2.")
                         .arg(QDir::toNativeSeparators(strPath), CSheetExporter::ExtensionList());
        return false;
    }
    return Exporter().Export(strPath, format, Drawing(), strMessage);
}

void CPictureExporter::OnCopyPicture() {
    if (QMimeData* pData = MakeMimeData()) {
        QApplication::clipboard()->setMimeData(pData);
    }
}

QMimeData* CPictureExporter::MakeMimeData() {
    // Both pictures are made in memory by the exporter, so that the clipboard holds exactly what an
    // export of the sheet would write.
    const CSheetExporter exporter = Exporter();
    QImage image;
    QByteArray svg;
    QString strMessage;
    if (!exporter.Paint(Drawing(), image)) {
        ShowFailure(QStringLiteral("Рисунок не скопирован: его не удалось построить."));
        return nullptr;
    }
    if (!exporter.Encode({CSheetExporter::CFormat::SVG, {}}, Drawing(), svg, strMessage)) {
        ShowFailure(strMessage);
        return nullptr;
    }
    auto pData = std::make_unique<QMimeData>();
    pData->setImageData(image);
    pData->setData(QStringLiteral("image/svg+xml"), svg);
    return pData.release();
}

void CPictureExporter::ShowFailure(const QString& strMessage) {
    m_prompter.MessageBox(m_pParent, CAppSettings::Application(), strMessage, CPrompter::EIcon::EXCLAMATION,
                          CPrompter::EButtons::OK);
}
