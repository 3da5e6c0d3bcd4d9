/*
 * Builds the 8-bit blending table for one palette variant. The colour table of an indexed bitmap
 * is loaded as a palette and transformed by PaletteVariant. Entry i * 256 + j of the table holds
 * the palette index nearest to the even mixture of colours i and j. The table is written as raw
 * bytes.
 */
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "gfx/bitmap_file.h"
#include "gfx/images/palette_variant.h"
#include "quillkit/commands.h"

namespace qm::quillkit {

namespace {

// The palette entry nearest to the even mixture of two colours. Entry 0 is
// the transparent colour and never the result of a mixture.
uint8_t NearestToMixture(const Palette& palette, const PaletteEntry& first, const PaletteEntry& second) {
    // The mixture is averaged with integer division, which truncates, so 255 and 0 mix to 127.
    const int red = (first.red + second.red) / 2, green = (first.green + second.green) / 2,
              blue = (first.blue + second.blue) / 2;
    int best = 1, bestDistance = INT_MAX;
    for (int i = 1; i < 256; ++i) {
        const PaletteEntry& entry = palette[static_cast<size_t>(i)];
        const int dr = entry.red - red, dg = entry.green - green, db = entry.blue - blue;
        const int distance = dr * dr + dg * dg + db * db;
        // The comparison is strict, so when two entries tie the lowest index wins.
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<uint8_t>(best);
}

}  // namespace

int BlendTable(const std::string& paletteImage, int variant, const std::string& output) {
    std::string error;
    auto image = LoadBitmapFile(paletteImage, error);
    if (!image || !image->Indexed()) {
        std::fprintf(stderr, "%s: %s\n", paletteImage.c_str(), image ? "not an indexed image" : error.c_str());
        return 1;
    }
    Palette loaded{};
    // Copies at most as many entries as both tables hold, and sets the fourth field of each entry
    // to 0.
    for (size_t i = 0; i < image->colourTable.size() && i < loaded.size(); ++i)
        loaded[i] = {image->colourTable[i].red, image->colourTable[i].green, image->colourTable[i].blue, 0};
    const Palette palette = PaletteVariant(loaded, variant);
    std::vector<char> table(kBlendTableBytes);
    for (int i = 0; i < 256; ++i)
        for (int j = 0; j < 256; ++j)
            table[static_cast<size_t>(i) * 256 + static_cast<size_t>(j)] = static_cast<char>(
                i == j ? i : NearestToMixture(palette, palette[static_cast<size_t>(i)], palette[static_cast<size_t>(j)]));
    std::ofstream file(output, std::ios::binary);
    if (!file.write(table.data(), static_cast<std::streamsize>(table.size()))) {
        std::fprintf(stderr, "%s: cannot be written\n", output.c_str());
        return 1;
    }
    return 0;
}

}  // namespace qm::quillkit
