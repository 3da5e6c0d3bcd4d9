// Definitions and commands normalise their database references against the
// program's databases; tests load databases of chosen sizes for that.
#pragma once

#include <cstddef>

namespace qm::test {

struct DatabaseSizes {
    size_t animeSets = 8;
    size_t animes = 8;
    size_t bitmaps = 8;
    size_t effects = 8;
    size_t charaEffects = 8;
    size_t screenEffects = 8;
    size_t pictures = 8;
    size_t sounds = 8;
    size_t bgms = 8;
};

// Loads the program's databases with that many entries each (written to a
// temporary folder and read back as the player reads them).
void LoadDatabasesOfSizes(const DatabaseSizes& sizes);

}  // namespace qm::test
