/*
 * Tests recording and saving replays. cReplay stores direction and button input as run-length
 * lists of values and frame counts and plays them back frame by frame. A replay is saved with its
 * stage and a progress snapshot in one file, and the reader refuses damaged content with a reason.
 * Other tests cover the proposed file name, the F1/F2 save-key rule that limits refusal sounds,
 * and StageRecordings, which keeps the current and the previous attempt.
 */
#include "replay/replay_file.h"

#include <gtest/gtest.h>

#include "replay/recordings.h"
#include "replay/replay_keys.h"

#include <cstring>
#include <fstream>
#include <functional>

#include "data/record_stream.h"
#include "report/report_log_fixture.h"

namespace qm::test {
namespace {

constexpr uint16_t kRight = 2;
constexpr uint16_t kDecide = 1;

// Right held for 120 frames while button 1 is tapped three times.
cReplay HeldRightWithThreeTaps() {
    cReplay replay;
    replay.seed = 4321;
    for (int frame = 0; frame < 120; ++frame) {
        const bool tap = frame == 10 || frame == 50 || frame == 90;
        replay.RecordFrame(kRight, tap ? kDecide : 0);
    }
    return replay;
}

TEST(ReplayTest, InputIsKeptAsRunsAndPlaysBackFrameByFrame) {
    cReplay replay = HeldRightWithThreeTaps();
    EXPECT_EQ(replay.directionValues, std::vector<uint16_t>{kRight});
    EXPECT_EQ(replay.directionRuns, std::vector<int32_t>{120});
    // The button runs are 10 frames before the first tap, 1 tap frame, 39 between taps and 29
    // after the last: 10 + 1 + 39 + 1 + 39 + 1 + 29 = 120.
    EXPECT_EQ(replay.buttonRuns, (std::vector<int32_t>{10, 1, 39, 1, 39, 1, 29}));
    EXPECT_EQ(replay.Frames(), 120);
    int taps = 0;
    uint16_t directions = 0, buttons = 0;
    for (int frame = 0; frame < 120; ++frame) {
        // NextFrame returns false while frames remain and true once the recording is used up.
        ASSERT_FALSE(replay.NextFrame(directions, buttons)) << frame;
        EXPECT_EQ(directions, kRight);
        taps += buttons == kDecide;
    }
    EXPECT_EQ(taps, 3);
    EXPECT_TRUE(replay.NextFrame(directions, buttons)) << "used up";
    // Rewind starts playback over; Empty clears the lists and the seed.
    replay.Rewind();
    EXPECT_FALSE(replay.NextFrame(directions, buttons));
    replay.Empty();
    EXPECT_TRUE(replay.NextFrame(directions, buttons));
    EXPECT_EQ(replay.seed, 0);
}

class ReplayFileTest : public ReportLogTest {
protected:
    void SetUp() override {
        ReportLogTest::SetUp();
        stage.Width = 30;
        stage.Height = 15;
        cEdChara hero;
        hero.graphicNumber = 1;
        hero.isComputer = 0;
        stage.PlacedCharas.push_back(hero);
        snapshot.SpareLives = 4;
        snapshot.TotalScore = 1234;
        // The file is written once per test and read into bytes, so every damage case starts from
        // the same image.
        path = std::filesystem::current_path() / "a.rpl4_877";
        ASSERT_TRUE(SaveReplay(path, stage, HeldRightWithThreeTaps(), snapshot));
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        // The recording follows the version word and the stage.
        RecordWriter stageBytes;
        stage.Write(stageBytes);
        // Writing the stage alone measures its byte length, which is where the recording starts.
        replayAt = 4 + stageBytes.Bytes().size();
    }
    void WriteBytes(const std::vector<uint8_t>& changed) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(changed.data()),
                                                    static_cast<std::streamsize>(changed.size()));
    }
    // The byte offset of a field of the recording: its generic part is the
    // field count, the seed and the text count (12 bytes), then the lists.
    size_t ListAt(int list) const {
        const cReplay replay = HeldRightWithThreeTaps();
        size_t at = replayAt + 12;
        // Direction and button values take 2 bytes each and runs 4, and each list has a 4-byte
        // count in front.
        const size_t sizes[] = {2 * replay.directionValues.size(), 2 * replay.buttonValues.size(),
                                4 * replay.directionRuns.size(), 4 * replay.buttonRuns.size()};
        // This recording has one direction value and seven button values, so ListAt(2) is replayAt
        // + 12 + (4 + 2) + (4 + 14) = replayAt + 36.
        for (int i = 0; i < list; ++i) at += 4 + sizes[i];
        return at;
    }
    void Put32(std::vector<uint8_t>& data, size_t at, uint32_t value) { std::memcpy(&data[at], &value, 4); }

    cEdStage stage;
    cProgress snapshot;
    std::filesystem::path path;
    std::vector<uint8_t> bytes;
    size_t replayAt = 0;
};

TEST_F(ReplayFileTest, ASavedReplayReadsBackWhole) {
    std::string why;
    auto file = ReadReplayFile(path, why);
    ASSERT_TRUE(file) << why;
    EXPECT_EQ(file->stage[0].Width, 30);
    EXPECT_EQ(file->replay[0].seed, 4321);
    EXPECT_EQ(file->replay[0].buttonRuns.size(), 7u);
    EXPECT_EQ(file->snapshot[0].SpareLives, 4);
    EXPECT_EQ(file->snapshot[0].TotalScore, 1234);
}

// Each of these damages fails the read, with the reason.
TEST_F(ReplayFileTest, DamagedReplayFilesAreRefused) {
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // The offsets used below: ListAt(2) + 4 is the first direction run, ListAt(3) + 8 the second
    // button run, replayAt - 4 the stage's last word and replayAt the recording's field count.
    const Case cases[] = {
        {"a run list shorter than its values",
         [&](std::vector<uint8_t>& data) {
             // The button values claim one entry fewer than there are runs.
             const size_t at = ListAt(1);
             // Erasing the seventh value's two bytes keeps what follows in line, so the count
             // mismatch is the only thing wrong.
             Put32(data, at, 6);
             data.erase(data.begin() + static_cast<std::ptrdiff_t>(at + 4 + 12),
                        data.begin() + static_cast<std::ptrdiff_t>(at + 4 + 14));
         }},
        {"a run of no frames", [&](std::vector<uint8_t>& data) { Put32(data, ListAt(2) + 4, 0); }},
        {"a negative run", [&](std::vector<uint8_t>& data) { Put32(data, ListAt(3) + 8, 0xFFFFFFFFu); }},
        {"a count beyond the bytes left", [&](std::vector<uint8_t>& data) { Put32(data, ListAt(3), 100000); }},
        {"cut short", [&](std::vector<uint8_t>& data) { data.resize(ListAt(2) + 6); }},
        {"the stage's closing word wrong", [&](std::vector<uint8_t>& data) { Put32(data, replayAt - 4, 12345); }},
        {"a field count too large", [&](std::vector<uint8_t>& data) { Put32(data, replayAt, 7); }},
        {"no frame recorded",
         [&](std::vector<uint8_t>& data) {
             // Keeps everything before the four lists, puts four zero counts in their place and
             // appends what follows the lists, so only the frames are gone.
             std::vector<uint8_t> empty(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(ListAt(0)));
             for (int list = 0; list < 4; ++list) empty.insert(empty.end(), {0, 0, 0, 0});
             empty.insert(empty.end(), data.begin() + static_cast<std::ptrdiff_t>(ListAt(4)), data.end());
             data = std::move(empty);
         }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> changed = bytes;
        c.damage(changed);
        WriteBytes(changed);
        std::string why;
        EXPECT_FALSE(ReadReplayFile(path, why)) << c.name;
        // A refusal must also fill in the reason, not just fail.
        EXPECT_FALSE(why.empty()) << c.name;
    }
}

// A list stored with no entries empties the one it is read into.
TEST_F(ReplayFileTest, ReadingNeverKeepsTheRunsOfAnEarlierReplay) {
    cReplay earlier = HeldRightWithThreeTaps();
    RecordWriter empty;
    // An empty replay written alone gives a record whose four lists all have a count of zero.
    cReplay().Write(empty);
    std::vector<uint8_t> file{0x6D, 0x03, 0, 0};  // version 877
    file.insert(file.end(), empty.Bytes().begin(), empty.Bytes().end());
    RecordReader in(file, "empty", 877);
    // The replay still holds runs when it is read into, which shows each list is replaced rather
    // than added to.
    earlier.Read(in);
    EXPECT_FALSE(in.Damaged());
    EXPECT_TRUE(earlier.directionValues.empty());
    EXPECT_TRUE(earlier.buttonRuns.empty());
}

TEST_F(ReplayFileTest, TheProposedNameTellsStageAndTimeApart) {
    std::filesystem::create_directories("user_data/rpl4");
    const SaveTime now{2026, 12, 0, 13, 9, 5, 0, 0};
    // The name joins the stage name without its extension, _c with the number 2 as 002, the value
    // 3 and the time, and it is an absolute path.
    const std::filesystem::path first = DefaultReplayName("data\\stg4\\c02-3.stg4_000", 2, 3, now);
    EXPECT_EQ(first.filename(), "c02-3_c002_3__2026__12_13__09_05.rpl4_877");
    EXPECT_TRUE(first.is_absolute());
    std::ofstream(first) << "taken";
    // Once that file exists, " (2)" is put before the extension.
    EXPECT_EQ(DefaultReplayName("data\\stg4\\c02-3.stg4_000", 2, 3, now).filename(),
              "c02-3_c002_3__2026__12_13__09_05 (2).rpl4_877");
    // With 0 as the variable number, no variable part is added.
    EXPECT_EQ(DefaultReplayName("s01.stg4", 0, 1, now).filename(), "s01__2026__12_13__09_05.rpl4_877");
    // An empty stage name gives an empty path.
    EXPECT_TRUE(DefaultReplayName("", 0, 0, now).empty());
}

// F1 and F2 act on their press; asking for an empty attempt is refused with
// a sound at most once in 60 frames.
TEST(ReplayKeysTest, KeysActOnThePressAndRefusalsAreQuietForAWhile) {
    using A = ReplayKeyAction;
    struct Frame {
        bool f1, f2;
        A expected;
    };
    struct Case {
        const char* name;
        bool currentRecorded, previousRecorded;
        std::vector<Frame> frames;
    };
    // Builds count frames with no key down, each expecting no action.
    auto quietFrames = [](size_t count) { return std::vector<Frame>(count, Frame{false, false, A::kNone}); };
    auto then = [](std::vector<Frame> first, const std::vector<Frame>& more) {
        first.insert(first.end(), more.begin(), more.end());
        return first;
    };
    // In the fifth case the refusal is at frame 0 and the muted press at frame 59. The F2 press at
    // frame 118 is muted too, which shows a muted refusal starts the 60 frames again. In the sixth
    // case the press at frame 60 sounds.
    const Case cases[] = {
        {"F1 saves the current attempt once while held", true, false,
         {{true, false, A::kSaveCurrent}, {true, false, A::kNone}, {false, false, A::kNone}, {true, false, A::kSaveCurrent}}},
        {"F2 saves the previous attempt", true, true, {{false, true, A::kSavePrevious}, {false, true, A::kNone}}},
        {"F2 while F1 is down does nothing more", true, true,
         {{true, false, A::kSaveCurrent}, {true, true, A::kNone}, {false, true, A::kNone}}},
        {"F2 with no previous attempt is refused, then quietly", true, false,
         {{false, true, A::kRefuse}, {false, false, A::kNone}, {false, true, A::kNone}}},
        {"59 frames after a refusal it is still quiet, and quiet again from there", false, false,
         then(then(then({{true, false, A::kRefuse}}, quietFrames(58)), {{true, false, A::kNone}}),
              then(quietFrames(58), {{false, true, A::kNone}}))},
        {"60 frames after a refusal it sounds again", false, false,
         then(then({{true, false, A::kRefuse}}, quietFrames(59)), {{true, false, A::kRefuse}})},
    };
    for (const Case& c : cases) {
        ReplayKeyRule rule;
        for (size_t frame = 0; frame < c.frames.size(); ++frame) {
            const Frame& f = c.frames[frame];
            // Step acts only on the frame a key goes down, so the frames must be fed to it one by
            // one, in order.
            EXPECT_EQ(rule.Step(f.f1, f.f2, c.currentRecorded, c.previousRecorded), f.expected)
                << c.name << ", frame " << frame;
        }
    }
}

// Each start rotates the attempts: the one just played becomes the previous
// one, with the game in progress it began with.
TEST(ReplayTest, EveryStartBeginsANewAttempt) {
    StageRecordings recordings;
    cProgress progress;
    progress.TotalScore = 10;
    recordings.BeginAttempt(11, progress);
    recordings.current.replay.RecordFrame(kRight, 0);
    // The snapshot keeps the progress as it was at BeginAttempt, so raising the score to 20 here
    // leaves the previous attempt's 10.
    progress.TotalScore = 20;
    recordings.BeginAttempt(22, progress);
    EXPECT_EQ(recordings.previous.replay.seed, 11);
    EXPECT_EQ(recordings.previous.snapshot.TotalScore, 10);
    EXPECT_TRUE(recordings.previous.Recorded());
    EXPECT_EQ(recordings.current.replay.seed, 22);
    EXPECT_EQ(recordings.current.snapshot.TotalScore, 20);
    // A new attempt counts as recorded only once a frame has been recorded into it.
    EXPECT_FALSE(recordings.current.Recorded());
    recordings.Empty();
    EXPECT_FALSE(recordings.previous.Recorded());
    EXPECT_EQ(recordings.previous.replay.seed, 0);
}

}  // namespace
}  // namespace qm::test
