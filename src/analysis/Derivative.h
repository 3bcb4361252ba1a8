#pragma once

#include <cstddef>
#include <string>

// The longest derivative written, the longest text kurvex-cli eval reads: each part's derivative is
// written once, but the parts it is made of are copied into it, so a text nested n deep can have a
// derivative of about n/2 times its length.
inline constexpr std::size_t MAX_DERIVATIVE_LENGTH = std::size_t{4} << 20;

// The derivative of an expression text, as a text of the same language.
struct CDerivativeResult {
    bool m_bOk = false;
    std::string m_strText;     // the derivative (Windows-1251, like the text it came from)
    std::string m_strMessage;  // the checker's message (UTF-8) when the text is not well formed
};

// Checks text in variable (lower-cased first, as the drawing does) and differentiates the normal
// form the checker writes, split as the evaluator splits it. The result is a text the checker
// accepts and the evaluator reads as f': every row of the operator table is covered, a function's
// multiplier by the product rule, a power with the variable in its exponent by a^b*(b'*lna+b*a'/a).
// Only what is plainly redundant is left out (0*u, 1*u, u*1, u+0, u-0, u^1); nothing else is
// folded. A part that is a "-" or "/" operand of its own kind is bracketed on either side, so the
// text means the same whether such chains group to the left or to the right. Where f is not
// differentiable (abs at 0) the derivative fails there as the evaluator fails. A derivative longer
// than MAX_DERIVATIVE_LENGTH is refused with a message.
CDerivativeResult DeriveExpression(const std::string& text, const std::string& variable);
