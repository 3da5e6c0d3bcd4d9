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

// The images of the fixed table that must be there: start-up or a scene
// ends when one of them cannot be read.
bool CheckFixedImages() {
    bool ok = true;
    for (const SurfaceDefinition& definition : MakeFixedSurfaceDefinitions()) {
        if (definition.optional || definition.fileName == kBlankFileName) continue;
        auto path = ResolveGamePath(definition.fileName, PathSource::Program);
        if (!path || !std::filesystem::is_regular_file(*path)) {
            std::printf("%s: missing\n", Shown(definition.fileName).c_str());
            ok = false;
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
