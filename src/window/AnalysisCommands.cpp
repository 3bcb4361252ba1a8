/*
 * Answers the analysis commands for the document's current graph. A handler first checks that
 * there is a current graph of a fitting kind, mostly with the same OnUpdate test that enables its
 * menu row, then copies the graph, asks the analysis core and passes lines and marks to
 * ShowResults, which marks the sheet and opens the results box. The derivative goes another way:
 * it adds a graph to the document, makes it current and tells the views. Graphs are known by their
 * index in the document's array.
 */
#include "window/AnalysisCommands.h"

#include <QStringList>

#include "analysis/AnswerLines.h"
#include "analysis/Derivative.h"
#include "analysis/ExactIntegral.h"
#include "analysis/GraphAnalysis.h"
#include "dialogs/FunctionsDlg.h"
#include "dialogs/GraphChoiceDlg.h"
#include "dialogs/ResultsDlg.h"
#include "dialogs/ValueDlg.h"
#include "document/KurvexDoc.h"
#include "engine/Checker.h"
#include "platform/Cp1251.h"
#include "platform/NumberText.h"
#include "platform/RussianPlural.h"
#include "platform/qt/ApplicationName.h"
#include "platform/qt/Prompter.h"
#include "platform/qt/QtText.h"
#include "view/AnswerMarks.h"
#include "window/KurvexView.h"

namespace {

// Red, blue, green, magenta in the file's colour order (red in the low byte).
constexpr RgbColor DERIVATIVE_COLORS[] = {0x0000FF, 0xFF0000, 0x008000, 0xFF00FF};

// Adds to the marks handed in, so calls can be nested to join several lists: OnExtrema passes the
// marks of the minima as the start for those of the maxima.
CAnswerMarks MarksOf(const std::vector<CAnalysisPoint>& aPoints, RgbColor crColor, CAnswerMarks marks = {}) {
    for (const CAnalysisPoint& point : aPoints) {
        marks.Add(point.m_dX, point.m_dY, crColor);
    }
    return marks;
}

// Joins the lists in the order given. They come as pointers because an initializer_list cannot
// hold references; each must point to a list that outlives the call.
CAnswerMarks MarksOf(std::initializer_list<const CCurveAnswerList*> lists, RgbColor crColor) {
    CAnswerMarks marks;
    for (const CCurveAnswerList* pList : lists) {
        for (const CCurvePoint& point : pList->m_aPoints) {
            marks.Add(point.m_dX, point.m_dY, crColor);
        }
    }
    return marks;
}

// The parameter's name in the lines of a curve's answers.
std::string ParameterOf(const CGraph& graph) {
    // Any kind but GK_POLAR gets m_strVarT. The graph's names are in code page 1251, while
    // ShowResults reads its lines as UTF-8, hence the conversion.
    return Cp1251ToUtf8(graph.m_nKind == GK_POLAR ? graph.m_strVarA : graph.m_strVarT);
}

}  // namespace

CAnalysisCommands::CAnalysisCommands(CKurvexDoc& doc, CKurvexView& view, CPrompter& prompter,
                                     QWidget* pWindow)
    : m_doc(doc), m_view(view), m_prompter(prompter), m_pWindow(pWindow) {}

// Null when m_nCurrent lies outside 0 to size - 1, as it must in an empty document. The pointer
// leads into the document's array, so it holds only until the array changes; the handlers copy the
// graph before going on.
const CGraph* CAnalysisCommands::Current() const {
    if (m_doc.m_nCurrent < 0 || m_doc.m_nCurrent >= m_doc.m_graphs.GetSize()) {
        return nullptr;
    }
    return &m_doc.m_graphs.ElementAt(m_doc.m_nCurrent);
}

// i must be a valid index. With no current graph every explicit graph counts as another one, so
// callers also test OnUpdateExplicit.
bool CAnalysisCommands::IsOtherExplicitGraph(int i) const {
    return i != m_doc.m_nCurrent && m_doc.m_graphs.ElementAt(i).m_nKind == GK_EXPLICIT;
}

// Indices ascend in document order, and a position in this list is what the choice dialog returns.
// With graphs explicit, polar, explicit, explicit and the first one current, the result is {2, 3},
// so choice 1 means graph 3.
std::vector<int> CAnalysisCommands::OtherExplicitGraphs() const {
    std::vector<int> aOthers;
    for (int i = 0; i < m_doc.m_graphs.GetSize(); ++i) {
        if (IsOtherExplicitGraph(i)) {
            aOthers.push_back(i);
        }
    }
    return aOthers;
}

bool CAnalysisCommands::HasOtherExplicitGraph() const {
    for (int i = 0; i < m_doc.m_graphs.GetSize(); ++i) {
        if (IsOtherExplicitGraph(i)) {
            return true;
        }
    }
    return false;
}

// Tests the kind as well as the presence of a graph: one of a kind outside these three leaves the
// command disabled.
CCommandState CAnalysisCommands::OnUpdateCurrent() const {
    const CGraph* pGraph = Current();
    const bool bKnown =
        pGraph != nullptr &&
        (pGraph->m_nKind == GK_EXPLICIT || pGraph->m_nKind == GK_PARAMETRIC || pGraph->m_nKind == GK_POLAR);
    return {bKnown, false};
}

CCommandState CAnalysisCommands::OnUpdateExplicit() const {
    const CGraph* pGraph = Current();
    return {pGraph != nullptr && pGraph->m_nKind == GK_EXPLICIT, false};
}

// The graphs are searched only when the current one is explicit, so otherwise the test costs
// nothing.
CCommandState CAnalysisCommands::OnUpdateIntersections() const {
    return {OnUpdateExplicit().m_bEnabled && HasOtherExplicitGraph(), false};
}

CCommandState CAnalysisCommands::OnUpdateExactIntegral() const {
    const CGraph* pGraph = Current();
    return {pGraph != nullptr && (pGraph->m_nKind == GK_EXPLICIT || pGraph->m_nKind == GK_POLAR), false};
}

// The candidates differ from one another, so the second one is the furthest the loop goes: a red
// graph (0x0000FF) gets blue (0xFF0000), a graph of any other colour gets red.
RgbColor CAnalysisCommands::DerivativeColor(RgbColor crColor) {
    for (const RgbColor crCandidate : DERIVATIVE_COLORS) {
        if (crCandidate != crColor) {
            return crCandidate;
        }
    }
    return DERIVATIVE_COLORS[0];
}

void CAnalysisCommands::ShowResults(const QString& strWhat, const CGraph& graph,
                                    const std::vector<std::string>& aLines, CAnswerMarks marks) {
    QStringList lines;
    for (const std::string& line : aLines) {
        lines.append(QStringFromUtf8(line));
    }
    // Set before the dialog runs, since ExecDialog returns only when the dialog is done and the
    // marks are to be seen beside the answers.
    m_view.SetMarks(std::move(marks));
    CResultsDlg dlg(strWhat + QStringLiteral(": ") + CFunctionsDlg::LineText(graph), lines, m_pWindow);
    m_prompter.ExecDialog(dlg);
}

void CAnalysisCommands::OnRoots() {
    const CGraph* pGraph = Current();
    if (pGraph == nullptr) {
        return;
    }
    // A copy, so that neither the analysis nor the dialog depends on a pointer into the document's
    // array.
    const CGraph graph = *pGraph;
    if (graph.m_nKind == GK_EXPLICIT) {
        const CExplicitAnalysis analysis = CGraphAnalysis::AnalyseExplicit(graph);
        ShowResults(QStringLiteral("Корни"), graph, CAnswerLines::Roots(analysis),
                    MarksOf(analysis.m_roots.m_aPoints, graph.m_crColor));
        return;
    }
    const CCurveAnalysis analysis = CGraphAnalysis::AnalyseCurve(graph);
    ShowResults(QStringLiteral("Пересечения с осями"), graph,
                CAnswerLines::CurveCrossings(analysis, ParameterOf(graph)),
                MarksOf({&analysis.m_xAxisCrossings, &analysis.m_yAxisCrossings}, graph.m_crColor));
}

void CAnalysisCommands::OnExtrema() {
    const CGraph* pGraph = Current();
    if (pGraph == nullptr) {
        return;
    }
    const CGraph graph = *pGraph;
    if (graph.m_nKind == GK_EXPLICIT) {
        const CExplicitAnalysis analysis = CGraphAnalysis::AnalyseExplicit(graph);
        // The inner call makes the marks of the minima and the outer one adds the maxima, all in
        // the graph's colour.
        ShowResults(QStringLiteral("Экстремумы"), graph, CAnswerLines::Extrema(analysis),
                    MarksOf(analysis.m_maxima.m_aPoints, graph.m_crColor,
                            MarksOf(analysis.m_minima.m_aPoints, graph.m_crColor)));
        return;
    }
    const CCurveAnalysis analysis = CGraphAnalysis::AnalyseCurve(graph);
    ShowResults(QStringLiteral("Крайние точки"), graph,
                CAnswerLines::CurveExtremes(analysis, ParameterOf(graph)),
                MarksOf({&analysis.m_minimaX, &analysis.m_maximaX, &analysis.m_minimaY, &analysis.m_maximaY},
                        graph.m_crColor));
}

// Works in two steps: the user picks one of the other explicit graphs, then that graph is
// intersected with the current one. Cancelling leaves the sheet's marks as they were.
void CAnalysisCommands::OnIntersections() {
    const std::vector<int> aOthers = OtherExplicitGraphs();
    if (!OnUpdateExplicit().m_bEnabled || aOthers.empty()) {
        return;
    }
    QStringList lines;
    for (const int i : aOthers) {
        lines.append(CFunctionsDlg::LineText(m_doc.m_graphs.ElementAt(i)));
    }
    CGraphChoiceDlg choice(lines, m_pWindow);
    // An accepted dialog is not enough: the choice indexes aOthers below, so one outside 0 to size
    // - 1, such as -1, ends the command here.
    if (m_prompter.ExecDialog(choice) != QDialog::Accepted || choice.m_nChoice < 0 ||
        choice.m_nChoice >= static_cast<int>(aOthers.size())) {
        return;
    }
    // The test for an explicit current graph was made before the dialog, as was the list of
    // indices. Both are used after it, so the document's graphs must stay the same while it is
    // open.
    const CGraph graph = *Current();
    const CGraph other = m_doc.m_graphs.GetAt(aOthers[static_cast<std::size_t>(choice.m_nChoice)]);
    const CIntersections intersections = CGraphAnalysis::Intersect(graph, other);
    ShowResults(QStringLiteral("Пересечения с графиком ") + CFunctionsDlg::LineText(other), graph,
                CAnswerLines::Intersections(intersections),
                MarksOf(intersections.m_points.m_aPoints, graph.m_crColor));
}

void CAnalysisCommands::OnValueAt() {
    if (!OnUpdateExplicit().m_bEnabled) {
        return;
    }
    const CGraph graph = *Current();
    // The box opens with the start of the graph's range as its first suggestion.
    CValueDlg dlg(m_prompter, QStringFromUtf8(FormatFixedOrExact(graph.m_dStart, 6)), m_pWindow);
    if (m_prompter.ExecDialog(dlg) != QDialog::Accepted) {
        return;
    }
    const CValueAt value = CGraphAnalysis::ValueAt(graph, dlg.m_dX);
    CAnswerMarks marks;
    // Where the graph has no value there is no point to mark, but the answer is still shown in
    // words.
    if (value.m_bOk) {
        marks.Add(dlg.m_dX, value.m_dY, graph.m_crColor);
    }
    ShowResults(QStringLiteral("Значение"), graph, CAnswerLines::Value(dlg.m_dX, value), std::move(marks));
}

// Both refusals, a failed derivation and a text too long, end in one message box before the
// document is touched. Only then is the new graph added.
void CAnalysisCommands::OnDerivative() {
    if (!OnUpdateExplicit().m_bEnabled) {
        return;
    }
    const CGraph graph = *Current();
    const CDerivativeResult derivative = DeriveExpression(graph.m_strExpr, graph.m_strVar);
    QString strRefusal;
    if (!derivative.m_bOk) {
        strRefusal = QStringFromUtf8(derivative.m_strMessage);
    } else if (derivative.m_strText.size() > MAX_CHECKED_LENGTH) {
        // A graph's text is drawn only within the checker's length.
        strRefusal = QStringFromUtf8("Производная занимает " +
                                     ByteCount(static_cast<long long>(derivative.m_strText.size())) +
                                     ", а выражение графика - не больше " +
                                     ByteCount(static_cast<long long>(MAX_CHECKED_LENGTH)) + ".");
    }
    if (!strRefusal.isEmpty()) {
        m_prompter.MessageBox(m_pWindow, ApplicationName(), strRefusal, CPrompter::EIcon::EXCLAMATION,
                              CPrompter::EButtons::OK);
        return;
    }
    // Starting from a copy keeps every setting of the graph except the expression and the colour,
    // which are replaced below.
    CGraph slope = graph;
    slope.m_strExpr = derivative.m_strText;
    slope.m_crColor = DerivativeColor(graph.m_crColor);
    // Add gives the index of the new graph, which becomes the current one before the views are
    // told, so they redraw with the right selection.
    m_doc.m_nCurrent = m_doc.m_graphs.Add(slope);
    m_doc.SetModifiedFlag();
    m_doc.UpdateAllViews({CDocumentChange::EDITED});
}

void CAnalysisCommands::OnExactIntegral() {
    if (!OnUpdateExactIntegral().m_bEnabled) {
        return;
    }
    // This answer has no points on the sheet, so the empty marks passed below replace those of an
    // earlier question.
    const CGraph graph = *Current();
    ShowResults(QStringLiteral("Точный интеграл"), graph,
                CAnswerLines::Integral(CExactIntegral::Compute(graph)), {});
}
