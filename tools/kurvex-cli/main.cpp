// kurvex-cli: the Qt-free core of Kurvex from the command line.
#include <cstring>
#include <iostream>
#include <string_view>

#include "CliSupport.h"
#include "Commands.h"
#include "platform/FileIo.h"

namespace {

// One row of the command table. The int that m_pRun returns becomes the exit code of the process.
struct CCommand {
    std::string_view m_strName;
    int (*m_pRun)(int, char**);
    std::string_view m_strSummary;
};

// Both the help text and the dispatch in main read this table, so a new row is enough to list and
// run a command.
constexpr CCommand COMMANDS[] = {
    {"check", RunCheck, "проверить выражение и вывести его нормальную форму"},
    {"eval", RunEval, "вычислить выражение при значениях переменной"},
    {"info", RunInfo, "вывести документ .kvx в виде JSON"},
    {"build", RunBuild, "записать документ .kvx по его описанию в JSON"},
    {"trace", RunTrace, "вывести в виде JSON то, что рисуется на листе"},
    {"analyze", RunAnalyze, "найти корни, экстремумы, пересечения и интеграл графика"},
    {"derive", RunDerive, "вывести производную выражения"},
};

void PrintHelp(std::ostream& out) {
    out << "Использование: kurvex-cli КОМАНДА [ПАРАМЕТРЫ]\n\nКоманды:\n";
    for (const CCommand& command : COMMANDS) {
        // Pads names to a ten-character column: "check" gets 5 spaces, "analyze" 3. Names must not
        // exceed 10 characters, because the unsigned subtraction would wrap to a huge count.
        out << "  " << command.m_strName << std::string(10 - command.m_strName.size(), ' ')
            << command.m_strSummary << "\n";
    }
    out << "\nСправка по команде: kurvex-cli КОМАНДА --help\n";
}

}  // namespace

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    // Guards the read of argv[1] below.
    if (argc < 2) {
        PrintHelp(std::cerr);
        return EXIT_USAGE;
    }
    const std::string_view name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintHelp(std::cout);
        return EXIT_OK;
    }
    for (const CCommand& command : COMMANDS) {
        if (command.m_strName == name) {
            // Drops the program name, so the handler finds its own command name in argv[0] and its
            // parameters from argv[1].
            return command.m_pRun(argc - 1, argv + 1);
        }
    }
    std::cerr << "kurvex-cli: неизвестная команда \"" << name << "\"\n";
    PrintHelp(std::cerr);
    return EXIT_USAGE;
}
