#pragma once

#include <cstddef>

// The five benchmark formulas written in C++; each fills out[i] for xs[i], i < count. One source,
// compiled twice:
// - HAND_WRITTEN_FORMULAS without the builtins of pow, sin and cos, so that every pow, sin and cos
//   is a real library call, as the engine makes them one by one;
// - NATIVE_FORMULAS as a user compiles them: plain -O2, glibc's libm and GCC's usual builtins
//   (pow(x, 2.0) becomes x*x, sin and cos of one x one sincos call).
using HandWrittenFormula = void (*)(const double* xs, std::size_t count, double* out);

extern const HandWrittenFormula HAND_WRITTEN_FORMULAS[5];
extern const HandWrittenFormula NATIVE_FORMULAS[5];
