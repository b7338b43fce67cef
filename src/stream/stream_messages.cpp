/*
 * Builds each text the stream reader reports. Each function passes either a fixed text to Tr, or a
 * pattern to TrFormat with its numbers first turned to decimal strings by std::to_string. AtLine
 * wraps any of the others with the line it concerns, so a caller builds the inner message first
 * and prefixes it last. The functions keep no state and may be called in any order.
 */
#include "stream/stream_messages.h"

#include "text/ui_text.h"

namespace halvane::stream_messages {

std::string AtLine(std::uint64_t line, std::string_view message) {
  // %1 takes the line number and %2 the finished inner message, whose own placeholders are already
  // filled.
  return TrFormat("第%1行：%2", {std::to_string(line), message});
}
std::string NewerProtocol(std::int64_t protocol) {
  // The protocol is signed to match kStreamProtocol; the reader passes only values above it.
  return TrFormat("远程主机使用更新的协议版本 %1，请升级 Halvane", {std::to_string(protocol)});
}
std::string BadProtocol() {
  return Tr("头部行的协议版本无效");
}
std::string LineTooLong(std::size_t limit) {
  // limit is the configured byte cap, not the length of the skipped line, which the reader never
  // measures in full.
  return TrFormat("行超过 %1 字节的长度上限，已跳过", {std::to_string(limit)});
}
std::string TooManyItems(std::size_t limit) {
  return TrFormat("行的列表项超过 %1 个，已跳过", {std::to_string(limit)});
}
std::string TooManyRows(std::uint64_t limit) {
  return TrFormat("一次刷新的行数超过上限 %1，已停止读取数据流", {std::to_string(limit)});
}
std::string RefreshTooLarge(std::uint64_t limit) {
  return TrFormat("一次刷新的数据超过 %1 字节的上限，已停止读取数据流", {std::to_string(limit)});
}
std::string TooMuchJunk(std::uint64_t lines) {
  // lines is the run of unreadable lines in a row that the reader had counted when it stopped.
  return TrFormat("连续 %1 行无法读取，已停止读取数据流", {std::to_string(lines)});
}
std::string NotJson(std::string_view detail) {
  return TrFormat("不是有效的 JSON（%1）", {detail});
}
std::string NotAnObject() {
  return Tr("行不是 JSON 对象");
}
std::string UnknownType(std::string_view type) {
  return TrFormat("未知的行类型“%1”", {type});
}
std::string MissingType() {
  return Tr("行缺少字符串成员 type");
}
std::string HeaderFirst() {
  return Tr("数据流必须以头部行开始");
}
std::string SecondHeader() {
  return Tr("重复的头部行");
}
std::string DeltaBeforeSnapshot() {
  return Tr("在第一个快照之前收到了变更");
}
std::string BadRefresh() {
  return Tr("行缺少有效的刷新编号 refresh");
}
std::string RefreshGap(std::uint64_t expected, std::uint64_t found) {
  // A gap is only reported; the reader goes on with the number it found.
  return TrFormat("刷新编号不连续：应为 %1，收到 %2，可能丢失了数据",
                  {std::to_string(expected), std::to_string(found)});
}
std::string NotAList(std::string_view name) {
  return TrFormat("成员 %1 不是数组", {name});
}
std::string RowNotObject() {
  return Tr("连接行不是 JSON 对象");
}
std::string FieldNotText(std::string_view field) {
  return TrFormat("连接行的字段 %1 不是字符串", {field});
}
std::string BadOccurrence() {
  return Tr("连接行缺少有效的序号 Occurrence");
}
std::string BadKey() {
  return Tr("连接键无效：应为六个字符串和一个序号");
}
std::string DuplicateKey() {
  return Tr("连接键重复出现");
}
std::string UnknownKey() {
  return Tr("连接键不在当前列表中");
}
std::string CutOff() {
  return Tr("数据流在一行的中途结束");
}

}  // namespace halvane::stream_messages
