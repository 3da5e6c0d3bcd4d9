// The stage's messages: texts of the message command, the invisible entry
// of a game wait and the icons of an item notice and an extra life, each
// placed on the screen by its anchor, living for its display time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "data/databases/bitmap.h"
#include "gfx/surface.h"

namespace qm {

class RunningStage;

enum MessageKind : int32_t { kMessageWait = 0, kMessageText = 1, kMessageIcon = 2, kMessageExtraLife = 3 };

enum MessagePlacement : int32_t {
    kAtScreenCentre = 0,
    kAboveSelf = 1,
    kBelowSelf = 2,
    kOnSelf = 3,
    kAboveHero = 4,
    kBelowHero = 5,
    kOnHero = 6,
    kAtScreenPosition = 7,
    kAtStagePosition = 8,
};

enum DisplayMode : int32_t { kUntilKey = 0, kUntilStageEnd = 1, kForTime = 2 };

// Where an entry stands before its own anchor moves it, and whether it
// keeps its place on the stage or on the screen.
struct ShowPlace {
    int32_t placement = kAtScreenCentre;
    int32_t blockX = 0, blockY = 0;
    int32_t offsetX = 0, offsetY = 0;
    bool fixed = false;
    // The stage or screen position taken at the first draw.
    bool remembered = false;
    int32_t rememberedX = 0, rememberedY = 0;
};

struct ScreenPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

struct StageMessage {
    uint32_t serial = 0;  // tells the entries of a play apart
    int32_t kind = kMessageText;
    std::string text;        // as shown, CP932
    std::string sourceText;  // as written, for live updates
    int32_t graphicKind = 0, graphicNumber = 0, graphicFrame = 0;
    ShowPlace place;
    bool keepInside = false;
    int32_t displayMode = kForTime;
    int32_t remainingFrames = 0;
    bool holdsGame = false;
    bool expandEscapes = false;
    bool liveUpdate = false;
    int32_t updateInterval = 0;
    bool hasId = false;
    int32_t id = 0;
    bool window = false;
    int32_t width = 0, height = 0;
    // The character placements 1 to 6 follow, by id: one that has left the
    // stage is never reached through a stale anchor.
    int32_t characterId = -1;
    bool opening = false;
    int32_t openingCounter = 0;
    // Kind 1: the text rendered with its window, with the colour key.
    std::unique_ptr<DDSURFACEDATA> surface;
};

// Placements on the screen that are not fixed scroll with the stage from
// where they first appeared; the others, when fixed, stay where they first
// appeared on the screen.
ScreenPoint KeepPlaceOverTime(ShowPlace& place, ScreenPoint point, bool screenAnchored, double scrollX,
                              double scrollY);

// The screen position of a message of `width` x `height` this frame;
// nothing when the character it follows is gone. Remembers what the
// entry's fixed rule keeps.
std::optional<ScreenPoint> PlaceMessage(RunningStage& stage, ShowPlace& place, int32_t characterId, int32_t width,
                                        int32_t height, bool keepInside);

// The text's extent in the message font, plus the window's frame.
void MeasureMessage(StageMessage& entry);
// Creates the entry's surface at its size (or keeps one of that size) and
// renders its text. False when the surface cannot be made.
bool RenderMessage(StageMessage& entry);
// Expands the escapes of a message text with the stage's variables.
std::string ExpandStageText(const RunningStage& stage, const std::string& text);

// One frame of an entry: true when it has finished and leaves the list.
bool DrawMessage(RunningStage& stage, StageMessage& entry, DDSURFACEDATA* target, bool frozen,
                 std::span<const cDbBitmap> dedicated);

// The 16 x 16 picture of a graphic: a block, a character cell, an item,
// a shot or a dedicated image's cell; other kinds draw nothing.
// `dedicated` gives the dedicated images' cell sizes.
void DrawGraphicIcon(DDSURFACEDATA* target, int32_t x, int32_t y, int32_t graphicKind, int32_t number,
                     int32_t frame, std::span<const cDbBitmap> dedicated);

}  // namespace qm
