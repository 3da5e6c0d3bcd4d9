// The world map of the running game and its loading at start-up.
#pragma once

#include <string_view>

#include "stage_model/world_map.h"

namespace qm {

// The one world map of the process: a new project's map until start-up
// loads the game's.
cEdWorldMap& WorldMap();

// Reads the map file at `gamePath` (e.g. "data\\WorldMap.dat") into `map`.
// A missing, too new or damaged file, or one whose grid sizes disagree, is
// reported as "<gamePath> のロードに失敗！" and leaves `map` as it was.
bool LoadWorldMap(cEdWorldMap& map, std::string_view gamePath);

}  // namespace qm
