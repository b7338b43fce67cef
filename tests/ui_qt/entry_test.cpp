/*
 * Tests the startup checks. DisplayAvailable decides, from the platform plugin name and the X11
 * and Wayland display values, whether a window can open. SecondCopyMessage builds the notice shown
 * to a second copy. SingleInstanceLock holds a lock per name in a directory while it lives, and
 * InstanceLockDirectory picks where that lock goes.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/linux/single_instance.h"
#include "ui/qt/display_check.h"
#include "ui/qt/program_entry.h"

namespace halvane {
namespace {

TEST(DisplayAvailable, FollowsThePluginAndTheDisplays) {
  struct Case {
    const char* platform;
    const char* x11;
    const char* wayland;
    bool expected;
  };
  // An empty plugin needs either display, offscreen and vnc need none, xcb needs X11, and a
  // wayland plugin needs Wayland. A list split by ';' such as "wayland;xcb" is satisfied when any
  // of its entries is.
  const Case cases[] = {
      {"", "", "", false},
      {"", ":0", "", true},
      {"", "", "wayland-0", true},
      {"offscreen", "", "", true},
      {"vnc:size=800x600", "", "", true},
      {"xcb", "", "wayland-0", false},
      {"xcb", ":99", "", true},
      {"wayland", ":0", "", false},
      {"wayland-egl", "", "wayland-0", true},
      {"wayland;xcb", ":0", "", true},
      {"wayland;xcb", "", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DisplayAvailable(c.platform, c.x11, c.wayland), c.expected)
        << c.platform << " | " << c.x11 << " | " << c.wayland;
}

// The first copy's window stays on top of others; a box below it is never seen.
TEST(SecondCopyMessage, StaysOnTopWithItsText) {
  const std::unique_ptr<QMessageBox> box = SecondCopyMessage();
  EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(box->text(), QStringLiteral("The program already start"));
  EXPECT_EQ(box->windowTitle(), QStringLiteral("Halvane"));
}

TEST(SingleInstanceLock, ASecondCopyFindsTheLockUntilTheFirstEnds) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.path().toStdString();
  {
    SingleInstanceLock first(path, "Halvane");
    EXPECT_EQ(first.state(), SingleInstanceLock::State::Acquired);
    // The lock is per name: the same name is refused while the first lives, but another name is
    // acquired.
    SingleInstanceLock second(path, "Halvane");
    EXPECT_EQ(second.state(), SingleInstanceLock::State::HeldByAnother);
    SingleInstanceLock otherName(path, "Other");
    EXPECT_EQ(otherName.state(), SingleInstanceLock::State::Acquired);
  }
  // The scope's destructors have released the lock, so the same name is acquired again.
  SingleInstanceLock afterwards(path, "Halvane");
  EXPECT_EQ(afterwards.state(), SingleInstanceLock::State::Acquired);
}

TEST(SingleInstanceLock, AnUnusableDirectoryLetsTheProgramStart) {
  // An empty or missing directory gives Unavailable rather than HeldByAnother, so a start is not
  // refused.
  EXPECT_EQ(SingleInstanceLock("", "Halvane").state(), SingleInstanceLock::State::Unavailable);
  EXPECT_EQ(SingleInstanceLock("/nonexistent/dir", "Halvane").state(),
            SingleInstanceLock::State::Unavailable);
}

TEST(InstanceLockDirectory, PrefersTheRuntimeDirectory) {
  EXPECT_EQ(InstanceLockDirectory("/run/user/1000"), "/run/user/1000");
  const std::string fallback = InstanceLockDirectory("");
  // Without a runtime directory the lock goes to a folder under /tmp whose name begins with
  // halvane-.
  EXPECT_EQ(fallback.rfind("/tmp/halvane-", 0), 0u) << fallback;
  // A relative path is treated as no runtime directory.
  EXPECT_EQ(InstanceLockDirectory("relative/dir"), fallback);
}

}  // namespace
}  // namespace halvane
