// Character animations: the AnimeSet database (the animations a character
// switches between by its movement state) and the Anime database (the
// animations a flow starts). Both hold lists of frames the animation player
// steps through.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/record.h"

namespace qm {

// What the animation player does on reaching a frame. Negative cells other
// than the four codes are ordinary (if odd) columns: they are kept as
// stored, and the player must not read them as a jump.
enum class AnimeControl : uint8_t { None, Hold, Loop, Switch, End };

AnimeControl ControlOf(int32_t cell);

class cDbAnimeFrame : public cRecord {
public:
    int32_t cell = 0;      // column added to the base cell, or a control code
    int32_t duration = 0;  // frames; for Switch the animation to switch to
    int32_t locked = 0;    // nonzero: the animation cannot be changed unless forced
    std::string name;

    cDbAnimeFrame();
    const Layout& GetLayout() const override;
};

class cDbAnime : public cRecord {
public:
    // Kept for the editing tool; the player never reads them.
    uint16_t editorValue1 = 0;
    uint8_t editorValue2 = 0;
    uint16_t editorValue3 = 0;
    std::string name;
    std::vector<cDbAnimeFrame> frames;

    cDbAnime();
    const Layout& GetLayout() const override;
};

// The fixed places of an anime set; further animations follow them.
enum AnimeSetSlot : size_t {
    kAnimeStanding = 0,
    kAnimeWalking = 1,
    kAnimeFlying = 2,
    kAnimeFlyingMoving = 3,
    kAnimeSetFixedSlots = 4,
};

class cDbAnimeSet : public cRecord {
public:
    // Columns added to the base cell while the character is in that state.
    int32_t offsetInvincible = 0;
    int32_t offsetBlockChara = 0;
    int32_t offsetFlying = 0;
    std::string name;
    std::vector<cDbAnime> animes;

    cDbAnimeSet();
    const Layout& GetLayout() const override;

protected:
    void Upgrade(uint32_t fileVersion) override;
};

}  // namespace qm
