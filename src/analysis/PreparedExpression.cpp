/*
 * Each stage works on what the one before it left: the check normalises m_strNormalised in place,
 * and that form is then compiled and derived.
 */
#include "analysis/PreparedExpression.h"

#include "analysis/Derivative.h"
#include "engine/Checker.h"
#include "platform/AsciiText.h"
#include "platform/CollectingMessageSink.h"

CPreparedExpression::CPreparedExpression(const std::string& text, const std::string& variable)
    : m_strVariable(AsciiLowerCase(variable)), m_strNormalised(text) {
    CCollectingMessageSink messages;
    if (!CheckExpression(m_strNormalised, m_strVariable, messages)) {
        m_strMessage = messages.Messages().empty() ? std::string() : messages.Messages().front();
        return;
    }
    m_bOk = true;
    m_compiled = CCompiledExpression(m_strNormalised, m_strVariable);
    const CDerivativeResult derivative = DeriveExpression(m_strNormalised, m_strVariable);
    // A text with no symbolic derivative is still usable: m_bOk stays true and only m_bSlope tells
    // callers to leave m_slope alone.
    if (derivative.m_bOk) {
        m_bSlope = true;
        m_strSlope = derivative.m_strText;
        m_slope = CCompiledExpression(m_strSlope, m_strVariable);
    }
}
