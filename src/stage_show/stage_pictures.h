// The stage's pictures: images of the Picture database shown behind the
// blocks or in front of the stage, anchored as messages are.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gfx/surface.h"
#include "stage_show/stage_messages.h"

namespace qm {

enum PicturePlacement : int32_t {
    kPictureAtScreenCentre = 0,
    kPictureOnSelf = 1,
    kPictureOnHero = 2,
    kPictureAtScreenPosition = 3,
    kPictureAtStagePosition = 4,
};

struct StagePicture {
    uint32_t serial = 0;  // tells the entries of a play apart
    int32_t pictureNumber = 0;
    ShowPlace place;
    // The image's size times the scale, rounded half away from zero.
    int32_t width = 0, height = 0;
    bool scaled = false;
    int32_t layer = 0;  // 0 behind the blocks, 1 in front of the stage
    int32_t displayMode = kForTime;
    int32_t remainingFrames = 0;
    bool holdsGame = false;
    bool hasId = false;
    int32_t id = 0;
    // Placements 1 and 2: the character, and the centre of its collision
    // rectangle when last seen (stage dots).
    int32_t characterId = -1;
    double centreX = 0, centreY = 0;
    // The stage position fixed when the picture was shown, for the rule
    // that does not follow the character.
    double stageX = 0, stageY = 0;
    // The loaded image and the file it came from.
    std::unique_ptr<DDSURFACEDATA> image;
    std::string file;
};

// The size of an image of `size` dots at `percent` percent.
int32_t ScaledSize(int32_t size, int32_t percent);

// The screen position of a picture this frame. `followEveryFrame`: an
// anchored picture follows its character at every draw.
ScreenPoint PlacePicture(RunningStage& stage, StagePicture& picture, bool followEveryFrame);

// One frame of a picture: true when it has finished and leaves the list.
bool DrawPicture(RunningStage& stage, StagePicture& picture, DDSURFACEDATA* target, bool frozen,
                 bool followEveryFrame);

}  // namespace qm
