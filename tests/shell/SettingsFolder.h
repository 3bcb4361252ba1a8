#pragma once

#include <QSettings>
#include <QTemporaryDir>

// A folder of its own for the per-user settings store: every store opened while it lives reads and
// writes there, never the user's.
class CSettingsFolder {
public:
    CSettingsFolder() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_folder.path());
    }
    bool IsValid() const { return m_folder.isValid(); }

private:
    QTemporaryDir m_folder;
};
