#include "window/RecentFileList.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaType>
#include <QSettings>
#include <QVariant>

#include "window/CommandIds.h"

namespace {

QString Section() {
    return QStringLiteral("Recent File List");
}

QString Entry(int nIndex) {
    return QStringLiteral("File%1").arg(nIndex + 1);
}

}  // namespace

void CRecentFileList::ReadList(const QSettings& settings) {
    m_aFiles.clear();
    for (int i = 0; i < RECENT_FILE_COUNT; ++i) {
        const QVariant value = settings.value(Section() + QLatin1Char('/') + Entry(i));
        if (value.metaType().id() != QMetaType::QString) {
            continue;
        }
        const QString path = value.toString();
        if (!path.isEmpty() && !m_aFiles.contains(path)) {
            m_aFiles.append(path);
        }
    }
}

void CRecentFileList::WriteList(QSettings& settings) const {
    settings.beginGroup(Section());
    settings.remove(QString());
    for (int i = 0; i < GetSize(); ++i) {
        settings.setValue(Entry(i), m_aFiles[i]);
    }
    settings.endGroup();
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
