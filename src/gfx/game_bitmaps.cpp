/*
 * Reads a bitmap from the game folder with the bitmap decoder and turns it into a SourceImage. The
 * name is resolved as a data file, and a decode failure is traced with the file name and the
 * decoder's error. Every colour, whether from the colour table or from the pixels, becomes a
 * packed 0xRRGGBB value.
 */
#include "gfx/game_bitmaps.h"

#include "data/game_path.h"
#include "gfx/bitmap_file.h"
#include "report/log.h"

namespace qm {

namespace {
// Packs into 0x00RRGGBB with the top byte left zero; red 0x12, green 0x34, blue 0x56 gives
// 0x123456.
uint32_t Rgb(const BitmapRgb& colour) {
    return (uint32_t{colour.red} << 16) | (uint32_t{colour.green} << 8) | colour.blue;
}
}  // namespace

std::optional<SourceImage> LoadGameBitmap(const std::string& fileName) {
    std::optional<std::filesystem::path> path = ResolveGamePath(fileName, PathSource::DataFile);
    // A name that does not resolve returns nothing, and no trace of its own is written here.
    if (!path) return std::nullopt;
    std::string error;
    std::optional<BitmapImage> bitmap = LoadBitmapFile(*path, error);
    if (!bitmap) {
        Tracef("%s : %s", fileName.c_str(), error.c_str());
        return std::nullopt;
    }
    SourceImage image{bitmap->width, bitmap->height, bitmap->bitsPerPixel, {}, {}, {}};
    // Indexed images keep their indices untouched (moved, not converted); only the table entries
    // are packed.
    if (bitmap->Indexed()) {
        for (const BitmapRgb& colour : bitmap->colourTable) image.colourTable.push_back(Rgb(colour));
        image.indices = std::move(bitmap->indices);
    } else {
        image.rgb.reserve(bitmap->pixels.size());
        for (const BitmapRgb& colour : bitmap->pixels) image.rgb.push_back(Rgb(colour));
    }
    return image;
}

}  // namespace qm
