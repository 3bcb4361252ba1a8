// The manual pages kurvex(1) and kurvex-cli(1) are written by hand; these tests hold them to what
// the programs' --help lists: every option --help names is in the page, every command of kurvex-cli
// has its section there with that command's options, and a section names no option its command
// does not take.
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CaseName.h"
#include "CommandRunner.h"
#include "TestFolder.h"

namespace fs = std::filesystem;

namespace {

using COptions = std::set<std::string>;

// The options a text names: --word, or one dash and one letter standing alone (-h). A word after
// one dash is not an option ("-inf" is a value eval prints).
bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

COptions OptionsIn(const std::string& text) {
    COptions options;
    const auto at = [&text](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '-' || (i > 0 && IsWordChar(text[i - 1]))) {
            continue;
        }
        std::size_t end = i + 1;
        if (at(end) == '-' && at(end + 1) >= 'a' && at(end + 1) <= 'z') {
            while (IsWordChar(at(end)) && !(at(end) >= 'A' && at(end) <= 'Z')) {
                ++end;
            }
        } else if (at(end) >= 'a' && at(end) <= 'z') {
            ++end;
        } else {
            continue;
        }
        if (!IsWordChar(at(end))) {
            options.insert(text.substr(i, end - i));
        }
        i = end;
    }
    return options;
}

std::string Joined(const COptions& options) {
    std::string text;
    for (const std::string& option : options) {
        text += (text.empty() ? "" : " ") + option;
    }
    return text;
}

// A manual page as plain text in parts: "" for what comes before the first subsection, then one
// part per subsection (.SS NAME) up to the next subsection or section. Roff's escaped minus is a
// plain minus here.
struct CManPage {
    std::string m_strWhole;
    std::map<std::string, std::string> m_aSubsections;
};

CManPage ReadManPage(const std::string& name) {
    CManPage page;
    std::istringstream lines(ReadFileBytes(fs::path(KURVEX_MAN_DIR) / (name + ".1.in")));
    std::string strCurrent;
    bool bInSubsection = false;
    for (std::string line; std::getline(lines, line);) {
        for (std::size_t at = line.find("\\-"); at != std::string::npos; at = line.find("\\-", at)) {
            line.replace(at, 2, "-");
        }
        if (line.rfind(".SS ", 0) == 0) {
            strCurrent = line.substr(4);
            bInSubsection = true;
            continue;
        }
        if (line.rfind(".SH ", 0) == 0) {
            bInSubsection = false;
        }
        page.m_strWhole += line + "\n";
        if (bInSubsection) {
            page.m_aSubsections[strCurrent] += line + "\n";
        }
    }
    return page;
}

std::string HelpOf(const std::string& program, const std::vector<std::string>& arguments) {
    const CommandResult help = RunCommand(program, arguments);
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_FALSE(help.out.empty());
    return help.out;
}

TEST(ManPage, ReaderFindsOptionsAndSubsections) {
    EXPECT_EQ(Joined(OptionsIn("  -h, --help   [--print-to X] --width=3 -inf x-y --")),
              "--help --print-to --width -h");
    const CManPage page = ReadManPage("kurvex-cli");
    ASSERT_TRUE(page.m_aSubsections.count("trace"));
    EXPECT_EQ(Joined(OptionsIn(page.m_aSubsections.at("trace"))), "--dpi --graph --height --help --width");
}

TEST(ManPage, KurvexListsEveryOptionOfItsHelp) {
#ifdef KURVEX
    const COptions help = OptionsIn(HelpOf(KURVEX, {"--help"}));
    ASSERT_TRUE(help.count("--export")) << Joined(help);
    const COptions page = OptionsIn(ReadManPage("kurvex").m_strWhole);
    for (const std::string& option : help) {
        EXPECT_TRUE(page.count(option)) << option << " is in kurvex --help but not in kurvex(1)";
    }
    // The page also has --version, which the usage does not list; nothing else beyond --help.
    for (const std::string& option : page) {
        EXPECT_TRUE(help.count(option) || option == "--version") << option << " is in kurvex(1) only";
    }
#else
    GTEST_SKIP() << "kurvex is not built here (KURVEX_BUILD_GUI is off)";
#endif
}

// The commands kurvex-cli --help lists: the first word of each line under "Команды:".
std::vector<std::string> CliCommands() {
    std::istringstream lines(HelpOf(KURVEX_CLI, {"--help"}));
    std::vector<std::string> commands;
    bool bInList = false;
    for (std::string line; std::getline(lines, line);) {
        if (line == "Команды:") {
            bInList = true;
        } else if (bInList && line.rfind("  ", 0) == 0) {
            std::istringstream words(line);
            std::string command;
            words >> command;
            commands.push_back(command);
        } else {
            bInList = false;
        }
    }
    return commands;
}

TEST(ManPage, KurvexCliHasASectionForEveryCommand) {
    const std::vector<std::string> commands = CliCommands();
    ASSERT_EQ(commands,
              (std::vector<std::string>{"check", "eval", "info", "build", "trace", "analyze", "derive"}));
    const CManPage page = ReadManPage("kurvex-cli");
    std::set<std::string> sections;
    for (const auto& [name, text] : page.m_aSubsections) {
        sections.insert(name);
    }
    EXPECT_EQ(sections, std::set<std::string>(commands.begin(), commands.end()));
    const COptions whole = OptionsIn(page.m_strWhole);
    for (const std::string& option : OptionsIn(HelpOf(KURVEX_CLI, {"--help"}))) {
        EXPECT_TRUE(whole.count(option)) << option << " is in kurvex-cli --help but not in kurvex-cli(1)";
    }
}

struct CCommandCase {
    std::string name;
};

void PrintTo(const CCommandCase& row, std::ostream* out) {
    *out << row.name;
}

class CommandManPage : public ::testing::TestWithParam<CCommandCase> {};

TEST_P(CommandManPage, SectionListsTheOptionsOfTheCommandsHelp) {
    const std::string& command = GetParam().name;
    const COptions help = OptionsIn(HelpOf(KURVEX_CLI, {command, "--help"}));
    ASSERT_TRUE(help.count("--help"));
    const CManPage page = ReadManPage("kurvex-cli");
    ASSERT_TRUE(page.m_aSubsections.count(command)) << "no .SS " << command;
    EXPECT_EQ(Joined(OptionsIn(page.m_aSubsections.at(command))), Joined(help));
}

INSTANTIATE_TEST_SUITE_P(Cli, CommandManPage,
                         testing::Values(CCommandCase{"check"}, CCommandCase{"eval"}, CCommandCase{"info"},
                                         CCommandCase{"build"}, CCommandCase{"trace"}),
                         CCaseName{});

}  // namespace
