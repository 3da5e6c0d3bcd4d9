#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "file_kinds/file_kinds.h"
#include "data/game_path.h"
#include "data/project_paths.h"
#include "data/record_stream.h"
#include "data/version_state.h"
#include "gfx/bitmap_file.h"
#include "gfx/images/fixed_surfaces.h"
#include "quillkit/commands.h"
#include "quillkit/project_context.h"
#include "stage_model/stage.h"
#include "stage_model/stage_trailer.h"

namespace qm::quillkit {

namespace {
// The files the player loads at start-up, in its order.
const char* const kStartUpFiles[] = {
    paths::kAnimeSetDatabase, paths::kAnimeDatabase,         paths::kCharaExceptionDatabase,
    paths::kSwordTypeDatabase, paths::kEffectDatabase,       paths::kCharaEffectDatabase,
    paths::kScreenEffectDatabase, paths::kPictureDatabase,   paths::kSoundDatabase,
    paths::kBgmDatabase,      paths::kProjectSettings,      paths::kWorldMap,
    paths::kCommonPalette,
};

std::string Shown(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

// The images of the fixed table. A required one that cannot be read ends
// start-up or a scene: an error. An optional one is left empty: a warning,
// once per file. The world map and the stages name the background images
// they use themselves, so the table's own names for them are not looked at.
bool CheckFixedImages() {
    bool ok = true;
    std::set<std::string> warned;
    const FixedSurfaceDefinitions definitions = MakeFixedSurfaceDefinitions();
    for (size_t index = 0; index < definitions.size(); ++index) {
        const SurfaceDefinition& definition = definitions[index];
        if (definition.fileName == kBlankFileName) continue;
        if (index >= size_t{fixed::kWorldBackImage} && index < size_t{fixed::kFirstBackgroundLayer + kBackgroundLayers})
            continue;
        auto path = ResolveGamePath(definition.fileName, PathSource::Program);
        if (!path || !std::filesystem::is_regular_file(*path)) {
            if (!definition.optional) {
                std::printf("%s: missing\n", Shown(definition.fileName).c_str());
                ok = false;
            } else if (warned.insert(definition.fileName).second) {
                std::printf("warning: %s: missing (optional, left empty)\n", Shown(definition.fileName).c_str());
            }
            continue;
        }
        std::string error;
        if (!LoadBitmapFile(*path, error)) {
            std::printf("%s: damaged: %s\n", path->c_str(), error.c_str());
            ok = false;
        }
    }
    return ok;
}

// What the player refuses in a stage file besides a damaged record: a
// wrong trailer, and a stage that cannot be played for want of a hero.
bool CheckStage(const std::filesystem::path& path, const cRecord& record, bool trailerIntact) {
    if (!trailerIntact) {
        std::printf("%s: damaged: the file does not end with the stage trailer\n", path.c_str());
        return false;
    }
    if (static_cast<const cEdStage&>(record).FindHero() < 0) {
        std::printf("%s: no hero placed\n", path.c_str());
        return false;
    }
    return true;
}

// Loads one file the way the player does; prints what is wrong with it.
bool CheckFile(const std::filesystem::path& path, const FileKind& kind) {
    const bool stage = std::string(kind.kind) == "Stage";
    const bool trailerIntact = !stage || CheckStageTrailer(path) != StageTrailerCheck::Damaged;
    auto in = OpenForRead(path);
    if (!in) {
        std::printf("%s: %s\n", path.c_str(), FileTooNew() ? "newer than this program" : "cannot be read");
        return false;
    }
    auto record = kind.create();
    record->Read(*in);
    if (in->Damaged()) {
        std::printf("%s: damaged: %s\n", path.c_str(), in->DamageReason().c_str());
        return false;
    }
    return !stage || CheckStage(path, *record, trailerIntact);
}
}  // namespace

int Check(const std::string& project) {
    std::error_code error;
    std::filesystem::current_path(project, error);
    if (error) {
        std::printf("%s: cannot open the project folder\n", project.c_str());
        return 1;
    }
    // Definitions and stages are read against these, as in the player.
    LoadProjectContext();
    bool ok = true;
    std::set<std::filesystem::path> checked;
    for (const char* name : kStartUpFiles) {
        auto path = ResolveGamePath(name, PathSource::Program);
        if (!path || !std::filesystem::is_regular_file(*path)) {
            std::printf("%s: missing\n", Shown(name).c_str());
            ok = false;
            continue;
        }
        ok = CheckFile(*path, *FindKindForFile(*path)) && ok;
        checked.insert(std::filesystem::weakly_canonical(*path));
    }
    // Every other record file of the data folder the player may read later.
    if (auto data = ResolveGamePath(paths::kData, PathSource::Program)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(*data, error)) {
            const FileKind* kind = entry.is_regular_file() ? FindKindForFile(entry.path()) : nullptr;
            if (kind && !checked.count(std::filesystem::weakly_canonical(entry.path())))
                ok = CheckFile(entry.path(), *kind) && ok;
        }
    }
    ok = CheckFixedImages() && ok;
    if (ok) std::printf("%s: the project loads\n", project.c_str());
    return ok ? 0 : 1;
}

}  // namespace qm::quillkit
