/*
 * Checks the analyze and derive commands of the command-line tool by running it. For analyze, a
 * document is built by the tool's own build command and then also loaded in the test, so the
 * printed JSON can be compared with what the analysis classes compute directly from the same
 * graphs. A few hand-computed values keep both sides from being wrong together. For derive, tables
 * give the arguments and standard input with the expected output, message and exit code.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CaseName.h"
#include "CommandRunner.h"
#include "TestFolder.h"
#include "analysis/ExactIntegral.h"
#include "analysis/GraphAnalysis.h"
#include "document/KurvexDoc.h"

namespace {

// A document of four graphs: x^3-2x (current), sin x, the polar unit circle, 1/x with a gap, and a
// graph whose text the checker refuses.
const char* const DOCUMENT = R"({"current": 0, "graphs": [
    {"expr": "x^3-2x", "start": -3, "end": 3, "step": 0.1},
    {"expr": "sinx", "start": -2, "end": 5, "step": 0.1},
    {"kind": 2, "exprR": "1", "start": 0, "end": 6.5, "step": 0.1},
    {"expr": "1/x", "start": -1, "end": 1, "step": 0.3},
    {"expr": "(x", "start": -1, "end": 1, "step": 0.1}]})";

// Each test gets a freshly built doc.kvx and the same document in memory. The tests compute
// expected answers from m_doc while the program reads m_strPath, so the two must hold the same
// graphs; that is why m_doc is read from the saved bytes and not from the JSON text.
class AnalyzeCommand : public testing::Test {
protected:
    void SetUp() override {
        m_strPath = (m_folder.Root() / "doc.kvx").string();
        // The dash makes build take the JSON from standard input, and a failure here ends SetUp
        // before the file is read.
        ASSERT_EQ(RunCommand(KURVEX_CLI, {"build", "-", m_strPath}, DOCUMENT).exitCode, 0);
        std::string message;
        ASSERT_TRUE(m_doc.ReadFromBytes(ReadFileBytes(m_strPath), message)) << message;
    }
    // Places the options before the document path and expects a clean run. The checks are
    // non-fatal because a value is returned; if the output is not valid JSON, parse throws and
    // GoogleTest reports that as a failure.
    nlohmann::json Analyze(const std::vector<std::string>& options) {
        std::vector<std::string> arguments{"analyze"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back(m_strPath);
        const CommandResult result = RunCommand(KURVEX_CLI, arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        return nlohmann::json::parse(result.out);
    }
    CTestFolder m_folder;
    std::string m_strPath;
    CKurvexDoc m_doc;
};

// Doubles are compared exactly: the JSON library prints enough digits for a double to read back as
// the same value. The size is checked first so that the loop cannot run past the shorter list.
void ExpectSameX(const nlohmann::json& printed, const CAnswerList& core) {
    ASSERT_EQ(printed.size(), core.m_aPoints.size());
    for (std::size_t i = 0; i < core.m_aPoints.size(); ++i) {
        EXPECT_EQ(printed[i].get<double>(), core.m_aPoints[i].m_dX);
    }
}

// Each printed point is a pair, x first and y second.
void ExpectSamePoints(const nlohmann::json& printed, const CAnswerList& core) {
    ASSERT_EQ(printed.size(), core.m_aPoints.size());
    for (std::size_t i = 0; i < core.m_aPoints.size(); ++i) {
        EXPECT_EQ(printed[i][0].get<double>(), core.m_aPoints[i].m_dX);
        EXPECT_EQ(printed[i][1].get<double>(), core.m_aPoints[i].m_dY);
    }
}

// Suits only integrals that have values: reading a JSON null as a number throws.
void ExpectSameFigures(const nlohmann::json& printed, const CIntegralFigures& core) {
    EXPECT_EQ(printed["sum"].get<double>(), core.m_dSum);
    EXPECT_EQ(printed["sumError"].get<double>(), core.m_dSumError);
    EXPECT_EQ(printed["exact"].get<double>(), core.m_dExact);
    EXPECT_EQ(printed["exactError"].get<double>(), core.m_dExactError);
    EXPECT_EQ(printed["converged"].get<bool>(), core.m_bConverged);
}

TEST_F(AnalyzeCommand, PrintsTheCoresAnswersForTheCurrentGraph) {
    // No graph is named, so the document's current one, number 0, is analysed.
    const nlohmann::json json = Analyze({"--with", "1"});
    const CGraph& graph = m_doc.m_graphs.ElementAt(0);
    const CExplicitAnalysis analysis = CGraphAnalysis::AnalyseExplicit(graph);
    EXPECT_EQ(json["graph"], 0);
    EXPECT_EQ(json["kind"], "explicit");
    EXPECT_EQ(json["derivative"], "3*x^2-2");
    ExpectSameX(json["roots"], analysis.m_roots);
    ExpectSamePoints(json["minima"], analysis.m_minima);
    ExpectSamePoints(json["maxima"], analysis.m_maxima);
    // The roots are 0 and plus and minus the square root of 2. The fixed count also rules out two
    // equally empty lists, which the comparison above would accept.
    EXPECT_EQ(json["roots"].size(), 3u);
    EXPECT_EQ(json["with"], 1);
    ExpectSamePoints(json["intersections"],
                     CGraphAnalysis::Intersect(graph, m_doc.m_graphs.ElementAt(1)).m_points);
    EXPECT_EQ(json["more"], nlohmann::json::array());
    const CIntegralReport report = CExactIntegral::Compute(graph);
    ExpectSameFigures(json["integral"], report.m_integral);
    ExpectSameFigures(json["area"], report.m_area);
    // With F(x) = x^4/4 - x^2, the right half gives 1 up to the root at sqrt 2 and 11.25 + 1 =
    // 12.25 from there to 3. That is 13.25, and twice that by symmetry is 26.5.
    EXPECT_NEAR(json["area"]["exact"].get<double>(), 26.5, 1e-12);
}

TEST_F(AnalyzeCommand, PolarGraphGivesCrossingsAndExtremePoints) {
    const nlohmann::json json = Analyze({"--graph", "2"});
    EXPECT_EQ(json["kind"], "polar");
    const CCurveAnalysis analysis = CGraphAnalysis::AnalyseCurve(m_doc.m_graphs.ElementAt(2));
    ASSERT_EQ(json["xAxisCrossings"].size(), analysis.m_xAxisCrossings.m_aPoints.size());
    for (std::size_t i = 0; i < analysis.m_xAxisCrossings.m_aPoints.size(); ++i) {
        // For curves the pair is the parameter and then the coordinate along the axis, not x and
        // y.
        EXPECT_EQ(json["xAxisCrossings"][i][0].get<double>(), analysis.m_xAxisCrossings.m_aPoints[i].m_dT);
        EXPECT_EQ(json["xAxisCrossings"][i][1].get<double>(), analysis.m_xAxisCrossings.m_aPoints[i].m_dX);
    }
    for (const char* name : {"yAxisCrossings", "minimaX", "maximaX", "minimaY", "maximaY"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(json[name].is_array());
    }
    // On the unit circle y is greatest at pi/2; the next such angle, about 7.85, lies beyond the
    // end at 6.5.
    EXPECT_EQ(json["maximaY"].size(), 1u);
    // The area swept by radius 1 is half the angle: 6.5 / 2 = 3.25. The stretch past the full turn
    // is counted again.
    EXPECT_NEAR(json["integral"]["exact"].get<double>(), 3.25, 1e-12);
    EXPECT_FALSE(json.contains("roots"));
}

TEST_F(AnalyzeCommand, AGapGivesNullSums) {
    const nlohmann::json json = Analyze({"--graph", "3"});
    // 1/x changes sign at 0 without having a root there, so the jump must not be listed.
    EXPECT_EQ(json["roots"], nlohmann::json::array());
    // An integral without a value is printed as null, which a reader cannot mistake for zero.
    EXPECT_TRUE(json["integral"]["sum"].is_null());
    EXPECT_TRUE(json["integral"]["exact"].is_null());
    EXPECT_TRUE(json["area"]["sumError"].is_null());
}

TEST_F(AnalyzeCommand, ReadsStandardInput) {
    const CommandResult result = RunCommand(KURVEX_CLI, {"analyze", "-"}, ReadFileBytes(m_strPath));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Three roots again, because without options the current graph is taken here too.
    EXPECT_EQ(nlohmann::json::parse(result.out)["roots"].size(), 3u);
}

struct CErrorCase {
    const char* name;
    std::vector<std::string> m_aOptions;
    int m_nExitCode;
    std::string m_strErr;  // a part of standard error
};

void PrintTo(const CErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class AnalyzeErrors : public AnalyzeCommand, public testing::WithParamInterface<CErrorCase> {};

TEST_P(AnalyzeErrors, SayWhyAndExit) {
    const CErrorCase& c = GetParam();
    std::vector<std::string> arguments{"analyze"};
    // The document path is still added after the row's options, so a row that names a file ends up
    // with two.
    arguments.insert(arguments.end(), c.m_aOptions.begin(), c.m_aOptions.end());
    arguments.push_back(m_strPath);
    const CommandResult result = RunCommand(KURVEX_CLI, arguments);
    EXPECT_EQ(result.exitCode, c.m_nExitCode);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(c.m_strErr), std::string::npos) << result.err;
}

// Exit code 1 means the request was understood but the document cannot satisfy it, 2 that the
// arguments themselves are wrong. Graphs are numbered from 0, so with five of them 5 is the first
// number out of range. Number 4 is the graph with the unclosed bracket, reached once as the main
// graph and once as the other.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnalyzeErrors,
    testing::Values(CErrorCase{"NoSuchGraph", {"--graph", "5"}, 1, "нет графика с номером 5 (графиков: 5)"},
                    CErrorCase{"NoSuchOtherGraph", {"--with", "7"}, 1, "нет графика с номером 7"},
                    CErrorCase{"GraphNotANumber", {"--graph", "x"}, 2, "--graph: нужен номер графика"},
                    CErrorCase{
                        "IntersectionsOfAPolarGraph", {"--graph", "2", "--with", "0"}, 1, "только для явно"},
                    CErrorCase{"RefusedText", {"--graph", "4"}, 1, "график 4: Ошибка вы выражении."},
                    CErrorCase{"RefusedOtherText", {"--with", "4"}, 1, "ошибка расставления скобок"},
                    CErrorCase{"TwoFiles", {"other.kvx"}, 2, "больше одного"}),
    CCaseName{});

TEST(AnalyzeCommandFile, ThatDoesNotOpen) {
    const CommandResult result = RunCommand(KURVEX_CLI, {"analyze", "/nonexistent/doc.kvx"});
    EXPECT_EQ(result.exitCode, 1);
    // The message has to name the program, the command and the file before the reason.
    EXPECT_NE(result.err.find("kurvex-cli analyze: /nonexistent/doc.kvx: "), std::string::npos) << result.err;
}

struct CDeriveCase {
    const char* name;
    std::vector<std::string> m_aArguments;
    std::string m_strInput;
    int m_nExitCode;
    std::string m_strOut;
    std::string m_strErr;  // a part of standard error
};

void PrintTo(const CDeriveCase& c, std::ostream* os) {
    *os << c.name;
}

// Needs no document, so it stands apart from the fixture above.
class DeriveCommand : public testing::TestWithParam<CDeriveCase> {};

TEST_P(DeriveCommand, PrintsTheDerivativeOrTheMessage) {
    const CDeriveCase& c = GetParam();
    std::vector<std::string> arguments{"derive"};
    arguments.insert(arguments.end(), c.m_aArguments.begin(), c.m_aArguments.end());
    const CommandResult result = RunCommand(KURVEX_CLI, arguments, c.m_strInput);
    EXPECT_EQ(result.exitCode, c.m_nExitCode) << result.err;
    // Standard output is compared whole, line break included, while the error text is only
    // searched for a part.
    EXPECT_EQ(result.out, c.m_strOut);
    EXPECT_NE(result.err.find(c.m_strErr), std::string::npos) << result.err;
}

// The expected texts are derivatives as the program writes them, hardly simplified: x/x and the
// leading 0- stay. The variable row is given T and answers with t. The double dash ends the
// options, so a text that begins with a minus is not taken for one.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeriveCommand,
    testing::Values(
        CDeriveCase{"Square", {"x^2"}, "", 0, "2*x\n", ""},
        CDeriveCase{"VariableExponent", {"x^x"}, "", 0, "x^x*(lnx+x/x)\n", ""},
        CDeriveCase{"OtherVariable", {"--var", "T", "sin(T^2)"}, "", 0, "cos(t^2)*2*t\n", ""},
        CDeriveCase{"TextStartingWithMinus", {"--", "-x^2"}, "", 0, "0-2*x\n", ""},
        CDeriveCase{"FromStandardInput", {"-"}, "ln x\n", 0, "1/x\n", ""},
        CDeriveCase{
            "CheckersMessage",
            {"(x"},
            "",
            1,
            "",
            "Ошибка вы выражении.\n\"(x\": ошибка расставления скобок. Добавть (удалите) 1 скобок.\n"},
        CDeriveCase{"NoText", {}, "", 2, "", "не задан ТЕКСТ"},
        CDeriveCase{"UnknownOption", {"--bogus", "x"}, "", 2, "", "неизвестный параметр --bogus"}),
    CCaseName{});

}  // namespace
