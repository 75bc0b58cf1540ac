// The Qt service bindings.
#include "gui/qt_services.h"

#include <cmath>
#include <map>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMenu>

namespace {

void AddItems(QMenu& menu, const std::vector<PopupMenuItem>& items, std::map<QAction*, int>& ids) {
  for (const PopupMenuItem& item : items) {
    if (item.separator) {
      menu.addSeparator();
      continue;
    }
    if (!item.submenu.empty()) {
      QMenu* sub = menu.addMenu(ToQString(item.text));
      sub->setEnabled(item.enabled);
      AddItems(*sub, item.submenu, ids);
      continue;
    }
    QAction* action = menu.addAction(ToQString(item.text));
    action->setEnabled(item.enabled);
    if (item.checked) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    ids[action] = item.id;
  }
}

std::unique_ptr<QtPopupMenuService> g_menus;
std::unique_ptr<QtClipboardService> g_clipboard;
std::unique_ptr<QtTextMetrics> g_metrics;

}  // namespace

QString ToQString(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::string FromQString(const QString& text) { return text.toUtf8().toStdString(); }

int QtPopupMenuService::Choose(const std::vector<PopupMenuItem>& items, ScreenPoint at) {
  QMenu menu;
  std::map<QAction*, int> ids;
  AddItems(menu, items, ids);
  QAction* chosen = menu.exec(QPoint(at.x, at.y));
  const auto it = ids.find(chosen);
  return it == ids.end() ? 0 : it->second;
}

std::string QtClipboardService::GetText() { return FromQString(QGuiApplication::clipboard()->text()); }

void QtClipboardService::SetText(const std::string& text) { QGuiApplication::clipboard()->setText(ToQString(text)); }

QFont QtTextMetrics::FontAt(int weight) const {
  QFont font = m_font;
  font.setWeight(static_cast<QFont::Weight>(weight));
  return font;
}

int QtTextMetrics::TextWidth(const std::string& text, int weight) const {
  // Rounded up: a column sized to its text must not elide it.
  return static_cast<int>(std::ceil(QFontMetricsF(FontAt(weight)).horizontalAdvance(ToQString(text))));
}

int QtTextMetrics::LineHeight(int weight) const { return QFontMetrics(FontAt(weight)).lineSpacing(); }

void InstallQtServices() {
  g_menus = std::make_unique<QtPopupMenuService>();
  g_clipboard = std::make_unique<QtClipboardService>();
  g_metrics = std::make_unique<QtTextMetrics>(QApplication::font());
  SetPopupMenuService(g_menus.get());
  SetClipboardService(g_clipboard.get());
  SetTextMetricsService(g_metrics.get());
}

void RemoveQtServices() {
  SetPopupMenuService(nullptr);
  SetClipboardService(nullptr);
  SetTextMetricsService(nullptr);
  g_menus.reset();
  g_clipboard.reset();
  g_metrics.reset();
}
