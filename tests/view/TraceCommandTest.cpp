/*
 * Runs the command-line program as a separate process and checks what its trace command prints.
 * Document() feeds a JSON description to the build command and returns the path of the written
 * file; Trace() runs the trace command on such a file and parses its standard output as JSON.
 * Refused arguments go through their own table of cases, since there the exit code and standard
 * error are what matters. One test repeats the drawing in this process to compare its sums with
 * the printed ones.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CaseName.h"
#include "CommandRunner.h"
#include "TestFolder.h"
#include "document/KurvexDoc.h"
#include "view/CurveTracer.h"
#include "view/SheetDrawing.h"
#include "view/SheetMapping.h"
#include "view/TraceSink.h"

namespace {

// Documents are written with "kurvex-cli build" from their JSON description.
class TraceCommandTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no document is written to an
    // empty path.
    void SetUp() override { ASSERT_FALSE(m_dir.empty()); }

    std::string Document(const std::string& json) {
        // The name is fixed within the test's folder, so a second call in one test replaces the
        // first document.
        const std::string path = (m_dir / "doc.kvx").string();
        // The "-" makes the build command read the description from standard input, which is the
        // last argument here.
        const CommandResult built = RunCommand(KURVEX_CLI, {"build", "-", path}, json);
        EXPECT_EQ(built.exitCode, 0) << built.err;
        return path;
    }

    // Runs a trace that has to succeed. Without err, the caller expects silence and anything on
    // standard error fails the test; with err, the text is handed over to be checked. Output that
    // is not JSON makes parse() throw, which also fails the test.
    nlohmann::json Trace(const std::vector<std::string>& arguments, std::string* err = nullptr) {
        std::vector<std::string> all{"trace"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        const CommandResult result = RunCommand(KURVEX_CLI, all);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        if (err != nullptr) {
            *err = result.err;
        } else {
            EXPECT_EQ(result.err, "");
        }
        return nlohmann::json::parse(result.out);
    }

    CTestFolder m_folder;
    // Initialised from m_folder, so it has to stay declared after it: members are built in the
    // order of declaration.
    const std::filesystem::path m_dir = m_folder.Root();
};

TEST_F(TraceCommandTest, DefaultSheetIs800By600At96Dpi) {
    const std::string path = Document(R"j({"graphs": [{"expr": "x", "start": 0, "end": 1, "step": 0.5}]})j");
    const nlohmann::json trace = Trace({path});
    EXPECT_EQ(trace["sheet"],
              nlohmann::json::parse(
                  R"j({"left": 0, "top": 0, "right": 833, "bottom": -625, "cx": 416, "cy": -312})j"));
    ASSERT_EQ(trace["graphs"].size(), 1u);
    const nlohmann::json& graph = trace["graphs"][0];
    EXPECT_EQ(graph["index"], 0);
    // The sum over the samples is (0 + 0.5 + 1) * 0.5 = 0.75, not the exact integral 0.5.
    EXPECT_EQ(graph["integral"], 0.75);
    EXPECT_EQ(graph["area"], 0.75);
    EXPECT_EQ(graph["broken"], false);
    EXPECT_EQ(graph["polylines"], nlohmann::json::parse("[[[416, -312], [466, -262], [516, -212]]]"));
}

TEST_F(TraceCommandTest, TheDefaultGraphReachesItsEndValue) {
    // -3 to 3 by 0.1: 61 samples, the last at 3 itself, (416 + 300, -312 + 300).
    const std::string path = Document(R"j({"graphs": [{"expr": "x"}]})j");
    const nlohmann::json polylines = Trace({path})["graphs"][0]["polylines"];
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_EQ(polylines[0].size(), 61u);
    EXPECT_EQ(polylines[0].front(), nlohmann::json::parse("[116, -612]"));
    // 0.1 has no exact binary form, so sixty added steps need not land on 3. A last sample
    // slightly short of it would truncate to 715 instead of 716.
    EXPECT_EQ(polylines[0].back(), nlohmann::json::parse("[716, -12]"));
}

TEST_F(TraceCommandTest, SizeResolutionAndOneGraph) {
    const std::string path = Document(R"j({"showAll": false, "current": 1, "inches": false, "graphs": [
        {"expr": "x", "start": 0, "end": 1, "step": 0.5},
        {"expr": "1/x", "start": -1, "end": 1, "step": 0.3}]})j");
    const nlohmann::json trace = Trace({"--width", "800", "--height", "600", "--dpi", "100", path});
    // 800 pixels at 100 dpi are 8 inches or 20.32 cm, which makes 2032 hundredths of a centimetre.
    EXPECT_EQ(trace["sheet"]["right"], 2032);
    EXPECT_EQ(trace["sheet"]["bottom"], -1524);
    ASSERT_EQ(trace["graphs"].size(), 1u);
    EXPECT_EQ(trace["graphs"][0]["index"], 1);
    EXPECT_EQ(trace["graphs"][0]["broken"], true);
    ASSERT_EQ(trace["graphs"][0]["polylines"].size(), 2u);
    // The samples are -1, -0.7, -0.4, -0.1 and then 0.2, 0.5, 0.8. Between -0.1 and 0.2 the value
    // jumps from -10 to 5, which splits the curve into four points and three.
    EXPECT_EQ(trace["graphs"][0]["polylines"][0].size(), 4u);
    EXPECT_EQ(trace["graphs"][0]["polylines"][1].size(), 3u);
    // --graph picks one whatever is shown
    const nlohmann::json first = Trace({"--graph", "0", path});
    ASSERT_EQ(first["graphs"].size(), 1u);
    EXPECT_EQ(first["graphs"][0]["index"], 0);
}

TEST_F(TraceCommandTest, SumsAreTheDrawingsToTheLastBit) {
    const std::string path =
        Document(R"j({"graphs": [{"expr": "sin(x)*cos(x)+x^2", "start": -2, "end": 2, "step": 0.001},
        {"kind": 2, "exprR": "1", "start": 0, "end": 6.28, "step": 0.01}]})j");
    const nlohmann::json trace = Trace({path});
    CKurvexDoc doc;
    CGraph explicitGraph;
    explicitGraph.m_strExpr = "sin(x)*cos(x)+x^2";
    explicitGraph.m_dStart = -2;
    explicitGraph.m_dEnd = 2;
    explicitGraph.m_dStep = 0.001;
    CGraph polar;
    polar.m_nKind = GK_POLAR;
    polar.m_strExprR = "1";
    polar.m_dStart = 0;
    polar.m_dEnd = 6.28;
    polar.m_dStep = 0.01;
    CSheetDrawing drawing;
    // The same sheet as the program's default of 800 by 600 at 96 dpi, with no drag and a zoom of
    // 100.
    const CSheetMapping mapping({0, 0, 833, -625}, {0, 0}, 100.0, true);
    std::size_t i = 0;
    for (const CGraph& graph : {explicitGraph, polar}) {
        SCOPED_TRACE(i);
        // Drops the pen moves: the sums are read from the drawing object, so the points themselves
        // are not needed here.
        class : public CTraceSink {
            void MoveTo(double, double) override {}
            void LineTo(double, double) override {}
        } nothing;
        drawing.DrawGraph(graph, nothing, mapping);
        // Compared exactly, so the printed number must carry enough digits to read back as the
        // same double. The sums are read right after DrawGraph because the same drawing object
        // goes on to the next graph.
        EXPECT_EQ(trace["graphs"][i]["integral"].get<double>(), drawing.m_dIntegral);
        EXPECT_EQ(trace["graphs"][i]["area"].get<double>(), drawing.m_dArea);
        ++i;
    }
    // From -2 to 2 by 0.001 makes 4000 steps, and one more sample for the start.
    EXPECT_EQ(trace["graphs"][0]["polylines"][0].size(), 4001u);
}

TEST_F(TraceCommandTest, NonFiniteCoordinatesAreStrings) {
    // exp(709) * 100 logical units lies beyond every double.
    const std::string path = Document(
        R"j({"graphs": [{"expr": "exp(x)", "start": 708, "end": 709, "step": 1, "break": "inf"}]})j");
    const nlohmann::json trace = Trace({path});
    // JSON has no number for infinity, hence the strings. exp(708) * 100 overflows too, so both
    // points are at "inf", while x stays finite: 416 + 70800 = 71216. The infinite break keeps
    // them in one polyline.
    EXPECT_EQ(trace["graphs"][0]["polylines"],
              nlohmann::json::parse(R"j([[[71216, "inf"], [71316, "inf"]]])j"));
}

TEST_F(TraceCommandTest, MessagesGoToStandardErrorOnce) {
    const std::string path =
        Document(R"j({"graphs": [{"expr": "x+"}, {"expr": "x+", "start": 0}, {"expr": "x", "step": 0}]})j");
    std::string err;
    const nlohmann::json trace = Trace({path}, &err);
    EXPECT_EQ(trace["graphs"].size(), 3u);
    // Two graphs share the faulty expression, but the first and last match must be the same one.
    // That would also hold if there were no match, so the next check is needed with it.
    EXPECT_EQ(err.find("бинарный оператор"), err.rfind("бинарный оператор")) << err;
    EXPECT_NE(err.find("бинарный оператор"), std::string::npos) << err;
    EXPECT_NE(err.find("шаг 0 должен быть положительным"), std::string::npos) << err;
    EXPECT_EQ(trace["graphs"][2]["polylines"], nlohmann::json::array());
    EXPECT_EQ(trace["graphs"][2]["broken"], true);
}

TEST_F(TraceCommandTest, EmptyDocumentHasNoGraphs) {
    const std::string path = Document("{}");
    EXPECT_EQ(Trace({path})["graphs"], nlohmann::json::array());
}

struct RefusalCase {
    std::string name;
    // The real path is known only once the test has written its document, long after this table
    // was built, so a placeholder is replaced at run time.
    std::vector<std::string> arguments;  // "FILE" stands for a good document
    // 2 for arguments that cannot be used as given, 1 when they are well formed but the file or
    // the graph number is not there.
    int exitCode;
    std::string err;  // a part of standard error
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds the parameter alone; TestWithParam would bring a second ::testing::Test
// base beside the fixture's.
class TraceRefusalTest : public TraceCommandTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(TraceRefusalTest, RefusesWithAMessage) {
    const std::string path = Document(R"j({"graphs": [{"expr": "x"}]})j");
    std::vector<std::string> arguments{"trace"};
    for (const std::string& argument : GetParam().arguments) {
        arguments.push_back(argument == "FILE" ? path : argument);
    }
    const CommandResult result = RunCommand(KURVEX_CLI, arguments);
    EXPECT_EQ(result.exitCode, GetParam().exitCode);
    // A refusal leaves standard output empty, so a caller reading it never gets half a trace.
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(GetParam().err), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, TraceRefusalTest,
    ::testing::Values(RefusalCase{"NoFile", {}, 2, "не задан ФАЙЛ"},
                      RefusalCase{"TwoFiles", {"FILE", "FILE"}, 2, "больше одного"},
                      RefusalCase{"ZeroWidth", {"--width", "0", "FILE"}, 2, "--width"},
                      RefusalCase{"FractionalHeight", {"--height", "1.5", "FILE"}, 2, "--height"},
                      RefusalCase{"DpiNotANumber", {"--dpi", "abc", "FILE"}, 2, "--dpi"},
                      RefusalCase{"NegativeGraph", {"--graph", "-1", "FILE"}, 2, "--graph"},
                      RefusalCase{"MissingValue", {"FILE", "--dpi"}, 2, "нет значения"},
                      RefusalCase{"GraphPastTheEnd", {"--graph", "1", "FILE"}, 1, "нет графика с номером 1"},
                      RefusalCase{"MissingFile", {"/nonexistent/doc.kvx"}, 1, "/nonexistent/doc.kvx"}),
    CCaseName{});

}  // namespace
