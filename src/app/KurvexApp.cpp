/*
 * Carries out a parsed command line in one of four ways: printing a text, exporting a picture,
 * printing the document or running the window. ChooseHeadlessPlatform comes first, before Qt's
 * application object exists, and leaves its finding in s_bNoDisplay, which RunMainWindow reads
 * later. InitInstance then picks the way, testing the export before the print and the window last.
 * Results travel back as exit codes, and complaints go to standard error.
 */
#include "app/KurvexApp.h"

#include <cstdio>
#include <string>
#include <string_view>

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>

#include "app/CommandLine.h"
#include "app/WindowApp.h"
#include "document/KurvexDoc.h"
#include "platform/ClientAreaLimits.h"
#include "platform/CollectingMessageSink.h"
#include "platform/ExitCodes.h"
#include "platform/FileIo.h"
#include "platform/NumberText.h"
#include "platform/WholeNumber.h"
#include "platform/qt/QtPrompter.h"
#include "shell/SheetExporter.h"
#include "view/SheetDrawing.h"

namespace {

// The bytes are written as UTF-8 whatever the locale, and flushed at once.
void PrintTo(std::FILE* stream, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, static_cast<std::size_t>(utf8.size()), stream);
    std::fflush(stream);
}

void PrintError(const QString& text) {
    PrintTo(stderr, QStringLiteral("kurvex: ") + text + QLatin1Char('\n'));
}

int UsageError(const QString& text) {
    PrintError(text);
    PrintTo(stderr, QStringLiteral("Справка: kurvex --help\n"));
    return EXIT_USAGE;
}

}  // namespace

void CKurvexApp::ChooseHeadlessPlatform(int argc, char** argv) {
    bool bExport = false;
    // The raw arguments are scanned by hand because the real parsing comes later, after the
    // platform must be settled. As there, the scan stops at "--".
    for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i) {
        std::string_view argument = argv[i];
        // One or two dashes are taken off, so "-export=a.png" is compared as "export=a.png".
        argument.remove_prefix(argument.starts_with("--") ? 2 : argument.starts_with('-') ? 1 : 0);
        bExport = bExport || argument == "export" || argument.starts_with("export=");
    }
    // An export overrides a platform the user has set; without one, the choice is made only if all
    // three variables are empty.
    if (bExport ||
        (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
         qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        s_bNoDisplay = true;
    }
    // Without a session there is no runtime folder either; Qt's note about it is no news to the user
    // of a headless export.
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QStringLiteral("offscreen")) {
        // The former handler is kept so that other messages can be passed on to it.
        s_pfnPreviousHandler = qInstallMessageHandler(&CKurvexApp::FilterHeadlessNotes);
    }
}

void CKurvexApp::FilterHeadlessNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set"))) {
        return;
    }
    if (s_pfnPreviousHandler != nullptr) {
        s_pfnPreviousHandler(type, context, text);
    }
}

int CKurvexApp::InitInstance(const QStringList& arguments) {
    const CParsedCommandLine parsed = ParseCommandLine(arguments);
    if (!parsed.m_bRun) {
        if (!parsed.m_strOut.isEmpty()) {
            PrintTo(stdout, parsed.m_strOut);
        }
        // The code UsageError returns is not needed, since the parser has already put EXIT_USAGE
        // into m_nExitCode. Help and version leave it 0.
        if (!parsed.m_strError.isEmpty()) {
            UsageError(parsed.m_strError);
        }
        return parsed.m_nExitCode;
    }
    const CCommandLine& line = parsed.m_line;
    if (!line.m_strExport.isEmpty()) {
        return RunExport(line);
    }
    if (line.m_bPrint) {
        return CWindowApp::PrintAndEnd(line.m_strDocument, line.m_strPrinter);
    }
    return RunMainWindow(line);
}

int CKurvexApp::RunExport(const CCommandLine& line) {
    const std::string documentPath = QFile::encodeName(line.m_strDocument).toStdString();
    // Compared before anything is opened or written, since exporting onto the document would
    // replace it with its own picture.
    if (IsSameFile(documentPath, QFile::encodeName(line.m_strExport).toStdString())) {
        PrintError(QStringLiteral("рисунок не записан: «%1» - это файл самого документа, он остался прежним.")
                       .arg(line.m_strExport));
        return EXIT_FAILED;
    }
    CKurvexDoc doc;
    CCollectingMessageSink messages;
    if (line.m_strDocument == QStringLiteral("-")) {
        // The document from standard input, as kurvex-cli's readers take it.
        std::string bytes;
        std::string message;
        // Reading and parsing share one message: if the bytes cannot be read, the document is not
        // tried, and the text tells which step failed.
        if (!ReadWholeFileOrInput(documentPath, bytes, message) || !doc.ReadFromBytes(bytes, message)) {
            PrintError(QStringLiteral("документ со стандартного ввода не открыт: %1.")
                           .arg(QString::fromStdString(message)));
            return EXIT_FAILED;
        }
    } else if (!doc.OnOpenDocument(documentPath, messages)) {
        for (const std::string& message : messages.Messages()) {
            PrintError(QString::fromStdString(message));
        }
        // Makes sure a failure prints at least one line, even when the document gave no reason.
        if (messages.Messages().empty()) {
            PrintError(QStringLiteral("документ «%1» не открыт.").arg(line.m_strDocument));
        }
        return EXIT_FAILED;
    }
    CSheetDrawing drawing(CSheetDrawing::ONE_DRAWING);  // drawn once: nothing kept
    // Smooth like the window by default, the exact aliased picture on request.
    CSheetExporter exporter(line.m_nWidth, line.m_nHeight, line.m_nDpi);
    exporter.SetSmooth(!line.m_bAliased);
    CSheetExporter::CFormat format;
    // The result can be ignored: ParseCommandLine has already refused a path whose suffix gives no
    // format.
    CSheetExporter::FormatOfPath(line.m_strExport, format);
    QString failure;
    // The sheet is drawn inside this call, through the callback, so the drawing's messages can be
    // collected only after it.
    const bool bWritten = exporter.Export(
        line.m_strExport, format,
        [&](CDeviceContext& dc, std::int32_t clientWidth, std::int32_t clientHeight) {
            drawing.OnDraw(dc, doc, clientWidth, clientHeight);
        },
        failure);
    // What the drawing had to say (a graph whose expression is refused, a range cut short) does not
    // stop the export; without a window it goes to standard error.
    for (const std::string& message : drawing.TakeMessages()) {
        PrintError(QString::fromStdString(message));
    }
    if (!bWritten) {
        PrintError(failure);
        return EXIT_FAILED;
    }
    return EXIT_OK;
}

int CKurvexApp::RunMainWindow(const CCommandLine& line) {
    // On the offscreen platform a window would run unseen. Printing does not pass through here, so
    // it is not stopped.
    if (s_bNoDisplay) {
        PrintError(
            QStringLiteral("окну программы нужен графический сеанс (X11 или Wayland), а его нет; "
                           "лист документа без окна рисует kurvex --export ВЫХОД.png ФАЙЛ.kvx"));
        return EXIT_USAGE;
    }
    // Declared before the window that is given it, and so destroyed after it.
    CQtPrompter prompter;
    CWindowApp window(prompter);
    if (!window.InitInstance(line.m_strDocument)) {
        // A false return is not always a failure: if the document was handed over and opened
        // there, the program ends with EXIT_OK without entering the event loop.
        return window.HandedOver() && window.HandOverOpened() ? EXIT_OK : EXIT_FAILED;
    }
    // The window is a local object, so it lives until the event loop ends, and the loop's code
    // becomes the program's.
    return QApplication::exec();
}
