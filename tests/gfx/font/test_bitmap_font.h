// A small generated font with pixels the tests know: a single-byte
// character is half the height wide, a double-byte one as wide as the
// height; every glyph is the outline of its cell with the bits of its code
// repeated inside, so glyphs differ and their extent is plain to see.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gfx/glyph_source.h"

namespace qm::test {

class TestBitmapFont final : public GlyphSource {
public:
    explicit TestBitmapFont(int height) : height_(height) {}

    GlyphCell Render(uint16_t code) override {
        GlyphCell cell;
        cell.height = height_;
        cell.width = code > 0xFF ? height_ : height_ / 2;
        cell.ink.resize(static_cast<size_t>(cell.width) * static_cast<size_t>(cell.height));
        for (int y = 0; y < cell.height; ++y)
            for (int x = 0; x < cell.width; ++x) {
                const bool edge = x == 0 || y == 0 || x == cell.width - 1 || y == cell.height - 1;
                const bool bit = (code >> ((x + y) % 16)) & 1;
                cell.ink[static_cast<size_t>(y * cell.width + x)] = edge || bit ? 1 : 0;
            }
        return cell;
    }

private:
    int height_;
};

// A factory that hands out test fonts and notes what it was asked for.
struct TestGlyphFactory {
    struct Request {
        std::string faceName;
        int height;
    };
    std::vector<Request> requests;

    GlyphSourceFactory Factory() {
        return [this](const std::string& faceName, int height) -> std::unique_ptr<GlyphSource> {
            requests.push_back({faceName, height});
            return std::make_unique<TestBitmapFont>(height);
        };
    }
};

}  // namespace qm::test
