/*
 * Turns a subcommand's command line into option values and Windows-1251 text, and carries its
 * messages and output to the standard streams. ReadVariableAndText chains the steps: ParseOptions
 * runs the callbacks and leaves getopt's global optind at the first argument, then
 * ReadTextArgument converts that argument or standard input. Text is Windows-1251 inside the
 * program and UTF-8 outside it, so conversion happens at these edges.
 */
#include "CliSupport.h"

#include <getopt.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/FileIo.h"

namespace {

// getopt_long's value for the option at index i of the caller's table; far from every character.
constexpr int FIRST_OPTION_CODE = 1000;

// A Windows-1251 character is at most three bytes of UTF-8 (the euro sign, the numero sign).
constexpr std::size_t MAX_UTF8_BYTES_PER_CHAR = 3;

}  // namespace

int UsageError(std::string_view command, std::string_view message) {
    std::cerr << "kurvex-cli " << command << ": " << message << "\n"
              << "Справка: kurvex-cli " << command << " --help\n";
    return EXIT_USAGE;
}

int Failure(std::string_view command, std::string_view message) {
    std::cerr << "kurvex-cli " << command << ": " << message << "\n";
    return EXIT_FAILED;
}

bool ParseOptions(int argc, char** argv, std::string_view command, const char* help,
                  std::initializer_list<CCliOption> options, int& exitCode) {
    std::vector<option> table;
    for (const CCliOption& entry : options) {
        // The size is read before the entry is added, so the codes follow the list: the first
        // option gets 1000, the second 1001. The name pointers stay valid because the caller's
        // list outlives the scan.
        table.push_back({entry.m_strName.c_str(), entry.m_bValue ? required_argument : no_argument, nullptr,
                         FIRST_OPTION_CODE + static_cast<int>(table.size())});
    }
    table.push_back({"help", no_argument, nullptr, 'h'});
    // getopt_long finds the end of the table by this all-zero entry.
    table.push_back({nullptr, 0, nullptr, 0});
    // Silences getopt's own messages; the branches below report through UsageError instead.
    opterr = 0;
    optind = 0;  // a fresh scan, whatever ran before
    // The leading colon makes getopt return ':' for a missing value, which keeps that case apart
    // from '?' for an option it does not accept.
    for (int c; (c = getopt_long(argc, argv, ":", table.data(), nullptr)) != -1;) {
        const std::string typed = argv[optind - 1];
        if (c == 'h') {
            std::cout << help;
            exitCode = EXIT_OK;
            return false;
        }
        if (c == ':') {
            exitCode = UsageError(command, "у параметра " + typed + " нет значения");
            return false;
        }
        // Catches '?'. The test has to follow the one for 'h', whose character code is also below
        // 1000.
        if (c < FIRST_OPTION_CODE) {
            exitCode = UsageError(command, "неизвестный параметр " + typed);
            return false;
        }
        // Undoes the numbering of the table: code 1001 gives index 1, the second option.
        const CCliOption& entry = *(options.begin() + (c - FIRST_OPTION_CODE));
        std::string message;
        // optarg is null for an option declared without a value, so such a callback must not read
        // it. A callback may also move optind forward to consume further arguments; the scan
        // resumes from there.
        if (!entry.m_fnApply(optarg, message)) {
            exitCode = UsageError(command, "--" + entry.m_strName + ": " + message);
            return false;
        }
    }
    return true;
}

int ReadTextArgument(std::string_view command, std::string_view argument, std::size_t maxChars,
                     std::string& cp1251) {
    std::string message;
    if (argument != "-") {
        // The length is not looked at here: an argument longer than maxChars is converted whole,
        // and the caller has to measure it.
        return ArgumentToCp1251(argument, cp1251, message) ? EXIT_OK : UsageError(command, message);
    }
    // Room for the longest text of maxChars characters and its line break, and one byte more.
    const std::size_t maxBytes = maxChars * MAX_UTF8_BYTES_PER_CHAR + 2;
    std::string input;
    if (!ReadUpTo(STDIN_FILENO, maxBytes, input, message)) {
        return Failure(command, message);
    }
    // With maxChars 65536 the limit is 196610 bytes. One byte more, less a two-byte line break,
    // leaves 196609, which exceeds 65536 * 3, so there are at least 65537 characters.
    if (input.size() > maxBytes) {
        // More than maxChars characters whatever they are: the rest is never read.
        cp1251.assign(maxChars + 1, 'x');
        return EXIT_OK;
    }
    // Drops one "\n" or "\r\n": "x\n\n" keeps its first line break, and a final "\r" without "\n"
    // stays.
    if (!input.empty() && input.back() == '\n') {
        input.pop_back();
        if (!input.empty() && input.back() == '\r') {
            input.pop_back();
        }
    }
    if (!ArgumentToCp1251(input, cp1251, message)) {
        return UsageError(command, message);
    }
    return EXIT_OK;
}

bool ReadVariableAndText(int argc, char** argv, std::string_view command, const char* help,
                         std::size_t maxChars, std::string& variable, std::string& text, int& exitCode) {
    // Set before the options are parsed, so that --var overwrites it; if --var is repeated, the
    // last one wins.
    variable = "x";
    exitCode = EXIT_OK;
    if (!ParseOptions(argc, argv, command, help,
                      {{"var", true,
                        [&](const char* value, std::string& message) {
                            return ArgumentToCp1251(value, variable, message);
                        }}},
                      exitCode)) {
        return false;
    }
    if (argc - optind != 1) {
        exitCode = UsageError(command, argc - optind == 0 ? "не задан ТЕКСТ" : "задано больше одного ТЕКСТА");
        return false;
    }
    // A text that is too long still gives EXIT_OK, so success here does not mean that text fits in
    // maxChars.
    exitCode = ReadTextArgument(command, argv[optind], maxChars, text);
    return exitCode == EXIT_OK;
}

bool WriteOutputFile(const std::string& path, std::string_view bytes, std::string& message) {
    if (path != "-") {
        return WriteFileAtomically(path, bytes, message);
    }
    if (isatty(STDOUT_FILENO) != 0) {
        message = "двоичный файл не выводится на терминал: перенаправьте стандартный вывод или укажите файл";
        return false;
    }
    // The flush is part of the test because fwrite may merely fill the buffer; a full disk can
    // show up as late as fflush.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
        message = "не удалось записать стандартный вывод";
        return false;
    }
    return true;
}

bool ArgumentToCp1251(std::string_view argument, std::string& cp1251, std::string& message) {
    return Utf8ToCp1251(argument, cp1251, message);
}

void PrintCp1251Line(std::string_view cp1251) {
    const std::string utf8 = Cp1251ToUtf8(cp1251);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fputc('\n', stdout);
}
