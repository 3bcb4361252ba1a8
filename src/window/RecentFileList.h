#pragma once

#include <QString>
#include <QStringList>

class QFontMetrics;

// The recent files of the File menu, newest first, at most RECENT_FILE_COUNT; the settings keep
// them (CAppSettings::RecentFiles).
class CRecentFileList {
public:
    // The list as the settings gave it.
    void Assign(const QStringList& files);

    // Puts the file (made absolute) first; an entry for the same file moves up instead of repeating.
    void Add(const QString& strPath);
    void Remove(int nIndex);

    int GetSize() const { return static_cast<int>(m_aFiles.size()); }
    const QString& operator[](int nIndex) const { return m_aFiles[nIndex]; }
    const QStringList& Files() const { return m_aFiles; }

    // The menu text of entry nIndex: "&1 " and the path, with any "&" of the path doubled, control
    // characters shown as their pictures (U+2409 for a tab), and a path wider than
    // MaxMenuTextWidth shortened in the middle ("…"); in the menus' font, or the one given.
    QString MenuText(int nIndex) const;
    QString MenuText(int nIndex, const QFontMetrics& metrics) const;
    // The widest a path is shown: MENU_TEXT_CHARACTERS letters "x".
    static constexpr int MENU_TEXT_CHARACTERS = 60;
    static int MaxMenuTextWidth(const QFontMetrics& metrics);

private:
    QStringList m_aFiles;
};
