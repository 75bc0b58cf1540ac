#pragma once
// Property pages inside a tab control that sits in an ordinary dialog: zrs::CPropertyPageZOLT,
// a small dialog model with its own controls, and zrs::CTabDialogZOLT, the tab control that
// creates the pages added to it, shows the selected one, asks the page being left whether it
// may be left, keeps Tab inside the page up to its boundary, and grows the pages with itself.
// The owning dialog learns of it through TabDialogOwner (typed calls in place of the private
// messages). The Qt view (gui/views/tab_view.h) is a tab bar over the page windows.

#include <string>
#include <vector>

#include "ui/dialog/dialog_base.h"

constexpr int TCN_SELCHANGE = -551;
constexpr int TCN_SELCHANGING = -552;

namespace zrs {

class CTabDialogZOLT;

class CPropertyPageZOLT : public CDialogZOLT {
 public:
  explicit CPropertyPageZOLT(const DialogTemplate& pageTemplate);

  // The owning dialog's title and, when the page's own differs, a blank and the page's.
  std::string GetPageTitle() const;
  // A child control reported a mouse move (id -1: over the page itself).
  virtual void OnControlMouseMove(int controlId, int code);
  // Activation keeps what the controls hold: nothing is reloaded from the members.
  virtual bool OnSetActive();
  // Leaving neither validates nor stores: TRUE.
  virtual bool OnKillActive();
  // Controls into the members; a page does not end anything.
  void OnOK() override;
  void OnCancel() override;
  int OnCommand(int id, int code) override;

  // Made as a child of the tab control at the rectangle (the tab control's client pixels):
  // initialised without taking the focus.
  void CreatePage(CTabDialogZOLT& tab, const ControlRect& rect);
  bool IsCreated() const { return m_tab != nullptr; }
  CTabDialogZOLT* GetTab() const { return m_tab; }
  const ControlRect& PageRect() const { return m_rect; }
  void SetPageRect(const ControlRect& rect);
  bool IsPageVisible() const { return m_visible; }
  void ShowPage(bool visible);
  // The first and last controls Tab rests on; 0 when the page has none.
  int FirstTabStop() const;
  int LastTabStop() const;
  // The tab stop after (or before) the control, wrapping; 0 when none.
  int NextTabStop(int id, bool backwards) const;

 private:
  CTabDialogZOLT* m_tab = nullptr;
  ControlRect m_rect;
  bool m_visible = false;
};

// The owning dialog's side of the tab control's private messages.
class TabDialogOwner {
 public:
  virtual ~TabDialogOwner() = default;
  // Once, when the pages are built and the first one shows.
  virtual void OnTabDialogReady(CTabDialogZOLT&) {}
  // TCN_SELCHANGING and TCN_SELCHANGE from the tab control; for TCN_SELCHANGING a nonzero
  // reply keeps the current page.
  virtual int OnTabNotify(CTabDialogZOLT&, int) { return 0; }
};

class CTabDialogZOLT : public DialogControl {
 public:
  CTabDialogZOLT(int id, std::string text, ControlRect rect, unsigned style);
  // The page shown first; every dialog passes 0.
  void SetInitialPage(int index) { m_initialPage = index; }
  int GetInitialPage() const { return m_initialPage; }
  // Pages are the owning dialog's; add them all before set-up.
  void AddPage(CPropertyPageZOLT* page);

  // Set-up, when the owning dialog initialises: each page made at (10, 28) with the tab
  // control's size less (14, 31), a tab titled by its template; the first page chosen (an
  // initial index past the end, or negative, gives the last), shown and activated; then the
  // owner hears READY. Pages added later are neither made nor shown.
  void Setup();
  bool IsSetUp() const { return m_setUp; }

  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CPropertyPageZOLT* GetPage(int index) const;
  CPropertyPageZOLT* GetActivePage() const { return GetPage(m_current); }
  int GetCurSel() const { return m_current; }
  const std::vector<std::string>& TabTexts() const { return m_tabTexts; }

  // ---- user input ----
  // A click on a tab: the page being left is asked (its veto keeps it), then the new page shows.
  bool UserSelectTab(int index);
  // Tab (Shift+Tab) with the focus in the tab control: true when the focus moved inside the
  // page; false at the page's boundary, so the dialog moves it out.
  bool PreTranslateTab(bool shift);
  bool PreTranslateKey(int key) override;
  void OnFocusChange(bool gaining) override;

  // ---- the private messages ----
  // CANLEAVE: may the current page be left (the owner's TCN_SELCHANGING reply 0).
  bool CanLeave();
  void OkAll();      // OKALL: OnOK of every page in order
  void CancelAll();  // CANCELALL: OnCancel of every page in order

 protected:
  // The pages grow and shrink with the tab control (their top-left corners stay).
  void OnRectChanged() override;

 private:
  // Reflected TCN_SELCHANGING: 1 vetoes.
  int OnSelChanging();
  void OnSelChange();
  int NotifyOwner(int code);

  int m_initialPage = 0;
  int m_leaving = -1;
  int m_current = -1;
  bool m_setUp = false;
  std::vector<CPropertyPageZOLT*> m_pages;
  std::vector<std::string> m_tabTexts;
  ControlRect m_lastRect{-1, -1, -1, -1};
};

}  // namespace zrs
