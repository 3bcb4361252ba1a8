/*
 * Checks one expression from the command line and prints its normal form. ReadVariableAndText
 * supplies the variable and the text, CheckExpression judges them and reports through the sink,
 * and the same string is then printed.
 */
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
    std::string variable;
    std::string text;
    int exitCode = EXIT_OK;
    if (!ReadVariableAndText(argc, argv, "check", HELP, MAX_CHECKED_LENGTH, variable, text, exitCode)) {
        return exitCode;
    }
    CStderrMessageSink messages;
    // An over-long text gets this far too, because ReadVariableAndText reports success for it;
    // refusing it is left to this call.
    if (!CheckExpression(text, variable, messages)) {
        return EXIT_FAILED;
    }
    PrintCp1251Line(text);
    return EXIT_OK;
}
