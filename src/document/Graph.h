#pragma once

#include <cstdint>
#include <string>

#include "platform/RgbColor.h"

// How a graph is given; the order of the editor's "Способ задания:" list.
inline constexpr std::int32_t GK_EXPLICIT = 0;    // y = f(x): m_strExpr in m_strVar
inline constexpr std::int32_t GK_PARAMETRIC = 1;  // x = x(t), y = y(t): m_strExprX, m_strExprY in m_strVarT
inline constexpr std::int32_t GK_POLAR = 2;       // r = r(a): m_strExprR in m_strVarA (radians)

// One graph as the user defined it: plain data with value semantics. A record carries the texts of
// all three kinds; only those of its own kind are drawn. Strings are Windows-1251 bytes. Nothing here
// enforces a relation between the fields: the editor validates what the user types and the file
// reader takes what a file holds.
class CGraph {
public:
    double m_dStart = -3.0;
    double m_dEnd = 3.0;
    double m_dBreak = 10.0;  // largest chord between samples that is still joined ("Точки разрыва")
    double m_dStep = 0.1;    // "Точность"
    std::int32_t m_nKind = GK_EXPLICIT;
    RgbColor m_crColor = 0;
    std::string m_strExpr;
    std::string m_strExprX;
    std::string m_strExprY;
    std::string m_strExprR;
    std::int32_t m_nWidth = 2;  // pen width in logical units of the sheet
    std::string m_strVar = "x";
    std::string m_strVarT = "t";
    std::string m_strVarA = "a";

    friend bool operator==(const CGraph&, const CGraph&) = default;
};
