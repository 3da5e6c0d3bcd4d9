#include "quillkit/project_context.h"

#include "data/databases/databases.h"
#include "data/game_path.h"
#include "data/project_paths.h"
#include "stage_model/common_palette.h"

namespace qm::quillkit {

void LoadProjectContext() {
    LoadDatabases([](const std::string& name) {
        return ResolveGamePath(name, PathSource::Program).value_or(std::filesystem::path());
    });
    // The editing tool's test-play flows are kept: the tool shows files as
    // they are.
    LoadCommonPalette(CommonPalette(), paths::kCommonPalette, true);
}

}  // namespace qm::quillkit
