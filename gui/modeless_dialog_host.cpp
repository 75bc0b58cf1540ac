// Modeless dialogs in parentless DialogHost windows.
#include "gui/modeless_dialog_host.h"

#include <QObject>

#include "gui/dialog_host.h"

QtModelessPresenter::~QtModelessPresenter() {
  for (auto& entry : m_hosts) delete entry.second;  // each takes its model with it
}

bool QtModelessPresenter::Open(const std::shared_ptr<CDialogZOLT>& dialog) {
  auto* host = new DialogHost(*dialog, nullptr);
  // The host keeps the model alive until the host itself is gone.
  QObject::connect(host, &QObject::destroyed, [keep = dialog] {});
  // A dialog that ended during initialisation is not yet in the map, so its host is deleted here;
  // that also drops the reference held by the connection.
  if (!host->start()) {
    delete host;
    return false;
  }
  // Keyed by the model's address, which stays valid while the host's connection keeps the model
  // alive; for a new dialog HostOf answers nullptr until this line, even while start runs.
  m_hosts[dialog.get()] = host;
  return true;
}

DialogHost* QtModelessPresenter::HostOf(const CDialogZOLT& dialog) const {
  auto it = m_hosts.find(&dialog);
  return it == m_hosts.end() ? nullptr : it->second;
}

void QtModelessPresenter::Show(CDialogZOLT& dialog) {
  if (DialogHost* host = HostOf(dialog)) host->show();
}

void QtModelessPresenter::Hide(CDialogZOLT& dialog) {
  if (DialogHost* host = HostOf(dialog)) host->hide();
}

void QtModelessPresenter::Raise(CDialogZOLT& dialog) {
  if (DialogHost* host = HostOf(dialog)) {
    host->raise();
    host->activateWindow();
  }
}

bool QtModelessPresenter::IsVisible(const CDialogZOLT& dialog) const {
  const DialogHost* host = HostOf(dialog);
  return host != nullptr && host->isVisible();
}

void QtModelessPresenter::Close(CDialogZOLT& dialog) {
  auto it = m_hosts.find(&dialog);
  if (it == m_hosts.end()) return;
  DialogHost* host = it->second;
  // Taken out before the deferred delete, so the destructor cannot delete this host a second time
  // and a repeated Close finds nothing and returns.
  m_hosts.erase(it);
  host->hide();
  host->deleteLater();
}
