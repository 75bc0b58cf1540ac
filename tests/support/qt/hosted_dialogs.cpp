/*
 * Pairs each expected dialog with a script and plays it against a host window that lives for that
 * step only.
 */
#include "qt/hosted_dialogs.h"

#include <QApplication>

namespace qv7test {

HostedDialogs& HostedDialogs::Expect(int templateId, Script script) {
  const size_t n = Queue(templateId);
  // Steps queued without a script get empty ones, which Play skips.
  m_scripts.resize(n + 1);
  m_scripts[n] = std::move(script);
  return *this;
}

void HostedDialogs::Play(CDialogZOLT& dialog, size_t step) {
  DialogHost host(dialog, QApplication::activeWindow());
  if (!host.start()) return;
  QApplication::processEvents();
  if (m_scripts[step]) m_scripts[step](host);
  QApplication::processEvents();
}

}  // namespace qv7test
