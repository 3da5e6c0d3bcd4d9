// The user's options ("user_data\Option.dat"): the palette variant of the
// 8-bit display, the music switch, the sound-effect volume step, how a
// stage clear registers in the rankings and the fixed registration name.
// Start-up reads them, the options scene changes and writes them, and the
// stage's results read the ranking choices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "data/record.h"

namespace qm {

// How a clear registers in the rankings: manual modes with F3 during the
// clear, automatic ones when the clear is closed with the decide key; the
// name is asked for or the fixed one taken.
enum RankingMode : int32_t {
    kRankingManualAsk = 0,
    kRankingManualFixed = 1,
    kRankingAutomaticAsk = 2,
    kRankingAutomaticFixed = 3,
};
constexpr bool IsManualRanking(int32_t mode) { return mode == kRankingManualAsk || mode == kRankingManualFixed; }
constexpr bool AsksForName(int32_t mode) { return mode == kRankingManualAsk || mode == kRankingAutomaticAsk; }

inline constexpr int32_t kMaxPaletteVariant = 23;
inline constexpr int32_t kMaxEffectVolumeStep = 10;
inline constexpr int32_t kMaxRankingMode = 3;
// A name registered in the rankings has at most this many characters.
inline constexpr size_t kRegisteredNameCharacters = 3;

class cOption : public cRecord {
public:
    int32_t PaletteVariant = 0;
    int32_t MusicOn = 1;
    int32_t SeVolume = 7;
    int32_t RankingMode = kRankingManualAsk;
    std::string FixedName;  // CP932, at most three characters

    cOption();
    const Layout& GetLayout() const override;

protected:
    // The values index tables (variants, volume steps, mode texts): a file
    // from elsewhere is brought into their ranges.
    void Normalise() override;
};

// The options of the running game: the defaults until start-up reads the
// file.
cOption& Options();

// Reads the options; a missing or unreadable file leaves them as they were.
bool LoadOptions(cOption& options, const std::filesystem::path& file);

}  // namespace qm
