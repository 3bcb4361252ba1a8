#include <getopt.h>

#include <iostream>
#include <string>

#include "CliSupport.h"
#include "Commands.h"
#include "engine/Checker.h"
#include "platform/StderrMessageSink.h"

namespace {

constexpr const char* kHelp =
    "Использование: kurvex-cli check [--var ИМЯ] [--] ТЕКСТ\n"
    "\n"
    "Проверяет выражение ТЕКСТ с переменной ИМЯ (по умолчанию x). Если оно записано верно,\n"
    "выводит его нормальную форму и завершается с кодом 0; иначе выводит сообщение об ошибке\n"
    "в поток ошибок и завершается с кодом 1. ТЕКСТ \"-\" читается из стандартного ввода.\n"
    "\n"
    "  --var ИМЯ   имя переменной\n"
    "  --help      эта справка\n";

}  // namespace

int RunCheck(int argc, char** argv) {
    static const option kOptions[] = {
        {"var", required_argument, nullptr, 'v'},
        {"help", no_argument, nullptr, 'h'},
        {nullptr, 0, nullptr, 0},
    };
    std::string variable = "x";
    std::string message;
    opterr = 0;
    for (int c; (c = getopt_long(argc, argv, ":", kOptions, nullptr)) != -1;) {
        switch (c) {
            case 'v':
                if (!ArgumentToCp1251(optarg, variable, message)) {
                    return UsageError("check", "--var: " + message);
                }
                break;
            case 'h':
                std::cout << kHelp;
                return EXIT_OK;
            case ':':
                return UsageError("check", std::string("у параметра ") + argv[optind - 1] + " нет значения");
            default:
                return UsageError("check", std::string("неизвестный параметр ") + argv[optind - 1]);
        }
    }
    if (argc - optind != 1) {
        return UsageError("check", argc - optind == 0 ? "не задан ТЕКСТ" : "задано больше одного ТЕКСТА");
    }
    std::string text;
    if (!ReadTextArgument(argv[optind], text, message)) {
        return UsageError("check", message);
    }
    CStderrMessageSink messages;
    if (!CheckExpression(text, variable, messages)) {
        return EXIT_FAILED;
    }
    PrintCp1251Line(text);
    return EXIT_OK;
}
