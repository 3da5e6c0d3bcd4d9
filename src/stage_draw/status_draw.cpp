/*
 * Draws the status bar, the remaining time and the bottom notice onto the back buffer.
 * DrawStatusBar asks LayOutStatusBar for places, which sums each shown item's width (its icon or
 * label, then a gauge or digit columns) and spreads what is left of the bar as equal gaps.
 * DrawItem then draws each item at its place and hands hit and skill points to the gauge drawer.
 * DrawRemainingTime draws the clock's digits and, in play, asks for the warning sound.
 */
#include "stage_draw/status_draw.h"

#include <algorithm>
#include <cstdio>

#include "data/project_settings.h"
#include "gfx/draw.h"
#include "gfx/game_fonts.h"
#include "gfx/images/fixed_surfaces.h"
#include "progress/progress.h"
#include "stage_draw/character_draw.h"
#include "stage_draw/graphic_lookup.h"
#include "stage_draw/stage_draw.h"

namespace qm {

namespace {
constexpr int32_t kBarWidth = 638;
constexpr int32_t kItemY = 3;
constexpr int32_t kIconDots = 16;
constexpr int32_t kColumnDots = 16;
constexpr int32_t kGaugeWidth = 50;
constexpr int32_t kGaugeHeight = 16;
constexpr int32_t kGaugeValueY = 6;
constexpr int32_t kSkillGaugeX = 64;
constexpr int32_t kUnlimitedLives = 999999;
constexpr int32_t kNoticeY = 456;
// The remaining time: three 32-dot digit columns from (272, 24).
constexpr int32_t kTimeX = 272, kTimeY = 24, kTimeDigitsY = 160, kDigitDots = 32;
constexpr int kSmallFont = 0, kTextFont = 1;

bool IsGauge(size_t role) { return role == kStatusHitPoints || role == kStatusSkillPoints; }

// The label's part: an icon, or the label's bytes in 16-dot columns.
int64_t LeadWidth(const cStatusItem& item) {
    // With an icon the label is not counted at all; otherwise each byte takes a column, so a
    // 3-byte label is 48 dots wide.
    return item.ShowIcon != 0 ? kIconDots : int64_t{kColumnDots} * static_cast<int64_t>(item.Label.size());
}

int64_t ItemWidth(size_t role, const cStatusItem& item) {
    // Example: an icon with 6 digit columns is 16 + 96 = 112 dots, while a gauge behind the same
    // icon is 16 + 50 = 66.
    return LeadWidth(item) + (IsGauge(role) ? kGaugeWidth : int64_t{kColumnDots} * item.DigitColumns);
}

// Clamps to plus or minus 1048576 before narrowing, so a width built from a long label or many
// digit columns cannot overflow int32_t.
int32_t ToScreen(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, -(1 << 20), 1 << 20)); }

void Text(int font, int32_t x, int32_t y, const std::string& text) {
    Font& f = GameFonts()[static_cast<size_t>(font)];
    f.DrawText(BackBuffer(), x, y, text);
}

std::string Number(int64_t value) {
    char text[24];
    // %lld with the cast prints any int64_t; 24 bytes hold its at most 20 characters and the
    // terminator.
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    return text;
}

void DrawIcon(int32_t x, int32_t sourceX) {
    DDBlt(BackBuffer(), x, kItemY, kIconDots, kIconDots, FixedSurfaceAt(fixed::kAccessoryImage), sourceX, 32, true);
}

void DrawGaugeItem(const RunningStage& stage, size_t role, const cStatusItem& item, int32_t x) {
    const Character* hero = stage.hero.get();
    const bool hitPoints = role == kStatusHitPoints;
    // Without a hero both the value and the maximum are 0, and any shown value reads 0.
    const int64_t value = hero ? (hitPoints ? hero->hitPoints : hero->skillPoints) : 0;
    const int64_t maximum = hero ? (hitPoints ? hero->maxHitPoints : hero->maxSkillPoints) : 0;
    if (item.ShowIcon != 0)
        DrawIcon(x, hitPoints ? 32 : 48);
    else
        Text(kTextFont, x, kItemY, item.Label);
    const int32_t gaugeX = ToScreen(x + LeadWidth(item));
    const int32_t sourceX = hitPoints ? 0 : kSkillGaugeX;
    DDSURFACEDATA* accessory = FixedSurfaceAt(fixed::kAccessoryImage);
    // The gauge's frame is drawn over its full 50 dots first, then the filled part over it, its
    // width from GaugeFill and its source row switched when GaugeLow reports the warning threshold
    // reached.
    DDBlt(BackBuffer(), gaugeX, kItemY, kGaugeWidth, kGaugeHeight, accessory, sourceX, 128, true);
    const bool low = GaugeLow(value, maximum, item.WarningThreshold, item.ThresholdInPercent != 0);
    DDBlt(BackBuffer(), gaugeX, kItemY, GaugeFill(value, maximum), kGaugeHeight, accessory, sourceX, low ? 160 : 144,
          true);
    if (item.GaugeShowsValue != 0) Text(kSmallFont, gaugeX, kGaugeValueY, Number(value));
}

void DrawItem(const RunningStage& stage, size_t role, const cStatusItem& item, int32_t x) {
    if (IsGauge(role)) {
        DrawGaugeItem(stage, role, item, x);
        return;
    }
    std::string value;
    // The unlimited count shows as a dash rather than as 999999.
    if (role == kStatusLives && stage.progress.SpareLives == kUnlimitedLives)
        value = "-";
    else
        value = Number(role == kStatusTotalScore ? stage.progress.TotalScore
                       : role == kStatusScore    ? stage.progress.StageScore
                                                 : stage.progress.SpareLives);
    if (item.ShowIcon != 0) {
        // The lives icon comes from a fixed place; any other counter takes its icon 16 dots along
        // per role index.
        DrawIcon(x, role == kStatusLives ? 64 : static_cast<int32_t>(kIconDots * role));
        Text(kTextFont, x + kIconDots, kItemY, value);
    } else {
        // Without an icon the label and the value are one text, so the value starts right after
        // the label's bytes.
        Text(kTextFont, x, kItemY, item.Label + value);
    }
}
}  // namespace

std::vector<StatusPlace> LayOutStatusBar(const std::vector<cStatusItem>& items) {
    std::vector<StatusPlace> places;
    int64_t total = 0;
    // Only the first kStatusItemCount entries are read, and the role is the entry's index, so a
    // hidden item leaves no place but does not shift the others' roles.
    for (size_t role = 0; role < std::min<size_t>(items.size(), kStatusItemCount); ++role) {
        if (items[role].Shown == 0) continue;
        const int64_t width = ItemWidth(role, items[role]);
        places.push_back({role, 0, ToScreen(width)});
        total += width;
    }
    // There are places.size() + 1 gaps, one before each item and one after the last. Example: two
    // items of 100 dots leave 438, so the gaps are 146 and the items sit at x 146 and 392. Items
    // wider than the bar give a negative gap, and they overlap.
    const int64_t gap = (kBarWidth - total) / static_cast<int64_t>(places.size() + 1);
    int64_t x = gap;
    for (StatusPlace& place : places) {
        place.x = ToScreen(x);
        x += place.width + gap;
    }
    return places;
}

void DrawStatusBar(RunningStage& stage) {
    if (stage.stage.ShowStatusBar == 0) return;
    const std::vector<cStatusItem>& items = stage.settings.StatusItems;
    const std::vector<StatusPlace> places = LayOutStatusBar(items);
    // When every item is hidden not even the bar's backdrop is drawn.
    if (places.empty()) return;
    DDBlt(BackBuffer(), 0, 0, kScreenWidth, 20, FixedSurfaceAt(fixed::kStatusWindowImage), 0, 0, true);
    for (const StatusPlace& place : places) DrawItem(stage, place.role, items[place.role], place.x);
}

void DrawRemainingTime(RunningStage& stage, bool inPlay) {
    const PlayClock& clock = stage.clock;
    if (clock.noTimeLimit) return;
    DDDrawDigits(BackBuffer(), kTimeX, kTimeY, kDigitDots, kDigitDots, FixedSurfaceAt(fixed::kWordImage), 0,
                 kTimeDigitsY, true, clock.remainingTime, 3, true);
    // The second counter has just wrapped: a stage second has passed.
    if (inPlay && clock.remainingTime > 0 && clock.remainingTime <= stage.stage.TimeWarning && clock.secondFrames == 0)
        stage.PlaySound(kSoundTimeWarning);
}

void DrawNotice(const std::string& text) {
    if (text.empty()) return;
    // Each byte counts as 8 dots, half a column, so the text is centred on x 320; a 10-byte text
    // starts at x 240.
    Text(kTextFont, ToScreen(320 - 8 * static_cast<int64_t>(text.size())), kNoticeY, text);
}

}  // namespace qm
