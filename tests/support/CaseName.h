#pragma once

#include <gtest/gtest.h>

#include <string>

// The name generator of every table of cases: a row's test is named after the row's `name`.
//   INSTANTIATE_TEST_SUITE_P(Rules, CheckerTable, testing::ValuesIn(CASES), CCaseName{});
struct CCaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& row) const {
        return std::string(row.param.name);
    }
};
