// A game font: Shift-JIS text drawn through a glyph source into a work
// surface and copied to its target with the colour key, or with the glyph
// cache on, copied cell by cell from ready-made glyphs. Fonts with a fixed
// advance lay text out on a grid of advance x line height cells, where
// the letters "a" to "z" may stand for the icons of the font's icon image.
//
// Game thread only. Text drawn into "BackBuffer" with Direct3D goes
// straight to the target; draw it outside copy and fill batches, since
// glyphs the cache does not hold land at once while batched copies wait
// (and a batched clear of the work surface would come too late).
#pragma once

#include <memory>
#include <string_view>

#include "gfx/font_definition.h"
#include "gfx/glyph_cache.h"
#include "gfx/glyph_source.h"
#include "gfx/surface.h"
#include "gfx/text_walk.h"
#include "platform/port.h"

namespace qm {

struct TextSize {
    int width = 0, height = 0;
};

// An x or y of DrawWindow and DrawTextWindow that centres the window on
// the window image (on the screen for the 640 x 480 window image).
inline constexpr int kCentreWindow = 10000;

class Font {
public:
    Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font() { Release(); }

    // Sets the font up: its glyphs, the text colour, the work surface
    // "Font::Work" and, when the definition asks for it, the glyph caches.
    // False when a surface cannot be made; the failure is logged and the
    // main window asked to close.
    bool CreateFont(const FontDefinition& definition, std::unique_ptr<GlyphSource> glyphs);
    void Release();
    bool Created() const { return glyphs_ != nullptr; }

    // Draws the text with its top-left corner at (x, y); plain shows the
    // letters a to z as letters even when the font shows icons. Returns
    // the result of the final copy.
    bool DrawText(DDSURFACEDATA* target, int x, int y, std::string_view text, bool plain = false);
    // Draws straight onto the target, without the work surface.
    bool DrawTextDirect(DDSURFACEDATA* target, int x, int y, std::string_view text, bool plain = false);
    // The widest line and the lines' height; an empty text is one line.
    TextSize MeasureText(std::string_view text);

    // The window image's top-left width x height at (x, y) with the colour
    // key, framed outside in the window colour. kCentreWindow centres.
    bool DrawWindow(DDSURFACEDATA* target, int x, int y, int width, int height);
    // A window with the text at (x + margin, y). A width or height of 0 is
    // taken from the text: margin + its width, its height.
    bool DrawTextWindow(DDSURFACEDATA* target, int x, int y, int width, int height, std::string_view text,
                        int margin);

    // After a device loss: restores the font's surfaces and renders every
    // cached glyph again.
    void RebuildFont();

    // The double-byte characters in the full-width cache.
    int CachedGlyphCount() const { return cache_ ? cache_->FullWidthCount() : 0; }
    const FontDefinition& Definition() const { return definition_; }

    // Letters a to z drawn as icons. On when the font has an icon image;
    // the owner of the font may switch it.
    bool iconLetters = false;

private:
    bool FixedAdvance() const { return definition_.advance > 0; }
    int LineStep() const { return definition_.lineHeight > 0 ? definition_.lineHeight : definition_.glyphHeight; }
    bool ShowsIcons(bool plain) const { return iconLetters && !plain && definition_.iconImage; }

    void Render(DDSURFACEDATA* surface, int x, int y, std::string_view text, bool plain, const Rect& clip);
    void RenderByWidths(DDSURFACEDATA* surface, int x, int y, std::string_view text, const Rect& clip);
    void DrawCharacter(DDSURFACEDATA* surface, int x, int y, TextCharacter character, const Rect& clip);
    // Copies the advance x line height cell at `from` of `source` to (x, y).
    void CopyCell(DDSURFACEDATA* surface, int x, int y, DDSURFACEDATA* source, CellPosition from, const Rect& clip);
    // Renders a character through the glyph source into its cell at (x, y).
    void RenderCell(DDSURFACEDATA* surface, int x, int y, TextCharacter character, const Rect& clip);
    void RenderCaches();
    int BracketShift(TextCharacter character) const;
    int CentredX(int x, int width) const;
    int CentredY(int y, int height) const;

    FontDefinition definition_;
    std::unique_ptr<GlyphSource> glyphs_;
    uint32_t colour_ = 0;  // the text colour as PalNumToRGB gives it
    bool proportionalGothic_ = false;
    DDSURFACEDATA work_;
    std::unique_ptr<GlyphCache> cache_;
};

}  // namespace qm
