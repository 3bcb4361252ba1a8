/*
 * Finds a root or a minimum of a function of one variable by Brent's two methods. Each loop tries
 * a fast interpolated step and falls back to bisection or golden section when that step is not
 * clearly good. The root finder takes the values at the ends from its caller, while the minimiser
 * needs none. Both keep their state in local variables and call the function once per step.
 */
#include "analysis/BrentMethod.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double EPS = std::numeric_limits<double>::epsilon();
constexpr int MAX_ITERATIONS = 400;  // bisection alone needs at most about 70 for the widths used

// Zero and NaN have no sign here, so an end where f is 0 still counts as a bracket.
bool SameSign(double a, double b) {
    return (a > 0.0 && b > 0.0) || (a < 0.0 && b < 0.0);
}

}  // namespace

CBrentRoot BrentRoot(const CPartialFunction& f, double a, double b, double fa, double fb) {
    CBrentRoot result;
    const double absoluteTolerance = 1e-20 * std::fabs(b - a);
    // b is the best point, a the previous one, and c the end across the root from b. d is the last
    // step and e the one before it.
    double c = a;
    double fc = fa;
    double d = b - a;
    double e = d;
    for (int iteration = 0; iteration < MAX_ITERATIONS; ++iteration) {
        // The new b landed on c's side, so the previous point a, which has the other sign, becomes
        // the far end.
        if (SameSign(fb, fc)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        // Keeps the smaller |f| at b. It also leaves a equal to c, so the next interpolation is a
        // secant.
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const double tolerance = 2.0 * EPS * std::fabs(b) + 0.5 * absoluteTolerance;
        const double half = 0.5 * (c - b);
        if (std::fabs(half) <= tolerance || fb == 0.0) {
            break;
        }
        if (std::fabs(e) >= tolerance && std::fabs(fa) > std::fabs(fb)) {
            const double s = fb / fa;
            double p = 0.0;
            double q = 0.0;
            // Two distinct points allow only a secant. For x^2-2 on [1, 2] the swap gives b = 1, s
            // = -0.5, p = -0.5 and q = 1.5, hence a step of 1/3 to 1.3333.
            if (a == c) {
                p = 2.0 * half * s;
                q = 1.0 - s;
            } else {
                const double qa = fa / fc;
                const double r = fb / fc;
                p = s * (2.0 * half * qa * (qa - r) - (b - a) * (r - 1.0));
                q = (qa - 1.0) * (r - 1.0) * (s - 1.0);
            }
            // The step is -p/q; the sign moves into q so that p is not negative in the test below.
            if (p > 0.0) {
                q = -q;
            } else {
                p = -p;
            }
            // Accepts a step that goes towards c, less than three quarters of the way, and is
            // under half the step before last.
            if (2.0 * p < std::min(3.0 * half * q - std::fabs(tolerance * q), std::fabs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = half;
                e = d;
            }
        } else {
            d = half;
            e = d;
        }
        a = b;
        fa = fb;
        // Moves at least the tolerance towards c, so the bracket keeps closing.
        b += std::fabs(d) > tolerance ? d : std::copysign(tolerance, half);
        if (!f(b, fb) || std::isnan(fb)) {
            result.m_dX = b;
            return result;
        }
    }
    result.m_bFound = true;
    result.m_dX = b;
    result.m_dValue = fb;
    result.m_dOtherX = c;
    result.m_dOtherValue = fc;
    return result;
}

CBrentMinimum BrentMinimum(const CPartialFunction& f, double a, double b) {
    const auto value = [&](double x) {
        double y = 0.0;
        return f(x, y) && !std::isnan(y) ? y : std::numeric_limits<double>::infinity();
    };
    const double golden = 0.5 * (3.0 - std::sqrt(5.0));
    const double relative = std::sqrt(EPS);
    const double absoluteTolerance = 1e-20 * std::fabs(b - a);
    // x is the best point, w the second best and v the earlier w.
    double x = a + golden * (b - a);
    double w = x;
    double v = x;
    double fx = value(x);
    double fw = fx;
    double fv = fx;
    double d = 0.0;
    double e = 0.0;
    for (int iteration = 0; iteration < MAX_ITERATIONS; ++iteration) {
        const double middle = 0.5 * (a + b);
        const double tolerance = relative * std::fabs(x) + absoluteTolerance / 3.0;
        const double tolerance2 = 2.0 * tolerance;
        // True once both ends lie within tolerance2 of x.
        if (std::fabs(x - middle) <= tolerance2 - 0.5 * (b - a)) {
            break;
        }
        bool bGoldenStep = true;
        if (std::fabs(e) > tolerance) {
            double r = (x - w) * (fx - fv);
            double q = (x - v) * (fx - fw);
            double p = (x - v) * q - (x - w) * r;
            q = 2.0 * (q - r);
            if (q > 0.0) {
                p = -p;
            }
            q = std::fabs(q);
            r = e;
            e = d;
            // An infinite value at x, w or v makes p infinite or NaN, so this fails and a golden
            // step follows.
            if (std::fabs(p) < std::fabs(0.5 * q * r) && p > q * (a - x) && p < q * (b - x)) {
                d = p / q;
                const double u = x + d;
                if (u - a < tolerance2 || b - u < tolerance2) {
                    d = std::copysign(tolerance, middle - x);
                }
                bGoldenStep = false;
            }
        }
        if (bGoldenStep) {
            // Steps into the larger part: on [0, 1] from 0.382, e = 0.618 and d = 0.236, so u =
            // 0.618.
            e = x >= middle ? a - x : b - x;
            d = golden * e;
        }
        const double u = std::fabs(d) >= tolerance ? x + d : x + std::copysign(tolerance, d);
        const double fu = value(u);
        // A better u makes the old x an end; a worse u becomes an end itself. Either way x stays
        // inside.
        if (fu <= fx) {
            (u >= x ? a : b) = x;
            v = w;
            fv = fw;
            w = x;
            fw = fx;
            x = u;
            fx = fu;
        } else {
            (u < x ? a : b) = u;
            if (fu <= fw || w == x) {
                v = w;
                fv = fw;
                w = u;
                fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u;
                fv = fu;
            }
        }
    }
    CBrentMinimum result;
    result.m_bFound = std::isfinite(fx) || fx < 0.0;
    result.m_dX = x;
    result.m_dValue = fx;
    return result;
}
