#include "CliSupport.h"

#include <getopt.h>

#include <cstdio>
#include <iostream>
#include <iterator>

#include "platform/Cp1251.h"

int UsageError(std::string_view command, std::string_view message) {
    std::cerr << "kurvex-cli " << command << ": " << message << "\n"
              << "Справка: kurvex-cli " << command << " --help\n";
    return EXIT_USAGE;
}

bool ParseHelpOnly(int argc, char** argv, std::string_view command, const char* help, int& exitCode) {
    static const option kOptions[] = {
        {"help", no_argument, nullptr, 'h'},
        {nullptr, 0, nullptr, 0},
    };
    opterr = 0;
    for (int c; (c = getopt_long(argc, argv, ":", kOptions, nullptr)) != -1;) {
        if (c == 'h') {
            std::cout << help;
            exitCode = EXIT_OK;
        } else {
            exitCode = UsageError(command, std::string("неизвестный параметр ") + argv[optind - 1]);
        }
        return false;
    }
    return true;
}

bool ArgumentToCp1251(std::string_view argument, std::string& cp1251, std::string& message) {
    return Utf8ToCp1251(argument, cp1251, message);
}

bool ReadTextArgument(std::string_view argument, std::string& cp1251, std::string& message) {
    if (argument != "-") {
        return ArgumentToCp1251(argument, cp1251, message);
    }
    std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    if (std::cin.bad()) {
        message = "не удалось прочитать стандартный ввод.";
        return false;
    }
    if (!input.empty() && input.back() == '\n') {
        input.pop_back();
        if (!input.empty() && input.back() == '\r') {
            input.pop_back();
        }
    }
    return ArgumentToCp1251(input, cp1251, message);
}

void PrintCp1251Line(std::string_view cp1251) {
    const std::string utf8 = Cp1251ToUtf8(cp1251);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fputc('\n', stdout);
}
