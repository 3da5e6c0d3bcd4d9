/*
 * Makes palette variants by reordering the designer colours 16-207 of a loaded palette. On an
 * 8-bit DirectDraw display it also loads the variant's blend table from the program folder,
 * reloads the palette image and shows the variant. TheBlendTable keeps the blend table that was
 * last loaded.
 */
#include "gfx/images/palette_variant.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "data/game_path.h"
#include "gfx/palette.h"
#include "gfx/images/fixed_surfaces.h"
#include "platform/text_encoding.h"
#include "report/boxes.h"
#include "report/log.h"

namespace qm {

namespace {
constexpr int kFirstDesignerColour = 16;
constexpr int kDesignerColours = 192;  // 16-207
constexpr int kGroup = 16;
constexpr int kRotatingVariants = 12;  // 0-11 turn the colours, 12 and up repeat a group
constexpr int kLastGroupStart = 240;
// The display palette takes all but the last entry.
constexpr int kDisplayedEntries = 255;
}  // namespace

BlendTable& TheBlendTable() {
    static BlendTable table;
    return table;
}

std::optional<BlendTable> ReadBlendTable(const std::filesystem::path& path) {
    std::error_code error;
    // A size other than kBlendTableBytes, or a failed size query, returns nothing before the file
    // is opened.
    if (std::filesystem::file_size(path, error) != kBlendTableBytes || error) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    BlendTable table;
    table.mix.resize(kBlendTableBytes);
    // A short or failed read also returns nothing.
    if (!file.read(reinterpret_cast<char*>(table.mix.data()), static_cast<std::streamsize>(kBlendTableBytes)))
        return std::nullopt;
    return table;
}

std::string BlendTableName(int variant) {
    char name[32];
    // Variant 3 gives "bmp\hbt\hbt03.dat"; %02d pads single digits.
    std::snprintf(name, sizeof name, "bmp\\hbt\\hbt%02d.dat", variant);
    return name;
}

Palette PaletteVariant(const Palette& loaded, int variant) {
    variant = std::clamp(variant, 0, kPaletteVariants - 1);
    Palette result = loaded;
    for (int i = 0; i < kDesignerColours; ++i) {
        int from;
        // Variants 0-11 rotate the 192 colours by 16 x variant with wraparound; for variant 1,
        // entry 16 takes entry 32 and entry 207 takes entry 31. From variant 12 on, the 16 colours
        // starting at min(16 x variant, 240) repeat across 16-207; variant 12 repeats entries
        // 192-207.
        if (variant < kRotatingVariants)
            from = kFirstDesignerColour + (i + kGroup * variant) % kDesignerColours;
        else
            from = std::min(kGroup * variant, kLastGroupStart) + i % kGroup;
        result[static_cast<size_t>(kFirstDesignerColour + i)] = loaded[static_cast<size_t>(from)];
    }
    return result;
}

bool LoadPaletteVariant(int variant) {
    Display& display = TheDisplay();
    // Other displays have no palette to change and count as success.
    if (display.IsDirect3D() || display.bitsPerPixel != 8) return true;
    variant = std::clamp(variant, 0, kPaletteVariants - 1);
    const std::string name = BlendTableName(variant);
    std::optional<std::filesystem::path> path = ResolveGamePath(name, PathSource::Program);
    std::optional<BlendTable> table = path ? ReadBlendTable(*path) : std::nullopt;
    // A missing path and an unreadable table both end in the same error box naming the file, and
    // the function returns false.
    if (!table) {
        ErrorBoxf(Utf8ToCp932("%s の読み込みに失敗！").c_str(), name.c_str());
        return false;
    }
    TheBlendTable() = std::move(*table);
    Palette reloaded = display.loadedPalette;
    const std::string& paletteImage = FixedSurfaces().definitions[fixed::kPaletteImage].fileName;
    // The palette is read again from entry 0's file because loadedPalette already holds the
    // previous variant. Applying PaletteVariant to that would stack one rotation on another.
    if (!DDLoadPaletteFromFile(reloaded, paletteImage)) {
        Tracef("%s", Utf8ToCp932("DDLoadPaletteFromFile失敗").c_str());
        return false;
    }
    display.loadedPalette = PaletteVariant(reloaded, variant);
    display.palette = display.loadedPalette;
    // Entries 0-254 go to the display, and entry 255 is left as it is.
    DDSetPaletteEntries(display.loadedPalette, 0, kDisplayedEntries);
    return true;
}

}  // namespace qm
