#include "app/WindowApp.h"

#include <cstdio>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>
#include <QTranslator>

#include "platform/StderrMessageSink.h"
#include "shell/AppSettings.h"
#include "shell/DesktopRegistration.h"
#include "shell/SheetPrinter.h"
#include "shell/SingleInstance.h"
#include "shell/WebHelp.h"
#include "window/KurvexView.h"
#include "window/MainFrame.h"
#include "window/RecoveryKeeper.h"
#include "window/WindowTools.h"

CWindowApp::CWindowApp(CPrompter& prompter, const QString& strServerName)
    : m_prompter(prompter),
      m_pInstance(strServerName.isEmpty() ? std::make_unique<CSingleInstance>()
                                          : std::make_unique<CSingleInstance>(strServerName)) {}

CWindowApp::~CWindowApp() = default;

bool CWindowApp::InitInstance(const QString& strDocument) {
    // The file choosers, the print dialogs and the preview are Qt's: without its translations they
    // would speak English in a Russian window. Where they are not installed, English it is.
    auto pTranslator = std::make_unique<QTranslator>();
    if (pTranslator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(pTranslator.get())) {
        m_pQtTranslator = std::move(pTranslator);
    }
    // The per-user store and its four recent files.
    m_pSettings = std::make_unique<CAppSettings>();
    m_recent.Assign(m_pSettings->RecentFiles());
    m_pHelp = std::make_unique<CWebHelp>(*m_pSettings);
    // The one document and its window with the bars and the sheet.
    m_pFrame = std::make_unique<CMainFrame>(m_doc, m_prompter, m_recent, *m_pHelp, *m_pSettings);
    // A file opened from the desktop goes to the instance that runs already; otherwise this one
    // takes the files of later starts.
    if (!strDocument.isEmpty()) {
        const CSingleInstance::EHandOver handOver =
            m_pInstance->HandOver({QFileInfo(strDocument).absoluteFilePath()});
        if (handOver != CSingleInstance::EHandOver::NOT_TAKEN) {
            m_bHandedOver = true;
            m_bHandOverOpened = handOver == CSingleInstance::EHandOver::OPENED;
            return false;
        }
    }
    m_pInstance->Listen();
    QObject::connect(m_pInstance.get(), &CSingleInstance::FilesReceived, m_pFrame.get(),
                     [this](const QStringList& files, quint64 nRequest) {
                         CSingleInstance* pInstance = m_pInstance.get();
                         m_pFrame->OpenFiles(files, [pInstance, nRequest](bool bOpened) {
                             pInstance->Answer(nRequest, bOpened);
                         });
                     });
    // The desktop entry, the MIME type and the icon of this user, at every start.
    CDesktopRegistration::EnsureUserRegistration();
    // Before anything else the copies of unsaved changes that a crash left; the file named on the
    // command line comes after the question (and asks about a recovered document first).
    m_pRecovery = std::make_unique<CRecoveryKeeper>(m_doc, m_prompter, m_pFrame.get());
    const bool bRecovered = m_pRecovery->OfferCopies();
    // The command line: a new document, or the file named.
    const bool bReady = strDocument.isEmpty() ? bRecovered || m_pFrame->Framework().NewDocument()
                                              : m_pFrame->Framework().OpenDocumentFile(strDocument);
    if (!bReady) {
        return false;
    }
    m_pFrame->show();
    m_pFrame->View().repaint();
    return true;
}

int CWindowApp::PrintAndEnd(const QString& strDocument, const QString& strPrinter) {
    CStderrMessageSink messages;
    CKurvexDoc doc;
    if (!doc.OnOpenDocument(QFile::encodeName(strDocument).toStdString(), messages)) {
        return 1;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (strPrinter.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(strPrinter);
    } else if (!strPrinter.isEmpty()) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(strPrinter);
        if (info.isNull()) {
            messages.ShowMessage("Документ не напечатан: принтера «" + strPrinter.toStdString() + "» нет.");
            return 1;
        }
        printer.setPrinterName(strPrinter);
    } else if (QPrinterInfo::defaultPrinter().isNull()) {
        messages.ShowMessage(
            "Документ не напечатан: принтер по умолчанию не задан. Файл PDF печатает kurvex --print-to "
            "ЛИСТ.pdf ФАЙЛ.kvx.");
        return 1;
    }
    CSheetPrinter sheetPrinter;
    sheetPrinter.SetSmooth(CAppSettings().Smooth());
    return sheetPrinter.Print(doc, printer, messages) ? 0 : 1;
}
