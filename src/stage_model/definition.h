// What the three kinds of definition (blocks, characters, items) share: the
// definition they inherit chosen groups of settings from, the name, the
// appearance conditions, the position of a placed object and the
// inheritance flags, one per group.
//
// Reading a definition upgrades it and repairs what needs no palette; the
// palette or stage that holds it then resolves it against its palettes
// (ApplyInheritance, then Normalise with the sources).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/record.h"
#include "stage_model/condition.h"
#include "stage_model/palette_sources.h"

namespace qm {

// Graphic sheets of graphicKind.
enum GraphicKind : uint8_t {
    kBlockSheet = 0,
    kCharaSheet = 1,
    kItemSheet = 2,
    kShotSheet = 3,
    kDedicatedBitmap = 4,
};

class cEdDefinition : public cRecord {
public:
    uint8_t inheritFrom = kNoPalette;  // a PaletteChoice; any other value inherits from itself
    uint16_t inheritIndex = 0;         // in the source palette's list of the same kind; 0 none
    std::string name;
    uint8_t appearCombination = 0;  // 0 all conditions, 1 any
    uint8_t appearLatch = 0;        // once true, always true
    uint16_t posX = 0;              // block column and row of a placed object
    uint16_t posY = 0;
    // Nonzero: take that group from the source. Kept at its stored length;
    // groups past the class's table do not exist.
    std::vector<uint8_t> inheritFlags;
    // When not empty, the object is present only while they hold.
    std::vector<cEdCond> appearConditions;

protected:
    // Clears the generic fields and the shared nested data, with
    // `groupCount` zero flags.
    void ClearAll(size_t groupCount);
    // Files before 219 counted shot cells from 0.
    static void UpgradeShotCell(uint32_t fileVersion, uint8_t graphicKind, uint16_t& graphicNumber);
};

// The definition `self` takes its flagged groups from: null when it
// inherits nothing or its source palette is not known here; `self` for an
// inheritFrom other than 1 and 2. An index past the source list ends the
// inheritance (inheritFrom 0).
template <class Definition>
const Definition* InheritanceSource(Definition& self, const PaletteSources& sources) {
    if (self.inheritIndex == 0 || self.inheritFrom == kNoPalette) return nullptr;
    if (self.inheritFrom != kCommonPalette && self.inheritFrom != kStagePalette) return &self;
    const std::vector<Definition>* list = sources.ListOf<Definition>(self.inheritFrom);
    if (!list) return nullptr;
    if (self.inheritIndex >= list->size()) {
        self.inheritFrom = kNoPalette;
        return nullptr;
    }
    return &(*list)[self.inheritIndex];
}

// Copies every flagged group that the class's table has from the source.
template <class Definition, class CopyGroup>
void InheritGroups(Definition& self, const PaletteSources& sources, size_t groupCount, CopyGroup copyGroup) {
    const Definition* source = InheritanceSource(self, sources);
    if (!source || source == &self) return;
    const size_t groups = std::min(self.inheritFlags.size(), groupCount);
    for (size_t group = 0; group < groups; ++group)
        if (self.inheritFlags[group] != 0) copyGroup(self, *source, group);
}

// A source index past its known list is no source.
template <class Definition>
void CheckInheritanceSource(Definition& self, const PaletteSources& sources) {
    const std::vector<Definition>* list = sources.ListOf<Definition>(self.inheritFrom);
    if (list && self.inheritIndex >= list->size()) {
        self.inheritFrom = kNoPalette;
        self.inheritIndex = 0;
    }
}

}  // namespace qm
