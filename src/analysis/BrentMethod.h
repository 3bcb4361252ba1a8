#pragma once

#include <functional>

// A function of one variable that may have no value at a point (false; y is then not used).
using CPartialFunction = std::function<bool(double x, double& y)>;

// What Brent's root finder ends with: the last bracket, its end with the smaller |f| first.
struct CBrentRoot {
    bool m_bFound = false;  // false when f had no value (or NaN) at a point tried; m_dX is then that point
    double m_dX = 0.0;
    double m_dValue = 0.0;
    double m_dOtherX = 0.0;  // the other end of the last bracket, where f has the other sign
    double m_dOtherValue = 0.0;
};

// Brent's method (inverse quadratic interpolation, secant and bisection; never leaves its bracket)
// on [a, b], where fa = f(a) and fb = f(b) have opposite signs. Stops when f is 0 or the bracket is
// a few ulp wide (or 1e-20 of its first width, near 0).
CBrentRoot BrentRoot(const CPartialFunction& f, double a, double b, double fa, double fb);

struct CBrentMinimum {
    bool m_bFound = false;  // false when f had a value nowhere it was tried
    double m_dX = 0.0;
    double m_dValue = 0.0;
};

// Brent's minimiser (golden section and parabolic steps) on [a, b]; a point without a value counts
// as +infinity. x to about 1.5e-8 relative, so the value is as exact as f's near a smooth minimum.
CBrentMinimum BrentMinimum(const CPartialFunction& f, double a, double b);
