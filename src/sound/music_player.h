// The music player: one background piece at a time, from an Ogg Vorbis file
// or a Standard MIDI File, per music kind (title, world map, challenge
// selection, options, stage: the five slots). Ogg files play through the
// Ogg players, MIDI files through the own MIDI player. Every operation runs
// on the window thread; what the mixer plays changes under the audio lock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sound/gm_synth.h"
#include "sound/mixer.h"
#include "sound/ogg_player.h"
#include "sound/smf_player.h"

namespace qm {

constexpr int kMusicSlotCount = 5;
constexpr int32_t kLoopForever = 0x7FFFFFFF;

struct cOggSlot {
    std::string file;
    int32_t volume = 0;
};

struct cMidiSlot {
    std::string file;
    int32_t volume = 0;
    int32_t loop = 0;
};

enum MusicSlotKind : int32_t { kSlotUndetermined = 0, kSlotOgg = 1, kSlotMidi = 2 };
enum MusicChannelState : int32_t { kChannelSilent = 0, kChannelOgg = 1, kChannelMidi = 2 };

// The slot tables of start-up and the options: slot 0 holds the title's
// files until the first request names others.
std::vector<cOggSlot> DefaultOggSlots();
std::vector<cMidiSlot> DefaultMidiSlots();

// The gain of a music volume (0-100, clamped): Ogg pieces play at
// volume / 100, MIDI at trunc(1.27 x volume) / 127 on the synthesizer.
float OggGain(int32_t volume);
float MidiGain(int32_t volume);

class cMusicPlayer {
public:
    // `soundfonts`: where to look for the MIDI synthesizer's soundfont.
    explicit cMusicPlayer(SoundMixer& mixer, std::vector<std::filesystem::path> soundfonts = DebianSoundfontFiles());
    ~cMusicPlayer() { Close(); }
    cMusicPlayer(const cMusicPlayer&) = delete;
    cMusicPlayer& operator=(const cMusicPlayer&) = delete;

    bool Init(int count, std::vector<cOggSlot> oggSlots, std::vector<cMidiSlot> midiSlots, int slots);
    void Close();
    bool Initialised() const { return initialised_; }

    // The slot's files by the name's extension: "mid" or "MID" a MIDI file
    // (stored with "mid"), "ogg" or "OGG" an Ogg file, anything else both
    // (the kind is found out when it plays; false). A name without an
    // extension empties the slot (false).
    bool SetSlot(int slot, const std::string& name, int32_t volume);
    bool Play(int channel, int slot, bool loop, bool pauseInsteadOfStop, bool force);
    // Stops the MIDI side and lets the Ogg player drop its file.
    void Stop();

    int32_t SlotKind(int slot) const;
    int32_t ChannelState(int channel) const;
    int32_t CurrentSlot() const { return currentSlot_; }
    const cOggSlot& OggSlot(int slot) const { return oggSlots_[static_cast<size_t>(slot)]; }
    const cMidiSlot& MidiSlot(int slot) const { return midiSlots_[static_cast<size_t>(slot)]; }

private:
    bool PlayOgg(int channel, int slot, bool loop);
    bool PlayMidi(int channel, int slot, bool loop);
    void StopMidiSide(bool pause);
    void ReleaseOggFile();
    void DeleteOwnPlayers();
    GmSynth* Synthesizer();

    SoundMixer& mixer_;
    std::vector<std::filesystem::path> soundfonts_;
    bool initialised_ = false;
    std::vector<std::shared_ptr<OggPlayer>> oggPlayers_;
    std::vector<int32_t> channelStates_;
    int32_t currentOggPlayer_ = -1;
    std::vector<cOggSlot> oggSlots_;
    std::vector<cMidiSlot> midiSlots_;
    std::vector<int32_t> slotKinds_;
    int32_t currentSlot_ = -1;
    std::vector<std::shared_ptr<cSmfPlayer>> ownPlayers_;
    std::unique_ptr<GmSynth> synth_;
    bool synthMissing_ = false;
};

}  // namespace qm
