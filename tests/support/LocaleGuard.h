#pragma once

#include <clocale>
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
