#include "dialogs/DialogCommands.h"

#include <cstdint>

#include "dialogs/AxisPage.h"
#include "dialogs/FunctionsDlg.h"
#include "dialogs/IntegralDlg.h"
#include "dialogs/OthersPage.h"
#include "dialogs/PolarIntegralDlg.h"
#include "dialogs/PropertySheet.h"
#include "dialogs/UnitsPage.h"
#include "document/KurvexDoc.h"
#include "platform/NumberText.h"
#include "platform/qt/ApplicationName.h"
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
    CFunctionsDlg dlg(m_prompter, doc.m_graphs, doc.m_nCurrent, m_pParent);
    if (m_prompter.ExecDialog(dlg) == QDialog::Accepted) {
        const std::int32_t nCurrent = dlg.Selection() >= 0 ? dlg.Selection() : 0;
        // OK on what the document holds already is no change: no modified mark, no undo step and
        // no drawing of a sheet that looks the same. A list that was not edited gives back the
        // document's own graphs, with nothing to compare.
        const bool bSameGraphs = &dlg.Graphs() == &doc.m_graphs || dlg.Graphs() == doc.m_graphs;
        if (nCurrent == doc.m_nCurrent && bSameGraphs) {
            return;
        }
        if (!bSameGraphs) {
            doc.m_graphs = dlg.Graphs();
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
    // The three pages edit one value; the document takes it on OK.
    CSheetOptions options = doc.Options();
    CPropertySheet sheet(QStringLiteral("Параметры"), m_pParent);
    sheet.AddPage(new CAxisPage(m_prompter, options));
    sheet.AddPage(new CUnitsPage(m_prompter, options));
    sheet.AddPage(new COthersPage(m_prompter, options));
    if (m_prompter.ExecDialog(sheet) == QDialog::Accepted) {
        if (options == doc.Options()) {
            return;
        }
        doc.SetOptions(options);
        doc.SetModifiedFlag();
        doc.UpdateAllViews({CDocumentChange::EDITED});
        return;
    }
    doc.UpdateAllViews({CDocumentChange::DISPLAY});
}

void CDialogCommands::ShowResult(const QString& strText) {
    m_prompter.MessageBox(m_pParent, ApplicationName(), strText, CPrompter::EIcon::NONE,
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
