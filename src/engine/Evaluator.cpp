#include "engine/Evaluator.h"

#include "engine/ExpressionTree.h"

bool EvaluateExpression(double x, std::string text, double& result, std::string variable) {
    return CExpressionTree(text, variable).Evaluate(x, result);
}
