#pragma once

// The dialog templates' numbers of the dialogs and their controls, by what each one is. Two
// dialogs may give one number to different controls (the graph editor's start box and the units
// page's inches button are both 1004); within one dialog a number is one control.

// The buttons every dialog shares.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// The dialogs and the pages of the options sheet.
inline constexpr int IDD_FUNCTIONS = 102;
inline constexpr int IDD_AXIS_PAGE = 104;
inline constexpr int IDD_UNITS_PAGE = 105;
inline constexpr int IDD_OTHERS_PAGE = 106;
inline constexpr int IDD_INTEGRAL = 131;
inline constexpr int IDD_GRAPH = 139;
inline constexpr int IDD_POLAR_INTEGRAL = 141;

// The function list.
inline constexpr int IDC_GRAPH_LIST = 1025;
inline constexpr int IDC_ADD = 1029;
inline constexpr int IDC_DELETE = 1030;
inline constexpr int IDC_CHANGE = 1031;

// The graph editor.
inline constexpr int IDC_EXPRESSION = 1000;
inline constexpr int IDC_SECOND_EXPRESSION = 1001;
inline constexpr int IDC_START = 1004;
inline constexpr int IDC_KIND = 1018;
inline constexpr int IDC_END = 1045;
inline constexpr int IDC_EXPRESSION_LABEL = 1048;
inline constexpr int IDC_BREAK = 1049;
inline constexpr int IDC_STEP = 1050;
inline constexpr int IDC_THICKNESS = 1051;
inline constexpr int IDC_COLOR = 1052;
inline constexpr int IDC_SECOND_EXPRESSION_LABEL = 1053;
inline constexpr int IDC_VARIABLE = 1054;
inline constexpr int IDC_COLOR_SWATCH = 1055;
inline constexpr int IDC_THICKNESS_SPIN = 1056;

// The options sheet: its Apply button and its pages.
inline constexpr int IDC_APPLY = 12321;
inline constexpr int IDC_INCHES = 1004;
inline constexpr int IDC_CENTIMETRES = 1005;
inline constexpr int IDC_SCALE = 1006;
inline constexpr int IDC_AXES = 1007;
inline constexpr int IDC_BACKGROUND = 1013;
inline constexpr int IDC_RULER = 1017;

// The integral dialogs.
inline constexpr int IDC_INTEGRAND = 1000;
inline constexpr int IDC_LOWER_LIMIT = 1011;
inline constexpr int IDC_UPPER_LIMIT = 1012;
inline constexpr int IDC_LOWER_ANGLE = 1011;
inline constexpr int IDC_UPPER_ANGLE = 1012;
inline constexpr int IDC_LOWER_RADIUS = 1013;
inline constexpr int IDC_UPPER_RADIUS = 1014;
inline constexpr int IDC_ANGLE_DIFFERENTIAL = 1054;
inline constexpr int IDC_POLAR_INTEGRAL = 1061;

// The About box.
inline constexpr int IDC_WEB_SITE = 1068;
