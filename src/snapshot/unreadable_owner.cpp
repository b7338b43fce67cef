#include "snapshot/unreadable_owner.h"

namespace halvane {

std::string AccountText(std::uint32_t uid, std::string_view name) {
  return name.empty() ? std::to_string(uid) : std::string(name);
}

std::string UnreadableOwnerDescription(std::string_view account) {
  return "账户 " + std::string(account) + " 的程序，需要管理员权限才能查看。";
}

}  // namespace halvane
