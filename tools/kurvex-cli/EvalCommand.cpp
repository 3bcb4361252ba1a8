/*
 * Evaluates one expression at a series of points and prints a tab-separated line for each. The
 * option callbacks fill local variables of RunEval while ParseOptions scans, and the range and the
 * text are validated before the first line is printed. With --checked the text first passes
 * through CheckExpression, and what that leaves in the string is evaluated. The callback for
 * --range also moves getopt's global optind, which ties it to the scan in ParseOptions.
 */
#include <getopt.h>

#include <iostream>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "Commands.h"
#include "engine/Checker.h"
#include "engine/Evaluator.h"
#include "engine/SampleRange.h"
#include "platform/NumberText.h"
#include "platform/StderrMessageSink.h"

namespace {

constexpr const char* HELP =
    "Использование: kurvex-cli eval [--var ИМЯ] [--checked] [--at X]... [--range НАЧАЛО КОНЕЦ ШАГ] [--] "
    "ТЕКСТ\n"
    "\n"
    "Вычисляет выражение ТЕКСТ и выводит по строке на каждое значение переменной:\n"
    "X<табуляция>ЗНАЧЕНИЕ, 17 значащих цифр, либо nan, inf, -inf, либо undefined там, где\n"
    "выражение не определено. ТЕКСТ \"-\" читается из стандартного ввода. ТЕКСТ длиннее\n"
    "4194304 символов (4 МиБ) не вычисляется: сообщение и код 1; со стандартного ввода читается\n"
    "не больше, чем нужно, чтобы это узнать.\n"
    "\n"
    "  --var ИМЯ                  имя переменной (по умолчанию x)\n"
    "  --checked                  сначала проверить ТЕКСТ и вычислять его нормальную форму;\n"
    "                             неверный ТЕКСТ - сообщение и код 1, как у check\n"
    "  --at X                     значение переменной; можно повторять (по умолчанию 0)\n"
    "  --range НАЧАЛО КОНЕЦ ШАГ   значения от НАЧАЛА до КОНЦА, прибавляя ШАГ, как их берёт\n"
    "                             график: сумма, превысившая КОНЕЦ меньше чем на тысячную\n"
    "                             ШАГА, берётся равной КОНЦУ\n"
    "  --help                     эта справка\n";

// The longest TEXT evaluated: sixty-four times what the checker takes, so that texts the checker
// refuses can still be studied, while a runaway input costs at most a few hundred megabytes.
constexpr std::size_t MAX_EVAL_LENGTH = std::size_t{4} << 20;

std::string FormatValue(double value) {
    // Seventeen significant digits are enough to tell any two doubles apart, so the printed number
    // reads back as the same value.
    return FormatSignificant(value, 17);
}

}  // namespace

int RunEval(int argc, char** argv) {
    std::string variable = "x";
    bool checked = false;
    std::vector<double> points;
    bool haveRange = false;
    double range[3] = {0.0, 0.0, 0.0};
    int exitCode = EXIT_OK;
    const auto readVariable = [&](const char* value, std::string& message) {
        return ArgumentToCp1251(value, variable, message);
    };
    // The assignment doubles as the result: it yields true, which tells ParseOptions that the
    // option was accepted.
    const auto readChecked = [&](const char*, std::string&) { return checked = true; };
    const auto readPoint = [&](const char* value, std::string& message) {
        double x = 0.0;
        if (!ParseDouble(value, x)) {
            message = std::string("не число: ") + value;
            return false;
        }
        // Points keep the order of the command line, and repeated values are printed repeatedly.
        points.push_back(x);
        return true;
    };
    // --range takes three values: its own and the next two arguments.
    const auto readRange = [&](const char* value, std::string& message) {
        // At this moment optind is already past the option's own value. For "--range 0 1 0.5 x"
        // value is "0" and optind stands at "1", so two more elements must exist from there on.
        if (optind + 1 >= argc) {
            message = "нужны три числа: НАЧАЛО КОНЕЦ ШАГ";
            return false;
        }
        const char* values[3] = {value, argv[optind], argv[optind + 1]};
        for (int i = 0; i < 3; ++i) {
            if (!ParseDouble(values[i], range[i])) {
                message = std::string("не число: ") + values[i];
                return false;
            }
        }
        // Steps over END and STEP. Otherwise getopt would take them for further arguments, or for
        // options when they are negative, as in "--range -5 -1 1".
        optind += 2;
        return haveRange = true;
    };
    if (!ParseOptions(argc, argv, "eval", HELP,
                      {{"var", true, readVariable},
                       {"checked", false, readChecked},
                       {"at", true, readPoint},
                       {"range", true, readRange}},
                      exitCode)) {
        return exitCode;
    }
    if (argc - optind != 1) {
        return UsageError("eval", argc - optind == 0 ? "не задан ТЕКСТ" : "задано больше одного ТЕКСТА");
    }
    // Has to come before the loop over the range, which ends when t passes END. A step too small
    // to change t would never get there: 1e16 + 1 is 1e16 again in a double.
    if (haveRange && !StepCanAdvance(range[0], range[1], range[2])) {
        return UsageError("eval",
                          "--range: ШАГ должен быть положительным и менять значение переменной "
                          "на всём промежутке");
    }
    std::string text;
    exitCode = ReadTextArgument("eval", argv[optind], MAX_EVAL_LENGTH, text);
    if (exitCode != EXIT_OK) {
        return exitCode;
    }
    // Covers both sources: an argument arrives whole, over-long standard input arrives as 4194305
    // characters. Exactly 4194304 are still evaluated.
    if (text.size() > MAX_EVAL_LENGTH) {
        return Failure("eval", "ТЕКСТ длиннее " + FormatInt(static_cast<long long>(MAX_EVAL_LENGTH)) +
                                   " символов не вычисляется");
    }
    if (checked) {
        CStderrMessageSink messages;
        if (!CheckExpression(text, variable, messages)) {
            return EXIT_FAILED;
        }
    }
    // Zero is the default when neither option was given; with --range alone it would add an
    // unwanted line.
    if (points.empty() && !haveRange) {
        points.push_back(0.0);
    }

    std::string out;
    const auto print = [&](double x) {
        double value = 0.0;
        const bool defined = EvaluateExpression(x, text, value, variable);
        out = FormatValue(x);
        out += '\t';
        // "undefined" comes from the returned flag, not from the number: a nan or an infinity that
        // counts as defined is printed as such.
        out += defined ? FormatValue(value) : "undefined";
        out += '\n';
        std::cout << out;
    };
    // The --at points come before the range, whichever was typed first.
    for (const double x : points) {
        print(x);
    }
    if (haveRange) {
        // NextSample pulls a sum just past END back to END. From 0 to 0.3 by 0.1 the third sum is
        // 0.30000000000000004, which would fail this test and lose the last point; taken as 0.3 it
        // is printed, and the next sum ends the loop.
        for (double t = range[0]; t <= range[1]; t = NextSample(t, range[2], range[1])) {
            print(t);
        }
    }
    return EXIT_OK;
}
