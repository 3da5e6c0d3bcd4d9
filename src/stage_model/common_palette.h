// The common palette ("data\CommonPalette.cplt4"): the block, character
// and item definitions every stage can use, read once at start-up.
//
// After a read each list has at least two entries, its entry 0 is the
// "none" entry, every entry has been resolved against the palette itself,
// and no entry inherits any more (its flags are all 0).
#pragma once

#include <string_view>
#include <vector>

#include "data/record.h"
#include "stage_model/block.h"
#include "stage_model/chara.h"
#include "stage_model/item.h"
#include "stage_model/palette_sources.h"

namespace qm {

class cCommonPalette : public cRecord {
public:
    std::vector<cEdBlock> blocks;
    std::vector<cEdChara> charas;
    std::vector<cEdItem> items;

    // A new palette: the "none" entry alone in each list.
    cCommonPalette();
    const Layout& GetLayout() const override;

    PaletteLists Lists() const { return {&blocks, &charas, &items}; }

    // Drops the flows meant only for a test play started by the editing
    // tool, in every character and item.
    void RemoveTestPlayFlows();

protected:
    void Normalise() override;
};

// The common palette of the running game: a new palette until start-up
// loads the game's.
cCommonPalette& CommonPalette();

// Reads the palette file at `gamePath` (e.g. "data\\CommonPalette.cplt4")
// into `palette`, dropping the test-play flows unless `keepTestPlayFlows`
// (the player was started by the editing tool, or the project keeps them).
// A missing, too new or damaged file is reported as
// "<gamePath> のロードに失敗！" and leaves `palette` as it was.
bool LoadCommonPalette(cCommonPalette& palette, std::string_view gamePath, bool keepTestPlayFlows);

}  // namespace qm
