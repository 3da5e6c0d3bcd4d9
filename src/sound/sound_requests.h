// The requests for sound and music: game-side code never plays anything
// itself, it asks the window thread with message 0x405 (an effect number)
// or 0x406 (a music kind and number) and waits until the window thread has
// done it. This file holds both sides: the senders the scenes and the stage
// call, and the window thread's handlers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/databases/media.h"
#include "sound/music_player.h"
#include "sound/sound_effects.h"
#include "sound/sound_log.h"

namespace qm {

// Music kinds: the scene music of the title, the world map (and its menu),
// the challenge selection and the options, then the stage's.
enum MusicKind : int { kMusicTitle = 0, kMusicWorldMap = 1, kMusicChallenge = 2, kMusicOptions = 3, kMusicStage = 4 };

// --- Game side ---

// Sound effect `number` (0-16 system sounds, 17 and up the Sound database).
void PlaySystemSound(int number);

// The last music request of a scene; the scene manager keeps it.
struct LastMusicRequest {
    int32_t number = -1;
    int32_t loop = 0;
};
// A scene's music as its Enter asks for it: the same endless piece as the
// scene before keeps playing; anything else is asked for (and remembered).
void RequestSceneMusic(LastMusicRequest& last, int32_t number, int32_t loop, int kind);

// Whether the stage set-up asks for its music. A fresh start (entering the
// stage, a replay starting over) asks unless the stage keeps music that is
// already its own (`BgmKeep`, and `Bgm` equal to the number of the last
// stage-music request), though silence is always asked for; a retry or a
// restart after a miss asks only when the music is no longer the stage's.
bool StageMusicWanted(int32_t bgm, bool bgmKeep, int32_t musicNumber, bool freshStart);
// Stage music (kind 4): the loop flag is stored first, where the window
// thread reads it.
void RequestStageMusic(int32_t number, int32_t loop, int32_t& musicLoop);

// --- Window thread ---

// Message 0x405: the effect by guarded access (a number outside the table
// is reported and plays number 0).
void HandleSoundRequest(cSoundEffectLayer& effects, int number, SoundLog& log, uint32_t frame);

// The options' music switch: the player is closed when the music goes off
// and started as at start-up (one channel, the five slots, the title's
// files in slot 0) when it comes on.
void ApplyMusicSwitch(cMusicPlayer& music, bool on);

// What the music requests read and write.
struct MusicRequestData {
    const std::vector<int32_t>& sceneMusic;
    const std::vector<uint8_t>& sceneMusicLoop;
    const std::vector<cDbBgm>& bgms;
    int32_t& musicNumber;  // of the progress record: the stage's current music
    int32_t musicLoop;
};
// Message 0x406: `kind` 0-3 plays the scene music the project names for it,
// kind 4 the database entry `number` as stage music; number 0 stops.
void HandleMusicRequest(cMusicPlayer& music, int kind, int32_t number, const MusicRequestData& data, SoundLog& log,
                        uint32_t frame);

}  // namespace qm
