/*
 * Builds the texts shown for problems found while reading a line-based JSON data stream. Each
 * function returns one message and fills in what it is given: a line number, a protocol version,
 * refresh numbers, a member or field name, or a parser detail. AtLine puts a line number in front
 * of a message, so any of the others can be passed through it when the line is known.
 */
#include "view/stream_messages.h"

namespace halvane::stream_messages {

// The message is copied into the result, so a temporary such as NotJson's return value can be
// passed as `message`.
std::string AtLine(std::uint64_t line, std::string_view message) {
  return "第" + std::to_string(line) + "行：" + std::string(message);
}
std::string NewerProtocol(std::int64_t protocol) {
  return "远程主机使用更新的协议版本 " + std::to_string(protocol) + "，请升级 Halvane";
}
std::string BadProtocol() {
  return "头部行的协议版本无效";
}
std::string LineTooLong() {
  return "行超过 64 MiB 的长度上限，已跳过";
}
std::string NotJson(std::string_view detail) {
  return "不是有效的 JSON（" + std::string(detail) + "）";
}
std::string NotAnObject() {
  return "行不是 JSON 对象";
}
std::string UnknownType(std::string_view type) {
  return "未知的行类型“" + std::string(type) + "”";
}
std::string MissingType() {
  return "行缺少字符串成员 type";
}
std::string HeaderFirst() {
  return "数据流必须以头部行开始";
}
std::string SecondHeader() {
  return "重复的头部行";
}
std::string DeltaBeforeSnapshot() {
  return "在第一个快照之前收到了变更";
}
std::string BadRefresh() {
  return "行缺少有效的刷新编号 refresh";
}
// Both numbers are written in decimal. For example, expected 5 and found 7 show that refreshes 5
// and 6 never arrived.
std::string RefreshGap(std::uint64_t expected, std::uint64_t found) {
  return "刷新编号不连续：应为 " + std::to_string(expected) + "，收到 " + std::to_string(found) +
         "，可能丢失了数据";
}
std::string NotAList(std::string_view name) {
  return "成员 " + std::string(name) + " 不是数组";
}
std::string RowNotObject() {
  return "连接行不是 JSON 对象";
}
std::string FieldNotText(std::string_view field) {
  return "连接行的字段 " + std::string(field) + " 不是字符串";
}
std::string BadOccurrence() {
  return "连接行缺少有效的序号 Occurrence";
}
std::string BadKey() {
  return "连接键无效：应为六个字符串和一个序号";
}
std::string DuplicateKey() {
  return "连接键重复出现";
}
std::string UnknownKey() {
  return "连接键不在当前列表中";
}
std::string CutOff() {
  return "数据流在一行的中途结束";
}

}  // namespace halvane::stream_messages
