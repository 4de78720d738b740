// Follows the mounting and unmounting of volumes, so a window can look for the
// removable disk again the moment the clerk plugs it in or pulls it out. The
// kernel flags the mount table file with an exceptional condition at every
// change of this process's mounts; nothing is polled on a timer.
#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace platform {

class MountWatcher : public QObject {
  Q_OBJECT
 public:
  // The mount table of this process unless another file is named. A file that
  // cannot be opened leaves the watcher idle (IsWatching() false): the label
  // is then only refreshed when the window is activated.
  explicit MountWatcher(QObject* parent = nullptr, const QString& mountTable = QStringLiteral("/proc/self/mountinfo"));
  ~MountWatcher() override;
  MountWatcher(const MountWatcher&) = delete;
  MountWatcher& operator=(const MountWatcher&) = delete;

  bool IsWatching() const;

  // Emits mountsChanged() as a kernel flag would; tests and the program's own
  // erase and write steps use it to refresh what shows the disk.
  void Trigger();

 signals:
  void mountsChanged();

 private:
  void OnFlagged();

  int fd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace platform
