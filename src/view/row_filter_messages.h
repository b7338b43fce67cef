#pragma once

namespace halvane {

// What the row filter says of a term it cannot read. The texts that follow a colon are
// completed with the part of the term at fault.
struct RowFilterMessages {
  static constexpr const char* kUnknownField = "未知字段：";
  static constexpr const char* kMissingValue = "缺少字段值：";
  static constexpr const char* kEmptyWord = "引号内没有内容";
  static constexpr const char* kBadPid = "进程ID应为非负整数：";
  static constexpr const char* kBadPort = "端口应为 0 到 65535 的整数：";
  static constexpr const char* kUnknownState = "未知状态：";
  static constexpr const char* kUnknownProtocol = "未知协议：";
  static constexpr const char* kLoneMinus = "“-”后缺少要排除的内容";
  static constexpr const char* kOpenQuote = "引号未闭合";
  static constexpr const char* kExtraMinus = "多余的“-”：";
  static constexpr const char* kMissingName = "缺少字段名：";
};

}  // namespace halvane
