#pragma once

#include <QByteArray>
#include <QtGlobal>

// Sets an environment variable for the lifetime of the object, then puts the old value back.
class CScopedEnv {
public:
    CScopedEnv(const char* pName, const QByteArray& value)
        : m_pName(pName), m_bHad(qEnvironmentVariableIsSet(pName)), m_old(qgetenv(pName)) {
        qputenv(pName, value);
    }
    ~CScopedEnv() {
        if (m_bHad) {
            qputenv(m_pName, m_old);
        } else {
            qunsetenv(m_pName);
        }
    }
    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

private:
    const char* m_pName;
    bool m_bHad;
    QByteArray m_old;
};
