// The "&Анализ" menu in the started window: its enabling, the results dialog it opens, the marks on
// the sheet, the derivative as a new graph, the value at a point; and the sheet's fit and arrow keys.
#include <cmath>
#include <string>
#include <vector>

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include "DialogDriver.h"
#include "SheetEvents.h"
#include "WindowFixture.h"
#include "analysis/Derivative.h"
#include "view/AnswerMarks.h"
#include "view/SheetFit.h"
#include "view/SheetPixels.h"
#include "window/KurvexView.h"
#include "window/MainFrame.h"
#include "window/UndoController.h"
#include "window/WindowTools.h"

namespace {

constexpr RgbColor GREEN = 0x00B000;

CGraph Explicit(const char* pszText, double dStart = -3, double dEnd = 3, RgbColor crColor = GREEN) {
    CGraph graph;
    graph.m_strExpr = pszText;
    graph.m_dStart = dStart;
    graph.m_dEnd = dEnd;
    graph.m_dStep = 0.01;
    graph.m_crColor = crColor;
    return graph;
}

// The range 0.5 to 3.5 holds pi/2 and pi but neither 0 nor 3*pi/2. So cos(t) has one turning point
// inside, its minimum at pi, and sin(t) has one, its maximum at pi/2; the extrema test relies on
// that.
CGraph Parametric(const char* pszX, const char* pszY) {
    CGraph graph;
    graph.m_nKind = GK_PARAMETRIC;
    graph.m_strExprX = pszX;
    graph.m_strExprY = pszY;
    graph.m_dStart = 0.5;
    graph.m_dEnd = 3.5;
    graph.m_dStep = 0.01;
    return graph;
}

// What the results dialog showed.
struct CShownResults {
    QString m_strTitle;
    QString m_strHeading;
    QStringList m_aLines;
    // What a screen reader is given for each line, read from the item's accessible text role.
    QStringList m_aAccessibleNames;
    std::size_t m_nMarks = 0;  // on the sheet while it was open
};

class AnalysisMenu : public WindowTest {
protected:
    // Starts the window on these graphs, the current one c, as if they were opened.
    void StartOn(const std::vector<CGraph>& aGraphs, int nCurrent = 0) {
        ASSERT_TRUE(Start());
        SetSheetSize(Frame(), 800, 600);
        // The graphs are put straight into the document and not through commands, so the undo
        // history stays empty and tests can count steps from zero.
        Doc().m_graphs.SetSize(0);
        for (const CGraph& graph : aGraphs) {
            Doc().m_graphs.Add(graph);
        }
        Doc().m_nCurrent = nCurrent;
        Doc().m_dZoom = 100.0;
        // Comes after the fields are set, so the views and then the commands' enabling are brought
        // up to date with the finished document.
        Doc().UpdateAllViews({CDocumentChange::REPLACED});
        Frame().UpdateCommands();
    }

    // Queues a script that reads the results dialog, copies its lines and closes it.
    void ReadResults(CShownResults& shown) {
        // Has to be called before the command that opens the dialog, because the script runs while
        // that dialog is open. It keeps a reference to shown, which must therefore live until the
        // script has run.
        m_prompter.AnswerDialog([this, &shown](QDialog& dlg) {
            shown.m_strTitle = dlg.windowTitle();
            shown.m_strHeading = TextOf(dlg, "heading");
            auto* pList = Control<QListWidget>(dlg, "answers");
            for (int i = 0; i < pList->count(); ++i) {
                shown.m_aLines.append(pList->item(i)->text());
                shown.m_aAccessibleNames.append(pList->item(i)->data(Qt::AccessibleTextRole).toString());
            }
            // Counted before the dialog is closed, so it tells whether the marks appear together
            // with the results.
            shown.m_nMarks = Frame().View().Marks().Marks().size();
            Click(dlg, "copy");
            Click(dlg, "close");
        });
    }

    std::size_t UndoCount() const { return Frame().Tools().Undo().History().UndoCount(); }

    // The device pixel of a mark's circle up and to the left of its centre, off the axes and the curve.
    QPoint MarkRingPixel(double dX, double dY) const {
        // Follows the same path as a drawn point: graph units to logical units through the
        // mapping, then to device pixels. The view's own resolution, size, zoom and offset are
        // used, so the result fits an image grabbed from it.
        const CKurvexView& view = Frame().View();
        const CSheetPixels pixels(Doc().m_bInches, view.DevicePixelsPerInchX(), view.DevicePixelsPerInchY());
        const CSheetMapping mapping = pixels.Mapping(view.DeviceWidth(), view.DeviceHeight(), Doc().m_dZoom,
                                                     {Doc().m_nOffsetX, Doc().m_nOffsetY});
        // The point at 45 degrees on a circle lies radius / sqrt(2) away along both axes. Logical
        // y grows upward, so adding r to y moves up while subtracting it from x moves left.
        const double r = CAnswerMarks::RADIUS * mapping.MarkUnit() / std::sqrt(2.0);
        return {static_cast<int>(std::lround(pixels.PixelX(mapping.MapX(dX) - r))),
                static_cast<int>(std::lround(pixels.PixelY(mapping.MapY(dY) + r)))};
    }

    // Whether a pixel near pt is of a green that only the marks of GREEN graphs draw there.
    bool GreenNear(const QImage& image, QPoint pt) const {
        // Looks at three by three pixels, since rounding to whole pixels can put the ring one
        // pixel beside the computed point.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const QRgb rgb = image.pixel(pt.x() + dx, pt.y() + dy);
                // The margin allows for smoothed edges. GREEN has a green part of 176 and no red
                // or blue, so blended over white the gap is 176 times the coverage, and a pixel
                // covered by about 35 percent still passes.
                if (qGreen(rgb) > qRed(rgb) + 60 && qGreen(rgb) > qBlue(rgb) + 60) {
                    return true;
                }
            }
        }
        return false;
    }
};

TEST_F(AnalysisMenu, ComesAfterGraphAndIsEnabledWhereItApplies) {
    StartOn({Explicit("x^2-2"), Parametric("cos(t)", "sin(t)"), Explicit("x")});
    EXPECT_EQ(Frame().menuBar()->actions()[3]->text(), Q("&Анализ"));
    const auto enabled = [this](int nId) { return Action(nId).isEnabled(); };
    // An explicit current graph with another explicit graph: everything.
    for (const int nId : {ID_ANALYSIS_ROOTS, ID_ANALYSIS_EXTREMA, ID_ANALYSIS_INTERSECTIONS,
                          ID_ANALYSIS_VALUE, ID_ANALYSIS_DERIVATIVE, ID_ANALYSIS_INTEGRAL}) {
        SCOPED_TRACE(nId);
        EXPECT_TRUE(enabled(nId));
    }
    // A parametric one: the curve's roots and extrema only.
    Doc().m_nCurrent = 1;
    // The test changes the document directly, so the enabling has to be worked out again before
    // the actions are asked.
    Frame().UpdateCommands();
    EXPECT_TRUE(enabled(ID_ANALYSIS_ROOTS));
    EXPECT_TRUE(enabled(ID_ANALYSIS_EXTREMA));
    for (const int nId :
         {ID_ANALYSIS_INTERSECTIONS, ID_ANALYSIS_VALUE, ID_ANALYSIS_DERIVATIVE, ID_ANALYSIS_INTEGRAL}) {
        SCOPED_TRACE(nId);
        EXPECT_FALSE(enabled(nId));
    }
    // A polar one has an exact integral too.
    Doc().m_graphs.ElementAt(1).m_nKind = GK_POLAR;
    Frame().UpdateCommands();
    EXPECT_TRUE(enabled(ID_ANALYSIS_INTEGRAL));
    // Without a second explicit graph there is nothing to intersect with.
    Doc().m_graphs.RemoveAt(2);
    // The graph left beside the current one is the polar one, which does not count as a partner
    // for intersections.
    Doc().m_nCurrent = 0;
    Frame().UpdateCommands();
    EXPECT_FALSE(enabled(ID_ANALYSIS_INTERSECTIONS));
    EXPECT_TRUE(enabled(ID_ANALYSIS_ROOTS));
    // No current graph: nothing.
    Doc().m_graphs.SetSize(0);
    Frame().UpdateCommands();
    for (const int nId : {ID_ANALYSIS_ROOTS, ID_ANALYSIS_EXTREMA, ID_ANALYSIS_VALUE, ID_ANALYSIS_INTEGRAL}) {
        SCOPED_TRACE(nId);
        EXPECT_FALSE(enabled(nId));
    }
}

TEST_F(AnalysisMenu, EveryItemHasItsPromptAndTooltip) {
    StartOn({Explicit("x")});
    for (const int nId : {ID_ANALYSIS_ROOTS, ID_ANALYSIS_EXTREMA, ID_ANALYSIS_INTERSECTIONS,
                          ID_ANALYSIS_VALUE, ID_ANALYSIS_DERIVATIVE, ID_ANALYSIS_INTEGRAL, ID_VIEW_FIT}) {
        SCOPED_TRACE(nId);
        EXPECT_FALSE(Action(nId).statusTip().isEmpty());
        EXPECT_FALSE(Action(nId).toolTip().isEmpty());
    }
}

TEST_F(AnalysisMenu, RootsClickedInTheMenuAreListedCopiedAndMarkedUntilTheDocumentChanges) {
    StartOn({Explicit("x^2-2")});
    CKurvexView& view = Frame().View();
    // Taken before the analysis. It shows later that the green at the ring comes from the mark,
    // and that the sheet returns to exactly this picture once the marks are gone.
    const QImage unmarked = view.grab().toImage();
    CShownResults shown;
    ReadResults(shown);
    // A real click on the item of the opened menu.
    QMenu& menu = Frame().MenuBarPopup(3);
    // popup() returns at once, unlike exec(), so the test can go on to click in the open menu. The
    // wait below is needed before the click, so that the menu is really on screen.
    menu.popup(Frame().mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QAction& roots = Action(ID_ANALYSIS_ROOTS);
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(&roots).center());
    QApplication::processEvents();
    // Fails if the click did not open the dialog; the checks of its contents would then be reading
    // an empty structure.
    EXPECT_TRUE(m_prompter.IsScriptUsedUp());

    EXPECT_EQ(shown.m_strTitle, Q("Результаты анализа"));
    EXPECT_EQ(shown.m_strHeading, Q("Корни: x^2-2; -3.000<=x<=3.000"));
    // The square roots of 2 with ten significant digits, in rising order of x.
    const QStringList expected = {Q("Корень: x = -1.414213562"), Q("Корень: x = 1.414213562")};
    EXPECT_EQ(shown.m_aLines, expected);
    EXPECT_EQ(shown.m_aAccessibleNames, expected);
    EXPECT_EQ(shown.m_nMarks, 2U);
    // The copied text ends each line with a line break, the last one included.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected.join(Q("\n")) + Q("\n"));

    // Drawn over the sheet, in the graph's colour, and still there after the dialog.
    ASSERT_EQ(view.Marks().Marks().size(), 2U);
    // A root's mark is centred on the x axis, hence y = 0.
    const QPoint ring = MarkRingPixel(std::sqrt(2.0), 0.0);
    const QImage marked = view.grab().toImage();
    EXPECT_TRUE(GreenNear(marked, ring));
    EXPECT_FALSE(GreenNear(unmarked, ring));
    // The analysis changed nothing.
    EXPECT_FALSE(Doc().IsModified());
    // Showing results and marks is not an undoable step, even though the sheet looks different.
    EXPECT_EQ(UndoCount(), 0U);

    // An edit of the document, as its one notification tells the views, takes them away. (The OK of
    // a dialog that changed nothing changes nothing and tells nobody, so it would leave them.)
    Doc().SetModifiedFlag();
    Doc().UpdateAllViews({CDocumentChange::EDITED});
    EXPECT_TRUE(view.Marks().IsEmpty());
    // Compares whole images, so a single leftover pixel of a mark would fail.
    EXPECT_EQ(view.grab().toImage(), unmarked);
}

TEST_F(AnalysisMenu, ExtremaOfAParametricCurveAreItsExtremePoints) {
    StartOn({Parametric("cos(t)", "sin(t)")});
    CShownResults shown;
    ReadResults(shown);
    Trigger(ID_ANALYSIS_EXTREMA);
    ASSERT_EQ(shown.m_aLines.size(), 2);
    // The text is compared only up to the y value: sin(t) next to pi is a tiny number whose digits
    // depend on the last bits of the t that was found. The same goes for x in the next line.
    EXPECT_TRUE(shown.m_aLines[0].startsWith(Q("Минимум x: t = 3.141592654, x = -1, y = ")));
    EXPECT_TRUE(shown.m_aLines[1].startsWith(Q("Максимум y: t = 1.570796327, x = ")));
    EXPECT_EQ(shown.m_nMarks, 2U);
}

TEST_F(AnalysisMenu, IntersectionsWithTheGraphChosenInTheList) {
    // Starting at 0.5 leaves out x = 0, where sin(x) and x/2 meet as well, so a single
    // intersection remains.
    StartOn({Explicit("sin(x)", 0.5, 3), Parametric("t", "t"), Explicit("x/2"), Explicit("x+10")});
    QStringList offered;
    m_prompter.AnswerDialog([&](QDialog& dlg) {
        // Gathered while the dialog is open and compared after it, when the whole list is known.
        for (const QString& line : LineTexts(dlg, "graphs")) {
            offered.append(line);
        }
        // A screen reader hears each line as it is shown.
        QAccessibleInterface* pList = QAccessible::queryAccessibleInterface(Control<QListView>(dlg, "graphs"));
        ASSERT_NE(pList, nullptr);
        ASSERT_NE(pList->tableInterface(), nullptr);
        for (int i = 0; i < static_cast<int>(offered.size()); ++i) {
            SCOPED_TRACE(i);
            QAccessibleInterface* pLine = pList->tableInterface()->cellAt(i, 0);
            ASSERT_NE(pLine, nullptr);
            EXPECT_EQ(pLine->text(QAccessible::Name), offered[i]);
        }
        ClickLine(dlg, "graphs", 1);
        ClickLine(dlg, "graphs", 0);
        Click(dlg, IDOK);
    });
    CShownResults shown;
    // Queued second because the command opens two dialogs in turn, first the list of graphs and
    // then the results.
    ReadResults(shown);
    Trigger(ID_ANALYSIS_INTERSECTIONS);
    EXPECT_TRUE(m_prompter.IsScriptUsedUp());
    // The other explicit graphs only.
    EXPECT_EQ(offered, (QStringList{Q("x/2; -3.000<=x<=3.000"), Q("x+10; -3.000<=x<=3.000")}));
    // The y value is half of x, as the second graph demands: 1.895494267 / 2 = 0.9477471335.
    EXPECT_EQ(shown.m_aLines, (QStringList{Q("Пересечение: x = 1.895494267, y = 0.9477471335")}));
}

TEST_F(AnalysisMenu, ValueAtAPointReadsItsBoxAsTheEditorDoes) {
    StartOn({Explicit("x^2")});
    // Used up from inside the dialog script below, when the first OK finds "1+" incomplete. It has
    // to be queued before the command is triggered.
    m_prompter.AnswerMessage(CPrompter::EAnswer::OK);  // the checker's message on "1+"
    bool bStayedOpen = false;
    m_prompter.AnswerDialog([&](QDialog& dlg) {
        TypeInto(dlg, "x", Q("1+"));
        Click(dlg, IDOK);
        // Noted between the two entries, because the second OK closes the dialog. The refused
        // entry must leave the focus in its box, ready for correction.
        bStayedOpen =
            dlg.isVisible() && dlg.focusWidget() != nullptr && dlg.focusWidget()->objectName() == Q("x");
        // An expression is accepted, not just a number. It has to replace the earlier text: "1+"
        // followed by "1/4" would give x = 1.25 instead of 0.25.
        TypeInto(dlg, "x", Q("1/4"));
        Click(dlg, IDOK);
    });
    CShownResults shown;
    ReadResults(shown);
    Trigger(ID_ANALYSIS_VALUE);
    EXPECT_TRUE(m_prompter.IsScriptUsedUp());
    EXPECT_TRUE(bStayedOpen);
    ASSERT_EQ(m_prompter.m_aShown.size(), 1U);
    EXPECT_FALSE(m_prompter.m_aShown[0].m_strText.isEmpty());
    EXPECT_EQ(shown.m_aLines, (QStringList{Q("Значение: x = 0.25, y = 0.0625")}));
    EXPECT_EQ(shown.m_nMarks, 1U);
}

TEST_F(AnalysisMenu, DerivativeIsANewCurrentGraphInOneUndoStep) {
    StartOn({Explicit("x^3-2*x", -2, 2, 0x0000FF), Explicit("x")}, 0);
    Trigger(ID_ANALYSIS_DERIVATIVE);
    ASSERT_EQ(Doc().m_graphs.GetSize(), 3);
    // A reference into the document's array, so it is read before the undo below takes that graph
    // away.
    const CGraph& slope = Doc().m_graphs.ElementAt(2);
    // Compared with what DeriveExpression returns, so this test checks that the command uses the
    // derivative's text, not how the text is formed.
    EXPECT_EQ(slope.m_strExpr, DeriveExpression("x^3-2*x", "x").m_strText);
    EXPECT_EQ(slope.m_dStart, -2.0);
    EXPECT_EQ(slope.m_dEnd, 2.0);
    EXPECT_EQ(slope.m_dStep, 0.01);
    // The derivative takes over the range and step of its source but not its colour, so the two
    // curves can be told apart.
    EXPECT_NE(slope.m_crColor, RgbColor{0x0000FF});
    EXPECT_EQ(Doc().m_nCurrent, 2);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Frame().isWindowModified());
    EXPECT_EQ(UndoCount(), 1U);
    Trigger(ID_EDIT_UNDO);
    // A single undo takes back both the added graph and the change of the current one.
    EXPECT_EQ(Doc().m_graphs.GetSize(), 2);
    EXPECT_EQ(Doc().m_nCurrent, 0);
}

TEST_F(AnalysisMenu, ExactIntegralWithItsErrorAndTheSheetsSumsError) {
    StartOn({Explicit("x^2", 0, 1)});
    CShownResults shown;
    ReadResults(shown);
    Trigger(ID_ANALYSIS_INTEGRAL);
    ASSERT_EQ(shown.m_aLines.size(), 4);
    EXPECT_TRUE(shown.m_aLines[0].startsWith(Q("Интеграл: 0.3333333333, погрешность ")));
    // Only the wording is checked here. This value is the sheet's sum at step 0.01, which need not
    // equal the exact 1/3.
    EXPECT_TRUE(shown.m_aLines[1].startsWith(Q("Интеграл на листе: ")));
    EXPECT_TRUE(shown.m_aLines[1].contains(Q("погрешность")));
    // x^2 is nowhere negative, so the area is the same 1/3 as the integral.
    EXPECT_TRUE(shown.m_aLines[2].startsWith(Q("Площадь: 0.3333333333, погрешность ")));
    // An integral belongs to a whole range and not to a point, so nothing is marked.
    EXPECT_EQ(shown.m_nMarks, 0U);
}

TEST_F(AnalysisMenu, FitBringsEveryShownGraphOntoTheSheetInOneStep) {
    StartOn({Explicit("x^2+50", 100, 120)});
    Trigger(ID_VIEW_FIT);
    EXPECT_EQ(UndoCount(), 1U);
    EXPECT_TRUE(Doc().IsModified());
    CKurvexView& view = Frame().View();
    // Built after the fit, since the command has changed the zoom and offset the mapping is made
    // from.
    const CSheetPixels pixels(Doc().m_bInches, view.DevicePixelsPerInchX(), view.DevicePixelsPerInchY());
    const CSheetMapping mapping = pixels.Mapping(view.DeviceWidth(), view.DeviceHeight(), Doc().m_dZoom,
                                                 {Doc().m_nOffsetX, Doc().m_nOffsetY});
    // x^2+50 only rises between 100 and 120, so its two ends are also its lowest and highest
    // points: 100^2 + 50 = 10050 and 120^2 + 50 = 14450. If both are on the sheet, so is the curve
    // between them.
    for (const auto& [x, y] : {std::pair{100.0, 10050.0}, std::pair{120.0, 14450.0}}) {
        SCOPED_TRACE(x);
        const double px = pixels.PixelX(mapping.MapX(x));
        const double py = pixels.PixelY(mapping.MapY(y));
        EXPECT_GE(px, 0.0);
        EXPECT_LE(px, view.DeviceWidth());
        EXPECT_GE(py, 0.0);
        EXPECT_LE(py, view.DeviceHeight());
    }
    // Ctrl+0 on the sheet is the same command.
    QSignalSpy triggered(&Action(ID_VIEW_FIT), &QAction::triggered);
    QTest::keyClick(&view, Qt::Key_0, Qt::ControlModifier);
    // Counts the action's signal rather than a change of the document, which is already fitted at
    // this point.
    EXPECT_EQ(triggered.count(), 1);
}

TEST_F(AnalysisMenu, ArrowKeysDragTheSheetByATenthOneStepAKey) {
    StartOn({Explicit("x")});
    CKurvexView& view = Frame().View();
    view.setFocus();
    // Whole pixels, rounded down; the offsets are kept in device pixels, so the expected values
    // can be compared exactly.
    const int nStepX = view.DeviceWidth() / 10;
    const int nStepY = view.DeviceHeight() / 10;
    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_EQ(Doc().m_nOffsetX, nStepX);
    QTest::keyClick(&view, Qt::Key_Up);
    // Offsets count y downward, so moving the sheet up makes the offset negative.
    EXPECT_EQ(Doc().m_nOffsetY, -nStepY);
    QTest::keyClick(&view, Qt::Key_Left);
    QTest::keyClick(&view, Qt::Key_Left);
    // One step right and two left leave one step to the left, which shows that the keys add to the
    // offset and do not set it.
    EXPECT_EQ(Doc().m_nOffsetX, -nStepX);
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(Doc().m_nOffsetY, 0);
    EXPECT_TRUE(Doc().IsModified());
    // Five key presses, five steps: repeated presses of the same key are not merged.
    EXPECT_EQ(UndoCount(), 5U);
    Trigger(ID_EDIT_UNDO);
    // Undo takes back just the last key, Down, so y returns to its value after Up and x is left
    // alone.
    EXPECT_EQ(Doc().m_nOffsetY, -nStepY);
    EXPECT_EQ(Doc().m_nOffsetX, -nStepX);
}

}  // namespace
