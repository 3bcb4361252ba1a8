// The options of kurvex-cli trace as a newcomer types them: whole numbers in the stated range only,
// the same limits as kurvex --export, and logical coordinates printed as the integers they are.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommandRunner.h"
#include "TestFolder.h"

namespace {

struct COptionCase {
    std::string m_strName;
    std::vector<std::string> m_aOptions;
    int m_nExitCode;
    std::string m_strMessage;   // a part of standard error; empty for an accepted line
    bool m_bFileFirst = false;  // the document before the options
};

void PrintTo(const COptionCase& row, std::ostream* out) {
    *out << row.m_strName;
}

class TraceOptionTest : public ::testing::TestWithParam<COptionCase> {
protected:
    void SetUp() override {
        m_strPath = (m_folder.Root() / "doc.kvx").string();
        ASSERT_EQ(
            RunCommand(KURVEX_CLI, {"build", "-", m_strPath}, R"({"graphs": [{"expr": "x"}]})").exitCode, 0);
    }
    CTestFolder m_folder;
    std::string m_strPath;
};

TEST_P(TraceOptionTest, TakesOnlyWholeNumbersInTheirRange) {
    std::vector<std::string> arguments{"trace"};
    if (GetParam().m_bFileFirst) {
        arguments.push_back(m_strPath);
    }
    arguments.insert(arguments.end(), GetParam().m_aOptions.begin(), GetParam().m_aOptions.end());
    if (!GetParam().m_bFileFirst) {
        arguments.push_back(m_strPath);
    }
    const CommandResult result = RunCommand(KURVEX_CLI, arguments);
    EXPECT_EQ(result.exitCode, GetParam().m_nExitCode) << result.err;
    if (GetParam().m_strMessage.empty()) {
        EXPECT_EQ(result.err, "");
    } else {
        EXPECT_NE(result.err.find(GetParam().m_strMessage), std::string::npos) << result.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Options, TraceOptionTest,
    ::testing::Values(
        COptionCase{"WidthWithExponent",
                    {"--width", "1e3"},
                    2,
                    "--width: нужно целое число пикселей от 1 до 16384: «1e3»"},
        COptionCase{"HeightWithPoint", {"--height", "600.0"}, 2, "--height: нужно целое число"},
        COptionCase{
            "DpiWithPlus", {"--dpi", "+96"}, 2, "--dpi: нужно целое число пикселей на дюйм от 1 до 9600"},
        COptionCase{"DpiAboveTheExportsLimit", {"--dpi", "9601"}, 2, "от 1 до 9600"},
        COptionCase{"WidthAboveTheExportsLimit", {"--width", "16385"}, 2, "от 1 до 16384"},
        COptionCase{"GraphWithExponent", {"--graph", "0e0"}, 2, "--graph: нужен номер графика, целое число от 0 до 2147483647: «0e0»"},
        COptionCase{"LargestWidthAndDpi", {"--width", "16384", "--height", "1", "--dpi", "9600"}, 0, ""},
        COptionCase{
            "MissingValueNamesTheOptionAsTyped", {"--dpi"}, 2, "у параметра --dpi нет значения", true}),
    [](const auto& row) { return row.param.m_strName; });

TEST(TraceCoordinates, AreIntegersWithoutANegativeZero) {
    CTestFolder folder;
    const std::string path = (folder.Root() / "doc.kvx").string();
    // x = -4.1605 lies a twentieth of a logical unit left of the sheet's edge (the origin is at 416,
    // 100 units a graph unit): truncated toward zero it is 0, once printed as -0.0.
    ASSERT_EQ(RunCommand(KURVEX_CLI, {"build", "-", path},
                         R"({"graphs": [{"expr": "x", "start": -4.1605, "end": 0, "step": 1}]})")
                  .exitCode,
              0);
    const CommandResult result = RunCommand(KURVEX_CLI, {"trace", path});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out.find("[-0.0, "), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find(".0]"), std::string::npos) << result.out;
    const nlohmann::json trace = nlohmann::json::parse(result.out);
    const nlohmann::json& polylines = trace["graphs"][0]["polylines"];
    ASSERT_FALSE(polylines.empty());
    for (const nlohmann::json& polyline : polylines) {
        for (const nlohmann::json& point : polyline) {
            SCOPED_TRACE(point.dump());
            EXPECT_TRUE(point[0].is_number_integer());
            EXPECT_TRUE(point[1].is_number_integer());
        }
    }
    EXPECT_EQ(polylines[0][0][0], 0);
}

}  // namespace
