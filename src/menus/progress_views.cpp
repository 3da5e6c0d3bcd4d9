/*
 * Draws the save slot list and one ranking category with the framed-box and menu-text helpers,
 * every row on the 16-dot grid. The ranking takes its title and hint from the project's message
 * texts through GuardedAt.
 */
#include "menus/progress_views.h"

#include <cstdio>
#include <string>

#include "data/cp932_text.h"
#include "data/project_settings.h"
#include "gfx/draw.h"
#include "menus/menu_drawing.h"
#include "platform/text_encoding.h"
#include "report/guarded.h"

namespace qm {

namespace {
constexpr int kRankingBoxWidth = 270;
constexpr int kRankingBoxHeight = 350;
constexpr int kCategoryTitleText = 5;
constexpr int kSwitchHintText = 25;
constexpr int kClearTimeCategory = 2;
}  // namespace

void DrawSlotList(DDSURFACEDATA* target, int x, int y, int top, int rows, const SlotList& slots) {
    DrawFramedBox(target, x, y, kSlotListWidth, kMenuRow * rows);
    for (int row = 0; row < rows; ++row) {
        const int rowY = y + kMenuRow * row;
        // The separator sits on each row's last dot and is left off the last row, where the box's
        // frame closes it.
        if (row + 1 < rows) DDFillRect(target, x, rowY + kMenuRow - 1, kSlotListWidth, 1, kFrameColour);
        const int slot = top + row;
        // Rows before slot 0 or past the last slot stay blank, so `top` may scroll beyond either
        // end.
        if (slot < 0 || slot >= kSaveSlotCount) continue;
        DrawMenuText(target, x + 16, rowY, std::to_string(slot + 1));
        const SlotSummary& summary = slots[static_cast<size_t>(slot)];
        if (!summary.used) continue;
        char time[64];
        const SaveTime& at = summary.savedAt;
        std::snprintf(time, sizeof time, "%04d/%02d/%02d %02d:%02d", at.year, at.month, at.day, at.hour, at.minute);
        DrawMenuText(target, x + 64, rowY, time);
    }
}

void DrawRanking(DDSURFACEDATA* target, int x, int y, int category, const cRanking& ranking, int markedPlace,
                 bool switchHint, bool english) {
    const cProjectSettings& settings = ProjectSettings();
    DrawFramedBox(target, x + 1, y + 1, kRankingBoxWidth, kRankingBoxHeight);
    const std::string& name = GuardedAt(settings.MessageTexts, kCategoryTitleText + category);
    if (english)
        DrawMenuText(target, x, y, "Ranking     " + name, true);
    else
        DrawMenuText(target, x, y, Utf8ToCp932("ランキング    ") + name);

    const cRankingCategory& places = GuardedAt(ranking.Categories, category);
    // First place's digit count sets the column every value ends in; an empty category gives width
    // 0.
    const std::string firstValue = places.Entries.empty() ? "" : std::to_string(places.Entries[0].Value);
    for (size_t place = 0; place < places.Entries.size(); ++place) {
        const cRankingEntry& entry = places.Entries[place];
        if (entry.Used == 0) continue;
        const int rowY = y + kMenuRow * static_cast<int>(place + 1);
        DrawMenuText(target, x + 16, rowY, std::to_string(place + 1));
        DrawMenuText(target, x + 64, rowY, entry.Name, true);
        if (category == kClearTimeCategory) {
            DrawMenuText(target, x + 144, rowY, FormatClearTime(entry.Value));
        } else {
            // The last digits line up with those of the first place.
            const std::string value = std::to_string(entry.Value);
            // Example: first place 12345, this place 678: shift = 5 - 3 + 9 = 11, so it starts at
            // 176 dots against first place's 144, and both end at 224.
            const int shift = static_cast<int>(firstValue.size()) - static_cast<int>(value.size()) + 9;
            DrawMenuText(target, x + kMenuRow * shift, rowY, value);
        }
    }
    if (switchHint) {
        const std::string& hint = GuardedAt(settings.MessageTexts, kSwitchHintText);
        // The hint is centred on x + 136, taking off 8 dots, half a character, per character.
        DrawMenuText(target, x + 136 - 8 * static_cast<int>(CharacterCount(hint)), y + 336, hint);
    }
    // The mark sits on the place's own row, one row below the title, as the entries do.
    if (markedPlace >= 0) DrawAccessory(target, x, y + kMenuRow * markedPlace + kMenuRow, accessory::kNewPlaceMark);
}

}  // namespace qm
