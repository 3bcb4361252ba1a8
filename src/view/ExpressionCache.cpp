/*
 * Checks, compiles and weighs an expression the first time it is asked for, and keeps the result
 * in a map under a key made of its text and variable. Get returns a reference into that map, which
 * stays valid while other entries come and go, until KeepOnly drops its own entry.
 */
#include "view/ExpressionCache.h"

#include <set>

#include "engine/Checker.h"
#include "platform/CollectingMessageSink.h"
#include "platform/NumberText.h"

namespace {

// ASCII letters only, whatever the locale; the bytes of other UTF-8 letters do not count.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

const CCheckedExpression& CExpressionCache::Get(const std::string& text, const std::string& variable) {
    std::string key = Key(text, variable);
    const auto found = m_aEntries.find(key);
    if (found != m_aEntries.end()) {
        return found->second;
    }
    CCheckedExpression entry;
    CCollectingMessageSink messages;
    if (TooLong(text, variable)) {
        // Key tests the variable first too, so when both are too long the shared entry still holds
        // the message that fits its key.
        if (variable.size() > MAX_CHECKED_LENGTH) {
            entry.m_strMessage = "Ошибка.\nИмя переменной слишком длинное: больше " +
                                 FormatInt(static_cast<long long>(MAX_CHECKED_LENGTH)) + " символов.";
        } else {
            // The checker's own message, from a text just over its limit: it refuses such a text
            // before reading it.
            std::string probe(MAX_CHECKED_LENGTH + 1, ' ');
            CheckExpression(probe, "x", messages);
        }
        entry.m_bTraceable = false;
    } else {
        entry.m_strNormalised = text;
        // The check comes first because compiling and weighing read the text as it leaves it; the
        // key keeps the text as typed.
        entry.m_bAccepted = CheckExpression(entry.m_strNormalised, variable, messages);
        entry.m_compiled = CCompiledExpression(entry.m_strNormalised, variable);
        entry.m_nWork = WorkOf(entry.m_strNormalised, variable);
    }
    for (const std::string& message : messages.Messages()) {
        entry.m_strMessage += entry.m_strMessage.empty() ? message : "\n" + message;
    }
    return m_aEntries.emplace(std::move(key), std::move(entry)).first->second;
}

void CExpressionCache::KeepOnly(const std::vector<std::string>& keys) {
    const std::set<std::string, std::less<>> kept(keys.begin(), keys.end());
    std::erase_if(m_aEntries, [&](const auto& entry) { return !kept.contains(entry.first); });
}

bool CExpressionCache::TooLong(std::string_view text, std::string_view variable) {
    return text.size() > MAX_CHECKED_LENGTH || variable.size() > MAX_CHECKED_LENGTH;
}

std::string CExpressionCache::Key(std::string_view text, std::string_view variable) {
    if (TooLong(text, variable)) {
        return variable.size() > MAX_CHECKED_LENGTH ? "too long variable" : "too long text";
    }
    // The length marks where the variable ends: "y+1" in x gives "1:xy+1" and "+1" in xy gives
    // "2:xy+1", which would be the same key without it.
    std::string key = FormatInt(static_cast<long long>(variable.size()));
    key += ':';
    key += variable;
    key += text;
    return key;
}

// For example, "sin(x)^2+x" in x costs 24 for sin, 24 for the power and 1 for the plus, 49 in all;
// digits, brackets and the variable add nothing.
std::uint64_t CExpressionCache::WorkOf(std::string_view text, std::string_view variable) {
    std::uint64_t work = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (IsLetter(c)) {
            std::size_t end = i;
            while (end < text.size() && IsLetter(text[end])) {
                ++end;
            }
            if (text.substr(i, end - i) != variable) {
                work += 8 * (end - i);
            }
            i = end;
            continue;
        }
        if (c == '^') {
            work += 24;
        } else if (c == '+' || c == '-' || c == '*' || c == '/') {
            work += 1;
        }
        ++i;
    }
    return work;
}
