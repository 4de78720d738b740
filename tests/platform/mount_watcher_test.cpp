// The mount watcher on this machine's own mount table.
#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <filesystem>
#include <string>

#include "platform/mount_watcher.h"

#include "platform_test_support.h"

namespace {

namespace fs = std::filesystem;

using platform::testing::App;

TEST(MountWatcher, TriggerReportsAChangeAsTheKernelWould) {
  App();
  platform::MountWatcher watcher;
  EXPECT_TRUE(watcher.IsWatching());
  QSignalSpy changed(&watcher, &platform::MountWatcher::mountsChanged);
  watcher.Trigger();
  EXPECT_EQ(changed.count(), 1);
}

TEST(MountWatcher, AMissingTableLeavesTheWatcherIdle) {
  App();
  platform::MountWatcher watcher(nullptr, QStringLiteral("/nonexistent/mountinfo"));
  EXPECT_FALSE(watcher.IsWatching());
  QSignalSpy changed(&watcher, &platform::MountWatcher::mountsChanged);
  QCoreApplication::processEvents();
  EXPECT_EQ(changed.count(), 0);
  watcher.Trigger();
  EXPECT_EQ(changed.count(), 1);
}

// A real mount and unmount, each reported once. The test runs in a mount
// namespace of its own, made private first, so nothing it mounts is seen
// outside this process.
TEST(MountWatcher, AMountAndAnUnmountAreEachReportedOnce) {
  App();
  if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    GTEST_SKIP() << "no mount namespace of our own here";
  }
  std::string pattern = (fs::temp_directory_path() / "borvek-mount-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);

  platform::MountWatcher watcher;
  ASSERT_TRUE(watcher.IsWatching());
  QSignalSpy changed(&watcher, &platform::MountWatcher::mountsChanged);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(changed.count(), 0) << "nothing changed yet";

  ASSERT_EQ(::mount("borvek", pattern.c_str(), "tmpfs", 0, "size=1m"), 0);
  EXPECT_TRUE(changed.wait(5000));
  // The flag is taken down once it was seen: no stream of repeats.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(changed.count(), 1);

  ASSERT_EQ(::umount(pattern.c_str()), 0);
  EXPECT_TRUE(changed.wait(5000));
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(changed.count(), 2);
  fs::remove(pattern);
}

}  // namespace
