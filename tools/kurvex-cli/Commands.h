#pragma once

// One entry point per subcommand: argv[0] is "kurvex-cli NAME", the rest its arguments.
// Each returns the process's exit code.
int RunCheck(int argc, char** argv);
int RunEval(int argc, char** argv);
int RunInfo(int argc, char** argv);
int RunBuild(int argc, char** argv);
int RunTrace(int argc, char** argv);
int RunAnalyze(int argc, char** argv);
int RunDerive(int argc, char** argv);
