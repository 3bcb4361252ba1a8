#pragma once

#include <climits>
#include <cmath>
#include <cstddef>
#include <limits>
#include <tuple>
#include <utility>

#include "engine/Operators.h"

// The arithmetic of the operator rows, one class per row of OperatorRow. The text evaluator (ApplyOperator)
// and the compiled form both call these, so the two give the same bits for the same operands.
// Each Apply returns the row's value and sets failed when the row's failure condition holds; the
// value is then meaningless but harmless (no trap, no undefined behaviour).
namespace rows {

// pi/2 as the rows compute it, 2 * arctan 1.
inline const double HALF_PI = 2.0 * std::atan(1.0);
inline const double LN_10 = std::log(10.0);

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
// gives +0 for a base of -0, where sqrt keeps the sign: adding +0 turns -0 into +0 and leaves every
// other value as it is, without a branch, so a loop of square roots runs two at a time).
// Whether PowerValue takes one of its short cuts for the exponent b (else its value is pow's); the
// two lists must stay the same.
inline bool PowerTakesShortCut(double b) {
    return b == 2.0 || b == 1.0 || b == 0.0 || b == -1.0 || b == 0.5;
}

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
        return std::sqrt(a) + 0.0;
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

struct CAdd {
    static constexpr OperatorRow ROW = OP_ADD;
    static constexpr bool CAN_FAIL = false;
    static double Apply(double a, double b, bool&) { return a + b; }
};
struct CSubtract {
    static constexpr OperatorRow ROW = OP_SUBTRACT;
    static constexpr bool CAN_FAIL = false;
    static double Apply(double a, double b, bool&) { return a - b; }
};
struct CMultiply {
    static constexpr OperatorRow ROW = OP_MULTIPLY;
    static constexpr bool CAN_FAIL = false;
    static double Apply(double a, double b, bool&) { return a * b; }
};
struct CDivide {
    static constexpr OperatorRow ROW = OP_DIVIDE;
    static constexpr bool CAN_FAIL = true;
    static double Apply(double a, double b, bool& failed) { return Divide(a, b, failed); }
};
struct CPower {
    static constexpr OperatorRow ROW = OP_POWER;
    static constexpr bool CAN_FAIL = true;
    static double Apply(double a, double b, bool& failed) { return Power(a, b, failed); }
};
struct CArctg {
    static constexpr OperatorRow ROW = OP_ARCTG;
    static constexpr bool CAN_FAIL = false;
    static double Apply(double a, double b, bool&) { return a * std::atan(b); }
};
struct CArcctg {
    static constexpr OperatorRow ROW = OP_ARCCTG;
    static constexpr bool CAN_FAIL = false;
    static double Apply(double a, double b, bool&) { return a * (HALF_PI - std::atan(b)); }
};
struct CCh {
    static constexpr OperatorRow ROW = OP_CH;
    static constexpr bool CAN_FAIL = false;
    static double Apply(double a, double b, bool&) { return a * std::cosh(b); }
};
struct CSh {
    static constexpr OperatorRow ROW = OP_SH;
    static constexpr bool CAN_FAIL = false;
    static double Apply(double a, double b, bool&) { return a * std::sinh(b); }
};
struct CCth {
    static constexpr OperatorRow ROW = OP_CTH;
    static constexpr bool CAN_FAIL = true;
    static double Apply(double a, double b, bool& failed) { return a * Divide(1.0, std::tanh(b), failed); }
};
struct CTh {
    static constexpr OperatorRow ROW = OP_TH;
    static constexpr bool CAN_FAIL = false;
    static double Apply(double a, double b, bool&) { return a * std::tanh(b); }
};
struct CArccos {
    static constexpr OperatorRow ROW = OP_ARCCOS;
    static constexpr bool CAN_FAIL = true;
    static double Apply(double a, double b, bool& failed) {
        failed |= !(b >= -1.0 && b <= 1.0);
        return a * std::acos(b);
    }
};
struct CArcsin {
    static constexpr OperatorRow ROW = OP_ARCSIN;
    static constexpr bool CAN_FAIL = true;
    static double Apply(double a, double b, bool& failed) {
        failed |= !(b >= -1.0 && b <= 1.0);
        return a * std::asin(b);
    }
};
struct CSin {
    static constexpr OperatorRow ROW = OP_SIN;
    static constexpr bool CAN_FAIL = false;
    static double Apply(double a, double b, bool&) { return a * std::sin(b); }
};
struct CCos {
    static constexpr OperatorRow ROW = OP_COS;
    static constexpr bool CAN_FAIL = false;
    static double Apply(double a, double b, bool&) { return a * std::cos(b); }
};
struct CCtg {
    static constexpr OperatorRow ROW = OP_CTG;
    static constexpr bool CAN_FAIL = true;
    static double Apply(double a, double b, bool& failed) { return a * Divide(1.0, std::tan(b), failed); }
};
struct CTg {
    static constexpr OperatorRow ROW = OP_TG;
    static constexpr bool CAN_FAIL = false;
    static double Apply(double a, double b, bool&) { return a * std::tan(b); }
};
struct CLn {
    static constexpr OperatorRow ROW = OP_LN;
    static constexpr bool CAN_FAIL = true;
    static double Apply(double a, double b, bool& failed) {
        failed |= !(b > 0.0);
        return a * std::log(b);
    }
};
struct CLg {
    static constexpr OperatorRow ROW = OP_LG;
    static constexpr bool CAN_FAIL = true;
    static double Apply(double a, double b, bool& failed) { return a * CLn::Apply(1.0, b, failed) / LN_10; }
};
struct CExp {
    static constexpr OperatorRow ROW = OP_EXP;
    static constexpr bool CAN_FAIL = false;
    static double Apply(double a, double b, bool&) { return a * std::exp(b); }
};
struct CAbs {
    static constexpr OperatorRow ROW = OP_ABS;
    static constexpr bool CAN_FAIL = false;
    static double Apply(double a, double b, bool&) { return a * std::fabs(b); }
};
struct CSqrt {
    static constexpr OperatorRow ROW = OP_SQRT;
    static constexpr bool CAN_FAIL = true;
    static double Apply(double a, double b, bool& failed) { return a * Power(b, 0.5, failed); }
};

// Calls f.template operator()<Row>() for the row named by index; false for an index that names no
// row. Each case names its row twice, and the compiler checks both that the row type is the one the
// case names and that no row of OperatorRow is missing from the switch.
template <OperatorRow R, class Row, class F>
bool Call(F& f) {
    static_assert(Row::ROW == R, "a dispatch case calls another row's arithmetic");
    f.template operator()<Row>();
    return true;
}

template <class F>
bool Dispatch(int index, F&& f) {
    if (index < 0 || index >= OPERATOR_COUNT) {
        return false;
    }
    switch (static_cast<OperatorRow>(index)) {
        case OP_ADD:
            return Call<OP_ADD, CAdd>(f);
        case OP_SUBTRACT:
            return Call<OP_SUBTRACT, CSubtract>(f);
        case OP_MULTIPLY:
            return Call<OP_MULTIPLY, CMultiply>(f);
        case OP_DIVIDE:
            return Call<OP_DIVIDE, CDivide>(f);
        case OP_POWER:
            return Call<OP_POWER, CPower>(f);
        case OP_ARCTG:
            return Call<OP_ARCTG, CArctg>(f);
        case OP_ARCCTG:
            return Call<OP_ARCCTG, CArcctg>(f);
        case OP_CH:
            return Call<OP_CH, CCh>(f);
        case OP_SH:
            return Call<OP_SH, CSh>(f);
        case OP_CTH:
            return Call<OP_CTH, CCth>(f);
        case OP_TH:
            return Call<OP_TH, CTh>(f);
        case OP_ARCCOS:
            return Call<OP_ARCCOS, CArccos>(f);
        case OP_ARCSIN:
            return Call<OP_ARCSIN, CArcsin>(f);
        case OP_SIN:
            return Call<OP_SIN, CSin>(f);
        case OP_COS:
            return Call<OP_COS, CCos>(f);
        case OP_CTG:
            return Call<OP_CTG, CCtg>(f);
        case OP_TG:
            return Call<OP_TG, CTg>(f);
        case OP_LN:
            return Call<OP_LN, CLn>(f);
        case OP_LG:
            return Call<OP_LG, CLg>(f);
        case OP_EXP:
            return Call<OP_EXP, CExp>(f);
        case OP_ABS:
            return Call<OP_ABS, CAbs>(f);
        case OP_SQRT:
            return Call<OP_SQRT, CSqrt>(f);
        case OPERATOR_COUNT:
            break;
    }
    return false;
}

// Every row has its arithmetic, and the row types listed in table order name the rows 0, 1, 2, ...
using CAllRows = std::tuple<CAdd, CSubtract, CMultiply, CDivide, CPower, CArctg, CArcctg, CCh, CSh, CCth, CTh,
                            CArccos, CArcsin, CSin, CCos, CCtg, CTg, CLn, CLg, CExp, CAbs, CSqrt>;
template <std::size_t... I>
constexpr bool RowsFollowTheTable(std::index_sequence<I...>) {
    return ((std::tuple_element_t<I, CAllRows>::ROW == static_cast<int>(I)) && ...);
}
static_assert(std::tuple_size_v<CAllRows> == OPERATOR_COUNT &&
                  RowsFollowTheTable(std::make_index_sequence<OPERATOR_COUNT>{}),
              "one row type per row of OperatorRow, in the table's order");

}  // namespace rows
