#pragma once

#include <string>
#include <string_view>

// Exit codes shared by every subcommand.
inline constexpr int EXIT_OK = 0;
inline constexpr int EXIT_FAILED = 1;  // the input was read but refused (a malformed expression, a bad file)
inline constexpr int EXIT_USAGE = 2;   // bad arguments

// Prints "kurvex-cli <command>: <message>" and a hint to --help on standard error; returns EXIT_USAGE.
int UsageError(std::string_view command, std::string_view message);

// The Windows-1251 bytes of a TEXT argument given in UTF-8; "-" reads all of standard input instead
// (one trailing line break dropped, NUL bytes kept). False with a message when the text cannot be
// read or converted.
bool ReadTextArgument(std::string_view argument, std::string& cp1251, std::string& message);

// Options of a subcommand whose only option is --help: false when the command is done already
// (its help printed, or an unknown option refused), with exitCode set; optind is then past the options.
bool ParseHelpOnly(int argc, char** argv, std::string_view command, const char* help, int& exitCode);

// Converts an argument from UTF-8 to Windows-1251; false with a message.
bool ArgumentToCp1251(std::string_view argument, std::string& cp1251, std::string& message);

// Writes a line to standard output, converting Windows-1251 bytes to UTF-8.
void PrintCp1251Line(std::string_view cp1251);
