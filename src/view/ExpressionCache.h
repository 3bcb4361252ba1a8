#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/CompiledExpression.h"

// An expression of a graph as the drawing uses it: the text normalised by the checker (or left as
// typed when the checker refused it, with the checker's message) and its compiled form.
struct CCheckedExpression {
    std::string m_strNormalised;
    bool m_bAccepted = false;
    std::string m_strMessage;  // the checker's message when it refused the text (UTF-8)
    CCompiledExpression m_compiled;
};

// The checked and compiled expressions of the graphs, kept between drawings and made again only
// when a graph's text or variable changes.
class CExpressionCache {
public:
    // The text as the graph stores it, in the lower-cased variable.
    const CCheckedExpression& Get(const std::string& text, const std::string& variable);

    // Drops every entry whose key is not among keys.
    void KeepOnly(const std::vector<std::string>& keys);

    std::size_t Size() const { return m_entries.size(); }

    // The key of a text in a variable; different for every pair.
    static std::string Key(const std::string& text, const std::string& variable);

private:
    std::map<std::string, CCheckedExpression, std::less<>> m_entries;
};
