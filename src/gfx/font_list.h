// Every font that holds surfaces, so that a device loss can rebuild their
// caches: the display's rebuildFonts hook walks this list.
#pragma once

namespace qm {

class Font;

void RegisterFont(Font* font);
void UnregisterFont(Font* font);
void RebuildFonts();

}  // namespace qm
