// The boxes of a character inside its 32 x 32-dot graphic cell, as a stage
// sets them for the hero and for computer characters: the collision box
// (its rectangle against blocks, which is its position), the body box
// (contacts between characters), the shot box (where shots hit it) and,
// for the hero only, the item box (what it picks up).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qm {

// The stage's entries for the hero, in file order.
enum HeroHitRange : size_t {
    kHeroCollisionWidthWalking,
    kHeroCollisionHeightWalking,
    kHeroCollisionWidthFlying,
    kHeroCollisionHeightFlying,
    kHeroBodyWidthWalking,
    kHeroBodyHeightWalking,
    kHeroBodyWidthFlying,
    kHeroBodyHeightFlying,
    kHeroShotWidth,
    kHeroShotHeight,
    kHeroItemWidth,
    kHeroItemHeight,
    kHeroCollisionBottomWalking,  // 0 centred in the cell, 1 standing on its bottom
    kHeroCollisionBottomFlying,
    kHeroBodyBottomWalking,
    kHeroBodyBottomFlying,
    // How each box is shown over the hero: 0 not at all, 1 filled, 2 outline.
    kHeroCollisionDisplay,
    kHeroBodyDisplay,
    kHeroShotDisplay,
    kHeroItemDisplay,
    // Colour numbers 0..7 of each box.
    kHeroCollisionColour,
    kHeroBodyColour,
    kHeroShotColour,
    kHeroItemColour,
    kHeroHitRangeCount,
};

// The stage's entries for computer characters, in file order. They have no
// item box and no box display.
enum ComputerHitRange : size_t {
    kComputerCollisionWidthWalking,
    kComputerCollisionHeightWalking,
    kComputerCollisionWidthFlying,
    kComputerCollisionHeightFlying,
    kComputerBodyWidthWalking,
    kComputerBodyHeightWalking,
    kComputerBodyWidthFlying,
    kComputerBodyHeightFlying,
    kComputerShotWidth,
    kComputerShotHeight,
    kComputerCollisionBottomWalking,
    kComputerCollisionBottomFlying,
    kComputerBodyBottomWalking,
    kComputerBodyBottomFlying,
    kComputerHitRangeCount,
};

using HeroRangeList = std::array<int32_t, kHeroHitRangeCount>;
using ComputerRangeList = std::array<int32_t, kComputerHitRangeCount>;

// One entry of either list: its name in the text form, the first file
// version holding it, a new stage's value, and what the upgrade gives files
// older than `since`: `old`, or the value of entry `copyOf` when that is set.
struct HitRangeEntry {
    const char* name;
    uint32_t since;
    int32_t fresh;
    int32_t old;
    int copyOf = -1;
};

extern const std::array<HitRangeEntry, kHeroHitRangeCount> kHeroHitRangeEntries;
extern const std::array<HitRangeEntry, kComputerHitRangeCount> kComputerHitRangeEntries;

// The body box the character definition's hitRangeMode picks.
enum HitRangeMode : uint8_t {
    kBodyBoxEntries = 0,  // the body-box entries for walking or flying
    kShotBoxSize = 1,     // the shot box's size, centred
    kShotHitSize = 2,     // the hit size of its side's shots, centred
    kWholeCell = 3,       // 32 x 32
};

// A box in dots. The collision box lies relative to the cell's top-left
// corner; the other boxes lie relative to the collision box.
struct HitBox {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const HitBox&) const = default;
};

struct CharaBoxes {
    HitBox collision;
    HitBox body;
    HitBox shot;
    HitBox item;  // the hero's only; empty for computer characters
    bool operator==(const CharaBoxes&) const = default;
};

// What the boxes depend on besides the stage's entries.
struct BoxChoice {
    bool flying = false;  // the character's flying state when its boxes are set up
    uint8_t hitRangeMode = kBodyBoxEntries;
    bool blockCharacter = false;  // computer characters only
};

// `shotHitWidth` and `shotHitHeight` are the hit size of the side's shots
// (the stage's HeroShotHit or ComputerShotHit values).
CharaBoxes HeroBoxes(const HeroRangeList& ranges, int32_t shotHitWidth, int32_t shotHitHeight,
                     const BoxChoice& choice);
CharaBoxes ComputerBoxes(const ComputerRangeList& ranges, int32_t shotHitWidth, int32_t shotHitHeight,
                         const BoxChoice& choice);

}  // namespace qm
