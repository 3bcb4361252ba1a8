#pragma once

#include <functional>
#include <string>

// The evaluator and the checker exactly as their rules read, for testing the real ones against.

// FindTopLevelOperator as its rule reads: each name in table order; its occurrences from the left,
// but for "/" from the right, and for "-" first those that subtract from the right, then all of
// them from the left; the first occurrence with as many "(" as ")" from the start of the text up
// to it splits.
int LiteralFindTopLevelOperator(const std::string& text, int& index);

// The evaluator exactly as its rules read, for testing the real one against: recursive, copying
// every part, FindTopLevelOperator called afresh at every level. Quadratic and deep on long texts,
// so tests give it short ones only.
bool ReferenceEvaluate(double x, std::string text, double& result, const std::string& variable);

// The checker exactly as its rules read: every level copies its part, lower-cases and trims it,
// strips all enclosing brackets, counts the brackets, splits, or inserts one "*" and checks the
// whole part again. The right part of a "-" that splits at "+" or "-" is put in brackets, and so is
// a function's argument where a name would straddle the two. Returns true with the normal form in text, or false with the one message.
// The same length and depth limits as the real checker.
bool ReferenceCheck(std::string& text, const std::string& variable, std::string& message);

// The literal engine copies strings at every level and needs far more stack than the real one
// (under AddressSanitizer more than a main thread has, even for texts of a few hundred bytes):
// runs work on a thread of its own with a 512 MiB stack and waits for it.
void RunOnLargeStack(const std::function<void()>& work);
