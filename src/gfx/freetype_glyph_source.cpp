/*
 * Renders CP932 codes as one-bit glyph cells with FreeType, from a system font file found for a
 * face style. FindFaceFile asks fontconfig first, then tries the package folders.
 * OpenFreeTypeGlyphs opens the file at a pixel height that covers the whole cell. Each code is
 * converted to Unicode through UTF-8, rasterised once, and kept per glyph source. A code with no
 * glyph gives a blank cell, half the height wide for single-byte codes and the full height wide
 * for double-byte ones.
 */
#include "gfx/freetype_glyph_source.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <filesystem>
#include <unordered_map>

#include "platform/text_encoding.h"
#include "report/log.h"

namespace qm {

namespace {

// Indexed by FaceStyle as a number, so the entries must keep the order of that enum's members.
constexpr std::array<FaceFile, 4> kFaceFiles = {{
    {"IPAGothic", "ipag.ttf", "ipafont-gothic", "fonts-ipafont-gothic"},
    {"IPAPGothic", "ipagp.ttf", "ipafont-gothic", "fonts-ipafont-gothic"},
    {"IPAMincho", "ipam.ttf", "ipafont-mincho", "fonts-ipafont-mincho"},
    {"IPAPMincho", "ipamp.ttf", "ipafont-mincho", "fonts-ipafont-mincho"},
}};

// Where the packages put the files, for a system without fontconfig's
// cache: this release's folder, then that of older releases.
constexpr std::array<const char*, 2> kPackageFolders = {"/usr/share/fonts/opentype/", "/usr/share/fonts/truetype/"};

std::optional<std::string> AskFontconfig(const FaceFile& face) {
    // Takes the file of the first font listed for the exact family; fontconfig failures or no
    // match give nothing, and every object made here is freed.
    if (!FcInit()) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.family));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    // A list, not a match: a match would offer any other face in its place.
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    std::optional<std::string> file;
    FcChar8* path = nullptr;
    if (fonts && fonts->nfont > 0 && FcPatternGetString(fonts->fonts[0], FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return file;
}

// The first code point of a UTF-8 text; 0 when it is empty.
char32_t FirstCodePoint(const std::string& utf8) {
    if (utf8.empty()) return 0;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    // The sequence length comes from the lead byte, e.g. E3 81 82 has length 3, gives 0xE3 & 0x0F
    // = 3, then 0xC1, then 0x3042. A truncated sequence gives 0.
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (static_cast<int>(utf8.size()) < length) return 0;
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) value = value << 6 | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    return value;
}

char32_t UnicodeOf(uint16_t code) {
    std::string cp932;
    // Double-byte codes hold the lead byte in their high byte, which goes first.
    if (code > 0xFF) cp932 += static_cast<char>(code >> 8);
    cp932 += static_cast<char>(code & 0xFF);
    return FirstCodePoint(Cp932ToUtf8(cp932));
}

class FreeTypeGlyphs final : public GlyphSource {
public:
    ~FreeTypeGlyphs() override {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }

    bool Open(const std::string& file, int height) {
        height_ = height;
        // Both steps must succeed; the destructor frees whichever of them did.
        if (FT_Init_FreeType(&library_) != 0 || FT_New_Face(library_, file.c_str(), 0, &face_) != 0) return false;
        // The height covers the whole cell, ascent and descent, so a 16-dot
        // font fills 16 rows as the games were laid out for.
        FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_REAL_DIM, 0, static_cast<FT_Long>(height) * 64, 0, 0};
        if (FT_Request_Size(face_, &request) != 0) return false;
        // The ascender rounded from 26.6 to whole pixels; glyph rows are placed below this
        // baseline.
        baseline_ = static_cast<int>((face_->size->metrics.ascender + 32) >> 6);
        return true;
    }

    GlyphCell Render(uint16_t code) override {
        // Text drawn without a glyph cache asks for the same characters
        // every frame; each is rasterised once.
        auto found = rendered_.find(code);
        // The map grows with each new code and is never trimmed.
        if (found == rendered_.end()) found = rendered_.emplace(code, Rasterise(code)).first;
        return found->second;
    }

private:
    GlyphCell Rasterise(uint16_t code) {
        GlyphCell cell;
        cell.height = height_;
        // The default widths are used for blank cells when no glyph can be loaded.
        cell.width = code > 0xFF ? height_ : height_ / 2;
        const char32_t unicode = UnicodeOf(code);
        // Control codes and U+FFFD, which a failed conversion yields, are drawn blank rather than
        // looked up.
        const FT_UInt index = unicode < 0x20 || unicode == 0xFFFD ? 0 : FT_Get_Char_Index(face_, unicode);
        if (index == 0 || FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) {
            cell.ink.assign(static_cast<size_t>(cell.width) * static_cast<size_t>(cell.height), 0);
            return cell;
        }
        const FT_GlyphSlot slot = face_->glyph;
        // A loaded glyph's cell is as wide as its rounded advance.
        cell.width = static_cast<int>((slot->advance.x + 32) >> 6);
        cell.ink.assign(static_cast<size_t>(cell.width) * static_cast<size_t>(cell.height), 0);
        const FT_Bitmap& bitmap = slot->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            // Bitmap rows go below the baseline by bitmap_top; rows and columns outside the cell
            // are dropped.
            const int y = baseline_ - slot->bitmap_top + static_cast<int>(row);
            if (y < 0 || y >= cell.height) continue;
            const unsigned char* bits = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const int x = slot->bitmap_left + static_cast<int>(column);
                if (x < 0 || x >= cell.width) continue;
                // Embedded grey bitmaps are cut at half strength.
                const bool ink = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (bits[column / 8] >> (7 - column % 8)) & 1
                                                                          : bits[column] >= 128;
                if (ink) cell.ink[static_cast<size_t>(y) * static_cast<size_t>(cell.width) + x] = 1;
            }
        }
        return cell;
    }

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    int height_ = 0;
    int baseline_ = 0;
    std::unordered_map<uint16_t, GlyphCell> rendered_;
};

}  // namespace

const FaceFile& FaceFileOf(FaceStyle style) { return kFaceFiles[static_cast<size_t>(style)]; }

std::optional<std::string> FindFaceFile(FaceStyle style) {
    const FaceFile& face = FaceFileOf(style);
    if (std::optional<std::string> file = AskFontconfig(face)) return file;
    // The error_code form keeps filesystem errors from throwing; a failed check just moves to the
    // next folder.
    std::error_code error;
    for (const char* folder : kPackageFolders) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / face.folder / face.fileName;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate.string();
    }
    return std::nullopt;
}

std::unique_ptr<GlyphSource> OpenFreeTypeGlyphs(const std::string& faceName, int height) {
    const FaceStyle style = StyleOfFace(faceName);
    const FaceFile& face = FaceFileOf(style);
    std::optional<std::string> file = FindFaceFile(style);
    // A missing file logs its name and the package to install and gives no glyph source; a file
    // that will not open logs its path.
    if (!file) {
        LogError(Utf8ToCp932("フォント %s が見つかりません。パッケージ %s をインストールしてください。").c_str(),
                 face.fileName, face.package);
        return nullptr;
    }
    auto glyphs = std::make_unique<FreeTypeGlyphs>();
    if (!glyphs->Open(*file, height)) {
        LogError(Utf8ToCp932("フォント %s を開けません。").c_str(), file->c_str());
        return nullptr;
    }
    return glyphs;
}

}  // namespace qm
