/*
 * Checks TcpStateText and TcpStateCodeOf. TcpStateText gives codes 1 to 12 fixed texts, and any
 * other code a fixed prefix followed by the code as signed decimal. TcpStateCodeOf reads a state
 * text in either language back to its code, or 0.
 */
#include "snapshot/tcp_state_names.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <set>

namespace halvane {
namespace {

struct StateTextCase {
  std::int32_t code;
  const char* text;
};

// Prints the code alone so each case is named by it.
void PrintTo(const StateTextCase& c, std::ostream* os) {
  *os << c.code;
}

class TcpStateTextTest : public ::testing::TestWithParam<StateTextCase> {};

TEST_P(TcpStateTextTest, GivesTheTextOfTheCode) {
  EXPECT_EQ(TcpStateText(GetParam().code), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    KnownStates, TcpStateTextTest,
    ::testing::Values(StateTextCase{1, "关闭"}, StateTextCase{2, "监听"},
                      StateTextCase{3, "同步发送"}, StateTextCase{4, "同步接收"},
                      StateTextCase{5, "已建立"}, StateTextCase{6, "等待完成1"},
                      StateTextCase{7, "等待完成2"}, StateTextCase{8, "等待关闭"},
                      StateTextCase{9, "正在关闭"}, StateTextCase{10, "最后确认"},
                      StateTextCase{11, "等待时间"}, StateTextCase{12, "删除"}));

// Codes outside 1 to 12 keep their signed value in the text: 0xFFFFFFFF gives -1. The extremes of
// int32 print whole.
INSTANTIATE_TEST_SUITE_P(
    OtherCodesAsSignedNumbers, TcpStateTextTest,
    ::testing::Values(StateTextCase{0, "未知状态0"}, StateTextCase{13, "未知状态13"},
                      StateTextCase{100, "未知状态100"},
                      StateTextCase{static_cast<std::int32_t>(0xFFFFFFFFu), "未知状态-1"},
                      StateTextCase{INT_MIN, "未知状态-2147483648"},
                      StateTextCase{INT_MAX, "未知状态2147483647"}));

TEST(TcpStateTextDistinct, DifferentCodesGiveDifferentTexts) {
  std::set<std::string> texts;
  // Codes -20 to 40 inclusive are 61 codes, so 61 distinct texts means no two codes collide.
  for (std::int32_t code = -20; code <= 40; ++code)
    texts.insert(std::string(TcpStateText(code)));
  EXPECT_EQ(texts.size(), 61u);
}

// A row streamed by a machine that speaks the other language still names its state.
TEST(TcpStateCodeOf, ReadsTheTextInEitherLanguage) {
  // Matching is exact: lower-case "listen" and empty text give 0. An unknown-state text such as
  // the one for 13 is not read back and gives 0.
  const struct {
    const char* text;
    std::int32_t code;
  } cases[] = {{"监听", 2},        {"Listen", 2},    {"已建立", 5},
               {"Established", 5}, {"等待时间", 11}, {"Time wait", 11},
               {"listen", 0},      {"", 0},          {"未知状态13", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(TcpStateCodeOf(c.text), c.code) << c.text;
}

}  // namespace
}  // namespace halvane
