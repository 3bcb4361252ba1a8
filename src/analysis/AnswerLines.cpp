/*
 * Turns the results of an analysis into Russian lines of text for a list, without computing any
 * answers itself. The searches over a range share one order: a refusal message alone, or else the
 * answers, a line saying there are none, notes on kinds with more answers, and a note on a cut
 * range. The two curve functions pass a table of kinds to one common routine, and the integral and
 * the area share another. Nothing is kept between calls, and values and error estimates reach the
 * text through Number and Error.
 */
#include "analysis/AnswerLines.h"

#include <initializer_list>

#include "platform/NumberText.h"

namespace {

constexpr int VALUE_DIGITS = 10;
constexpr int ERROR_DIGITS = 2;

// Goes last, even after a line that says there are no answers; that line then speaks only for the
// part that was searched.
const char* const RANGE_CUT = "Промежуток длиннее, чем рисуется за один раз: просмотрено только его начало.";

// "Корней больше 1000: показаны первые 1000."
std::string MoreLine(std::string_view genitivePlural) {
    // Both numbers in the sentence come from MAX_ANSWERS, so they follow a change of that limit.
    // The argument starts the sentence and therefore needs its capital letter.
    const std::string count = FormatInt(static_cast<long long>(MAX_ANSWERS));
    return std::string(genitivePlural) + " больше " + count + ": показаны первые " + count + ".";
}

std::string PointText(double x, double y) {
    return "x = " + CAnswerLines::Number(x) + ", y = " + CAnswerLines::Number(y);
}

// Which coordinates a curve's line shows: at a crossing of an axis only the other one, the crossed
// one being 0 (to the few ulp its refinement leaves).
enum ECoordinates { XY, X_ONLY, Y_ONLY };

// The parameter comes first whatever is shown. A coordinate is left out only when the other one is
// asked for alone, so XY passes both tests.
std::string CurvePointText(std::string_view parameter, const CCurvePoint& point, ECoordinates nShown) {
    std::string text = std::string(parameter) + " = " + CAnswerLines::Number(point.m_dT);
    if (nShown != Y_ONLY) {
        text += ", x = " + CAnswerLines::Number(point.m_dX);
    }
    if (nShown != X_ONLY) {
        text += ", y = " + CAnswerLines::Number(point.m_dY);
    }
    return text;
}

// A refused search is its message and nothing else.
bool Refused(bool bOk, const std::string& message, std::vector<std::string>& lines) {
    // True tells the caller to return at once: the message is already in the lines, and the answer
    // lists are not to be read.
    if (!bOk) {
        lines.push_back(message);
    }
    return !bOk;
}

// One row of the table that CurveLines walks. The list is pointed to, not copied, so the analysis
// must outlive the call.
struct CCurveKind {
    const CCurveAnswerList* m_pList;
    const char* m_pszName;  // the line's start
    const char* m_pszMore;  // the genitive plural of its "more" line
    ECoordinates m_nShown;
};

// Lists the kinds in the table's order and does not merge them by parameter: with the first kind
// at t = 1 and 5 and the second at t = 3, the lines run 1, 5, 3. The table is walked a second time
// so that the notes on further answers stand after the answers of every kind.
std::vector<std::string> CurveLines(const CCurveAnalysis& analysis, std::string_view parameter,
                                    std::initializer_list<CCurveKind> kinds, const char* pszNone) {
    std::vector<std::string> lines;
    if (Refused(analysis.m_bOk, analysis.m_strMessage, lines)) {
        return lines;
    }
    for (const CCurveKind& kind : kinds) {
        for (const CCurvePoint& point : kind.m_pList->m_aPoints) {
            lines.push_back(std::string(kind.m_pszName) + ": " +
                            CurvePointText(parameter, point, kind.m_nShown));
        }
    }
    // At this point the lines hold answers only. The test must stay ahead of the notes below,
    // which would make the list non-empty and hide that nothing was found.
    if (lines.empty()) {
        lines.emplace_back(pszNone);
    }
    for (const CCurveKind& kind : kinds) {
        if (kind.m_pList->m_bMore) {
            lines.push_back(MoreLine(kind.m_pszMore));
        }
    }
    if (analysis.m_bRangeCut) {
        lines.emplace_back(RANGE_CUT);
    }
    return lines;
}

// Adds two lines in every case, one for the exact value and one for the sheet's sum. The two are
// independent: a failed quadrature does not suppress the sum, nor a missing sum the exact value.
void FigureLines(const char* pszWhat, const char* pszNotFound, const char* pszSheet,
                 const CIntegralFigures& figures, std::vector<std::string>& lines) {
    if (figures.m_bExact) {
        std::string line = std::string(pszWhat) + ": " + CAnswerLines::Number(figures.m_dExact) +
                           ", погрешность " + CAnswerLines::Error(figures.m_dExactError);
        // A value that missed its tolerance is still shown with its error estimate, only marked as
        // such.
        if (!figures.m_bConverged) {
            line += " (заданная точность не достигнута)";
        }
        lines.push_back(line);
    } else {
        lines.push_back(std::string(pszWhat) + " " + pszNotFound + ": " + figures.m_strMessage);
    }
    if (!figures.m_bSum) {
        lines.push_back(std::string(pszSheet) + ": не показывается, у графика разрыв.");
        return;
    }
    std::string line = std::string(pszSheet) + ": " + CAnswerLines::Number(figures.m_dSum);
    // The error figure is meaningful only with its flag set; otherwise its default 0 would read as
    // a perfect sum.
    line += figures.m_bSumError ? ", погрешность " + CAnswerLines::Error(figures.m_dSumError)
                                : ", погрешность не оценена";
    lines.push_back(line);
}

}  // namespace

std::string CAnswerLines::Number(double value) {
    // -0.0 compares equal to 0.0, so the test replaces it with a plain 0 and no minus sign is
    // printed. A tiny value such as 1e-17 is not equal to 0 and keeps its own digits.
    return FormatSignificant(value == 0.0 ? 0.0 : value, VALUE_DIGITS);
}

std::string CAnswerLines::Error(double value) {
    return FormatSignificant(value == 0.0 ? 0.0 : value, ERROR_DIGITS);
}

std::vector<std::string> CAnswerLines::Roots(const CExplicitAnalysis& analysis) {
    std::vector<std::string> lines;
    if (Refused(analysis.m_bOk, analysis.m_strMessage, lines)) {
        return lines;
    }
    for (const CAnalysisPoint& root : analysis.m_roots.m_aPoints) {
        lines.push_back("Корень: x = " + Number(root.m_dX));
    }
    // Must come before the notes, while the lines still hold nothing but roots.
    if (lines.empty()) {
        lines.emplace_back("Корней нет.");
    }
    if (analysis.m_roots.m_bMore) {
        lines.push_back(MoreLine("Корней"));
    }
    if (analysis.m_bRangeCut) {
        lines.emplace_back(RANGE_CUT);
    }
    return lines;
}

std::vector<std::string> CAnswerLines::Extrema(const CExplicitAnalysis& analysis) {
    std::vector<std::string> lines;
    if (Refused(analysis.m_bOk, analysis.m_strMessage, lines)) {
        return lines;
    }
    // Both lists are in x order; the lines merge them.
    const std::vector<CAnalysisPoint>& minima = analysis.m_minima.m_aPoints;
    const std::vector<CAnalysisPoint>& maxima = analysis.m_maxima.m_aPoints;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < minima.size() || j < maxima.size()) {
        // The size tests come before the element accesses, so an exhausted list is never read.
        // With minima at 1 and 3 and a maximum at 2 the lines run minimum, maximum, minimum; at
        // equal x the minimum goes first.
        if (j == maxima.size() || (i < minima.size() && minima[i].m_dX <= maxima[j].m_dX)) {
            lines.push_back("Минимум: " + PointText(minima[i].m_dX, minima[i].m_dY));
            ++i;
        } else {
            lines.push_back("Максимум: " + PointText(maxima[j].m_dX, maxima[j].m_dY));
            ++j;
        }
    }
    if (lines.empty()) {
        lines.emplace_back("Экстремумов нет.");
    }
    // Each list has its own limit, so either note, both or neither may appear.
    if (analysis.m_minima.m_bMore) {
        lines.push_back(MoreLine("Минимумов"));
    }
    if (analysis.m_maxima.m_bMore) {
        lines.push_back(MoreLine("Максимумов"));
    }
    if (analysis.m_bRangeCut) {
        lines.emplace_back(RANGE_CUT);
    }
    return lines;
}

std::vector<std::string> CAnswerLines::Intersections(const CIntersections& intersections) {
    std::vector<std::string> lines;
    if (Refused(intersections.m_bOk, intersections.m_strMessage, lines)) {
        return lines;
    }
    for (const CAnalysisPoint& point : intersections.m_points.m_aPoints) {
        lines.push_back("Пересечение: " + PointText(point.m_dX, point.m_dY));
    }
    if (lines.empty()) {
        lines.emplace_back("Пересечений нет.");
    }
    if (intersections.m_points.m_bMore) {
        lines.push_back(MoreLine("Пересечений"));
    }
    if (intersections.m_bRangeCut) {
        lines.emplace_back(RANGE_CUT);
    }
    return lines;
}

std::vector<std::string> CAnswerLines::Value(double x, const CValueAt& value) {
    // One line either way: the reason takes the place of the value, whose y must not be shown
    // then.
    if (!value.m_bOk) {
        return {value.m_strMessage};
    }
    return {"Значение: " + PointText(x, value.m_dY)};
}

std::vector<std::string> CAnswerLines::CurveCrossings(const CCurveAnalysis& analysis,
                                                      std::string_view parameter) {
    // On the x axis y is 0, so only x is shown, and the other way round. A crossing at t = 2 with
    // x = 3 gives t and x under the first kind.
    return CurveLines(analysis, parameter,
                      {{&analysis.m_xAxisCrossings, "Пересечение с осью x", "Пересечений с осью x", X_ONLY},
                       {&analysis.m_yAxisCrossings, "Пересечение с осью y", "Пересечений с осью y", Y_ONLY}},
                      "Пересечений с осями нет.");
}

std::vector<std::string> CAnswerLines::CurveExtremes(const CCurveAnalysis& analysis,
                                                     std::string_view parameter) {
    // Neither coordinate is known to be 0 at an extreme point, so both are shown. A point held in
    // two of the lists gets a line under each.
    return CurveLines(analysis, parameter,
                      {{&analysis.m_minimaX, "Минимум x", "Минимумов x", XY},
                       {&analysis.m_maximaX, "Максимум x", "Максимумов x", XY},
                       {&analysis.m_minimaY, "Минимум y", "Минимумов y", XY},
                       {&analysis.m_maximaY, "Максимум y", "Максимумов y", XY}},
                      "Крайних точек нет.");
}

std::vector<std::string> CAnswerLines::Integral(const CIntegralReport& report) {
    std::vector<std::string> lines;
    if (Refused(report.m_bOk, report.m_strMessage, lines)) {
        return lines;
    }
    // An accepted report gives four lines, the integral's pair first. The wording is passed in
    // twice because the Russian participle agrees in gender with its noun.
    FigureLines("Интеграл", "не вычислен", "Интеграл на листе", report.m_integral, lines);
    FigureLines("Площадь", "не вычислена", "Площадь на листе", report.m_area, lines);
    return lines;
}
