#include "platform/linux/resource_error.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "platform/linux/linux_tables.h"
#include "platform_linux/listening_child.h"

namespace halvane {
namespace {

TEST(ResourceErrorTest, OnlyRunningOutOfSomethingIsThrown) {
  for (const int error : {EMFILE, ENFILE, ENOMEM, ENOBUFS})
    EXPECT_THROW(ThrowIfOutOfResources(error), std::system_error) << error;
  for (const int error : {0, ENOENT, EACCES, EPERM, EINVAL})
    EXPECT_NO_THROW(ThrowIfOutOfResources(error)) << error;
}

// In a child of the test that has used up every descriptor it may open, a read of the tables
// fails with an error rather than finding them empty. The exit code tells what the read did:
// 0 an error was thrown, 1 tables came back, 2 the child could not use up its descriptors.
int ReadTablesWithoutDescriptors(TableSource source) {
  // One read and one error with descriptors first: the undefined-behaviour sanitizer checks each
  // class's type with a pipe the first time it meets it, and without descriptors reports that
  // check as a fault. In a process of its own the test would meet them all here for the first time.
  LinuxConnectionTables("/proc", source).ReadTables();
  try {
    ThrowIfOutOfResources(EMFILE);
  } catch (const std::system_error& error) {
    if (error.code().value() != EMFILE)
      return 2;
  }
  const rlimit few{64, 64};
  if (::setrlimit(RLIMIT_NOFILE, &few) != 0)
    return 2;
  while (::open("/dev/null", O_RDONLY) >= 0) {
  }
  if (errno != EMFILE)
    return 2;
  try {
    LinuxConnectionTables("/proc", source).ReadTables();
  } catch (const std::system_error& error) {
    return error.code().value() == EMFILE ? 0 : 1;
  }
  return 1;
}

TEST(ResourceErrorTest, TablesReadWithoutDescriptorsFailInsteadOfComingBackEmpty) {
  for (const TableSource source : {TableSource::kNetlinkOrProcFiles, TableSource::kProcFilesOnly}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
      ::_exit(ReadTablesWithoutDescriptors(source));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << static_cast<int>(source);
  }
}

// In a child that has only `free` descriptors left, the owner of the listener on `port`: 0 when
// the read named `owner`, 1 when the row had another owner or was missing, 0 as well when the
// read failed for lack of descriptors (it said so), 4 when it failed otherwise.
int ListenerOwnerWithFewDescriptors(TableSource source, int free, std::uint16_t port,
                                    std::uint32_t owner) {
  LinuxConnectionTables("/proc", source).ReadTables();  // see ReadTablesWithoutDescriptors
  std::vector<int> taken;
  for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;)
    taken.push_back(fd);
  for (int i = 0; i < free && !taken.empty(); ++i) {
    ::close(taken.back());
    taken.pop_back();
  }
  try {
    for (const RawTcpRow& row : LinuxConnectionTables("/proc", source).ReadTables().tcp)
      if (row.localPort == port && row.state == 2)
        return row.pid == owner ? 0 : 1;
    return 1;
  } catch (const std::system_error& error) {
    return error.code().value() == EMFILE ? 0 : 4;
  }
}

// However few descriptors are left, a read either names the owners or fails: never a list
// that looks complete with owners missing.
TEST(ResourceErrorTest, AReadWithFewDescriptorsNamesTheOwnersOrFails) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' runtime opens descriptors of its own: the budget is not ours";
#endif
  const test_support::ListeningChild listener;
  ASSERT_NE(listener.port(), 0);
  for (const TableSource source : {TableSource::kNetlinkOrProcFiles, TableSource::kProcFilesOnly}) {
    for (int free = 1; free <= 12; ++free) {
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0)
        ::_exit(ListenerOwnerWithFewDescriptors(source, free, listener.port(), listener.pid()));
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0) << static_cast<int>(source) << " with " << free << " free";
    }
  }
}

}  // namespace
}  // namespace halvane
