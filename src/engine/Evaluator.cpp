/*
 * Builds a tree for this one call and evaluates it at x.
 */
#include "engine/Evaluator.h"

#include "engine/ExpressionTree.h"

bool EvaluateExpression(double x, std::string_view text, double& result, std::string_view variable) {
    return CExpressionTree(text, variable).Evaluate(x, result);
}
