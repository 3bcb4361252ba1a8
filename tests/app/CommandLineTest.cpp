// The command line of kurvex beyond --export, run as a program.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "CommandRunner.h"

namespace {

TEST(KurvexWithoutDisplay, SaysInOneLineThatTheWindowNeedsAGraphicalSessionAndEndsWithTwo) {
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"some.kvx"}}) {
        const CommandResult result = RunCommand(KURVEX, arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("графический сеанс"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("kurvex --export"), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    }
}

}  // namespace
