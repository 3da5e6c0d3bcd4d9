#include "app/dialogs.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "data/cp932_text.h"
#include "data/game_path.h"
#include "data/game_path_text.h"
#include "data/options.h"
#include "data/project_paths.h"
#include "data/project_settings.h"
#include "gfx/font_faces.h"
#include "gfx/freetype_glyph_source.h"
#include "gfx/text_walk.h"
#include "platform/text_encoding.h"

namespace qm {

namespace {
constexpr char kStageFolder[] = "data\\stg4\\";
constexpr int kDialogTextHeight = 16;

// "name.stg4_NNN" and the like: any revision of a stage file.
bool IsStageFileName(const std::string& name) {
    const std::string lower = FoldAsciiCase(name);
    const size_t extension = lower.rfind(".stg4_");
    return extension != std::string::npos && extension > 0;
}
}  // namespace

void ShowNameDialog(Port& port, NameDialogRequest& request, bool english, const std::function<void()>& serve) {
    const std::string title = "登録名(3文字まで)";
    const std::string label = english ? "     Name" : "登録名";
    std::optional<std::string> name =
        port.EnterText(title, label, Cp932ToUtf8(request.name), kRegisteredNameCharacters, serve);
    request.entered = name.has_value();
    if (name) request.name = FirstCharacters(Utf8ToCp932(*name), kRegisteredNameCharacters);
}

std::vector<std::string> StageFilesToChoose() {
    std::vector<std::string> names;
    const std::optional<std::filesystem::path> folder = ResolveGamePath(kStageFolder, PathSource::Program);
    std::error_code error;
    if (!folder || !std::filesystem::is_directory(*folder, error)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(*folder, error)) {
        const std::string name = GamePathOf(entry.path().filename());
        if (entry.is_regular_file(error) && IsStageFileName(name)) names.push_back(Cp932ToUtf8(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

void ShowStageFileDialog(Port& port, FileDialogRequest& request, bool english, const std::function<void()>& serve) {
    const std::string title = english ? "load stage file" : "ステージファイルの読み込み";
    std::optional<std::string> file = port.ChooseFile(title, StageFilesToChoose(), serve);
    request.chosen = file.has_value();
    if (file) request.file = kStageFolder + Utf8ToCp932(*file);
}

DialogTextRenderer GameDialogText() {
    // Opened on first use, on the window thread that draws the dialogs.
    auto glyphs = std::make_shared<std::unique_ptr<GlyphSource>>();
    return [glyphs](const std::string& utf8) {
        TextBitmap bitmap;
        if (!*glyphs) *glyphs = OpenFreeTypeGlyphs(FontFaceName(kDefaultFontIndex), kDialogTextHeight);
        if (!*glyphs) return bitmap;
        std::vector<GlyphCell> cells;
        const std::string cp932 = Utf8ToCp932(utf8);
        TextWalker walker(cp932);
        for (TextCharacter character; walker.Next(character);) {
            cells.push_back((*glyphs)->Render(character.code));
            bitmap.width += cells.back().width;
            bitmap.height = std::max(bitmap.height, cells.back().height);
        }
        bitmap.ink.assign(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height), 0);
        int left = 0;
        for (const GlyphCell& cell : cells) {
            for (int y = 0; y < cell.height; ++y)
                for (int x = 0; x < cell.width; ++x)
                    if (cell.InkAt(x, y)) bitmap.ink[static_cast<size_t>(y * bitmap.width + left + x)] = 1;
            left += cell.width;
        }
        return bitmap;
    };
}

}  // namespace qm
