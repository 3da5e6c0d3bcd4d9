/*
 * Sets the layouts and defaults of a stage's background layers, variable names and erase ranges,
 * and converts old background layers. Each layout marks the fields stored only from a certain
 * version, and a scratch item reads a value that is not kept. Upgrade moves an auto-scrolling
 * layer's speed out of its rate for files older than kAutoSpeedVersion.
 */
#include "stage_model/stage_parts.h"

#include "data/game_path.h"

namespace qm {

namespace {
// Before this version an auto-scrolling layer kept its speed in its rate.
constexpr uint32_t kAutoSpeedVersion = 876;
}  // namespace

// A new layer is visible, uses fill colour 16 and scrolls at a tenth of the stage's rate.
cEdBackground::cEdBackground() {
    Clear();
    Visible = 1;
    FillColourIndex = 16;
    RateX = 0.1;
    RateY = 0.1;
}

const Layout& cEdBackground::GetLayout() const {
    using B = cEdBackground;
    static const Layout layout{{
        Fixed<&B::Visible>("Visible", 62),
        Fixed<&B::FillColour>("FillColour"),
        Fixed<&B::FillColourIndex>("FillColourIndex"),
        Fixed<&B::FrontLayer>("FrontLayer"),
        Fixed<&B::RateX>("RateX", 61),
        Fixed<&B::RateY>("RateY", 61),
        Fixed<&B::AutoX>("AutoX", 61),
        Fixed<&B::AutoY>("AutoY", 61),
        Fixed<&B::AutoSpeedX>("AutoSpeedX", kAutoSpeedVersion),
        Fixed<&B::AutoSpeedY>("AutoSpeedY", kAutoSpeedVersion),
        Fixed<&B::OffsetX>("OffsetX", 62),
        Fixed<&B::OffsetY>("OffsetY", 62),
        Scratch("dropped", FieldType::I32, 1, 60, 62),
        Text<&B::ImageFile>("ImageFile"),
    }};
    return layout;
}

void cEdBackground::Upgrade(uint32_t fileVersion) {
    if (fileVersion < kAutoSpeedVersion) {
        // An auto-scrolling axis had its speed stored in the rate. For example, AutoX 1 with RateX
        // 0.5 becomes AutoSpeedX 0.5 with RateX 1.0. An axis with AutoX 0 keeps its rate.
        if (AutoX != 0) {
            AutoSpeedX = RateX;
            RateX = 1.0;
        }
        if (AutoY != 0) {
            AutoSpeedY = RateY;
            RateY = 1.0;
        }
    }
}

std::optional<std::filesystem::path> cEdBackground::ImagePath() const {
    return ResolveGamePath("bmp\\back\\" + ImageFile, PathSource::DataFile);
}

const Layout& cEdVarName::GetLayout() const {
    static const Layout layout{{Text<&cEdVarName::Name>("Name")}};
    return layout;
}

const Layout& cEdEraseRange::GetLayout() const {
    using E = cEdEraseRange;
    // Only CheckLeft is stored in every version. The other three checks are read from version 125
    // on.
    static const Layout layout{{
        Fixed<&E::CheckLeft>("CheckLeft"),
        Fixed<&E::CheckRight>("CheckRight", 125),
        Fixed<&E::CheckTop>("CheckTop", 125),
        Fixed<&E::CheckBottom>("CheckBottom", 125),
        Fixed<&E::MarginLeft>("MarginLeft"),
        Fixed<&E::MarginRight>("MarginRight"),
        Fixed<&E::MarginTop>("MarginTop"),
        Fixed<&E::MarginBottom>("MarginBottom"),
    }};
    return layout;
}

void cEdEraseRange::CheckAllSides(int32_t margin) {
    CheckLeft = CheckRight = CheckTop = CheckBottom = 1;
    MarginLeft = MarginRight = MarginTop = MarginBottom = margin;
}

}  // namespace qm
