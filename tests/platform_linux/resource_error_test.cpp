#include "platform/linux/resource_error.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/linux/linux_tables.h"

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

}  // namespace
}  // namespace halvane
