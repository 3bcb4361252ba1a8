// The kurvex command line read as a plain function: no application object, no process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCoreApplication>

#include "CaseName.h"
#include "app/CommandLine.h"
#include "platform/ExitCodes.h"

namespace {

// The list starts with the program's name, as a real argument list does; the parser gets it in
// that form.
QStringList Arguments(const std::vector<const char*>& arguments) {
    QStringList list{QStringLiteral("kurvex")};
    for (const char* argument : arguments) {
        list.append(QString::fromUtf8(argument));
    }
    return list;
}

// errorPart is a fragment of the message, so the rest of the wording may change without breaking a
// row.
struct CParseCase {
    const char* name;
    std::vector<const char*> arguments;
    bool run;
    int exitCode;
    const char* errorPart;  // in the usage error; empty when there is none
};

void PrintTo(const CParseCase& row, std::ostream* os) {
    *os << row.name;
}

// run and exitCode are independent: "Help" does not open anything and yet ends with EXIT_OK, while
// the usage errors pair run = false with EXIT_USAGE. The export format is judged by the file's
// extension, so a.xyz is refused at this stage.
const CParseCase PARSE_CASES[] = {
    {"NothingOpensANewWindow", {}, true, EXIT_OK, ""},
    {"ADocument", {"a.kvx"}, true, EXIT_OK, ""},
    {"AnExport", {"--export", "a.png", "a.kvx"}, true, EXIT_OK, ""},
    {"AJpegExport", {"--export", "a.jpg", "a.kvx"}, true, EXIT_OK, ""},
    {"UnknownFormat", {"--export", "a.xyz", "a.kvx"}, false, EXIT_USAGE, "расширением"},
    {"UnknownOption", {"--colour", "a.kvx"}, false, EXIT_USAGE, "неизвестный параметр «--colour»"},
    {"TwoDocuments", {"a.kvx", "b.kvx"}, false, EXIT_USAGE, "укажите один файл"},
    {"ZeroWidth", {"--export", "a.png", "--width", "0", "a.kvx"}, false, EXIT_USAGE, "ширина"},
    {"PrintWithoutDocument", {"--print"}, false, EXIT_USAGE, "укажите файл документа"},
    {"Help", {"--help"}, false, EXIT_OK, ""},
};

class CommandLineParse : public ::testing::TestWithParam<CParseCase> {};

TEST_P(CommandLineParse, ReadsTheArgumentsWithoutAnApplication) {
    // Guards the point of the suite: if something in this test program created an application
    // object, the rows would no longer show that parsing works without one.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    const CParseCase& row = GetParam();
    const CParsedCommandLine parsed = ParseCommandLine(Arguments(row.arguments));
    EXPECT_EQ(parsed.m_bRun, row.run);
    EXPECT_EQ(parsed.m_nExitCode, row.exitCode);
    // An empty errorPart is found in any string, so this check alone would let an unexpected error
    // through; the comparison of emptiness below catches it.
    EXPECT_NE(parsed.m_strError.toStdString().find(row.errorPart), std::string::npos)
        << parsed.m_strError.toStdString();
    EXPECT_EQ(parsed.m_strError.isEmpty(), std::string(row.errorPart).empty());
}

INSTANTIATE_TEST_SUITE_P(Lines, CommandLineParse, ::testing::ValuesIn(PARSE_CASES), CCaseName{});

// The document's name comes last, after a flag that takes no value, so --aliased must not swallow
// it.
TEST(CommandLineValues, AnExportTakesItsSizeResolutionAndSmoothing) {
    const CParsedCommandLine parsed = ParseCommandLine(
        Arguments({"--export", "out.svg", "--width", "320", "--height", "200", "--dpi", "150", "--aliased", "d.kvx"}));
    ASSERT_TRUE(parsed.m_bRun) << parsed.m_strError.toStdString();
    EXPECT_EQ(parsed.m_line.m_strExport, QStringLiteral("out.svg"));
    EXPECT_EQ(parsed.m_line.m_strDocument, QStringLiteral("d.kvx"));
    EXPECT_EQ(parsed.m_line.m_nWidth, 320);
    EXPECT_EQ(parsed.m_line.m_nHeight, 200);
    EXPECT_EQ(parsed.m_line.m_nDpi, 150);
    EXPECT_TRUE(parsed.m_line.m_bAliased);
}

TEST(CommandLineValues, HelpAndVersionGoToStandardOutput) {
    EXPECT_NE(ParseCommandLine(Arguments({"--help"})).m_strOut.toStdString().find("Использование: kurvex"),
              std::string::npos);
    // rfind from position 0 tests the start of the text, which leaves the version number itself
    // free to change.
    EXPECT_EQ(ParseCommandLine(Arguments({"--version"})).m_strOut.toStdString().rfind("Kurvex ", 0), 0U);
}

// --print-to turns printing on without --print, and a PDF file name travels in the same field as a
// printer's name.
TEST(CommandLineValues, PrintToAPdf) {
    const CParsedCommandLine parsed = ParseCommandLine(Arguments({"--print-to", "sheet.pdf", "d.kvx"}));
    ASSERT_TRUE(parsed.m_bRun);
    EXPECT_TRUE(parsed.m_line.m_bPrint);
    EXPECT_EQ(parsed.m_line.m_strPrinter, QStringLiteral("sheet.pdf"));
}

}  // namespace
