/*
 * Prints the derivative of one expression as another expression. ReadVariableAndText supplies the
 * variable and the text, DeriveExpression does all the mathematics, and its result object holds
 * either the derivative or the message to show.
 */
#include <string>

#include "CliSupport.h"
#include "Commands.h"
#include "analysis/Derivative.h"
#include "engine/Checker.h"
#include "platform/StderrMessageSink.h"

namespace {

constexpr const char* HELP =
    "Использование: kurvex-cli derive [--var ИМЯ] [--] ТЕКСТ\n"
    "\n"
    "Выводит производную выражения ТЕКСТ по переменной ИМЯ (по умолчанию x) - тоже выражение,\n"
    "которое Kurvex принимает, и завершается с кодом 0. Производная берётся от нормальной формы\n"
    "(как у check) по правилам для каждой функции, множителя перед функцией и степени, в том\n"
    "числе с переменной в показателе; лишнее (0*, 1*, +0, ^1) опускается. Где функция не\n"
    "дифференцируема (abs в нуле), производная не определена. Неверный ТЕКСТ - сообщение\n"
    "проверки в поток ошибок и код 1. ТЕКСТ \"-\" читается из стандартного ввода.\n"
    "\n"
    "  --var ИМЯ   имя переменной\n"
    "  --help      эта справка\n";

}  // namespace

int RunDerive(int argc, char** argv) {
    std::string variable;
    std::string text;
    int exitCode = EXIT_OK;
    if (!ReadVariableAndText(argc, argv, "derive", HELP, MAX_CHECKED_LENGTH, variable, text, exitCode)) {
        return exitCode;
    }
    // The text is passed on without a separate check, so a refused expression also comes back as a
    // result whose m_bOk is false.
    const CDerivativeResult derivative = DeriveExpression(text, variable);
    if (!derivative.m_bOk) {
        CStderrMessageSink messages;
        // Shown through the same kind of sink that check uses, with the same exit code for a
        // refused text.
        messages.ShowMessage(derivative.m_strMessage);
        return EXIT_FAILED;
    }
    PrintCp1251Line(derivative.m_strText);
    return EXIT_OK;
}
