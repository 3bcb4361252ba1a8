#pragma once

#include <climits>
#include <cmath>
#include <limits>

// The arithmetic of the 22 operator rows, one functor per row. The text evaluator (ApplyOperator)
// and the compiled form both call these, so the two give the same bits for the same operands.
// Each Apply returns the row's value and sets failed when the row's failure condition holds; the
// value is then meaningless but harmless (no trap, no undefined behaviour).
namespace rows {

// pi/2 as the rows compute it, 2 * arctan 1.
inline const double kHalfPi = 2.0 * std::atan(1.0);
inline const double kLn10 = std::log(10.0);

// A NaN's sign and payload depend on which operand the processor happened to take, and the compiler
// may swap the operands of + and *; results therefore leave the evaluator as the one quiet NaN.
inline double CanonicalResult(double value) {
    return std::isnan(value) ? std::numeric_limits<double>::quiet_NaN() : value;
}

// The even-root rule of "^": with q = 1/b, a base that is not >= 0 fails when q is an even integer
// that fits 32 bits (exponents 1/2, 1/4, -1/2, ..., and b = +-inf where q is 0).
inline bool EvenRootOfNegative(double a, double b) {
    const double q = 1.0 / b;
    if (!(q >= static_cast<double>(INT_MIN) && q <= static_cast<double>(INT_MAX))) {
        return false;
    }
    const int n = static_cast<int>(q);
    return n == q && n % 2 == 0 && !(a >= 0);
}

// The standard power function, with exact short cuts where they give the correctly rounded result
// (pow itself may be an ulp off): x^2 = x*x, x^1 = x, x^0 = 1, x^-1 = 1/x, x^0.5 = sqrt x (pow
// gives +0 for a base of -0, sqrt would keep the sign).
inline double PowerValue(double a, double b) {
    if (b == 2.0) {
        return a * a;
    }
    if (b == 1.0) {
        return a;
    }
    if (b == 0.0) {
        return 1.0;
    }
    if (b == -1.0) {
        return 1.0 / a;
    }
    if (b == 0.5) {
        return a == 0.0 ? 0.0 : std::sqrt(a);
    }
    return std::pow(a, b);
}

inline double Power(double a, double b, bool& failed) {
    failed |= EvenRootOfNegative(a, b);
    return PowerValue(a, b);
}

inline double Divide(double a, double b, bool& failed) {
    failed |= b == 0.0 || std::isnan(b);
    return a / b;
}

struct Add {
    static constexpr bool kCanFail = false;
    static double Apply(double a, double b, bool&) { return a + b; }
};
struct Subtract {
    static constexpr bool kCanFail = false;
    static double Apply(double a, double b, bool&) { return a - b; }
};
struct Multiply {
    static constexpr bool kCanFail = false;
    static double Apply(double a, double b, bool&) { return a * b; }
};
struct Div {
    static constexpr bool kCanFail = true;
    static double Apply(double a, double b, bool& failed) { return Divide(a, b, failed); }
};
struct Pow {
    static constexpr bool kCanFail = true;
    static double Apply(double a, double b, bool& failed) { return Power(a, b, failed); }
};
struct Arctg {
    static constexpr bool kCanFail = false;
    static double Apply(double a, double b, bool&) { return a * std::atan(b); }
};
struct Arcctg {
    static constexpr bool kCanFail = false;
    static double Apply(double a, double b, bool&) { return a * (kHalfPi - std::atan(b)); }
};
struct Ch {
    static constexpr bool kCanFail = false;
    static double Apply(double a, double b, bool&) { return a * std::cosh(b); }
};
struct Sh {
    static constexpr bool kCanFail = false;
    static double Apply(double a, double b, bool&) { return a * std::sinh(b); }
};
struct Cth {
    static constexpr bool kCanFail = true;
    static double Apply(double a, double b, bool& failed) { return a * Divide(1.0, std::tanh(b), failed); }
};
struct Th {
    static constexpr bool kCanFail = false;
    static double Apply(double a, double b, bool&) { return a * std::tanh(b); }
};
struct Arccos {
    static constexpr bool kCanFail = true;
    static double Apply(double a, double b, bool& failed) {
        failed |= !(b >= -1.0 && b <= 1.0);
        return a * std::acos(b);
    }
};
struct Arcsin {
    static constexpr bool kCanFail = true;
    static double Apply(double a, double b, bool& failed) {
        failed |= !(b >= -1.0 && b <= 1.0);
        return a * std::asin(b);
    }
};
struct Sin {
    static constexpr bool kCanFail = false;
    static double Apply(double a, double b, bool&) { return a * std::sin(b); }
};
struct Cos {
    static constexpr bool kCanFail = false;
    static double Apply(double a, double b, bool&) { return a * std::cos(b); }
};
struct Ctg {
    static constexpr bool kCanFail = true;
    static double Apply(double a, double b, bool& failed) { return a * Divide(1.0, std::tan(b), failed); }
};
struct Tg {
    static constexpr bool kCanFail = false;
    static double Apply(double a, double b, bool&) { return a * std::tan(b); }
};
struct Ln {
    static constexpr bool kCanFail = true;
    static double Apply(double a, double b, bool& failed) {
        failed |= !(b > 0.0);
        return a * std::log(b);
    }
};
struct Lg {
    static constexpr bool kCanFail = true;
    static double Apply(double a, double b, bool& failed) { return a * Ln::Apply(1.0, b, failed) / kLn10; }
};
struct Exp {
    static constexpr bool kCanFail = false;
    static double Apply(double a, double b, bool&) { return a * std::exp(b); }
};
struct Abs {
    static constexpr bool kCanFail = false;
    static double Apply(double a, double b, bool&) { return a * std::fabs(b); }
};
struct Sqrt {
    static constexpr bool kCanFail = true;
    static double Apply(double a, double b, bool& failed) { return a * Power(b, 0.5, failed); }
};

// Calls f.template operator()<Row>() for the row of a table index 0..21; false for any other index.
template <class F>
bool Dispatch(int index, F&& f) {
    switch (index) {
        case 0:
            f.template operator()<Add>();
            return true;
        case 1:
            f.template operator()<Subtract>();
            return true;
        case 2:
            f.template operator()<Multiply>();
            return true;
        case 3:
            f.template operator()<Div>();
            return true;
        case 4:
            f.template operator()<Pow>();
            return true;
        case 5:
            f.template operator()<Arctg>();
            return true;
        case 6:
            f.template operator()<Arcctg>();
            return true;
        case 7:
            f.template operator()<Ch>();
            return true;
        case 8:
            f.template operator()<Sh>();
            return true;
        case 9:
            f.template operator()<Cth>();
            return true;
        case 10:
            f.template operator()<Th>();
            return true;
        case 11:
            f.template operator()<Arccos>();
            return true;
        case 12:
            f.template operator()<Arcsin>();
            return true;
        case 13:
            f.template operator()<Sin>();
            return true;
        case 14:
            f.template operator()<Cos>();
            return true;
        case 15:
            f.template operator()<Ctg>();
            return true;
        case 16:
            f.template operator()<Tg>();
            return true;
        case 17:
            f.template operator()<Ln>();
            return true;
        case 18:
            f.template operator()<Lg>();
            return true;
        case 19:
            f.template operator()<Exp>();
            return true;
        case 20:
            f.template operator()<Abs>();
            return true;
        case 21:
            f.template operator()<Sqrt>();
            return true;
        default:
            return false;
    }
}

}  // namespace rows
