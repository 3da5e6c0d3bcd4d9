/*
 * Computes the collision, body, shot and item boxes of the hero and of computer characters from a
 * stage's hit range tables and a character's choices. The tests compare each result against the
 * boxes of the current rules. Walking and flying change the collision and body heights, and
 * hitRangeMode changes only the body box.
 */
#include "stage_model/hit_ranges.h"

#include <gtest/gtest.h>

#include "stage_model/stage.h"

namespace qm::test {
namespace {

TEST(HitBoxes, TheHerosBoxesFollowTheStageAndTheDefinition) {
    const cEdStage fresh;
    // Sizes of uneven parity test how a box narrower than the cell is centred, and a bottom of 0
    // tests placement away from the cell's bottom.
    HeroRangeList odd = fresh.HeroHitRanges;
    odd[kHeroCollisionWidthWalking] = 15;
    odd[kHeroCollisionHeightWalking] = 21;
    odd[kHeroCollisionBottomWalking] = 0;
    odd[kHeroBodyWidthWalking] = 13;
    odd[kHeroBodyHeightWalking] = 9;
    odd[kHeroBodyBottomWalking] = 0;
    const struct {
        const char* what;
        const HeroRangeList& ranges;
        BoxChoice choice;
        CharaBoxes boxes;  // collision, body, shot, item
    } cases[] = {
        {"walking, standing on the cell's bottom", fresh.HeroHitRanges, {},
         {{8, 8, 16, 24}, {0, 0, 16, 24}, {2, 4, 12, 8}, {0, 0, 16, 16}}},
        {"flying, centred", fresh.HeroHitRanges, {.flying = true},
         {{8, 8, 16, 16}, {0, 0, 16, 16}, {2, 4, 12, 8}, {0, 0, 16, 16}}},
        {"odd sizes, centred", odd, {},
         {{8, 5, 15, 21}, {2, 7, 13, 9}, {2, 7, 12, 8}, {0, 3, 16, 16}}},
        {"body of the shot box's size", fresh.HeroHitRanges, {.hitRangeMode = kShotBoxSize},
         {{8, 8, 16, 24}, {2, 4, 12, 8}, {2, 4, 12, 8}, {0, 0, 16, 16}}},
        {"body of the shots' hit size", fresh.HeroHitRanges, {.hitRangeMode = kShotHitSize},
         {{8, 8, 16, 24}, {3, 5, 10, 6}, {2, 4, 12, 8}, {0, 0, 16, 16}}},
        {"body of the whole cell", fresh.HeroHitRanges, {.hitRangeMode = kWholeCell},
         {{8, 8, 16, 24}, {-8, -8, 32, 32}, {2, 4, 12, 8}, {0, 0, 16, 16}}},
    };
    // The same two numbers, 10 and 6, are passed for every case, so only the ranges and the choice
    // vary.
    for (const auto& c : cases) EXPECT_EQ(HeroBoxes(c.ranges, 10, 6, c.choice), c.boxes) << c.what;
}

TEST(HitBoxes, ComputerCharactersHaveNoItemBoxAndBlockCharactersUseTheWholeCell) {
    const cEdStage fresh;
    const struct {
        const char* what;
        BoxChoice choice;
        CharaBoxes boxes;
    } cases[] = {
        {"walking", {}, {{8, 8, 16, 24}, {2, 0, 12, 24}, {-7, -7, 30, 30}, {}}},
        {"flying", {.flying = true}, {{8, 8, 16, 16}, {2, 0, 12, 16}, {-7, -7, 30, 30}, {}}},
        {"shot hit size", {.hitRangeMode = kShotHitSize}, {{8, 8, 16, 24}, {0, 0, 16, 16}, {-7, -7, 30, 30}, {}}},
        {"block character", {.hitRangeMode = kShotHitSize, .blockCharacter = true},
         {{8, 8, 16, 24}, {0, 0, 32, 32}, {0, 0, 32, 32}, {}}},
    };
    // A computer character's item box is always empty. A block character's body and shot boxes
    // both become {0, 0, 32, 32}, whatever hitRangeMode says.
    for (const auto& c : cases) EXPECT_EQ(ComputerBoxes(fresh.ComputerHitRanges, 16, 16, c.choice), c.boxes) << c.what;
}

}  // namespace
}  // namespace qm::test
