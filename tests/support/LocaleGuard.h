#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

// Puts the process locale back as it was however a test ends (a failed ASSERT returns early), so
// that no later test runs under a decimal comma.
class CLocaleGuard {
public:
    CLocaleGuard() : m_strSaved(std::setlocale(LC_ALL, nullptr)) {}
    ~CLocaleGuard() { std::setlocale(LC_ALL, m_strSaved.c_str()); }
    CLocaleGuard(const CLocaleGuard&) = delete;
    CLocaleGuard& operator=(const CLocaleGuard&) = delete;

private:
    std::string m_strSaved;
};

// Makes ru_RU.UTF-8 the process locale and checks that the C library then really writes a decimal
// comma. The suites that use it get the locale from the engine suite's build (LOCPATH).
inline ::testing::AssertionResult UseRussianLocale() {
    if (std::setlocale(LC_ALL, "ru_RU.UTF-8") == nullptr) {
        return ::testing::AssertionFailure() << "ru_RU.UTF-8 is not available (LOCPATH)";
    }
    char szPrinted[16];
    std::snprintf(szPrinted, sizeof szPrinted, "%.1f", 1.5);
    if (std::string(szPrinted) != "1,5") {
        return ::testing::AssertionFailure()
               << "the locale should use a decimal comma, it wrote " << szPrinted;
    }
    return ::testing::AssertionSuccess();
}
