/*
 * Draws Shift-JIS text for a Font. CreateFont takes the glyph source, makes the screen-sized work
 * surface, and may preload and render the glyph caches. DrawText measures the text, clears that
 * area of the work surface, renders into it and copies it out with the colour key. When the target
 * is a render target, it draws directly instead. Render either lays glyphs on the fixed advance
 * grid, from cache cells or fresh renders with an icon pass after them, or steps by each glyph's
 * width. Fonts join the font list in CreateFont and leave it in Release, so RebuildFont can run
 * after a device loss.
 */
#include "gfx/font.h"

#include <algorithm>

#include "data/game_path_text.h"
#include "gfx/draw.h"
#include "gfx/font_faces.h"
#include "gfx/font_list.h"
#include "gfx/glyph_paint.h"
#include "gfx/palette.h"
#include "gfx/present.h"
#include "gfx/surface_access.h"
#include "gfx/surface_ops.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"
#include "platform/window.h"
#include "report/log.h"

namespace qm {

namespace {

// Lays a text out from (x, y): every character but a line feed is handed
// to `visit` at the pen, which then moves right by what `visit` returns; a
// line feed starts the next line at x. Returns the size the text covers.
template <class Visit>
TextSize LayOut(std::string_view text, int x, int y, int lineStep, Visit visit) {
    // The height counts every line feed plus the last line, e.g. "ab\ncd" with lineStep 16 gives
    // 32, and an empty text gives 16.
    TextWalker walker(text);
    TextCharacter character;
    int penX = x, penY = y, widest = 0;
    while (walker.Next(character)) {
        // Only a single-byte line feed breaks the line; a double-byte code never does.
        if (!character.doubleByte && character.code == '\n') {
            penX = x;
            penY += lineStep;
            continue;
        }
        penX += visit(character, penX, penY);
        // The widest pen travel on any line, measured after each character, e.g. advance 8 and
        // "abc\nd" gives 24.
        widest = std::max(widest, penX - x);
    }
    return {widest, penY - y + lineStep};
}

// Only single-byte a to z; these are the letters that can stand for icons.
bool IsLowercaseLetter(TextCharacter character) {
    return !character.doubleByte && character.code >= 'a' && character.code <= 'z';
}

void AskMainWindowToClose() {
    const Message close{WM_CLOSE, 0, 0};
    // Prefers the display's own window; without one the close request goes through
    // PostToMainWindow.
    if (Window* window = TheDisplay().window)
        window->Post(close);
    else
        PostToMainWindow(close);
}

}  // namespace

bool Font::CreateFont(const FontDefinition& definition, std::unique_ptr<GlyphSource> glyphs) {
    // Re-creating a font first drops its earlier surfaces and cache and leaves the font list.
    Release();
    definition_ = definition;
    glyphs_ = std::move(glyphs);
    // Without a glyph source, Created() stays false and the font is never registered.
    if (!glyphs_) return false;
    colour_ = PalNumToRGB(definition.textColour);
    proportionalGothic_ = IsProportionalGothicFace(definition.faceName);
    iconLetters = definition.iconImage != nullptr;
    // Registered before the surfaces are made; each failure path calls Release, which unregisters
    // it again.
    RegisterFont(this);

    const Display& d = TheDisplay();
    if (!DDCreateSurface(&work_, d.screenWidth, d.screenHeight, true, false, DTMEMORYTYPE_VIDEO_RT, nullptr,
                         false)) {
        LogTrace("DDCreateSurface Font::Work");
        AskMainWindowToClose();
        Release();
        return false;
    }
    work_.name = "Font::Work";
    if (!definition.glyphCache) return true;
    // The cache needs a fixed cell size; without one the font works uncached after logging the
    // message.
    if (definition.advance <= 0 || definition.lineHeight <= 0) {
        LogTrace("%s", Utf8ToCp932("※フォントクラスで文字間が未設定！").c_str());
        return true;
    }
    cache_ = std::make_unique<GlyphCache>();
    if (!cache_->Create(definition.advance, definition.lineHeight)) {
        AskMainWindowToClose();
        Release();
        return false;
    }
    // Adds the preload characters until the first Add that fails, then draws them all into the
    // cache surfaces in RenderCaches.
    TextWalker preload(kPreloadedGlyphs);
    TextCharacter character;
    while (preload.Next(character) && cache_->Add(character.code)) {
    }
    RenderCaches();
    return true;
}

void Font::Release() {
    UnregisterFont(this);
    cache_.reset();
    DDReleaseSurface(&work_);
    glyphs_.reset();
}

TextSize Font::MeasureText(std::string_view text) {
    if (!Created()) return {};
    // On a fixed grid every character, spaces and icon letters included, takes one advance;
    // otherwise each takes its rendered glyph's width.
    if (FixedAdvance())
        return LayOut(text, 0, 0, LineStep(), [this](TextCharacter, int, int) { return definition_.advance; });
    return LayOut(text, 0, 0, LineStep(),
                  [this](TextCharacter character, int, int) { return glyphs_->Render(character.code).width; });
}

bool Font::DrawText(DDSURFACEDATA* target, int x, int y, std::string_view text, bool plain) {
    Display& d = TheDisplay();
    if (!Created() || !target || !d.CanDraw()) return false;
    // The device draws text into a render target itself.
    const DDSURFACEDATA* resolved = DrawTarget(d, target);
    // Render targets take the text directly, with no work surface; DrawTextDirect clips to the
    // measured area so the picture matches.
    if (resolved->lpDT && resolved->lpDT->renderTarget) return DrawTextDirect(target, x, y, text, plain);

    const TextSize size = MeasureText(text);
    // Clears only the measured area to palette number 0, so text left from earlier draws does not
    // show through the copy.
    if (!DDFillRect(&work_, 0, 0, size.width, size.height, 0)) return false;
    Render(&work_, 0, 0, text, plain, {0, 0, size.width, size.height});
    return DDBlt(target, x, y, size.width, size.height, &work_, 0, 0, true);
}

bool Font::DrawTextDirect(DDSURFACEDATA* target, int x, int y, std::string_view text, bool plain) {
    if (!Created() || !target || !TheDisplay().CanDraw()) return false;
    // Nothing lands outside the text's measured area, as with the work
    // surface, so both ways draw the same picture.
    const TextSize size = MeasureText(text);
    // An empty text measures width 0, so nothing is drawn and the result is false.
    if (size.width <= 0 || size.height <= 0) return false;
    Render(target, x, y, text, plain, {x, y, size.width, size.height});
    return true;
}

void Font::Render(DDSURFACEDATA* surface, int x, int y, std::string_view text, bool plain, const Rect& clip) {
    if (!FixedAdvance()) {
        RenderByWidths(surface, x, y, text, clip);
        return;
    }
    const bool icons = ShowsIcons(plain);
    LayOut(text, x, y, LineStep(), [&](TextCharacter character, int cellX, int cellY) {
        // Full-width and ASCII spaces only move the pen; icon letters are left blank here and
        // filled in by the second pass.
        const bool onlyAdvances = character.doubleByte ? character.code == kFullWidthSpace
                                                       : character.code == ' ' || (icons && IsLowercaseLetter(character));
        if (!onlyAdvances) DrawCharacter(surface, cellX + BracketShift(character), cellY, character, clip);
        return definition_.advance;
    });
    if (!icons) return;
    // The icons are drawn after all text; letter n takes cell n of the icon image's first row,
    // e.g. advance 16 and 'c' copies from x 32.
    LayOut(text, x, y, LineStep(), [&](TextCharacter character, int cellX, int cellY) {
        if (IsLowercaseLetter(character))
            CopyCell(surface, cellX, cellY, definition_.iconImage,
                     {definition_.advance * (character.code - 'a'), 0}, clip);
        return definition_.advance;
    });
}

void Font::RenderByWidths(DDSURFACEDATA* surface, int x, int y, std::string_view text, const Rect& clip) {
    // The width-based path skips the cache, icons and bracket shifting, and paints each glyph at
    // the pen.
    LayOut(text, x, y, LineStep(), [&](TextCharacter character, int penX, int penY) {
        const GlyphCell glyph = glyphs_->Render(character.code);
        PaintGlyph(surface, penX, penY, glyph, colour_, clip);
        return glyph.width;
    });
}

void Font::DrawCharacter(DDSURFACEDATA* surface, int x, int y, TextCharacter character, const Rect& clip) {
    if (cache_) {
        // Half-width characters always come from the 16 x 16 table that RenderCaches fills,
        // indexed by the byte.
        if (!character.doubleByte) {
            CopyCell(surface, x, y, cache_->HalfWidth(), cache_->HalfWidthCell(static_cast<uint8_t>(character.code)),
                     clip);
            return;
        }
        std::optional<CellPosition> cell = cache_->Find(character.code);
        // On a miss, the character is added and rendered into its new full-width cell once. If the
        // cache is full, the code falls through and renders it straight onto the surface.
        if (!cell && (cell = cache_->Add(character.code))) {
            const DDSURFACEDATA* full = cache_->FullWidth();
            RenderCell(cache_->FullWidth(), cell->x, cell->y, character, {0, 0, full->width, full->height});
        }
        if (cell) {
            CopyCell(surface, x, y, cache_->FullWidth(), *cell, clip);
            return;
        }
    }
    RenderCell(surface, x, y, character, clip);
}

void Font::CopyCell(DDSURFACEDATA* surface, int x, int y, DDSURFACEDATA* source, CellPosition from,
                    const Rect& clip) {
    // Cuts the cell down to the clip and moves the source by the amount cut, e.g. cell x 10 and
    // clip from 14 copy from from.x + 4.
    const Rect area = Intersection(clip, {x, y, definition_.advance, definition_.lineHeight});
    if (area.width <= 0 || area.height <= 0) return;
    DDBlt(surface, area.x, area.y, area.width, area.height, source, from.x + area.x - x, from.y + area.y - y, true);
}

void Font::RenderCell(DDSURFACEDATA* surface, int x, int y, TextCharacter character, const Rect& clip) {
    const GlyphCell glyph = glyphs_->Render(character.code);
    const int advance = definition_.advance, lineHeight = definition_.lineHeight;
    int left = x, top = y;
    if (definition_.centreGlyphs) {
        // Centring by measured size, e.g. advance 16 and glyph width 8 puts the glyph at x + 4.
        left = x + advance / 2 - glyph.width / 2;
        top = y + lineHeight / 2 - glyph.height / 2;
    } else if (!character.doubleByte) {
        // Single-byte glyphs sit slightly inside the corner, e.g. advance 8 and line height 16
        // give x + 1, y + 0; double-byte ones sit at the corner.
        left = x + advance / 8;
        top = y + lineHeight / 16 - 1;
    }
    // The glyph keeps to its cell, as it does in a cache.
    PaintGlyph(surface, left, top, glyph, colour_, Intersection(clip, {x, y, advance, lineHeight}));
}

void Font::RenderCaches() {
    // Clears both cache surfaces to palette 0 before their glyphs are drawn again.
    DDFill(cache_->HalfWidth(), 0);
    DDFill(cache_->FullWidth(), 0);
    const Rect whole{0, 0, 16 * definition_.advance, 16 * definition_.lineHeight};
    for (int byte = 0; byte < 256; ++byte) {
        // Lead bytes are not characters alone, so their half-width cells stay empty.
        if (IsCp932LeadByte(static_cast<unsigned char>(byte))) continue;
        const CellPosition cell = cache_->HalfWidthCell(static_cast<uint8_t>(byte));
        RenderCell(cache_->HalfWidth(), cell.x, cell.y, {static_cast<uint16_t>(byte), false}, whole);
    }
    const DDSURFACEDATA* full = cache_->FullWidth();
    for (uint16_t code : cache_->FullWidthCodes()) {
        // Every listed code was placed by Add, so Find is expected to succeed, and each glyph is
        // drawn again in its old cell.
        const CellPosition cell = *cache_->Find(code);
        RenderCell(cache_->FullWidth(), cell.x, cell.y, {code, true}, {0, 0, full->width, full->height});
    }
}

int Font::BracketShift(TextCharacter character) const {
    // Only the proportional gothic face, laid out at cell corners, moves brackets, by a quarter of
    // the advance.
    if (!proportionalGothic_ || definition_.centreGlyphs) return 0;
    // ( ) { } and （ ） ｛ ｝
    static constexpr uint16_t kBrackets[] = {'(', ')', '{', '}', 0x8169, 0x816A, 0x816F, 0x8170};
    return std::ranges::find(kBrackets, character.code) != std::end(kBrackets) ? definition_.advance / 4 : 0;
}

void Font::RebuildFont() {
    if (!Created()) return;
    // The font's surfaces lie outside the fixed table, so with DirectDraw
    // the font gives them their memory back itself. The work surface holds
    // nothing worth keeping.
    RestoreSurface(&work_);
    // The work surface is only restored; DrawText clears it before each use.
    work_.bLost = false;
    if (!cache_) return;
    RestoreSurface(cache_->HalfWidth());
    RestoreSurface(cache_->FullWidth());
    RenderCaches();
    // The lost flags are cleared only after the glyphs are drawn again.
    cache_->HalfWidth()->bLost = false;
    cache_->FullWidth()->bLost = false;
}

int Font::CentredX(int x, int width) const {
    if (x != kCentreWindow) return x;
    const DDSURFACEDATA* image = definition_.windowImage;
    // Centres on the window image, or on the screen without one, e.g. image width 640 and width
    // 200 give x 220.
    return (image ? image->width : TheDisplay().screenWidth) / 2 - width / 2;
}

int Font::CentredY(int y, int height) const {
    if (y != kCentreWindow) return y;
    const DDSURFACEDATA* image = definition_.windowImage;
    return (image ? image->height : TheDisplay().screenHeight) / 2 - height / 2;
}

bool Font::DrawWindow(DDSURFACEDATA* target, int x, int y, int width, int height) {
    x = CentredX(x, width);
    y = CentredY(y, height);
    // Returns only whether the image copy happened; the frame is drawn even without a window
    // image.
    const bool drawn =
        definition_.windowImage && DDBlt(target, x, y, width, height, definition_.windowImage, 0, 0, true);
    const int t = definition_.windowSetting;
    // A frame t thick lies outside the area: it starts t before it and is 2t wider and taller.
    DDFrameRect(target, x - t, y - t, width + 2 * t, height + 2 * t, t, definition_.windowColour);
    return drawn;
}

bool Font::DrawTextWindow(DDSURFACEDATA* target, int x, int y, int width, int height, std::string_view text,
                          int margin) {
    // The text is measured only when a size is missing, e.g. margin 8 and a text 100 wide give
    // width 108.
    if (width == 0 || height == 0) {
        const TextSize size = MeasureText(text);
        if (width == 0) width = margin + size.width;
        if (height == 0) height = size.height;
    }
    // Centred here so that DrawWindow and the text share the final position.
    x = CentredX(x, width);
    y = CentredY(y, height);
    DrawWindow(target, x, y, width, height);
    return DrawText(target, x + margin, y, text);
}

}  // namespace qm
