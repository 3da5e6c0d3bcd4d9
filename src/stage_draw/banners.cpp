/*
 * Draws the stage-start, stage-clear and game-over banners onto the back buffer by copying
 * rectangles from the word image with the colour key. Every banner goes through Word, which copies
 * 32-dot-high pieces, except the clear banner. The clear banner is drawn by DDBltSplit while its
 * counter is below 96, and as one whole copy from then on.
 */
#include "stage_draw/banners.h"

#include <string>

#include "gfx/draw.h"
#include "gfx/images/fixed_surfaces.h"
#include "stage_draw/graphic_lookup.h"

namespace qm {

namespace {
constexpr int32_t kDigitDots = 32;
constexpr int32_t kStageDigitsY = 128;
// The stage number's last digit starts here; the others go to its left.
constexpr int32_t kLastDigitX = 384;
constexpr int32_t kBannerY = 224;
constexpr int32_t kClearWhole = 96;
constexpr int32_t kClearBand = 4;

void Word(int32_t x, int32_t y, int32_t width, int32_t sourceX, int32_t sourceY) {
    DDBlt(BackBuffer(), x, y, width, kDigitDots, FixedSurfaceAt(fixed::kWordImage), sourceX, sourceY, true);
}
}  // namespace

void DrawReadyBanner(ReadyBanner banner, int32_t stageNumber) {
    switch (banner) {
        case ReadyBanner::kNone: return;
        case ReadyBanner::kReplay: Word(256, kBannerY, 128, 0, 32); return;
        case ReadyBanner::kReady: Word(280, kBannerY, 80, 160, 0); return;
        case ReadyBanner::kStageNumber: {
            Word(256, kBannerY, 128, 0, 0);
            // A negative stage number draws the banner word alone, with no digits.
            if (stageNumber < 0) return;
            const std::string digits = std::to_string(stageNumber);
            // The digits end at x 384, so they grow leftwards. For stage 12 the string has two
            // digits, so x starts at 384 - 32 = 352 and the digits land at 352 and 384.
            int32_t x = kLastDigitX - kDigitDots * static_cast<int32_t>(digits.size() - 1);
            for (char digit : digits) {
                // Each digit's picture sits at 32 times its value along row 128 of the word image,
                // so '7' is copied from x 224.
                Word(x, kBannerY, kDigitDots, kDigitDots * (digit - '0'), kStageDigitsY);
                x += kDigitDots;
            }
            return;
        }
    }
}

void DrawClearBanner(int32_t counter) {
    DDSURFACEDATA* word = FixedSurfaceAt(fixed::kWordImage);
    // Below 96 the copy is split with 4-dot bands, and the argument 96 - counter shrinks as the
    // counter rises. For example, counter 80 passes 16.
    if (counter < kClearWhole)
        DDBltSplit(BackBuffer(), 256, 192, 128, 32, kClearBand, kClearWhole - counter, word, 0, 64, true, false);
    else
        DDBlt(BackBuffer(), 256, 192, 128, 32, word, 0, 64, true);
}

void DrawGameOverBanner() { Word(248, kBannerY, 144, 0, 96); }

}  // namespace qm
