// The subject the helper names to polkit.
#include "platform/linux/polkit_authority.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace halvane::helper {
namespace {

// One row of the table: a label for failure messages, /proc status text, and the uid expected, or
// nullopt.
struct StatusCase {
  const char* what;
  const char* text;
  std::optional<std::uint32_t> uid;
};

TEST(PolkitAuthorityTest, TheRealUserIdComesFromTheUidLine) {
  // Only a line starting with Uid: counts, and its first number is the real ID, so 1000 wins over
  // the effective 0. An overflowing number, text ending right after the number and an empty field
  // all give nullopt.
  const StatusCase cases[] = {
      {"a real and an effective ID", "Name:\tx\nUid:\t1000\t0\t0\t0\nGid:\t5\n", 1000},
      {"root", "Name:\tx\nUid:\t0\t0\t0\t0\n", 0},
      {"no Uid line", "Name:\tx\nGid:\t0\t0\t0\t0\n", std::nullopt},
      {"a name that looks like a Uid line", "Name:\tUid:\t5\t\nState:\tS\n", std::nullopt},
      {"a number too large", "Name:\tx\nUid:\t99999999999\t0\n", std::nullopt},
      {"the text cut after the number", "Name:\tx\nUid:\t1000", std::nullopt},
      {"no number", "Name:\tx\nUid:\t\t0\n", std::nullopt},
  };
  for (const StatusCase& c : cases)
    EXPECT_EQ(RealUidFromStatus(c.text), c.uid) << c.what;
}

// ParentSubject must describe the process that started the test: its pid equals getppid, its uid
// equals getuid, and its start time is non-zero.
TEST(PolkitAuthorityTest, TheParentIsTheProcessThatStartedThisOne) {
  const std::optional<PolkitSubject> parent = ParentSubject();
  ASSERT_TRUE(parent);
  EXPECT_EQ(parent->pid, static_cast<std::uint32_t>(::getppid()));
  EXPECT_EQ(parent->uid, ::getuid());
  EXPECT_NE(parent->startTime, 0u);
}

}  // namespace
}  // namespace halvane::helper
