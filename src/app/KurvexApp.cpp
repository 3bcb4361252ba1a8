#include "app/KurvexApp.h"

#include <cstdio>
#include <string>

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>

#include "app/SheetExporter.h"
#include "app/WindowApp.h"
#include "document/KurvexDoc.h"
#include "platform/CollectingMessageSink.h"
#include "platform/NumberText.h"
#include "platform/qt/QtPrompter.h"
#include "view/SheetDrawing.h"

namespace {

const char kUsage[] =
    "Использование: kurvex [ФАЙЛ.kvx]\n"
    "       kurvex --print ФАЙЛ.kvx | --print-to ПРИНТЕР|ЛИСТ.pdf ФАЙЛ.kvx\n"
    "       kurvex --export ВЫХОД.png|ВЫХОД.svg|ВЫХОД.pdf [--width PX] [--height PX] [--dpi N] "
    "ФАЙЛ.kvx\n"
    "\n"
    "Без параметров открывает окно с новым документом, с файлом - окно с этим документом.\n"
    "--print печатает документ на принтере по умолчанию, --print-to - на заданном принтере или в файл PDF.\n"
    "\n"
    "--export рисует лист документа ФАЙЛ.kvx так, как его показывает окно с рабочей областью\n"
    "заданного размера, и записывает рисунок в файл PNG, SVG или PDF (формат - по расширению).\n"
    "\n"
    "  --export ВЫХОД  файл рисунка\n"
    "  --width PX      ширина рабочей области в точках, по умолчанию 800\n"
    "  --height PX     высота рабочей области в точках, по умолчанию 600\n"
    "  --dpi N         разрешение, точек на дюйм, по умолчанию 96\n"
    "  -v, --version   версия программы\n"
    "  -h, --help      эта справка\n";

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
    return CKurvexApp::EXIT_USAGE;
}

// A whole number from first to last, read without regard to the locale.
bool ReadWholeNumber(const QString& text, std::int32_t first, std::int32_t last, std::int32_t& value) {
    double number = 0.0;
    if (!ParseDouble(text.toStdString(), number) || !(number >= first && number <= last) ||
        number != static_cast<double>(static_cast<std::int32_t>(number))) {
        return false;
    }
    value = static_cast<std::int32_t>(number);
    return true;
}

}  // namespace

void CKurvexApp::ChooseHeadlessPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        s_bNoDisplay = true;
    }
    // Without a session there is no runtime folder either; Qt's note about it is no news to the user
    // of a headless export.
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QStringLiteral("offscreen")) {
        s_previousHandler = qInstallMessageHandler(&CKurvexApp::FilterHeadlessNotes);
    }
}

void CKurvexApp::FilterHeadlessNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set"))) {
        return;
    }
    if (s_previousHandler != nullptr) {
        s_previousHandler(type, context, text);
    }
}

int CKurvexApp::InitInstance(const QStringList& arguments) {
    CommandLine line;
    int exitCode = EXIT_OK;
    if (!ParseCommandLine(arguments, line, exitCode)) {
        return exitCode;
    }
    if (!line.strExport.isEmpty()) {
        return RunExport(line);
    }
    if (line.bPrint) {
        return CWindowApp::PrintAndEnd(line.strDocument, line.strPrinter);
    }
    return RunMainWindow(line);
}

bool CKurvexApp::ParseCommandLine(const QStringList& arguments, CommandLine& line, int& exitCode) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption exportTo(QStringLiteral("export"), QString(), QStringLiteral("OUT"));
    const QCommandLineOption width(QStringLiteral("width"), QString(), QStringLiteral("PX"));
    const QCommandLineOption height(QStringLiteral("height"), QString(), QStringLiteral("PX"));
    const QCommandLineOption dpi(QStringLiteral("dpi"), QString(), QStringLiteral("N"));
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption print(QStringLiteral("print"));
    const QCommandLineOption printTo(QStringLiteral("print-to"), QString(), QStringLiteral("PRINTER"));
    parser.addOptions({help, exportTo, width, height, dpi, version, print, printTo});
    parser.addPositionalArgument(QStringLiteral("file"), QString());

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        exitCode = unknown.isEmpty()
                       ? UsageError(QStringLiteral("неверная командная строка (%1)").arg(parser.errorText()))
                       : UsageError(QStringLiteral("неизвестный параметр «%1»").arg(unknown.first()));
        return false;
    }
    if (parser.isSet(help)) {
        PrintTo(stdout, QString::fromUtf8(kUsage));
        exitCode = EXIT_OK;
        return false;
    }
    if (parser.isSet(version)) {
        PrintTo(stdout, QStringLiteral("Kurvex %1\n").arg(QStringLiteral(KURVEX_VERSION)));
        exitCode = EXIT_OK;
        return false;
    }
    for (const QCommandLineOption* option : {&exportTo, &width, &height, &dpi, &printTo}) {
        if (parser.values(*option).size() > 1) {
            exitCode = UsageError(
                QStringLiteral("параметр --%1 задан больше одного раза").arg(option->names().first()));
            return false;
        }
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        exitCode = UsageError(QStringLiteral("укажите один файл документа, а не %1").arg(files.size()));
        return false;
    }
    line.strDocument = files.isEmpty() ? QString() : files.first();
    line.strExport = parser.value(exportTo);
    line.bPrint = parser.isSet(print) || parser.isSet(printTo);
    line.strPrinter = parser.value(printTo);
    if (line.bPrint && (parser.isSet(exportTo) || line.strDocument.isEmpty())) {
        exitCode = UsageError(
            parser.isSet(exportTo)
                ? QStringLiteral("--print и --print-to не задаются вместе с --export")
                : QStringLiteral("после --print или --print-to ПРИНТЕР укажите файл документа .kvx"));
        return false;
    }
    if (parser.isSet(exportTo) && line.strExport.isEmpty()) {
        exitCode = UsageError(QStringLiteral("после --export нужно имя файла рисунка"));
        return false;
    }
    if (line.strExport.isEmpty()) {
        if (parser.isSet(width) || parser.isSet(height) || parser.isSet(dpi)) {
            exitCode =
                UsageError(QStringLiteral("--width, --height и --dpi задаются только вместе с --export"));
            return false;
        }
        return true;
    }
    CSheetExporter::Format format{};
    if (!CSheetExporter::FormatOfPath(line.strExport, format)) {
        exitCode = UsageError(QStringLiteral("формат рисунка задаётся расширением .png, .svg или .pdf: «%1»")
                                  .arg(line.strExport));
        return false;
    }
    if (line.strDocument.isEmpty()) {
        exitCode = UsageError(QStringLiteral("укажите файл документа .kvx"));
        return false;
    }
    struct Number {
        const QCommandLineOption& option;
        std::int32_t last;
        std::int32_t& value;
        const char* what;
    };
    const Number numbers[] = {
        {width, CSheetExporter::kLargestSide, line.nWidth, "ширина"},
        {height, CSheetExporter::kLargestSide, line.nHeight, "высота"},
        {dpi, CSheetExporter::kLargestDpi, line.nDpi, "разрешение"},
    };
    for (const Number& number : numbers) {
        if (parser.isSet(number.option) &&
            !ReadWholeNumber(parser.value(number.option), 1, number.last, number.value)) {
            exitCode = UsageError(QStringLiteral("%1 должна быть целым числом от 1 до %2: «%3»")
                                      .arg(QString::fromUtf8(number.what))
                                      .arg(number.last)
                                      .arg(parser.value(number.option)));
            return false;
        }
    }
    return true;
}

int CKurvexApp::RunExport(const CommandLine& line) {
    CKurvexDoc doc;
    CCollectingMessageSink messages;
    if (!doc.OnOpenDocument(QFile::encodeName(line.strDocument).toStdString(), messages)) {
        for (const std::string& message : messages.Messages()) {
            PrintError(QString::fromStdString(message));
        }
        if (messages.Messages().empty()) {
            PrintError(QStringLiteral("документ «%1» не открыт.").arg(line.strDocument));
        }
        return EXIT_FAILED;
    }
    CSheetDrawing drawing;
    const CSheetExporter exporter(line.nWidth, line.nHeight, line.nDpi);
    CSheetExporter::Format format{};
    CSheetExporter::FormatOfPath(line.strExport, format);
    QString failure;
    const bool bWritten = exporter.Export(
        line.strExport, format,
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

int CKurvexApp::RunMainWindow(const CommandLine& line) {
    if (s_bNoDisplay) {
        PrintError(
            QStringLiteral("окну программы нужен графический сеанс (X11 или Wayland), а его нет; "
                           "лист документа без окна рисует kurvex --export ВЫХОД.png ФАЙЛ.kvx"));
        return EXIT_USAGE;
    }
    CQtPrompter prompter;
    CWindowApp window(prompter);
    if (!window.InitInstance(line.strDocument)) {
        return window.HandedOver() ? EXIT_OK : EXIT_FAILED;
    }
    return QApplication::exec();
}
