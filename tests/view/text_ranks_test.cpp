/*
 * Checks RankTexts, which gives each text a dense rank under a sort kind, with equal texts sharing
 * one, and also gives the number of distinct ranks. Texts holding a zero byte get no ranks at all.
 * Random cells under four kinds show that the ranks agree with CompareCells, and StableOrderByRank
 * turns ranks into row indices in either direction.
 */
#include "view/text_ranks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "random_cells.h"
#include "view/cell_order.h"

namespace halvane {
namespace {

using std::string_view_literals::operator""sv;

struct RankCase {
  const char* name;
  std::vector<std::string_view> texts;
  std::vector<std::uint32_t> ranks;
  std::uint32_t count;
};

TEST(RankTextsTest, EqualTextsShareARankAndRanksHaveNoGaps) {
  // The expected ranks show letters compared without case, the empty text and shorter prefixes
  // first, 'Z' before '[' and '_', and texts with bytes above 0x7F after ASCII ones.
  const std::vector<RankCase> cases = {
      {"Empty", {}, {}, 0},
      {"One", {"x"}, {0}, 1},
      {"CaseVariantsAreEqual", {"b", "A", "B", "a", ""}, {2, 1, 2, 1, 0}, 3},
      {"PrefixFirst", {"abc", "ab", "abd", "ab"}, {1, 0, 2, 0}, 3},
      {"UnderscoreBetweenUpperAndLowerFolded", {"a_", "aZ", "a["}, {2, 0, 1}, 3},
      {"HighBytesAfterAscii", {"\xe7\xb3\xbb", "z", "\xe7\xb3"}, {2, 0, 1}, 3},
  };
  for (const RankCase& test : cases) {
    const std::optional<TextRanks> ranks = RankTexts(test.texts);
    ASSERT_TRUE(ranks.has_value()) << test.name;
    EXPECT_EQ(ranks->ofText, test.ranks) << test.name;
    EXPECT_EQ(ranks->count, test.count) << test.name;
  }
}

// One zero byte in any text makes the whole call give nothing, even when the other texts are
// plain.
TEST(RankTextsTest, TextWithAZeroByteGivesNoRanks) {
  EXPECT_FALSE(RankTexts({"ab", "ab\0x"sv, "ab\0y"sv}).has_value());
  EXPECT_FALSE(RankTexts({"\0"sv}).has_value());
}

// Under every kind, one text ranks before another exactly when CompareCells puts it first.
TEST(RankTextsTest, RanksOrderTextsAsCompareCellsDoes) {
  std::mt19937 random(11);
  for (const SortKind kind :
       {SortKind::Text, SortKind::Number, SortKind::Address, SortKind::Time}) {
    std::vector<std::string> cells;
    for (int i = 0; i < 200; ++i)
      cells.push_back(view_test::RandomCell(random, kind, false));
    const std::vector<std::string_view> texts(cells.begin(), cells.end());
    const std::optional<TextRanks> ranks = RankTexts(texts, kind);
    ASSERT_TRUE(ranks.has_value());
    for (std::size_t a = 0; a < texts.size(); ++a)
      for (std::size_t b = 0; b < texts.size(); ++b) {
        const int compared = CompareCells(kind, texts[a], texts[b]);
        // Widened to int64 before subtracting, because a uint32 difference would wrap below zero.
        // Only the signs are compared, over all 40000 ordered pairs.
        const std::int64_t byRank = std::int64_t{ranks->ofText[a]} - std::int64_t{ranks->ofText[b]};
        ASSERT_EQ((compared > 0) - (compared < 0), (byRank > 0) - (byRank < 0))
            << "kind " << static_cast<int>(kind) << ": " << ::testing::PrintToString(cells[a])
            << " vs " << ::testing::PrintToString(cells[b]);
      }
  }
}

TEST(RankTextsTest, RanksNumbersAndAddressesByValue) {
  const std::optional<TextRanks> ports =
      RankTexts({"10000", "135", "80", "", "080", "445"}, SortKind::Number);
  ASSERT_TRUE(ports.has_value());
  // 80 and 080 share a rank by value, and the empty text ranks first. 10000 ranks last, although
  // as text it would sort first.
  EXPECT_EQ(ports->ofText, (std::vector<std::uint32_t>{4, 2, 1, 0, 1, 3}));
  const std::optional<TextRanks> addresses =
      RankTexts({"fe80::1", "::1", "127.0.0.1", "10.0.0.1", "9.0.0.1", "*"}, SortKind::Address);
  ASSERT_TRUE(addresses.has_value());
  // The asterisk ranks first, then IPv4 addresses by value (9 before 10 before 127), then the IPv6
  // ones.
  EXPECT_EQ(addresses->ofText, (std::vector<std::uint32_t>{5, 4, 3, 2, 1, 0}));
}

TEST(StableOrderByRankTest, EqualRanksKeepTheirOrderInBothDirections) {
  TextRanks ranks;
  ranks.ofText = {1, 0, 2, 1, 0, 2, 1};
  ranks.count = 3;
  // Rank 0 sits at indices 1 and 4, rank 1 at 0, 3 and 6, and rank 2 at 2 and 5. Descending
  // reverses the ranks, but each group keeps rising index order.
  EXPECT_EQ(StableOrderByRank(ranks, true), (std::vector<std::uint32_t>{1, 4, 0, 3, 6, 2, 5}));
  EXPECT_EQ(StableOrderByRank(ranks, false), (std::vector<std::uint32_t>{2, 5, 0, 3, 6, 1, 4}));
}

}  // namespace
}  // namespace halvane
