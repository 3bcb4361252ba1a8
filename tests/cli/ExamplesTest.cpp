// The documents in examples/ are what kurvex-cli build makes of the JSON kept beside them
// (tools/make-examples.sh writes them), and each draws without a message.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommandRunner.h"
#include "TestFolder.h"

namespace fs = std::filesystem;

namespace {

TEST(Examples, AreWhatBuildMakesOfTheirJsonAndDrawCleanly) {
    CTestFolder folder;
    std::vector<fs::path> documents;
    for (const auto& entry : fs::directory_iterator(KURVEX_EXAMPLES_DIR)) {
        if (entry.path().extension() == ".json") {
            documents.push_back(entry.path());
        } else if (entry.path().extension() == ".kvx") {
            fs::path json = entry.path();
            EXPECT_TRUE(fs::exists(json.replace_extension(".json")))
                << entry.path() << " has no JSON beside it";
        }
    }
    ASSERT_GE(documents.size(), 5u);
    for (const fs::path& json : documents) {
        SCOPED_TRACE(json.filename().string());
        fs::path committed = json;
        committed.replace_extension(".kvx");
        const fs::path built = folder.Root() / committed.filename();
        const CommandResult build = RunCommand(KURVEX_CLI, {"build", json.string(), built.string()});
        ASSERT_EQ(build.exitCode, 0) << build.err;
        EXPECT_EQ(ReadFileBytes(built), ReadFileBytes(committed)) << "run tools/make-examples.sh";
        const CommandResult trace = RunCommand(KURVEX_CLI, {"trace", committed.string()});
        EXPECT_EQ(trace.exitCode, 0);
        EXPECT_EQ(trace.err, "");
    }
}

TEST(Examples, TheIntegralsAreTheDesignsOwn) {
    // y = x and y = -x over 0 to 1 with step 0.5, r = 1 over 0 to 6.28 with step 0.01, and 1/x
    // over -1 to 1 with step 0.3, which breaks.
    const std::string path = std::string(KURVEX_EXAMPLES_DIR) + "/integrals.kvx";
    const char* expected[] = {
        "\"integral\": 0.75, \"area\": 0.75, \"broken\": false",
        "\"integral\": -0.75, \"area\": 0.75, \"broken\": false",
        "\"integral\": 3.1399999999999553, \"area\": 3.1399999999999553, \"broken\": false",
        "\"broken\": true",
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const CommandResult trace = RunCommand(KURVEX_CLI, {"trace", "--graph", std::to_string(i), path});
        ASSERT_EQ(trace.exitCode, 0) << trace.err;
        EXPECT_NE(trace.out.find(expected[i]), std::string::npos) << trace.out.substr(0, 300);
    }
}

}  // namespace
