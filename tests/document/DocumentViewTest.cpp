/*
 * Checks how a document tells its attached views about a change. Each test view appends its number
 * to a log shared by the test, so one comparison shows who was told, how often and in what order.
 * A view can also detach another from inside the notification, which exercises a list that changes
 * while it is being walked.
 */
#include <vector>

#include <gtest/gtest.h>

#include "document/DocumentView.h"
#include "document/KurvexDoc.h"

namespace {

// Writes its name into a shared log each time it is told, and can detach a view while told.
class CLoggingView : public CDocumentView {
public:
    CLoggingView(std::vector<int>& log, int nName) : m_log(log), m_nName(nName) {}
    void OnUpdate(const CDocumentChange& /*change*/) override {
        m_log.push_back(m_nName);
        // Runs while UpdateAllViews is still going through the views, so the document has to cope
        // with removal at that moment.
        if (m_pDoc != nullptr) {
            m_pDoc->RemoveView(m_pDetach);
        }
    }
    CKurvexDoc* m_pDoc = nullptr;
    CDocumentView* m_pDetach = nullptr;

private:
    std::vector<int>& m_log;
    int m_nName;
};

TEST(DocumentViews, EveryAttachedViewIsToldOnceInOrder) {
    CKurvexDoc doc;
    std::vector<int> log;
    CLoggingView first(log, 1);
    CLoggingView second(log, 2);
    doc.AddView(&first);
    doc.AddView(&second);
    doc.AddView(&first);  // already there: still told once
    doc.UpdateAllViews({CDocumentChange::EDITED});
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
}

TEST(DocumentViews, ARemovedViewIsNoLongerTold) {
    CKurvexDoc doc;
    std::vector<int> log;
    CLoggingView first(log, 1);
    CLoggingView second(log, 2);
    doc.AddView(&first);
    doc.AddView(&second);
    doc.RemoveView(&first);
    doc.UpdateAllViews({CDocumentChange::EDITED});
    EXPECT_EQ(log, (std::vector<int>{2}));
    doc.RemoveView(&second);
    doc.UpdateAllViews({CDocumentChange::EDITED});
    // The log is not cleared between updates; the single 2 dates from the first one.
    EXPECT_EQ(log, (std::vector<int>{2}));
}

TEST(DocumentViews, AViewDetachedWhileTheViewsAreToldIsSkipped) {
    CKurvexDoc doc;
    std::vector<int> log;
    CLoggingView first(log, 1);
    CLoggingView second(log, 2);
    first.m_pDoc = &doc;
    first.m_pDetach = &second;
    doc.AddView(&first);
    doc.AddView(&second);
    // The first view logs 1 and detaches the second before its turn, so 2 is missing.
    doc.UpdateAllViews({CDocumentChange::EDITED});
    EXPECT_EQ(log, (std::vector<int>{1}));
}

}  // namespace
