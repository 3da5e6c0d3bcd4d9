/*
 * Places and draws the entries shown over the stage: text windows, icons and the extra-life mark.
 * Text entries have their escapes expanded against the stage's variables, are measured with the
 * message font and are rendered into a surface of their own. DrawMessage blits that surface each
 * frame and renders it again when the text changes or the surface is lost. PlaceMessage turns an
 * entry's placement into a screen point each frame, and KeepPlaceOverTime then pins the point to
 * the stage or to the screen. DrawMessage also counts down timed entries and reports when one has
 * ended.
 */
#include "stage_show/stage_messages.h"

#include <algorithm>
#include <cmath>

#include "engine/running_stage.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/game_fonts.h"
#include "gfx/images/fixed_surfaces.h"
#include "gfx/images/stage_images.h"
#include "gfx/message_escapes.h"
#include "gfx/surface_ops.h"
#include "platform/window.h"
#include "stage_model/definition.h"

namespace qm {

namespace {
constexpr int32_t kScreenCentreX = 320;
constexpr int32_t kScreenCentreY = 240;
constexpr int32_t kStatusBarHeight = 20;
constexpr int32_t kCell = 32;
constexpr int32_t kIconDots = 16;
// The window's frame lies outside the text, one dot on each side.
constexpr int32_t kWindowFrame = 1;
// A text entry's window grows from its centre over this many draws before its text appears.
constexpr int32_t kOpeningDraws = 10;
// The icons rise one dot every this many frames.
constexpr int32_t kIconRiseFrames = 4;
// Icons rise by (30 − remaining) / 4 dots, so an icon with 10 frames left has risen 5 dots.
constexpr int32_t kIconFrames = 30;
// The extra-life icon in the accessory image.
constexpr int32_t kExtraLifeX = 0;
constexpr int32_t kExtraLifeY = 48;
constexpr size_t kMessageFont = 1;

class StageVariables final : public MessageVariables {
public:
    explicit StageVariables(const RunningStage& stage) : stage_(stage) {}
    int32_t Common(int number) const override { return At(stage_.progress.Variables, number); }
    int32_t Stage(int number) const override { return At(stage_.variables, number); }

private:
    static int32_t At(const std::vector<int32_t>& list, int number) {
        return number >= 0 && static_cast<size_t>(number) < list.size() ? list[static_cast<size_t>(number)] : 0;
    }
    const RunningStage& stage_;
};

// This relies on the character-following placements being numbered in one run from kAboveSelf to
// kOnHero.
bool FollowsCharacter(int32_t placement) { return placement >= kAboveSelf && placement <= kOnHero; }

// The point of a placement before the fixed rule and the screen's bounds.
std::optional<ScreenPoint> AnchorPoint(RunningStage& stage, const ShowPlace& place, int32_t characterId, int32_t w,
                                       int32_t h) {
    const double scrollX = stage.scrollX.position;
    const double scrollY = stage.scrollY.position;
    switch (place.placement) {
        case kAtScreenPosition:
            return ScreenPoint{place.blockX * kCell + place.offsetX, place.blockY * kCell + place.offsetY};
        case kAtStagePosition: {
            // Stage blocks are shifted by kBorderBlocks cells, and then the scroll is taken off.
            const double x = (place.blockX + kBorderBlocks) * kCell + place.offsetX - scrollX;
            const double y = (place.blockY + kBorderBlocks) * kCell + place.offsetY - scrollY;
            return ScreenPoint{static_cast<int32_t>(std::trunc(x)), static_cast<int32_t>(std::trunc(y))};
        }
        default: break;
    }
    if (!FollowsCharacter(place.placement))
        return ScreenPoint{kScreenCentreX + place.offsetX - w / 2, kScreenCentreY + place.offsetY - h / 2};
    const Character* c = stage.FindCharacter(characterId);
    // A character that is gone gives no point; DrawMessage then releases a text entry and skips
    // drawing an icon.
    if (!c) return std::nullopt;
    const int32_t cell = kCell * c->sizeLevel;
    // The scroll is truncated before it is taken off, then the box offset is subtracted, and the
    // entry is centred across the character's cell. Example: left 100, no scroll or box offset,
    // size level 1 and width 50 give x = 100 + 16 − 25 = 91.
    const int32_t cx = static_cast<int32_t>(std::trunc(c->left - std::trunc(scrollX))) - c->boxOffsetX;
    const int32_t cy = static_cast<int32_t>(std::trunc(c->top - std::trunc(scrollY))) - c->boxOffsetY;
    ScreenPoint point{cx + cell / 2 - w / 2 + place.offsetX, 0};
    switch (place.placement) {
        case kAboveSelf:
        // Above puts the entry's bottom edge on the cell's top; below starts one dot under the
        // cell; the other following placements centre the entry on the cell.
        case kAboveHero: point.y = cy - h + place.offsetY; break;
        case kBelowSelf:
        case kBelowHero: point.y = cy + cell + 1 + place.offsetY; break;
        default: point.y = cy + cell / 2 - h / 2 + place.offsetY; break;
    }
    return point;
}

bool ReleaseSurface(StageMessage& entry) {
    if (entry.surface) DDReleaseSurface(entry.surface.get());
    entry.surface.reset();
    return true;
}
}  // namespace

ScreenPoint KeepPlaceOverTime(ShowPlace& place, ScreenPoint point, bool screenAnchored, double scrollX,
                              double scrollY) {
    // A screen-anchored entry without the fixed flag is turned into stage coordinates the first
    // time and then follows the scroll. Any other entry with the flag is frozen at its first
    // screen point. The two remaining cases use the point as computed.
    if (screenAnchored && !place.fixed) {
        // The entry scrolls with the stage from where it first appeared.
        if (!place.remembered) {
            place.remembered = true;
            // Example: x = 100 at scroll 0 is remembered as trunc(100.5) = 100; at scroll 32 it is
            // drawn at trunc(100 − 31.5) = 68.
            place.rememberedX = static_cast<int32_t>(std::trunc(scrollX + 0.5 + point.x));
            place.rememberedY = static_cast<int32_t>(std::trunc(scrollY + 0.5 + point.y));
            return point;
        }
        return {static_cast<int32_t>(std::trunc(place.rememberedX - (scrollX - 0.5))),
                static_cast<int32_t>(std::trunc(place.rememberedY - (scrollY - 0.5)))};
    }
    if (!screenAnchored && place.fixed) {
        // It stays where it first appeared on the screen.
        if (!place.remembered) {
            place.remembered = true;
            place.rememberedX = point.x;
            place.rememberedY = point.y;
            return point;
        }
        return {place.rememberedX, place.rememberedY};
    }
    return point;
}

std::optional<ScreenPoint> PlaceMessage(RunningStage& stage, ShowPlace& place, int32_t characterId, int32_t width,
                                        int32_t height, bool keepInside) {
    std::optional<ScreenPoint> point = AnchorPoint(stage, place, characterId, width, height);
    if (!point) return std::nullopt;
    const bool screenAnchored = place.placement == kAtScreenCentre || place.placement == kAtScreenPosition;
    *point = KeepPlaceOverTime(place, *point, screenAnchored, stage.scrollX.position, stage.scrollY.position);
    if (keepInside) {
        // Left and top are clamped to the screen's edge and to below the 20-dot status bar; an
        // entry past the right or the bottom is moved so that its far edge meets the screen's
        // edge.
        if (point->x < 0) point->x = 0;
        else if (point->x + width > kScreenWidth - 2) point->x = kScreenWidth - width;
        if (point->y < kStatusBarHeight) point->y = kStatusBarHeight;
        else if (point->y + height > kScreenHeight - 2) point->y = kScreenHeight - height;
    }
    return point;
}

std::string ExpandStageText(const RunningStage& stage, const std::string& text) {
    return ExpandMessageText(text, StageVariables(stage));
}

void MeasureMessage(StageMessage& entry) {
    Font& font = GameFonts()[kMessageFont];
    const TextSize size = font.Created() ? font.MeasureText(entry.text) : TextSize{};
    entry.width = size.width + 2 * kWindowFrame;
    entry.height = size.height + 2 * kWindowFrame;
}

bool RenderMessage(StageMessage& entry) {
    // The surface is made again when it is missing, has another size or is lost; otherwise the old
    // surface is reused and only cleared.
    if (!entry.surface || entry.surface->width != entry.width || entry.surface->height != entry.height ||
        entry.surface->bLost) {
        ReleaseSurface(entry);
        entry.surface = std::make_unique<DDSURFACEDATA>();
        if (!DDCreateSurface(entry.surface.get(), entry.width, entry.height, true, false, DTMEMORYTYPE_VIDEO_RT,
                             nullptr, false)) {
            entry.surface.reset();
            // A failed creation asks the main window to close and leaves the entry with no
            // surface.
            PostToMainWindow(Message{WM_CLOSE, 0, 0});
            return false;
        }
    }
    DDSURFACEDATA* surface = entry.surface.get();
    DDFillRectTransparent(surface, 0, 0, entry.width, entry.height);
    Font& font = GameFonts()[kMessageFont];
    if (!font.Created()) return true;
    const int32_t textWidth = entry.width - 2 * kWindowFrame;
    const int32_t textHeight = entry.height - 2 * kWindowFrame;
    if (entry.window) font.DrawWindow(surface, kWindowFrame, kWindowFrame, textWidth, textHeight);
    font.DrawText(surface, kWindowFrame, kWindowFrame, entry.text);
    return true;
}

bool DrawMessage(RunningStage& stage, StageMessage& entry, DDSURFACEDATA* target, bool frozen,
                 std::span<const cDbBitmap> dedicated) {
    // A timed entry loses a frame on each unfrozen frame, and on every frame when it holds the
    // game; the entry ends once the count falls below 0.
    if (entry.displayMode == kForTime && (!frozen || entry.holdsGame)) {
        if (--entry.remainingFrames < 0) return ReleaseSurface(entry);
    }
    // Live text is expanded again every updateInterval stage frames, and it is measured and
    // rendered again only when the result differs.
    if (entry.kind == kMessageText && entry.liveUpdate && entry.updateInterval > 0 && entry.expandEscapes &&
        stage.frameCount % entry.updateInterval == 0) {
        std::string text = ExpandStageText(stage, entry.sourceText);
        if (text != entry.text) {
            entry.text = std::move(text);
            MeasureMessage(entry);
            RenderMessage(entry);
        }
    }
    const std::optional<ScreenPoint> at =
        PlaceMessage(stage, entry.place, entry.characterId, entry.width, entry.height, entry.keepInside);
    // A text entry whose point cannot be found is released and ended; an icon just skips this
    // frame.
    if (!at) return entry.kind == kMessageText ? ReleaseSurface(entry) : false;
    const int32_t rise = (kIconFrames - entry.remainingFrames) / kIconRiseFrames;
    switch (entry.kind) {
        case kMessageText: {
            if (entry.surface && entry.surface->bLost) RenderMessage(entry);
            if (entry.text.empty()) break;
            if (entry.opening) {
                // Draws 1 to 9 show only the window, scaled by count / 10 about the entry's
                // centre; the tenth draw ends the opening and blits the text. Example: width 100
                // at count 5 draws a 50-wide window starting 25 dots in. Entries without a window
                // show nothing until then.
                if (++entry.openingCounter < kOpeningDraws) {
                    if (!entry.window) break;
                    const double s = entry.openingCounter / static_cast<double>(kOpeningDraws);
                    const double w = entry.width, h = entry.height;
                    GameFonts()[kMessageFont].DrawWindow(BackBuffer(), static_cast<int>(std::trunc(at->x + w / 2 - s * (w / 2))),
                                                static_cast<int>(std::trunc(at->y + h / 2 - s * (h / 2))),
                                                static_cast<int>(std::trunc(s * w)), static_cast<int>(std::trunc(s * h)));
                    break;
                }
                entry.opening = false;
            }
            if (entry.surface)
                DDBlt(BackBuffer(), at->x, at->y, entry.width, entry.height, entry.surface.get(), 0, 0, true);
            break;
        }
        case kMessageIcon:
            DrawGraphicIcon(target, at->x, at->y - rise, entry.graphicKind, entry.graphicNumber, entry.graphicFrame,
                            dedicated);
            break;
        case kMessageExtraLife:
            DDBlt(target, at->x, at->y - rise, kIconDots, kIconDots, FixedSurfaceAt(fixed::kAccessoryImage),
                  kExtraLifeX, kExtraLifeY, true);
            break;
        default: break;
    }
    return false;
}

void DrawGraphicIcon(DDSURFACEDATA* target, int32_t x, int32_t y, int32_t graphicKind, int32_t number,
                     int32_t frame, std::span<const cDbBitmap> dedicated) {
    // Every kind is drawn at 16 × 16 dots, and most sources are 32-dot cells shrunk to fit.
    if (number < 0) return;
    switch (graphicKind) {
        case kBlockSheet:
            // Sheets hold 15 cells to a column: number 17 is column 1, row 2, and is read from
            // (32, 64).
            DDBltStretch(target, x, y, kIconDots, kIconDots, FixedSurfaceAt(fixed::kBlockSheetCopy),
                         kCell * (number / 15), kCell * (number % 15), kCell, kCell, true);
            break;
        case kCharaSheet: {
            // Numbers past the eighth sheet would read the shot sheet.
            const int32_t sheet = number / 15;
            if (sheet >= kCharacterSheets || frame < 0) return;
            // Each sheet's copy sits two fixed surfaces after the previous sheet's copy, and the
            // frame picks the column.
            DDBltStretch(target, x, y, kIconDots, kIconDots, FixedSurfaceAt(fixed::kCharacterSheetCopy1 + 2 * sheet),
                         kCell * frame, kCell * (number % 15), kCell, kCell, true);
            break;
        }
        case kItemSheet:
            // The mini item sheet already has 16-dot cells, so it is copied unscaled from (32 ×
            // column, 16 × row).
            DDBlt(target, x, y, kIconDots, kIconDots, FixedSurfaceAt(fixed::kMiniItemSheet), kCell * (number / 15),
                  kIconDots * (number % 15), true);
            break;
        case kShotSheet:
            // Shots run 30 to a column, and the columns are 64 dots apart.
            DDBltStretch(target, x, y, kIconDots, kIconDots, FixedSurfaceAt(fixed::kShotCells),
                         2 * kCell * (number / 30), kCell * (number % 30), kCell, kCell, true);
            break;
        case kDedicatedBitmap: {
            if (number < 1 || static_cast<size_t>(number) > dedicated.size() || frame < 0) return;
            const cDbBitmap& entry = dedicated[static_cast<size_t>(number - 1)];
            // A custom cell size of 1 to 16 blocks packs 16 / blocks cells per row: 3 blocks give
            // 5 cells per row of 96 dots each, so frame 7 reads from (192, 96). Otherwise 32-dot
            // cells run 16 to a row.
            const int32_t blocks = entry.customCellSize != 0 ? std::clamp(entry.cellBlocks, 1, 16) : 0;
            int32_t sx = 0, sy = 0, size = kCell;
            if (blocks > 0) {
                const int32_t perRow = std::max(16 / blocks, 1);
                size = blocks * kCell;
                sx = (frame % perRow) * size;
                sy = (frame / perRow) * size;
            } else {
                sx = kCell * (frame % 16);
                sy = kCell * (frame / 16);
            }
            DDBltStretch(target, x, y, kIconDots, kIconDots, StageImages().Dedicated(number, false, true), sx, sy,
                         size, size, true);
            break;
        }
        default: break;
    }
}

}  // namespace qm
