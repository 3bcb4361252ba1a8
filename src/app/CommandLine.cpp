/*
 * Turns the argument list into a CParsedCommandLine in one pass of checks, the first failure
 * ending it with a usage error. QCommandLineParser splits the arguments; the code after it applies
 * the rules between options, then the picture's format, and last the numbers. The order matters,
 * since later checks rely on earlier ones having returned: past the test for an empty m_strExport,
 * an export is certain. The helpers above serve mainly the error texts, quoting an option as the
 * user typed it.
 */
#include "app/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include "platform/ClientAreaLimits.h"
#include "platform/ExitCodes.h"
#include "platform/WholeNumber.h"
#include "platform/qt/ApplicationName.h"
#include "shell/SheetExporter.h"

namespace {

// The text repeats values held elsewhere: the defaults 800, 600 and 96 are the initial values in
// CCommandLine, and the upper limits stand for MAX_CLIENT_SIDE and MAX_CLIENT_DPI. A change to
// those needs one here too.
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

// A whole number from first to last: digits only, read without regard to the locale.
bool ReadWholeNumber(const QString& text, std::int32_t first, std::int32_t last, std::int32_t& value) {
    long long number = 0;
    if (!ParseWholeNumber(text.toStdString(), first, last, number)) {
        return false;
    }
    // The bounds are themselves 32-bit, so a number accepted between them fits. On failure value
    // is left untouched.
    value = static_cast<std::int32_t>(number);
    return true;
}

// The option's name as the name QCommandLineParser knows it: without its dashes and its "=value".
QString OptionName(const QString& argument) {
    QString name = argument;
    // One dash or two are treated alike, so "-width=800" and "--width=800" both come out as
    // "width".
    while (name.startsWith(QLatin1Char('-'))) {
        name.remove(0, 1);
    }
    const qsizetype equals = name.indexOf(QLatin1Char('='));
    return equals < 0 ? name : name.left(equals);
}

// The first argument (before "--") that names the option, as the user typed it; the name with two
// dashes when none does.
QString TypedOption(const QStringList& arguments, const QString& name) {
    // Index 0 is the program itself, and what follows "--" is a file name even if it begins with a
    // dash.
    for (qsizetype i = 1; i < arguments.size() && arguments[i] != QStringLiteral("--"); ++i) {
        if (arguments[i].startsWith(QLatin1Char('-')) && OptionName(arguments[i]) == name) {
            const qsizetype equals = arguments[i].indexOf(QLatin1Char('='));
            return equals < 0 ? arguments[i] : arguments[i].left(equals);
        }
    }
    return QStringLiteral("--") + name;
}

// Only whether the suffix is known matters here; the format found is thrown away, and the export
// looks it up again.
bool HasPictureSuffix(const QString& path) {
    CSheetExporter::CFormat format;
    return CSheetExporter::FormatOfPath(path, format);
}

}  // namespace

CParsedCommandLine ParseCommandLine(const QStringList& arguments) {
    CParsedCommandLine parsed;
    CCommandLine& line = parsed.m_line;
    // Returns a copy of parsed with the error filled in. m_bRun is still false at each call, as it
    // is set only just before a successful return.
    const auto usage = [&parsed](const QString& strError) {
        parsed.m_nExitCode = EXIT_USAGE;
        parsed.m_strError = strError;
        return parsed;
    };
    QCommandLineParser parser;
    // Otherwise a single dash would start a run of one-letter options, and "-export" would be read
    // as "-e", "-x" and so on.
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

    // parse() reports a failure to the caller, whereas process() would print the error itself and
    // end the program.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            return usage(QStringLiteral("неизвестный параметр «%1»").arg(TypedOption(arguments, unknown.first())));
        }
        // The parser's one other complaint: a value option at the end of the line without its value.
        const QString typed = arguments.isEmpty() ? QString() : arguments.last();
        // The option lacking its value is the last argument, so that is the one quoted; only for
        // export is it added what the value should be.
        const bool bExport = OptionName(typed) == QStringLiteral("export");
        return usage(QStringLiteral("у параметра «%1» нет значения%2")
                           .arg(typed, bExport ? QStringLiteral(": нужно имя файла рисунка") : QString()));
    }
    // Help wins over the version and over the rules below, so "--help --width 1 --width 2" still
    // prints it. An unknown option has already been refused above.
    if (parser.isSet(help)) {
        parsed.m_strOut = QString::fromUtf8(USAGE);
        return parsed;
    }
    if (parser.isSet(version)) {
        parsed.m_strOut = QStringLiteral("%1 %2\n").arg(ApplicationName(), QStringLiteral(KURVEX_VERSION));
        return parsed;
    }
    // value() would give the last of several values and silently drop the others. Options without
    // a value are not listed, because repeating them changes nothing.
    for (const QCommandLineOption* option : {&exportTo, &width, &height, &dpi, &printTo}) {
        if (parser.values(*option).size() > 1) {
            return usage(QStringLiteral("параметр %1 задан больше одного раза")
                                      .arg(TypedOption(arguments, option->names().first())));
        }
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        // The stray one: a picture's name given without --export, or the second document.
        qsizetype stray = 1;
        // The first name with a picture's suffix is blamed, whatever its place: index 1 in "a.kvx
        // b.png", index 0 in "b.png a.kvx". With no such name it stays the second argument.
        for (qsizetype i = 0; i < files.size(); ++i) {
            if (HasPictureSuffix(files[i])) {
                stray = i;
                break;
            }
        }
        // The hint about --export would mislead when that option was given, so the plain text is
        // used then.
        return usage(HasPictureSuffix(files[stray]) && !parser.isSet(exportTo)
                         ? QStringLiteral("лишний аргумент «%1»: это рисунок для --export?").arg(files[stray])
                         : QStringLiteral("лишний аргумент «%1»: укажите один файл документа").arg(files[stray]));
    }
    line.m_strDocument = files.isEmpty() ? QString() : files.first();
    line.m_strExport = parser.value(exportTo);
    // --print-to implies printing. With --print alone m_strPrinter stays empty, which leaves the
    // default printer.
    line.m_bPrint = parser.isSet(print) || parser.isSet(printTo);
    line.m_strPrinter = parser.value(printTo);
    if (line.m_bPrint && (parser.isSet(exportTo) || line.m_strDocument.isEmpty())) {
        return usage(
            parser.isSet(exportTo)
                ? QStringLiteral("--print и --print-to не задаются вместе с --export")
                : QStringLiteral("после --print или --print-to ПРИНТЕР укажите файл документа .kvx"));
    }
    // "--export=" is set but has an empty value. It must be caught here, or the next test would
    // take it for a command line without an export and open the window.
    if (parser.isSet(exportTo) && line.m_strExport.isEmpty()) {
        return usage(QStringLiteral("после %1 нужно имя файла рисунка")
                                  .arg(TypedOption(arguments, QStringLiteral("export"))));
    }
    if (line.m_strExport.isEmpty()) {
        // These options affect only the picture, so they are refused instead of being ignored.
        if (parser.isSet(width) || parser.isSet(height) || parser.isSet(dpi) || parser.isSet(aliased)) {
            return usage(
                QStringLiteral("--width, --height, --dpi и --aliased задаются только вместе с --export"));
        }
        parsed.m_bRun = true;
        return parsed;
    }
    line.m_bAliased = parser.isSet(aliased);
    // Tested before the suffix, so that "-" gets its own explanation and not a complaint about the
    // format.
    if (line.m_strExport == QStringLiteral("-")) {
        return usage(QStringLiteral("рисунок не выводится в стандартный вывод: после --export нужно "
                                      "имя файла рисунка (%1)")
                           .arg(CSheetExporter::ExtensionList()));
    }
    if (!HasPictureSuffix(line.m_strExport)) {
        return usage(QStringLiteral("формат рисунка задаётся расширением (%1): «%2»")
                                  .arg(CSheetExporter::ExtensionList(), line.m_strExport));
    }
    // An export has no new document to fall back on, as the window has. A "-" counts as a name
    // here and means standard input.
    if (line.m_strDocument.isEmpty()) {
        return usage(QStringLiteral("укажите файл документа .kvx"));
    }
    // m_nValue refers to the field in line itself, so reading a number stores it there at once.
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
    // An option that is absent is skipped and keeps its default. "--width 12.5" or "--width 0"
    // ends with the error that quotes the value.
    for (const CNumberOption& number : numbers) {
        if (parser.isSet(number.m_option) &&
            !ReadWholeNumber(parser.value(number.m_option), 1, number.m_nLast, number.m_nValue)) {
            // The user's text is put in last, so a "%1" inside it is not taken for a place to
            // fill.
            return usage(QStringLiteral("%1 от 1 до %2: «%3»")
                                      .arg(QString::fromUtf8(number.m_pszRule))
                                      .arg(number.m_nLast)
                                      .arg(parser.value(number.m_option)));
        }
    }
    parsed.m_bRun = true;
    return parsed;
}

