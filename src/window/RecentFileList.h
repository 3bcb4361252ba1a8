#pragma once

#include <QString>
#include <QStringList>

class QFontMetrics;
class QSettings;

// The recent files of the File menu, newest first, at most RECENT_FILE_COUNT, kept in the settings
// store (section "Recent File List", entries "File1" to "File4").
class CRecentFileList {
public:
    void ReadList(const QSettings& settings);
    void WriteList(QSettings& settings) const;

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
