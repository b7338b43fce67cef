#include "platform/linux/account_name.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>

#include "platform/linux/linux_identity.h"

namespace halvane {
namespace {

// A user ID no account has on this system, far above those handed out.
std::uint32_t UnusedHugeUid() {
  for (std::uint32_t uid = 4000000000u;; ++uid) {
    if (::getpwuid(static_cast<uid_t>(uid)) == nullptr) {
      return uid;
    }
  }
}

TEST(AccountNameTest, UidZeroIsRoot) {
  EXPECT_EQ(AccountNameOfUid(0), "root");
}

TEST(AccountNameTest, UidWithoutAccountHasNoName) {
  EXPECT_EQ(AccountNameOfUid(UnusedHugeUid()), "");
  EXPECT_EQ(AccountNameOfUid(0xFFFFFFFFu), "");  // (uid_t)-1, "no user" to the system
}

TEST(AccountNameTest, NameOfThisProcessesAccountIsTheSystemsName) {
  const passwd* own = ::getpwuid(::geteuid());
  if (own == nullptr) {
    GTEST_SKIP() << "this process's account has no name";
  }
  EXPECT_EQ(AccountNameOfUid(::geteuid()), own->pw_name);
}

TEST(AccountNameTest, IdentityNamesAccountsOfTheRunningSystemWhateverItsRoot) {
  LinuxProcessIdentity identity("/nonexistent/halvane-root");
  EXPECT_EQ(identity.AccountName(0), "root");
  EXPECT_EQ(identity.AccountName(UnusedHugeUid()), "");
}

}  // namespace
}  // namespace halvane
