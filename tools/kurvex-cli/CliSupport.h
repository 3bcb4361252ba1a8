#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/ExitCodes.h"

// Prints "kurvex-cli <command>: <message>" and a hint to --help on standard error; returns EXIT_USAGE.
int UsageError(std::string_view command, std::string_view message);

// Prints "kurvex-cli <command>: <message>" on standard error; returns EXIT_FAILED.
int Failure(std::string_view command, std::string_view message);

// One option of a subcommand besides --help: its long name, whether a value follows it, and what it
// does with the value (false with a message refuses the command line).
struct CCliOption {
    std::string m_strName;
    bool m_bValue = false;
    std::function<bool(const char* value, std::string& message)> m_fnApply;
};

// Reads a subcommand's options with getopt_long (options and arguments in any order, "--" ends the
// options; optind is then at the first argument). --help prints help. False when the command is done
// already, with exitCode set: its help printed, or an unknown option, a missing value or a refused
// value reported, naming the option as typed.
bool ParseOptions(int argc, char** argv, std::string_view command, const char* help,
                  std::initializer_list<CCliOption> options, int& exitCode);

// The command line of a subcommand that takes [--var ИМЯ] [--] ТЕКСТ (check, derive): the variable
// ("x" unless given) and the one TEXT as ReadTextArgument reads it, at most maxChars characters. False
// when the command is done already, with exitCode set: its help printed, or a usage error or an
// unreadable TEXT reported.
bool ReadVariableAndText(int argc, char** argv, std::string_view command, const char* help,
                         std::size_t maxChars, std::string& variable, std::string& text, int& exitCode);

// The Windows-1251 bytes of a TEXT argument given in UTF-8; "-" reads standard input instead (one
// trailing line break dropped, NUL bytes kept), but no further than a text of maxChars characters
// can reach. A longer text is returned cut to maxChars + 1 characters, so that the caller refuses it
// with its own message. EXIT_OK, or the exit code after a message: EXIT_FAILED when standard input
// cannot be read, EXIT_USAGE when the text is not UTF-8 in the code page.
int ReadTextArgument(std::string_view command, std::string_view argument, std::size_t maxChars,
                     std::string& cp1251);

// Writes an output file safely (WriteFileAtomically); "-" writes to standard output instead, which
// is refused when it is a terminal. False with a message.
bool WriteOutputFile(const std::string& path, std::string_view bytes, std::string& message);

// Converts an argument from UTF-8 to Windows-1251; false with a message.
bool ArgumentToCp1251(std::string_view argument, std::string& cp1251, std::string& message);

// Writes a line to standard output, converting Windows-1251 bytes to UTF-8.
void PrintCp1251Line(std::string_view cp1251);
