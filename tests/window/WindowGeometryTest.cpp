// The window's saved geometry comes back, but never larger than the screen or out of its sight.
#include <string>

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>

#include "WindowFixture.h"
#include "window/MainFrame.h"

namespace {

// One row of the parameterized test: the geometry to save, and a name that becomes part of the
// test's name.
struct CGeometryCase {
    const char* pszName;
    QRect saved;
};

// GoogleTest finds this overload by argument lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const CGeometryCase& row, std::ostream* os) {
    *os << row.pszName;
}

// Serves both TEST_P and TEST_F; the TEST_F body must not call GetParam, which has a value only in
// a parameterized test.
class SavedGeometry : public WindowTest, public ::testing::WithParamInterface<CGeometryCase> {
protected:
    // What a window of that geometry would have saved.
    static QByteArray GeometryOf(const QRect& rect) {
        // The window is never shown; it only turns the rectangle into the byte format that
        // restoreGeometry reads.
        QMainWindow window;
        window.setGeometry(rect);
        return window.saveGeometry();
    }
};

TEST_P(SavedGeometry, ComesBackWithinTheAvailableScreen) {
    {
        // The inner scope destroys the settings object, which writes the value out before Start
        // reads it.
        QSettings settings(QStringLiteral("Quorvane"), QStringLiteral("Kurvex"));
        settings.setValue(QStringLiteral("Window/Geometry"), GeometryOf(GetParam().saved));
    }
    ASSERT_TRUE(Start());
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = Frame().frameGeometry();
    EXPECT_TRUE(available.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                           << frame.height() << " within " << available.width() << "x"
                                           << available.height();
    // The status bar sits at the window's lower edge, so it is mapped to screen coordinates and
    // checked separately.
    const QRect statusBar(Frame().statusBar()->mapToGlobal(QPoint(0, 0)), Frame().statusBar()->size());
    EXPECT_TRUE(available.contains(statusBar));
}

INSTANTIATE_TEST_SUITE_P(Saved, SavedGeometry,
                         ::testing::Values(CGeometryCase{"Enormous", QRect(0, 0, 32767, 32767)},
                                           CGeometryCase{"LargerThanTheScreen", QRect(20, 20, 3000, 2000)},
                                           CGeometryCase{"OffTheScreen", QRect(5000, 4000, 640, 480)}),
                         [](const ::testing::TestParamInfo<CGeometryCase>& row) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // the names in the rows have no spaces.
                             return std::string(row.param.pszName);
                         });

// A geometry that fits stays as it was saved.
TEST_F(SavedGeometry, AGeometryThatFitsStays) {
    {
        QSettings settings(QStringLiteral("Quorvane"), QStringLiteral("Kurvex"));
        settings.setValue(QStringLiteral("Window/Geometry"), GeometryOf(QRect(30, 40, 640, 480)));
    }
    ASSERT_TRUE(Start());
    // Only the size is compared, not the saved position of 30, 40.
    EXPECT_EQ(Frame().size(), QSize(640, 480));
}

}  // namespace
