#include "stage_model/world_map_load.h"

#include <string>

#include "data/game_path.h"
#include "platform/text_encoding.h"
#include "report/log.h"

namespace qm {

cEdWorldMap& WorldMap() {
    static cEdWorldMap map;
    return map;
}

bool LoadWorldMap(cEdWorldMap& map, std::string_view gamePath) {
    // Read into a fresh map, which is what the file's absent fields fall
    // back to, so that a failed read leaves nothing half-read behind.
    cEdWorldMap loaded;
    const std::optional<std::filesystem::path> file = ResolveGamePath(gamePath, PathSource::Program);
    if (!file || !loaded.Load(*file)) {
        static const std::string failed = Utf8ToCp932("%s のロードに失敗！");
        LogError(failed.c_str(), std::string(gamePath).c_str());
        return false;
    }
    map = std::move(loaded);
    return true;
}

}  // namespace qm
