// The small records a stage is built from besides its definitions: its
// background layers, the editing tool's names of its variables and the
// ranges outside which its objects are erased.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "data/record.h"

namespace qm {

// One background layer.
class cEdBackground : public cRecord {
public:
    int32_t Visible = 0;          // the layer is drawn
    int32_t FillColour = 0;       // nonzero: a plain colour instead of the picture
    int32_t FillColourIndex = 0;  // that colour, a palette number
    int32_t FrontLayer = 0;       // 0 behind the blocks, 1 in front of all but the pictures
    double RateX = 0;             // scroll speed relative to the stage
    double RateY = 0;
    int32_t AutoX = 0;  // nonzero: the layer scrolls by itself
    int32_t AutoY = 0;
    double AutoSpeedX = 0;
    double AutoSpeedY = 0;
    // Where an auto-scrolling layer has got to; stored with the stage and
    // started from 0 when the stage is built.
    double OffsetX = 0;
    double OffsetY = 0;
    std::string ImageFile;  // under "bmp\back"

    cEdBackground();
    const Layout& GetLayout() const override;

    // The layer's picture, when its name stays inside the game folder.
    std::optional<std::filesystem::path> ImagePath() const;

protected:
    void Upgrade(uint32_t fileVersion) override;
};

// The name the editing tool shows for one stage variable; the player only
// keeps it.
class cEdVarName : public cRecord {
public:
    std::string Name;

    cEdVarName() { Clear(); }
    const Layout& GetLayout() const override;
};

// When an object counts as outside the screen and is erased: each checked
// side is passed once the object lies that many blocks beyond the screen.
class cEdEraseRange : public cRecord {
public:
    int32_t CheckLeft = 0;
    int32_t CheckRight = 0;
    int32_t CheckTop = 0;
    int32_t CheckBottom = 0;
    int32_t MarginLeft = 0;  // blocks
    int32_t MarginRight = 0;
    int32_t MarginTop = 0;
    int32_t MarginBottom = 0;

    cEdEraseRange() { Clear(); }
    const Layout& GetLayout() const override;

    // All four sides checked, each with `margin` blocks.
    void CheckAllSides(int32_t margin);
};

}  // namespace qm
