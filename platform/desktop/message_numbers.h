// Names and numbers of the private main-frame messages, kept for tracing.
// The typed MainFrameLink carries them; these numbers only label the calls.
#pragma once

// The value Windows gives WM_USER, where private message numbers start. It is 1024, so
// WM_REFRESH_VIEWS is 1225.
constexpr int WM_USER = 0x0400;

// This group uses offsets 201 to 217 without 204, and 350 to 359. The lines are not in numeric
// order, so compare a new offset with the whole list, including the tree and dialog numbers below.
constexpr int WM_REFRESH_VIEWS = WM_USER + 201;
constexpr int WM_PROJECT_UNITS_LOADED = WM_USER + 202;
constexpr int WM_SET_FRAME_TITLE = WM_USER + 203;
constexpr int WM_PROJECT_OUTLET_OPTION_LOADED = WM_USER + 205;
constexpr int WM_SET_VIEW_TYPE = WM_USER + 206;
constexpr int WM_PROJECT_LOADED = WM_USER + 213;
constexpr int WM_PROJECT_EXITLOSS_LOADED = WM_USER + 214;
constexpr int WM_UNIT_SYSTEM_CHANGED = WM_USER + 215;
constexpr int WM_OUTLET_OPTION_CHANGED = WM_USER + 216;
constexpr int WM_EXITLOSS_OPTION_CHANGED = WM_USER + 217;
// Offsets 207 to 212 stand after 217 here; the order of the lines has no effect on the values.
constexpr int WM_PLOT_CHART_OPERATION = WM_USER + 207;
constexpr int WM_SELECT_MAP_POINT = WM_USER + 208;
constexpr int WM_QUERY_HAS_IMAGE = WM_USER + 209;
constexpr int WM_QUERY_IMAGE_NAME = WM_USER + 210;
constexpr int WM_SET_IMAGE_FILE = WM_USER + 211;
constexpr int WM_PLOT_RENDER_IMAGE = WM_USER + 212;
// The second block runs without gaps from 1374 to 1383.
constexpr int WM_PLOT_WINDOW_CLOSED = WM_USER + 350;
constexpr int WM_SET_CURRENT_PLOT = WM_USER + 351;
constexpr int WM_IMAGE_WINDOW_CLOSED = WM_USER + 352;
constexpr int WM_QUERY_MAP_MODE = WM_USER + 353;
constexpr int WM_MAP_ADD_CROSSING = WM_USER + 354;
constexpr int WM_MAP_SELECT_CROSSING = WM_USER + 355;
constexpr int WM_IMAGE_SELECT_POINT = WM_USER + 356;
constexpr int WM_MAP_SET_LOCATION = WM_USER + 357;
constexpr int WM_QUERY_CROSSING_NAME = WM_USER + 358;
constexpr int WM_REBUILD_PROJECT_TREE = WM_USER + 359;

// Project tree bar and input-dialog messages (the tree and validation-owner links).
constexpr int WM_TREE_REBUILD = WM_USER + 1;
// The tree numbers are 1025 to 1033, well below the main-frame ones. They have no row in the name
// table, so a lookup of 1026 answers nullptr.
constexpr int WM_TREE_CONTEXT_MENU = WM_USER + 2;
constexpr int WM_TREE_SELECTION = WM_USER + 3;
constexpr int WM_TREE_DELETE_ITEM = WM_USER + 4;
constexpr int WM_TREE_DUPLICATE_ITEM = WM_USER + 5;
constexpr int WM_TREE_EDIT_LABEL = WM_USER + 6;
constexpr int WM_TREE_END_LABEL_EDIT = WM_USER + 7;
constexpr int WM_TREE_ADD_CULVERT = WM_USER + 8;
constexpr int WM_TREE_SELECT_CROSSING = WM_USER + 9;
// Number 1325, between the two main-frame blocks; it has no row in the name table either.
constexpr int WM_IGNORE_INPUT_ERRORS = WM_USER + 301;

// The name points to a string literal, which lasts for the whole run and is never freed.
struct MessageNameEntry {
  int number;
  const char* name;
};

// Each row repeats its constant as text, so renaming a constant means changing both halves of the
// row. A new message stays nameless in traces until it gets a row here.
constexpr MessageNameEntry kMainFrameMessages[] = {
    {WM_REFRESH_VIEWS, "WM_REFRESH_VIEWS"},
    {WM_PROJECT_UNITS_LOADED, "WM_PROJECT_UNITS_LOADED"},
    {WM_SET_FRAME_TITLE, "WM_SET_FRAME_TITLE"},
    {WM_PROJECT_OUTLET_OPTION_LOADED, "WM_PROJECT_OUTLET_OPTION_LOADED"},
    {WM_SET_VIEW_TYPE, "WM_SET_VIEW_TYPE"},
    {WM_PROJECT_LOADED, "WM_PROJECT_LOADED"},
    {WM_PROJECT_EXITLOSS_LOADED, "WM_PROJECT_EXITLOSS_LOADED"},
    {WM_UNIT_SYSTEM_CHANGED, "WM_UNIT_SYSTEM_CHANGED"},
    {WM_OUTLET_OPTION_CHANGED, "WM_OUTLET_OPTION_CHANGED"},
    {WM_EXITLOSS_OPTION_CHANGED, "WM_EXITLOSS_OPTION_CHANGED"},
    {WM_PLOT_CHART_OPERATION, "WM_PLOT_CHART_OPERATION"},
    {WM_SELECT_MAP_POINT, "WM_SELECT_MAP_POINT"},
    {WM_QUERY_HAS_IMAGE, "WM_QUERY_HAS_IMAGE"},
    {WM_QUERY_IMAGE_NAME, "WM_QUERY_IMAGE_NAME"},
    {WM_SET_IMAGE_FILE, "WM_SET_IMAGE_FILE"},
    {WM_PLOT_RENDER_IMAGE, "WM_PLOT_RENDER_IMAGE"},
    {WM_PLOT_WINDOW_CLOSED, "WM_PLOT_WINDOW_CLOSED"},
    {WM_SET_CURRENT_PLOT, "WM_SET_CURRENT_PLOT"},
    {WM_IMAGE_WINDOW_CLOSED, "WM_IMAGE_WINDOW_CLOSED"},
    {WM_QUERY_MAP_MODE, "WM_QUERY_MAP_MODE"},
    {WM_MAP_ADD_CROSSING, "WM_MAP_ADD_CROSSING"},
    {WM_MAP_SELECT_CROSSING, "WM_MAP_SELECT_CROSSING"},
    {WM_IMAGE_SELECT_POINT, "WM_IMAGE_SELECT_POINT"},
    {WM_MAP_SET_LOCATION, "WM_MAP_SET_LOCATION"},
    {WM_QUERY_CROSSING_NAME, "WM_QUERY_CROSSING_NAME"},
    {WM_REBUILD_PROJECT_TREE, "WM_REBUILD_PROJECT_TREE"},
};

// The message's name for a trace line, or nullptr for a number not listed.
constexpr const char* MainFrameMessageName(int number) {
  // A linear search in table order: if two rows shared a number, the first would hide the second.
  // For 1227 it stops at the third row and answers "WM_SET_FRAME_TITLE".
  for (const auto& e : kMainFrameMessages) {
    if (e.number == number) return e.name;
  }
  // Callers must test for null before they print the result as a string.
  return nullptr;
}
