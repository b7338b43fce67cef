/*
 * Turns an account's user ID or name into the text a row shows, and puts that text into the two
 * translated descriptions for rows whose owning process cannot be shown.
 */
#include "snapshot/unreadable_owner.h"

#include "text/ui_text.h"

namespace halvane {

std::string AccountText(std::uint32_t uid, std::string_view name) {
  return name.empty() ? std::to_string(uid) : std::string(name);
}

std::string UnreadableOwnerDescription(std::string_view account) {
  return TrFormat("账户 %1 的程序，需要管理员权限才能查看。", {account});
}

std::string OutOfSightOwnerDescription(std::string_view account) {
  return TrFormat("账户 %1 的套接字，这里看不到持有它的进程。", {account});
}

}  // namespace halvane
