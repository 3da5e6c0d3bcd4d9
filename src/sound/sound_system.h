// The player's sound: the mixer behind the sound device, the sound effects,
// the music player and the sound log, one set for the whole run, used by
// the window thread (requests, start-up, shutdown) and by the menus' cursor
// sounds. Tests make sets of their own.
#pragma once

#include <filesystem>
#include <vector>

#include "sound/mixer.h"
#include "sound/music_player.h"
#include "sound/sound_effects.h"
#include "sound/sound_log.h"

namespace qm {

struct SoundSystem {
    explicit SoundSystem(std::vector<std::filesystem::path> soundfonts = DebianSoundfontFiles())
        : music(mixer, std::move(soundfonts)) {}

    SoundMixer mixer;
    cSoundEffectLayer effects{mixer};
    cMusicPlayer music;
    SoundLog log;
};

SoundSystem& Sound();

}  // namespace qm
