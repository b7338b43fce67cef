/*
 * Asks polkit, over the system bus, whether the process that started this helper may do an action.
 * ParentSubject reads the parent's PID, start time and real UID from /proc.
 * CheckPolkitAuthorization sends them with the action ID in one CheckAuthorization call and turns
 * bus failures and the reply into three answers. The sd-bus objects are held by unique_ptrs with
 * custom deleters, so each early return releases them.
 */
#include "platform/linux/polkit_authority.h"

#include <systemd/sd-bus.h>
#include <unistd.h>

#include <charconv>
#include <memory>

#include "platform/linux/process_start_time.h"
#include "platform/linux/root_files.h"

namespace halvane::helper {
namespace {

// polkit's CheckAuthorizationFlags: the agent may ask the user.
constexpr std::uint32_t kAllowUserInteraction = 1;
// The user may take a while to answer; polkit itself gives up on an agent after a time.
constexpr std::uint64_t kAnswerTimeoutUsec = 10ull * 60 * 1000 * 1000;
constexpr std::size_t kMaxStatusBytes = 64 * 1024;

struct BusUnref {
  void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
struct MessageUnref {
  void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using Bus = std::unique_ptr<sd_bus, BusUnref>;
using Message = std::unique_ptr<sd_bus_message, MessageUnref>;

// The subject: ("unix-process", {"pid": u, "start-time": t, "uid": i}).
int AppendSubject(sd_bus_message* call, const PolkitSubject& subject) {
  // The 3 counts the dictionary entries that follow, each given as key, variant signature and
  // value; the uid goes as a signed int32 to match "i".
  return sd_bus_message_append(call, "(sa{sv})", "unix-process", 3, "pid", "u", subject.pid,
                               "start-time", "t", subject.startTime, "uid", "i",
                               static_cast<std::int32_t>(subject.uid));
}

}  // namespace

std::optional<std::uint32_t> RealUidFromStatus(std::string_view statusText) {
  // The leading newline makes the key match only at the start of a line. In
  // "...\nUid:\t1000\t1001\t1000\t1000\n", the first number, 1000, is the real UID.
  constexpr std::string_view kKey = "\nUid:\t";
  const std::size_t at = statusText.find(kKey);
  if (at == std::string_view::npos)
    return std::nullopt;
  const char* first = statusText.data() + at + kKey.size();
  const char* last = statusText.data() + statusText.size();
  std::uint32_t uid = 0;
  const auto [end, error] = std::from_chars(first, last, uid);
  // The number must end in a tab, so a value cut off at the end of the text, or followed by any
  // other character, gives none.
  if (error != std::errc() || end == first || end == last || *end != '\t')
    return std::nullopt;
  return uid;
}

std::optional<PolkitSubject> ParentSubject() {
  const pid_t parent = ::getppid();
  // A parent PID of 1 or less is not taken as a subject.
  if (parent <= 1)
    return std::nullopt;
  const auto pid = static_cast<std::uint32_t>(parent);
  const std::optional<std::uint64_t> started = ReadProcessStartTime("/", pid);
  const std::optional<std::uint32_t> uid =
      RealUidFromStatus(ReadFileBytes("/proc/" + std::to_string(pid) + "/status", kMaxStatusBytes));
  // The parent may have ended, and its PID gone to another process, while it was read.
  if (!started || !uid || ::getppid() != parent)
    return std::nullopt;
  return PolkitSubject{pid, *started, *uid};
}

PolkitAnswer CheckPolkitAuthorization(const PolkitSubject& subject, const std::string& actionId) {
  sd_bus* opened = nullptr;
  if (sd_bus_open_system(&opened) < 0)
    return PolkitAnswer::kUnreachable;
  const Bus bus(opened);
  sd_bus_message* made = nullptr;
  if (sd_bus_message_new_method_call(
          bus.get(), &made, "org.freedesktop.PolicyKit1", "/org/freedesktop/PolicyKit1/Authority",
          "org.freedesktop.PolicyKit1.Authority", "CheckAuthorization") < 0)
    return PolkitAnswer::kUnreachable;
  const Message call(made);
  if (AppendSubject(call.get(), subject) < 0 ||
      sd_bus_message_append(call.get(), "sa{ss}us", actionId.c_str(), 0, kAllowUserInteraction,
                            "") < 0)
    return PolkitAnswer::kUnreachable;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* answered = nullptr;
  const int called = sd_bus_call(bus.get(), call.get(), kAnswerTimeoutUsec, &error, &answered);
  const Message reply(answered);
  // The error name has to be read before sd_bus_error_free. Only an unknown service counts as no
  // polkit; any other failed call, a timeout included, is a denial.
  const bool noPolkit = called < 0 && sd_bus_error_has_name(&error, SD_BUS_ERROR_SERVICE_UNKNOWN);
  sd_bus_error_free(&error);
  if (called < 0)
    return noPolkit ? PolkitAnswer::kUnreachable : PolkitAnswer::kDenied;
  int authorized = 0;
  int challenge = 0;
  // The reply struct is (is_authorized, is_challenge, details). Only the first is used, and a
  // reply that cannot be read counts as a denial.
  if (sd_bus_message_enter_container(reply.get(), 'r', "bba{ss}") < 0 ||
      sd_bus_message_read(reply.get(), "bb", &authorized, &challenge) < 0)
    return PolkitAnswer::kDenied;
  return authorized ? PolkitAnswer::kAllowed : PolkitAnswer::kDenied;
}

}  // namespace halvane::helper
