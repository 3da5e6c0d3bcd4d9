/*
 * Builds the effect table's sources and keeps the loaded effects: SetSources sizes the table and
 * empties it, LoadAllEffects and LoadEffect read each wave file, convert it to the mixer's format
 * and give the mixer one SoundBuffer per copy, and PlaySoundEffect restarts those buffers in turn.
 * Every change to buffers the mixer reads happens under the mixer's audio lock, and ReleaseBuffers
 * takes them out of the mixer before an entry is reset. Until DS_Init succeeds, and after
 * ReleaseAll, loading returns true without loading anything and playing returns false.
 */
#include "sound/sound_effects.h"

#include <algorithm>
#include <array>

#include "report/log.h"
#include "data/project_settings.h"
#include "platform/text_encoding.h"
#include "sound/pcm_convert.h"
#include "sound/wav_reader.h"

namespace qm {

namespace {
// LoadEffect refuses wave files whose sample rate lies outside this range, with the
// creation-failed message.
constexpr uint32_t kLowestEffectRate = 100;
constexpr uint32_t kHighestEffectRate = 200000;
}  // namespace

std::vector<cEffectSource> EffectSources(const std::vector<std::string>& systemSoundFiles,
                                         const std::vector<cDbSound>& sounds) {
    // Database entry 0 gets no slot, so the table holds kSystemSoundCount + sounds.size() - 1
    // entries; for example, if kSystemSoundCount is 17 and there are 5 entries, that is 21 slots.
    // With an empty database this sum is one short, and the max keeps the system slots.
    std::vector<cEffectSource> sources(std::max(kSystemSoundCount, sounds.size() + kSystemSoundCount - 1));
    // With fewer names than system sounds, the remaining system slots keep an empty file name and
    // the default copies and volume.
    for (size_t i = 0; i < kSystemSoundCount && i < systemSoundFiles.size(); ++i)
        sources[i].fileName = systemSoundFiles[i];
    // Entry n lands at slot n + kSystemSoundCount - 1, so entry 1 follows the last system sound.
    for (size_t entry = 1; entry < sounds.size(); ++entry)
        sources[entry + kSystemSoundCount - 1].fileName = sounds[entry].file;
    return sources;
}

int32_t EffectVolumeOfStep(int32_t step) {
    static constexpr std::array<int32_t, 11> kSteps = {-10000, -3000, -2000, -1300, -800, -500,
                                                       -300,   -150,  -80,   -30,   0};
    // The step is clamped first: -3 gives the first value, -10000, and 12 gives the last, 0.
    return kSteps[static_cast<size_t>(std::clamp(step, 0, 10))];
}

// The requested format is ignored. port_ is set only on success, so HasDevice stays false when the
// device cannot be opened.
bool cSoundEffectLayer::DS_Init(Port& port, uint32_t, int, int, std::string& reason) {
    if (!port.OpenAudio(mixer_, reason)) return false;
    port_ = &port;
    return true;
}

void cSoundEffectLayer::SetSources(std::vector<cEffectSource> sources) {
    // The old buffers leave the mixer and both vectors are replaced under a single lock.
    // Afterwards sources_ and effects_ have the same length, which Source and LoadAllEffects rely
    // on.
    AudioLock lock = mixer_.Lock();
    for (cSoundEffect& effect : effects_) ReleaseBuffers(lock, effect);
    sources_ = std::move(sources);
    effects_.assign(sources_.size(), cSoundEffect{});
}

bool cSoundEffectLayer::LoadAllEffects(int32_t volume) {
    for (size_t number = 0; number < effects_.size(); ++number) {
        // Effects that already have buffers are skipped, so a second call retries only the ones
        // that failed.
        if (!effects_[number].buffers.empty()) continue;
        const cEffectSource& source = sources_[number];
        // The result of each load is ignored. A passed volume of 0 means each source's own volume,
        // and a source volume of 0 leaves the buffers' volume as constructed.
        LoadEffect(static_cast<int>(number), source.fileName, source.copies, volume != 0 ? volume : source.volume);
    }
    return true;
}

bool cSoundEffectLayer::LoadEffect(int number, const std::string& fileName, int32_t copies, int32_t volume) {
    // With no device nothing is loaded, yet the call reports success.
    if (!HasDevice()) return true;
    if (number < 0 || static_cast<size_t>(number) >= effects_.size()) return false;
    {
        AudioLock lock = mixer_.Lock();
        // The old buffers go before the file is read. A failed reload therefore leaves the effect
        // silent and empty, not playing its old sound.
        ReleaseBuffers(lock, effects_[static_cast<size_t>(number)]);
    }
    std::optional<WavSound> sound = ReadWaveFile(fileName);
    if (!sound) {
        static const std::string failed = Utf8ToCp932("%s の読み込みに失敗しました！");
        LogTrace(failed.c_str(), fileName.c_str());
        return false;
    }
    // The rates a sound buffer can play, as the device's own buffers had.
    if (sound->format.sampleRate < kLowestEffectRate || sound->format.sampleRate > kHighestEffectRate) {
        static const std::string notMade = Utf8ToCp932("%s生成失敗！");
        Tracef(notMade.c_str(), fileName.c_str());
        return false;
    }
    // The file is converted once, and every copy's buffer points at the same shared sample vector.
    auto samples = std::make_shared<const std::vector<int16_t>>(ConvertToMixFormat(sound->format, sound->samples));
    cSoundEffect loaded;
    loaded.name = fileName;
    // Copies below 1 still get one buffer. bufferCount always equals buffers.size(), which the
    // modulo in PlaySoundEffect depends on.
    loaded.bufferCount = std::max(copies, 1);
    for (int32_t copy = 0; copy < loaded.bufferCount; ++copy) {
        auto buffer = std::make_shared<SoundBuffer>();
        buffer->samples = samples;
        loaded.buffers.push_back(std::move(buffer));
    }
    // The file is read and converted without the lock, which is taken only to register the
    // finished buffers and store the entry.
    AudioLock lock = mixer_.Lock();
    for (const std::shared_ptr<SoundBuffer>& buffer : loaded.buffers) mixer_.AddBuffer(lock, buffer);
    effects_[static_cast<size_t>(number)] = std::move(loaded);
    // Volume 0 leaves each buffer's volume and gain as constructed. Any other value is clamped and
    // its gain recomputed.
    if (volume != 0) {
        for (const std::shared_ptr<SoundBuffer>& buffer : effects_[static_cast<size_t>(number)].buffers) {
            buffer->volume = std::clamp(volume, kSilentVolume, kFullVolume);
            buffer->gain = GainOfVolume(buffer->volume);
        }
    }
    return true;
}

bool cSoundEffectLayer::PlaySoundEffect(int number) {
    if (!HasDevice() || number < 0 || static_cast<size_t>(number) >= effects_.size()) return false;
    AudioLock lock = mixer_.Lock();
    cSoundEffect& effect = effects_[static_cast<size_t>(number)];
    if (effect.buffers.empty()) return false;
    // The buffers take turns: with 3 copies, successive plays use buffers 0, 1, 2, 0. Resetting
    // the position restarts a buffer that is still sounding.
    SoundBuffer& buffer = *effect.buffers[static_cast<size_t>(effect.nextBuffer)];
    buffer.position = 0;
    buffer.playing = true;
    effect.nextBuffer = (effect.nextBuffer + 1) % effect.bufferCount;
    return true;
}

int32_t cSoundEffectLayer::SetEffectVolume(int number, int bufferIndex, int32_t volume, bool relative) {
    // An unknown effect or buffer changes nothing, and the requested volume comes back as given.
    if (number < 0 || static_cast<size_t>(number) >= effects_.size()) return volume;
    AudioLock lock = mixer_.Lock();
    cSoundEffect& effect = effects_[static_cast<size_t>(number)];
    if (bufferIndex < 0 || static_cast<size_t>(bufferIndex) >= effect.buffers.size()) return volume;
    SoundBuffer& buffer = *effect.buffers[static_cast<size_t>(bufferIndex)];
    // The sum is taken in 64 bits so it cannot overflow before the clamp. For example, relative
    // +INT32_MAX on a volume of 0 clamps to kFullVolume instead of wrapping around.
    const int64_t wanted = relative ? int64_t{buffer.volume} + volume : volume;
    buffer.volume = static_cast<int32_t>(std::clamp<int64_t>(wanted, kSilentVolume, kFullVolume));
    buffer.gain = GainOfVolume(buffer.volume);
    return buffer.volume;
}

void cSoundEffectLayer::SetAllVolumes(int32_t volume) {
    // Each buffer goes through SetEffectVolume, which takes and releases the lock once per buffer.
    for (size_t number = 0; number < effects_.size(); ++number)
        for (size_t buffer = 0; buffer < effects_[number].buffers.size(); ++buffer)
            SetEffectVolume(static_cast<int>(number), static_cast<int>(buffer), volume, false);
}

void cSoundEffectLayer::PlayCursorSound(const cPad& pad, int axes, int number) {
    // An axis counts only when it was asked for and the pad also has a direction on that same
    // axis.
    const bool horizontal = (axes & kCursorHorizontal) && (pad.directions & kHorizontalDirections);
    const bool vertical = (axes & kCursorVertical) && (pad.directions & kVerticalDirections);
    if (horizontal || vertical) PlaySoundEffect(number);
}

// The caller must already hold the mixer's lock, which is passed in as proof.
void cSoundEffectLayer::ReleaseBuffers(const AudioLock& lock, cSoundEffect& effect) {
    // The copies go before the buffer whose samples they share.
    for (auto buffer = effect.buffers.rbegin(); buffer != effect.buffers.rend(); ++buffer)
        mixer_.RemoveBuffer(lock, buffer->get());
    // The entry becomes empty with bufferCount 0, so PlaySoundEffect returns false for it until it
    // is loaded again.
    effect = cSoundEffect{};
}

// The destructor also calls this. Clearing port_ makes a second call close nothing.
void cSoundEffectLayer::ReleaseAll() {
    {
        // The lock is released before the device is closed.
        AudioLock lock = mixer_.Lock();
        for (cSoundEffect& effect : effects_) ReleaseBuffers(lock, effect);
    }
    if (port_) port_->CloseAudio();
    port_ = nullptr;
}

}  // namespace qm
