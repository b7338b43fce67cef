#include "view/counter_sentence.h"

#include <gtest/gtest.h>

#include "support/ui_language_scope.h"

namespace halvane {
namespace {

TEST(CounterSentenceTest, HasTheSameWordsForNoneOneAndMany) {
  EXPECT_EQ(CounterSentence("0", "0"), "当前有0个程序已连接或尝试连接网络，共建立0个连接。");
  EXPECT_EQ(CounterSentence("1", "1"), "当前有1个程序已连接或尝试连接网络，共建立1个连接。");
  EXPECT_EQ(CounterSentence("12", "345"), "当前有12个程序已连接或尝试连接网络，共建立345个连接。");
}

TEST(CounterSentenceTest, IsItsFragmentsAroundTheCounts) {
  EXPECT_STREQ(kSentenceBeforeAppCount, "当前有");
  EXPECT_STREQ(kSentenceBeforeNetCount, "个程序已连接或尝试连接网络，共建立");
  EXPECT_STREQ(kSentenceEnd, "个连接。");
}

TEST(CounterSentenceTest, SpeaksEnglishInAnEnglishProgram) {
  const UiLanguageScope english(UiLanguage::English);
  EXPECT_EQ(CounterSentence("12", "345"), "Programs on the network: 12, connections: 345.");
  // Shown right after the sentence's full stop: the space keeps them apart.
  EXPECT_EQ(CounterSentence("12", "19") + FilteredCountText(6),
            "Programs on the network: 12, connections: 19. (6 shown)");
  EXPECT_EQ(FilteredCountText(6, 2), " (6 shown, 2 more closed)");
}

// Closed rows the highlight keeps are rows the list shows: the count names them apart.
TEST(CounterSentenceTest, ClosedRowsShownAreCountedApart) {
  EXPECT_EQ(FilteredCountText(1), "（筛出1个）");
  EXPECT_EQ(FilteredCountText(1, 3), "（筛出1个，另有3个已关闭）");
}

}  // namespace
}  // namespace halvane
