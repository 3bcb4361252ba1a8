#pragma once

#include <functional>
#include <string>
#include <vector>

// Runs a program with arguments (no shell), feeding it standard input and collecting what it
// writes, for tests of the command-line tools.
struct CommandResult {
    int exitCode = -1;  // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// inChild, when given, runs in the child just before the program starts (after standard input,
// output and error are connected): to set a resource limit, replace or close standard input, or
// change the environment of that one run.
CommandResult RunCommand(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& input = {}, const std::function<void()>& inChild = {});
