#include "app/KurvexApp.h"

#include <cstdio>
#include <string>
#include <string_view>

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>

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

const char USAGE[] =
    "Использование: kurvex [ФАЙЛ.kvx]\n"
    "       kurvex --print ФАЙЛ.kvx | --print-to ПРИНТЕР|ЛИСТ.pdf ФАЙЛ.kvx\n"
    "       kurvex --export ВЫХОД.png|.jpg|.bmp|.svg|.pdf... [--width PX] [--height PX] [--dpi N] [--aliased] "
    "ФАЙЛ.kvx\n"
    "\n"
    "Без параметров открывает окно с новым документом, с файлом - окно с этим документом.\n"
    "--print печатает документ на принтере по умолчанию, --print-to - на заданном принтере или в файл PDF.\n"
    "\n"
    "--export рисует лист документа ФАЙЛ.kvx так, как его показывает окно с рабочей областью\n"
    "заданного размера, и записывает рисунок в файл PNG, JPEG, BMP, SVG, PDF или другого формата,\n"
    "который умеет записывать Qt (формат - по расширению).\n"
    "ФАЙЛ.kvx \"-\" читается из стандартного ввода. Рисунок записывается целиком или никак; прежний\n"
    "файл при ошибке остаётся.\n"
    "\n"
    "  --export ВЫХОД  файл рисунка\n"
    "  --width PX      ширина рабочей области в точках, от 1 до 16384, по умолчанию 800\n"
    "  --height PX     высота рабочей области в точках, от 1 до 16384, по умолчанию 600\n"
    "  --dpi N         разрешение, точек на дюйм, от 1 до 9600, по умолчанию 96\n"
    "  --aliased       без сглаживания линий (по умолчанию линии сглаживаются)\n"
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
    return EXIT_USAGE;
}

// A whole number from first to last: digits only, read without regard to the locale.
bool ReadWholeNumber(const QString& text, std::int32_t first, std::int32_t last, std::int32_t& value) {
    long long number = 0;
    if (!ParseWholeNumber(text.toStdString(), first, last, number)) {
        return false;
    }
    value = static_cast<std::int32_t>(number);
    return true;
}

// The option's name as the name QCommandLineParser knows it: without its dashes and its "=value".
QString OptionName(const QString& argument) {
    QString name = argument;
    while (name.startsWith(QLatin1Char('-'))) {
        name.remove(0, 1);
    }
    const qsizetype equals = name.indexOf(QLatin1Char('='));
    return equals < 0 ? name : name.left(equals);
}

// The first argument (before "--") that names the option, as the user typed it; the name with two
// dashes when none does.
QString TypedOption(const QStringList& arguments, const QString& name) {
    for (qsizetype i = 1; i < arguments.size() && arguments[i] != QStringLiteral("--"); ++i) {
        if (arguments[i].startsWith(QLatin1Char('-')) && OptionName(arguments[i]) == name) {
            const qsizetype equals = arguments[i].indexOf(QLatin1Char('='));
            return equals < 0 ? arguments[i] : arguments[i].left(equals);
        }
    }
    return QStringLiteral("--") + name;
}

bool HasPictureSuffix(const QString& path) {
    CSheetExporter::CFormat format;
    return CSheetExporter::FormatOfPath(path, format);
}

}  // namespace

void CKurvexApp::ChooseHeadlessPlatform(int argc, char** argv) {
    bool bExport = false;
    for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i) {
        std::string_view argument = argv[i];
        argument.remove_prefix(argument.starts_with("--") ? 2 : argument.starts_with('-') ? 1 : 0);
        bExport = bExport || argument == "export" || argument.starts_with("export=");
    }
    if (bExport ||
        (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
         qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        s_bNoDisplay = true;
    }
    // Without a session there is no runtime folder either; Qt's note about it is no news to the user
    // of a headless export.
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QStringLiteral("offscreen")) {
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
    CCommandLine line;
    int exitCode = EXIT_OK;
    if (!ParseCommandLine(arguments, line, exitCode)) {
        return exitCode;
    }
    if (!line.m_strExport.isEmpty()) {
        return RunExport(line);
    }
    if (line.m_bPrint) {
        return CWindowApp::PrintAndEnd(line.m_strDocument, line.m_strPrinter);
    }
    return RunMainWindow(line);
}

bool CKurvexApp::ParseCommandLine(const QStringList& arguments, CCommandLine& line, int& exitCode) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption exportTo(QStringLiteral("export"), QString(), QStringLiteral("OUT"));
    const QCommandLineOption width(QStringLiteral("width"), QString(), QStringLiteral("PX"));
    const QCommandLineOption height(QStringLiteral("height"), QString(), QStringLiteral("PX"));
    const QCommandLineOption dpi(QStringLiteral("dpi"), QString(), QStringLiteral("N"));
    const QCommandLineOption aliased(QStringLiteral("aliased"));
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption print(QStringLiteral("print"));
    const QCommandLineOption printTo(QStringLiteral("print-to"), QString(), QStringLiteral("PRINTER"));
    parser.addOptions({help, exportTo, width, height, dpi, aliased, version, print, printTo});
    parser.addPositionalArgument(QStringLiteral("file"), QString());

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            exitCode = UsageError(QStringLiteral("неизвестный параметр «%1»").arg(TypedOption(arguments, unknown.first())));
            return false;
        }
        // The parser's one other complaint: a value option at the end of the line without its value.
        const QString typed = arguments.isEmpty() ? QString() : arguments.last();
        const bool bExport = OptionName(typed) == QStringLiteral("export");
        exitCode =
            UsageError(QStringLiteral("у параметра «%1» нет значения%2")
                           .arg(typed, bExport ? QStringLiteral(": нужно имя файла рисунка") : QString()));
        return false;
    }
    if (parser.isSet(help)) {
        PrintTo(stdout, QString::fromUtf8(USAGE));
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
            exitCode = UsageError(QStringLiteral("параметр %1 задан больше одного раза")
                                      .arg(TypedOption(arguments, option->names().first())));
            return false;
        }
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        // The stray one: a picture's name given without --export, or the second document.
        qsizetype stray = 1;
        for (qsizetype i = 0; i < files.size(); ++i) {
            if (HasPictureSuffix(files[i])) {
                stray = i;
                break;
            }
        }
        exitCode =
            HasPictureSuffix(files[stray]) && !parser.isSet(exportTo)
                ? UsageError(
                      QStringLiteral("лишний аргумент «%1»: это рисунок для --export?").arg(files[stray]))
                : UsageError(
                      QStringLiteral("лишний аргумент «%1»: укажите один файл документа").arg(files[stray]));
        return false;
    }
    line.m_strDocument = files.isEmpty() ? QString() : files.first();
    line.m_strExport = parser.value(exportTo);
    line.m_bPrint = parser.isSet(print) || parser.isSet(printTo);
    line.m_strPrinter = parser.value(printTo);
    if (line.m_bPrint && (parser.isSet(exportTo) || line.m_strDocument.isEmpty())) {
        exitCode = UsageError(
            parser.isSet(exportTo)
                ? QStringLiteral("--print и --print-to не задаются вместе с --export")
                : QStringLiteral("после --print или --print-to ПРИНТЕР укажите файл документа .kvx"));
        return false;
    }
    if (parser.isSet(exportTo) && line.m_strExport.isEmpty()) {
        exitCode = UsageError(QStringLiteral("после %1 нужно имя файла рисунка")
                                  .arg(TypedOption(arguments, QStringLiteral("export"))));
        return false;
    }
    if (line.m_strExport.isEmpty()) {
        if (parser.isSet(width) || parser.isSet(height) || parser.isSet(dpi) || parser.isSet(aliased)) {
            exitCode = UsageError(
                QStringLiteral("--width, --height, --dpi и --aliased задаются только вместе с --export"));
            return false;
        }
        return true;
    }
    line.m_bAliased = parser.isSet(aliased);
    if (line.m_strExport == QStringLiteral("-")) {
        exitCode =
            UsageError(QStringLiteral("рисунок не выводится в стандартный вывод: после --export нужно "
                                      "имя файла рисунка (%1)")
                           .arg(CSheetExporter::ExtensionList()));
        return false;
    }
    if (!HasPictureSuffix(line.m_strExport)) {
        exitCode = UsageError(QStringLiteral("формат рисунка задаётся расширением (%1): «%2»")
                                  .arg(CSheetExporter::ExtensionList(), line.m_strExport));
        return false;
    }
    if (line.m_strDocument.isEmpty()) {
        exitCode = UsageError(QStringLiteral("укажите файл документа .kvx"));
        return false;
    }
    struct CNumberOption {
        const QCommandLineOption& m_option;
        std::int32_t m_nLast;
        std::int32_t& m_nValue;
        const char* m_pszRule;  // "<the value> must be a whole number", agreeing with its noun
    };
    const CNumberOption numbers[] = {
        {width, MAX_CLIENT_SIDE, line.m_nWidth, "ширина должна быть целым числом"},
        {height, MAX_CLIENT_SIDE, line.m_nHeight, "высота должна быть целым числом"},
        {dpi, MAX_CLIENT_DPI, line.m_nDpi, "разрешение должно быть целым числом"},
    };
    for (const CNumberOption& number : numbers) {
        if (parser.isSet(number.m_option) &&
            !ReadWholeNumber(parser.value(number.m_option), 1, number.m_nLast, number.m_nValue)) {
            exitCode = UsageError(QStringLiteral("%1 от 1 до %2: «%3»")
                                      .arg(QString::fromUtf8(number.m_pszRule))
                                      .arg(number.m_nLast)
                                      .arg(parser.value(number.m_option)));
            return false;
        }
    }
    return true;
}

int CKurvexApp::RunExport(const CCommandLine& line) {
    const std::string documentPath = QFile::encodeName(line.m_strDocument).toStdString();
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
        if (!ReadWholeFileOrInput(documentPath, bytes, message) || !doc.ReadFromBytes(bytes, message)) {
            PrintError(QStringLiteral("документ со стандартного ввода не открыт: %1.")
                           .arg(QString::fromStdString(message)));
            return EXIT_FAILED;
        }
    } else if (!doc.OnOpenDocument(documentPath, messages)) {
        for (const std::string& message : messages.Messages()) {
            PrintError(QString::fromStdString(message));
        }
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
    CSheetExporter::FormatOfPath(line.m_strExport, format);
    QString failure;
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
    if (s_bNoDisplay) {
        PrintError(
            QStringLiteral("окну программы нужен графический сеанс (X11 или Wayland), а его нет; "
                           "лист документа без окна рисует kurvex --export ВЫХОД.png ФАЙЛ.kvx"));
        return EXIT_USAGE;
    }
    CQtPrompter prompter;
    CWindowApp window(prompter);
    if (!window.InitInstance(line.m_strDocument)) {
        return window.HandedOver() && window.HandOverOpened() ? EXIT_OK : EXIT_FAILED;
    }
    return QApplication::exec();
}
