/*
 * Wraps a FluidSynth synthesizer for the MIDI player. Create routes FluidSynth's log output once
 * and builds settings at the mix rate and a fixed level. It keeps the synth only if one of the
 * given soundfont files loads. Send decodes packed channel messages, and SendSystemExclusive
 * strips the framing bytes. RenderAdd renders the next frames into two scratch buffers and adds
 * them, scaled to the 16-bit sample range, into the interleaved mix. Handles owns the two
 * FluidSynth objects.
 */
#include "sound/gm_synth.h"

#include <fluidsynth.h>

#include <mutex>

#include "report/log.h"
#include "platform/audio.h"

namespace qm {

namespace {
// The synthesizer's own level at full volume: loud enough beside the
// effects, with room for chords before the mix clips.
constexpr double kSynthLevel = 0.6;

// Installed for the panic and error levels only; the level and user-data arguments are ignored.
void LogSynthError(int, const char* message, void*) { Log("FluidSynth: %s", message); }

// FluidSynth's messages go to the report log when they are errors and
// nowhere else; its default prints every warning on the console.
void RouteSynthMessages() {
    // call_once makes the routing happen a single time per process, however many synths are
    // created.
    static std::once_flag routed;
    std::call_once(routed, [] {
        fluid_set_log_function(FLUID_PANIC, LogSynthError, nullptr);
        fluid_set_log_function(FLUID_ERR, LogSynthError, nullptr);
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    });
}
}  // namespace

struct GmSynth::Handles {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    // The synth is deleted before the settings it was created from.
    ~Handles() {
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
};

// The list order is the search order when Create is given DebianSoundfontFiles: TimGM6mb is tried
// before FluidR3_GM.
const std::vector<SoundfontPackage>& DebianSoundfonts() {
    static const std::vector<SoundfontPackage> packages = {
        {"timgm6mb-soundfont", "/usr/share/sounds/sf2/TimGM6mb.sf2"},
        {"fluid-soundfont-gm", "/usr/share/sounds/sf2/FluidR3_GM.sf2"},
    };
    return packages;
}

std::vector<std::filesystem::path> DebianSoundfontFiles() {
    std::vector<std::filesystem::path> files;
    for (const SoundfontPackage& package : DebianSoundfonts()) files.emplace_back(package.file);
    return files;
}

GmSynth::~GmSynth() = default;

std::unique_ptr<GmSynth> GmSynth::Create(const std::vector<std::filesystem::path>& soundfonts, std::string& error) {
    RouteSynthMessages();
    // On each early return, the unique_ptr destroys the GmSynth and with it Handles, which frees
    // whatever was made so far.
    std::unique_ptr<GmSynth> synth(new GmSynth);
    synth->handles_ = std::make_unique<Handles>();
    Handles& h = *synth->handles_;
    h.settings = new_fluid_settings();
    if (!h.settings) {
        error = "FluidSynth cannot be set up";
        return nullptr;
    }
    fluid_settings_setnum(h.settings, "synth.sample-rate", kMixRate);
    // This is the base level. SetGain later multiplies kSynthLevel by the player's gain, so a gain
    // of 1 restores this value.
    fluid_settings_setnum(h.settings, "synth.gain", kSynthLevel);
    fluid_settings_setint(h.settings, "synth.lock-memory", 0);
    // One core means no extra FluidSynth worker threads, so rendering happens inside the RenderAdd
    // call itself.
    fluid_settings_setint(h.settings, "synth.cpu-cores", 1);
    h.synth = new_fluid_synth(h.settings);
    if (!h.synth) {
        error = "FluidSynth cannot be started";
        return nullptr;
    }
    // Missing or non-regular files are skipped silently, and the 1 asks FluidSynth to reset
    // presets after loading. An empty list ends at the no-soundfont error.
    for (const std::filesystem::path& file : soundfonts) {
        std::error_code ignored;
        if (std::filesystem::is_regular_file(file, ignored) && fluid_synth_sfload(h.synth, file.c_str(), 1) != FLUID_FAILED)
            return synth;
    }
    error = "no General MIDI soundfont";
    return nullptr;
}

void GmSynth::Reset() { fluid_synth_system_reset(handles_->synth); }

void GmSynth::SetGain(float gain) { fluid_synth_set_gain(handles_->synth, static_cast<float>(kSynthLevel) * gain); }

// Example: 0x00403C90 is a note-on on channel 0, key 0x3C (60), velocity 0x40 (64). Data bytes are
// masked to 7 bits, and bits above 23 are ignored.
void GmSynth::Send(uint32_t message) {
    fluid_synth_t* synth = handles_->synth;
    const int channel = message & 0x0F;
    const int data1 = (message >> 8) & 0x7F;
    const int data2 = (message >> 16) & 0x7F;
    // System statuses (0xF0 and above) mask to 0xF0 and fall to the default, so they are dropped.
    switch (message & 0xF0) {
    case 0x80: fluid_synth_noteoff(synth, channel, data1); break;
    case 0x90: fluid_synth_noteon(synth, channel, data1, data2); break;
    case 0xA0: fluid_synth_key_pressure(synth, channel, data1, data2); break;
    case 0xB0: fluid_synth_cc(synth, channel, data1, data2); break;
    case 0xC0: fluid_synth_program_change(synth, channel, data1); break;
    case 0xD0: fluid_synth_channel_pressure(synth, channel, data1); break;
    // The two 7-bit bytes are joined with data1 low: data1 0x00 and data2 0x40 give 8192, the
    // centre.
    case 0xE0: fluid_synth_pitch_bend(synth, channel, data1 | data2 << 7); break;
    default: break;
    }
}

void GmSynth::SendSystemExclusive(std::span<const uint8_t> message) {
    // FluidSynth takes the bytes between 0xF0 and the closing 0xF7.
    if (message.size() < 2 || message[0] != 0xF0) return;
    // Example: a 6-byte message F0 a b c d F7 passes the 4 bytes a..d. Without the trailing F7,
    // every byte after F0 is passed. No reply is requested.
    size_t length = message.size() - 1;
    if (message.back() == 0xF7) --length;
    fluid_synth_sysex(handles_->synth, reinterpret_cast<const char*>(message.data() + 1), static_cast<int>(length),
                      nullptr, nullptr, nullptr, 0);
}

void GmSynth::RenderAdd(std::span<float> stereo) {
    // An odd trailing float in `stereo` is left untouched. The scratch vectors keep their capacity
    // across calls, so they reallocate only when a block is longer than any before.
    const size_t frames = stereo.size() / 2;
    left_.assign(frames, 0.0f);
    right_.assign(frames, 0.0f);
    fluid_synth_write_float(handles_->synth, static_cast<int>(frames), left_.data(), 0, 1, right_.data(), 0, 1);
    for (size_t i = 0; i < frames; ++i) {
        // FluidSynth's float output is on a -1..1 scale; multiplying by 32768 puts it on the
        // mixer's int16 scale. The result is added, so sources already in the buffer remain.
        stereo[2 * i] += left_[i] * 32768.0f;
        stereo[2 * i + 1] += right_[i] * 32768.0f;
    }
}

}  // namespace qm
