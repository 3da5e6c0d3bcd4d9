/*
 * Loads and saves the start-up dialog's choices as a record whose layout names its two fields, and
 * gives freshly built defaults when the path cannot be resolved or the file cannot be read.
 */
#include "app/boot_file.h"

#include <optional>

#include "data/game_path.h"
#include "data/project_paths.h"

namespace qm {

cBootChoices::cBootChoices() {
    Clear();
    // Set after Clear(), so DrawingMode starts at 1 whatever Clear() leaves in it.
    DrawingMode = 1;
}

const Layout& cBootChoices::GetLayout() const {
    static const Layout layout{{
        Fixed<&cBootChoices::DrawingMode>("DrawingMode"),
        Fixed<&cBootChoices::DontAsk>("DontAsk"),
    }};
    return layout;
}

cBootChoices LoadBootChoices() {
    // Read into a copy: a damaged file must not leave half its values.
    cBootChoices read;
    std::optional<std::filesystem::path> path = ResolveGamePath(paths::kBootChoices, PathSource::Program);
    if (path && read.Load(*path)) return read;
    return cBootChoices();
}

bool SaveBootChoices(const cBootChoices& choices) {
    std::optional<std::filesystem::path> path = ResolveGamePath(paths::kBootChoices, PathSource::Program);
    return path && choices.Save(*path);
}

}  // namespace qm
