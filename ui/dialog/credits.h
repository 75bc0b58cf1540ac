#pragma once
// CCredits, the scrolling credits of the about box, as a control model: the lines with their
// styles (the last character of each), the colours, and the tick rule: while the control is
// shown, every tick of timer 150 (20 ms) moves the picture up one pixel and feeds in the next
// pixel row of the current line; after the last line the first follows. The view (gui/
// credits_view.h) keeps the off-screen picture and draws each row the model hands it.

#include <functional>
#include <string>
#include <vector>

#include "ui/color_ref.h"
#include "ui/dialog/dialog_controls.h"

// The style characters that end a line.
constexpr char kCreditsHeading = '\n';
constexpr char kCreditsTitle = '\r';
constexpr char kCreditsSubtitle = '\t';
constexpr char kCreditsBody = '\f';
constexpr char kCreditsBitmap = '\b';
// A bitmap line names its picture by a resource id behind this prefix, or by a name.
extern const char* const kCreditsResourceIdPrefix;  // "__RC_ID__"

enum class CreditsLineKind { kHeading, kTitle, kSubtitle, kBody, kBitmap, kGap };

// The current line as the view draws it.
struct CreditsLine {
  CreditsLineKind kind = CreditsLineKind::kGap;
  std::string text;    // drawn text (the style character left out, unless there was none)
  std::string bitmap;  // bitmap lines: the resource name, or the prefix and the id
  int height = 0;      // pixels
  int bitmapWidth = 0;
  ColorRef color = 0;
  int weight = 0;  // 700 bold, 100 thin
  bool underline = false;
};

// What one tick asks of the view: shift the picture up one pixel, fill the bottom row with the
// background, then draw row rowsFed - 1 of the line (text: into the strip of the bottom
// rowsFed pixels, centred, top-aligned; bitmap: that row, centred).
struct CreditsTick {
  const CreditsLine* line;
  int rowsFed;
};

class CCredits : public DialogControl {
 public:
  static constexpr int kTimerId = 150;
  static constexpr int kIntervalMs = 20;

  CCredits(int id, std::string text, ControlRect rect, unsigned style);
  ~CCredits() override;

  // ---- filling, before the control shows ----
  void AddLine(const std::string& textWithStyle);
  void AddBlankLine();
  void AddBitmapLine(int resourceId);
  const std::vector<std::string>& Lines() const { return m_lines; }

  ColorRef m_backColor = RgbColor(0, 0, 0);
  ColorRef m_headingColor = RgbColor(255, 0, 0);
  ColorRef m_titleColor = RgbColor(255, 255, 0);
  ColorRef m_subtitleColor = RgbColor(0, 255, 255);
  ColorRef m_bodyColor = RgbColor(255, 255, 255);

  // The size of a bitmap resource; false when there is none. The view installs its lookup;
  // without one no bitmap exists.
  using BitmapLookup = std::function<bool(const std::string& resource, int& width, int& height)>;
  void SetBitmapLookup(BitmapLookup lookup) { m_lookup = std::move(lookup); }
  // The view's drawing of each tick.
  void SetTickHook(std::function<void(const CreditsTick&)> hook) { m_tickHook = std::move(hook); }

  // ---- the window ----
  // The first paint while shown initialises: the timer starts when there are lines and the
  // first line loads. Answers whether the control is initialised (the view then shows its
  // picture; before, the background).
  bool OnPaint();
  bool IsInitialised() const { return m_initialised; }
  // The window holding the control is shown or hidden (the control itself: Show).
  void SetWindowShown(bool shown) { m_windowShown = shown; }
  // Timer 150: nothing while hidden.
  void OnTimer();
  // The window goes: lines cleared, timer stopped.
  void OnDestroy();

  const CreditsLine& CurrentLine() const { return m_current; }
  int CurrentLineIndex() const { return m_currentIndex; }  // in Lines(); -1 before the first
  int RowsFed() const { return m_rowsFed; }
  int NextLineIndex() const { return m_nextIndex; }

  // The style a line's last character gives it (bitmap heights 0 until looked up).
  static CreditsLine StyleOf(const std::string& line, const CCredits& colors);

 private:
  void LoadNextLine();

  std::vector<std::string> m_lines;
  BitmapLookup m_lookup;
  std::function<void(const CreditsTick&)> m_tickHook;
  CreditsLine m_current;
  int m_currentIndex = -1;
  int m_nextIndex = 0;
  int m_rowsFed = 0;
  bool m_initialised = false;
  bool m_timerRunning = false;
  bool m_windowShown = true;
};
