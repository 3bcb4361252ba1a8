#pragma once

#include <memory>

#include <QSettings>
#include <QString>

// The per-user settings store: organisation "Quorvane", application "Kurvex". A value that is
// missing, unreadable or of the wrong type reads as its default.
class CAppSettings {
public:
    static QString Organisation() { return QStringLiteral("Quorvane"); }
    static QString Application() { return QStringLiteral("Kurvex"); }

    static std::unique_ptr<QSettings> Open();

    // An integer entry read as a flag: any non-zero value is on.
    static bool ReadFlag(const QSettings& settings, const QString& strSection, const QString& strEntry,
                         bool bDefault);
    static void WriteFlag(QSettings& settings, const QString& strSection, const QString& strEntry,
                          bool bValue);
    static QString ReadString(const QSettings& settings, const QString& strSection, const QString& strEntry,
                              const QString& strDefault);
};
