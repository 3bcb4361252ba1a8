// Integral and area from the sums the sheet's last drawing left: the two formula dialogs, the area
// message and the refusals.
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "GraphBuilders.h"
#include "DialogDriver.h"
#include "dialogs/DialogCommands.h"
#include "dialogs/IntegralSign.h"
#include "document/KurvexDoc.h"
#include "platform/RecordingDeviceContext.h"
#include "view/SheetDrawing.h"

namespace {

class IntegralTest : public ::testing::Test {
protected:
    // One graph shown alone and drawn once, as the enabled commands find it.
    void Draw(const CGraph& graph) {
        m_doc.m_graphs.SetSize(0);
        m_doc.m_graphs.Add(graph);
        m_doc.m_nCurrent = 0;
        m_doc.m_bShowAll = false;
        CRecordingDeviceContext dc(96, 96);
        m_drawing.OnDraw(dc, m_doc, 800, 600);
    }

    // The texts of the controls of the dialog the integral command shows.
    std::vector<QString> IntegralTexts(std::initializer_list<int> aIds) {
        std::vector<QString> aTexts;
        m_prompter.AnswerDialog([&](QDialog& dlg) {
            for (const int nId : aIds) {
                aTexts.push_back(TextOf(dlg, nId));
            }
            QTest::keyClick(&dlg, Qt::Key_Escape);
        });
        m_commands.OnIntegral(m_doc, m_drawing);
        EXPECT_TRUE(m_prompter.IsScriptUsedUp());
        return aTexts;
    }

    // Runs the integral command with a script for the dialog it shows.
    void RunIntegral(CScriptedPrompter::CDialogScript script) {
        m_prompter.AnswerDialog(std::move(script));
        m_commands.OnIntegral(m_doc, m_drawing);
        EXPECT_TRUE(m_prompter.IsScriptUsedUp());
    }

    QString AreaText() {
        const std::size_t nShown = m_prompter.m_aShown.size();
        m_commands.OnArea(m_doc, m_drawing);
        EXPECT_EQ(m_prompter.m_aShown.size(), nShown + 1);
        const CScriptedPrompter::CShownMessage& shown = m_prompter.m_aShown.back();
        EXPECT_EQ(shown.m_strCaption, Q("Kurvex"));
        EXPECT_EQ(shown.m_nIcon, CPrompter::EIcon::NONE);
        EXPECT_EQ(shown.m_nButtons, CPrompter::EButtons::OK);
        return shown.m_strText;
    }

    CScriptedPrompter m_prompter;
    CDialogCommands m_commands{m_prompter, nullptr};
    CKurvexDoc m_doc;
    CSheetDrawing m_drawing;
};

// r = 1 from 0 to 6.28 by 0.01.
CGraph PolarCircle() {
    CGraph circle = ExplicitGraph("", 0, 6.28, 0.01);
    circle.m_nKind = GK_POLAR;
    circle.m_strExprR = "1";
    return circle;
}

}  // namespace

TEST_F(IntegralTest, IdentityFromZeroToOne) {
    Draw(ExplicitGraph("x", 0, 1, 0.5));
    EXPECT_EQ(IntegralTexts({IDC_INTEGRAND, IDC_LOWER_LIMIT, IDC_UPPER_LIMIT}),
              (std::vector<QString>{Q("xdx=0.750"), Q("0.000"), Q("1.000")}));
    EXPECT_EQ(AreaText(), Q("S=0.750"));
}

TEST_F(IntegralTest, NegatedIdentityKeepsTheStoredText) {
    Draw(ExplicitGraph("-x", 0, 1, 0.5));
    EXPECT_EQ(IntegralTexts({IDC_INTEGRAND}), std::vector<QString>{Q("-xdx=-0.750")});
    EXPECT_EQ(AreaText(), Q("S=0.750"));
}

TEST_F(IntegralTest, TheIntegralDialogReadsAsAFormula) {
    Draw(ExplicitGraph("X", 0, 1, 0.5));
    m_prompter.AnswerDialog([](QDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), Q("Интеграл"));
        auto* pUpper = Control<QLabel>(dlg, IDC_UPPER_LIMIT);
        auto* pLower = Control<QLabel>(dlg, IDC_LOWER_LIMIT);
        auto* pIntegrand = Control<QLabel>(dlg, IDC_INTEGRAND);
        EXPECT_LT(pUpper->geometry().bottom(), pIntegrand->geometry().top() + pIntegrand->height() / 2);
        EXPECT_GT(pLower->geometry().top(), pIntegrand->geometry().top() + pIntegrand->height() / 2);
        EXPECT_GT(pIntegrand->geometry().left(), pLower->geometry().left());
        EXPECT_EQ(pIntegrand->text(), Q("Xdx=0.750"));  // the expression and letter as stored
        QTest::keyClick(&dlg, Qt::Key_Return);
        EXPECT_FALSE(dlg.isVisible());
    });
    m_commands.OnIntegral(m_doc, m_drawing);
    EXPECT_TRUE(m_prompter.IsScriptUsedUp());
}

// A screen reader hears the values and the limits, not only what they are.
TEST_F(IntegralTest, TheValueAndTheLimitsAreHeard) {
    Draw(ExplicitGraph("x", 0, 1, 0.5));
    m_prompter.AnswerDialog([](QDialog& dlg) {
        for (const int nId : {IDC_INTEGRAND, IDC_LOWER_LIMIT, IDC_UPPER_LIMIT}) {
            SCOPED_TRACE(nId);
            auto* pLabel = Control<QLabel>(dlg, nId);
            QAccessibleInterface* pAccessible = QAccessible::queryAccessibleInterface(pLabel);
            ASSERT_NE(pAccessible, nullptr);
            EXPECT_TRUE(pAccessible->text(QAccessible::Name).contains(pLabel->text()))
                << pAccessible->text(QAccessible::Name).toStdString();
            EXPECT_FALSE(pLabel->text().isEmpty());
        }
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    m_commands.OnIntegral(m_doc, m_drawing);
    EXPECT_TRUE(m_prompter.IsScriptUsedUp());
}

TEST_F(IntegralTest, AnEmptyExpressionShowsZero) {
    Draw(ExplicitGraph("", 0, 1, 0.5));
    if (m_drawing.m_bBroken) {
        GTEST_SKIP() << "the drawing refuses an empty expression";
    }
    const std::vector<QString> aTexts = IntegralTexts({IDC_INTEGRAND});
    ASSERT_EQ(aTexts.size(), 1u);
    EXPECT_TRUE(aTexts[0].startsWith(Q("0dx="))) << aTexts[0].toStdString();
}

TEST_F(IntegralTest, PolarCircleAsADoubleIntegral) {
    Draw(PolarCircle());
    EXPECT_EQ(IntegralTexts({IDC_LOWER_ANGLE, IDC_UPPER_ANGLE, IDC_LOWER_RADIUS, IDC_UPPER_RADIUS,
                             IDC_ANGLE_DIFFERENTIAL, IDC_POLAR_INTEGRAL}),
              (std::vector<QString>{Q("0.000"), Q("6.280"), Q("0"), Q("1"), Q("da"), Q("rdr=3.140")}));
    EXPECT_EQ(AreaText(), Q("S=3.140"));
}

// The polar dialog reads as the double integral: each pair of limits above and below its own sign,
// the angle's differential between the signs, the result to the right of the inner sign.
TEST_F(IntegralTest, ThePolarDialogReadsAsADoubleIntegral) {
    Draw(PolarCircle());
    RunIntegral([](QDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), Q("Полярный интеграл"));
        std::vector<CIntegralSign*> aSigns;  // no meta-object of its own: found by its C++ type
        for (QWidget* pChild : dlg.findChildren<QWidget*>()) {
            if (auto* pSign = dynamic_cast<CIntegralSign*>(pChild)) {
                aSigns.push_back(pSign);
            }
        }
        ASSERT_EQ(aSigns.size(), 2u);
        const QRect outer = aSigns[0]->geometry().left() < aSigns[1]->geometry().left()
                                ? aSigns[0]->geometry()
                                : aSigns[1]->geometry();
        const QRect inner = aSigns[0]->geometry().left() < aSigns[1]->geometry().left()
                                ? aSigns[1]->geometry()
                                : aSigns[0]->geometry();
        auto rectOf = [&dlg](int nId) { return Control<QLabel>(dlg, nId)->geometry(); };
        for (const auto& [pszUpper, pszLower, sign] :
             {std::tuple{IDC_UPPER_ANGLE, IDC_LOWER_ANGLE, outer},
              std::tuple{IDC_UPPER_RADIUS, IDC_LOWER_RADIUS, inner}}) {
            SCOPED_TRACE(pszUpper);
            EXPECT_LE(rectOf(pszUpper).bottom(), sign.top());
            EXPECT_GE(rectOf(pszLower).top(), sign.bottom());
            EXPECT_TRUE(rectOf(pszUpper).contains(QPoint(sign.center().x(), rectOf(pszUpper).center().y())));
            EXPECT_TRUE(rectOf(pszLower).contains(QPoint(sign.center().x(), rectOf(pszLower).center().y())));
        }
        EXPECT_GE(rectOf(IDC_ANGLE_DIFFERENTIAL).left(), outer.right());
        EXPECT_LE(rectOf(IDC_ANGLE_DIFFERENTIAL).right(), inner.left());
        EXPECT_GE(rectOf(IDC_POLAR_INTEGRAL).left(), inner.right());
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
}

TEST_F(IntegralTest, PolarWithAnEmptyExpressionShowsZeroAsTheRadius) {
    CGraph polar = ExplicitGraph("", 0, 1, 0.5);
    polar.m_nKind = GK_POLAR;
    Draw(polar);
    if (m_drawing.m_bBroken) {
        GTEST_SKIP() << "the drawing refuses an empty expression";
    }
    EXPECT_EQ(IntegralTexts({IDC_UPPER_RADIUS}), std::vector<QString>{Q("0")});
}

TEST_F(IntegralTest, AJumpRefusesBoth) {
    Draw(ExplicitGraph("1/x", -1, 1, 0.3));
    m_commands.OnIntegral(m_doc, m_drawing);
    ASSERT_EQ(m_prompter.m_aShown.size(), 1u);
    EXPECT_EQ(m_prompter.m_aShown[0].m_strText, Q("Невозможно вычислить интеграл."));
    EXPECT_EQ(m_prompter.m_aShown[0].m_strCaption, Q("Kurvex"));
    EXPECT_EQ(m_prompter.m_aShown[0].m_nIcon, CPrompter::EIcon::NONE);
    EXPECT_EQ(AreaText(), Q("Невозможно вычислить площадь."));
}

TEST_F(IntegralTest, NothingDrawnYetRefuses) {
    m_doc.m_graphs.Add(ExplicitGraph("x", 0, 1, 0.5));
    m_doc.m_bShowAll = false;
    m_commands.OnIntegral(m_doc, m_drawing);
    EXPECT_EQ(LastMessage(m_prompter), Q("Невозможно вычислить интеграл."));
    EXPECT_EQ(AreaText(), Q("Невозможно вычислить площадь."));
}

// The integral of x^2 from 0 to 0.01 is about 3.3e-7: "%.3f" would show x^2dx=0.000 and S=0.000, a
// false zero, so small values get three significant digits; so does a limit below half a thousandth.
TEST_F(IntegralTest, SmallValuesAreNotShownAsZero) {
    Draw(ExplicitGraph("x^2", 0, 0.01, 0.001));
    ASSERT_FALSE(m_drawing.m_bBroken);
    EXPECT_EQ(IntegralTexts({IDC_INTEGRAND, IDC_LOWER_LIMIT, IDC_UPPER_LIMIT}),
              (std::vector<QString>{Q("x^2dx=3.85e-07"), Q("0.000"), Q("0.010")}));
    EXPECT_EQ(AreaText(), Q("S=3.85e-07"));
    Draw(ExplicitGraph("-1", -0.0002, 0.0002, 0.0001));
    EXPECT_EQ(IntegralTexts({IDC_INTEGRAND, IDC_LOWER_LIMIT, IDC_UPPER_LIMIT}),
              (std::vector<QString>{Q("-1dx=-0.000400"), Q("-0.000200"), Q("0.000200")}));
    EXPECT_EQ(AreaText(), Q("S=0.000400"));
    CGraph polar = PolarCircle();
    polar.m_dEnd = 0.0004;
    polar.m_dStep = 0.0001;
    Draw(polar);
    EXPECT_EQ(IntegralTexts({IDC_LOWER_ANGLE, IDC_UPPER_ANGLE, IDC_POLAR_INTEGRAL}),
              (std::vector<QString>{Q("0.000"), Q("0.000400"), Q("rdr=0.000200")}));
}

// A backwards range draws nothing: x^2dx=0.000 and S=0.000 would be false.
TEST_F(IntegralTest, StartAboveEndRefusesBoth) {
    CGraph polar = PolarCircle();
    std::swap(polar.m_dStart, polar.m_dEnd);
    for (const CGraph& graph : {ExplicitGraph("x^2", 3, -3, 0.1), polar}) {
        SCOPED_TRACE(graph.m_nKind);
        Draw(graph);
        m_commands.OnIntegral(m_doc, m_drawing);
        EXPECT_EQ(LastMessage(m_prompter), Q("Невозможно вычислить интеграл."));
        EXPECT_EQ(AreaText(), Q("Невозможно вычислить площадь."));
    }
}

// sqrt(1-x) has no value on (1, 3]: the sums of [0, 1] are not its integral over [0, 3].
TEST_F(IntegralTest, AGapAtTheEndRefusesBoth) {
    Draw(ExplicitGraph("sqrt(1-x)", 0, 3, 0.1));
    m_commands.OnIntegral(m_doc, m_drawing);
    EXPECT_EQ(LastMessage(m_prompter), Q("Невозможно вычислить интеграл."));
    EXPECT_EQ(AreaText(), Q("Невозможно вычислить площадь."));
}

// The drawing sums nothing for a parametric graph, so neither an integral nor an area of 0 would
// be true: both are refused.
TEST_F(IntegralTest, ParametricGraphIsRefused) {
    CGraph circle = ExplicitGraph("", 0, 6.28, 0.01);
    circle.m_nKind = GK_PARAMETRIC;
    circle.m_strExprX = "cos(t)";
    circle.m_strExprY = "sin(t)";
    Draw(circle);
    m_commands.OnIntegral(m_doc, m_drawing);
    EXPECT_EQ(LastMessage(m_prompter), Q("Невозможно вычислить интеграл."));
    EXPECT_EQ(AreaText(), Q("Невозможно вычислить площадь."));
}

// A long integrand or a value of hundreds of digits breaks into lines: the dialog stays within
// sight, the value with it, and the text is the whole text.
TEST_F(IntegralTest, ALongIntegrandWrapsInsteadOfWideningTheDialog) {
    const std::string strLong = "x+" + std::string(400, '0');
    Draw(ExplicitGraph(strLong.c_str(), 0, 1, 0.5));
    RunIntegral([&strLong](QDialog& dlg) {
        auto* pIntegrand = Control<QLabel>(dlg, IDC_INTEGRAND);
        EXPECT_EQ(pIntegrand->text(), QString::fromStdString(strLong + "dx=0.750"));
        const int nChar = pIntegrand->fontMetrics().averageCharWidth();
        EXPECT_LT(dlg.width(), 100 * nChar);
        EXPECT_GT(pIntegrand->height(), 3 * pIntegrand->fontMetrics().height());
        EXPECT_LE(pIntegrand->geometry().right(), dlg.rect().right());
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
}

// Both formula dialogs write in a font of 12 points where the other dialogs use 8.
TEST_F(IntegralTest, TheFormulaIsWrittenLarger) {
    for (const CGraph& graph : {ExplicitGraph("x", 0, 1, 0.5), PolarCircle()}) {
        SCOPED_TRACE(graph.m_nKind);
        Draw(graph);
        RunIntegral([](QDialog& dlg) {
            const QFont usual = QApplication::font();
            const QFont formula = Control<QLabel>(dlg, IDC_LOWER_LIMIT)->font();
            if (usual.pointSizeF() > 0) {
                EXPECT_DOUBLE_EQ(formula.pointSizeF(), usual.pointSizeF() * 1.5);
            } else {
                EXPECT_EQ(formula.pixelSize(), usual.pixelSize() * 3 / 2);
            }
            QTest::keyClick(&dlg, Qt::Key_Escape);
        });
    }
}

// The sign is drawn, not scaled from a picture: at twice the pixels it has about four times the
// ink, and it stays inside its box.
TEST(IntegralSignDrawing, InkGrowsWithThePixels) {
    auto inkAt = [](double dRatio) {
        CIntegralSign sign(nullptr);
        sign.resize(sign.sizeHint());
        QImage image(sign.size() * dRatio, QImage::Format_ARGB32);
        image.setDevicePixelRatio(dRatio);
        image.fill(Qt::white);
        sign.render(&image);
        int nInk = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                nInk += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
            }
        }
        return nInk;
    };
    const int nSingle = inkAt(1.0);
    const int nDouble = inkAt(2.0);
    EXPECT_GT(nSingle, 20);
    EXPECT_NEAR(static_cast<double>(nDouble) / nSingle, 4.0, 1.0);
}
