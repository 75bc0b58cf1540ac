/*
 * Shows a tab dialog as a tab bar over embedded page windows, created once in the constructor. A
 * tab click or Tab key goes to the model first, and syncFromModel then copies the model's state to
 * the widgets, so the model decides which page shows. While it copies, m_syncing stops the bar's
 * change signal from coming back as a user's choice. Focus that lands inside a page is reported to
 * the host's model as focus on the tab control.
 */
#include "gui/views/tab_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

#include "gui/qt_text.h"

TabView::TabView(zrs::CTabDialogZOLT& model, ViewHost& host, std::function<void()> afterInput,
                 QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_host(host),
      m_afterInput(std::move(afterInput)),
      m_bar(new QTabBar(this)) {
  m_bar->setDrawBase(true);
  m_bar->setFocusPolicy(Qt::TabFocus);
  for (int i = 0; i < model.GetPageCount(); ++i) {
    ViewHost* page = m_host.embedPage(*model.GetPage(i), this);
    // The position in m_pages must match the model's page index, because syncFromModel and
    // pageHost look pages up by it.
    m_pages.push_back(page);
    // The search covers nested children but finds only those that exist now, so it has to follow
    // embedPage.
    for (QWidget* child : page->hostWidget().findChildren<QWidget*>())
      child->installEventFilter(this);
  }
  connect(m_bar, &QTabBar::currentChanged, this, [this](int index) {
    if (m_syncing) return;
    m_model.UserSelectTab(index);
    if (m_afterInput) m_afterInput();
    syncFromModel();
  });
  // Having this view as context ends the connection with it. The new focus widget is null when
  // focus leaves the application, hence the test on it.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    for (ViewHost* page : m_pages)
      if (now && page->hostWidget().isAncestorOf(now) && page->model().GetFocusId() != 0) {
        // A control of a page has the focus: for the dialog the tab control has it.
        m_host.model().UserFocus(m_model.Id());
        return;
      }
  });
  syncFromModel();
}

TabView::~TabView() = default;

ViewHost* TabView::pageHost(int index) const {
  return index >= 0 && index < static_cast<int>(m_pages.size())
             ? m_pages[static_cast<size_t>(index)]
             : nullptr;
}

// Surplus tabs are removed from the end and the others reused, with a text set only where it
// differs.
void TabView::syncFromModel() {
  m_syncing = true;
  const auto& texts = m_model.TabTexts();
  while (m_bar->count() > static_cast<int>(texts.size())) m_bar->removeTab(m_bar->count() - 1);
  for (size_t i = 0; i < texts.size(); ++i) {
    if (static_cast<int>(i) >= m_bar->count())
      m_bar->addTab(ToQString(texts[i]));
    else if (m_bar->tabText(static_cast<int>(i)) != ToQString(texts[i]))
      m_bar->setTabText(static_cast<int>(i), ToQString(texts[i]));
  }
  m_bar->setCurrentIndex(m_model.GetCurSel());
  m_bar->setGeometry(2, 2, width() - 4, m_bar->sizeHint().height());
  for (size_t i = 0; i < m_pages.size(); ++i) {
    zrs::CPropertyPageZOLT& page = *m_model.GetPage(static_cast<int>(i));
    const ControlRect& r = page.PageRect();
    QWidget& window = m_pages[i]->hostWidget();
    window.setGeometry(r.left, r.top, r.width, r.height);
    m_pages[i]->refresh();
    window.setVisible(page.IsPageVisible());
    if (page.IsPageVisible() && page.GetFocusId() != 0)
      if (QWidget* w = m_pages[i]->widgetFor(page.GetFocusId());
          w && !w->hasFocus() && !w->isAncestorOf(QApplication::focusWidget()))
        w->setFocus(Qt::TabFocusReason);  // a grid's open cell editor keeps it
  }
  m_syncing = false;
}

void TabView::paintEvent(QPaintEvent*) {
  // The frame of the pages, below the tabs.
  QPainter p(this);
  QStyleOptionTabWidgetFrame frame;
  frame.initFrom(this);
  // QRect::bottom() is the last row inside the bar: with y 2 and height 30 it is 31, so the frame
  // begins on that row and leaves no gap.
  frame.rect = QRect(0, m_bar->geometry().bottom(), width(), height() - m_bar->geometry().bottom());
  frame.tabBarSize = m_bar->size();
  style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, this);
}

bool TabView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      // Qt usually reports Shift+Tab as Key_Backtab, so both forms count as moving backwards.
      const bool shift = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
      if (m_model.PreTranslateTab(shift)) {
        syncFromModel();
        if (m_afterInput) m_afterInput();
        // Returning true consumes the key, so Qt does not move the focus a second time; a key the
        // model declines takes Qt's normal path.
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}
