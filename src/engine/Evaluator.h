#pragma once

#include <string_view>

// The value of an expression text for one value x of its variable. Reads the text afresh at every
// call: for many samples of one text, CCompiledExpression gives the same results far faster.
// Returns false when a table entry fails below (division by zero, an even root of a negative
// number, arcsin or arccos outside -1..1, ln or lg of a number that is not positive); result is
// then not written. A NaN result is always the same quiet NaN. Works on any text; no limit on its length or
// nesting.
bool EvaluateExpression(double x, std::string_view text, double& result, std::string_view variable);
