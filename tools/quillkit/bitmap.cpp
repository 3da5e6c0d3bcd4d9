/*
 * Implements the bitmap command. It draws a text source into an indexed picture, encodes that
 * picture as bitmap bytes and writes them out through a temporary file that is then renamed to the
 * output. Each failure prints one line to stderr and returns 1; success returns 0.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "gfx/bitmap_writer.h"
#include "quillkit/bitmap_source.h"
#include "quillkit/commands.h"

namespace qm::quillkit {

int Bitmap(const std::string& source, const std::string& output) {
    std::string error;
    std::optional<IndexedPicture> picture = DrawBitmapSource(source, error);
    if (!picture) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Encoding yields an empty result when the picture cannot be stored as a bitmap.
    auto bytes = EncodeIndexedBitmap(picture->width, picture->height, picture->colourTable, picture->indices);
    if (!bytes) {
        std::fprintf(stderr, "%s: the picture cannot be a bitmap\n", source.c_str());
        return 1;
    }
    // Written beside the target and renamed, so a failed write never
    // leaves half a bitmap under the requested name.
    std::filesystem::path temporary = output + ".tmp";
    std::ofstream file(temporary, std::ios::binary);
    bool written = static_cast<bool>(file.write(reinterpret_cast<const char*>(bytes->data()),
                                                static_cast<std::streamsize>(bytes->size())));
    file.close();
    std::error_code renameError;
    // The rename runs only when both the write and the close succeeded. Its error goes into
    // renameError, and the cleanup below reuses that code so a failed remove does not throw
    // either.
    if (written && file) std::filesystem::rename(temporary, output, renameError);
    if (!written || !file || renameError) {
        std::filesystem::remove(temporary, renameError);
        std::fprintf(stderr, "%s: cannot be written\n", output.c_str());
        return 1;
    }
    return 0;
}

}  // namespace qm::quillkit
