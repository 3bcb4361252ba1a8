#pragma once

// The program's command ids. Menus, toolbars, accelerators, update handlers and tests all speak of
// commands by these names; the numbers are the program's resource ids.
enum ECommandId : int {
    ID_SEPARATOR = 0,  // a separator in a menu or toolbar layout

    ID_FUNCTIONS = 32771,
    ID_PARAMETERS = 32773,
    ID_MOVE_GRAPH = 32774,
    ID_UPDATES = 32775,
    ID_INTEGRAL = 32776,
    ID_AREA = 32781,
    ID_VIEW_ALL = 32783,
    ID_VIEW_ONE = 32784,
    ID_PREV_GRAPH = 32785,
    ID_NEXT_GRAPH = 32786,

    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_FILE_MRU_FILE1 = 57616,  // the recent files are 57616 to 57619
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_CONTEXT_HELP = 57669,
    ID_HELP_ONLINE = 57670,

    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,

    // The program's own commands beyond the resource ids above, from 33000 up, clear of both the
    // menu ids near 32771 and the framework's from 57344.
    ID_EDIT_UNDO = 33000,
    ID_EDIT_REDO = 33001,
    ID_EDIT_COPY_PICTURE = 33002,
    ID_FILE_EXPORT_PICTURE = 33003,
    ID_VIEW_ZOOM_IN = 33004,
    ID_VIEW_ZOOM_OUT = 33005,
    ID_VIEW_SMOOTH = 33006,
    ID_VIEW_FIT = 33007,
    // The "&Анализ" menu.
    ID_ANALYSIS_ROOTS = 33010,
    ID_ANALYSIS_EXTREMA = 33011,
    ID_ANALYSIS_INTERSECTIONS = 33012,
    ID_ANALYSIS_VALUE = 33013,
    ID_ANALYSIS_DERIVATIVE = 33014,
    ID_ANALYSIS_INTEGRAL = 33015,
};

// How many recent files the File menu lists.
inline constexpr int RECENT_FILE_COUNT = 4;
