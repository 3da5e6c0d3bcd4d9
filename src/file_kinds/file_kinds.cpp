/*
 * Holds the fixed table of record file kinds and the two lookups over it. Each entry pairs a kind
 * name with a factory for its root record. It also has either one fixed file name or a test over
 * the lower-cased file name, for kinds that span many files. FindKindForFile lowers the file name
 * once and returns the first entry, in table order, that accepts it; FindKindByName compares names
 * exactly, case included. The table is built on first use and lives as a function static, so the
 * pointers the lookups return stay valid.
 */
#include "file_kinds/file_kinds.h"

#include <algorithm>
#include <cctype>

#include "data/databases/anime.h"
#include "data/databases/bitmap.h"
#include "data/databases/database_file.h"
#include "data/databases/effects.h"
#include "data/databases/media.h"
#include "data/databases/sword.h"
#include "data/options.h"
#include "data/project_settings.h"
#include "progress/progress.h"
#include "progress/ranking.h"
#include "replay/replay_file.h"
#include "stage_model/common_palette.h"
#include "stage_model/stage.h"
#include "stage_model/world_map.h"

namespace qm {

namespace {
// One factory is instantiated per root class; its address fills FileKind::create.
template <class Root>
std::unique_ptr<cRecord> Make() {
    return std::make_unique<Root>();
}

// For kinds with one fixed file name; the matches test stays null.
template <class Root>
FileKind Named(const char* kind, const char* fileName) {
    return {kind, &Make<Root>, fileName};
}

// Stage files: "<name>.stg4_<three digits>", every revision.
bool IsStageFile(const std::string& lowerCaseName) {
    static const std::string extension = ".stg4_";
    // Worked: "a.stg4_012" has length 10, so digits is 7, the extension is compared at 1..6 and
    // "012" at 7..9; a name with nothing before ".stg4_" also passes.
    if (lowerCaseName.size() < extension.size() + 3) return false;
    const size_t digits = lowerCaseName.size() - 3;
    return lowerCaseName.compare(digits - extension.size(), extension.size(), extension) == 0 &&
           std::all_of(lowerCaseName.begin() + static_cast<std::ptrdiff_t>(digits), lowerCaseName.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// Story save slots: "story01.dat" to "story99.dat".
bool IsStorySlot(const std::string& lowerCaseName) {
    // Length 11 fixes the shape: "story" at 0..4, two digits at 5..6 and ".dat" at 7..10.
    return lowerCaseName.size() == 11 && lowerCaseName.starts_with("story") && lowerCaseName.ends_with(".dat") &&
           std::isdigit(static_cast<unsigned char>(lowerCaseName[5])) &&
           std::isdigit(static_cast<unsigned char>(lowerCaseName[6]));
}

// Replays: "<name>.rpl4_<version>".
bool IsReplay(const std::string& lowerCaseName) {
    // Only the last dot counts. compare stops at the string's end, so a shorter tail such as
    // ".rpl" does not equal the six-character extension; nothing after the underscore is checked.
    const size_t dot = lowerCaseName.rfind('.');
    return dot != std::string::npos && lowerCaseName.compare(dot, 6, ".rpl4_") == 0;
}

// Rankings: "<stage base>rkg", one per stage and mode.
bool IsRanking(const std::string& lowerCaseName) { return lowerCaseName.ends_with(".rkg"); }

// Each byte goes through unsigned char, so negative char values never reach std::tolower.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
}  // namespace

const std::vector<FileKind>& FileKinds() {
    // FindKindForFile takes the first match in this order. "Story" and "Challenge" build the same
    // cProgress root and differ only in how their files are recognised.
    static const std::vector<FileKind> kinds = {
        Named<cDatabaseFile<cDbAnimeSet>>("AnimeSet", "animeset.dat"),
        Named<cDatabaseFile<cDbAnime>>("Anime", "anime.dat"),
        Named<cDatabaseFile<cDbBitmap>>("Bmp_CharaExc", "bmp_charaexc.dat"),
        Named<cSwordTypeFile>("SwordType", "swordtype.dat"),
        Named<cDatabaseFile<cDbEffect>>("Effect", "effect.dat"),
        Named<cDatabaseFile<cDbCharaEffect>>("CharaEffect", "charaeffect.dat"),
        Named<cDatabaseFile<cDbScreenEffect>>("ScrEffect", "screffect.dat"),
        Named<cDatabaseFile<cDbPicture>>("Picture", "picture.dat"),
        Named<cDatabaseFile<cDbSound>>("Sound", "sound.dat"),
        Named<cDatabaseFile<cDbBgm>>("Bgm", "bgm.dat"),
        Named<cProjectSettings>("System", "System.dat"),
        Named<cEdWorldMap>("WorldMap", "WorldMap.dat"),
        Named<cCommonPalette>("CommonPalette", "CommonPalette.cplt4"),
        {"Stage", &Make<cEdStage>, nullptr, &IsStageFile},
        {"Story", &Make<cProgress>, nullptr, &IsStorySlot},
        Named<cProgress>("Challenge", "Challenge.dat"),
        {"Ranking", &Make<cRanking>, nullptr, &IsRanking},
        {"Replay", &Make<cReplayFile>, nullptr, &IsReplay},
        Named<cOption>("Option", "Option.dat"),
    };
    return kinds;
}

const FileKind* FindKindByName(const std::string& kind) {
    // The comparison is exact and case-sensitive, e.g. "anime" does not find "Anime".
    for (const FileKind& entry : FileKinds())
        if (kind == entry.kind) return &entry;
    return nullptr;
}

const FileKind* FindKindForFile(const std::filesystem::path& path) {
    std::string name = Lower(path.filename().string());
    for (const FileKind& entry : FileKinds()) {
        // Fixed-name entries compare against their own lowered fileName, so "System.dat" matches
        // "system.dat"; the others ask their test. Every entry in the table sets one of the two.
        if (entry.fileName ? name == Lower(entry.fileName) : entry.matches(name)) return &entry;
    }
    return nullptr;
}

}  // namespace qm
