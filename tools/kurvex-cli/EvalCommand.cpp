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

constexpr const char* kHelp =
    "Использование: kurvex-cli eval [--var ИМЯ] [--checked] [--at X]... [--range НАЧАЛО КОНЕЦ ШАГ] [--] "
    "ТЕКСТ\n"
    "\n"
    "Вычисляет выражение ТЕКСТ и выводит по строке на каждое значение переменной:\n"
    "X<табуляция>ЗНАЧЕНИЕ, 17 значащих цифр, либо nan, inf, -inf, либо undefined там, где\n"
    "выражение не определено. ТЕКСТ \"-\" читается из стандартного ввода.\n"
    "\n"
    "  --var ИМЯ                  имя переменной (по умолчанию x)\n"
    "  --checked                  сначала проверить ТЕКСТ и вычислять его нормальную форму;\n"
    "                             неверный ТЕКСТ - сообщение и код 1, как у check\n"
    "  --at X                     значение переменной; можно повторять (по умолчанию 0)\n"
    "  --range НАЧАЛО КОНЕЦ ШАГ   значения от НАЧАЛА, пока не больше КОНЦА, прибавляя ШАГ\n"
    "  --help                     эта справка\n";

std::string FormatValue(double value) {
    return FormatSignificant(value, 17);
}

}  // namespace

int RunEval(int argc, char** argv) {
    static const option kOptions[] = {
        {"var", required_argument, nullptr, 'v'}, {"checked", no_argument, nullptr, 'c'},
        {"at", required_argument, nullptr, 'a'},  {"range", required_argument, nullptr, 'r'},
        {"help", no_argument, nullptr, 'h'},      {nullptr, 0, nullptr, 0},
    };
    std::string variable = "x";
    std::string message;
    bool checked = false;
    std::vector<double> points;
    bool haveRange = false;
    double range[3] = {0.0, 0.0, 0.0};
    opterr = 0;
    for (int c; (c = getopt_long(argc, argv, ":", kOptions, nullptr)) != -1;) {
        switch (c) {
            case 'v':
                if (!ArgumentToCp1251(optarg, variable, message)) {
                    return UsageError("eval", "--var: " + message);
                }
                break;
            case 'c':
                checked = true;
                break;
            case 'a': {
                double x = 0.0;
                if (!ParseDouble(optarg, x)) {
                    return UsageError("eval", std::string("--at: не число: ") + optarg);
                }
                points.push_back(x);
                break;
            }
            case 'r': {
                // --range takes three values: optarg and the next two arguments.
                if (optind + 1 >= argc) {
                    return UsageError("eval", "--range: нужны три числа: НАЧАЛО КОНЕЦ ШАГ");
                }
                const char* values[3] = {optarg, argv[optind], argv[optind + 1]};
                for (int i = 0; i < 3; ++i) {
                    if (!ParseDouble(values[i], range[i])) {
                        return UsageError("eval", std::string("--range: не число: ") + values[i]);
                    }
                }
                optind += 2;
                haveRange = true;
                break;
            }
            case 'h':
                std::cout << kHelp;
                return EXIT_OK;
            case ':':
                return UsageError("eval", std::string("у параметра ") + argv[optind - 1] + " нет значения");
            default:
                return UsageError("eval", std::string("неизвестный параметр ") + argv[optind - 1]);
        }
    }
    if (argc - optind != 1) {
        return UsageError("eval", argc - optind == 0 ? "не задан ТЕКСТ" : "задано больше одного ТЕКСТА");
    }
    if (haveRange && !StepCanAdvance(range[0], range[1], range[2])) {
        return UsageError("eval",
                          "--range: ШАГ должен быть положительным и менять значение переменной "
                          "на всём промежутке");
    }
    std::string text;
    if (!ReadTextArgument(argv[optind], text, message)) {
        return UsageError("eval", message);
    }
    if (checked) {
        CStderrMessageSink messages;
        if (!CheckExpression(text, variable, messages)) {
            return EXIT_FAILED;
        }
    }
    if (points.empty() && !haveRange) {
        points.push_back(0.0);
    }

    std::string out;
    const auto print = [&](double x) {
        double value = 0.0;
        const bool defined = EvaluateExpression(x, text, value, variable);
        out = FormatValue(x);
        out += '\t';
        out += defined ? FormatValue(value) : "undefined";
        out += '\n';
        std::cout << out;
    };
    for (const double x : points) {
        print(x);
    }
    if (haveRange) {
        for (double t = range[0]; t <= range[1]; t += range[2]) {
            print(t);
        }
    }
    return EXIT_OK;
}
