// kurvex: the desktop program.
#include <QApplication>

#include "app/KurvexApp.h"
#include "platform/FileIo.h"

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    CKurvexApp::ChooseHeadlessPlatform(argc, argv);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kurvex"));
    QApplication::setOrganizationName(QStringLiteral("Quorvane"));
    CKurvexApp kurvex;
    return kurvex.InitInstance(QApplication::arguments());
}
