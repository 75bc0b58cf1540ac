// The main window's stored placement and recent files.
#include "app/frame/main_window_placement.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/system/settings_store.h"

namespace {

const char kSection[] = "Settings";
const char kEntry[] = "MainWndPos";
const char kRecentSection[] = "Recent File List";
constexpr int kRecentFileCount = 4;
// The stored order is flags, show command, minimised x and y, maximised x and y, then left, top,
// right, bottom. ParseWindowPlacement and FormatWindowPlacement must both keep to it.
constexpr int kPlacementNumbers = 10;

}  // namespace

// All or nothing: the numbers gather in a local array and placement is written after the whole
// text has passed, so a false result leaves it untouched. "0,1,-1,-1,-1,-1,100,50,900,650" gives
// show command 1 and a window from 100,50 to 900,650.
bool ParseWindowPlacement(const std::string& text, WindowPlacement& placement) {
  long numbers[kPlacementNumbers];
  const char* p = text.c_str();
  for (int i = 0; i < kPlacementNumbers; ++i) {
    if (i > 0) {
      // The comma must follow the number directly, while strtol skips blanks before the next one:
      // "1, 2" passes and "1 ,2" fails.
      if (*p != ',') return false;
      ++p;
    }
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const long value = std::strtol(p, &end, 10);
    // end == p means no digits were found. The int limits matter where long is wider than int, as
    // the values are narrowed below.
    if (end == p || errno == ERANGE || value < INT_MIN || value > INT_MAX) return false;
    // Flags and show command are stored unsigned, where a negative number would turn into a huge
    // one.
    if (i < 2 && value < 0) return false;
    numbers[i] = value;
    p = end;
  }
  while (*p == ' ' || *p == '\t') ++p;
  // Rejects anything after the tenth number except blanks, an eleventh number included.
  if (*p != '\0') return false;
  placement.flags = static_cast<unsigned>(numbers[0]);
  placement.showCommand = static_cast<unsigned>(numbers[1]);
  placement.minX = static_cast<int>(numbers[2]);
  placement.minY = static_cast<int>(numbers[3]);
  placement.maxX = static_cast<int>(numbers[4]);
  placement.maxY = static_cast<int>(numbers[5]);
  placement.left = static_cast<int>(numbers[6]);
  placement.top = static_cast<int>(numbers[7]);
  placement.right = static_cast<int>(numbers[8]);
  placement.bottom = static_cast<int>(numbers[9]);
  return true;
}

std::string FormatWindowPlacement(const WindowPlacement& w) {
  // Large enough for 32-bit values: two of 10 digits, eight of 11 characters with sign, nine
  // commas and the terminator make 118.
  char text[160];
  std::snprintf(text, sizeof text, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", w.flags, w.showCommand, w.minX,
                w.minY, w.maxX, w.maxY, w.left, w.top, w.right, w.bottom);
  return text;
}

// A plain start takes the stored command; a start that asks for something else, such as minimised,
// overrides it.
int StartShowCommand(int storedShowCommand, int startUpShowCommand) {
  return startUpShowCommand == kShowNormal || startUpShowCommand == kShow ? storedShowCommand
                                                                          : startUpShowCommand;
}

WindowShowState ShowStateFor(int showCommand, unsigned flags) {
  // Minimised is tested first because a minimised window can also carry the restore-to-maximised
  // flag. With that flag and a normal show command, the result is maximised.
  if (showCommand == kShowMinimised || showCommand == kShowMinNoActive ||
      showCommand == kShowMinimisedNoActive)
    return WindowShowState::kMinimised;
  if (showCommand == kShowMaximised || (flags & kPlacementRestoreToMaximised) != 0)
    return WindowShowState::kMaximised;
  return WindowShowState::kNormal;
}

WindowPlacement PlacementOfWindow(WindowShowState state, bool maximisedBeforeMinimised, int left,
                                  int top, int right, int bottom) {
  WindowPlacement w;
  switch (state) {
    case WindowShowState::kMaximised:
      w.flags = kPlacementRestoreToMaximised;
      w.showCommand = kShowMaximised;
      break;
    case WindowShowState::kMinimised:
      // Remembers what the window was before it was minimised, so that this is not lost in the
      // stored placement.
      w.flags = maximisedBeforeMinimised ? kPlacementRestoreToMaximised : 0;
      w.showCommand = kShowMinimised;
      break;
    case WindowShowState::kNormal: w.showCommand = kShowNormal; break;
  }
  w.left = left;
  w.top = top;
  w.right = right;
  w.bottom = bottom;
  return w;
}

StartPlacement ReadMainWindowPlacement(SettingsStore& store, int startUpShowCommand) {
  StartPlacement start;
  std::string text;
  if (store.Read(kSection, kEntry, text) && !text.empty() &&
      ParseWindowPlacement(text, start.placement)) {
    start.restored = true;
    // The start-up command is merged in before the state is worked out, so the state follows the
    // command that will really be used.
    start.placement.showCommand = static_cast<unsigned>(
        StartShowCommand(static_cast<int>(start.placement.showCommand), startUpShowCommand));
    start.state =
        ShowStateFor(static_cast<int>(start.placement.showCommand), start.placement.flags);
  } else {
    // A missing, empty or malformed entry ends here, with a default placement and the start-up
    // command alone deciding the state.
    start.placement = WindowPlacement();
    start.placement.showCommand = static_cast<unsigned>(startUpShowCommand);
    start.state = ShowStateFor(startUpShowCommand, 0);
  }
  return start;
}

bool WriteMainWindowPlacement(SettingsStore& store, const WindowPlacement& placement) {
  return store.Write(kSection, kEntry, FormatWindowPlacement(placement));
}

// Empty or unreadable entries are skipped and the rest close up: with File1 and File3 filled, the
// result holds two paths.
std::vector<std::string> ReadRecentFiles(SettingsStore& store) {
  std::vector<std::string> files;
  for (int i = 1; i <= kRecentFileCount; ++i) {
    std::string path;
    if (store.Read(kRecentSection, "File" + std::to_string(i), path) && !path.empty())
      files.push_back(path);
  }
  return files;
}

// Writes all four entries, blank ones past the end of the list, so that paths from a longer
// earlier list do not come back. Paths beyond the fourth are not stored.
bool WriteRecentFiles(SettingsStore& store, const std::vector<std::string>& files) {
  bool written = true;
  for (int i = 1; i <= kRecentFileCount; ++i) {
    const std::size_t at = static_cast<std::size_t>(i - 1);
    // Write stands to the left of &&, so the remaining entries are still written after one fails,
    // and a single failure makes the result false.
    written = store.Write(kRecentSection, "File" + std::to_string(i),
                          at < files.size() ? files[at] : std::string()) &&
              written;
  }
  return written;
}
