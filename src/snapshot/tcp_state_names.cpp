#include "snapshot/tcp_state_names.h"

#include <array>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "text/ui_text.h"

namespace halvane {

namespace {

constexpr std::array<const char*, 12> kTexts = {"关闭",     "监听",      "同步发送",  "同步接收",
                                                "已建立",   "等待完成1", "等待完成2", "等待关闭",
                                                "正在关闭", "最后确认",  "等待时间",  "删除"};

// The text of a code no table names, made once per language and code: rows and sorts keep a
// view of it. Only the platform makes such codes, and it makes few.
std::string_view UnknownStateText(std::int32_t code) {
  static std::mutex mutex;
  static std::map<std::pair<UiLanguage, std::int32_t>, std::string> made;
  const std::lock_guard lock(mutex);
  const auto [at, added] = made.try_emplace({CurrentUiLanguage(), code});
  if (added)
    at->second = TrFormat("未知状态%1", {std::to_string(code)});
  return at->second;
}

}  // namespace

std::string_view TcpStateText(std::int32_t code) {
  if (code >= 1 && code <= 12)
    return Tr(kTexts[static_cast<std::size_t>(code - 1)]);
  return UnknownStateText(code);
}

std::int32_t TcpStateCodeOf(std::string_view text) {
  // The English texts looked up once: every streamed row asks.
  static const std::array<const char*, kTexts.size()> english = [] {
    std::array<const char*, kTexts.size()> texts{};
    for (std::size_t i = 0; i < kTexts.size(); ++i)
      texts[i] = TrInto(kTexts[i], UiLanguage::English);
    return texts;
  }();
  for (std::size_t i = 0; i < kTexts.size(); ++i)
    if (text == kTexts[i] || text == english[i])
      return static_cast<std::int32_t>(i + 1);
  return 0;
}

}  // namespace halvane
