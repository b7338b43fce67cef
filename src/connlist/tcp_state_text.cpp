#include "connlist/tcp_state_text.h"

#include <array>

#include "text/ui_text.h"

namespace halvane {

namespace {

constexpr std::array<const char*, 12> kTexts = {"关闭",     "监听",      "同步发送",  "同步接收",
                                                "已建立",   "等待完成1", "等待完成2", "等待关闭",
                                                "正在关闭", "最后确认",  "等待时间",  "删除"};

}  // namespace

std::string TcpStateText(std::int32_t code) {
  if (code >= 1 && code <= 12)
    return Tr(kTexts[static_cast<std::size_t>(code - 1)]);
  return TrFormat("未知状态%1", {std::to_string(code)});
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
