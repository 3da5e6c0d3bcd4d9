// A font's glyph caches: surfaces of ready-made character cells, so that
// drawing text is a copy per character instead of a trip through the text
// renderer.
//
// The half-width cache holds all 256 single-byte characters, byte c in the
// cell at column c mod 16, row c div 16. The full-width cache is a grid
// filled in order: first with the common characters below, then with each
// new double-byte character the first time it is drawn, until the grid is
// full; after that new characters are rendered straight to their target.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "gfx/surface.h"

namespace qm {

// Digits, marks, Latin letters, hiragana and katakana in full width, as
// CP932, so that typical messages never touch the text renderer.
extern const char kPreloadedGlyphs[];

struct CellPosition {
    int x = 0, y = 0;
};

class GlyphCache {
public:
    GlyphCache() = default;
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;
    ~GlyphCache() { Release(); }

    // Creates both cache surfaces for cells of advance x line height; the
    // full-width grid is sized for the back end in use. False, with the
    // failing cache logged, when a surface cannot be made.
    bool Create(int advance, int lineHeight);
    void Release();

    DDSURFACEDATA* HalfWidth() { return &half_; }
    DDSURFACEDATA* FullWidth() { return &full_; }
    CellPosition HalfWidthCell(uint8_t byte) const;
    // The cell of a cached double-byte character.
    std::optional<CellPosition> Find(uint16_t code) const;
    // Takes the next free cell for a character not cached yet; nothing when
    // the grid is full. The caller renders the character into it.
    std::optional<CellPosition> Add(uint16_t code);

    // The cached double-byte characters in cell order.
    const std::vector<uint16_t>& FullWidthCodes() const { return codes_; }
    int FullWidthCount() const { return static_cast<int>(codes_.size()); }
    int Capacity() const { return columns_ * rows_; }

private:
    CellPosition FullWidthCell(int index) const;

    int advance_ = 0, lineHeight_ = 0;
    int columns_ = 0, rows_ = 0;
    DDSURFACEDATA half_;  // m_lpFastFont_Half
    DDSURFACEDATA full_;  // m_lpFastFont_FullAdd
    std::vector<uint16_t> codes_;
    std::unordered_map<uint16_t, int> indexOf_;
};

}  // namespace qm
