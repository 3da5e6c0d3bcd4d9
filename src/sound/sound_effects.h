// The sound effects: one table of numbered effects, loaded from wave files
// once at start-up into sound buffers of the mixer and played by number.
// Numbers 0-16 are the system sounds named by the project settings, 17 and
// up the entries 1 and up of the Sound database. Without a sound device
// every operation does nothing, successfully.
//
// The table is touched by the window thread (requests 0x405) and by the
// game thread (cursor sounds of the menus): every operation that plays or
// changes an effect takes the audio lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/databases/media.h"
#include "input/pad.h"
#include "platform/port.h"
#include "sound/mixer.h"

namespace qm {

// The size of one effect as the index-failure report gives it.
constexpr size_t kEffectReportSize = 284;

struct cEffectSource {
    std::string fileName;  // a game path
    int32_t copies = 1;    // buffers that may sound at once
    int32_t volume = kFullVolume;
};

struct cSoundEffect {
    std::string name;  // the file it was loaded from
    // Buffer 0 holds the samples; the others share them.
    std::vector<std::shared_ptr<SoundBuffer>> buffers;
    int32_t bufferCount = 0;
    int32_t nextBuffer = 0;
};

// The sources of the whole table: the system sound names, then the Sound
// database from entry 1. Never shorter than the system sounds, even when
// the database is empty.
std::vector<cEffectSource> EffectSources(const std::vector<std::string>& systemSoundFiles,
                                         const std::vector<cDbSound>& sounds);

// The effect volume of each step of the sound-effect volume option, 0-10.
int32_t EffectVolumeOfStep(int32_t step);

// Which directions make PlayCursorSound sound.
enum CursorAxes : int { kCursorHorizontal = 1, kCursorVertical = 2 };

class cSoundEffectLayer {
public:
    explicit cSoundEffectLayer(SoundMixer& mixer) : mixer_(mixer) {}
    ~cSoundEffectLayer() { ReleaseAll(); }

    // Opens the sound device through the port. The mix always runs at the
    // device's own format, 44,100 Hz, 16 bits, stereo, whatever is asked
    // here; each effect is converted to it when it is loaded. False, with
    // the port's reason, when there is no device.
    bool DS_Init(Port& port, uint32_t sampleRate, int bitsPerSample, int channels, std::string& reason);
    bool HasDevice() const { return port_ != nullptr; }

    // The table's numbers and files; every effect starts without buffers.
    void SetSources(std::vector<cEffectSource> sources);
    size_t Count() const { return effects_.size(); }
    const cEffectSource& Source(int number) const { return sources_[static_cast<size_t>(number)]; }

    // Loads every effect that has no buffers yet, with `volume` when it is
    // not 0, else the source's own. True even when single effects failed.
    bool LoadAllEffects(int32_t volume);
    bool LoadEffect(int number, const std::string& fileName, int32_t copies, int32_t volume);
    // Restarts the next of the effect's buffers from its beginning: an
    // effect with one buffer is cut and started again. False when nothing
    // sounds (no device, or the effect did not load).
    bool PlaySoundEffect(int number);
    // `relative`: the volume is added to the buffer's own. The result is
    // kept within -10000 .. 0, set, and returned.
    int32_t SetEffectVolume(int number, int buffer, int32_t volume, bool relative);
    // Every buffer of every effect (the options' volume).
    void SetAllVolumes(int32_t volume);
    // A menu's cursor click: `number` sounds when the pad's directions
    // include one of the axes asked for.
    void PlayCursorSound(const cPad& pad, int axes, int number);
    // Releases every buffer, then the device.
    void ReleaseAll();

private:
    void ReleaseBuffers(const AudioLock& lock, cSoundEffect& effect);

    SoundMixer& mixer_;
    Port* port_ = nullptr;
    std::vector<cEffectSource> sources_;
    std::vector<cSoundEffect> effects_;
};

}  // namespace qm
