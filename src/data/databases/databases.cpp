/*
 * Holds the program's single set of databases and loads them from disk. LoadDatabases reads all
 * ten files into a local Databases and moves it into g_databases only when every file loaded.
 * Readers of GetDatabases therefore never see a partly loaded set.
 */
#include "data/databases/databases.h"

#include <utility>

#include "data/version_state.h"
#include "platform/text_encoding.h"
#include "report/log.h"

namespace qm {

namespace {
Databases g_databases;

// One failure, reported by the name the project knows the file by.
void ReportLoadFailure(const std::string& projectName) {
    // Each message is converted once on first use; its %s takes the project name.
    static const std::string failed = Utf8ToCp932("%s の読み込みに失敗しました！");
    static const std::string tooNew = Utf8ToCp932(
        "%s の読み込みに失敗しました！\n実行ファイル(.exe)より上位のバージョンのファイルは使用できません。");
    // The longer message, naming a too-new file, is chosen when FileTooNew reports that case.
    LogError(FileTooNew() ? tooNew.c_str() : failed.c_str(), projectName.c_str());
}
}  // namespace

bool Databases::Load(const PathResolver& resolve) {
    const std::pair<const char*, cRecord*> files[] = {
        {"data\\database\\AnimeSet.dat", &animeSets_},
        {"data\\database\\Anime.dat", &animes_},
        {"data\\database\\Bmp_CharaExc.dat", &bitmaps_},
        {"data\\database\\SwordType.dat", &swordTypes_},
        {"data\\database\\Effect.dat", &effects_},
        {"data\\database\\CharaEffect.dat", &charaEffects_},
        {"data\\database\\ScrEffect.dat", &screenEffects_},
        {"data\\database\\Picture.dat", &pictures_},
        {"data\\database\\Sound.dat", &sounds_},
        {"data\\database\\Bgm.dat", &bgms_},
    };
    for (const auto& [projectName, file] : files) {
        // The resolver turns the project name into the file to open, but the report shows the
        // project name, not that path.
        if (!file->Load(resolve(projectName))) {
            ReportLoadFailure(projectName);
            return false;
        }
    }
    return true;
}

bool LoadDatabases(const PathResolver& resolve) {
    Databases loaded;
    if (!loaded.Load(resolve)) return false;
    g_databases = std::move(loaded);
    return true;
}

const Databases& GetDatabases() { return g_databases; }

}  // namespace qm
