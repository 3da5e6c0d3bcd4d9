// The progress tests run against the running game's project settings and
// world map; each test starts from a new project's.
#pragma once

#include "data/project_settings.h"
#include "stage_model/world_map_load.h"

namespace qm::test {

inline void FreshGame() {
    ProjectSettings() = cProjectSettings();
    WorldMap() = cEdWorldMap();
}

}  // namespace qm::test
