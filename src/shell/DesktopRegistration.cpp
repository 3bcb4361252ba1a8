#include "shell/DesktopRegistration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace {

// Writes bytes to path unless it holds them already; true when the file was (re)written.
bool WriteIfDifferent(const QString& strPath, const QByteArray& bytes) {
    QFile current(strPath);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes) {
        return false;
    }
    current.close();
    if (!QDir().mkpath(QFileInfo(strPath).absolutePath())) {
        return false;
    }
    QSaveFile file(strPath);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QByteArray ResourceBytes(const char* pName) {
    QFile file{QLatin1String(pName)};
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The installed desktop entry with its Exec line pointing at this executable; empty when the path
// cannot be written into one.
QByteArray DesktopEntry(const QString& strProgram) {
    const QString strExec = CDesktopRegistration::ExecLine(strProgram);
    if (strExec.isEmpty()) {
        return {};
    }
    const QString strTemplate = QString::fromUtf8(ResourceBytes(":/kurvex.desktop"));
    QStringList aLines = strTemplate.split(QLatin1Char('\n'));
    for (QString& strLine : aLines) {
        if (strLine.startsWith(QStringLiteral("Exec="))) {
            strLine = QStringLiteral("Exec=") + strExec;
        } else if (strLine.startsWith(QStringLiteral("TryExec="))) {
            strLine.clear();
        }
    }
    aLines.removeAll(QString());
    return (aLines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

// Runs a cache tool on a folder without waiting, if the tool is installed.
void Refresh(const char* pTool, const QString& strFolder) {
    const QString strProgram = QStandardPaths::findExecutable(QLatin1String(pTool));
    if (!strProgram.isEmpty()) {
        QProcess::startDetached(strProgram, {strFolder});
    }
}

}  // namespace

QString CDesktopRegistration::UserDataFolder() {
    // A relative or empty XDG_DATA_HOME is to be ignored.
    const QString strHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (!strHome.isEmpty() && QDir::isAbsolutePath(strHome)) {
        return QDir::cleanPath(strHome);
    }
    return QDir::homePath() + QStringLiteral("/.local/share");
}

QString CDesktopRegistration::ExecLine(const QString& strProgram) {
    // A desktop entry quotes an argument with a reserved character in double quotes, escaping ",
    // `, $ and \ there; then, as any string value, escapes \ once more; and % is doubled.
    // A value holds no control characters, and an argument's quoting has no escape for them.
    static const QString RESERVED = QStringLiteral(" \"'\\><~|&;$*?#()`");
    bool bQuote = false;
    for (const QChar c : strProgram) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            return {};
        }
        bQuote = bQuote || RESERVED.contains(c);
    }
    if (strProgram.isEmpty()) {
        return {};
    }
    QString strArgument;
    if (bQuote) {
        strArgument = QStringLiteral("\"");
        for (const QChar c : strProgram) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                c == QLatin1Char('\\')) {
                strArgument += QLatin1Char('\\');
            }
            strArgument += c;
        }
        strArgument += QLatin1Char('"');
    } else {
        strArgument = strProgram;
    }
    strArgument.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    strArgument.replace(QStringLiteral("%"), QStringLiteral("%%"));
    return strArgument + QStringLiteral(" %f");
}

void CDesktopRegistration::EnsureUserRegistration() {
    EnsureUserRegistration(QCoreApplication::applicationFilePath());
}

void CDesktopRegistration::EnsureUserRegistration(const QString& strProgram) {
    const QDir data(UserDataFolder());
    const QByteArray entry = DesktopEntry(strProgram);
    const QByteArray mime = ResourceBytes(":/kurvex-mime.xml");
    const QByteArray icon = ResourceBytes(":/icons/kurvex.svg");
    if (mime.isEmpty() || icon.isEmpty()) {
        return;
    }
    if (!entry.isEmpty() && WriteIfDifferent(data.filePath(QStringLiteral("applications/kurvex.desktop")), entry)) {
        Refresh("update-desktop-database", data.filePath(QStringLiteral("applications")));
    }
    if (WriteIfDifferent(data.filePath(QStringLiteral("mime/packages/kurvex.xml")), mime)) {
        Refresh("update-mime-database", data.filePath(QStringLiteral("mime")));
    }
    WriteIfDifferent(data.filePath(QStringLiteral("icons/hicolor/scalable/apps/kurvex.svg")), icon);
}
