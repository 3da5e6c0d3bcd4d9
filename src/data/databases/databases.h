// The ten databases of a project, loaded once at start-up and read-only for
// the rest of the program. Stage data refers to their entries by index, with
// 0 meaning "nothing".
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/databases/anime.h"
#include "data/databases/bitmap.h"
#include "data/databases/database_file.h"
#include "data/databases/effects.h"
#include "data/databases/media.h"
#include "data/databases/sword.h"

namespace qm {

// Turns a project name such as "data\\database\\Sound.dat" into the file to
// open.
using PathResolver = std::function<std::filesystem::path(const std::string& projectName)>;

class Databases {
public:
    const std::vector<cDbAnimeSet>& AnimeSets() const { return animeSets_.entries; }
    const std::vector<cDbAnime>& Animes() const { return animes_.entries; }
    const std::vector<cDbBitmap>& Bitmaps() const { return bitmaps_.entries; }
    const std::vector<cDbSwordType>& SwordTypes() const { return swordTypes_.entries; }
    const std::vector<cDbEffect>& Effects() const { return effects_.entries; }
    const std::vector<cDbCharaEffect>& CharaEffects() const { return charaEffects_.entries; }
    const std::vector<cDbScreenEffect>& ScreenEffects() const { return screenEffects_.entries; }
    const std::vector<cDbPicture>& Pictures() const { return pictures_.entries; }
    const std::vector<cDbSound>& Sounds() const { return sounds_.entries; }
    const std::vector<cDbBgm>& Bgms() const { return bgms_.entries; }

private:
    friend bool LoadDatabases(const PathResolver& resolve);

    // Reads the ten files in their fixed order into a fresh object (a list
    // read over an existing one would keep entries an empty file lacks) and
    // stops at the first that fails, after reporting it by its project name.
    bool Load(const PathResolver& resolve);

    cDatabaseFile<cDbAnimeSet> animeSets_;
    cDatabaseFile<cDbAnime> animes_;
    cDatabaseFile<cDbBitmap> bitmaps_;
    cSwordTypeFile swordTypes_;
    cDatabaseFile<cDbEffect> effects_;
    cDatabaseFile<cDbCharaEffect> charaEffects_;
    cDatabaseFile<cDbScreenEffect> screenEffects_;
    cDatabaseFile<cDbPicture> pictures_;
    cDatabaseFile<cDbSound> sounds_;
    cDatabaseFile<cDbBgm> bgms_;
};

// Loads the program's databases. They change only when every file loaded;
// after a failure they stay as they were.
bool LoadDatabases(const PathResolver& resolve);
const Databases& GetDatabases();

}  // namespace qm
