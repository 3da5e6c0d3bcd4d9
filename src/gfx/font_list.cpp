#include "gfx/font_list.h"

#include <algorithm>
#include <vector>

#include "gfx/display.h"
#include "gfx/font.h"

namespace qm {

namespace {
std::vector<Font*>& Fonts() {
    static std::vector<Font*> fonts;
    return fonts;
}
}  // namespace

void RegisterFont(Font* font) {
    if (std::ranges::find(Fonts(), font) == Fonts().end()) Fonts().push_back(font);
    TheDisplay().rebuildFonts = RebuildFonts;
}

void UnregisterFont(Font* font) { std::erase(Fonts(), font); }

void RebuildFonts() {
    for (Font* font : Fonts()) font->RebuildFont();
}

}  // namespace qm
