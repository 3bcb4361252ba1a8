#pragma once

#include <string>
#include <vector>

#include <QString>

#include "document/CommandState.h"
#include "platform/RgbColor.h"

class CAnswerMarks;
class CGraph;
class CKurvexDoc;
class CKurvexView;
class CPrompter;
class QWidget;

// The "&Анализ" menu (its rows are in CommandRows): the questions asked of the current graph (roots, extrema,
// intersections, the value at a point, the exact integral) answered by the analysis core in "Результаты
// анализа", each answer marked on the sheet in the graph's colour until the document changes; and the
// derivative, added as a new graph. A parametric or polar current graph gets its curve's answers: the axis
// crossings for the roots, the points of extreme x and y for the extrema.
class CAnalysisCommands {
public:
    CAnalysisCommands(CKurvexDoc& doc, CKurvexView& view, CPrompter& prompter, QWidget* pWindow);

    void OnRoots();
    void OnExtrema();
    // The other explicit graph is chosen in a list.
    void OnIntersections();
    // x is typed in a number box.
    void OnValueAt();
    // The derivative of the current explicit graph as a new graph after the last one: the same range,
    // step, break and width, another colour than the current graph's; it is the current graph
    // afterwards, one undo step.
    void OnDerivative();
    void OnExactIntegral();

    // Roots and extrema: a current graph of any kind. Value and derivative: a current explicit graph.
    // Intersections: that and another explicit graph. Exact integral: an explicit or polar one.
    CCommandState OnUpdateCurrent() const;
    CCommandState OnUpdateExplicit() const;
    CCommandState OnUpdateIntersections() const;
    CCommandState OnUpdateExactIntegral() const;

    // The colour of the derivative of a graph of colour crColor: the first of a few plain colours
    // that is not crColor.
    static RgbColor DerivativeColor(RgbColor crColor);

private:
    const CGraph* Current() const;
    // The lines in "Результаты анализа" under heading (what was asked, of which graph), the answers
    // marked on the sheet while it is open and after it.
    void ShowResults(const QString& strWhat, const CGraph& graph, const std::vector<std::string>& aLines,
                     CAnswerMarks marks);
    bool IsOtherExplicitGraph(int i) const;
    std::vector<int> OtherExplicitGraphs() const;
    // The update's question, answered at the first such graph: a menu refresh of a document of
    // 100,000 graphs does not list them all.
    bool HasOtherExplicitGraph() const;

    CKurvexDoc& m_doc;
    CKurvexView& m_view;
    CPrompter& m_prompter;
    QWidget* m_pWindow;
};
