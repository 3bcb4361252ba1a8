// kurvex-cli info and build, run as the built program: the JSON, the byte-for-byte round trip, and
// the refusals.
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "ByteText.h"
#include "CaseName.h"
#include "CommandRunner.h"
#include "DocumentBytes.h"
#include "TestFolder.h"
#include "document/KurvexDoc.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a folder of its own and starts the real program in it, so what is checked is the
// exit code, the two output streams and the files left behind.
class CliDocumentTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test writes to a path built
    // from an empty folder name.
    void SetUp() override { ASSERT_FALSE(m_dir.empty()); }

    CommandResult Run(const std::vector<std::string>& arguments) const {
        return RunCommand(KURVEX_CLI_PATH, arguments);
    }

    // info, then build of what info printed; returns the bytes build wrote.
    std::string InfoThenBuild(const std::string& fileBytes) {
        // The checks in this helper are EXPECT, not ASSERT, because ASSERT needs a function
        // returning void. After a failed step it goes on and returns whatever out.kvx then holds.
        WriteFileBytes(m_dir / "in.kvx", fileBytes);
        const CommandResult info = Run({"info", (m_dir / "in.kvx").string()});
        EXPECT_EQ(info.exitCode, 0) << info.err;
        WriteFileBytes(m_dir / "doc.json", info.out);
        const CommandResult build =
            Run({"build", (m_dir / "doc.json").string(), (m_dir / "out.kvx").string()});
        EXPECT_EQ(build.exitCode, 0) << build.err;
        return ReadFileBytes(m_dir / "out.kvx");
    }

    CTestFolder m_folder;
    // Initialised from m_folder, so it has to stay declared after it: members are initialised in
    // the order of declaration.
    const fs::path m_dir = m_folder.Root();
};

TEST_F(CliDocumentTest, InfoPrintsANewDocument) {
    WriteFileBytes(m_dir / "new.kvx", BytesOf(CKurvexDoc{}));
    const CommandResult result = Run({"info", (m_dir / "new.kvx").string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(
        result.out,
        "{\n  \"zoom\": 100,\n  \"current\": 0,\n  \"offsetX\": 0,\n  \"offsetY\": 0,\n  \"axes\": true,\n"
        "  \"scale\": false,\n  \"ruler\": true,\n  \"inches\": true,\n  \"showAll\": true,\n"
        "  \"background\": [255, 255, 255],\n  \"graphs\": []\n}\n");
}

TEST_F(CliDocumentTest, InfoHasExactlyTheDocumentsKeysInOrder) {
    CKurvexDoc doc;
    CGraph graph;
    graph.m_strExpr = "sin(x)";
    // The document holds one CP1251 byte, 0xF5, while the JSON is UTF-8; the comparison with "х"
    // further down therefore checks the conversion too.
    graph.m_strVar = "\xF5";  // х
    doc.m_graphs.SetAtGrow(0, graph);
    WriteFileBytes(m_dir / "one.kvx", BytesOf(doc));
    const CommandResult result = Run({"info", (m_dir / "one.kvx").string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // ordered_json keeps the keys in the order of the text, where plain json would sort them and
    // hide a wrong order. With exceptions turned off, bad text gives a discarded value, which the
    // next line tests.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(result.out, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << result.out;
    std::vector<std::string> keys;
    for (const auto& item : json.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"zoom", "current", "offsetX", "offsetY", "axes", "scale",
                                              "ruler", "inches", "showAll", "background", "graphs"}));
    ASSERT_EQ(json["graphs"].size(), 1u);
    keys.clear();
    for (const auto& item : json["graphs"][0].items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"kind", "expr", "exprX", "exprY", "exprR", "var", "varT",
                                              "varA", "start", "end", "step", "break", "color", "width"}));
    EXPECT_EQ(json["graphs"][0]["var"], "х");
    EXPECT_EQ(json["graphs"][0]["step"], 0.1);
}

// A document whose values are the hard ones to carry through JSON text. 1.0 / 3.0 has no finite
// decimal form, so the printed number needs enough digits to be read back as the same double.
CKurvexDoc OddDocument() {
    CKurvexDoc doc;
    doc.m_dZoom = 1.0 / 3.0;
    doc.m_nCurrent = 7;
    doc.m_nOffsetX = std::numeric_limits<std::int32_t>::min();
    doc.m_nOffsetY = -1;
    doc.m_bAxes = false;
    doc.m_bInches = false;
    doc.m_crBack = MakeRgb(0, 1, 2);
    std::string allBytes;
    for (int b = 0; b < 256; ++b) {
        allBytes.push_back(static_cast<char>(b));
    }
    CGraph a;
    // All 256 byte values, among them the zero byte, which would end a C string, the control
    // characters, which JSON must escape, and 0x98, which has no character in CP1251.
    a.m_strExpr = allBytes;
    a.m_strExprX = "\"quoted\" \\back\\ \t\r\n";
    // The lengths 300 and 70000 go past 255 and 65535, the largest counts that fit in one byte and
    // in two.
    a.m_strExprY = std::string(300, '\xE9');
    a.m_strExprR = std::string(70000, '7');
    a.m_strVar = "";
    // JSON numbers cannot express NaN or the infinities, so these three fields have to travel as
    // strings.
    a.m_dStart = std::nan("");
    a.m_dEnd = std::numeric_limits<double>::infinity();
    a.m_dStep = -std::numeric_limits<double>::infinity();
    // -0.0 == 0.0 is true, so a lost sign shows only because the tests compare bytes and not
    // numbers.
    a.m_dBreak = -0.0;
    a.m_nWidth = std::numeric_limits<std::int32_t>::min();
    CGraph b;
    b.m_nKind = GK_POLAR;
    // The smallest and the largest positive double, the ends of what the number conversion must
    // bring back unchanged.
    b.m_dStart = std::numeric_limits<double>::denorm_min();
    b.m_dEnd = std::numeric_limits<double>::max();
    b.m_dStep = 1e-300;
    // Above 2^53 not every integer is a double: here neighbours are 16 apart, and the value held
    // is 123456789012345680.
    b.m_dBreak = 123456789012345678.0;
    b.m_crColor = MakeRgb(255, 254, 253);
    doc.m_graphs.SetAtGrow(0, a);
    doc.m_graphs.SetAtGrow(1, b);
    return doc;
}

TEST_F(CliDocumentTest, InfoThenBuildReproducesEveryFileTheProgramWrites) {
    CKurvexDoc oneDefault;
    oneDefault.m_graphs.SetAtGrow(0, CGraph{});
    const struct {
        const char* name;
        CKurvexDoc doc;
    } cases[] = {{"new", CKurvexDoc{}}, {"one default graph", oneDefault}, {"odd values", OddDocument()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected file is the input itself: these bytes come from the document's own writer,
        // so they are already in canonical form.
        const std::string bytes = BytesOf(c.doc);
        EXPECT_EQ(InfoThenBuild(bytes), bytes);
    }
}

// A file written elsewhere may hold values our writer would never produce. info then build gives
// exactly what Kurvex would save after opening it: one canonical file for each document.
TEST_F(CliDocumentTest, InfoThenBuildGivesWhatSavingTheOpenedFileGives) {
    std::string file = BytesOf(OddDocument());
    // Each replacement is as long as what it replaces, so the offsets after it do not move and the
    // three patches may come in any order.
    file.replace(24, 4, Int32Bytes(7));                                            // axes stored as 7
    // The background takes three 32-bit integers, one for each component, so a file can hold
    // components outside 0 to 255, as all three here are.
    file.replace(44, 12, Int32Bytes(0x1FF) + Int32Bytes(0x100) + Int32Bytes(-1));  // background
    file.replace(12, 4, Int32Bytes(-5));                                           // a negative current index
    CKurvexDoc opened;
    std::string message;
    ASSERT_TRUE(opened.ReadFromBytes(file, message)) << message;
    const std::string saved = BytesOf(opened);
    const std::string built = InfoThenBuild(file);
    EXPECT_EQ(built, saved);
    // Shows that the patched file really was not canonical; without this, a build that merely
    // copied its input would pass. The sizes still agree, as only values in fixed places differ.
    EXPECT_NE(built, file);
    EXPECT_EQ(built.size(), file.size());
}

// JSON has only "nan": the sign and payload of a NaN do not survive info, and build writes the
// quiet NaN 0x7FF8000000000000 (Open and Save, which copy the bits, keep them).
TEST_F(CliDocumentTest, InfoThenBuildWritesEveryNaNAsTheQuietNaN) {
    CKurvexDoc doc;
    CGraph graph;
    // A NaN with the sign bit set and 1 in its lowest bit. bit_cast sets the exact pattern, which
    // arithmetic would not promise.
    graph.m_dStart = std::bit_cast<double>(std::uint64_t{0xFFF8000000000001});
    doc.m_graphs.SetAtGrow(0, graph);
    const std::string file = BytesOf(doc);
    // The expected document is made by replacing graph 0 after the file bytes were taken; the
    // order matters because both come from the same doc.
    graph.m_dStart = std::bit_cast<double>(std::uint64_t{0x7FF8000000000000});
    doc.m_graphs.SetAtGrow(0, graph);
    EXPECT_EQ(ToHex(InfoThenBuild(file)), ToHex(BytesOf(doc)));
}

TEST_F(CliDocumentTest, BuildTakesNewAndDefaultValuesForMissingKeys) {
    // The expected bytes of the longer cases come from lambdas called on the spot, so each row
    // holds a JSON text beside the document it must be equal to.
    const struct {
        const char* json;
        std::string expected;
    } cases[] = {
        {"{}", BytesOf(CKurvexDoc{})},
        {"{\"graphs\": [{}]}",
         [] {
             CKurvexDoc doc;
             doc.m_graphs.SetAtGrow(0, CGraph{});
             return BytesOf(doc);
         }()},
        {"{\"zoom\": 2.5, \"graphs\": [{\"kind\": 2, \"exprR\": \"a\", \"step\": \"inf\"}]}",
         [] {
             CKurvexDoc doc;
             doc.m_dZoom = 2.5;
             CGraph graph;
             graph.m_nKind = GK_POLAR;
             graph.m_strExprR = "a";
             // The JSON spells this as the string "inf", and its "kind": 2 is GK_POLAR. All other
             // fields of the graph keep the values of a default CGraph.
             graph.m_dStep = std::numeric_limits<double>::infinity();
             doc.m_graphs.SetAtGrow(0, graph);
             return BytesOf(doc);
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        WriteFileBytes(m_dir / "doc.json", c.json);
        const CommandResult result =
            Run({"build", (m_dir / "doc.json").string(), (m_dir / "out.kvx").string()});
        // Has to be fatal: out.kvx is shared by the cases, and after a failed build the comparison
        // would read the file of the case before.
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(ToHex(ReadFileBytes(m_dir / "out.kvx")), ToHex(c.expected));
    }
}

TEST_F(CliDocumentTest, BuildReadsStandardInputForADash) {
    // The dash stands where the path of the JSON file would be, and the JSON itself is handed to
    // RunCommand as the input for the program.
    const CommandResult result = RunCommand(KURVEX_CLI_PATH, {"build", "-", (m_dir / "out.kvx").string()},
                                            "{\"zoom\": 200, \"showAll\": false}");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    CKurvexDoc doc;
    doc.m_dZoom = 200.0;
    doc.m_bShowAll = false;
    EXPECT_EQ(ReadFileBytes(m_dir / "out.kvx"), BytesOf(doc));
}

// One refused JSON text. The name becomes part of the test's name, and errorPart is a piece of the
// error output that must be there, usually the key in quotes.
struct CBadJsonCase {
    const char* name;
    const char* json;
    const char* errorPart;
};

// GoogleTest finds this overload by the argument's type and prints the case by name.
void PrintTo(const CBadJsonCase& row, std::ostream* out) {
    *out << row.name;
}

// WithParamInterface adds only the parameter, since the fixture is a ::testing::Test already;
// TestWithParam would bring in a second one.
class CliBadJsonTest : public CliDocumentTest, public ::testing::WithParamInterface<CBadJsonCase> {};

TEST_P(CliBadJsonTest, IsRefusedNamingTheKeyAndWritesNothing) {
    const CBadJsonCase& c = GetParam();
    // The same bad text is built twice: first with no output file, which must not appear, then
    // over a file holding "old", which must not change. A build that opened its output before
    // checking the JSON would fail one or the other.
    WriteFileBytes(m_dir / "doc.json", c.json);
    const fs::path out = m_dir / "out.kvx";
    const CommandResult missing = Run({"build", (m_dir / "doc.json").string(), out.string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find(c.errorPart), std::string::npos) << missing.err;
    EXPECT_FALSE(fs::exists(out));
    // An existing output file stays as it was.
    WriteFileBytes(out, "old");
    const CommandResult existing = Run({"build", (m_dir / "doc.json").string(), out.string()});
    EXPECT_EQ(existing.exitCode, 1);
    EXPECT_EQ(ReadFileBytes(out), "old");
}

// Keys inside lists are named with an index from 0, so the second graph is "graphs[1]". Several
// rows sit just past a limit: 2147483648 is one more than an int32 holds, 256 one more than a
// colour component, and 1e400 and -2e308 lie beyond the largest double, about 1.8e308. 1e-320 is
// positive but below the smallest normal double, about 2.2e-308, and is refused as a zoom. The
// string "inf" is refused for the zoom though a graph's step takes it.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CliBadJsonTest,
    ::testing::Values(
        CBadJsonCase{"NotJson", "{\"zoom\": ", "неверный JSON"}, CBadJsonCase{"Empty", "", "неверный JSON"},
        CBadJsonCase{"NotAnObject", "[1, 2]", "объект"},
        CBadJsonCase{"ZoomText", "{\"zoom\": \"big\"}", "\"zoom\""},
        CBadJsonCase{"ZoomZero", "{\"zoom\": 0}", "\"zoom\""},
        CBadJsonCase{"ZoomNaN", "{\"zoom\": \"nan\"}", "\"zoom\""},
        CBadJsonCase{"FlagNumber", "{\"axes\": 1}", "\"axes\""},
        CBadJsonCase{"CurrentFraction", "{\"current\": 1.5}", "\"current\""},
        CBadJsonCase{"CurrentNegative", "{\"current\": -1}", "\"current\""},
        CBadJsonCase{"OffsetTooBig", "{\"offsetX\": 2147483648}", "\"offsetX\""},
        CBadJsonCase{"BackgroundShort", "{\"background\": [1, 2]}", "\"background\""},
        CBadJsonCase{"BackgroundComponent", "{\"background\": [1, 256, 2]}", "\"background[1]\""},
        CBadJsonCase{"GraphsObject", "{\"graphs\": {}}", "\"graphs\""},
        CBadJsonCase{"GraphNotObject", "{\"graphs\": [3]}", "\"graphs[0]\""},
        CBadJsonCase{"KindText", "{\"graphs\": [{}, {\"kind\": \"0\"}]}", "\"graphs[1].kind\""},
        CBadJsonCase{"KindThree", "{\"graphs\": [{\"kind\": 3}]}", "\"graphs[0].kind\""},
        CBadJsonCase{"ExprNumber", "{\"graphs\": [{\"expr\": 5}]}", "\"graphs[0].expr\""},
        CBadJsonCase{"ExprNotCp1251", "{\"graphs\": [{\"expr\": \"中\"}]}", "\"graphs[0].expr\""},
        CBadJsonCase{"StepWord", "{\"graphs\": [{\"step\": \"infinity\"}]}", "\"graphs[0].step\""},
        CBadJsonCase{"ColorComponent", "{\"graphs\": [{\"color\": [0, -1, 0]}]}", "\"graphs[0].color[1]\""},
        CBadJsonCase{"UnknownKey", "{\"zom\": 100}", "\"zom\""},
        CBadJsonCase{"RepeatedKey", "{\"zoom\": 100, \"zoom\": 200}", "\"zoom\""},
        CBadJsonCase{"ZoomBeyondDoubles", "{\"zoom\": 1e400}", "\"zoom\": число 1e400 вне промежутка"},
        CBadJsonCase{"StepBeyondDoubles", "{\"graphs\": [{\"step\": -2e308}]}",
                    "\"step\": число -2e308 вне промежутка"},
        CBadJsonCase{"CurrentBeyond64Bits", "{\"current\": 99999999999999999999999}",
                    "\"current\": число вне промежутка от 0 до 2147483647"},
        CBadJsonCase{"ZoomInfinite", "{\"zoom\": \"inf\"}",
                    "\"zoom\": масштаб inf не является конечным числом"},
        CBadJsonCase{"ZoomSubnormal", "{\"zoom\": 1e-320}", "\"zoom\": масштаб 1e-320 слишком мал"},
        CBadJsonCase{"ZoomNegative", "{\"zoom\": -5}",
                    "\"zoom\": масштаб -5 не является положительным числом"}),
    CCaseName{});

TEST_F(CliDocumentTest, InfoRefusesFilesItCannotOpen) {
    // 30 bytes stop before the show-all flag at offset 40 and the background at 44, so the file
    // begins correctly and ends too early.
    WriteFileBytes(m_dir / "cut.kvx", BytesOf(CKurvexDoc{}).substr(0, 30));
    WriteFileBytes(m_dir / "empty.kvx", "");
    // missing.kvx is not written anywhere, which makes it the case of a path that does not exist.
    for (const fs::path& path : {m_dir / "cut.kvx", m_dir / "empty.kvx", m_dir / "missing.kvx"}) {
        SCOPED_TRACE(path.string());
        const CommandResult result = Run({"info", path.string()});
        EXPECT_EQ(result.exitCode, 1);
        // A refusal goes to the error stream alone, so a reader of standard output gets no partial
        // JSON.
        EXPECT_TRUE(result.out.empty());
        EXPECT_NE(result.err.find(path.string()), std::string::npos) << result.err;
    }
}

}  // namespace
