/*
 * Builds property pages inside a tab control and moves visibility, focus and size between them.
 * Setup has to follow the AddPage calls: it creates the pages, shows the chosen one and tells the
 * owner. A tab click then asks the old page in OnSelChanging, asks the owner, moves m_current and
 * lets OnSelChange swap the pages; m_leaving carries the old index between those steps. The owner
 * is reached through a dynamic_cast, so one that is no TabDialogOwner hears nothing and vetoes
 * nothing.
 */
#include "ui/dialog/tab_dialog.h"

namespace zrs {

namespace {
// Where the pages sit in the tab control: below the tabs, inside its border.
constexpr int kPageLeft = 10;
constexpr int kPageTop = 28;
// A tab control of 300 by 200 gives pages of 286 by 169.
constexpr int kPageWidthLess = 14;
constexpr int kPageHeightLess = 31;
}  // namespace

// ---------------------------------------------------------------- page

CPropertyPageZOLT::CPropertyPageZOLT(const DialogTemplate& pageTemplate)
    : CDialogZOLT(pageTemplate) {}

std::string CPropertyPageZOLT::GetPageTitle() const {
  const std::string parent = m_tab ? m_tab->Text() : std::string();
  if (GetTitle() == parent) return parent;
  return parent + " " + GetTitle();
}

void CPropertyPageZOLT::OnControlMouseMove(int, int) {}

bool CPropertyPageZOLT::OnSetActive() { return true; }

bool CPropertyPageZOLT::OnKillActive() { return true; }

void CPropertyPageZOLT::OnOK() { UpdateData(true); }

void CPropertyPageZOLT::OnCancel() {}

int CPropertyPageZOLT::OnCommand(int id, int code) {
  // Mouse moves end here and do not reach the base class's command handling.
  if (code == CTRLN_MOUSEMOVE) {
    OnControlMouseMove(id, code);
    return 1;
  }
  return CDialogZOLT::OnCommand(id, code);
}

void CPropertyPageZOLT::CreatePage(CTabDialogZOLT& tab, const ControlRect& rect) {
  // Set before BeginModal, so code run during initialisation can already reach the tab control;
  // IsCreated is true from here on.
  m_tab = &tab;
  m_rect = rect;
  BeginModal();
  SetFocusControl(0);  // a page made in the background takes no focus
  OnSize(SIZE_RESTORED, rect.width, rect.height);
}

void CPropertyPageZOLT::SetPageRect(const ControlRect& rect) {
  if (rect == m_rect) return;
  m_rect = rect;
  OnSize(SIZE_RESTORED, rect.width, rect.height);
}

void CPropertyPageZOLT::ShowPage(bool visible) {
  if (visible == m_visible) return;
  m_visible = visible;
  NotifyChanged();
}

int CPropertyPageZOLT::FirstTabStop() const {
  for (const auto& c : Controls())
    if (c->CanTakeFocus()) return c->Id();
  return 0;
}

int CPropertyPageZOLT::LastTabStop() const {
  for (auto it = Controls().rbegin(); it != Controls().rend(); ++it)
    if ((*it)->CanTakeFocus()) return (*it)->Id();
  return 0;
}

// Collects the controls that can take the focus now, in control order. With three stops, going
// backwards from the first gives index (0 + 2) % 3 = 2, the last. An id that is no stop yields the
// first stop, or the last when going backwards.
int CPropertyPageZOLT::NextTabStop(int id, bool backwards) const {
  std::vector<int> stops;
  for (const auto& c : Controls())
    if (c->CanTakeFocus()) stops.push_back(c->Id());
  if (stops.empty()) return 0;
  const int n = static_cast<int>(stops.size());
  for (int i = 0; i < n; ++i)
    if (stops[static_cast<size_t>(i)] == id)
      return stops[static_cast<size_t>((i + (backwards ? n - 1 : 1)) % n)];
  return backwards ? stops.back() : stops.front();
}

// ---------------------------------------------------------------- tab control

CTabDialogZOLT::CTabDialogZOLT(int id, std::string text, ControlRect rect, unsigned style)
    : DialogControl(ControlKind::kTab, id, std::move(text), rect, style) {}

void CTabDialogZOLT::AddPage(CPropertyPageZOLT* page) {
  if (page) m_pages.push_back(page);
}

CPropertyPageZOLT* CTabDialogZOLT::GetPage(int index) const {
  if (index < 0 || index >= GetPageCount()) return nullptr;
  return m_pages[static_cast<size_t>(index)];
}

void CTabDialogZOLT::Setup() {
  if (m_setUp) return;
  m_setUp = true;
  m_lastRect = Rect();
  const ControlRect pageRect{kPageLeft, kPageTop, Rect().width - kPageWidthLess,
                             Rect().height - kPageHeightLess};
  for (CPropertyPageZOLT* page : m_pages) {
    page->CreatePage(*this, pageRect);
    page->ShowPage(false);
    m_tabTexts.push_back(page->GetTitle());
  }
  // Compared unsigned: past the end and negative both give the last page.
  const unsigned last = static_cast<unsigned>(GetPageCount() - 1);
  // With three pages last is 2, and an index of -1 becomes a huge unsigned number, so it ends up
  // as 2 too.
  if (static_cast<unsigned>(m_initialPage) >= last) m_initialPage = GetPageCount() - 1;
  m_current = m_initialPage;
  // No page is being left yet, so OnSelChange hides nothing and moves no focus.
  m_leaving = -1;
  OnSelChange();
  if (auto* owner = dynamic_cast<TabDialogOwner*>(Owner())) owner->OnTabDialogReady(*this);
  Changed();
}

int CTabDialogZOLT::NotifyOwner(int code) {
  auto* owner = dynamic_cast<TabDialogOwner*>(Owner());
  return owner ? owner->OnTabNotify(*this, code) : 0;
}

int CTabDialogZOLT::OnSelChanging() {
  const int i = m_current;
  if (i == -1) return 0;
  CPropertyPageZOLT* page = GetPage(i);
  if (!page || !page->IsCreated()) {
    m_leaving = -1;
    return 0;
  }
  if (!page->OnKillActive()) return 1;
  m_leaving = i;
  return 0;
}

void CTabDialogZOLT::OnSelChange() {
  CPropertyPageZOLT* next = GetPage(m_current);
  if (CPropertyPageZOLT* leaving = GetPage(m_leaving)) {
    leaving->ShowPage(false);
    // The new page receives the focus only if the old one held it; a focus outside the pages stays
    // put.
    if (leaving->GetFocusId() != 0) {
      leaving->UserBlur();
      if (next && next->FirstTabStop() != 0) next->UserFocus(next->FirstTabStop());
    }
  }
  if (next && next->IsCreated()) {
    next->ShowPage(true);
    next->OnSetActive();
  }
}

bool CTabDialogZOLT::UserSelectTab(int index) {
  if (!m_setUp || !IsVisible() || !IsEnabled() || index < 0 || index >= GetPageCount())
    return false;
  // Clicking the current tab succeeds without asking the page or notifying the owner.
  if (index == m_current) return true;
  if (OnSelChanging() != 0) {
    Changed();
    return false;
  }
  // The page let go; the owner sees the change coming and may still keep the page.
  if (NotifyOwner(TCN_SELCHANGING) != 0) {
    // The page's OnKillActive has already run by now; only the pending switch is forgotten, and
    // m_current still names the old page.
    m_leaving = -1;
    Changed();
    return false;
  }
  // Changed between the two notifications: GetActivePage gives the old page during TCN_SELCHANGING
  // and the new one during TCN_SELCHANGE.
  m_current = index;
  OnSelChange();
  NotifyOwner(TCN_SELCHANGE);
  Changed();
  return true;
}

// Asks the owner alone; the page's OnKillActive is not called.
bool CTabDialogZOLT::CanLeave() { return NotifyOwner(TCN_SELCHANGING) == 0; }

void CTabDialogZOLT::OkAll() {
  for (CPropertyPageZOLT* page : m_pages) page->OnOK();
}

void CTabDialogZOLT::CancelAll() {
  for (CPropertyPageZOLT* page : m_pages) page->OnCancel();
}

// With stops 11, 12 and 13, Tab moves from 12 to 13 and answers false on 13. When the page has no
// focus, Tab enters at 11 and Shift+Tab at 13.
bool CTabDialogZOLT::PreTranslateTab(bool shift) {
  CPropertyPageZOLT* page = GetActivePage();
  if (!page) return false;
  const int boundary = shift ? page->FirstTabStop() : page->LastTabStop();
  if (boundary == 0) return false;
  const int focus = page->GetFocusId();
  if (focus == boundary) return false;
  page->UserFocus(focus == 0 ? (shift ? page->LastTabStop() : page->FirstTabStop())
                             : page->NextTabStop(focus, shift));
  Changed();
  return true;
}

bool CTabDialogZOLT::PreTranslateKey(int key) {
  CPropertyPageZOLT* page = GetActivePage();
  DialogControl* focus = page ? page->GetControl(page->GetFocusId()) : nullptr;
  return focus && focus->PreTranslateKey(key);
}

void CTabDialogZOLT::OnFocusChange(bool gaining) {
  if (gaining) return;
  for (CPropertyPageZOLT* page : m_pages)
    if (page->GetFocusId() != 0) page->UserBlur();
}

void CTabDialogZOLT::OnRectChanged() {
  const ControlRect r = Rect();
  // All four fields at -1 mean no size is recorded yet; the first rectangle is just stored, as
  // there is nothing to measure growth against.
  if (m_lastRect.left == -1 && m_lastRect.top == -1 && m_lastRect.width == -1 &&
      m_lastRect.height == -1) {
    m_lastRect = r;
    return;
  }
  // Pages change by the difference: widening the tab control from 300 to 320 takes a page from 286
  // to 306. A mere move gives two zeros and leaves them alone.
  const int dw = r.width - m_lastRect.width;
  const int dh = r.height - m_lastRect.height;
  m_lastRect = r;
  if (dw == 0 && dh == 0) return;
  for (CPropertyPageZOLT* page : m_pages) {
    if (!page->IsCreated()) continue;
    ControlRect pr = page->PageRect();
    pr.width += dw;
    pr.height += dh;
    page->SetPageRect(pr);
  }
}

}  // namespace zrs
