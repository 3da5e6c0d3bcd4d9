/*
 * Runs the player's name, file-choice and replay-save dialogs on a Port, filling the request each
 * one is given from the port's answer. The port works in UTF-8 while game paths and stored names
 * are CP932, so every value is converted on its way in and out. File lists are read from the
 * game's stage and replay folders; the save dialog proposes a name, completes what was typed into
 * a game path and writes the current or previous attempt. GameDialogText gives a renderer that
 * draws UTF-8 text into a one-byte-per-pixel ink bitmap with the default font, opened lazily.
 */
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
#include "platform/clock.h"
#include "platform/text_encoding.h"
#include "progress/progress.h"
#include "replay/recordings.h"
#include "replay/replay_file.h"
#include "report/boxes.h"
#include "report/log.h"
#include "shell/game.h"
#include "stage_load/stage_load.h"

namespace qm {

namespace {
// Game paths with a trailing backslash, because chosen file names are appended to them directly.
constexpr char kStageFolder[] = "data\\stg4\\";
constexpr char kReplayFolder[] = "user_data\\rpl4\\";
constexpr int kDialogTextHeight = 16;
constexpr size_t kLongestTypedName = 255;
// Story and challenge stages carry a world number into the proposed name.
constexpr int kLastModeWithWorlds = 1;

// "name.stg4_NNN", "name.rpl4_NNN" and the like: any revision.
bool HasExtension(const std::string& name, const char* extensionStart) {
    // Case is folded so "Map.STG4_002" matches: lowered to "map.stg4_002", rfind gives 3, which is
    // above 0, so it counts; a bare ".stg4_002" gives 0 and does not.
    const std::string lower = FoldAsciiCase(name);
    const size_t extension = lower.rfind(extensionStart);
    return extension != std::string::npos && extension > 0;
}
bool IsStageFileName(const std::string& name) { return HasExtension(name, ".stg4_"); }
bool IsReplayFileName(const std::string& name) { return HasExtension(name, ".rpl4_"); }

// The names in a folder of the game that `wanted` takes, sorted (UTF-8).
std::vector<std::string> FilesIn(const char* gameFolder, bool (*wanted)(const std::string&)) {
    std::vector<std::string> names;
    const std::optional<std::filesystem::path> folder = ResolveGamePath(gameFolder, PathSource::Program);
    std::error_code error;
    // A folder that cannot be resolved or is not a directory gives an empty list; the error_code
    // overloads report problems instead of throwing.
    if (!folder || !std::filesystem::is_directory(*folder, error)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(*folder, error)) {
        const std::string name = GamePathOf(entry.path().filename());
        // The filter sees the CP932 game-path name, and only regular files pass, so a folder named
        // like a stage file is not listed; the UTF-8 names are then sorted bytewise.
        if (entry.is_regular_file(error) && wanted(name)) names.push_back(Cp932ToUtf8(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

void ShowNameDialog(Port& port, NameDialogRequest& request, bool english, const std::function<void()>& serve) {
    const std::string title = "登録名(3文字まで)";
    const std::string label = english ? "     Name" : "登録名";
    std::optional<std::string> name =
        port.EnterText(title, label, Cp932ToUtf8(request.name), kRegisteredNameCharacters, serve);
    // On cancel `entered` is false and request.name keeps its old value.
    request.entered = name.has_value();
    // The port's UTF-8 answer is converted back to CP932 and cut again with the same character
    // limit.
    if (name) request.name = FirstCharacters(Utf8ToCp932(*name), kRegisteredNameCharacters);
}

std::vector<std::string> StageFilesToChoose() {
    // The stage dialog lists replay files found in the stage folder as well as stage files.
    return FilesIn(kStageFolder, [](const std::string& name) { return IsStageFileName(name) || IsReplayFileName(name); });
}

std::vector<std::string> ReplayFilesToChoose() { return FilesIn(kReplayFolder, IsReplayFileName); }

void ShowStageFileDialog(Port& port, FileDialogRequest& request, bool english, const std::function<void()>& serve) {
    const std::string title = english ? "load stage file" : "ステージファイルの読み込み";
    std::optional<std::string> file = port.ChooseFile(title, StageFilesToChoose(), serve);
    request.chosen = file.has_value();
    if (file) request.file = kStageFolder + Utf8ToCp932(*file);
}

void ShowReplayFileDialog(Port& port, FileDialogRequest& request, bool english, const std::function<void()>& serve) {
    const std::string title = english ? "load replay file" : "リプレイファイルの読み込み";
    std::optional<std::string> file = port.ChooseFile(title, ReplayFilesToChoose(), serve);
    request.chosen = file.has_value();
    if (file) request.file = kReplayFolder + Utf8ToCp932(*file);
}

std::string ReplaySavePath(const std::string& typedName) {
    std::string name = typedName;
    // A name without any slash goes into the replay folder; one with a slash is kept as a game
    // path.
    if (name.find_first_of("\\/") == std::string::npos) name = kReplayFolder + name;
    const std::string fileName = FileNameOnly(name);
    // Only a file name without a dot gets the extension, e.g. "run1" becomes user_data\rpl4\run1.
    // followed by ReplayExtension(), while "run1.dat" is kept.
    if (fileName.find('.') == std::string::npos) name += "." + ReplayExtension();
    return name;
}

void ShowReplaySaveDialog(Port& port, ReplaySaveRequest& request, bool english, const std::function<void()>& serve) {
    const Attempt& attempt = request.previousAttempt ? Recordings().previous : Recordings().current;
    const cProgress& progress = Progress();
    // Only mode groups 0 and 1 carry the world number into the proposed name; the others pass 0.
    const int32_t world = Game().modeGroup <= kLastModeWithWorlds ? progress.WorldNumber : 0;
    const std::filesystem::path proposal =
        DefaultReplayName(CurrentStageFile(), world, progress.StageNumber, ProcessClock().LocalNow());
    const std::string title = english ? "save replay file" : "リプレイファイルの保存";
    const std::string label = english ? "File name" : "ファイル名";
    const std::string proposed = proposal.empty() ? "" : Cp932ToUtf8(GamePathOf(proposal.filename()));
    std::optional<std::string> typed = port.EnterText(title, label, proposed, kLongestTypedName, serve);
    // Cancel or an empty name returns without touching request.saved.
    if (!typed || typed->empty()) return;
    const std::string name = ReplaySavePath(Utf8ToCp932(*typed));
    const std::optional<std::filesystem::path> path = ResolveGamePath(name, PathSource::Program);
    // A path that cannot be resolved counts as a failed save, like a failed write.
    request.saved = path && SaveReplay(*path, Stage(), attempt.replay, attempt.snapshot);
    if (!request.saved) {
        // Play goes on: only this save is lost.
        Log("the replay %s could not be written", name.c_str());
        ErrorBoxf(Utf8ToCp932("リプレイファイル %s を保存できませんでした！").c_str(), name.c_str());
    }
}

DialogTextRenderer GameDialogText() {
    // Opened on first use, on the window thread that draws the dialogs.
    auto glyphs = std::make_shared<std::unique_ptr<GlyphSource>>();
    return [glyphs](const std::string& utf8) {
        TextBitmap bitmap;
        if (!*glyphs) *glyphs = OpenFreeTypeGlyphs(FontFaceName(kDefaultFontIndex), kDialogTextHeight);
        // If the font cannot be opened, an empty bitmap is returned and opening is tried again on
        // the next call.
        if (!*glyphs) return bitmap;
        std::vector<GlyphCell> cells;
        const std::string cp932 = Utf8ToCp932(utf8);
        TextWalker walker(cp932);
        for (TextCharacter character; walker.Next(character);) {
            cells.push_back((*glyphs)->Render(character.code));
            bitmap.width += cells.back().width;
            // Width is the sum of the glyph widths and height the tallest glyph: cells of 8 x 16
            // and 16 x 14 give 24 x 16.
            bitmap.height = std::max(bitmap.height, cells.back().height);
        }
        // One byte per pixel, row by row with the bitmap width as stride, cleared to 0 before any
        // glyph is copied.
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
