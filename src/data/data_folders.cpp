/*
 * Makes sure the project's "data" folder exists, offering to copy it from "default", and creates
 * the fixed list of folders the program writes into. EnsureDataFolder checks "data" first, then
 * asks and copies into a temporary folder beside it. That folder is renamed into place only after
 * the recursive copy succeeded. CreateProjectFolders makes each listed folder on its own, and the
 * list order puts every parent before its children.
 */
#include "data/data_folders.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "data/game_path.h"
#include "data/project_paths.h"
#include "platform/text_encoding.h"
#include "report/boxes.h"
#include "report/log.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

// Each parent comes before its children because create_directory makes a single level. For
// example, "data\\stg4" must precede "data\\stg4\\old_ver".
constexpr const char* kProjectFolders[] = {
    "user_data",        "user_data\\story", "user_data\\challenge", "user_data\\free", "user_data\\rpl4",
    "data",             "data\\database",   "data\\stg4",           "data\\stg4\\old_ver", "data\\work",
    "data\\plt4",       "bmp",              "bmp\\back",            "bmp\\chara_sp",   "bmp\\effect",
    "bmp\\picture",     "bmp\\sword",       "bmp\\convert",         "bmp\\plt",        "bmp\\hbt",
    "wave",             "bgm",
};

// The copy is built here, beside "data", and only renamed to "data" once
// it is whole. A leftover from a killed run is thrown away first.
constexpr char kIncompleteData[] = "data.incomplete";

bool IsFolder(const std::optional<fs::path>& path) {
    // The error_code overload makes a missing or unreadable path report false instead of throwing;
    // an empty optional is false as well.
    std::error_code error;
    return path && fs::is_directory(*path, error);
}

bool CopyDefaultData(const fs::path& source, const fs::path& destination) {
    std::error_code error;
    fs::remove_all(kIncompleteData, error);
    // A leftover that cannot be removed stops the copy before it starts, so a stale partial tree
    // is never renamed to "data".
    if (error) return false;
    fs::copy(source, kIncompleteData, fs::copy_options::recursive, error);
    if (!error) fs::rename(kIncompleteData, destination, error);
    if (!error) return true;
    // The partial copy is removed after any failed copy or rename. The error is reused here, so
    // the removal's own outcome is ignored and false is returned either way.
    fs::remove_all(kIncompleteData, error);
    return false;
}

bool MakeDataFromDefault() {
    std::optional<fs::path> source = ResolveGamePath(paths::kDefault, PathSource::Program);
    if (!IsFolder(source)) return false;
    BoxAnswer answer = ShowBox(Utf8ToCp932("データが存在しません！デフォルトデータを作成しますか？\n"),
                               Utf8ToCp932("デフォルトデータ作成の確認"), BoxButtons::YesNo);
    // Any answer other than Yes, such as closing the box, leaves "data" missing and fails.
    if (answer != BoxAnswer::Yes) return false;
    return CopyDefaultData(*source, *ResolveGamePath(paths::kData, PathSource::Program));
}

}  // namespace

bool EnsureDataFolder() {
    if (IsFolder(ResolveGamePath(paths::kData, PathSource::Program))) return true;
    if (MakeDataFromDefault()) return true;
    LogError("%s",
             Utf8ToCp932("「data」フォルダの作成に失敗…\n「default」フォルダに問題がある可能性があります。").c_str());
    return false;
}

void CreateProjectFolders() {
    for (const char* folder : kProjectFolders) {
        std::error_code ignored;
        if (std::optional<fs::path> path = ResolveGamePath(folder, PathSource::Program))
            fs::create_directory(*path, ignored);
    }
}

}  // namespace qm
