#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CompiledExpression.h"

// An expression of a graph as the drawing uses it: the text normalised by the checker (or left as
// typed when the checker refused it, with the checker's message) and its compiled form.
struct CCheckedExpression {
    std::string m_strNormalised;
    bool m_bAccepted = false;
    std::string m_strMessage;  // the checker's message when it refused the text (UTF-8)
    CCompiledExpression m_compiled;
    std::uint64_t m_nWork = 0;  // what evaluating it once costs, in the drawing's units of work
    bool m_bTraceable = true;   // false for a text or variable too long to check: nothing is drawn
};

// The checked and compiled expressions of the graphs, kept between drawings and made again only
// when a graph's text or variable changes.
//
// A text or variable longer than the checker takes is refused before anything is done with it: it
// is neither copied nor compiled, and draws nothing.
class CExpressionCache {
public:
    // The text as the graph stores it, in the lower-cased variable.
    const CCheckedExpression& Get(const std::string& text, const std::string& variable);

    // Drops every entry whose key is not among keys.
    void KeepOnly(const std::vector<std::string>& keys);

    std::size_t Size() const { return m_aEntries.size(); }

    // The key of a text in a variable; different for every pair the checker takes. Every text (and
    // every variable) too long for the checker has one key, whatever its length.
    static std::string Key(std::string_view text, std::string_view variable);

    // Whether the checker refuses text or variable for its length alone.
    static bool TooLong(std::string_view text, std::string_view variable);

    // The work of one evaluation of text in variable, in units of about a nanosecond: 8 for every
    // letter of a name other than the variable (a function: the library's sine takes ten to twenty
    // nanoseconds), 24 for a power (a general power takes up to forty), 1 for any other operator.
    // Constant parts only make the compiled form cheaper than this.
    static std::uint64_t WorkOf(std::string_view text, std::string_view variable);

private:
    std::map<std::string, CCheckedExpression, std::less<>> m_aEntries;
};
