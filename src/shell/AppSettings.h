#pragma once

#include <memory>
#include <vector>

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>

#include "platform/qt/ApplicationName.h"

// The per-user settings store, named after the program and its maker, with one typed
// accessor per entry. The window reads every entry once at its start and writes an entry when its
// value changes. A value that is missing, unreadable or of the wrong type reads as its default.
class CAppSettings {
public:
    // The store's names: the maker's and the program's.
    static QString Organisation() { return OrganisationName(); }
    static QString Application() { return ApplicationName(); }

    static constexpr int RECENT_FILE_COUNT = 4;

    // Opens the store.
    CAppSettings();

    // "Settings/bMove": move mode, on unless set to 0.
    bool MoveMode() const;
    void SetMoveMode(bool bMove);
    // "Settings/bSmooth": smoothing, on unless set to 0.
    bool Smooth() const;
    void SetSmooth(bool bSmooth);
    // "Recent File List/File1" to "File4", newest first: the paths that are texts, without repeats.
    QStringList RecentFiles() const;
    void SetRecentFiles(const QStringList& files);
    // "Settings/WebSite": the host of the web pages; empty until one is set.
    QString WebSite() const;
    void SetWebSite(const QString& strSite);
    // "Window/Geometry": the main window's geometry as Qt saves it; empty until one is saved.
    QByteArray Geometry() const;
    void SetGeometry(const QByteArray& geometry);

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

private:
    std::unique_ptr<QSettings> m_pStore;
};
