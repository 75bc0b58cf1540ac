// The modeless-dialog presenter service and its headless binding.
#include "ui/dialog/modeless_dialogs.h"

#include <algorithm>

#include "ui/dialog/dialog_base.h"

namespace {
// Dereferenced on every GetModelessDialogPresenter call, so a presenter must outlive the time it
// is set.
ModelessDialogPresenter* g_presenter = nullptr;
}  // namespace

bool HeadlessModelessPresenter::Open(const std::shared_ptr<CDialogZOLT>& dialog) {
  m_closed.clear();
  // The entry is added only after BeginModal succeeds, so Show, Hide or Raise called on the dialog
  // during its initialisation finds no entry and does nothing.
  if (!dialog->BeginModal()) return false;
  m_open.push_back(Entry{dialog});
  return true;
}

// Matches by the model's address. The pointer goes into the m_open vector, so it must not be kept
// across an Open or Close.
HeadlessModelessPresenter::Entry* HeadlessModelessPresenter::Find(const CDialogZOLT& dialog) {
  for (Entry& e : m_open)
    if (e.dialog.get() == &dialog) return &e;
  return nullptr;
}

const HeadlessModelessPresenter::Entry* HeadlessModelessPresenter::Find(
    const CDialogZOLT& dialog) const {
  // The cast is harmless because the other overload only searches, and the result goes back as
  // const.
  return const_cast<HeadlessModelessPresenter*>(this)->Find(dialog);
}

void HeadlessModelessPresenter::Show(CDialogZOLT& dialog) {
  if (Entry* e = Find(dialog)) e->visible = true;
}

void HeadlessModelessPresenter::Hide(CDialogZOLT& dialog) {
  if (Entry* e = Find(dialog)) e->visible = false;
}

void HeadlessModelessPresenter::Raise(CDialogZOLT& dialog) {
  if (Entry* e = Find(dialog)) ++e->raised;
}

bool HeadlessModelessPresenter::IsVisible(const CDialogZOLT& dialog) const {
  const Entry* e = Find(dialog);
  return e != nullptr && e->visible;
}

int HeadlessModelessPresenter::RaiseCount(const CDialogZOLT& dialog) const {
  const Entry* e = Find(dialog);
  return e ? e->raised : 0;
}

void HeadlessModelessPresenter::Close(CDialogZOLT& dialog) {
  auto it = std::find_if(m_open.begin(), m_open.end(),
                         [&](const Entry& e) { return e.dialog.get() == &dialog; });
  if (it == m_open.end()) return;
  // The model is stored in m_closed before its entry is erased; otherwise erasing could drop the
  // last reference while one of the dialog's handlers is still running.
  m_closed.push_back(it->dialog);
  m_open.erase(it);
}

HeadlessModelessPresenter& GetHeadlessModelessPresenter() {
  static HeadlessModelessPresenter headless;
  return headless;
}

ModelessDialogPresenter& GetModelessDialogPresenter() {
  return g_presenter ? *g_presenter : GetHeadlessModelessPresenter();
}

void SetModelessDialogPresenter(ModelessDialogPresenter* presenter) { g_presenter = presenter; }
