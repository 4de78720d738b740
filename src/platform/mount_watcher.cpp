#include "platform/mount_watcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace platform {

MountWatcher::MountWatcher(QObject* parent, const QString& mountTable) : QObject(parent) {
  fd_ = ::open(mountTable.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return;
  // The kernel raises the flag only for changes after the file was first
  // read, so one read here sets the starting point.
  OnFlagged();
  notifier_ = new QSocketNotifier(static_cast<qintptr>(fd_), QSocketNotifier::Exception, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    OnFlagged();
    emit mountsChanged();
  });
}

MountWatcher::~MountWatcher() {
  delete notifier_;
  notifier_ = nullptr;
  if (fd_ >= 0) ::close(fd_);
}

bool MountWatcher::IsWatching() const { return notifier_ != nullptr && notifier_->isEnabled(); }

void MountWatcher::Trigger() { emit mountsChanged(); }

void MountWatcher::OnFlagged() {
  // Reading the table to its end takes the flag down; otherwise the notifier
  // would fire again at once, forever.
  char buffer[8192];
  if (::lseek(fd_, 0, SEEK_SET) < 0) return;
  while (::read(fd_, buffer, sizeof buffer) > 0) {
  }
}

}  // namespace platform
