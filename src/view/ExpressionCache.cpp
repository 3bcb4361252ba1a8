#include "view/ExpressionCache.h"

#include <set>

#include "engine/Checker.h"
#include "platform/CollectingMessageSink.h"
#include "platform/NumberText.h"

const CCheckedExpression& CExpressionCache::Get(const std::string& text, const std::string& variable) {
    std::string key = Key(text, variable);
    const auto found = m_entries.find(key);
    if (found != m_entries.end()) {
        return found->second;
    }
    CCheckedExpression entry;
    entry.m_strNormalised = text;
    CCollectingMessageSink messages;
    entry.m_bAccepted = CheckExpression(entry.m_strNormalised, variable, messages);
    for (const std::string& message : messages.Messages()) {
        entry.m_strMessage += entry.m_strMessage.empty() ? message : "\n" + message;
    }
    entry.m_compiled = CCompiledExpression(entry.m_strNormalised, variable);
    return m_entries.emplace(std::move(key), std::move(entry)).first->second;
}

void CExpressionCache::KeepOnly(const std::vector<std::string>& keys) {
    const std::set<std::string, std::less<>> kept(keys.begin(), keys.end());
    std::erase_if(m_entries, [&](const auto& entry) { return !kept.contains(entry.first); });
}

std::string CExpressionCache::Key(const std::string& text, const std::string& variable) {
    return FormatInt(static_cast<long long>(variable.size())) + ":" + variable + text;
}
