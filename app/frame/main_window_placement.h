// The main window's placement between runs: the "Settings/MainWndPos" text of ten numbers, the
// show-command rule at start-up and the window state it maps to; the recent-file list.
#pragma once
#include <string>
#include <vector>

class SettingsStore;

// Show commands as stored (the values of the stored placement's second number).
constexpr int kShowNormal = 1;
constexpr int kShowMinimised = 2;
constexpr int kShowMaximised = 3;
constexpr int kShow = 5;
constexpr int kShowMinNoActive = 6;
constexpr int kShowMinimisedNoActive = 7;

// Flags bit: the window goes back to maximised when restored from minimised.
constexpr unsigned kPlacementRestoreToMaximised = 2;

struct WindowPlacement {
  unsigned flags = 0;
  unsigned showCommand = kShowNormal;
  int minX = -1, minY = -1;                      // minimised position, pixels
  int maxX = -1, maxY = -1;                      // maximised position, pixels
  int left = 0, top = 0, right = 0, bottom = 0;  // the normal rectangle, pixels
};

enum class WindowShowState { kNormal, kMinimised, kMaximised };

// Exactly ten comma-separated integers, the first two not negative; false for anything else.
bool ParseWindowPlacement(const std::string& text, WindowPlacement& placement);
// "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d".
std::string FormatWindowPlacement(const WindowPlacement& placement);

// The stored show command, unless the start-up one is neither normal (1) nor show (5).
int StartShowCommand(int storedShowCommand, int startUpShowCommand);
// 2, 6, 7 minimised; 3 or the restore-to-maximised flag maximised; otherwise normal.
WindowShowState ShowStateFor(int showCommand, unsigned flags);

// The placement to store when the window closes in this state with this normal rectangle.
WindowPlacement PlacementOfWindow(WindowShowState state, bool maximisedBeforeMinimised, int left,
                                  int top, int right, int bottom);

// What the window does at start-up.
struct StartPlacement {
  bool restored = false;  // false: the platform's default position
  WindowPlacement placement;
  WindowShowState state = WindowShowState::kNormal;
};

// Reads "Settings/MainWndPos"; a missing or malformed value gives the default position with the
// start-up show command.
StartPlacement ReadMainWindowPlacement(SettingsStore& store, int startUpShowCommand);
// Writes "Settings/MainWndPos"; false when the store refused it.
bool WriteMainWindowPlacement(SettingsStore& store, const WindowPlacement& placement);

// "Recent File List" File1..File4, the non-empty ones in order.
std::vector<std::string> ReadRecentFiles(SettingsStore& store);
// Writes File1..File4 (empty past the list's end); false when the store refused one.
bool WriteRecentFiles(SettingsStore& store, const std::vector<std::string>& files);
