// The exchange's standard messages: the limits named, the noun agreeing with the number.
#include <QString>

#include <gtest/gtest.h>

#include "dialogs/DataExchange.h"
#include "platform/qt/QtText.h"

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
