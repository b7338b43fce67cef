#pragma once
#include <cstddef>
#include <string>

namespace halvane {

// The counter sentence: "当前有" N "个程序已连接或尝试连接网络，共建立" M "个连接。", the
// same words for every count. The window shows each fragment and each count in a label of its
// own; the console prints it as one line.
inline constexpr const char* kSentenceBeforeAppCount = "当前有";
inline constexpr const char* kSentenceBeforeNetCount = "个程序已连接或尝试连接网络，共建立";
inline constexpr const char* kSentenceEnd = "个连接。";

std::string CounterSentence(const std::string& appCount, const std::string& netCount);

// While a filter is active the sentence still counts every connection and adds how many the
// filter keeps: "（筛出" N "个）", short enough to leave the filter box room beside it.
inline constexpr const char* kFilteredBefore = "（筛出";
inline constexpr const char* kFilteredAfter = "个）";
inline constexpr const char* kFilteredClosedMiddle = "个，另有";
inline constexpr const char* kFilteredClosedAfter = "个已关闭）";
// The filter's count of the connections it shows; `closed` rows of closed connections shown
// beside them are named apart, so the count matches the rows the list shows.
std::string FilteredCountText(std::size_t shown, std::size_t closed = 0);

}  // namespace halvane
