#include "dialogs/DialogCommands.h"

#include <cstdint>

#include "dialogs/ApplicationTitle.h"
#include "dialogs/AxisPage.h"
#include "dialogs/FunctionsDlg.h"
#include "dialogs/IntegralDlg.h"
#include "dialogs/OthersPage.h"
#include "dialogs/PolarIntegralDlg.h"
#include "dialogs/PropertySheet.h"
#include "dialogs/UnitsPage.h"
#include "document/KurvexDoc.h"
#include "platform/NumberText.h"
#include "platform/qt/Prompter.h"
#include "platform/qt/QtText.h"
#include "view/SheetDrawing.h"

namespace {

const std::string& OrZero(const std::string& strExpr) {
    static const std::string s_strZero = "0";
    return strExpr.empty() ? s_strZero : strExpr;
}

}  // namespace

CDialogCommands::CDialogCommands(CPrompter& prompter, QWidget* pParent)
    : m_prompter(prompter), m_pParent(pParent) {}

void CDialogCommands::OnFunctions(CKurvexDoc& doc) {
    CFunctionsDlg dlg(m_prompter, m_pParent);
    dlg.m_pGraphs = &doc.m_graphs;
    dlg.m_nSel = doc.m_nCurrent;
    const CGraphArray graphsBefore = doc.m_graphs;
    if (m_prompter.ExecDialog(dlg) == QDialog::Accepted) {
        const std::int32_t nCurrent = dlg.m_nSel >= 0 ? dlg.m_nSel : 0;
        // OK on what the document holds already is no change: no modified mark, no undo step and
        // no drawing of a sheet that looks the same.
        if (nCurrent == doc.m_nCurrent && doc.m_graphs == graphsBefore) {
            return;
        }
        doc.m_nCurrent = nCurrent;
        doc.SetModifiedFlag();
        doc.UpdateAllViews({CDocumentChange::EDITED});
        return;
    }
    // Cancel changes nothing, and the views are updated all the same.
    doc.UpdateAllViews({CDocumentChange::DISPLAY});
}

void CDialogCommands::OnParameters(CKurvexDoc& doc) {
    CPropertySheet sheet(QStringLiteral("Параметры"), m_pParent);
    auto* pAxes = new CAxisPage(m_prompter);
    auto* pUnits = new CUnitsPage(m_prompter);
    auto* pOthers = new COthersPage(m_prompter);
    CAxisPage& axes = *pAxes;
    CUnitsPage& units = *pUnits;
    COthersPage& others = *pOthers;
    axes.m_bAxes = doc.m_bAxes;
    axes.m_bScale = doc.m_bScale;
    axes.m_bRuler = doc.m_bRuler;
    units.m_nUnits = doc.m_bInches ? 0 : 1;
    others.m_crBack = doc.m_crBack;
    sheet.AddPage(pAxes);
    sheet.AddPage(pUnits);
    sheet.AddPage(pOthers);
    if (m_prompter.ExecDialog(sheet) == QDialog::Accepted) {
        if (doc.m_bAxes == axes.m_bAxes && doc.m_bScale == axes.m_bScale && doc.m_bRuler == axes.m_bRuler &&
            doc.m_bInches == (units.m_nUnits == 0) && doc.m_crBack == others.m_crBack) {
            return;
        }
        doc.m_bAxes = axes.m_bAxes;
        doc.m_bScale = axes.m_bScale;
        doc.m_bRuler = axes.m_bRuler;
        doc.m_bInches = units.m_nUnits == 0;
        doc.m_crBack = others.m_crBack;
        doc.SetModifiedFlag();
        doc.UpdateAllViews({CDocumentChange::EDITED});
        return;
    }
    doc.UpdateAllViews({CDocumentChange::DISPLAY});
}

void CDialogCommands::ShowResult(const QString& strText) {
    m_prompter.MessageBox(m_pParent, ApplicationTitle(), strText, CPrompter::EIcon::NONE,
                          CPrompter::EButtons::OK);
}

void CDialogCommands::OnIntegral(const CKurvexDoc& doc, const CSheetDrawing& drawing) {
    // The command is enabled only with a current graph; a parametric graph leaves no sums to show.
    const bool bHasGraph = doc.m_nCurrent >= 0 && doc.m_nCurrent < doc.m_graphs.GetSize();
    if (drawing.m_bBroken || !bHasGraph || doc.m_graphs.GetAt(doc.m_nCurrent).m_nKind == GK_PARAMETRIC) {
        ShowResult(QStringLiteral("Невозможно вычислить интеграл."));
        return;
    }
    const CGraph graph = doc.m_graphs.GetAt(doc.m_nCurrent);
    const std::string strIntegral = FormatFixedOrSignificant(drawing.m_dIntegral, 3);
    if (graph.m_nKind == GK_POLAR) {
        CPolarIntegralDlg dlg(m_prompter, m_pParent);
        dlg.m_strRUpper = OrZero(graph.m_strExprR);
        dlg.m_strRLower = "0";
        dlg.m_strResult = "rdr=" + strIntegral;
        dlg.m_strDiff = "d" + graph.m_strVarA;
        dlg.m_strLower = FormatFixedOrSignificant(graph.m_dStart, 3);
        dlg.m_strUpper = FormatFixedOrSignificant(graph.m_dEnd, 3);
        m_prompter.ExecDialog(dlg);
        return;
    }
    CIntegralDlg dlg(m_prompter, m_pParent);
    dlg.m_strIntegrand = OrZero(graph.m_strExpr) + "d" + graph.m_strVar + "=" + strIntegral;
    dlg.m_strLower = FormatFixedOrSignificant(graph.m_dStart, 3);
    dlg.m_strUpper = FormatFixedOrSignificant(graph.m_dEnd, 3);
    m_prompter.ExecDialog(dlg);
}

void CDialogCommands::OnArea(const CKurvexDoc& doc, const CSheetDrawing& drawing) {
    const bool bHasGraph = doc.m_nCurrent >= 0 && doc.m_nCurrent < doc.m_graphs.GetSize();
    if (drawing.m_bBroken || !bHasGraph || doc.m_graphs.GetAt(doc.m_nCurrent).m_nKind == GK_PARAMETRIC) {
        ShowResult(QStringLiteral("Невозможно вычислить площадь."));
        return;
    }
    ShowResult(QStringLiteral("S=") + QStringFromUtf8(FormatFixedOrSignificant(drawing.m_dArea, 3)));
}
