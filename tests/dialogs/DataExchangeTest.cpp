// The exchange's standard messages: the limits named, the noun agreeing with the number; the list
// index on a list widget and on a view of a model alike.
#include <QListView>
#include <QListWidget>
#include <QString>
#include <QStringListModel>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

#include "DialogDriver.h"
#include "dialogs/DataExchange.h"
#include "platform/qt/QtText.h"

// Checks the message texts CDataExchange builds for integer and length limits, and how its
// ListIndex carries a line number between a variable and a list. The messages come from static
// calls and are compared whole, with no dialog involved. The list test puts three lines in either
// kind of list, then loads and saves through short-lived exchanges, so the selection in the list
// is the only state that passes from one exchange to the next.
TEST(DataExchangeMessages, IntegerMessagesNameTheLimits) {
    EXPECT_EQ(CDataExchange::IntegerMessage(), QStringLiteral("Введите целое число."));
    EXPECT_EQ(CDataExchange::IntegerRangeMessage(0, 100), QStringLiteral("Введите целое число от 0 до 100."));
    EXPECT_EQ(CDataExchange::IntegerRangeMessage(-5, 5), QStringLiteral("Введите целое число от -5 до 5."));
}

struct CharsCase {
    int nChars;
    const char* pszText;
};

class MaxCharsMessageTest : public ::testing::TestWithParam<CharsCase> {};

TEST_P(MaxCharsMessageTest, AgreesWithTheNumber) {
    EXPECT_EQ(Utf8FromQString(CDataExchange::MaxCharsMessage(GetParam().nChars)), GetParam().pszText);
}

// The noun depends on the last two digits: 1 and 21 take "символа", while 11 and 111 end in 11 and
// take "символов" like 2 and 5.
INSTANTIATE_TEST_SUITE_P(Counts, MaxCharsMessageTest,
                         ::testing::Values(CharsCase{1, "Введите не более 1 символа."},
                                           CharsCase{2, "Введите не более 2 символов."},
                                           CharsCase{5, "Введите не более 5 символов."},
                                           CharsCase{11, "Введите не более 11 символов."},
                                           CharsCase{21, "Введите не более 21 символа."},
                                           CharsCase{111, "Введите не более 111 символов."}),
                         [](const ::testing::TestParamInfo<CharsCase>& row) {
                             return "Chars" + std::to_string(row.param.nChars);
                         });

struct CListCase {
    const char* m_pszName;
    bool m_bWidget;  // a QListWidget, or a QListView over a QStringListModel
};

class ListIndexTest : public ::testing::TestWithParam<CListCase> {};

// Loading selects the line, or none when the index is not a line; saving reads the line the user
// clicked, -1 when none.
TEST_P(ListIndexTest, LoadsAndSavesTheSelectedLine) {
    QWidget window;
    const QStringList aLines = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QListView* pList = nullptr;
    if (GetParam().m_bWidget) {
        auto* pWidget = new QListWidget(&window);
        pWidget->addItems(aLines);
        pList = pWidget;
    } else {
        pList = new QListView(&window);
        // setModel does not take ownership, so the view is made the model's parent and deletes it.
        pList->setModel(new QStringListModel(aLines, pList));
    }
    pList->setObjectName(QStringLiteral("list"));
    pList->setSelectionMode(QAbstractItemView::SingleSelection);
    window.show();
    CScriptedPrompter prompter;
    // nValue is the lambda's own copy: a save overwrites it and the result is returned.
    const auto exchange = [&](bool bSave, int nValue) {
        CDataExchange dx(prompter, &window, bSave);
        dx.ListIndex(pList, nValue);
        return nValue;
    };
    // Index 3 is one past the last line. Each pair that selects nothing follows one that selected
    // a line, so loading has to clear the old selection as well.
    for (const auto& [nLoaded, nSelected] :
         {std::pair{1, 1}, std::pair{3, -1}, std::pair{0, 0}, std::pair{-1, -1}}) {
        SCOPED_TRACE(nLoaded);
        exchange(false, nLoaded);
        EXPECT_EQ(SelectedLine(window, "list"), nSelected);
        // 7 is neither a line nor -1, so a save that left the value untouched would fail here.
        EXPECT_EQ(exchange(true, 7), nSelected);
    }
    ClickLine(window, "list", 2);
    EXPECT_EQ(exchange(true, 7), 2);
    EXPECT_TRUE(prompter.m_aShown.empty());
}

INSTANTIATE_TEST_SUITE_P(EachKindOfList, ListIndexTest,
                         ::testing::Values(CListCase{"ListWidget", true}, CListCase{"ViewOfAModel", false}),
                         [](const ::testing::TestParamInfo<CListCase>& row) {
                             return std::string(row.param.m_pszName);
                         });
