// kurvex-cli: the Qt-free core of Kurvex from the command line.
#include <cstring>
#include <iostream>
#include <string_view>

#include "CliSupport.h"
#include "Commands.h"

namespace {

struct Command {
    std::string_view name;
    int (*run)(int, char**);
    std::string_view summary;
};

constexpr Command kCommands[] = {
    {"check", RunCheck, "проверить выражение и вывести его нормальную форму"},
    {"eval", RunEval, "вычислить выражение при значениях переменной"},
    {"info", RunInfo, "вывести документ .kvx в виде JSON"},
    {"build", RunBuild, "записать документ .kvx по его описанию в JSON"},
    {"trace", RunTrace, "вывести в виде JSON то, что рисуется на листе"},
};

void PrintHelp(std::ostream& out) {
    out << "Использование: kurvex-cli КОМАНДА [ПАРАМЕТРЫ]\n\nКоманды:\n";
    for (const Command& command : kCommands) {
        out << "  " << command.name << std::string(10 - command.name.size(), ' ') << command.summary << "\n";
    }
    out << "\nСправка по команде: kurvex-cli КОМАНДА --help\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintHelp(std::cerr);
        return EXIT_USAGE;
    }
    const std::string_view name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintHelp(std::cout);
        return EXIT_OK;
    }
    for (const Command& command : kCommands) {
        if (command.name == name) {
            return command.run(argc - 1, argv + 1);
        }
    }
    std::cerr << "kurvex-cli: неизвестная команда \"" << name << "\"\n";
    PrintHelp(std::cerr);
    return EXIT_USAGE;
}
