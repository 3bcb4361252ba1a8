// kurvex: the desktop program.
#include <QApplication>

#include "app/KurvexApp.h"

int main(int argc, char** argv) {
    CKurvexApp::ChooseHeadlessPlatform();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kurvex"));
    QApplication::setOrganizationName(QStringLiteral("Quorvane"));
    CKurvexApp kurvex;
    return kurvex.InitInstance(QApplication::arguments());
}
