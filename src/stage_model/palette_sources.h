// The palette lists a definition inherits from and checks its references
// against: the common palette and the current stage's palette. A list that
// is not known where the definition is resolved (the stage palette while
// the common palette loads) is null; inheritance from it and checks
// against it are left for when it is known.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace qm {

class cEdBlock;
class cEdChara;
class cEdItem;

// Values of a definition's inheritFrom and of an item floor's itemKind.
enum PaletteChoice : uint8_t { kNoPalette = 0, kCommonPalette = 1, kStagePalette = 2 };

struct PaletteLists {
    const std::vector<cEdBlock>* blocks = nullptr;
    const std::vector<cEdChara>* charas = nullptr;
    const std::vector<cEdItem>* items = nullptr;

    template <class Definition>
    const std::vector<Definition>* Of() const {
        if constexpr (std::is_same_v<Definition, cEdBlock>) return blocks;
        else if constexpr (std::is_same_v<Definition, cEdChara>) return charas;
        else return items;
    }
};

struct PaletteSources {
    PaletteLists common;
    PaletteLists stage;

    // The list of `choice` (1 common, 2 stage); null for any other choice
    // or an unknown list.
    template <class Definition>
    const std::vector<Definition>* ListOf(uint8_t choice) const {
        if (choice == kCommonPalette) return common.Of<Definition>();
        if (choice == kStagePalette) return stage.Of<Definition>();
        return nullptr;
    }
};

// Entry 0 of a palette list is the "none" entry and entry 1 is where the
// editing tool's lists begin; a list stored shorter is padded with new
// entries so that both exist.
constexpr size_t kLeastPaletteEntries = 2;

template <class Definition>
void PadPaletteList(std::vector<Definition>& list) {
    if (list.size() < kLeastPaletteEntries) list.resize(kLeastPaletteEntries);
}

}  // namespace qm
