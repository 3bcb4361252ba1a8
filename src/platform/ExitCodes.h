#pragma once

// The exit codes of both programs, kurvex and kurvex-cli.
inline constexpr int EXIT_OK = 0;
inline constexpr int EXIT_FAILED = 1;  // the input was read but refused, or the output could not be written
inline constexpr int EXIT_USAGE = 2;   // bad arguments
