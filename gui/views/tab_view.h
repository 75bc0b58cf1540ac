#pragma once
// The view of a tab dialog (ui/dialog/tab_dialog.h).

#include <functional>
#include <vector>

#include <QWidget>

#include "gui/view_host.h"
#include "ui/dialog/tab_dialog.h"

class QTabBar;

// A tab bar over the page windows (one embedded ViewHost per page).
class TabView : public QWidget, public ControlView {
  Q_OBJECT

 public:
  // The pages are embedded in host's window, which learns when one of them takes the focus.
  TabView(zrs::CTabDialogZOLT& model, ViewHost& host, std::function<void()> afterInput,
          QWidget* parent);
  ~TabView() override;
  void syncFromModel() override;
  QTabBar* tabBar() const { return m_bar; }
  ViewHost* pageHost(int index) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  zrs::CTabDialogZOLT& m_model;
  ViewHost& m_host;
  std::function<void()> m_afterInput;
  QTabBar* m_bar;
  std::vector<ViewHost*> m_pages;
  bool m_syncing = false;
};
