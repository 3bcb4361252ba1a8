/*
 * Evaluates five fixed formulas over an array of samples in plain loops, as the yardstick for the
 * expression engine. Each compilation defines just one table of function pointers, chosen by
 * KURVEX_NATIVE_FORMULAS. The functions sit in an unnamed namespace, so the two object files link
 * into one program without clashing, and callers reach them through the tables alone.
 */
#include "HandWrittenFormulas.h"

#include <cmath>

namespace {

void Square(const double* xs, std::size_t count, double* out) {
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = std::pow(xs[i], 2.0);
    }
}

void SinCosPlusSquare(const double* xs, std::size_t count, double* out) {
    for (std::size_t i = 0; i < count; ++i) {
        const double x = xs[i];
        out[i] = std::sin(x) * std::cos(x) + std::pow(x, 2.0);
    }
}

void Trigonometric(const double* xs, std::size_t count, double* out) {
    for (std::size_t i = 0; i < count; ++i) {
        const double x = xs[i];
        out[i] = 2 * std::sin(x) + 3 * std::cos(2 * x) - std::pow(x, 3.0) / 7;
    }
}

void RootTimesLog(const double* xs, std::size_t count, double* out) {
    for (std::size_t i = 0; i < count; ++i) {
        const double x = xs[i];
        // Defined for every x: fabs keeps the root's argument from going negative and the + 1
        // keeps the logarithm's at 1 or more.
        out[i] = std::sqrt(std::fabs(x)) * std::log(std::pow(x, 2.0) + 1);
    }
}

void Polynomial(const double* xs, std::size_t count, double* out) {
    for (std::size_t i = 0; i < count; ++i) {
        const double x = xs[i];
        // At x = 0 this gives 2 - 0.25 - 1 + 1 = 1.75.
        out[i] = x * x - 3 * x + 2 / (x * x + 1) + std::sin(x) * 0.5 - std::cos(x) * 0.25 +
                 std::pow(x, 3.0) / 100 - std::exp(0 - x * x) + 1;
    }
}

}  // namespace

#ifdef KURVEX_NATIVE_FORMULAS
// A const at namespace scope is normally local to its file; the extern declaration in the header
// gives the table external linkage, so the include is needed.
const HandWrittenFormula NATIVE_FORMULAS[5] = {Square, SinCosPlusSquare, Trigonometric, RootTimesLog,
                                               Polynomial};
#else
const HandWrittenFormula HAND_WRITTEN_FORMULAS[5] = {Square, SinCosPlusSquare, Trigonometric, RootTimesLog,
                                                     Polynomial};
#endif
