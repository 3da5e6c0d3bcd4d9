/*
 * Tests the ranking tables. A ranking has five categories of twenty places, and every category
 * except clear time ranks high values first. Insert puts a value after any equal ones and drops
 * the last place when the table is full. FindPlace gives the place a value would take, or -1 when
 * it would take none. Reading an old or a damaged file still gives five categories of twenty
 * places.
 */
#include "progress/ranking.h"

#include <gtest/gtest.h>

#include "data/record_bytes.h"
#include "platform/text_encoding.h"

namespace qm::test {
namespace {

// Collects the values of the used places in order and skips the empty ones.
std::vector<int32_t> Values(const cRankingCategory& category) {
    std::vector<int32_t> values;
    for (const cRankingEntry& entry : category.Entries)
        if (entry.Used) values.push_back(entry.Value);
    return values;
}

TEST(Ranking, ANewRankingHasFiveEmptyCategoriesAndTheClearTimeRanksLowFirst) {
    const cRanking ranking;
    ASSERT_EQ(ranking.Categories.size(), 5u);
    const int32_t descending[] = {1, 1, 0, 1, 1};
    for (size_t c = 0; c < 5; ++c) {
        EXPECT_EQ(ranking.Categories[c].Descending, descending[c]) << c;
        ASSERT_EQ(ranking.Categories[c].Entries.size(), 20u);
        EXPECT_EQ(ranking.Categories[c].FindPlace(0), 0);
    }
}

TEST(Ranking, EqualValuesDoNotDisplaceAndAFullTableDropsItsLast) {
    cRankingCategory score;
    for (int32_t value : {50, 70, 50, 60}) score.Insert("abc", value);
    EXPECT_EQ(Values(score), (std::vector<int32_t>{70, 60, 50, 50}));
    // A new 60 would land at place 2, behind the 60 already there.
    EXPECT_EQ(score.FindPlace(60), 2) << "an equal value goes after the one already there";

    for (int i = 0; i < 16; ++i) score.Insert("abc", 10);
    // All 20 places are used and the last holds 10, so an equal 10 finds no place and the insert
    // of "new" is dropped.
    EXPECT_EQ(score.FindPlace(10), -1) << "20 used places, the last equal";
    score.Insert("new", 10);
    EXPECT_EQ(Values(score).size(), 20u);
    EXPECT_EQ(score.Entries.back().Name, "abc");

    // A new top value moves every entry down one, and one of the 10s falls off the end.
    score.Insert("top", 99);
    ASSERT_EQ(score.Entries.size(), 20u);
    EXPECT_EQ(score.Entries[0].Name, "top");
    EXPECT_EQ(Values(score).back(), 10);
}

TEST(Ranking, ALowerClearTimeRanksFirst) {
    cRanking ranking;
    cRankingCategory& clearTime = ranking.Categories[2];
    clearTime.Insert("b", 1500);
    EXPECT_EQ(clearTime.FindPlace(1234), 0);
    clearTime.Insert("a", 1234);
    EXPECT_EQ(Values(clearTime), (std::vector<int32_t>{1234, 1500}));
    // The value counts hundredths of a second. 654321 is 6543.21 seconds, which is 109 minutes and
    // 3.21 seconds.
    EXPECT_EQ(FormatClearTime(1234), "00:12.34");
    EXPECT_EQ(FormatClearTime(654321), "109:03.21");
}

TEST(Ranking, ARegisteredNameKeepsThreeWholeCharacters) {
    const std::string kana = Utf8ToCp932("あいうえ");
    EXPECT_EQ(RankingName("abcdef"), "abc");
    EXPECT_EQ(RankingName("ab"), "ab");
    // Three characters are three double-byte kana, six bytes, not the first three bytes.
    EXPECT_EQ(RankingName(kana), Utf8ToCp932("あいう"));
    EXPECT_EQ(RankingName("a" + kana), "a" + Utf8ToCp932("あい"));
    // A lead byte at the very end is a damaged text: it is kept, not read past.
    EXPECT_EQ(RankingName("ab\x82"), "ab\x82");
}

TEST(Ranking, AnOldFileGetsFiveCategoriesWithThePointsRankedHighFirst) {
    // Version 180: two categories, both ranking lower values first.
    cRankingCategory low;
    low.Descending = 0;
    const Bytes category = WriteAt(low, 180);
    // The test expects categories 1 and 2 to keep the file's low-first order and the added 3 and 4
    // to rank high first.
    const cRanking ranking = ReadAt<cRanking>(Cat({Le32(0), Le32(0), Le32(2), category, category}), 180);
    ASSERT_EQ(ranking.Categories.size(), 5u);
    EXPECT_EQ(ranking.Categories[1].Descending, 0);
    EXPECT_EQ(ranking.Categories[2].Descending, 0);
    EXPECT_EQ(ranking.Categories[3].Descending, 1);
    EXPECT_EQ(ranking.Categories[4].Descending, 1);
}

TEST(Ranking, ADamagedFileStillGivesFiveCategoriesOfTwentyPlaces) {
    // A current file with one category of three entries: what later code
    // indexes is made whole.
    cRankingCategory shortList;
    shortList.Entries.resize(3);
    shortList.Entries[0].Used = 1;
    const Bytes bytes = Cat({Le32(0), Le32(0), Le32(1), WriteAt(shortList, CurrentVersion)});
    const cRanking ranking = ReadAt<cRanking>(bytes, CurrentVersion);
    ASSERT_EQ(ranking.Categories.size(), 5u);
    for (const cRankingCategory& c : ranking.Categories) EXPECT_EQ(c.Entries.size(), 20u);
    EXPECT_EQ(ranking.Categories[0].Entries[0].Used, 1);
    // Category 2 is filled in as the clear-time category and ranks low first.
    EXPECT_EQ(ranking.Categories[2].Descending, 0);
}

}  // namespace
}  // namespace qm::test
