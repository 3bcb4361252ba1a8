/*
 * Runs the expression checker over a table of typed texts and compares what it leaves behind:
 * either the text rewritten in its normal form, or one message with the text untouched. The small
 * builders put together the expected messages, which are compared whole. Every accepted text is
 * then evaluated at a few points, so a rewriting that the evaluators read differently is caught as
 * well. The last column names the variable, which is what lets the same rules serve plain number
 * boxes.
 */
#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "EvaluationCheck.h"
#include "engine/Checker.h"
#include "platform/CollectingMessageSink.h"

namespace {

// Ends with an opening quote; each builder below adds the quoted part and the closing quote.
const std::string MESSAGE_HEAD = "Ошибка вы выражении.\n\"";
const std::string MESSAGE_EMPTY = "Ошибка.\nВыражение не задано.";

// The text shown is trimmed and in lower case, so "  (X " appears as "(x". The count is the
// difference between opening and closing brackets: "x))" gives 2.
std::string Brackets(const std::string& shown, int missing) {
    return MESSAGE_HEAD + shown + "\": ошибка расставления скобок. Добавть (удалите) " +
           std::to_string(missing) + " скоб" + (missing == 1 ? "ок." : "ку.");
}
// Only for a name with nothing after it; "sin()" has brackets with nothing inside and gets
// MESSAGE_EMPTY instead.
std::string MissingArgument(const std::string& name) {
    return MESSAGE_HEAD + name + "\": у функции не задан аргумент.";
}
// Names the operator that lacks an operand, not the sign after it: "2*-x" reports "*", since a
// sign is allowed at the start or after a minus but not after "*".
std::string Binary(const std::string& name) {
    return MESSAGE_HEAD + name + "\" - бинарный оператор.";
}
// The part is the piece that could not be read, often shorter than the typed text: "3.14.15x"
// shows "3.14.15" and "1e-3" shows "1e".
std::string Malformed(const std::string& part) {
    return MESSAGE_HEAD + part + "\"";
}

struct CCheckCase {
    const char* name;
    std::string typed;
    std::string expected;  // the normalised text, or the message when the check fails
    bool ok;
    // Rows for number boxes pass "zero", a whole word as the variable, so that a plain "x" is
    // refused there.
    std::string variable = "x";
};

// Test names carry the case's name; the parameter itself is not printed.
void PrintTo(const CCheckCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckerTable : public testing::TestWithParam<CCheckCase> {};

TEST_P(CheckerTable, NormalisesOrShowsTheFirstError) {
    const CCheckCase& c = GetParam();
    // CheckExpression rewrites its argument in place, so it works on a copy and the typed text
    // stays available for comparison.
    std::string text = c.typed;
    CCollectingMessageSink messages;
    const bool ok = CheckExpression(text, c.variable, messages);
    // Fatal, because the branch below depends on it; on a mismatch it prints the message, or the
    // normal form if there was none.
    ASSERT_EQ(ok, c.ok) << (messages.Messages().empty() ? text : messages.Messages().front());
    if (ok) {
        EXPECT_EQ(text, c.expected);
        EXPECT_TRUE(messages.Messages().empty());
        // the normalised text evaluates alike through the text evaluator and the compiled form
        for (const double x : {-1.5, 0.0, 2.0}) {
            // The points are negative, zero and positive; the returned value is not used here.
            EvaluateEveryWay(text, c.variable, x);
        }
    } else {
        // Needed although messages may show a partly rewritten text: for ")x(" the message has
        // ")x*(" while the caller's text stays ")x(".
        EXPECT_EQ(text, c.typed) << "a failed check leaves the text as it was";
        // Checking stops at the first error, so one message is expected however many errors the
        // text has.
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Messages().front(), c.expected);
    }
}

// Brackets go only where the meaning survives. "--x" becomes "0-(0-x)", because 0-0-x would be -x.
// "cos(h)" keeps its brackets, because "cosh" contains the name "sh", which is found before "cos",
// as "cosh(x)" failing on "co" shows; "sqrth" and "sqrtg" likewise contain "th" and "tg", while
// "sinh" contains no such name and may lose them. A function without brackets takes only the next
// factor, so "sin2x" becomes "sin2*x" but "sin(2x)" keeps its product inside.
const CCheckCase CASES[] = {
    {"ImplicitProductNumberVariable", "2x", "2*x", true},
    {"ImplicitProductVariableNumber", "x2", "x*2", true},
    {"ImplicitProductVariableVariable", "xx", "x*x", true},
    {"ImplicitProductThreeFactors", "x2x", "x*2*x", true},
    {"NumberBeforeBracket", "2(x+1)", "2*(x+1)", true},
    {"BracketBeforeBracket", "(x+1)(x-1)", "(x+1)*(x-1)", true},
    {"BracketBeforeVariable", "(x+1)x", "(x+1)*x", true},
    {"BracketedNumbers", "(2)(3)", "2*3", true},
    {"UnaryMinus", "-x", "0-x", true},
    {"UnaryPlus", "+x", "0+x", true},
    {"UnaryMinusChain", "-x-1", "0-x-1", true},
    // the right part of a "-" that is itself a sum or a difference keeps brackets
    {"DoubledUnaryMinus", "--x", "0-(0-x)", true},
    {"SignAfterMinus", "x--1", "x-(0-1)", true},
    {"SignAfterBlankAndMinus", "x - -1", "x-(0-1)", true},
    {"BracketedDifferenceKeepsOnePair", "x-((x-1))", "x-(x-1)", true},
    {"SubtractionChain", "x-1-2", "x-1-2", true},
    {"BracketedUnaryMinus", "(-x)", "(0-x)", true},
    {"MultiplierBeforeFunction", "2sin(x)", "2*sinx", true},
    {"MultiplierOneDropped", "1sin(x)", "sinx", true},
    {"BracketedOneDropped", "(1)sin(x)", "sinx", true},
    {"FunctionTimesFunction", "sin(x)cos(x)", "sinx*cosx", true},
    {"FunctionTimesNumber", "sin(x)2", "sinx*2", true},
    {"FunctionOfNumberTimesX", "sin2x", "sin2*x", true},
    {"FunctionOfProduct", "sin(2x)", "sin(2*x)", true},
    {"BlankBeforeArgument", "sin x^2", "sinx^2", true},
    {"PowerTimesVariable", "x^2x", "x^2*x", true},
    {"UpperCase", "SIN(X)", "sinx", true},
    {"Blanks", "x + 1", "x+1", true},
    {"AllLayersAroundVariable", "((x))", "x", true},
    {"OneLayerAroundSum", "(x+1)", "(x+1)", true},
    {"ExtraLayersAroundSum", "((x+1))*2", "(x+1)*2", true},
    {"InnerBracketsDropped", "((x)+1)2", "(x+1)*2", true},
    {"BracketedFunctionTimesNumber", "(sin(x))2", "(sinx)*2", true},
    // a number has at most one point and at least one digit
    {"TrailingPoint", "1.", "1.", true},
    {"LeadingPoint", ".5", ".5", true},
    {"TwoPointsNumber", "1.2.3", Malformed("1.2.3"), false},
    {"ThreePointsNumber", "3.14.15", Malformed("3.14.15"), false},
    {"LonePoint", ".", Malformed("."), false},
    {"LonePointTimesVariable", ".x", Malformed("."), false},
    {"TwoPointsTimesVariable", "3.14.15x", Malformed("3.14.15"), false},
    {"NumberBoxTwoPoints", "-3.14.15", Malformed("3.14.15"), false, "zero"},
    // where a name would straddle a function's name and its argument, the argument keeps brackets
    {"CosOfH", "cos(h)", "cos(h)", true, "h"},
    {"CosOfHWithoutBrackets", "COS h", "cos(h)", true, "h"},
    {"SqrtOfH", "sqrt((h))", "sqrt(h)", true, "h"},
    {"SqrtOfG", "sqrt(g)", "sqrt(g)", true, "g"},
    {"AbsOfHSquared", "abs(h)^2", "abs(h)^2", true, "h"},
    {"ArccosOfH", "2arccos(h)", "2*arccos(h)", true, "h"},
    {"SinOfH", "sin(h)", "sinh", true, "h"},
    {"TabsAndNewlinesTrimmed", "\tx\n", "x", true},
    {"NumberBoxNegative", "-3.000000", "0-3.000000", true, "zero"},
    {"NumberBoxRoot", "sqrt(2)/2", "sqrt2/2", true, "zero"},
    {"NumberBoxVariable", "zero", "zero", true, "zero"},
    {"PowerOfNegativeExponent", "x^-1", Binary("^"), false},
    {"TimesUnaryMinus", "2*-x", Binary("*"), false},
    {"PlusWithoutRight", "x+", Binary("+"), false},
    {"DoublePlus", "x++", Binary("+"), false},
    {"TimesWithoutLeft", "*x", Binary("*"), false},
    {"LoneMinus", "-", Binary("-"), false},
    {"FunctionWithoutArgument", "sin", MissingArgument("sin"), false},
    {"FunctionWithEmptyBrackets", "sin()", MESSAGE_EMPTY, false},
    {"EmptyText", "", MESSAGE_EMPTY, false},
    {"BlanksOnly", "   ", MESSAGE_EMPTY, false},
    {"EmptyBrackets", "()", MESSAGE_EMPTY, false},
    {"OpenBracketMissing", "(x", Brackets("(x", 1), false},
    {"TwoCloseBracketsTooMany", "x))", Brackets("x))", 2), false},
    {"FunctionBracketOpen", "sin(x", Brackets("sin(x", 1), false},
    {"BracketMessageShowsTrimmedLowerCase", "  (X ", Brackets("(x", 1), false},
    {"OtherLetter", "y", Malformed("y"), false},
    {"BlankBetweenVariableAndLetter", "x y", Malformed("y"), false},
    {"BlankBetweenNumbers", "2 3", Malformed("2 3"), false},
    {"LetterE", "e^x", Malformed("e"), false},
    {"CoshFindsSh", "cosh(x)", Malformed("co"), false},
    {"NumberBoxLetter", "x", Malformed("x"), false, "zero"},
    {"NumberBoxComma", "3,5", Malformed("3,5"), false, "zero"},
    {"NumberBoxExponent", "1e5", Malformed("1e5"), false, "zero"},
    {"NumberBoxNegativeExponent", "1e-3", Malformed("1e"), false, "zero"},
    {"ReversedBrackets", ")x(", Malformed(")x*("), false},
    {"ReversedBracketsAfterVariable", "x)(", Malformed("x)("), false},
    {"UpperCaseVariableIsNotLowered", "X^2", Malformed("x"), false, "X"},
    {"CyrillicLetterShownInUtf8", "2\xFB", Malformed("2ы"), false},
};

INSTANTIATE_TEST_SUITE_P(Rules, CheckerTable, testing::ValuesIn(CASES), CCaseName{});

}  // namespace
