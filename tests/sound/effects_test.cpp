/*
 * Checks cSoundEffectLayer, which loads WAV effects from a table of sources and plays them into a
 * SoundMixer through a port's audio device. SoundPort stands in for the device: OpenAudio keeps
 * the AudioSource, and MixFrame pulls one game frame of stereo 16-bit samples from it on demand.
 * The fixture writes a counting wave whose samples show exactly which frame of the effect is
 * playing. LoadCounting then calls SetSources, DS_Init and LoadAllEffects in that order. Other
 * tests cover volumes, running with no device, release, cursor sounds, refused rates, playing from
 * another thread, and the source table.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "report/recording_port.h"
#include "report/report_log_fixture.h"
#include "data/file_tree.h"
#include "data/project_settings.h"
#include "sound/sound_effects.h"
#include "sound/sound_files.h"

namespace qm {
namespace {

using test::Bytes;

// A port whose sound device is there and is mixed only when a test says so.
class SoundPort final : public test::RecordingPort {
public:
    // Keeping the source lets MixFrame call back into the mixer; returning true reports a device.
    bool OpenAudio(AudioSource& source, std::string&) override {
        source_ = &source;
        return true;
    }
    void CloseAudio() override { source_ = nullptr; }
    bool Open() const { return source_ != nullptr; }
    // One game frame of sound.
    std::vector<int16_t> MixFrame() {
        // Each frame holds two samples, left then right.
        std::vector<int16_t> frame(kMixFramesPerGameFrame * 2);
        source_->Mix(frame.data(), kMixFramesPerGameFrame);
        return frame;
    }

private:
    AudioSource* source_ = nullptr;
};

// A 16-bit stereo effect at the mix rate whose frame i holds i + 1 on the
// left and -(i + 1) on the right.
Bytes CountingWave(size_t frames) {
    Bytes samples;
    for (size_t i = 0; i < frames; ++i) {
        test::PutLittle(samples, static_cast<uint16_t>(i + 1), 2);
        // Casting the negative count to uint16_t stores its two's-complement bits, which read back
        // as -(i + 1).
        test::PutLittle(samples, static_cast<uint16_t>(-static_cast<int>(i + 1)), 2);
    }
    // The wave is written at the mix rate, so each mixed frame is one frame of the wave.
    return test::Wav(2, kMixRate, 16, samples);
}

class EffectsTest : public test::ReportLogTest {
protected:
    void SetUp() override {
        test::ReportLogTest::SetUp();
        const Bytes wave = CountingWave(1000);
        test::MakeFile("wave/count.wav", std::string(wave.begin(), wave.end()));
    }
    // The table with the counting effect as system sound `number`.
    void LoadCounting(int number, int32_t copies = 1, int32_t volume = 0) {
        // Every system sound gets an entry, but only `number` names a file. copies is how many
        // buffers of the effect can sound at once.
        std::vector<cEffectSource> sources(kSystemSoundCount);
        sources[static_cast<size_t>(number)] = {"wave\\count.wav", copies, 0};
        effects.SetSources(sources);
        std::string reason;
        ASSERT_TRUE(effects.DS_Init(port, 22050, 8, 1, reason));
        ASSERT_TRUE(effects.LoadAllEffects(volume));
    }

    SoundPort port;
    SoundMixer mixer;
    cSoundEffectLayer effects{mixer};
};

TEST_F(EffectsTest, AnEffectLongerThanAFrameGoesOnInTheNext) {
    LoadCounting(1);
    ASSERT_TRUE(effects.PlaySoundEffect(1));
    const std::vector<int16_t> first = port.MixFrame();
    const std::vector<int16_t> second = port.MixFrame();
    EXPECT_EQ(first[0], 1);
    EXPECT_EQ(first[1], -1);
    // A game frame is 735 mixed frames, so index 734 holds 735 and the next frame starts at 736.
    // The remaining 265 frames end at index 264 with 1000.
    EXPECT_EQ(first[2 * 734], 735);
    EXPECT_EQ(second[0], 736);
    EXPECT_EQ(second[2 * 264], 1000);
    EXPECT_EQ(second[2 * 265], 0);  // and then silence
    EXPECT_EQ(port.MixFrame(), std::vector<int16_t>(2 * kMixFramesPerGameFrame, 0));
}

TEST_F(EffectsTest, PlayingAgainRestartsOneBufferAndOverlapsCopies) {
    LoadCounting(1);
    effects.PlaySoundEffect(1);
    port.MixFrame();
    effects.PlaySoundEffect(1);
    // With one copy, playing again cuts the buffer and restarts it at 1.
    EXPECT_EQ(port.MixFrame()[0], 1);  // cut and started again

    LoadCounting(2, 2);
    effects.PlaySoundEffect(2);
    port.MixFrame();
    effects.PlaySoundEffect(2);
    // With two copies the second play takes another buffer, so 736 from the first and 1 from the
    // second add to 737.
    EXPECT_EQ(port.MixFrame()[0], 736 + 1);  // the first copy goes on beside the second
}

TEST_F(EffectsTest, VolumesAreHundredthsOfADecibel) {
    LoadCounting(1, 1, -600);
    effects.PlaySoundEffect(1);
    std::vector<int16_t> frame = port.MixFrame();
    // -600 hundredths is -6 dB, a gain of 10^(-6/20), about 0.501.
    EXPECT_EQ(frame[2 * 734], 368);  // -6 dB is about half: 735 * 0.501
    // With true the change is relative: -600 + -9000 = -9600. Another -9000 passes the floor and
    // is held at kSilentVolume, and an absolute 500 is held at kFullVolume.
    EXPECT_EQ(effects.SetEffectVolume(1, 0, -9000, true), -9600);
    EXPECT_EQ(effects.SetEffectVolume(1, 0, -9000, true), kSilentVolume);
    EXPECT_EQ(effects.SetEffectVolume(1, 0, 500, false), kFullVolume);
    effects.SetAllVolumes(kSilentVolume);
    // Silent, yet it plays.
    EXPECT_TRUE(effects.PlaySoundEffect(1));
    EXPECT_EQ(port.MixFrame(), std::vector<int16_t>(2 * kMixFramesPerGameFrame, 0));
}

TEST_F(EffectsTest, WithoutADeviceEverythingSucceedsSilently) {
    // RecordingPort opens no audio, which gives the failure reason checked below.
    test::RecordingPort silentPort;
    std::string reason;
    effects.SetSources(std::vector<cEffectSource>(kSystemSoundCount, {"wave\\count.wav", 1, 0}));
    EXPECT_FALSE(effects.DS_Init(silentPort, 22050, 8, 1, reason));
    EXPECT_EQ(reason, "no sound device here");
    // Loading still reports success with no device, but playing reports false.
    EXPECT_TRUE(effects.LoadAllEffects(0));
    EXPECT_FALSE(effects.PlaySoundEffect(1));
    EXPECT_FALSE(effects.HasDevice());
}

TEST_F(EffectsTest, ReleasingClosesTheDeviceAfterTheBuffers) {
    LoadCounting(1);
    effects.PlaySoundEffect(1);
    effects.ReleaseAll();
    // ReleaseAll closes the port's audio, and later plays fail.
    EXPECT_FALSE(port.Open());
    EXPECT_FALSE(effects.PlaySoundEffect(1));
}

TEST_F(EffectsTest, ACursorSoundNeedsADirectionOfItsAxes) {
    // System sound 0 is the one PlayCursorSound plays.
    LoadCounting(0);
    cPad pad;
    pad.directions = kDirectionUp;
    // Up is not on the horizontal axis, so nothing sounds until vertical is allowed too.
    effects.PlayCursorSound(pad, kCursorHorizontal, 0);
    EXPECT_EQ(port.MixFrame()[0], 0);
    effects.PlayCursorSound(pad, kCursorHorizontal | kCursorVertical, 0);
    EXPECT_EQ(port.MixFrame()[0], 1);
}

TEST_F(EffectsTest, RatesNoBufferCouldPlayAreRefused) {
    // A 50 Hz mono wave is refused at load, and its slot will not play.
    const Bytes slow = test::Wav(1, 50, 8, Bytes(10, 0x80));
    test::MakeFile("wave/slow.wav", std::string(slow.begin(), slow.end()));
    effects.SetSources(std::vector<cEffectSource>(kSystemSoundCount));
    std::string reason;
    ASSERT_TRUE(effects.DS_Init(port, 22050, 8, 1, reason));
    EXPECT_FALSE(effects.LoadEffect(3, "wave\\slow.wav", 1, 0));
    EXPECT_FALSE(effects.PlaySoundEffect(3));
}

TEST_F(EffectsTest, PlayingWhileTheDeviceMixesIsSafe) {
    LoadCounting(1, 2);
    std::atomic<bool> done{false};
    // A second thread mixes without pause while the main thread plays, moves the cursor and
    // changes volumes. The test checks only that this finishes.
    std::thread device([&] {
        while (!done) port.MixFrame();
    });
    cPad pad;
    pad.directions = kDirectionLeft;
    for (int i = 0; i < 2000; ++i) {
        effects.PlaySoundEffect(1);
        effects.PlayCursorSound(pad, kCursorHorizontal, 1);
        effects.SetEffectVolume(1, i % 2, -i, false);
    }
    done = true;
    device.join();
}

TEST(EffectTable, HoldsTheSystemSoundsThenTheDatabaseFromEntryOne) {
    const std::vector<std::string> system(kSystemSoundCount, "wave\\system.wav");
    std::vector<cDbSound> sounds(3);
    sounds[1].file = "wave\\one.wav";
    sounds[2].file = "wave\\two.wav";
    std::vector<cEffectSource> table = EffectSources(system, sounds);
    // There are 17 system sounds, then database entries from 1 on; entry 0 is skipped, giving 19.
    ASSERT_EQ(table.size(), 19u);
    EXPECT_EQ(table[16].fileName, "wave\\system.wav");
    EXPECT_EQ(table[17].fileName, "wave\\one.wav");
    EXPECT_EQ(table[18].fileName, "wave\\two.wav");
    // An empty database still leaves every system sound its number.
    EXPECT_EQ(EffectSources(system, {}).size(), kSystemSoundCount);
    // A database holding only entry 0 adds nothing, like an empty one.
    EXPECT_EQ(EffectSources(system, std::vector<cDbSound>(1)).size(), kSystemSoundCount);
}

TEST(EffectTable, VolumeSteps) {
    // Step 0 is -10000, step 7 is -150, and steps 10 and above are held at 0.
    EXPECT_EQ(EffectVolumeOfStep(0), -10000);
    EXPECT_EQ(EffectVolumeOfStep(7), -150);
    EXPECT_EQ(EffectVolumeOfStep(10), 0);
    EXPECT_EQ(EffectVolumeOfStep(11), 0);
    EXPECT_EQ(GainOfVolume(kSilentVolume), 0.0f);
    EXPECT_EQ(GainOfVolume(kFullVolume), 1.0f);
}

}  // namespace
}  // namespace qm
