/*
 * Checks how music and sound requests travel. RequestSceneMusic, RequestStageMusic and
 * PlaySystemSound send messages to the main window, and the fixture's window records them.
 * HandleMusicRequest and HandleSoundRequest act on a music player or effect layer, write one
 * sound.log line per request and report faults. StageMusicWanted is checked on its own as a pure
 * rule. SetUp installs the recording window before any request, and the tests open the sound log
 * before each Handle call.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "report/recording_port.h"
#include "report/report_log_fixture.h"
#include "data/project_settings.h"
#include "data/file_tree.h"
#include "sound/sound_files.h"
#include "sound/sound_requests.h"

namespace qm {
namespace {

class RequestsTest : public test::ReportLogTest {
protected:
    // Installs the recording window as the main window after the base setup, so every request a
    // test makes lands in sent.
    void SetUp() override {
        test::ReportLogTest::SetUp();
        SetMainWindow(&window);
    }
    std::vector<std::string> SoundLogLines() {
        // Closes the log first so the lines written so far are in sound.log when it is read back.
        log.Close();
        return test::ReadLines(directory_ / "sound.log");
    }

    std::vector<Message> sent;
    // Each message the window receives is appended to sent in order and answered with 0.
    Window window{[this](const Message& message) {
        sent.push_back(message);
        return intptr_t{0};
    }};
    SoundLog log;
};

TEST_F(RequestsTest, TheSameEndlessSceneMusicIsNotAskedForAgain) {
    LastMusicRequest last;
    RequestSceneMusic(last, 2, 1, kMusicWorldMap);   // the map
    RequestSceneMusic(last, 2, 1, kMusicWorldMap);   // its menu, and back: it plays on
    RequestSceneMusic(last, 2, 0, kMusicChallenge);  // not looping: asked for
    RequestSceneMusic(last, 2, 0, kMusicChallenge);  // ... every time
    RequestSceneMusic(last, 0, 1, kMusicTitle);      // silence is always asked for
    RequestSceneMusic(last, 0, 1, kMusicTitle);
    RequestSceneMusic(last, 2, 1, kMusicWorldMap);
    last.number = 0;                                  // a stage was set up in between
    RequestSceneMusic(last, 2, 1, kMusicWorldMap);
    std::vector<uintptr_t> kinds;
    for (const Message& message : sent) {
        EXPECT_EQ(message.id, MSG_MUSIC);
        kinds.push_back(message.wParam);
    }
    // Of the eight requests only the second is dropped, because it repeats the looping world-map
    // music 2 just asked for. Non-looping challenge music and silence (number 0) go out each time,
    // and clearing last.number sends the final world-map request again, giving seven kinds.
    EXPECT_EQ(kinds, (std::vector<uintptr_t>{1, 2, 2, 0, 0, 1, 1}));
}

// Across the cases, a fresh start wants music unless keep is set and the last number equals a
// nonzero bgm. A retry wants it only when the last number differs from bgm.
TEST(StageMusic, FreshStartsAndRetriesKeepOrChangeTheMusic) {
    struct Case {
        int32_t bgm;
        bool keep;
        int32_t musicNumber;
        bool freshStart;
        bool wanted;
    };
    const Case cases[] = {
        {3, false, 3, true, true},   // entering the stage starts its music from the beginning
        {3, true, 3, true, false},   // ... unless it keeps the same music already playing
        {3, true, 2, true, true},    // ... which other music is not
        {0, true, 0, true, true},    // silence is asked for all the same
        {3, false, 3, false, false},  // a retry keeps the stage's own music running
        {3, false, 5, false, true},   // music a flow changed goes back to the stage's
        {0, false, 0, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StageMusicWanted(c.bgm, c.keep, c.musicNumber, c.freshStart), c.wanted)
            << c.bgm << " keep " << c.keep << " last " << c.musicNumber << " fresh " << c.freshStart;
    }
}

TEST_F(RequestsTest, StageMusicStoresItsLoopFlagBeforeAsking) {
    int32_t musicLoop = 0;
    RequestStageMusic(7, 1, musicLoop);
    EXPECT_EQ(musicLoop, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].wParam, static_cast<uintptr_t>(kMusicStage));
    EXPECT_EQ(sent[0].lParam, 7);
    PlaySystemSound(-3);
    // A negative sound number survives the unsigned wParam when cast back through intptr_t, here
    // -3.
    EXPECT_EQ(static_cast<int>(static_cast<intptr_t>(sent[1].wParam)), -3);
}

TEST_F(RequestsTest, MusicRequestsPlayStopAndRememberTheStagesNumber) {
    const test::Bytes song = test::Smf(0, 96, {{0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0}});
    test::MakeFile("bgm/a.mid", std::string(song.begin(), song.end()));
    SoundMixer mixer;
    cMusicPlayer music(mixer);
    ASSERT_TRUE(music.Init(1, DefaultOggSlots(), DefaultMidiSlots(), kMusicSlotCount));
    ASSERT_TRUE(log.Open(directory_ / "sound.log"));
    std::vector<cDbBgm> bgms(3);
    bgms[1].file = "bgm\\a.mid";
    bgms[2].file = "bgm\\b.ogg";
    // Indexed by kind: title (0) plays bgm 1, world map (1) has number 0 and stops, and challenge
    // (2) plays bgm 2. The matching sceneLoops entry picks looping or once, as the log lines below
    // show.
    const std::vector<int32_t> sceneMusic = {1, 0, 2, 1};
    const std::vector<uint8_t> sceneLoops = {1, 1, 0, 1};
    // Starts at 9 so the checks below show stage requests overwrite it with their own number,
    // first 1 and then 0.
    int32_t musicNumber = 9;
    const MusicRequestData data{sceneMusic, sceneLoops, bgms, musicNumber, 0};

    HandleMusicRequest(music, kMusicTitle, 0, data, log, 1);
    EXPECT_EQ(music.ChannelState(0), kChannelMidi);
    HandleMusicRequest(music, kMusicWorldMap, 0, data, log, 2);
    HandleMusicRequest(music, kMusicChallenge, 0, data, log, 3);
    HandleMusicRequest(music, kMusicStage, 1, data, log, 4);
    EXPECT_EQ(musicNumber, 1);
    HandleMusicRequest(music, kMusicStage, 0, data, log, 5);
    EXPECT_EQ(musicNumber, 0);
    // No bgm/b.ogg is made, so the challenge request logs that it cannot play. A number of 0 logs
    // a stop instead of a file.
    EXPECT_EQ(SoundLogLines(), (std::vector<std::string>{
                                   "frame 1: music kind 0 number 1 play bgm\\a.mid looping: playing",
                                   "frame 2: music kind 1 number 0 stop",
                                   "frame 3: music kind 2 number 2 play bgm\\b.ogg once: cannot play",
                                   "frame 4: music kind 4 number 1 play bgm\\a.mid once: playing",
                                   "frame 5: music kind 4 number 0 stop",
                               }));
    EXPECT_EQ(music.ChannelState(0), kChannelMidi);  // the last one played until stopped
    // A kind the scenes do not have is a fault of the program: reported, and
    // taken as the title's.
    HandleMusicRequest(music, 7, 0, data, log, 6);
    const std::vector<std::string> report = ReportLines();
    EXPECT_NE(std::find(report.begin(), report.end(), "err V[7] ( 4 , 4 )"), report.end());
}

TEST_F(RequestsTest, ASoundNumberOutsideTheTableIsReportedAndPlaysTheFirst) {
    struct NoDevice final : test::RecordingPort {
    } port;
    SoundMixer mixer;
    cSoundEffectLayer effects(mixer);
    // Every system sound gets the same file. No wave/x.wav is made, and each log line ends in
    // silent.
    effects.SetSources(EffectSources(std::vector<std::string>(kSystemSoundCount, "wave\\x.wav"), {}));
    ASSERT_TRUE(log.Open(directory_ / "sound.log"));
    HandleSoundRequest(effects, 1, log, 10);
    // Number 40 is past the table. Its log line names the number actually used, 0, the report gets
    // an error line, and the only message posted to the window is WM_CLOSE.
    HandleSoundRequest(effects, 40, log, 11);
    EXPECT_EQ(SoundLogLines(), (std::vector<std::string>{"frame 10: effect 1 wave\\x.wav silent",
                                                         "frame 11: effect 40 (no such effect: 0) wave\\x.wav silent"}));
    const std::vector<std::string> report = ReportLines();
    EXPECT_NE(std::find(report.begin(), report.end(), "err V[40] ( 17 , 284 )"), report.end());
    EXPECT_EQ(test::TakeAllPosted(window), std::vector<uint32_t>{WM_CLOSE});
}

}  // namespace
}  // namespace qm
