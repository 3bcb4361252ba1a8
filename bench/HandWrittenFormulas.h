#pragma once

#include <cstddef>

// The five benchmark formulas written in C++, compiled without builtins so that every pow, sin and
// cos is a real library call, as in the engine. Each fills out[i] for xs[i], i < count.
using HandWrittenFormula = void (*)(const double* xs, std::size_t count, double* out);

extern const HandWrittenFormula HAND_WRITTEN_FORMULAS[5];
