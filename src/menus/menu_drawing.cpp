/*
 * Each helper looks up its font or image first and draws nothing when it is missing, so menus keep
 * running without them. Boxes of texts size themselves from character counts and start each text
 * one row in, leaving the cursor's column.
 */
#include "menus/menu_drawing.h"

#include <algorithm>

#include "data/cp932_text.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/game_fonts.h"
#include "gfx/images/fixed_surfaces.h"

namespace qm {

namespace {
constexpr int kMenuFont = 1;
constexpr int kLargeFont = 2;

Font* FontOf(int index) {
    Font& font = GameFonts()[static_cast<size_t>(index)];
    // A font that was never created yields null, which every caller turns into drawing nothing.
    return font.Created() ? &font : nullptr;
}
}  // namespace

void DrawAccessory(DDSURFACEDATA* target, int x, int y, const AccessoryCell& cell) {
    if (DDSURFACEDATA* image = FixedSurfaceAt(fixed::kAccessoryImage))
        DDBlt(target, x, y, cell.width, cell.height, image, cell.x, cell.y, true);
}

void DrawFramedBox(DDSURFACEDATA* target, int x, int y, int width, int height) {
    if (Font* font = FontOf(kMenuFont)) font->DrawWindow(target, x, y, width, height);
}

int TextBoxWidth(const std::vector<std::string>& texts) {
    size_t longest = 0;
    for (const std::string& text : texts) longest = std::max(longest, CharacterCount(text));
    // Example: texts of 3 and 5 characters give 16 * (5 + 1) = 96 dots; an empty list still gives
    // 16, the cursor's column.
    return kMenuRow * static_cast<int>(longest + 1);
}

void DrawTextBox(DDSURFACEDATA* target, int x, int y, const std::vector<std::string>& texts) {
    DrawFramedBox(target, x, y, TextBoxWidth(texts), kMenuRow * static_cast<int>(texts.size()));
    for (size_t row = 0; row < texts.size(); ++row)
        DrawMenuText(target, x + kMenuRow, y + kMenuRow * static_cast<int>(row), texts[row]);
}

void DrawMenuText(DDSURFACEDATA* target, int x, int y, std::string_view text, bool plain) {
    if (Font* font = FontOf(kMenuFont)) font->DrawText(target, x, y, text, plain);
}

void DrawLargeText(DDSURFACEDATA* target, int x, int y, std::string_view text) {
    if (Font* font = FontOf(kLargeFont)) font->DrawText(target, x, y, text);
}

void DrawMenuTextWindow(DDSURFACEDATA* target, int x, int y, int width, int height, std::string_view text) {
    if (Font* font = FontOf(kMenuFont)) font->DrawTextWindow(target, x, y, width, height, text, 0);
}

}  // namespace qm
