#include "gfx/font_list.h"

#include <algorithm>
#include <vector>

#include "gfx/display.h"
#include "gfx/font.h"

namespace qm {

namespace {
// Never destroyed: fonts that outlive it (the game fonts are made before
// the list's first use) still unregister at exit.
std::vector<Font*>& Fonts() {
    static std::vector<Font*>& fonts = *new std::vector<Font*>;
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
