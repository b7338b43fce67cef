#pragma once
// Runs part of a test with the rights of an ordinary account.
#include <grp.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

namespace halvane::test_support {

// The account "nobody" on Linux systems.
inline constexpr uid_t kNobody = 65534;

// Runs `probe` (a callable giving a std::string) in a child process and gives what it returned;
// none when the child did not end normally. The probe must not use the test framework's
// assertions.
template <typename Probe>
std::optional<std::string> RunInChild(Probe probe) {
  int answer[2];
  if (::pipe(answer) != 0)
    return std::nullopt;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(answer[0]);
    const std::optional<std::string> text = probe();
    const bool written = text && ::write(answer[1], text->data(), text->size()) ==
                                     static_cast<ssize_t>(text->size());
    ::_exit(written ? 0 : 3);
  }
  ::close(answer[1]);
  std::string text;
  char chunk[256];
  for (ssize_t got; pid > 0 && (got = ::read(answer[0], chunk, sizeof chunk)) > 0;)
    text.append(chunk, static_cast<std::size_t>(got));
  ::close(answer[0]);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return std::nullopt;
  return text;
}

// Runs `probe` (a callable giving a std::string) without root's rights and gives what it
// returned. As root it runs in a child process that has changed to the account nobody for good,
// as a program that account started; otherwise here. None when the child could not change accounts
// or did not end normally. The probe must not use the test framework's assertions: it may run in
// another process.
template <typename Probe>
std::optional<std::string> RunWithoutRoot(Probe probe) {
  if (::geteuid() != 0)
    return probe();
  return RunInChild([&]() -> std::optional<std::string> {
    // Changing accounts leaves the process undumpable, its /proc files root's; a program
    // started by that account would own them.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0 ||
        ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0) != 0)
      return std::nullopt;
    return probe();
  });
}

// Lets every account into the directory and every directory below it, as RunWithoutRoot needs
// for files the test made as root.
inline void OpenDirectoriesToEveryone(const std::filesystem::path& top) {
  namespace fs = std::filesystem;
  constexpr fs::perms kOpen = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(top, kOpen);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top)) {
    if (entry.is_directory() && !entry.is_symlink())
      fs::permissions(entry.path(), kOpen);
  }
}

}  // namespace halvane::test_support
