/*
 * Keeps an ordered list of file paths and turns an entry into text fit for a menu. Add brings a
 * path into one normal form, so the same file is found again; MenuText works on a copy and leaves
 * the stored path as it is.
 */
#include "window/RecentFileList.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QFileInfo>

#include "shell/AppSettings.h"
#include "window/CommandIds.h"

static_assert(RECENT_FILE_COUNT == CAppSettings::RECENT_FILE_COUNT, "one menu entry per recent file kept");

void CRecentFileList::Assign(const QStringList& files) {
    m_aFiles = files.mid(0, RECENT_FILE_COUNT);
}

void CRecentFileList::Add(const QString& strPath) {
    // removeAll compares plain text, so the path is made absolute and "a/../b" becomes "b" first.
    const QString path = QDir::cleanPath(QFileInfo(strPath).absoluteFilePath());
    m_aFiles.removeAll(path);
    m_aFiles.prepend(path);
    while (GetSize() > RECENT_FILE_COUNT) {
        m_aFiles.removeLast();
    }
}

void CRecentFileList::Remove(int nIndex) {
    if (nIndex >= 0 && nIndex < GetSize()) {
        m_aFiles.removeAt(nIndex);
    }
}

QString CRecentFileList::MenuText(int nIndex) const {
    return MenuText(nIndex, QFontMetrics(QApplication::font("QMenu")));
}

QString CRecentFileList::MenuText(int nIndex, const QFontMetrics& metrics) const {
    // A control character is shown as its picture (a tab would jump into the shortcut column, a
    // newline break the line), a long path loses its middle, and "&" stands for itself.
    QString path = QDir::toNativeSeparators(m_aFiles[nIndex]);
    for (QChar& c : path) {
        if (c.unicode() < 0x20) {
            // A newline, 0x0A, becomes U+240A.
            c = QChar(0x2400 + c.unicode());
        } else if (c.unicode() == 0x7F) {
            c = QChar(0x2421);
        }
    }
    // Shortened before "&" is doubled: the width is that of the path as seen, and the cut cannot
    // split a pair.
    path = metrics.elidedText(path, Qt::ElideMiddle, MaxMenuTextWidth(metrics));
    path.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The path goes in last, since a "%1" inside it would be filled by a following arg.
    return QStringLiteral("&%1 %2").arg(nIndex + 1).arg(path);
}

int CRecentFileList::MaxMenuTextWidth(const QFontMetrics& metrics) {
    return metrics.horizontalAdvance(QString(MENU_TEXT_CHARACTERS, QLatin1Char('x')));
}
