#include <getopt.h>

#include <iostream>
#include <string>

#include "CliSupport.h"
#include "Commands.h"
#include "engine/Checker.h"
#include "platform/StderrMessageSink.h"

namespace {

constexpr const char* HELP =
    "Использование: kurvex-cli check [--var ИМЯ] [--] ТЕКСТ\n"
    "\n"
    "Проверяет выражение ТЕКСТ с переменной ИМЯ (по умолчанию x). Если оно записано верно,\n"
    "выводит его нормальную форму и завершается с кодом 0; иначе выводит сообщение об ошибке\n"
    "в поток ошибок и завершается с кодом 1. ТЕКСТ \"-\" читается из стандартного ввода, но не\n"
    "дальше, чем нужно, чтобы узнать, что он длиннее 65536 символов (такой ТЕКСТ не проверяется).\n"
    "\n"
    "  --var ИМЯ   имя переменной\n"
    "  --help      эта справка\n";

}  // namespace

int RunCheck(int argc, char** argv) {
    std::string variable = "x";
    int exitCode = EXIT_OK;
    if (!ParseOptions(argc, argv, "check", HELP,
                      {{"var", true,
                        [&](const char* value, std::string& message) {
                            return ArgumentToCp1251(value, variable, message);
                        }}},
                      exitCode)) {
        return exitCode;
    }
    if (argc - optind != 1) {
        return UsageError("check", argc - optind == 0 ? "не задан ТЕКСТ" : "задано больше одного ТЕКСТА");
    }
    std::string text;
    exitCode = ReadTextArgument("check", argv[optind], MAX_CHECKED_LENGTH, text);
    if (exitCode != EXIT_OK) {
        return exitCode;
    }
    CStderrMessageSink messages;
    if (!CheckExpression(text, variable, messages)) {
        return EXIT_FAILED;
    }
    PrintCp1251Line(text);
    return EXIT_OK;
}
