// The menus, toolbars and accelerators of the main window, with their texts and states.
#include <sys/stat.h>

#include <chrono>
#include <future>
#include <span>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSignalSpy>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWhatsThis>
#include <QWindow>

#include "QtTestText.h"
#include "DialogDriver.h"
#include "WindowFixture.h"
#include "WriteTargets.h"
#include "shell/SingleInstance.h"
#include "window/CommandIds.h"
#include "window/CommandTable.h"
#include "window/KurvexView.h"
#include "window/MainFrame.h"
#include "window/ScaleBar.h"
#include "window/WindowTools.h"

namespace {

// A file that cannot be opened reads as an empty array, the same as an empty file. The callers
// therefore compare with content that is not empty.
QByteArray ReadAll(const QString& strPath) {
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ids of a menu's or toolbar's items in order, 0 for a separator; only visible items.
std::vector<int> IdsOf(const QList<QAction*>& actions) {
    std::vector<int> ids;
    for (const QAction* pAction : actions) {
        // A separator is listed even when it is hidden; any other item must be visible. The order
        // of the actions is kept, so the result can be compared with a plain list of ids.
        if (pAction->isVisible() || pAction->isSeparator()) {
            ids.push_back(pAction->isSeparator() ? 0 : pAction->data().toInt());
        }
    }
    return ids;
}

// One expected menu item. An empty prompt is compared like any other, while an empty tooltip means
// that the tooltip is not checked.
struct CMenuRow {
    int nId;
    const char* pszText;
    const char* pszPrompt;
    const char* pszTooltip;
};

// GoogleTest finds this by argument-dependent lookup and prints the id of a failing row instead of
// the raw bytes of the struct.
void PrintTo(const CMenuRow& row, std::ostream* os) {
    *os << row.nId;
}

// The texts are the finished ones as the action shows them: the mnemonic's ampersand is included,
// and so is the shortcut after the tab. Each id may occur once only, because the test names are
// made from it.
const CMenuRow MENU_ROWS[] = {
    {ID_FILE_NEW, "&Создать\tCtrl+N", "Создает новый документ", "Создать"},
    {ID_FILE_OPEN, "&Открыть..\tCtrl+O", "Открывает уже существующий документ", "Открыть"},
    {ID_FILE_SAVE, "&Сохранить\tCtrl+S", "Сохраняет активный документ", "Сохранить"},
    {ID_FILE_SAVE_AS, "Сохранить &как...", "Сохраняет активный документ с новым именем", "Сохранить как"},
    {ID_FILE_PRINT, "&Печать...\tCtrl+P", "Выводит активный документ на печать", "Печать"},
    {ID_FILE_PRINT_PREVIEW, "П&редварительный просмотр", "Отображает полные страницы", "Предварительный просмотр"},
    {ID_FILE_PRINT_SETUP, "&Настройка печати...", "Задает принтер и параметры печати", "Настройка печати"},
    {ID_FILE_MRU_FILE1, "Последние файлы", "Open this document", ""},
    {ID_APP_EXIT, "Вы&ход", "Выход из программы", "Выход"},
    {ID_FUNCTIONS, "Задание &функций...\tCtrl+F", "Показывает диалоговое окно Задание функций", "Задание функций"},
    {ID_INTEGRAL, "&Интеграл", "Выводит интеграл активной функции", "Интеграл"},
    {ID_AREA, "П&лощадь", "Выводит площадь активной функции", "Площадь"},
    {ID_PARAMETERS, "&Параметры...\tCtrl+R", "Показывает диалоговое окно Параметры", "Параметры"},
    {ID_VIEW_ALL, "В&се", "Устанавливает показывать один или несколько графиков", "Все графики"},
    {ID_VIEW_ONE, "&Один", "Устанавливает показывать один или несколько графиков", "Один график"},
    {ID_PREV_GRAPH, "П&редыдущий", "Переход к предыдущему графику", "Предыдущий"},
    {ID_NEXT_GRAPH, "С&ледующий", "Переход к следующему графику", "Следующий"},
    {ID_VIEW_TOOLBAR, "&Панель инструментов", "Показывает или скрывает панель инструментов",
     "Переключение панели инструментов"},
    {ID_VIEW_STATUS_BAR, "&Строка состояния", "", "Переключение строки состояния"},
    {ID_MOVE_GRAPH, "Пере&двигать график", "", ""},
    {ID_HELP_ONLINE, "Справка on&line\tCtrl+L", "Kurvex Online Help", "Help"},
    {ID_UPDATES, "Об&новления...\tCtrl+U", "Домашняя страница программы", "Обновления"},
    {ID_APP_ABOUT, "&О программе", "Отображает информацию о программе, номер версии и авторские права",
     "О программе"},
    {ID_CONTEXT_HELP, "Help", "Display help for clicked on buttons, menus and windows", "Help"},
    // The program's own.
    {ID_FILE_EXPORT_PICTURE, "&Экспорт рисунка...", "Сохраняет рисунок листа в файл: PNG, JPEG, BMP, SVG, PDF и другие",
     "Экспорт рисунка"},
    {ID_EDIT_UNDO, "&Отменить\tCtrl+Z", "Отменяет последнее изменение", "Отменить"},
    {ID_EDIT_REDO, "&Повторить\tCtrl+Y", "Повторяет отменённое изменение", "Повторить"},
    {ID_EDIT_COPY_PICTURE, "&Копировать рисунок\tCtrl+C", "Копирует рисунок листа в буфер обмена",
     "Копировать рисунок"},
    {ID_VIEW_SMOOTH, "С&глаживание", "Рисует графики и оси со сглаживанием", "Сглаживание"},
    {ID_VIEW_FIT, "&Вписать\tCtrl+0",
     "Подбирает масштаб и сдвиг так, чтобы все показанные графики уместились на листе", "Вписать"},
    {ID_ANALYSIS_ROOTS, "&Корни", "Находит корни активной функции", "Корни"},
    {ID_ANALYSIS_EXTREMA, "&Экстремумы", "Находит минимумы и максимумы активной функции", "Экстремумы"},
    {ID_ANALYSIS_INTERSECTIONS, "&Пересечения...", "Находит точки пересечения активной функции с другой",
     "Пересечения"},
    {ID_ANALYSIS_VALUE, "&Значение в точке...", "Вычисляет значение активной функции в заданной точке",
     "Значение в точке"},
    {ID_ANALYSIS_DERIVATIVE, "&Производная", "Добавляет график производной активной функции", "Производная"},
    {ID_ANALYSIS_INTEGRAL, "&Точный интеграл",
     "Вычисляет точный интеграл активной функции и погрешность сумм на листе", "Точный интеграл"},
};

// WindowTest is already a test fixture, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class MenuTexts : public WindowTest, public ::testing::WithParamInterface<CMenuRow> {};

TEST_P(MenuTexts, TextPromptAndTooltipComeFromTheCommandTable) {
    ASSERT_TRUE(Start());
    const CMenuRow& row = GetParam();
    const QAction& action = Action(row.nId);
    EXPECT_EQ(Text(action.text()), row.pszText);
    EXPECT_EQ(Text(action.statusTip()), row.pszPrompt);
    // An action without a tooltip of its own returns one that Qt derives from its text, so
    // comparing such a row with an empty string would fail.
    if (row.pszTooltip[0] != '\0') {
        EXPECT_EQ(Text(action.toolTip()), row.pszTooltip);
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, MenuTexts, ::testing::ValuesIn(MENU_ROWS),
                         [](const ::testing::TestParamInfo<CMenuRow>& row) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and wants them unique. The id in decimal meets both as long
                             // as no command has two rows.
                             return "Id" + std::to_string(row.param.nId);
                         });

using MainMenu = WindowTest;

TEST_F(MainMenu, HasItsFourPopupsWithTheirItemsInOrder) {
    ASSERT_TRUE(Start());
    // The actions of the menu bar are the popups themselves, left to right. The same index is
    // passed to MenuBarPopup below to reach the items inside.
    const QList<QAction*> popups = Frame().menuBar()->actions();
    // Menu 128 with the program's own additions: "&Правка" after "&Файл", the export after Save As,
    // "&Анализ" after "&График".
    ASSERT_EQ(popups.size(), 6);
    EXPECT_EQ(Text(popups[0]->text()), "&Файл");
    EXPECT_EQ(Text(popups[1]->text()), "&Правка");
    EXPECT_EQ(Text(popups[2]->text()), "&График");
    EXPECT_EQ(Text(popups[3]->text()), "&Анализ");
    EXPECT_EQ(Text(popups[4]->text()), "&Вид");
    EXPECT_EQ(Text(popups[5]->text()), "&Справка");
    // The states are refreshed before the lists are read, because IdsOf leaves out items that are
    // hidden at that moment.
    Frame().UpdateCommands();
    EXPECT_EQ(IdsOf(Frame().MenuBarPopup(0).actions()),
              (std::vector<int>{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_EXPORT_PICTURE, ID_SEPARATOR, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP, ID_SEPARATOR, ID_FILE_MRU_FILE1,
                                ID_SEPARATOR, ID_APP_EXIT}));
    EXPECT_EQ(IdsOf(Frame().MenuBarPopup(1).actions()),
              (std::vector<int>{ID_EDIT_UNDO, ID_EDIT_REDO, ID_SEPARATOR, ID_EDIT_COPY_PICTURE}));
    EXPECT_EQ(IdsOf(Frame().MenuBarPopup(2).actions()), (std::vector<int>{ID_FUNCTIONS, ID_INTEGRAL, ID_AREA, ID_PARAMETERS}));
    EXPECT_EQ(IdsOf(Frame().MenuBarPopup(3).actions()),
              (std::vector<int>{ID_ANALYSIS_ROOTS, ID_ANALYSIS_EXTREMA, ID_ANALYSIS_INTERSECTIONS,
                                ID_ANALYSIS_VALUE, ID_SEPARATOR, ID_ANALYSIS_DERIVATIVE, ID_ANALYSIS_INTEGRAL}));
    EXPECT_EQ(IdsOf(Frame().MenuBarPopup(4).actions()),
              (std::vector<int>{ID_VIEW_ALL, ID_VIEW_ONE, ID_SEPARATOR, ID_PREV_GRAPH, ID_NEXT_GRAPH, ID_SEPARATOR,
                                ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_MOVE_GRAPH, ID_VIEW_SMOOTH, ID_VIEW_FIT}));
    EXPECT_EQ(IdsOf(Frame().MenuBarPopup(5).actions()),
              (std::vector<int>{ID_HELP_ONLINE, ID_SEPARATOR, ID_UPDATES, ID_APP_ABOUT}));
    // The recent files' placeholder is grey while the list is empty.
    EXPECT_FALSE(Action(ID_FILE_MRU_FILE1).isEnabled());
}

TEST_F(MainMenu, ToolbarsCarryTheirButtonsInOrderAndTheScaleBarIsTheThirdBand) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(Text(Frame().ToolBar().windowTitle()), "Toolbar");
    EXPECT_EQ(Text(Frame().FunctionBar().windowTitle()), "Function");
    // The ids are compared as a whole list, so a button that is missing, added, moved or separated
    // differently fails the comparison.
    EXPECT_EQ(IdsOf(Frame().ToolBar().actions()),
              (std::vector<int>{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_SEPARATOR, ID_FILE_PRINT, ID_SEPARATOR, ID_CONTEXT_HELP, ID_APP_ABOUT, ID_UPDATES}));
    EXPECT_EQ(IdsOf(Frame().FunctionBar().actions()),
              (std::vector<int>{ID_FUNCTIONS, ID_SEPARATOR, ID_VIEW_ALL, ID_VIEW_ONE, ID_PREV_GRAPH, ID_NEXT_GRAPH, ID_SEPARATOR, ID_PARAMETERS, ID_INTEGRAL, ID_AREA}));
    // Every button has its picture.
    for (const QToolBar* pBar : {&Frame().ToolBar(), &Frame().FunctionBar()}) {
        for (const QAction* pAction : pBar->actions()) {
            if (!pAction->isSeparator()) {
                EXPECT_FALSE(pAction->icon().isNull()) << pAction->data().toInt();
            }
        }
    }
    // The search goes through all descendants of the frame, so a fourth toolbar would be noticed
    // wherever it was parented.
    const QList<QToolBar*> bars = Frame().findChildren<QToolBar*>();
    ASSERT_EQ(bars.size(), 3);
    EXPECT_EQ(Frame().toolBarArea(&Frame().ScaleBand()), Qt::TopToolBarArea);
    // The scale bar may sit at any depth inside its band; only the band is a toolbar of the frame.
    EXPECT_TRUE(Frame().ScaleBand().isAncestorOf(&Frame().ScaleBar()));
    // The order on the screen is read from the laid out positions, not from the order of creation.
    // Both comparisons together put the scale band last.
    EXPECT_LT(Frame().ToolBar().x(), Frame().FunctionBar().x());
    EXPECT_LT(Frame().FunctionBar().x(), Frame().ScaleBand().x());
}

// A document state and the command states that must follow from it. The current graph is an index
// from zero, and it is set in the document even where no graph exists.
struct CStateCase {
    const char* pszName;
    int nGraphs;
    bool bShowAll;
    int nCurrent;
    // enabled: previous, next, integral, area; checked: all, one
    bool bPrev, bNext, bIntegral, bArea, bAll, bOne;
};

void PrintTo(const CStateCase& row, std::ostream* os) {
    *os << row.pszName;
}

// Previous and next work only while one graph is shown. With three graphs, index 0 allows only
// next, index 1 both and index 2 only previous. The "AllOfThree" row also has index 1, yet both
// are off because all graphs are shown. Integral and area need the single view and at least one
// graph, so the last row has them off although one graph is chosen.
const CStateCase STATE_CASES[] = {
    {"NewDocument", 0, true, 0, false, false, false, false, true, false},
    {"OneOfThreeAtFirst", 3, false, 0, false, true, true, true, false, true},
    {"OneOfThreeInMiddle", 3, false, 1, true, true, true, true, false, true},
    {"OneOfThreeAtLast", 3, false, 2, true, false, true, true, false, true},
    {"AllOfThree", 3, true, 1, false, false, false, false, true, false},
    {"OneWithoutGraphs", 0, false, 0, false, false, false, false, false, true},
};

class CommandStates : public WindowTest, public ::testing::WithParamInterface<CStateCase> {};

TEST_P(CommandStates, MenusAndButtonsFollowTheDocument) {
    const CStateCase& row = GetParam();
    ASSERT_TRUE(Start(WriteDocument("states.kvx", row.nGraphs)));
    // The fields are written directly, which by itself leaves the actions as they were. The
    // notification after them is what brings the window up to date.
    Doc().m_bShowAll = row.bShowAll;
    Doc().m_nCurrent = row.nCurrent;
    Doc().UpdateAllViews({CDocumentChange::DISPLAY});
    EXPECT_EQ(Action(ID_PREV_GRAPH).isEnabled(), row.bPrev);
    EXPECT_EQ(Action(ID_NEXT_GRAPH).isEnabled(), row.bNext);
    EXPECT_EQ(Action(ID_INTEGRAL).isEnabled(), row.bIntegral);
    EXPECT_EQ(Action(ID_AREA).isEnabled(), row.bArea);
    EXPECT_EQ(Action(ID_VIEW_ALL).isChecked(), row.bAll);
    EXPECT_EQ(Action(ID_VIEW_ONE).isChecked(), row.bOne);
    // These commands do not depend on the document: they stay enabled in each row, also without a
    // graph and in either view mode.
    for (const int nId :
         {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FUNCTIONS, ID_PARAMETERS, ID_VIEW_ALL, ID_VIEW_ONE, ID_MOVE_GRAPH, ID_HELP_ONLINE, ID_UPDATES, ID_APP_ABOUT}) {
        EXPECT_TRUE(Action(nId).isEnabled()) << nId;
    }
    // A toolbar button is the same action: it shows the same state.
    const auto* pButton = qobject_cast<QToolButton*>(Frame().FunctionBar().widgetForAction(&Action(ID_NEXT_GRAPH)));
    ASSERT_NE(pButton, nullptr);
    // The button takes its state from the action, so no separate update of the toolbar is needed.
    EXPECT_EQ(pButton->isEnabled(), row.bNext);
}

INSTANTIATE_TEST_SUITE_P(Documents, CommandStates, ::testing::ValuesIn(STATE_CASES),
                         [](const ::testing::TestParamInfo<CStateCase>& row) {
                             return std::string(row.param.pszName);
                         });

TEST_F(MainMenu, AMenuReadsTheStatesWhenItOpens) {
    ASSERT_TRUE(Start(WriteDocument("three.kvx", 3)));
    // Changed behind the window's back, without a notification.
    Doc().m_bShowAll = false;
    // Still the state from the last refresh, when all graphs were shown. This proves that the
    // change above went unnoticed, without which the checks after the popup would say nothing.
    EXPECT_FALSE(Action(ID_NEXT_GRAPH).isEnabled());
    // Popup 2 is "&График", while the two commands checked are items of popup 4. Opening one menu
    // therefore refreshes the states of commands outside it as well.
    QMenu& view = Frame().MenuBarPopup(2);
    // Unlike exec, popup returns at once, so the states can be read while the menu is open. It has
    // to be closed again by hand.
    view.popup(QPoint(0, 0));
    EXPECT_TRUE(Action(ID_NEXT_GRAPH).isEnabled());
    EXPECT_TRUE(Action(ID_VIEW_ONE).isChecked());
    view.close();
}

TEST_F(MainMenu, OneThenNextTwiceWalksToTheLastGraphWithoutMarkingTheDocument) {
    ASSERT_TRUE(Start(WriteDocument("three.kvx", 3)));
    // The document opens with all graphs shown and the first one current. One command switches the
    // mode but keeps the index at 0, which is why previous stays disabled.
    Trigger(ID_VIEW_ONE);
    EXPECT_FALSE(Doc().m_bShowAll);
    EXPECT_TRUE(Action(ID_VIEW_ONE).isChecked());
    EXPECT_FALSE(Action(ID_VIEW_ALL).isChecked());
    EXPECT_FALSE(Action(ID_PREV_GRAPH).isEnabled());
    Trigger(ID_NEXT_GRAPH);
    // The index goes from 0 to 1 to 2, the last of three graphs, where next has to switch itself
    // off.
    Trigger(ID_NEXT_GRAPH);
    EXPECT_EQ(Doc().m_nCurrent, 2);
    EXPECT_FALSE(Action(ID_NEXT_GRAPH).isEnabled());
    EXPECT_TRUE(Action(ID_PREV_GRAPH).isEnabled());
    // The view mode and the current graph do not count as changes to the document. Closing the
    // window at the end relies on this, since no answer to a save prompt is prepared.
    EXPECT_FALSE(Doc().IsModified());
    // The checked "В&се" toggles as well: back to one graph and again to all.
    Trigger(ID_VIEW_ONE);
    EXPECT_TRUE(Doc().m_bShowAll);
    Trigger(ID_VIEW_ALL);
    EXPECT_FALSE(Doc().m_bShowAll);
    EXPECT_TRUE(CloseWindow());  // nothing to save: no prompt
}

TEST_F(MainMenu, ClickingAToolbarButtonRunsItsCommandAndRefreshesTheStates) {
    ASSERT_TRUE(Start(WriteDocument("three.kvx", 3)));
    auto* pOne = qobject_cast<QToolButton*>(Frame().FunctionBar().widgetForAction(&Action(ID_VIEW_ONE)));
    ASSERT_NE(pOne, nullptr);
    // A real click on the button, unlike Trigger, also covers the connection between the button
    // and its action. Qt ignores a click on a disabled button, so a stale state would show up
    // here.
    QTest::mouseClick(pOne, Qt::LeftButton);
    EXPECT_FALSE(Doc().m_bShowAll);
    EXPECT_TRUE(pOne->isChecked());
    auto* pNext = qobject_cast<QToolButton*>(Frame().FunctionBar().widgetForAction(&Action(ID_NEXT_GRAPH)));
    ASSERT_NE(pNext, nullptr);
    // Next was disabled while all graphs were shown. It is enabled now without any refresh called
    // by the test, so running the first command did it.
    EXPECT_TRUE(pNext->isEnabled());
    QTest::mouseClick(pNext, Qt::LeftButton);
    EXPECT_EQ(Doc().m_nCurrent, 1);
}

// A key with the command it must issue. A command may appear in several rows when several keys
// lead to it.
struct CKeyCase {
    const char* pszName;
    QKeyCombination key;
    int nId;
};

void PrintTo(const CKeyCase& row, std::ostream* os) {
    *os << row.pszName;
}

// Redo and zooming in have two keys each, and the online help has two as well. The list must be
// complete, because its length is compared with that of the program's table.
const CKeyCase KEY_CASES[] = {
    {"CtrlF", Qt::CTRL | Qt::Key_F, ID_FUNCTIONS},     {"CtrlL", Qt::CTRL | Qt::Key_L, ID_HELP_ONLINE},
    {"CtrlN", Qt::CTRL | Qt::Key_N, ID_FILE_NEW},     {"CtrlO", Qt::CTRL | Qt::Key_O, ID_FILE_OPEN},
    {"CtrlP", Qt::CTRL | Qt::Key_P, ID_FILE_PRINT},     {"CtrlR", Qt::CTRL | Qt::Key_R, ID_PARAMETERS},
    {"CtrlS", Qt::CTRL | Qt::Key_S, ID_FILE_SAVE},     {"CtrlU", Qt::CTRL | Qt::Key_U, ID_UPDATES},
    {"F1", Qt::Key_F1 | Qt::NoModifier, ID_HELP_ONLINE}, {"ShiftF1", Qt::SHIFT | Qt::Key_F1, ID_CONTEXT_HELP},
    // The program's own: undo, redo, copy and the keyboard's zoom.
    {"CtrlZ", Qt::CTRL | Qt::Key_Z, ID_EDIT_UNDO},
    {"CtrlY", Qt::CTRL | Qt::Key_Y, ID_EDIT_REDO},
    {"CtrlShiftZ", Qt::CTRL | Qt::SHIFT | Qt::Key_Z, ID_EDIT_REDO},
    {"CtrlC", Qt::CTRL | Qt::Key_C, ID_EDIT_COPY_PICTURE},
    {"CtrlPlus", Qt::CTRL | Qt::Key_Plus, ID_VIEW_ZOOM_IN},
    {"CtrlEqual", Qt::CTRL | Qt::Key_Equal, ID_VIEW_ZOOM_IN},
    {"CtrlMinus", Qt::CTRL | Qt::Key_Minus, ID_VIEW_ZOOM_OUT},
    {"CtrlZero", Qt::CTRL | Qt::Key_0, ID_VIEW_FIT},
};

class Accelerators : public WindowTest, public ::testing::WithParamInterface<CKeyCase> {};

TEST_P(Accelerators, TheTableHoldsTheKeyAndTheKeyIssuesTheCommand) {
    ASSERT_TRUE(Start());
    const CKeyCase& row = GetParam();
    const std::vector<CAccelerator> table = Frame().Commands().Accelerators();
    std::size_t nFound = 0;
    for (const CAccelerator& accelerator : table) {
        // The whole table is searched instead of stopping at the first match, so that a key bound
        // twice is counted twice and fails. Qt treats such a shortcut as ambiguous and triggers
        // neither action in the normal way.
        if (accelerator.m_key == QKeySequence(row.key)) {
            ++nFound;
            EXPECT_EQ(accelerator.m_nId, row.nId);
        }
    }
    EXPECT_EQ(nFound, 1U);
    // There are 18 rows. An accelerator added to the program without a row here makes the sizes
    // differ in every case of this suite.
    EXPECT_EQ(table.size(), std::size(KEY_CASES));
    // Pressed on the sheet, the key reaches the command. Undo needs a step to undo, redo one undone.
    if (row.nId == ID_EDIT_UNDO || row.nId == ID_EDIT_REDO) {
        // Zooming in leaves a step that can be undone, and undoing it leaves one that can be
        // redone. A fresh document has neither, and both commands would be disabled.
        Frame().Tools().Zoom().OnZoomIn();
        if (row.nId == ID_EDIT_REDO) {
            Frame().Tools().Undo().OnUndo();
        }
        // The handlers above were called directly, not through their actions, so the states are
        // refreshed explicitly. The shortcut of a disabled action does not trigger it.
        Frame().UpdateCommands();
    }
    QAction& action = Action(row.nId);
    // The spy is attached after the preparation, so that it counts only what the key press causes.
    QSignalSpy triggered(&action, &QAction::triggered);
    // What the commands bring up is answered: the choosers of Open and of Save (As) of a fresh
    // document, the print dialog; the context help is left again at once.
    if (row.nId == ID_FILE_OPEN || row.nId == ID_FILE_SAVE) {
        // The answers are prepared before the key is pressed, because the command runs its dialog
        // while the key is being handled. The empty path stands for a cancelled chooser.
        m_prompter.AnswerFile(QString());
    } else if (row.nId == ID_FUNCTIONS || row.nId == ID_PARAMETERS || row.nId == ID_FILE_PRINT) {
        m_prompter.AnswerDialog([](QDialog& dialog) { dialog.reject(); });
    }
    Frame().activateWindow();
    // Qt fires a window's shortcut only when that window is active, and the window system may
    // activate it late or not at all during a test run.
    QApplication::setActiveWindow(&Frame());
    QTest::keyClick(&Frame().View(), row.key.key(), row.key.keyboardModifiers());
    EXPECT_EQ(triggered.count(), 1);
    // The help mode belongs to the whole application, not to this window, and would still be on
    // for whatever test runs next in the same process.
    if (QWhatsThis::inWhatsThisMode()) {
        QWhatsThis::leaveWhatsThisMode();
    }
}

INSTANTIATE_TEST_SUITE_P(Table128, Accelerators, ::testing::ValuesIn(KEY_CASES),
                         [](const ::testing::TestParamInfo<CKeyCase>& row) {
                             return std::string(row.param.pszName);
                         });

TEST_F(MainMenu, TheToolbarItemHidesOnlyTheFirstToolbarAndTheStatusBarItemTheStatusBar) {
    ASSERT_TRUE(Start());
    Frame().UpdateCommands();
    EXPECT_TRUE(Action(ID_VIEW_TOOLBAR).isChecked());
    EXPECT_TRUE(Action(ID_VIEW_STATUS_BAR).isChecked());
    Trigger(ID_VIEW_TOOLBAR);
    // isHidden reports whether the widget itself was hidden, independently of whether its parent
    // is on the screen. The other two bands are checked to show that the item does not reach them.
    EXPECT_TRUE(Frame().ToolBar().isHidden());
    EXPECT_FALSE(Frame().FunctionBar().isHidden());
    EXPECT_FALSE(Frame().ScaleBand().isHidden());
    EXPECT_FALSE(Action(ID_VIEW_TOOLBAR).isChecked());
    Trigger(ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(Frame().statusBar()->isHidden());
    EXPECT_FALSE(Action(ID_VIEW_STATUS_BAR).isChecked());
    // The same two commands bring both bars back, and the check marks have to follow in both
    // directions.
    Trigger(ID_VIEW_TOOLBAR);
    Trigger(ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(Frame().ToolBar().isHidden());
    EXPECT_FALSE(Frame().statusBar()->isHidden());
    EXPECT_TRUE(Action(ID_VIEW_TOOLBAR).isChecked());
    EXPECT_TRUE(Action(ID_VIEW_STATUS_BAR).isChecked());
}

TEST_F(MainMenu, HelpAndUpdatesOpenTheirPagesWithoutWaiting) {
    ASSERT_TRUE(Start());
    Trigger(ID_HELP_ONLINE);
    Trigger(ID_UPDATES);
    // The pages are recorded in the order in which they were asked for. The size is asserted
    // first, because the elements are indexed below.
    ASSERT_EQ(m_urls.m_aUrls.size(), 2U);
    // Only the end of the path is compared, so the test does not depend on where the pages are
    // hosted.
    EXPECT_TRUE(m_urls.m_aUrls[0].path().endsWith(QStringLiteral("help.htm")))
        << Text(m_urls.m_aUrls[0].toString());
    EXPECT_TRUE(m_urls.m_aUrls[1].path().endsWith(QStringLiteral("index.htm")))
        << Text(m_urls.m_aUrls[1].toString());
}

// Qt's own dialogs (the file choosers, printing, its preview) speak Russian like the rest of the
// window wherever Qt's translations are installed; the program's own texts stay as they are.
TEST_F(MainMenu, QtsOwnDialogsSpeakRussian) {
    const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Qt loads this catalogue at run time. Without it the lookups below would return the English
    // source texts, which says nothing about the program.
    if (!QFileInfo::exists(translations + QStringLiteral("/qtbase_ru.qm"))) {
        GTEST_SKIP() << "Qt's Russian translations are not installed (tools/install-deps.sh installs them)";
    }
    ASSERT_TRUE(Start());
    // The first argument is the context under which Qt keeps the string, and the lookup fails if
    // either argument differs from Qt's own source. For the preview it is enough that the result
    // is no longer the English text.
    EXPECT_EQ(Text(QCoreApplication::translate("QFileDialog", "&Open")), "&Открыть");
    EXPECT_NE(Text(QCoreApplication::translate("QPrintPreviewDialog", "Print Preview")), "Print Preview");
    // The program's text for the same action keeps its two dots, and the pane keeps its English
    // prompt: the installed catalogue does not replace them.
    EXPECT_EQ(Text(Action(ID_FILE_OPEN).text()), "&Открыть..\tCtrl+O");
    EXPECT_EQ(Text(Frame().PaneText(0)), "For Help, press F1");
}

TEST_F(MainMenu, AboutRunsTheAboutBoxThroughThePrompter) {
    ASSERT_TRUE(Start());
    QString title;
    // The answer has to be in place before the command runs. The box is modal, so Trigger returns
    // only after this function has closed it, and the captured title is filled by then.
    m_prompter.AnswerDialog([&title](QDialog& dialog) {
        title = dialog.windowTitle();
        dialog.accept();
    });
    Trigger(ID_APP_ABOUT);
    EXPECT_EQ(Text(title), "О программе Kurvex");
}

TEST_F(MainMenu, PrintGoesThroughThePrintDialogAndWritesThePage) {
    ASSERT_TRUE(Start(WriteDocument("printed.kvx", 2)));
    const QString pdf = Path("window.pdf");
    // The output is directed to a PDF file beforehand, so that the test does not need a printer.
    // The dialog is accepted without changing anything.
    Frame().Printer().setOutputFormat(QPrinter::PdfFormat);
    Frame().Printer().setOutputFileName(pdf);
    QString shownTitle;
    m_prompter.AnswerDialog([&shownTitle](QDialog& dialog) {
        // The class name identifies the dialog independently of its translated title.
        shownTitle = dialog.metaObject()->className();
        dialog.done(QDialog::Accepted);  // Print, with the printer as it was handed in
    });
    Trigger(ID_FILE_PRINT);
    EXPECT_EQ(Text(shownTitle), "QPrintDialog");
    const QFileInfo written(pdf);
    EXPECT_TRUE(written.exists());
    // The size is a rough lower bound that tells a file with a page in it from an empty or barely
    // started one.
    EXPECT_GT(written.size(), 1000);
    // Cancelled, nothing is printed again.
    QFile::remove(pdf);
    // The file is removed first, so its absence afterwards can only mean that the rejected dialog
    // printed nothing.
    m_prompter.AnswerDialog([](QDialog& dialog) { dialog.reject(); });
    Trigger(ID_FILE_PRINT);
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

// Without a printer the dialog offers a PDF beside the document, also for a document opened by a
// relative path; a file there is replaced only after the question, and a named pipe is not offered.
TEST_F(MainMenu, PrintIntoAFileBesideARelativeDocumentAsksBeforeReplacing) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) {
        GTEST_SKIP() << "a printer is installed: the dialog offers it rather than a file";
    }
    ASSERT_TRUE(QDir(Path("")).mkpath(QStringLiteral("work")));
    WriteDocument("work/drawing.kvx", 1);
    // The working directory belongs to the whole process. It is changed only while the document is
    // opened by its relative name, and restored before the result of Start is asserted, so a
    // failure does not leave it changed.
    const QString strStarted = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Path("work")));
    const bool bStarted = Start(QStringLiteral("drawing.kvx"));
    ASSERT_TRUE(QDir::setCurrent(strStarted));
    ASSERT_TRUE(bStarted);
    // By now the working directory is a different one, so the offered name matches this path only
    // if the document's folder was settled when it was opened.
    const QString pdf = Path("work/drawing.pdf");
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old page");
    old.close();
    // Prints once and returns the file name the printer held while the dialog was open. The answer
    // to the replacement question is prepared along with the dialog's, since both come up inside
    // Trigger.
    const auto Print = [this](CPrompter::EAnswer nReplace) {
        QString offered;
        m_prompter.AnswerDialog([this, &offered](QDialog& dialog) {
            offered = Frame().Printer().outputFileName();
            dialog.done(QDialog::Accepted);
        });
        m_prompter.AnswerMessage(nReplace);
        Trigger(ID_FILE_PRINT);
        return offered;
    };
    // After NO the offer is still the same file, one question has been shown and the old bytes are
    // untouched. After YES the file starts with the PDF signature, so it was really replaced.
    EXPECT_EQ(Print(CPrompter::EAnswer::NO), pdf);
    ASSERT_EQ(m_prompter.m_aShown.size(), 1U);
    EXPECT_NE(Text(m_prompter.m_aShown[0].m_strText).find("уже существует. Заменить его?"),
              std::string::npos);
    EXPECT_EQ(ReadAll(pdf), QByteArray("old page"));
    EXPECT_EQ(Print(CPrompter::EAnswer::YES), pdf);
    EXPECT_TRUE(ReadAll(pdf).startsWith("%PDF"));
}

TEST_F(MainMenu, PrintIntoANamedPipeIsNeitherOfferedNorWritten) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) {
        GTEST_SKIP() << "a printer is installed: the dialog offers it rather than a file";
    }
    ASSERT_TRUE(Start(WriteDocument("piped.kvx", 1)));
    const QString pipe = Path("piped.pdf");
    // The pipe takes the name that would be offered for "piped.kvx", so the offer has to avoid it.
    // Nobody reads from it, and under POSIX a plain open for writing would then block.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QString offered;
    m_prompter.AnswerDialog([this, &offered, &pipe](QDialog& dialog) {
        offered = Frame().Printer().outputFileName();
        // The name is set while the dialog is open, after the offer was recorded. This separates
        // the two rules: what is offered, and what is accepted when it is entered by hand.
        Frame().Printer().setOutputFileName(pipe);  // typed in by the user
        dialog.done(QDialog::Accepted);
    });
    m_prompter.AnswerMessage(CPrompter::EAnswer::YES);  // replace it?
    m_prompter.AnswerMessage(CPrompter::EAnswer::OK);   // not printed
    Trigger(ID_FILE_PRINT);
    EXPECT_NE(offered, pipe);
    // The first message is the question about replacing, the second the report that names the
    // pipe. Had the printing gone through, there would be only one.
    ASSERT_EQ(m_prompter.m_aShown.size(), 2U);
    EXPECT_NE(Text(m_prompter.m_aShown[1].m_strText).find("именованный канал"), std::string::npos)
        << Text(m_prompter.m_aShown[1].m_strText);
    // The pipe must survive as it is. A regular file in its place would mean that it was removed
    // and written anew.
    EXPECT_TRUE(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
}

TEST_F(MainMenu, PrintIntoAFileOnAFullDiskIsReportedAndKeepsTheOldFile) {
    ASSERT_TRUE(Start(WriteDocument("full.kvx", 1)));
    const CFullFileSystem full(m_folder.Root() / "full");
    // A full file system may not be available on this machine. The test is then skipped with the
    // helper's own reason instead of failing.
    if (!full.Mounted()) {
        GTEST_SKIP() << full.Skip();
    }
    const QString target = QString::fromStdString(full.OldFile().string());
    Frame().Printer().setOutputFormat(QPrinter::PdfFormat);
    Frame().Printer().setOutputFileName(target);
    m_prompter.AnswerDialog([](QDialog& dialog) { dialog.done(QDialog::Accepted); });
    m_prompter.AnswerMessage(CPrompter::EAnswer::YES);  // replace it?
    m_prompter.AnswerMessage(CPrompter::EAnswer::OK);   // not printed
    Trigger(ID_FILE_PRINT);
    // The replacement was agreed to, so the first message is the question and the second the
    // failure. The size is asserted before the second one is read.
    ASSERT_EQ(m_prompter.m_aShown.size(), 2U);
    EXPECT_NE(Text(m_prompter.m_aShown[1].m_strText).find("нет места"), std::string::npos)
        << Text(m_prompter.m_aShown[1].m_strText);
    // Agreeing to the replacement must not cost the old file when the new one cannot be written:
    // its bytes are compared in full.
    EXPECT_EQ(ReadAll(target), QByteArray(CFullFileSystem::OLD_BYTES));
}

TEST_F(MainMenu, PreviewAndPageSetupAreRunThroughThePrompter) {
    ASSERT_TRUE(Start());
    std::vector<std::string> classes;
    // One answer is prepared for each of the two dialogs. Both record the class name in the same
    // list, so the final comparison also checks which command opened which dialog.
    for (int i = 0; i < 2; ++i) {
        m_prompter.AnswerDialog([&classes](QDialog& dialog) {
            classes.push_back(dialog.metaObject()->className());
            dialog.reject();
        });
    }
    Trigger(ID_FILE_PRINT_PREVIEW);
    Trigger(ID_FILE_PRINT_SETUP);
    EXPECT_EQ(classes, (std::vector<std::string>{"QPrintPreviewDialog", "QPageSetupDialog"}));
}

TEST_F(MainMenu, FilesHandedOverByALaterStartAreOpened) {
    ASSERT_TRUE(Start());
    const QString path = WriteDocument("handed.kvx", 2);
    // The signal is emitted directly, in place of a second process. The document is checked
    // straight after it, so with no dialog open the file is opened before the emission returns.
    emit m_pApp->SingleInstance().FilesReceived({path}, 0);
    EXPECT_EQ(Doc().m_graphs.GetSize(), 2);
    EXPECT_EQ(QString::fromStdString(Doc().GetPathName()), path);
}

// A file handed over while the function list is open waits for it: the dialog's OK writes what it
// holds into the document it was opened on, never into one opened under it.
TEST_F(MainMenu, AFileHandedOverWhileADialogIsOpenWaitsUntilItCloses) {
    ASSERT_TRUE(Start());
    const QString path = WriteDocument("handed.kvx", 3);
    // This runs inside the function list. The file arrives first, and the document must still be
    // untitled and empty when the signal returns; only then is a graph added and the list
    // confirmed.
    m_prompter.AnswerDialog([this, &path](QDialog& dlg) {
        emit m_pApp->SingleInstance().FilesReceived({path}, 0);
        EXPECT_TRUE(Doc().GetPathName().empty());
        EXPECT_EQ(Doc().m_graphs.GetSize(), 0);
        Click(dlg, IDC_ADD);  // "Добавить..."
        Click(dlg, IDOK);
    });
    // The Add button opens a second dialog inside the first, and this answer serves it. Both have
    // to be prepared before the command is triggered.
    m_prompter.AnswerDialog([](QDialog& dlg) {
        TypeInto(dlg, IDC_EXPRESSION, QStringLiteral("cos(x)"));
        Click(dlg, IDOK);
    });
    // The graph added makes the untitled document modified: the file comes after the save prompt.
    m_prompter.AnswerMessage(CPrompter::EAnswer::NO);
    Trigger(ID_FUNCTIONS);
    // Lets the pending events run before the document is looked at, so the waiting file has been
    // opened.
    QApplication::processEvents();
    EXPECT_EQ(QString::fromStdString(Doc().GetPathName()), path);
    // Three graphs starting with "x" are those of the file. The "cos(x)" entered in the dialog
    // went into the untitled document and was given up with it, not added as a fourth.
    EXPECT_EQ(Doc().m_graphs.GetSize(), 3);
    EXPECT_EQ(Doc().m_graphs.GetAt(0).m_strExpr, "x");
    EXPECT_FALSE(Doc().IsModified());
    ASSERT_EQ(m_prompter.m_aShown.size(), 1U);
    EXPECT_EQ(m_prompter.m_aShown[0].m_nButtons, CPrompter::EButtons::YES_NO_CANCEL);
}

// A later start hands its file to the running window and ends with the window's answer: the
// missing file is reported by the window, and the later start learns it was not opened.
TEST_F(MainMenu, ALaterStartEndsWithTheRunningWindowsAnswer) {
    ASSERT_TRUE(Start());
    const QString strPresent = WriteDocument("present.kvx", 1);
    const auto HandOver = [this](const QString& strPath) {
        // Handing over waits for the window's answer, and the window answers from the event loop
        // of this thread. Called directly it would wait for itself, so it runs on a thread of its
        // own.
        std::future<CSingleInstance::EHandOver> handed = std::async(std::launch::async, [this, strPath] {
            return CSingleInstance(Path("instance")).HandOver({strPath});
        });
        // The wait is polled without blocking while events are processed for at most 10 ms at a
        // time, which lets the window receive the file and reply. Only then does get return
        // without holding up the loop.
        while (handed.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return handed.get();
    };
    // Only the missing file brings up a message. The second hand-over finds its file and needs no
    // answer.
    m_prompter.AnswerMessage(CPrompter::EAnswer::OK);
    EXPECT_EQ(HandOver(Path("missing.kvx")), CSingleInstance::EHandOver::NOT_OPENED);
    ASSERT_EQ(m_prompter.m_aShown.size(), 1U);
    EXPECT_EQ(HandOver(strPresent), CSingleInstance::EHandOver::OPENED);
    EXPECT_EQ(QString::fromStdString(Doc().GetPathName()), strPresent);
}

using StatusPanes = WindowTest;

TEST_F(StatusPanes, PaneZeroShowsTheIdleTextThePromptsAndTheContextHelpText) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(Text(Frame().PaneText(0)), "For Help, press F1");
    // The pointer comes to rest on the Area button.
    QWidget* pArea = Frame().FunctionBar().widgetForAction(&Action(ID_AREA));
    ASSERT_NE(pArea, nullptr);
    // Only the pointer moves, without a click: hovering over the button is enough to bring the
    // command's prompt into the pane, while the shorter tooltip stays with the button.
    QTest::mouseMove(pArea);
    QApplication::processEvents();
    EXPECT_EQ(Text(Frame().PaneText(0)), "Выводит площадь активной функции");
    EXPECT_EQ(Text(pArea->toolTip()), "Площадь");
    // The prompt is a temporary message of the status bar. Once it is cleared, the idle text has
    // to be visible again.
    Frame().statusBar()->clearMessage();
    EXPECT_EQ(Text(Frame().PaneText(0)), "For Help, press F1");
    Trigger(ID_CONTEXT_HELP);
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    EXPECT_EQ(Text(Frame().PaneText(0)), "Select an object on which to get Help");
    QWhatsThis::leaveWhatsThisMode();
    // The text of the help mode disappears only after the pending events have been processed.
    QApplication::processEvents();
    EXPECT_EQ(Text(Frame().PaneText(0)), "For Help, press F1");
}

TEST_F(StatusPanes, PanesOneAndTwoAreAsWideAsTheirTemplatesAndShowScaleAndUnit) {
    ASSERT_TRUE(Start());
    auto* pScale = Frame().findChild<QLabel*>(QStringLiteral("pane1"));
    auto* pUnits = Frame().findChild<QLabel*>(QStringLiteral("pane2"));
    ASSERT_NE(pScale, nullptr);
    ASSERT_NE(pUnits, nullptr);
    // The template is measured in the label's own font, so the bound holds for any font and screen
    // resolution. The pane may be wider, but not narrower.
    EXPECT_GE(pScale->width(), pScale->fontMetrics().horizontalAdvance(QStringLiteral("_SCALE__")));
    EXPECT_GE(pUnits->width(), pUnits->fontMetrics().horizontalAdvance(QStringLiteral("___________")));
    EXPECT_EQ(Text(Frame().PaneText(1)), " М 1:1.00");
    EXPECT_EQ(Text(Frame().PaneText(2)), "Дюймы");
    // The scale bar at 75: zoom 150.
    Frame().ScaleBar().Slider().setValue(75);
    EXPECT_EQ(Text(Frame().PaneText(1)), " М 1:1.50");
    // The unit is changed in the document without a command, so the views have to be notified
    // before the pane shows it.
    Doc().m_bInches = false;
    Doc().UpdateAllViews({CDocumentChange::EDITED});
    EXPECT_EQ(Text(Frame().PaneText(2)), "Сантиметры");
    // A small zoom is not shown as 0.00.
    Doc().m_dZoom = 0.4;
    Doc().UpdateAllViews({CDocumentChange::EDITED});
    EXPECT_EQ(Text(Frame().PaneText(1)), " М 1:0.00400");
}

// The scale pane's text for a zoom: "%.2f" of zoom/100, except where that would show the scale as
// 0.00; then three significant digits.
struct CScalePaneCase {
    const char* pszName;
    double dZoom;
    const char* pszText;
};

const CScalePaneCase SCALE_PANE_CASES[] = {
    {"Hundred", 100.0, " М 1:1.00"},
    {"HundredAndFifty", 150.0, " М 1:1.50"},
    {"EightyFour", 84.0, " М 1:0.84"},
    {"One", 1.0, " М 1:0.01"},
    {"HalfRoundsUp", 0.5, " М 1:0.01"},
    {"PointFour", 0.4, " М 1:0.00400"},
    {"PointZeroThreeFour", 0.034, " М 1:0.000340"},
    {"BelowTheFourthDecimal", 0.0034, " М 1:3.40e-05"},
    {"Large", 123456.0, " М 1:1234.56"},
};

// No window is started here. The text depends on the document alone, so the rows run without the
// cost of the main window.
class ScalePane : public ::testing::TestWithParam<CScalePaneCase> {};

TEST_P(ScalePane, ShowsTheScaleAndNeverANonZeroScaleAsZero) {
    CKurvexDoc doc;
    doc.m_dZoom = GetParam().dZoom;
    EXPECT_EQ(Text(CKurvexView::ScaleText(doc)), GetParam().pszText);
}

INSTANTIATE_TEST_SUITE_P(Zooms, ScalePane, ::testing::ValuesIn(SCALE_PANE_CASES),
                         [](const ::testing::TestParamInfo<CScalePaneCase>& row) {
                             return std::string(row.param.pszName);
                         });

TEST_F(MainMenu, TheTitleNamesTheDocumentAndMarksItModified) {
    ASSERT_TRUE(Start());
    // windowTitle returns the text as it was set, with Qt's placeholder still in it. Whether the
    // mark is shown is kept separately and read through isWindowModified.
    EXPECT_EQ(Text(Frame().windowTitle()), "Безымянный[*] - Kurvex");
    EXPECT_FALSE(Frame().isWindowModified());
    Frame().ScaleBar().Slider().setValue(60);
    EXPECT_TRUE(Frame().isWindowModified());
    // Moving the slider modified the document, so New asks about saving first. After NO the change
    // is discarded and the mark must be gone.
    m_prompter.AnswerMessage(CPrompter::EAnswer::NO);
    Trigger(ID_FILE_NEW);
    EXPECT_FALSE(Frame().isWindowModified());
    const QString path = WriteDocument("titled.kvx", 1);
    ASSERT_TRUE(Frame().Framework().OpenDocumentFile(path));
    EXPECT_EQ(Text(Frame().windowTitle()), "titled.kvx[*] - Kurvex");
}

// Qt reads "[*]" in a title as the place of the modified mark: a file name with it is shown as it is.
TEST_F(MainMenu, AFileNameWithTheMarksPlaceholderIsShownAsItIs) {
    ASSERT_TRUE(Start());
    const QString path = WriteDocument("odd[*]name.kvx", 1);
    ASSERT_TRUE(Frame().Framework().OpenDocumentFile(path));
    ASSERT_NE(Frame().windowHandle(), nullptr);
    // The window handle holds the title that is passed to the window system, after Qt has dealt
    // with the placeholder. The widget's own title would still contain the unprocessed text.
    EXPECT_EQ(Text(Frame().windowHandle()->title()), "odd[*]name.kvx - Kurvex");
    Frame().ScaleBar().Slider().setValue(60);
    // The modified mark is put after the file name, and the "[*]" that belongs to the name stays
    // as it is.
    EXPECT_EQ(Text(Frame().windowHandle()->title()), "odd[*]name.kvx* - Kurvex");
}

}  // namespace

namespace {

// The rows write each shortcut once: the menu's "\t" column is the first key's name.
TEST_F(MainMenu, TheShortcutColumnComesFromTheKeys) {
    ASSERT_TRUE(Start());
    for (const CCommand& row : Frame().Commands().Commands()) {
        // Adds the command's id to any failure inside the loop, which otherwise would not tell
        // which row it came from.
        SCOPED_TRACE(row.m_nId);
        EXPECT_EQ(QString::fromUtf8(row.m_pszText).indexOf(QLatin1Char('\t')), -1);
        const QString text = Action(row.m_nId).text();
        // The column appears only if the row asks for it and has a key at all. Of several keys
        // only the first is named; any others work without being shown.
        if (row.m_bKeyInText && !row.m_aKeys.isEmpty()) {
            // The portable form gives names such as "Ctrl+Y" on any platform and in any language,
            // which is also what the texts in MENU_ROWS contain.
            EXPECT_TRUE(text.endsWith(QLatin1Char('\t') + row.m_aKeys.first().toString(QKeySequence::PortableText)))
                << Text(text);
        } else {
            EXPECT_EQ(text.indexOf(QLatin1Char('\t')), -1) << Text(text);
        }
    }
    // Redo is also issued by Ctrl+Shift+Z, but only its first key is shown. The context help is
    // issued by Shift+F1, yet its text has no column.
    EXPECT_EQ(Text(Action(ID_EDIT_REDO).text()), "&Повторить\tCtrl+Y");
    EXPECT_EQ(Text(Action(ID_CONTEXT_HELP).text()), "Help");
}

}  // namespace
