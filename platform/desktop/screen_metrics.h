// The screen's logical resolution and the icon size chosen from it. The resolution comes from
// a replaceable source: headless it is 96 DPI; a window binding installs the real screen.
#pragma once

class ScreenDpiSource {
 public:
  virtual ~ScreenDpiSource() = default;
  // Logical pixels per inch across and down.
  virtual int HorizontalDpi() const { return 96; }
  virtual int VerticalDpi() const { return 96; }
};

// The current source; the 96-DPI headless one when none is set.
ScreenDpiSource* GetScreenDpiSource();
// Does not take ownership; nullptr restores the headless source.
void SetScreenDpiSource(ScreenDpiSource* source);

// The mean of the horizontal and vertical logical DPI.
double GetScreenDpi();
// 16 pixels below 97 DPI, else 32.
int IconSizeForDpi(int dpi);
