#pragma once

#include <memory>
#include <vector>

#include <QSettings>
#include <QString>

// The per-user settings store: organisation "Quorvane", application "Kurvex". A value that is
// missing, unreadable or of the wrong type reads as its default.
class CAppSettings {
public:
    static QString Organisation() { return QStringLiteral("Quorvane"); }
    static QString Application() { return QStringLiteral("Kurvex"); }

    // The store; when one of its files is not a regular file (a named pipe, a device, a folder), a
    // store that reads and writes nothing, so the program starts on its defaults without blocking.
    static std::unique_ptr<QSettings> Open();
    // The files the store reads: the user's and the system's, the program's and the organisation's.
    static std::vector<QString> StoreFiles();

    // An integer entry read as a flag: any non-zero value is on.
    static bool ReadFlag(const QSettings& settings, const QString& strSection, const QString& strEntry,
                         bool bDefault);
    static void WriteFlag(QSettings& settings, const QString& strSection, const QString& strEntry,
                          bool bValue);
    static QString ReadString(const QSettings& settings, const QString& strSection, const QString& strEntry,
                              const QString& strDefault);
};
