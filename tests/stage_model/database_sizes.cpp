/*
 * Writes every database file the loader reads into a temporary folder, each with the entry count
 * asked for, then loads them through LoadDatabases. A path mapper sends each requested name to
 * that folder. The folder is removed before the load result is checked, so the files never outlive
 * the call. The sword type file always gets exactly one entry, whatever the sizes say.
 */
#include "stage_model/database_sizes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "data/databases/databases.h"

namespace qm::test {

namespace {
template <class File>
void SaveWithEntries(const std::filesystem::path& path, size_t count) {
    // The entries are default-constructed. A failed save ends only this helper, because gtest's
    // ASSERT_ returns from the current function.
    File file;
    file.entries.resize(count);
    ASSERT_TRUE(file.Save(path)) << path;
}
}  // namespace

void LoadDatabasesOfSizes(const DatabaseSizes& sizes) {
    // The process id in the name keeps test processes that run at the same time from writing into
    // each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("qm_databases_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    SaveWithEntries<cDatabaseFile<cDbAnimeSet>>(folder / "AnimeSet.dat", sizes.animeSets);
    SaveWithEntries<cDatabaseFile<cDbAnime>>(folder / "Anime.dat", sizes.animes);
    SaveWithEntries<cDatabaseFile<cDbBitmap>>(folder / "Bmp_CharaExc.dat", sizes.bitmaps);
    SaveWithEntries<cSwordTypeFile>(folder / "SwordType.dat", 1);
    SaveWithEntries<cDatabaseFile<cDbEffect>>(folder / "Effect.dat", sizes.effects);
    SaveWithEntries<cDatabaseFile<cDbCharaEffect>>(folder / "CharaEffect.dat", sizes.charaEffects);
    SaveWithEntries<cDatabaseFile<cDbScreenEffect>>(folder / "ScrEffect.dat", sizes.screenEffects);
    SaveWithEntries<cDatabaseFile<cDbPicture>>(folder / "Picture.dat", sizes.pictures);
    SaveWithEntries<cDatabaseFile<cDbSound>>(folder / "Sound.dat", sizes.sounds);
    SaveWithEntries<cDatabaseFile<cDbBgm>>(folder / "Bgm.dat", sizes.bgms);
    // The mapper keeps the text after the last backslash, so "x\\Anime.dat" maps to
    // folder/"Anime.dat". With no backslash, rfind gives npos, npos + 1 wraps to 0, and the whole
    // name is used.
    const bool loaded = LoadDatabases([&](const std::string& projectName) {
        return folder / projectName.substr(projectName.rfind('\\') + 1);
    });
    // Removal comes before the assertion so that a failed load still leaves no folder behind.
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(loaded);
}

}  // namespace qm::test
