/*
 * Places and draws the stage's pictures. PlacePicture turns a picture's anchor into a screen
 * point, following its character only when asked, and passes that point to KeepPlaceOverTime,
 * which may remember it in the picture's place. DrawPicture runs the display timer first, then
 * places and blits the image, stretched when it was scaled.
 */
#include "stage_show/stage_pictures.h"

#include <cmath>

#include "engine/running_stage.h"
#include "gfx/draw.h"

namespace qm {

namespace {
constexpr int32_t kCell = 32;

// The collision rectangle's centre of the picture's character, remembered
// for when it is gone.
void TakeCentre(RunningStage& stage, StagePicture& picture) {
    const Character* c = stage.FindCharacter(picture.characterId);
    if (!c) return;
    picture.centreX = (c->left + c->right) / 2;
    picture.centreY = (c->top + c->bottom) / 2;
}
}  // namespace

// Rounds half away from zero: 75 dots at 50 percent gives 37.5, which becomes 38; a percent of 0
// or less gives a size of 0 or less.
int32_t ScaledSize(int32_t size, int32_t percent) {
    return static_cast<int32_t>(std::round(static_cast<double>(size) * percent / 100.0));
}

ScreenPoint PlacePicture(RunningStage& stage, StagePicture& picture, bool followEveryFrame) {
    const ShowPlace place = picture.place;
    const double scrollX = stage.scrollX.position;
    const double scrollY = stage.scrollY.position;
    const int32_t w = picture.width, h = picture.height;
    ScreenPoint point;
    switch (place.placement) {
        case kPictureOnSelf:
        case kPictureOnHero: {
            // Without following, the stage position fixed when the picture was shown stays,
            // whatever the character has done since.
            if (followEveryFrame) {
                TakeCentre(stage, picture);
                picture.stageX = picture.centreX - w / 2 + place.offsetX;
                picture.stageY = picture.centreY - h / 2 + place.offsetY;
            }
            // The scroll is truncated before subtracting and the result after: stage x 100.7 with
            // scroll 40.5 gives 100.7 - 40 = 60.7, drawn at 60.
            point = {static_cast<int32_t>(std::trunc(picture.stageX - std::trunc(scrollX))),
                     static_cast<int32_t>(std::trunc(picture.stageY - std::trunc(scrollY)))};
            break;
        }
        case kPictureAtScreenPosition:
            point = {place.blockX * kCell + place.offsetX, place.blockY * kCell + place.offsetY};
            break;
        case kPictureAtStagePosition:
            point = {static_cast<int32_t>(std::trunc((place.blockX + kBorderBlocks) * kCell + place.offsetX - scrollX)),
                     static_cast<int32_t>(std::trunc((place.blockY + kBorderBlocks) * kCell + place.offsetY - scrollY))};
            break;
        default: point = {320 + place.offsetX - w / 2, 240 + place.offsetY - h / 2}; break;
    }
    // Only the centre and screen positions keep to the screen; the other placements move with the
    // scroll.
    const bool screenAnchored =
        place.placement == kPictureAtScreenCentre || place.placement == kPictureAtScreenPosition;
    return KeepPlaceOverTime(picture.place, point, screenAnchored, scrollX, scrollY);
}

bool DrawPicture(RunningStage& stage, StagePicture& picture, DDSURFACEDATA* target, bool frozen,
                 bool followEveryFrame) {
    // The timer runs during play, and while play is frozen only for the picture that holds it. A
    // remaining count of 3 draws three times and finishes on the fourth call.
    if (picture.displayMode == kForTime && (!frozen || picture.holdsGame)) {
        if (--picture.remainingFrames < 0) return true;
    }
    const ScreenPoint at = PlacePicture(stage, picture, followEveryFrame);
    // A scale of 0 or less leaves nothing to draw.
    if (!picture.image || picture.width <= 0 || picture.height <= 0) return false;
    DDSURFACEDATA* image = picture.image.get();
    if (picture.scaled)
        DDBltStretch(target, at.x, at.y, picture.width, picture.height, image, 0, 0, image->width, image->height, true);
    else
        DDBlt(target, at.x, at.y, picture.width, picture.height, image, 0, 0, true);
    return false;
}

}  // namespace qm
