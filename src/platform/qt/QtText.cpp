/*
 * Converts between byte strings and QString, with UTF-8 as the middle step for Windows-1251 in
 * both directions.
 */
#include "platform/qt/QtText.h"

#include <QByteArray>

#include "platform/Cp1251.h"

QString QStringFromUtf8(std::string_view utf8) {
    // The size is passed along, so a zero byte inside the text does not cut it short and the view
    // needs no terminator.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string Utf8FromQString(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString QStringFromCp1251(std::string_view cp1251) { return QStringFromUtf8(Cp1251ToUtf8(cp1251)); }

bool Cp1251FromQString(const QString& text, std::string& cp1251, QString& message) {
    std::string utf8Message;
    if (!Utf8ToCp1251(Utf8FromQString(text), cp1251, utf8Message)) {
        message = QStringFromUtf8(utf8Message);
        return false;
    }
    return true;
}
