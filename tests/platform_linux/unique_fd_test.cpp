/*
 * Checks UniqueFd's ownership rules with real pipe descriptors. A table of actions is applied to
 * an owner, the owner leaves its scope, and fcntl then shows whether the descriptor was closed.
 * Separate tests cover reset with a new descriptor and the empty states.
 */
#include "platform/linux/unique_fd.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <utility>

namespace halvane {
namespace {

bool IsOpenDescriptor(int fd) {
  // F_GETFD fails with -1 on a closed number. A number the system has already handed out again
  // would still read as open.
  return ::fcntl(fd, F_GETFD) != -1;
}

// A fresh descriptor: the read end of a pipe whose write end is closed at once.
int FreshDescriptor() {
  int ends[2] = {-1, -1};
  if (::pipe2(ends, O_CLOEXEC) != 0)
    return -1;
  ::close(ends[1]);
  return ends[0];
}

TEST(UniqueFd, ClosesWhatItHoldsWhenItGoesUnlessGivenUp) {
  const struct {
    const char* what;
    void (*act)(UniqueFd& owner);
    bool stillOpen;  // after the owner and whatever took the descriptor from it are gone
    bool ownerHolds;
  } cases[] = {
      {"nothing done", [](UniqueFd&) {}, false, true},
      {"released", [](UniqueFd& owner) { static_cast<void>(owner.release()); }, true, false},
      {"reset", [](UniqueFd& owner) { owner.reset(); }, false, false},
      {"moved into a new owner", [](UniqueFd& owner) { UniqueFd taker(std::move(owner)); }, false,
       false},
      {"moved over an owner",
       [](UniqueFd& owner) {
         UniqueFd taker;
         taker = std::move(owner);
       },
       false, false},
      {"moved onto itself",
       [](UniqueFd& owner) {
         // Self move-assignment through a reference must leave the owner holding its descriptor.
         // That is why ownerHolds is true, while stillOpen is false because the owner closes it at
         // scope end.
         UniqueFd& same = owner;
         owner = std::move(same);
       },
       false, true},
  };
  for (const auto& c : cases) {
    const int fd = FreshDescriptor();
    ASSERT_GE(fd, 0);
    {
      UniqueFd owner(fd);
      c.act(owner);
      // Checking both get() and IsOpen() makes a moved-from owner report empty through either one.
      EXPECT_EQ(owner.get() == fd, c.ownerHolds) << c.what;
      EXPECT_EQ(owner.IsOpen(), c.ownerHolds) << c.what;
    }
    EXPECT_EQ(IsOpenDescriptor(fd), c.stillOpen) << c.what;
    // Only the released case leaves the descriptor open, so the test closes it here to keep
    // descriptors from piling up across cases.
    if (c.stillOpen)
      ::close(fd);
  }
}

TEST(UniqueFd, ResetClosesTheOldDescriptorAndHoldsTheNewOne) {
  const int first = FreshDescriptor();
  const int second = FreshDescriptor();
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  {
    UniqueFd owner(first);
    owner.reset(second);
    // reset must close the old descriptor at once, not when the owner ends.
    EXPECT_FALSE(IsOpenDescriptor(first));
    EXPECT_EQ(owner.get(), second);
  }
  EXPECT_FALSE(IsOpenDescriptor(second));
}

TEST(UniqueFd, HoldsNoneByDefaultOrForMinusOne) {
  EXPECT_FALSE(UniqueFd().IsOpen());
  EXPECT_EQ(UniqueFd().get(), -1);
  EXPECT_FALSE(UniqueFd(-1).IsOpen());
}

}  // namespace
}  // namespace halvane
