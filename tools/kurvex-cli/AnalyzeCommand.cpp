/*
 * Answers questions about one graph of a document and prints them as a single JSON object.
 * RunAnalyze parses the options, loads the document, settles which graph is meant and then
 * branches: explicit graphs get roots, extrema and optional intersections, other kinds get axis
 * crossings and extreme points. Explicit and polar graphs also get integral figures. CAnswerJson
 * gathers the text in memory and it is written only at the end, so a refusal halfway leaves
 * standard output empty.
 */
#include <getopt.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "CliSupport.h"
#include "Commands.h"
#include "analysis/ExactIntegral.h"
#include "analysis/GraphAnalysis.h"
#include "document/KurvexDoc.h"
#include "platform/Cp1251.h"
#include "platform/FileIo.h"
#include "platform/JsonNumber.h"
#include "platform/NumberText.h"
#include "platform/WholeNumber.h"

namespace {

constexpr const char* HELP =
    "Использование: kurvex-cli analyze [--graph N] [--with M] [--] ФАЙЛ.kvx\n"
    "\n"
    "Открывает документ и выводит в виде JSON ответы о графике N (по умолчанию текущем) на его\n"
    "промежутке, на тех же значениях переменной, что и рисунок. Для явного графика: graph,\n"
    "derivative (производная, по которой уточнялись экстремумы), roots (корни x), minima и\n"
    "maxima ([x, y]); с --with M - intersections ([x, y]) с явным графиком M на общей части\n"
    "промежутков. Для параметрического и полярного графика (x = r cos a, y = r sin a):\n"
    "xAxisCrossings и yAxisCrossings (где кривая пересекает или касается оси x и оси y),\n"
    "minimaX, maximaX, minimaY, maximaY (крайние точки по x и по y), всё в виде [t, x, y].\n"
    "Касание оси - это минимум или максимум со значением 0, он же и корень. Каждый список - не\n"
    "больше 1000 ответов по возрастанию x (t); more говорит, в каких списках ответов больше.\n"
    "Для явного и полярного графика integral и area: sum (сумма прямоугольников, как в окне\n"
    "Kurvex), sumError (её ошибка по Ричардсону с половинным шагом и недостающий кусок до\n"
    "конца промежутка), exact (интеграл Гаусса-Кронрода от начала до конца промежутка),\n"
    "exactError (оценка его ошибки) и converged; null там, где значения нет (разрыв).\n"
    "Числа - кратчайшей записью, которая читается обратно точно. ФАЙЛ.kvx \"-\" читается из\n"
    "стандартного ввода. Файл не открылся, нет графика с номером или выражение неверно:\n"
    "сообщение в поток ошибок и код 1.\n"
    "\n"
    "  --graph N   график с номером N (с нуля)\n"
    "  --with M    искать пересечения с графиком M (с нуля)\n"
    "  --help      эта справка\n";

// Writes the answers' JSON by hand so that every double goes through JsonNumber; strings are
// escaped by the JSON library.
class CAnswerJson {
public:
    // The first call opens the object and later ones put a comma before the key, so Key("graph"),
    // Raw("0"), Key("kind") gives {"graph": 0, "kind": with line breaks between members. The
    // caller must write exactly one value after each key. The key is not escaped, so it has to be
    // a plain name.
    void Key(std::string_view key) {
        m_strOut += m_bFirst ? "{\n  \"" : ",\n  \"";
        m_bFirst = false;
        m_strOut += key;
        m_strOut += "\": ";
    }
    // Copies the text unchecked; the caller answers for its being valid JSON.
    void Raw(std::string_view text) { m_strOut += text; }
    void Double(double value) { m_strOut += JsonNumber(value); }
    // The JSON library works on UTF-8, so the text is converted first; dump() then adds the quotes
    // and the escapes.
    void Text(std::string_view cp1251) { m_strOut += nlohmann::json(Cp1251ToUtf8(cp1251)).dump(); }
    // Writes only x, since y at a root is zero by definition; an empty list becomes [].
    void Roots(const CAnswerList& list) {
        Raw("[");
        for (std::size_t i = 0; i < list.m_aPoints.size(); ++i) {
            Raw(i == 0 ? "" : ", ");
            Double(list.m_aPoints[i].m_dX);
        }
        Raw("]");
    }
    // The separator carries the opening bracket of the next pair, so (a, b) and (c, d) come out as
    // [[a, b], [c, d]].
    void Points(const CAnswerList& list) {
        Raw("[");
        for (std::size_t i = 0; i < list.m_aPoints.size(); ++i) {
            Raw(i == 0 ? "[" : ", [");
            Double(list.m_aPoints[i].m_dX);
            Raw(", ");
            Double(list.m_aPoints[i].m_dY);
            Raw("]");
        }
        Raw("]");
    }
    // The parameter comes first in each triple, [t, x, y], as the help text promises.
    void CurvePoints(const CCurveAnswerList& list) {
        Raw("[");
        for (std::size_t i = 0; i < list.m_aPoints.size(); ++i) {
            const CCurvePoint& point = list.m_aPoints[i];
            Raw(i == 0 ? "[" : ", [");
            Double(point.m_dT);
            Raw(", ");
            Double(point.m_dX);
            Raw(", ");
            Double(point.m_dY);
            Raw("]");
        }
        Raw("]");
    }
    // A figure whose flag is off is written as null, so the keys are the same for any graph. The
    // exact value and its error share one flag and are therefore both numbers or both null.
    void Figures(const CIntegralFigures& figures) {
        const auto optional = [&](bool bHave, double value) {
            if (bHave) {
                Double(value);
            } else {
                Raw("null");
            }
        };
        Raw("{\"sum\": ");
        optional(figures.m_bSum, figures.m_dSum);
        Raw(", \"sumError\": ");
        optional(figures.m_bSumError, figures.m_dSumError);
        Raw(", \"exact\": ");
        optional(figures.m_bExact, figures.m_dExact);
        Raw(", \"exactError\": ");
        optional(figures.m_bExact, figures.m_dExactError);
        Raw(figures.m_bConverged ? ", \"converged\": true}" : ", \"converged\": false}");
    }
    // "more": the names of the lists that were cut at the most answers.
    void More(std::initializer_list<std::pair<const char*, bool>> lists) {
        // The key is written even when nothing was cut, giving []. If only roots and maxima were
        // cut, the value is ["roots", "maxima"].
        Key("more");
        Raw("[");
        bool first = true;
        for (const auto& [name, bMore] : lists) {
            if (bMore) {
                Raw(first ? "\"" : ", \"");
                Raw(name);
                Raw("\"");
                first = false;
            }
        }
        Raw("]");
    }
    // Closes the object on a copy and leaves m_strOut as it was. At least one Key must have come
    // before, because Key is what writes the opening brace.
    std::string Finish() { return m_strOut + "\n}\n"; }

private:
    std::string m_strOut;
    // True until the first key; it chooses between the opening brace and a comma.
    bool m_bFirst = true;
};

// Reports to standard error and returns the exit code, so callers can end with return
// Refused(...). The JSON gathered so far is simply dropped.
int Refused(const std::string& path, long long index, const std::string& message) {
    std::cerr << "kurvex-cli analyze: " << path << ": график " << FormatInt(index) << ": " << message << "\n";
    return EXIT_FAILED;
}

}  // namespace

int RunAnalyze(int argc, char** argv) {
    // -1 means the option was not given; the option parser accepts only 0 to INT32_MAX, so a user
    // cannot enter it.
    long long graphIndex = -1;
    long long withIndex = -1;
    int exitCode = EXIT_OK;
    // Builds the parser for an option that takes a graph number. The inner lambda keeps a
    // reference to the variable passed in, so that variable must live until ParseOptions has
    // returned; here both are locals of RunAnalyze.
    const auto indexOption = [](long long& value) {
        return [&value](const char* text, std::string& message) {
            if (ParseWholeNumber(text, 0, INT32_MAX, value)) {
                return true;
            }
            message = std::string("нужен номер графика, целое число от 0 до ") + FormatInt(INT32_MAX) +
                      ": «" + text + "»";
            return false;
        };
    };
    if (!ParseOptions(argc, argv, "analyze", HELP,
                      {{"graph", true, indexOption(graphIndex)}, {"with", true, indexOption(withIndex)}},
                      exitCode)) {
        return exitCode;
    }
    // optind is the getopt index of the first operand, so the difference is the number of file
    // names left.
    if (argc - optind != 1) {
        return UsageError("analyze", argc - optind == 0 ? "не задан ФАЙЛ" : "задано больше одного ФАЙЛА");
    }
    const std::string path = argv[optind];
    std::string bytes;
    std::string message;
    CKurvexDoc doc;
    // The short circuit keeps unread bytes from being parsed; whichever step fails supplies the
    // message.
    if (!ReadWholeFileOrInput(path, bytes, message) || !doc.ReadFromBytes(bytes, message)) {
        return Failure("analyze", path + ": " + message);
    }
    const long long count = doc.m_graphs.GetSize();
    // Without --graph the document's own current graph is taken, and that number comes from the
    // file.
    if (graphIndex < 0) {
        graphIndex = doc.m_nCurrent;
    }
    const auto missing = [&](long long index) {
        std::cerr << "kurvex-cli analyze: " << path << ": в документе нет графика с номером "
                  << FormatInt(index) << " (графиков: " << FormatInt(count) << ")\n";
        return EXIT_FAILED;
    };
    // The lower bound matters too, because the number may have come from the document. With no
    // graphs in it count is 0 and any index is refused.
    if (graphIndex < 0 || graphIndex >= count) {
        return missing(graphIndex);
    }
    // Needs no check for negatives: -1 stands for no --with and passes.
    if (withIndex >= count) {
        return missing(withIndex);
    }
    // The cast loses nothing, as the index is now known to lie from 0 to count - 1.
    const CGraph& graph = doc.m_graphs.ElementAt(static_cast<std::int32_t>(graphIndex));

    CAnswerJson json;
    json.Key("graph");
    json.Raw(FormatInt(graphIndex));
    if (graph.m_nKind == GK_EXPLICIT) {
        const CExplicitAnalysis analysis = CGraphAnalysis::AnalyseExplicit(graph);
        if (!analysis.m_bOk) {
            return Refused(path, graphIndex, analysis.m_strMessage);
        }
        json.Key("kind");
        json.Raw("\"explicit\"");
        json.Key("derivative");
        json.Text(analysis.m_strDerivative);
        json.Key("roots");
        json.Roots(analysis.m_roots);
        json.Key("minima");
        json.Points(analysis.m_minima);
        json.Key("maxima");
        json.Points(analysis.m_maxima);
        // Stays false without --with, so More then leaves "intersections" out.
        bool bIntersectionsMore = false;
        if (withIndex >= 0) {
            const CIntersections intersections = CGraphAnalysis::Intersect(
                graph, doc.m_graphs.ElementAt(static_cast<std::int32_t>(withIndex)));
            if (!intersections.m_bOk) {
                // The first graph has already been analysed successfully by now, so the refusal is
                // reported under the number of the second.
                return Refused(path, withIndex, intersections.m_strMessage);
            }
            json.Key("with");
            json.Raw(FormatInt(withIndex));
            json.Key("intersections");
            json.Points(intersections.m_points);
            bIntersectionsMore = intersections.m_points.m_bMore;
        }
        json.More({{"roots", analysis.m_roots.m_bMore},
                   {"minima", analysis.m_minima.m_bMore},
                   {"maxima", analysis.m_maxima.m_bMore},
                   {"intersections", bIntersectionsMore}});
    } else {
        // Refused before the analysis, which would be wasted work: intersections are offered for
        // explicit graphs only.
        if (withIndex >= 0) {
            return Refused(path, graphIndex, "пересечения ищутся только для явно заданных графиков.");
        }
        const CCurveAnalysis analysis = CGraphAnalysis::AnalyseCurve(graph);
        if (!analysis.m_bOk) {
            return Refused(path, graphIndex, analysis.m_strMessage);
        }
        json.Key("kind");
        json.Raw(graph.m_nKind == GK_POLAR ? "\"polar\"" : "\"parametric\"");
        // Pairs each key with a pointer to its list, so nothing is copied; the order here is the
        // order of the keys in the output.
        const std::pair<const char*, const CCurveAnswerList*> lists[] = {
            {"xAxisCrossings", &analysis.m_xAxisCrossings},
            {"yAxisCrossings", &analysis.m_yAxisCrossings},
            {"minimaX", &analysis.m_minimaX},
            {"maximaX", &analysis.m_maximaX},
            {"minimaY", &analysis.m_minimaY},
            {"maximaY", &analysis.m_maximaY}};
        for (const auto& [name, list] : lists) {
            json.Key(name);
            json.CurvePoints(*list);
        }
        json.More({{"xAxisCrossings", analysis.m_xAxisCrossings.m_bMore},
                   {"yAxisCrossings", analysis.m_yAxisCrossings.m_bMore},
                   {"minimaX", analysis.m_minimaX.m_bMore},
                   {"maximaX", analysis.m_maximaX.m_bMore},
                   {"minimaY", analysis.m_minimaY.m_bMore},
                   {"maximaY", analysis.m_maximaY.m_bMore}});
    }
    // A parametric graph gets neither key, not even with null. For the other kinds a failed
    // computation refuses the whole answer, including the lists already gathered.
    if (graph.m_nKind != GK_PARAMETRIC) {
        const CIntegralReport report = CExactIntegral::Compute(graph);
        if (!report.m_bOk) {
            return Refused(path, graphIndex, report.m_strMessage);
        }
        json.Key("integral");
        json.Figures(report.m_integral);
        json.Key("area");
        json.Figures(report.m_area);
    }
    const std::string out = json.Finish();
    const bool written =
        std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0;
    return written ? EXIT_OK : EXIT_FAILED;
}
