/*
 * Runs kurvex-cli as a separate process with given arguments and standard input, then compares its
 * exit code and both output streams with what is expected. Most checks are rows of one table that
 * pass through the same parameterized test, so a new check is normally a new row. Two tests stand
 * apart: one loops over the --help texts, the other builds an input of a mebibyte and computes its
 * expected value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseName.h"
#include "CommandRunner.h"

namespace {

// Rows fill these fields by position, so a new field belongs at the end and needs a default;
// elsewhere it would shift the values of the existing rows.
struct CCliCase {
    const char* name;
    std::vector<std::string> m_aArguments;
    std::string m_strInput;  // standard input
    int m_nExitCode;
    std::string m_strOut;  // expected standard output exactly
    std::string m_strErr;  // expected standard error: exactly, or (when m_bErrContains) a part of it
    bool m_bErrContains = false;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CCliCase; without it a failing row is shown as raw bytes.
void PrintTo(const CCliCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckAndEval : public testing::TestWithParam<CCliCase> {};

TEST_P(CheckAndEval, PrintsAndExitsAsDocumented) {
    const CCliCase& c = GetParam();
    const CommandResult result = RunCommand(KURVEX_CLI, c.m_aArguments, c.m_strInput);
    EXPECT_EQ(result.exitCode, c.m_nExitCode) << result.err;
    EXPECT_EQ(result.out, c.m_strOut);
    // A row that sets m_bErrContains must give a non-empty m_strErr: finding an empty string
    // succeeds at 0, and the check would pass whatever was printed.
    if (c.m_bErrContains) {
        EXPECT_NE(result.err.find(c.m_strErr), std::string::npos) << result.err;
    } else {
        EXPECT_EQ(result.err, c.m_strErr);
    }
}

// Start of the message for a malformed expression, up to the opening quote; a row appends the
// quoted text from the place of the error, which for "2+ы" is ы alone. Must be defined above
// CASES, whose rows are built from it at start-up in order of definition.
const std::string HEAD = "Ошибка вы выражении.\n\"";

// Exit code 0 stands for a completed command, even if the value is undefined or the range is
// empty; 1 for a refused expression; 2 for arguments that cannot be used. Inputs holding a NUL
// need an explicit length, since a plain literal would end there. A step of 1 cannot reach 1e20: a
// double stops growing by 1 at 2^53. At 3, the text 2x gives 2 as typed, but 6 with --checked,
// which reads it as 2*x.
const CCliCase CASES[] = {
    {"CheckPrintsTheNormalForm", {"check", "2sin(x)"}, "", 0, "2*sinx\n", ""},
    {"CheckWithVariable", {"check", "--var", "t", "2t+T"}, "", 0, "2*t+t\n", ""},
    {"CheckVariableAfterText", {"check", "2t", "--var=t"}, "", 0, "2*t\n", ""},
    {"CheckTextStartingWithMinus", {"check", "--", "-x"}, "", 0, "0-x\n", ""},
    {"CheckMessageOnStderr",
     {"check", "(x"},
     "",
     1,
     "",
     HEAD + "(x\": ошибка расставления скобок. Добавть (удалите) 1 скобок.\n"},
    {"CheckMalformedCyrillic", {"check", "2+ы"}, "", 1, "", HEAD + "ы\"\n"},
    {"CheckFromStandardInput", {"check", "-"}, "X + 1\n", 0, "x+1\n", ""},
    {"CheckStandardInputKeepsInnerLineBreaks", {"check", "-"}, "x+\n1\n\n", 0, "x+1\n", ""},
    {"CheckStandardInputWithNul",
     {"check", "-"},
     std::string("x\0", 2),
     1,
     "",
     HEAD + std::string("\0", 1) + "\"\n"},
    {"CheckEmptyStandardInput", {"check", "-"}, "", 1, "", "Ошибка.\nВыражение не задано.\n"},
    {"CheckWithoutText", {"check"}, "", 2, "", "не задан ТЕКСТ", true},
    {"CheckTwoTexts", {"check", "x", "y"}, "", 2, "", "больше одного", true},
    {"CheckUnknownOption", {"check", "--bogus", "x"}, "", 2, "", "неизвестный параметр --bogus", true},
    {"CheckOptionWithoutValue", {"check", "x", "--var"}, "", 2, "", "нет значения", true},
    {"CheckTextOutsideTheCodePage", {"check", "x+中"}, "", 2, "", "U+4E2D", true},

    {"EvalDefaultsToZero", {"eval", "x+1"}, "", 0, "0\t1\n", ""},
    {"EvalSubtractionsGroupLeft", {"eval", "--at", "5", "x-1-1"}, "", 0, "5\t3\n", ""},
    {"EvalCheckedQuadratic", {"eval", "--checked", "--at", "3", "x^2-2*x-3"}, "", 0, "3\t0\n", ""},
    {"EvalCheckedDoubledSign", {"eval", "--checked", "--at", "3", "x--1"}, "", 0, "3\t4\n", ""},
    {"CheckDoubledSign", {"check", "--", "--x"}, "", 0, "0-(0-x)\n", ""},
    {"CheckFunctionKeepsBracketsBeforeH", {"check", "--var", "h", "cos(h)"}, "", 0, "cos(h)\n", ""},
    {"CheckNumberWithTwoPoints", {"check", "3.14.15"}, "", 1, "", HEAD + "3.14.15\"\n"},
    {"EvalSeveralPoints", {"eval", "--at", "1", "--at=-2", "x^2"}, "", 0, "1\t1\n-2\t4\n", ""},
    {"EvalUndefined", {"eval", "1/x"}, "", 0, "0\tundefined\n", ""},
    {"EvalNaN", {"eval", "(0-8)^(1/3)"}, "", 0, "0\tnan\n", ""},
    {"EvalInfinities", {"eval", "--at", "1000", "0-exp(x)"}, "", 0, "1000\t-inf\n", ""},
    {"EvalSeventeenDigits",
     {"eval", "--at", "0.1", "x*3"},
     "",
     0,
     "0.10000000000000001\t0.30000000000000004\n",
     ""},
    {"EvalRangeByRepeatedAddition",
     {"eval", "--range", "-1", "1", "0.3", "1/x"},
     "",
     0,
     "-1\t-1\n-0.69999999999999996\t-1.4285714285714286\n-0.39999999999999997\t-2.5\n"
     "-0.099999999999999978\t-10.000000000000002\n0.20000000000000001\t5\n0.5\t2\n0.80000000000000004\t1."
     "25\n",
     ""},
    // 0.2 + 0.1 gives 0.30000000000000004, a rounding past the end: the last value is the end itself.
    {"EvalRangeReachesItsEnd",
     {"eval", "--range", "0", "0.3", "0.1", "x"},
     "",
     0,
     "0\t0\n0.10000000000000001\t0.10000000000000001\n0.20000000000000001\t0.20000000000000001\n"
     "0.29999999999999999\t0.29999999999999999\n",
     ""},
    {"EvalRangeStartAboveEnd", {"eval", "--range", "1", "0", "0.1", "x"}, "", 0, "", ""},
    {"EvalPointsThenRange",
     {"eval", "--at", "9", "--range", "0", "1", "0.5", "x"},
     "",
     0,
     "9\t9\n0\t0\n0.5\t0.5\n1\t1\n",
     ""},
    {"EvalUncheckedTextReadsAsTyped", {"eval", "--at", "3", "2x"}, "", 0, "3\t2\n", ""},
    {"EvalCheckedTextIsNormalised", {"eval", "--checked", "--at", "3", "2x"}, "", 0, "3\t6\n", ""},
    {"EvalCheckedMalformed", {"eval", "--checked", "y"}, "", 1, "", HEAD + "y\"\n"},
    {"EvalFromStandardInput", {"eval", "--at", "2", "-"}, "x^3\r\n", 0, "2\t8\n", ""},
    {"EvalOtherVariable", {"eval", "--var", "zero", "--at", "4", "zero*2"}, "", 0, "4\t8\n", ""},
    {"EvalZeroStep",
     {"eval", "--range", "0", "1", "0", "x"},
     "",
     2,
     "",
     "ШАГ должен быть положительным",
     true},
    {"EvalNegativeStep",
     {"eval", "--range", "0", "1", "-0.1", "x"},
     "",
     2,
     "",
     "ШАГ должен быть положительным",
     true},
    {"EvalNaNStep",
     {"eval", "--range", "0", "1", "nan", "x"},
     "",
     2,
     "",
     "ШАГ должен быть положительным",
     true},
    {"EvalStepTooSmallToAdvance", {"eval", "--range", "0", "1e20", "1", "x"}, "", 2, "", "ШАГ", true},
    {"EvalInfiniteEnd", {"eval", "--range", "0", "inf", "1", "x"}, "", 2, "", "ШАГ", true},
    {"EvalRangeMissingValues", {"eval", "--range", "0", "1"}, "", 2, "", "три числа", true},
    {"EvalRangeNotANumber", {"eval", "--range", "0", "one", "1", "x"}, "", 2, "", "не число: one", true},
    {"EvalBadPoint", {"eval", "--at", "1,5", "x"}, "", 2, "", "не число: 1,5", true},

    {"NoCommand", {}, "", 2, "", "Использование", true},
    {"UnknownCommand", {"plot"}, "", 2, "", "неизвестная команда", true},
};

// The last argument makes the test names, which googletest requires to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cli, CheckAndEval, testing::ValuesIn(CASES),
                         CCaseName{});

TEST(CliHelp, EverySubcommandDescribesItself) {
    for (const std::string command : {"check", "eval"}) {
        SCOPED_TRACE(command);
        const CommandResult result = RunCommand(KURVEX_CLI, {command, "--help"});
        EXPECT_EQ(result.exitCode, 0);
        // With position 0, rfind can match at the very start alone, so this is a prefix test.
        EXPECT_EQ(result.out.rfind("Использование: kurvex-cli " + command, 0), 0u) << result.out;
    }
    const CommandResult overview = RunCommand(KURVEX_CLI, {"--help"});
    EXPECT_NE(overview.out.find("check"), std::string::npos);
    EXPECT_NE(overview.out.find("eval"), std::string::npos);
}

TEST(CliLongText, ChecksAndEvaluatesAMebibyteFromStandardInput) {
    std::string sum = "x";
    // Grows by two from a length of 1, so it stops at 1048577 characters, which eval accepts and
    // check refuses.
    while (sum.size() < (1u << 20)) {
        sum += "+x";
    }
    const CommandResult evaluated = RunCommand(KURVEX_CLI, {"eval", "--at", "1", "-"}, sum + "\n");
    EXPECT_EQ(evaluated.exitCode, 0);
    // A plus stands between each two terms, so 1048577 characters hold (1048577 + 1) / 2 = 524289
    // terms, and at x = 1 that is the sum.
    EXPECT_EQ(evaluated.out, "1\t" + std::to_string((sum.size() + 1) / 2) + "\n");
    const CommandResult checked = RunCommand(KURVEX_CLI, {"check", "-"}, sum);
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_NE(checked.err.find("слишком длинное"), std::string::npos);
}

}  // namespace
