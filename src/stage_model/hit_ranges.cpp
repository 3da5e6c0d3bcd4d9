/*
 * Turns a stage's box entries for the hero or for computer characters into the boxes inside the
 * 32-dot cell, and holds the entry tables that name, date and default those entries. HeroBoxes and
 * ComputerBoxes each pick out which list indices serve walking and which serve flying, then hand
 * them to the shared Boxes template. Boxes places the collision box in the cell first and then
 * places the shot and body boxes relative to it. The hero then adds its item box, and a block
 * computer character has its body and shot boxes replaced afterwards.
 */
#include "stage_model/hit_ranges.h"

namespace qm {

namespace {
// Before 155 the body box had one size for walking and flying and no bottom
// flag; before 200 the collision box and the display settings were fixed.
constexpr uint32_t kFlyingBodyVersion = 155;
// Both constants appear only as the `since` values of the entry tables below.
constexpr uint32_t kCollisionBoxVersion = 200;
constexpr int32_t kCell = 32;

// Centred horizontally; vertically either centred or resting on the cell's bottom. For example,
// width 16, height 24 and bottom set give {8, 8, 16, 24}; with bottom clear, y is (32 - 24) / 2 =
// 4. Odd sizes round down, so width 15 gives x 8.
HitBox CollisionBox(int32_t width, int32_t height, bool bottom) {
    return {(kCell - width) / 2, bottom ? kCell - height : (kCell - height) / 2, width, height};
}

// A box centred on the cell's centre line, or standing on the cell's
// bottom, given relative to the collision box.
HitBox InnerBox(const HitBox& collision, int32_t width, int32_t height, bool bottom = false) {
    // The cell's centre (16) minus the collision box's position, minus half the size. With
    // collision {8, 8, 16, 24} and a 12 x 8 shot box this gives x 16 - 8 - 6 = 2 and y 16 - 8 - 4
    // = 4.
    return {kCell / 2 - collision.x - width / 2,
            bottom ? kCell - collision.y - height : kCell / 2 - collision.y - height / 2, width, height};
}

// Indices into a range list, one set for walking and one for flying; the entries named by the
// Bottom indices are flags, where nonzero stands the box on the cell's bottom.
struct SideEntries {
    size_t collisionWidth, collisionHeight, collisionBottom;
    size_t bodyWidth, bodyHeight, bodyBottom;
};

// N is the list's length, so one template serves both the hero's list and the computer characters'
// list.
template <size_t N>
CharaBoxes Boxes(const std::array<int32_t, N>& ranges, const SideEntries& walking, const SideEntries& flying,
                 size_t shotWidth, int32_t shotHitWidth, int32_t shotHitHeight, const BoxChoice& choice) {
    // Only the collision box and the body-box entries differ by flying state; the shot box uses
    // the same entries either way.
    const SideEntries& side = choice.flying ? flying : walking;
    CharaBoxes boxes;
    boxes.collision = CollisionBox(ranges[side.collisionWidth], ranges[side.collisionHeight],
                                   ranges[side.collisionBottom] != 0);
    // Height is read from the index after the width, which holds for both enums; the shot box is
    // always centred and never stands on the bottom.
    boxes.shot = InnerBox(boxes.collision, ranges[shotWidth], ranges[shotWidth + 1]);
    // Modes 1 to 3 override the body-box entries; mode 0 and any unlisted value use the entries of
    // the chosen side.
    switch (choice.hitRangeMode) {
    case kShotBoxSize: boxes.body = boxes.shot; break;
    case kShotHitSize: boxes.body = InnerBox(boxes.collision, shotHitWidth, shotHitHeight); break;
    // A 32 x 32 box gives x = -collision.x and y = -collision.y, so it covers exactly the cell;
    // for example, collision x 8 gives body x -8.
    case kWholeCell: boxes.body = InnerBox(boxes.collision, kCell, kCell); break;
    default:
        boxes.body = InnerBox(boxes.collision, ranges[side.bodyWidth], ranges[side.bodyHeight],
                              ranges[side.bodyBottom] != 0);
        break;
    }
    return boxes;
}
}  // namespace

// Indexed by HeroHitRange, so its order must match that enum. The flying body sizes copy the
// walking ones for files older than 155, and the collision colour is 5 for files older than 200
// but 0 for a new stage.
const std::array<HitRangeEntry, kHeroHitRangeCount> kHeroHitRangeEntries = {{
    {"HeroCollisionWidthWalking", kCollisionBoxVersion, 16, 16},
    {"HeroCollisionHeightWalking", kCollisionBoxVersion, 24, 24},
    {"HeroCollisionWidthFlying", kCollisionBoxVersion, 16, 16},
    {"HeroCollisionHeightFlying", kCollisionBoxVersion, 16, 16},
    {"HeroBodyWidthWalking", 0, 16, 0},
    {"HeroBodyHeightWalking", 0, 24, 0},
    {"HeroBodyWidthFlying", kFlyingBodyVersion, 16, 0, kHeroBodyWidthWalking},
    {"HeroBodyHeightFlying", kFlyingBodyVersion, 16, 0, kHeroBodyHeightWalking},
    {"HeroShotWidth", 0, 12, 0},
    {"HeroShotHeight", 0, 8, 0},
    {"HeroItemWidth", 0, 16, 0},
    {"HeroItemHeight", 0, 16, 0},
    {"HeroCollisionBottomWalking", kCollisionBoxVersion, 1, 1},
    {"HeroCollisionBottomFlying", kCollisionBoxVersion, 0, 0},
    {"HeroBodyBottomWalking", kFlyingBodyVersion, 1, 0},
    {"HeroBodyBottomFlying", kFlyingBodyVersion, 0, 0},
    {"HeroCollisionDisplay", kCollisionBoxVersion, 0, 0},
    {"HeroBodyDisplay", 0, 0, 0},
    {"HeroShotDisplay", 0, 0, 0},
    {"HeroItemDisplay", 0, 0, 0},
    {"HeroCollisionColour", kCollisionBoxVersion, 0, 5},
    {"HeroBodyColour", 0, 0, 0},
    {"HeroShotColour", 0, 0, 0},
    {"HeroItemColour", 0, 0, 0},
}};

// Indexed by ComputerHitRange. Files older than 200 get collision height 30 and a flying collision
// box that stands on the bottom, where a new stage gets 24 and 16 and a centred box.
const std::array<HitRangeEntry, kComputerHitRangeCount> kComputerHitRangeEntries = {{
    {"ComputerCollisionWidthWalking", kCollisionBoxVersion, 16, 16},
    {"ComputerCollisionHeightWalking", kCollisionBoxVersion, 24, 30},
    {"ComputerCollisionWidthFlying", kCollisionBoxVersion, 16, 16},
    {"ComputerCollisionHeightFlying", kCollisionBoxVersion, 16, 30},
    {"ComputerBodyWidthWalking", 0, 12, 0},
    {"ComputerBodyHeightWalking", 0, 24, 0},
    {"ComputerBodyWidthFlying", kFlyingBodyVersion, 12, 0, kComputerBodyWidthWalking},
    {"ComputerBodyHeightFlying", kFlyingBodyVersion, 16, 0, kComputerBodyHeightWalking},
    {"ComputerShotWidth", 0, 30, 0},
    {"ComputerShotHeight", 0, 30, 0},
    {"ComputerCollisionBottomWalking", kCollisionBoxVersion, 1, 1},
    {"ComputerCollisionBottomFlying", kCollisionBoxVersion, 0, 1},
    {"ComputerBodyBottomWalking", kFlyingBodyVersion, 1, 0},
    {"ComputerBodyBottomFlying", kFlyingBodyVersion, 0, 0},
}};

CharaBoxes HeroBoxes(const HeroRangeList& ranges, int32_t shotHitWidth, int32_t shotHitHeight,
                     const BoxChoice& choice) {
    // The sets are built once and then reused on every call.
    static const SideEntries walking{kHeroCollisionWidthWalking, kHeroCollisionHeightWalking,
                                     kHeroCollisionBottomWalking, kHeroBodyWidthWalking,
                                     kHeroBodyHeightWalking,     kHeroBodyBottomWalking};
    static const SideEntries flying{kHeroCollisionWidthFlying, kHeroCollisionHeightFlying,
                                    kHeroCollisionBottomFlying, kHeroBodyWidthFlying,
                                    kHeroBodyHeightFlying,     kHeroBodyBottomFlying};
    CharaBoxes boxes = Boxes(ranges, walking, flying, kHeroShotWidth, shotHitWidth, shotHitHeight, choice);
    // The item box is always centred, never standing on the bottom, and it takes no part in the
    // hit range mode.
    boxes.item = InnerBox(boxes.collision, ranges[kHeroItemWidth], ranges[kHeroItemHeight]);
    return boxes;
}

CharaBoxes ComputerBoxes(const ComputerRangeList& ranges, int32_t shotHitWidth, int32_t shotHitHeight,
                         const BoxChoice& choice) {
    static const SideEntries walking{kComputerCollisionWidthWalking, kComputerCollisionHeightWalking,
                                     kComputerCollisionBottomWalking, kComputerBodyWidthWalking,
                                     kComputerBodyHeightWalking,     kComputerBodyBottomWalking};
    static const SideEntries flying{kComputerCollisionWidthFlying, kComputerCollisionHeightFlying,
                                    kComputerCollisionBottomFlying, kComputerBodyWidthFlying,
                                    kComputerBodyHeightFlying,     kComputerBodyBottomFlying};
    CharaBoxes boxes = Boxes(ranges, walking, flying, kComputerShotWidth, shotHitWidth, shotHitHeight, choice);
    // Applied after Boxes has run, so it overrides any hit range mode. The item box stays at its
    // empty default.
    if (choice.blockCharacter) {
        // A block character is hit and touched over its whole cell, from the
        // collision box's corner, whatever its definition asks for.
        boxes.body = {0, 0, kCell, kCell};
        boxes.shot = boxes.body;
    }
    return boxes;
}

}  // namespace qm
