// The General MIDI synthesizer that the own MIDI player drives: FluidSynth
// with a General MIDI soundfont from a Debian package, rendered inside the
// mixer at the mix rate. Not safe for two threads at once: its owner calls
// it with the audio lock held.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace qm {

// The Debian packages whose soundfonts the player looks for, and where they
// install them: timgm6mb-soundfont first, fluid-soundfont-gm when it is the
// one there is.
struct SoundfontPackage {
    const char* package;
    const char* file;
};
const std::vector<SoundfontPackage>& DebianSoundfonts();
std::vector<std::filesystem::path> DebianSoundfontFiles();

class GmSynth {
public:
    ~GmSynth();
    GmSynth(const GmSynth&) = delete;
    GmSynth& operator=(const GmSynth&) = delete;

    // With the first soundfont of `soundfonts` that loads; nothing, with the
    // reason, when none does.
    static std::unique_ptr<GmSynth> Create(const std::vector<std::filesystem::path>& soundfonts, std::string& error);

    // Silence, every controller and program back to its default.
    void Reset();
    // Output gain, 0 silent to 1 the synthesizer's full level.
    void SetGain(float gain);
    // A channel message packed as status | data1 << 8 | data2 << 16.
    void Send(uint32_t message);
    // A system-exclusive message with its leading 0xF0.
    void SendSystemExclusive(std::span<const uint8_t> message);
    // Adds the next frames of sound into `stereo` (left, right, ...) on the
    // mix's scale of 16-bit samples.
    void RenderAdd(std::span<float> stereo);

private:
    GmSynth() = default;

    struct Handles;
    std::unique_ptr<Handles> handles_;
    std::vector<float> left_, right_;
};

}  // namespace qm
