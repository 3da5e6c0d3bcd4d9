/*
 * Plays background music from numbered slots, each naming an Ogg file, a MIDI file, or either.
 * Init creates one Ogg player per channel, registers each with the mixer and sizes the slot
 * tables; Close undoes that. Play goes by the slot's kind: an undetermined slot tries Ogg first,
 * then MIDI. Whichever side plays, the other side is stopped or released. MIDI goes through a
 * per-channel cSmfPlayer driving one GmSynth, which is created on first need.
 */
#include "sound/music_player.h"

#include <algorithm>

#include "report/log.h"
#include "sound/smf_song.h"

namespace qm {

namespace {
// Volumes are percentages: 150 plays as 100 and -5 as 0.
int32_t ClampVolume(int32_t volume) { return std::clamp(volume, 0, 100); }

// The text after the last "." of the name, and where the dot is.
std::string Extension(const std::string& name, size_t& dot) {
    // Example: "Title.mid" gives "mid" with dot 5. A name without a dot gives an empty extension
    // and npos.
    dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}
}  // namespace

std::vector<cOggSlot> DefaultOggSlots() {
    // Only slot 0 has a default file. The others start empty, which PlayOgg refuses and PlayMidi
    // rejects for lacking a "mid" extension.
    std::vector<cOggSlot> slots(kMusicSlotCount);
    slots[0].file = "bgm\\Title.ogg";
    return slots;
}

std::vector<cMidiSlot> DefaultMidiSlots() {
    std::vector<cMidiSlot> slots(kMusicSlotCount);
    slots[0].file = "bgm\\Title.mid";
    return slots;
}

// Example: 55 gives 0.55.
float OggGain(int32_t volume) { return static_cast<float>(ClampVolume(volume)) * 0.01f; }

// Example: 55 gives 55 * 127 / 100 = 69, and 69 / 127 is about 0.543, slightly below the Ogg gain
// for the same volume.
float MidiGain(int32_t volume) {
    // In integers: 1.27 x volume, cut to a whole number.
    return static_cast<float>(ClampVolume(volume) * 127 / 100) / 127.0f;
}

cMusicPlayer::cMusicPlayer(SoundMixer& mixer, std::vector<std::filesystem::path> soundfonts)
    : mixer_(mixer), soundfonts_(std::move(soundfonts)) {}

bool cMusicPlayer::Init(int count, std::vector<cOggSlot> oggSlots, std::vector<cMidiSlot> midiSlots, int slots) {
    // Init may be called again: Close first unregisters and drops the previous players and the
    // synth.
    Close();
    initialised_ = true;
    // At least one channel and one slot, so a count of 0 still gives usable tables.
    count = std::max(count, 1);
    slots = std::max(slots, 1);
    {
        AudioLock lock = mixer_.Lock();
        for (int i = 0; i < count; ++i) {
            oggPlayers_.push_back(std::make_shared<OggPlayer>());
            mixer_.AddMusic(lock, oggPlayers_.back());
        }
    }
    channelStates_.assign(static_cast<size_t>(count), kChannelSilent);
    ownPlayers_.clear();
    oggSlots_ = std::move(oggSlots);
    midiSlots_ = std::move(midiSlots);
    // The given slot lists are padded with empty slots or cut to `slots`. Every kind starts
    // undetermined whatever the lists hold.
    oggSlots_.resize(static_cast<size_t>(slots));
    midiSlots_.resize(static_cast<size_t>(slots));
    slotKinds_.assign(static_cast<size_t>(slots), kSlotUndetermined);
    currentSlot_ = -1;
    currentOggPlayer_ = -1;
    // Clearing this lets a synth that failed before be tried again after re-initialisation.
    synthMissing_ = false;
    return true;
}

void cMusicPlayer::Close() {
    {
        AudioLock lock = mixer_.Lock();
        // The players are taken out of the mixer under the lock before the vector drops them, so
        // the mixer no longer holds them.
        for (const std::shared_ptr<OggPlayer>& player : oggPlayers_) mixer_.RemoveMusic(lock, player.get());
    }
    oggPlayers_.clear();
    DeleteOwnPlayers();
    synth_.reset();
    channelStates_.clear();
    currentOggPlayer_ = -1;
    currentSlot_ = -1;
    initialised_ = false;
}

// Out-of-range slots read as undetermined and out-of-range channels as silent, rather than
// failing.
int32_t cMusicPlayer::SlotKind(int slot) const {
    return slot >= 0 && static_cast<size_t>(slot) < slotKinds_.size() ? slotKinds_[static_cast<size_t>(slot)]
                                                                      : kSlotUndetermined;
}

int32_t cMusicPlayer::ChannelState(int channel) const {
    return channel >= 0 && static_cast<size_t>(channel) < channelStates_.size()
               ? channelStates_[static_cast<size_t>(channel)]
               : kChannelSilent;
}

bool cMusicPlayer::SetSlot(int slot, const std::string& name, int32_t volume) {
    if (!initialised_ || slot < 0 || static_cast<size_t>(slot) >= slotKinds_.size()) return false;
    const size_t index = static_cast<size_t>(slot);
    size_t dot = 0;
    const std::string extension = Extension(name, dot);
    volume = ClampVolume(volume);
    // Example: "Title" returns false with both slot entries emptied.
    if (dot == std::string::npos) {
        oggSlots_[index] = {};
        midiSlots_[index] = {};
        slotKinds_[index] = kSlotUndetermined;
        return false;
    }
    // The MIDI name is stored with a lower-case extension because PlayMidi accepts only "mid":
    // "Title.MID" becomes "Title.mid".
    if (extension == "mid" || extension == "MID") {
        midiSlots_[index].file = name.substr(0, dot + 1) + "mid";
        midiSlots_[index].volume = volume;
        slotKinds_[index] = kSlotMidi;
        return true;
    }
    // The MIDI entry is left as it was; the Ogg kind alone keeps Play from trying MIDI for this
    // slot.
    if (extension == "ogg" || extension == "OGG") {
        oggSlots_[index] = {name, volume};
        slotKinds_[index] = kSlotOgg;
        return true;
    }
    // Any other extension, such as "Title.wav", fills both sides with the same name and returns
    // false. Play then tries it as Ogg, and the MIDI side refuses it because its extension is not
    // "mid".
    oggSlots_[index] = {name, volume};
    midiSlots_[index].file = name;
    midiSlots_[index].volume = volume;
    slotKinds_[index] = kSlotUndetermined;
    return false;
}

bool cMusicPlayer::Play(int channel, int slot, bool loop, bool pauseInsteadOfStop, bool force) {
    // Uninitialised, the call reports success and plays nothing.
    if (!initialised_) return true;
    // A slot already current is not restarted unless force is set, whatever the channel or loop
    // arguments. This check runs before any range check.
    if (slot == currentSlot_ && !force) return true;
    if (channel < 0 || static_cast<size_t>(channel) >= channelStates_.size() || slot < 0 ||
        static_cast<size_t>(slot) >= slotKinds_.size())
        return false;
    currentSlot_ = slot;
    int32_t& state = channelStates_[static_cast<size_t>(channel)];
    switch (slotKinds_[static_cast<size_t>(slot)]) {
    case kSlotUndetermined:
        if (PlayOgg(channel, slot, loop)) {
            state = kChannelOgg;
            // Only an undetermined slot lets pauseInsteadOfStop pause a MIDI song rather than stop
            // it when Ogg takes over; a slot known to be Ogg stops it.
            StopMidiSide(pauseInsteadOfStop);
            return true;
        }
        if (PlayMidi(channel, slot, loop)) {
            state = kChannelMidi;
            ReleaseOggFile();
            return true;
        }
        break;
    case kSlotOgg:
        if (PlayOgg(channel, slot, loop)) {
            state = kChannelOgg;
            StopMidiSide(false);
            return true;
        }
        break;
    case kSlotMidi:
        if (PlayMidi(channel, slot, loop)) {
            state = kChannelMidi;
            ReleaseOggFile();
            return true;
        }
        break;
    default: break;
    }
    // Nothing played. currentSlot_ is cleared so the same slot can be retried without force, and
    // both sides are silenced.
    state = kChannelSilent;
    currentSlot_ = -1;
    ReleaseOggFile();
    StopMidiSide(false);
    return false;
}

void cMusicPlayer::Stop() {
    if (!initialised_) return;
    StopMidiSide(false);
    ReleaseOggFile();
}

bool cMusicPlayer::PlayOgg(int channel, int slot, bool loop) {
    const cOggSlot& source = oggSlots_[static_cast<size_t>(slot)];
    if (source.file.empty()) return false;
    // Whichever Ogg player was current is released before this channel's player is reset and
    // loaded.
    ReleaseOggFile();
    OggPlayer& player = *oggPlayers_[static_cast<size_t>(channel)];
    {
        AudioLock lock = mixer_.Lock();
        player.Reset(lock);
    }
    // Load is called without the audio lock held; the lock is taken again only to set the volume
    // and loop and to start playing.
    if (!player.Load(mixer_, source.file)) return false;
    AudioLock lock = mixer_.Lock();
    // A volume of 100 leaves the player's volume as Reset left it; lower values, such as 40, set
    // gain 0.4.
    if (source.volume < 100) player.SetVolume(lock, OggGain(source.volume));
    player.SetLoopCount(lock, loop ? kLoopForever : 0);
    player.Play(lock);
    currentOggPlayer_ = channel;
    return true;
}

bool cMusicPlayer::PlayMidi(int channel, int slot, bool loop) {
    {
        AudioLock lock = mixer_.Lock();
        for (const std::shared_ptr<cSmfPlayer>& player : ownPlayers_)
            if (player) player->Pause(lock);
    }
    DeleteOwnPlayers();
    const cMidiSlot& source = midiSlots_[static_cast<size_t>(slot)];
    size_t dot = 0;
    // Only a lower-case "mid" is accepted. SetSlot lower-cases MIDI names, but an undetermined
    // slot passes its name as given.
    if (Extension(source.file, dot) != "mid") return false;
    GmSynth* synth = Synthesizer();
    if (!synth) return false;
    auto player = std::make_shared<cSmfPlayer>(source.file, LoadSmfFile(source.file), *synth);
    // There is one entry per channel, and only this channel's is filled. A player without a stream
    // stays here too; removing it from the mixer later finds nothing to erase.
    ownPlayers_.assign(channelStates_.size(), nullptr);
    ownPlayers_[static_cast<size_t>(channel)] = player;
    if (!player->HasStream()) return false;
    AudioLock lock = mixer_.Lock();
    // Every MIDI song shares the one synth, so each start resets it to its defaults before setting
    // this slot's gain.
    synth->Reset();
    synth->SetGain(MidiGain(source.volume));
    mixer_.AddMusic(lock, player);
    player->Start(lock, loop);
    return true;
}

GmSynth* cMusicPlayer::Synthesizer() {
    if (!synth_ && !synthMissing_) {
        std::string error;
        synth_ = GmSynth::Create(soundfonts_, error);
        if (!synth_) {
            // Reported once a run of the player; effects go on regardless.
            synthMissing_ = true;
            std::string packages;
            for (const SoundfontPackage& package : DebianSoundfonts())
                packages += (packages.empty() ? "" : " or ") + std::string(package.package);
            Log("MIDI music cannot play: %s (%s); install the Debian package %s", error.c_str(),
                soundfonts_.empty() ? "no soundfont named" : soundfonts_.front().c_str(), packages.c_str());
        }
    }
    return synth_.get();
}

void cMusicPlayer::StopMidiSide(bool pause) {
    AudioLock lock = mixer_.Lock();
    for (const std::shared_ptr<cSmfPlayer>& player : ownPlayers_) {
        if (!player) continue;
        // Pausing keeps the players in place. Every caller here stops, except Play on an
        // undetermined slot.
        if (pause)
            player->Pause(lock);
        else
            player->Stop(lock);
    }
}

void cMusicPlayer::ReleaseOggFile() {
    if (currentOggPlayer_ >= 0 && static_cast<size_t>(currentOggPlayer_) < oggPlayers_.size())
        oggPlayers_[static_cast<size_t>(currentOggPlayer_)]->Release(mixer_);
    // The index is reset even when it was out of range, so a second call releases nothing.
    currentOggPlayer_ = -1;
}

void cMusicPlayer::DeleteOwnPlayers() {
    std::vector<std::shared_ptr<cSmfPlayer>> old;
    {
        AudioLock lock = mixer_.Lock();
        for (const std::shared_ptr<cSmfPlayer>& player : ownPlayers_)
            if (player) mixer_.RemoveMusic(lock, player.get());
        // The players are moved into `old` under the lock. The last references are dropped when
        // `old` goes out of scope, after the lock has been released.
        old = std::move(ownPlayers_);
        ownPlayers_.clear();
    }
}

}  // namespace qm
