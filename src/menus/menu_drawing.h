// What every menu draws: framed boxes, boxes of texts in 16-dot rows, the
// cursor pictures of the accessory image and texts in the game fonts.
// Texts are CP932; their widths count characters (16 dots each in the
// 16-dot font, 32 in the large one).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gfx/display.h"
#include "gfx/surface.h"

namespace qm {

inline constexpr int kMenuRow = 16;
inline constexpr int kLargeRow = 32;
// The colour of the frame around a box.
inline constexpr int kFrameColour = 240;

// Cells of the accessory image ("bmp\\Accessory.bmp").
struct AccessoryCell {
    int x, y, width, height;
};
namespace accessory {
inline constexpr AccessoryCell kTitleCursor{0, 0, 32, 32};
inline constexpr AccessoryCell kListCursor{64, 0, 16, 16};
inline constexpr AccessoryCell kInactiveCursor{80, 0, 16, 16};
inline constexpr AccessoryCell kClearedMark{96, 0, 32, 32};
inline constexpr AccessoryCell kLifeIcon{0, 48, 16, 16};
inline constexpr AccessoryCell kNewPlaceMark{16, 48, 16, 16};
}  // namespace accessory

void DrawAccessory(DDSURFACEDATA* target, int x, int y, const AccessoryCell& cell);

// The font window: the window image of the box's size with the frame
// outside it.
void DrawFramedBox(DDSURFACEDATA* target, int x, int y, int width, int height);

// The width of a box of texts: one 16-dot column per character of the
// longest text, and one more for the cursor.
int TextBoxWidth(const std::vector<std::string>& texts);
// A framed box TextBoxWidth wide and a row per text, each text 16 dots in.
void DrawTextBox(DDSURFACEDATA* target, int x, int y, const std::vector<std::string>& texts);

// Text in the 16-dot font; `plain` shows letters where the font would show
// icons (players' names).
void DrawMenuText(DDSURFACEDATA* target, int x, int y, std::string_view text, bool plain = false);
// Text in the 32-dot font.
void DrawLargeText(DDSURFACEDATA* target, int x, int y, std::string_view text);
// A window fitted to a 16-dot text.
void DrawMenuTextWindow(DDSURFACEDATA* target, int x, int y, int width, int height, std::string_view text);

}  // namespace qm
