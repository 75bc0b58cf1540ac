#pragma once
// The Qt bindings of the platform services: pop-up menus (QMenu), the desktop clipboard
// (QClipboard) and text metrics measured with a real font. The process that owns the
// QApplication installs them once; batch modes keep the console bindings.

#include <QFont>
#include <QString>

#include "platform/clipboard.h"
#include "platform/popup_menu.h"
#include "platform/text_metrics.h"

class QtPopupMenuService : public PopupMenuService {
 public:
  // Runs QMenu::exec at the point; separators, check marks, disabled items and submenus as given.
  int Choose(const std::vector<PopupMenuItem>& items, ScreenPoint at) override;
};

class QtClipboardService : public ClipboardService {
 public:
  std::string GetText() override;
  void SetText(const std::string& text) override;
};

class QtTextMetrics : public TextMetricsService {
 public:
  explicit QtTextMetrics(const QFont& font) : m_font(font) {}
  int TextWidth(const std::string& text, int weight) const override;
  int LineHeight(int weight) const override;
  // The font at a cell's weight (400 normal, 700 bold).
  QFont FontAt(int weight) const;

 private:
  QFont m_font;
};

// Installs the three with the application's font (a QApplication must exist).
void InstallQtServices();
// Restores the console bindings.
void RemoveQtServices();

QString ToQString(const std::string& text);
std::string FromQString(const QString& text);
