// What kurvex-cli reads: standard input that cannot be read is an error for every command that reads
// it, standard input is read no further than the command can use, and "-" names standard input for
// every document reader.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommandRunner.h"
#include "TestFolder.h"

namespace fs = std::filesystem;

namespace {

// The table is built before a test has its folder, so an output path can be given only as the
// placeholder OUT, which the test replaces.
struct CStdinCommand {
    std::string m_strName;
    std::vector<std::string> m_aArguments;  // "OUT" is a file in the test's folder
};

struct CBrokenStdin {
    std::string m_strName;
    std::string m_strReason;
    // A plain function pointer accepts only lambdas without captures, which is why the folder
    // comes in as an argument.
    void (*m_pfnConnect)(const fs::path& folder);  // runs in the child: makes standard input broken
};

const CStdinCommand STDIN_COMMANDS[] = {
    {"Check", {"check", "-"}}, {"Eval", {"eval", "-"}},          {"EvalChecked", {"eval", "--checked", "-"}},
    {"Info", {"info", "-"}},   {"Build", {"build", "-", "OUT"}}, {"Trace", {"trace", "-"}},
};

const CBrokenStdin BROKEN_STDINS[] = {
    {"AFolder", "папка",
     [](const fs::path& folder) {
         // Opening a folder for reading succeeds; it is the later read that fails. The closed
         // descriptor in the next row fails on read too, but with a different error, so each row
         // expects its own reason.
         const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
         dup2(fd, STDIN_FILENO);
     }},
    {"Closed", "не удалось прочитать стандартный ввод", [](const fs::path&) { close(STDIN_FILENO); }},
};

void PrintTo(const CStdinCommand& command, std::ostream* out) {
    *out << command.m_strName;
}

void PrintTo(const CBrokenStdin& broken, std::ostream* out) {
    *out << broken.m_strName;
}

class BrokenStdinTest : public ::testing::TestWithParam<std::tuple<CStdinCommand, CBrokenStdin>> {
protected:
    CTestFolder m_folder;
};

// Each pairing of a command and a broken input gets a fresh fixture, and so its own folder: 6
// commands by 2 inputs make 12 tests.
TEST_P(BrokenStdinTest, IsAnErrorWithAMessageAndExitCodeOne) {
    const auto& [command, broken] = GetParam();
    std::vector<std::string> arguments;
    for (const std::string& argument : command.m_aArguments) {
        arguments.push_back(argument == "OUT" ? (m_folder.Root() / "out.kvx").string() : argument);
    }
    const fs::path folder = m_folder.Root();
    const CommandResult result = RunCommand(KURVEX_CLI, arguments, {}, [&] { broken.m_pfnConnect(folder); });
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(broken.m_strReason), std::string::npos) << result.err;
    // Matters for build, which must not leave an output file behind when its input could not be
    // read.
    EXPECT_FALSE(fs::exists(m_folder.Root() / "out.kvx"));
}

INSTANTIATE_TEST_SUITE_P(Commands, BrokenStdinTest,
                         ::testing::Combine(::testing::ValuesIn(STDIN_COMMANDS),
                                            ::testing::ValuesIn(BROKEN_STDINS)),
                         [](const auto& row) {
                             // Gives names such as CheckFromAFolder; both parts are needed to keep
                             // them unique.
                             return std::get<0>(row.param).m_strName + "From" +
                                    std::get<1>(row.param).m_strName;
                         });

// An endless standard input (/dev/zero) ends the command as soon as the text is known to be too
// long; before, check and eval read until memory ran out.
void EndlessStdin() {
    const int fd = open("/dev/zero", O_RDONLY);
    dup2(fd, STDIN_FILENO);
}

TEST(BoundedStdin, CheckReadsNoFurtherThanTheLongestTextItChecks) {
    const CommandResult result = RunCommand(KURVEX_CLI, {"check", "-"}, {}, &EndlessStdin);
    EXPECT_EQ(result.exitCode, 1);
    // The input is all NUL characters, which check also refuses in a short text, so this shows
    // that the length is reported first.
    EXPECT_NE(result.err.find("Выражение слишком длинное: больше 65536 символов."), std::string::npos)
        << result.err;
}

TEST(BoundedStdin, EvalReadsNoFurtherThanItsStatedCap) {
    const CommandResult result = RunCommand(KURVEX_CLI, {"eval", "-"}, {}, &EndlessStdin);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("ТЕКСТ длиннее 4194304 символов не вычисляется"), std::string::npos)
        << result.err;
    // The help text must state the same number, so changing the cap means changing both messages.
    const CommandResult help = RunCommand(KURVEX_CLI, {"eval", "--help"});
    EXPECT_NE(help.out.find("4194304 символов"), std::string::npos) << help.out;
}

TEST(BoundedStdin, EvalTakesTheLongestTextItStates) {
    std::string sum = "1";
    // Starts at length 1 and grows by two while it fits in 4 * 2^20 = 4194304, so it ends at
    // 4194303, the longest sum of this form under the cap.
    while (sum.size() + 2 <= (std::size_t{4} << 20)) {
        sum += "+1";
    }
    // With the line ending the input is 4194305 bytes, one over the cap, and is still taken: the
    // ending does not count as text. The sum has (4194303 + 1) / 2 = 2097152 terms.
    const CommandResult taken = RunCommand(KURVEX_CLI, {"eval", "-"}, sum + "\r\n");
    EXPECT_EQ(taken.exitCode, 0) << taken.err.substr(0, 200);
    EXPECT_EQ(taken.out, "0\t" + std::to_string((sum.size() + 1) / 2) + "\n");
    // Two more characters of real text make 4194305, one too many.
    const CommandResult refused = RunCommand(KURVEX_CLI, {"eval", "-"}, sum + "+1");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("не вычисляется"), std::string::npos) << refused.err.substr(0, 200);
}

// The file given by path serves as the reference: the same bytes through standard input must print
// exactly the same.
TEST(DocumentsFromStdin, InfoAndTraceReadADashAsBuildDoes) {
    CTestFolder folder;
    const std::string path = (folder.Root() / "doc.kvx").string();
    ASSERT_EQ(
        RunCommand(KURVEX_CLI, {"build", "-", path}, R"({"zoom": 50, "graphs": [{"expr": "x"}]})").exitCode,
        0);
    const std::string bytes = ReadFileBytes(path);
    const CommandResult fromFile = RunCommand(KURVEX_CLI, {"info", path});
    const CommandResult fromStdin = RunCommand(KURVEX_CLI, {"info", "-"}, bytes);
    EXPECT_EQ(fromStdin.exitCode, 0) << fromStdin.err;
    EXPECT_EQ(fromStdin.out, fromFile.out);
    const CommandResult traceFile = RunCommand(KURVEX_CLI, {"trace", path});
    const fs::path here = folder.Root();
    // Runs the command inside the test's folder, so that a "-" taken for a file name would show up
    // there, where the last check looks.
    const CommandResult traceStdin = RunCommand(KURVEX_CLI, {"trace", "-"}, bytes, [&] {
        if (chdir(here.c_str()) != 0) {
            // Ends the child at once, without the exit handlers it inherited; the code 99 then
            // fails the check for 0 below.
            _exit(99);
        }
    });
    EXPECT_EQ(traceStdin.exitCode, 0) << traceStdin.err;
    EXPECT_EQ(traceStdin.out, traceFile.out);
    EXPECT_FALSE(fs::exists(here / "-")) << "a file named \"-\" was read or written";
}

}  // namespace
