#pragma once

#include <vector>

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

// Stands in for the web browser while it lives: keeps every http, https and file URL that the
// program asks the desktop to open.
class CUrlCatcher : public QObject {
    Q_OBJECT
public:
    CUrlCatcher() {
        for (const char* pScheme : SCHEMES) {
            QDesktopServices::setUrlHandler(QLatin1String(pScheme), this, "Open");
        }
    }
    ~CUrlCatcher() override {
        for (const char* pScheme : SCHEMES) {
            QDesktopServices::unsetUrlHandler(QLatin1String(pScheme));
        }
    }
    CUrlCatcher(const CUrlCatcher&) = delete;
    CUrlCatcher& operator=(const CUrlCatcher&) = delete;

    std::vector<QUrl> m_aOpened;

public slots:
    void Open(const QUrl& url) { m_aOpened.push_back(url); }

private:
    static constexpr const char* SCHEMES[] = {"http", "https", "file"};
};
