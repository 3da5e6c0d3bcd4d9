/*
 * Gives the option record its defaults, its field table and its range rules, and loads it from a
 * file. LoadOptions reads into a fresh cOption and moves it over the caller's record only when the
 * read was neither damaged nor short, so a failed load leaves the current options untouched.
 */
#include "data/options.h"

#include <algorithm>

#include "data/cp932_text.h"
#include "data/record_stream.h"

namespace qm {

cOption::cOption() {
    // Clear runs first; the assignments after it put the defaults back over whatever it left.
    Clear();
    PaletteVariant = 0;
    MusicOn = 1;
    SeVolume = 7;
    RankingMode = kRankingManualAsk;
    FixedName = "aaa";
}

const Layout& cOption::GetLayout() const {
    using C = cOption;
    static const Layout layout{{
        Fixed<&C::PaletteVariant>("PaletteVariant"),
        Fixed<&C::MusicOn>("MusicOn"),
        Fixed<&C::SeVolume>("SeVolume"),
        Fixed<&C::RankingMode>("RankingMode"),
        Text<&C::FixedName>("FixedName"),
    }};
    return layout;
}

void cOption::Normalise() {
    PaletteVariant = std::clamp(PaletteVariant, 0, kMaxPaletteVariant);
    // Any nonzero value, for example 5 or -1, becomes 1.
    MusicOn = MusicOn != 0 ? 1 : 0;
    SeVolume = std::clamp(SeVolume, 0, kMaxEffectVolumeStep);
    RankingMode = std::clamp(RankingMode, 0, kMaxRankingMode);
    FixedName = FirstCharacters(FixedName, kRegisteredNameCharacters);
}

cOption& Options() {
    static cOption options;
    return options;
}

bool LoadOptions(cOption& options, const std::filesystem::path& file) {
    // Read whole: a file cut short would read its missing values as zeros.
    std::optional<RecordReader> in = OpenForRead(file);
    if (!in) return false;
    cOption loaded;
    // Read runs Normalise, so loaded values already lie in their ranges before they reach the
    // caller.
    loaded.Read(*in);
    if (in->Damaged() || in->ReadPastEnd()) return false;
    options = std::move(loaded);
    return true;
}

}  // namespace qm
