/*
 * Tests menu helpers against a freshly reset game. EnabledCodes lists the indices of enabled
 * entries, or entry 0 alone when none is enabled. ChallengeRows bounds the open count read from
 * progress by the project's challenge count, unless every challenge is marked open, and
 * ChallengeStageFile builds a challenge's stage path. FieldOf maps an option code to a field of
 * cOption with its range, and SteppedValue moves a value by the held directions and wraps at both
 * ends.
 */
#include <gtest/gtest.h>

#include "menus/menu_support.h"
#include "progress/progress_fixture.h"
#include "progress/progress_rules.h"
#include "scenes/challenge_scene.h"
#include "scenes/option_scene.h"

namespace qm::test {
namespace {

TEST(MenuLists, AMenuWithNothingEnabledShowsItsFirstEntryAlone) {
    FreshGame();
    std::vector<cMenuText> menu(4);
    // With nothing enabled the first entry is still listed, so the menu is never empty.
    EXPECT_EQ(EnabledCodes(menu), std::vector<int>{0});
    menu[1].Enabled = 1;
    menu[3].Enabled = 1;
    EXPECT_EQ(EnabledCodes(menu), (std::vector<int>{1, 3}));
}

TEST(MenuLists, TheChallengeListKeepsTheOpenCountFromAFileWithinTheProjectsCount) {
    FreshGame();
    cProjectSettings& settings = ProjectSettings();
    settings.ChallengeCount = 5;
    settings.AllChallengesOpen = 0;
    cProgress progress;
    // With ChallengeCount 5: 3 stays 3, 0 and -7 become 1, and 99 becomes 5.
    for (auto [open, rows] : {std::pair{3, 3}, {0, 1}, {-7, 1}, {99, 5}}) {
        progress.ChallengesOpen = open;
        EXPECT_EQ(ChallengeRows(progress), rows) << open;
    }
    settings.AllChallengesOpen = 1;
    EXPECT_EQ(ChallengeRows(progress), 5);
    // The challenge number is written with two digits: 7 gives "c07".
    EXPECT_EQ(ChallengeStageFile(7), "data\\stg4\\c07-1.stg4");
}

struct StepCase {
    int code;
    int32_t value;
    uint16_t directions;
    int32_t stepped;
};

TEST(MenuLists, OptionValuesStepAndWrapWithinTheirCodesRanges) {
    // Volume runs 0 to 10 and wraps both ways; with Up and Down both held Up is applied, so 4
    // becomes 5; no direction leaves 2 as 2.
    const StepCase cases[] = {
        {kOptionVolume, 10, kDirectionUp, 0},
        {kOptionVolume, 0, kDirectionDown, 10},
        {kOptionVolume, 4, kDirectionUp | kDirectionDown, 5},
        {kOptionPalette, 23, kDirectionUp, 0},
        {kOptionMusic, 1, kDirectionUp, 0},
        {kOptionRankingMode, 0, kDirectionDown, 3},
        {kOptionRankingMode, 2, 0, 2},
    };
    for (const StepCase& test : cases) {
        cOption options;
        const OptionField field = FieldOf(options, test.code);
        ASSERT_NE(field.value, nullptr) << test.code;
        EXPECT_EQ(SteppedValue(test.value, test.directions, field.minimum, field.maximum), test.stepped)
            << "code " << test.code << " from " << test.value;
    }
    cOption options;
    // Codes that are not numeric settings have no field, so value is null.
    EXPECT_EQ(FieldOf(options, kOptionName).value, nullptr);
    EXPECT_EQ(FieldOf(options, kOptionBack).value, nullptr);
    // FieldOf points into the given cOption, so stepping through value changes that object's
    // SeVolume.
    EXPECT_EQ(FieldOf(options, kOptionVolume).value, &options.SeVolume);
}

}  // namespace
}  // namespace qm::test
