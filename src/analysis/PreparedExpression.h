#pragma once

#include <string>

#include "engine/CompiledExpression.h"

// A graph's text made ready for analysis: checked and normalised as the drawing does it, compiled,
// and its symbolic derivative compiled beside it.
class CPreparedExpression {
public:
    CPreparedExpression(const std::string& text, const std::string& variable);

    bool m_bOk = false;
    std::string m_strMessage;   // the checker's message (UTF-8) when it refused the text
    std::string m_strVariable;  // lower-cased
    std::string m_strNormalised;
    CCompiledExpression m_compiled;
    bool m_bSlope = false;
    std::string m_strSlope;  // the derivative's text
    CCompiledExpression m_slope;
};
