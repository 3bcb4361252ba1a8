#pragma once

#include <string>
#include <vector>

// Runs a program with arguments (no shell), feeding it standard input and collecting what it
// writes, for tests of the command-line tools.
struct CommandResult {
    int exitCode = -1;  // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

CommandResult RunCommand(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& input = {});
