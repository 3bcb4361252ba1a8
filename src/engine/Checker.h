#pragma once

#include <cstddef>
#include <string>

class CMessageSink;

// Texts longer than this, or splitting deeper than this, are refused with a message of their own:
// the check copies each part it splits, so its work grows with length times depth. The evaluator
// and the compiled form have no such limits.
inline constexpr std::size_t MAX_CHECKED_LENGTH = 65536;
inline constexpr int MAX_CHECKED_DEPTH = 2000;

// Decides whether text is a well-formed expression in the variable and, if so, rewrites it into the
// form the evaluator is built for: lower case, no blanks, "0" before a unary sign, "*" written out
// for implicit products, at most one pair of brackets around a compound part, none around a number
// or the variable. On failure the first error found goes to messages (exactly one message) and text
// is left unchanged.
bool CheckExpression(std::string& text, const std::string& variable, CMessageSink& messages);
