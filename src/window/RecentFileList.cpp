#include "window/RecentFileList.h"

#include <QDir>
#include <QFileInfo>

#include "shell/AppSettings.h"
#include "window/CommandIds.h"

static_assert(RECENT_FILE_COUNT == CAppSettings::RECENT_FILE_COUNT, "one menu entry per recent file kept");

void CRecentFileList::Assign(const QStringList& files) {
    m_aFiles = files.mid(0, RECENT_FILE_COUNT);
}

void CRecentFileList::Add(const QString& strPath) {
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
    QString path = QDir::toNativeSeparators(m_aFiles[nIndex]);
    path.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(nIndex + 1).arg(path);
}
