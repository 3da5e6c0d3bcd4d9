/*
 * Checks cMusicPlayer, which holds numbered slots of Ogg or MIDI pieces and plays one on a channel
 * into a SoundMixer. MIDI is rendered with a soundfont synthesizer. Peak mixes frames and returns
 * the loudest sample; it is how these tests hear the music. SetUp writes a short Ogg sine and a
 * two-note MIDI file and calls Init, which must come before SetSlot and Play. The tests cover slot
 * kinds by extension, volume scales, looping, forced replay, failing files, running without Init
 * and a missing soundfont.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "report/recording_port.h"
#include "report/report_log_fixture.h"
#include "data/project_settings.h"
#include "data/file_tree.h"
#include "quillkit/tune_render.h"
#include "sound/music_player.h"
#include "sound/sound_effects.h"
#include "sound/sound_files.h"

namespace qm {
namespace {

using test::Bytes;

// The loudest sample of `frames` frames of the mix.
int Peak(SoundMixer& mixer, size_t frames) {
    std::vector<int16_t> out(2 * frames);
    mixer.Mix(out.data(), frames);
    int peak = 0;
    // Widening to int before abs keeps -32768 representable.
    for (int16_t sample : out) peak = std::max(peak, std::abs(static_cast<int>(sample)));
    return peak;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    test::MakeFile(path, std::string(bytes.begin(), bytes.end()));
}

// A tenth of a second of a 441 Hz sine at half scale, at 22,050 Hz.
Bytes ShortOgg() {
    std::vector<float> stereo;
    for (int i = 0; i < 2205; ++i) {
        // 2205 frames at 22,050 Hz is 0.1 s. An amplitude of 0.5 peaks near 16384 once mixed to 16
        // bits.
        const float value = 0.5f * static_cast<float>(std::sin(2 * 3.14159265 * 441 * i / 22050.0));
        stereo.insert(stereo.end(), {value, value});
    }
    return quillkit::EncodeOggVorbis(stereo, 22050);
}

// Two notes on the piano, then silence to the end of the song.
Bytes TwoNotes() {
    return test::Smf(0, 96, {{0x00, 0xC0, 0, 0x00, 0x90, 60, 110, 0x30, 0x80, 60, 0, 0x00, 0x90, 67, 110,
                              0x30, 0x80, 67, 0, 0x60, 0xFF, 0x01, 0x01, '.'}});
}

class MusicTest : public test::ReportLogTest {
protected:
    void SetUp() override {
        test::ReportLogTest::SetUp();
        WriteFile("bgm/short.ogg", ShortOgg());
        WriteFile("bgm/notes.mid", TwoNotes());
        // Init loads the default slot tables for all kMusicSlotCount slots.
        ASSERT_TRUE(music.Init(1, DefaultOggSlots(), DefaultMidiSlots(), kMusicSlotCount));
    }
    bool ReportHas(const std::string& text) {
        // Matches any report line that contains the text, not only whole lines.
        const std::vector<std::string> lines = ReportLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    SoundMixer mixer;
    cMusicPlayer music{mixer};
};

TEST_F(MusicTest, TheExtensionDecidesTheSlotsKind) {
    struct Case {
        const char* name;
        bool known;
        int32_t kind;
        const char* midi;
        const char* ogg;
    };
    // Lower- or all-upper-case .mid and .ogg are known. A MIDI name gets its extension
    // lower-cased, while an Ogg name is kept as given. A mixed-case or other extension goes into
    // both slots, undetermined. A name with no extension leaves both empty.
    const Case cases[] = {
        {"bgm\\a.mid", true, kSlotMidi, "bgm\\a.mid", ""},
        {"bgm\\a.MID", true, kSlotMidi, "bgm\\a.mid", ""},
        {"bgm\\a.ogg", true, kSlotOgg, "", "bgm\\a.ogg"},
        {"bgm\\a.OGG", true, kSlotOgg, "", "bgm\\a.OGG"},
        {"bgm\\a.Mid", false, kSlotUndetermined, "bgm\\a.Mid", "bgm\\a.Mid"},
        {"bgm\\a.wav", false, kSlotUndetermined, "bgm\\a.wav", "bgm\\a.wav"},
        {"bgm\\noextension", false, kSlotUndetermined, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Init with empty tables before each case, so slot 2 starts empty.
        ASSERT_TRUE(music.Init(1, {}, {}, kMusicSlotCount));
        EXPECT_EQ(music.SetSlot(2, c.name, 70), c.known);
        EXPECT_EQ(music.SlotKind(2), c.kind);
        EXPECT_EQ(music.MidiSlot(2).file, c.midi);
        EXPECT_EQ(music.OggSlot(2).file, c.ogg);
    }
}

TEST_F(MusicTest, VolumesMeanTheSameForBothKinds) {
    EXPECT_EQ(OggGain(100), 1.0f);
    EXPECT_EQ(MidiGain(100), 1.0f);
    EXPECT_EQ(OggGain(50), 0.5f);
    EXPECT_EQ(MidiGain(50), 63 / 127.0f);  // trunc(1.27 x 50) = 63
    EXPECT_EQ(OggGain(0), 0.0f);
    EXPECT_EQ(MidiGain(0), 0.0f);
    // Volumes outside 0-100 are brought into it.
    EXPECT_EQ(OggGain(250), 1.0f);
    EXPECT_EQ(MidiGain(-20), 0.0f);
}

TEST_F(MusicTest, AnOggPiecePlaysOnceOrLoops) {
    // The name's case differs from the written file, so the lookup ignores case. In Play, the
    // third argument loops and the last forces.
    music.SetSlot(0, "BGM\\Short.ogg", 100);
    ASSERT_TRUE(music.Play(0, 0, false, false, true));
    EXPECT_EQ(music.ChannelState(0), kChannelOgg);
    // 4410 frames is a tenth of a second, and a half-scale sine at full volume peaks near 16384.
    EXPECT_NEAR(Peak(mixer, 4410), 16384, 1200);
    EXPECT_EQ(Peak(mixer, 4410), 0);  // a tenth of a second and it has ended

    ASSERT_TRUE(music.Play(0, 0, true, false, true));
    Peak(mixer, 44100);
    EXPECT_GT(Peak(mixer, 4410), 10000);  // a second later it still plays
    music.Stop();
    EXPECT_EQ(Peak(mixer, 4410), 0);
}

TEST_F(MusicTest, AVolumeBelowFullQuietensTheOggPiece) {
    music.SetSlot(0, "bgm\\short.ogg", 25);
    ASSERT_TRUE(music.Play(0, 0, true, false, true));
    // Volume 25 scales the peak to 16384 x 0.25 = 4096.
    EXPECT_NEAR(Peak(mixer, 4410), 4096, 400);
}

TEST_F(MusicTest, PlayingTheSameSlotAgainNeedsForce) {
    music.SetSlot(1, "bgm\\short.ogg", 100);
    ASSERT_TRUE(music.Play(0, 1, true, false, true));
    Peak(mixer, 2000);
    music.Stop();
    // Even after Stop the slot is still current, so a call without force leaves silence and still
    // reports true.
    EXPECT_TRUE(music.Play(0, 1, true, false, false));  // the current slot: nothing happens
    EXPECT_EQ(Peak(mixer, 2000), 0);
    EXPECT_TRUE(music.Play(0, 1, true, false, true));
    EXPECT_GT(Peak(mixer, 2000), 10000);
}

TEST_F(MusicTest, AFileThatCannotPlaySilencesTheChannel) {
    music.SetSlot(4, "bgm\\missing.ogg", 100);
    EXPECT_FALSE(music.Play(0, 4, true, false, true));
    EXPECT_EQ(music.ChannelState(0), kChannelSilent);
    // A failed Play leaves no current slot, shown as -1.
    EXPECT_EQ(music.CurrentSlot(), -1);
    // An unknown extension tries both kinds.
    WriteFile("bgm/renamed.dat", ShortOgg());
    music.SetSlot(4, "bgm\\renamed.dat", 100);
    // The Ogg decoder accepts the renamed file, so the channel plays Ogg.
    EXPECT_TRUE(music.Play(0, 4, false, false, true));
    EXPECT_EQ(music.ChannelState(0), kChannelOgg);
}

TEST_F(MusicTest, WithoutInitTheMusicIsOffAndEverythingSucceeds) {
    music.Close();
    EXPECT_FALSE(music.Initialised());
    // After Close, SetSlot refuses, while Play reports success and stays silent.
    EXPECT_FALSE(music.SetSlot(0, "bgm\\short.ogg", 100));
    EXPECT_TRUE(music.Play(0, 0, true, false, true));
    EXPECT_EQ(Peak(mixer, 2000), 0);
}

TEST_F(MusicTest, AMidiSongPlaysThroughTheSynthesizerAndEnds) {
    music.SetSlot(0, "bgm\\NOTES.MID", 100);
    // Only the extension is lower-cased; the rest keeps its case.
    EXPECT_EQ(music.MidiSlot(0).file, "bgm\\NOTES.mid");
    ASSERT_TRUE(music.Play(0, 0, false, false, true));
    EXPECT_EQ(music.ChannelState(0), kChannelMidi);
    // 11025 frames is a quarter second, a quarter note at 120 a minute.
    EXPECT_GT(Peak(mixer, 11025), 1000);  // a quarter note of each, at 120 a minute
    Peak(mixer, 44100);                  // the song has ended and the notes have faded
    EXPECT_LT(Peak(mixer, 4410), 50);

    // Looping: the notes come back after the end.
    ASSERT_TRUE(music.Play(0, 0, true, false, true));
    Peak(mixer, 44100);
    EXPECT_GT(Peak(mixer, 11025), 1000);
}

TEST_F(MusicTest, WithoutASoundfontMidiFailsNamingThePackageAndEffectsStillPlay) {
    // The player is pointed at a soundfont path that does not exist.
    cMusicPlayer lacking(mixer, {directory_ / "no.sf2"});
    ASSERT_TRUE(lacking.Init(1, DefaultOggSlots(), DefaultMidiSlots(), kMusicSlotCount));
    lacking.SetSlot(0, "bgm\\notes.mid", 100);
    EXPECT_FALSE(lacking.Play(0, 0, true, false, true));
    EXPECT_TRUE(ReportHas("install the Debian package timgm6mb-soundfont"));
    // Said once a run, however often music is asked for.
    EXPECT_FALSE(lacking.Play(0, 0, true, false, true));
    const std::vector<std::string> lines = ReportLines();
    // The soundfont line appears once, though Play failed twice.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("soundfont") != std::string::npos; }),
              1);
    // Ogg music and the effects go on.
    lacking.SetSlot(1, "bgm\\short.ogg", 100);
    EXPECT_TRUE(lacking.Play(0, 1, true, false, true));
    WriteFile("wave/a.wav", test::Wav(1, 22050, 16, Bytes(200, 0x10)));
    // A port whose audio opens but is never mixed, which is enough for DS_Init to succeed.
    struct DevicePort final : test::RecordingPort {
        bool OpenAudio(AudioSource&, std::string&) override { return true; }
    } port;
    cSoundEffectLayer effects(mixer);
    effects.SetSources(std::vector<cEffectSource>(kSystemSoundCount, {"wave\\a.wav", 1, 0}));
    std::string reason;
    ASSERT_TRUE(effects.DS_Init(port, 22050, 8, 1, reason));
    effects.LoadAllEffects(0);
    EXPECT_TRUE(effects.PlaySoundEffect(1));
}

}  // namespace
}  // namespace qm
