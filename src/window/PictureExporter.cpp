#include "window/PictureExporter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>

#include "document/KurvexDoc.h"
#include "platform/FileIo.h"
#include "platform/qt/ApplicationName.h"
#include "platform/qt/Prompter.h"
#include "platform/qt/QtText.h"
#include "shell/SheetExporter.h"
#include "view/SheetDrawing.h"
#include "window/CancellableDeviceContext.h"
#include "window/DocumentFramework.h"
#include "window/KurvexView.h"
#include "window/SheetState.h"

// One copy of the sheet: the worker's own document and drawing, and what it made. The worker writes
// the results before it says it is done; the window's thread reads them only after it joined it.
struct CPictureExporter::CCopyJob {
    CCopyJob(const CSheetExporter& exporter, std::uint64_t nSerial)
        : m_exporter(exporter), m_nSerial(nSerial) {}

    CSheetExporter m_exporter;
    std::uint64_t m_nSerial;  // tells a job's "done" from a later job's
    CKurvexDoc m_doc;
    CSheetDrawing m_drawing;  // the image's samples serve the SVG too
    std::atomic<bool> m_bCancelled{false};
    bool m_bImageMade = false;
    bool m_bSvgMade = false;
    QImage m_image;
    QByteArray m_svg;
    QString m_strMessage;
    std::thread m_worker;

    void Run() {
        // Messages of the drawing were told when the window drew the same document.
        const CSheetExporter::DrawFunction draw = [this](CDeviceContext& dc, std::int32_t width,
                                                         std::int32_t height) {
            CCancellableDeviceContext guarded(dc, m_bCancelled);
            m_drawing.OnDraw(guarded, m_doc, width, height);
        };
        m_bImageMade = m_exporter.Paint(draw, m_image);
        if (m_bImageMade && !m_bCancelled) {
            m_bSvgMade = m_exporter.Encode({CSheetExporter::CFormat::SVG, {}}, draw, m_svg, m_strMessage);
        }
    }
};

CPictureExporter::CPictureExporter(CKurvexDoc& doc, CKurvexView& view, CPrompter& prompter, QWidget* pParent)
    : m_doc(doc), m_view(view), m_prompter(prompter), m_pParent(pParent) {}

CPictureExporter::~CPictureExporter() {
    CancelCopy();
    for (const std::unique_ptr<CCopyJob>& pJob : m_aAbandoned) {
        pJob->m_worker.join();
    }
}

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
    CancelCopy();
    m_pCopy = std::make_unique<CCopyJob>(Exporter(), ++m_nCopies);
    CopySheetState(m_doc, m_pCopy->m_doc);
    CCopyJob* pJob = m_pCopy.get();
    QObject* pReceiver = &m_receiver;
    pJob->m_worker = std::thread([this, pJob, pReceiver] {
        pJob->Run();
        // The exporter joins every worker before its receiver goes, so the call finds it.
        QMetaObject::invokeMethod(
            pReceiver, [this, nSerial = pJob->m_nSerial] { OnCopyMade(nSerial); }, Qt::QueuedConnection);
    });
}

void CPictureExporter::OnCopyMade(std::uint64_t nSerial) {
    if (m_pCopy != nullptr && m_pCopy->m_nSerial == nSerial) {
        FinishCopy();
        return;
    }
    // An abandoned one, or one finished already (FinishCopy), which is no longer anywhere.
    const auto it =
        std::find_if(m_aAbandoned.begin(), m_aAbandoned.end(),
                     [nSerial](const std::unique_ptr<CCopyJob>& p) { return p->m_nSerial == nSerial; });
    if (it != m_aAbandoned.end()) {
        (*it)->m_worker.join();
        m_aAbandoned.erase(it);
    }
}

void CPictureExporter::FinishCopy() {
    if (m_pCopy == nullptr) {
        return;
    }
    // The "done" on its way finds no job of its own any more and is dropped.
    const std::unique_ptr<CCopyJob> pJob = std::move(m_pCopy);
    pJob->m_worker.join();
    Deliver(*pJob);
}

void CPictureExporter::CancelCopy() {
    if (m_pCopy != nullptr) {
        m_pCopy->m_bCancelled = true;
        m_aAbandoned.push_back(std::move(m_pCopy));
    }
}

void CPictureExporter::Deliver(CCopyJob& job) {
    if (!job.m_bImageMade) {
        ShowFailure(QStringLiteral("Рисунок не скопирован: его не удалось построить."));
        return;
    }
    if (!job.m_bSvgMade) {
        ShowFailure(job.m_strMessage);
        return;
    }
    auto pData = std::make_unique<QMimeData>();
    pData->setImageData(job.m_image);
    pData->setData(QStringLiteral("image/svg+xml"), job.m_svg);
    QApplication::clipboard()->setMimeData(pData.release());
}

void CPictureExporter::ShowFailure(const QString& strMessage) {
    m_prompter.MessageBox(m_pParent, ApplicationName(), strMessage, CPrompter::EIcon::EXCLAMATION,
                          CPrompter::EButtons::OK);
}
