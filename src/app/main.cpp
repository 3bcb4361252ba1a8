// kurvex: the desktop program.
#include <QApplication>

#include "app/KurvexApp.h"
#include "platform/FileIo.h"
#include "platform/qt/ApplicationName.h"

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    // QApplication loads its platform plugin while it is constructed, so the choice must be made
    // before that.
    CKurvexApp::ChooseHeadlessPlatform(argc, argv);
    QApplication application(argc, argv);
    QApplication::setApplicationName(ApplicationName());
    QApplication::setOrganizationName(OrganisationName());
    CKurvexApp kurvex;
    // The result becomes the exit code.
    return kurvex.InitInstance(QApplication::arguments());
}
