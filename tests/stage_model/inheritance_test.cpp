/*
 * Checks definition inheritance for blocks, characters and items. A source definition whose every
 * field differs from a new one is built through the JSON form. Each inheritance flag is then
 * turned on alone, and the JSON fields that change must be exactly that group's names. Together
 * with the definition's own fields, the groups must cover every field. A fixture with small common
 * and stage palettes checks which source is picked, when the palette is reset, and how flag lists
 * longer or shorter than the group table behave.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "data/record_json.h"
#include "stage_model/block.h"
#include "stage_model/chara.h"
#include "stage_model/item.h"

namespace qm::test {
namespace {

using Names = std::set<std::string>;

// A definition whose every field differs from a new one's, lists included.
template <class Definition>
Definition Distinct() {
    Definition definition;
    Json json = RecordToJson(definition, CurrentVersion);
    for (auto& [key, value] : json.items()) {
        // Every number becomes 3, or 4 if it was already 3, and every string becomes "source".
        // Each list then gets one entry, so no field can match a new definition's.
        if (value.is_number()) value = value.template get<int64_t>() != 3 ? 3 : 4;
        else if (value.is_string()) value = "source";
    }
    json["appearConditions"] = Json::array({Json{{"kind", 1}}});
    if (json.contains("flows")) json["flows"] = Json::array({Json{{"flowId", 2}}});
    if (json.contains("commands")) json["commands"] = Json::array({Json{{"type", 1}}});
    std::string error;
    EXPECT_TRUE(RecordFromJson(definition, json, CurrentVersion, error)) << error;
    return definition;
}

// The fields whose text form differs between two records.
Names ChangedFields(const cRecord& before, const cRecord& after) {
    // Only keys present in `before` are compared, through their JSON form, so nested lists count
    // as one field.
    const Json a = RecordToJson(before, CurrentVersion), b = RecordToJson(after, CurrentVersion);
    Names changed;
    for (const auto& [key, value] : a.items())
        if (b[key] != value) changed.insert(key);
    return changed;
}

// Each group copies exactly its fields from the source, and every field is
// in a group or is the definition's own (where it lies and how it
// inherits).
template <class Definition>
void ExpectGroups(const std::vector<Names>& groups, const Names& own) {
    const Definition source = Distinct<Definition>();
    // Index 0 is a plain definition, and index 1, which every probe inherits from, is the distinct
    // source.
    const std::vector<Definition> list = {Definition(), source};
    PaletteSources common;
    if constexpr (std::is_same_v<Definition, cEdBlock>) common.common.blocks = &list;
    else if constexpr (std::is_same_v<Definition, cEdChara>) common.common.charas = &list;
    else common.common.items = &list;

    Names covered = own;
    for (size_t group = 0; group < groups.size(); ++group) {
        Definition definition;
        definition.inheritFrom = kCommonPalette;
        definition.inheritIndex = 1;
        // Exactly one flag is set per probe, so any change comes from that group alone.
        definition.inheritFlags.assign(groups.size(), 0);
        definition.inheritFlags[group] = 1;
        const Definition before = definition;
        definition.ApplyInheritance(common);
        EXPECT_EQ(ChangedFields(before, definition), groups[group]) << "group " << group;
        covered.insert(groups[group].begin(), groups[group].end());
    }
    Names all;
    const Json fields = RecordToJson(source, CurrentVersion);
    for (const auto& [key, value] : fields.items()) all.insert(key);
    // The union of all groups and the own fields must equal the full key set. A field added to a
    // record without a group, or without being listed as own, fails here.
    EXPECT_EQ(covered, all);
}

// These fields describe where the definition lies and how it inherits, so no group copies them.
const Names kOwnFields = {"inheritFrom", "inheritIndex", "posX", "posY", "inheritFlags"};

TEST(Inheritance, EachBlockGroupCopiesItsFields) {
    ExpectGroups<cEdBlock>(
        {
            {"name"},
            {"appearConditions", "appearCombination", "appearLatch"},
            {"graphicNumber", "graphicKind", "graphicImage"},
            {"drawInFront"},
            {"invisible"},
            {"markDisplay", "markNumber"},
            {"collision"},
            {"passFaction"},
            {"effect", "effectValue"},
            {"itemKind", "itemNumber"},
            {"summonProof"},
        },
        kOwnFields);
}

TEST(Inheritance, EachCharacterGroupCopiesItsFields) {
    Names own = kOwnFields;
    // A character's carried item is its own, as the position is.
    own.insert("carriedItem");
    ExpectGroups<cEdChara>(
        {
            {"name"},
            {"isComputer", "playerNumber"},
            {"faction"},
            {"charaId"},
            {"appearConditions", "appearCombination", "appearLatch"},
            {"facing"},
            {"copyCount"},
            {"copyOffsetX", "copyStepX", "copyMirrorX"},
            {"copyOffsetY", "copyStepY", "copyMirrorY"},
            {"graphicNumber", "graphicKind", "graphicImage"},
            {"baseAnimeSet"},
            {"z"},
            {"transparent"},
            {"appearEffect", "appearEffectParam1", "appearEffectParam2"},
            {"defeatEffect", "defeatEffectParam"},
            {"markDisplay", "mark"},
            {"directionFixed"},
            {"flying"},
            {"invincible", "colourIndex"},
            {"isBlockCharacter"},
            {"sizeLevel"},
            {"syncAutoScroll"},
            {"sightShape", "sight"},
            {"maxHitPoints"},
            {"maxSkillPoints"},
            {"hitRangeMode"},
            {"attackPower"},
            {"impactPower"},
            {"hitEffect"},
            {"defence"},
            {"impactResistance"},
            {"stopping"},
            {"activeRange", "activeRule"},
            {"activeGroupOn", "activeGroup"},
            {"scoreOnDefeat"},
            {"editorValue"},
            {"flows"},
        },
        own);
}

TEST(Inheritance, EachItemGroupCopiesItsFields) {
    ExpectGroups<cEdItem>(
        {
            {"name"},
            {"appearConditions", "appearCombination", "appearLatch"},
            {"editorValue1"},
            {"editorValue2"},
            {"graphicNumber", "graphicKind", "graphicImage"},
            {"z"},
            {"invisible"},
            {"markDisplay", "markNumber"},
            {"sizeLevel"},
            {"takeMode"},
            {"showOnTake"},
            {"sound"},
            {"commands"},
        },
        kOwnFields);
}

class InheritanceSources : public ::testing::Test {
protected:
    // The common palette has entries 0 to 2, with 70 hit points at index 2. The stage palette has
    // entries 0 and 1, with 50 at index 1.
    InheritanceSources() {
        commonCharas_.resize(3);
        stageCharas_.resize(2);
        stageCharas_[1].maxHitPoints = 50;
        commonCharas_[2].maxHitPoints = 70;
        sources_.common.charas = &commonCharas_;
        sources_.stage.charas = &stageCharas_;
    }

    static cEdChara Inheriting(uint8_t from, uint16_t index) {
        cEdChara chara;
        chara.maxHitPoints = 5;
        chara.inheritFrom = from;
        chara.inheritIndex = index;
        // Group 23 is maxHitPoints, the 24th entry of the character group list.
        chara.inheritFlags[23] = 1;  // maximum hit points
        return chara;
    }

    std::vector<cEdChara> commonCharas_;
    std::vector<cEdChara> stageCharas_;
    PaletteSources sources_;
};

TEST_F(InheritanceSources, TheSourceComesFromThePaletteChosenAndMustExist) {
    struct Case {
        const char* what;
        uint8_t from;
        uint16_t index;
        int32_t hitPoints;
        uint8_t fromAfter;
    };
    // An index past the list resets inheritFrom to kNoPalette. Index 0 copies nothing but keeps
    // the palette. An unknown palette value such as 7 copies nothing and is kept as is.
    const Case cases[] = {
        {"common palette", kCommonPalette, 2, 70, kCommonPalette},
        {"stage palette", kStagePalette, 1, 50, kStagePalette},
        {"index past the common list", kCommonPalette, 3, 5, kNoPalette},
        {"index 0 is no inheritance", kCommonPalette, 0, 5, kCommonPalette},
        {"no palette", kNoPalette, 2, 5, kNoPalette},
        {"another value: itself", 7, 2, 5, 7},
    };
    for (const Case& c : cases) {
        cEdChara chara = Inheriting(c.from, c.index);
        chara.ApplyInheritance(sources_);
        EXPECT_EQ(chara.maxHitPoints, c.hitPoints) << c.what;
        EXPECT_EQ(chara.inheritFrom, c.fromAfter) << c.what;
    }
}

TEST_F(InheritanceSources, APaletteNotKnownYetIsLeftForLater) {
    cEdChara chara = Inheriting(kStagePalette, 9);
    // Without a stage palette, neither ApplyInheritance nor Normalise touches the reference, so it
    // can be resolved once the stage list is known.
    chara.ApplyInheritance({sources_.common, {}});
    chara.Normalise({sources_.common, {}});
    EXPECT_EQ(chara.inheritFrom, kStagePalette);
    EXPECT_EQ(chara.inheritIndex, 9);
    EXPECT_EQ(chara.maxHitPoints, 5);
}

TEST_F(InheritanceSources, FlagsPastTheGroupTableCopyNothingAndShortListsCopyWhatTheyHave) {
    cEdChara chara = Inheriting(kCommonPalette, 2);
    // 45 flags exceed the group table: the extra flags are ignored and every real group copies.
    chara.inheritFlags.assign(45, 1);
    commonCharas_[2].name = "source";
    chara.ApplyInheritance(sources_);
    EXPECT_EQ(chara.maxHitPoints, 70);
    EXPECT_EQ(chara.name, "source");

    cEdChara shortList = Inheriting(kCommonPalette, 2);
    // With 23 flags, group 0 (name) copies but group 23 (hit points) lies past the list and copies
    // nothing.
    shortList.inheritFlags.assign(23, 1);  // up to group 22
    shortList.ApplyInheritance(sources_);
    EXPECT_EQ(shortList.maxHitPoints, 5);
    EXPECT_EQ(shortList.name, "source");
}

}  // namespace
}  // namespace qm::test
