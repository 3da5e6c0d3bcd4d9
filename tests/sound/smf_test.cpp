#include <gtest/gtest.h>

#include <algorithm>

#include "report/report_log_fixture.h"
#include "sound/smf_feed.h"
#include "sound/smf_song.h"
#include "sound/sound_files.h"

namespace qm {
namespace {

using test::Bytes;
using test::Smf;

// The events of a converted song after its header.
Bytes Events(const std::optional<Bytes>& song) {
    if (!song) return {};
    return Bytes(song->begin() + static_cast<long>(kSmfEventsStart), song->end());
}

class SmfTest : public test::ReportLogTest {
protected:
    bool ReportHas(const std::string& text) {
        const std::vector<std::string> lines = ReportLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
};

TEST_F(SmfTest, FormatZeroWithRunningStatusGetsEveryStatusWritten) {
    const Bytes file = Smf(0, 96, {{0x00, 0x90, 60, 100, 0x60, 60, 0, 0x00, 0xC1, 5, 0x10, 62}});
    std::optional<Bytes> song = ConvertSmf(file, "a.mid");
    ASSERT_TRUE(song);
    EXPECT_EQ(Bytes(song->begin(), song->begin() + 22),
              (Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0, 18}));
    // The data byte 62 after the program change runs on that status.
    EXPECT_EQ(Events(song), (Bytes{0x00, 0x90, 60, 100, 0x60, 0x90, 60, 0, 0x00, 0xC1, 5, 0x10, 0xC1, 62,
                                   0x00, 0xFF, 0x2F, 0x00}));
}

TEST_F(SmfTest, FormatOneTracksMergeByTickWithLowerTracksFirst) {
    const Bytes file = Smf(1, 480,
                           {{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x83, 0x60, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40},
                            {0x00, 0x90, 60, 100, 0x81, 0x70, 0x80, 60, 0},
                            {0x00, 0x91, 64, 100, 0x81, 0x70, 0x81, 64, 0, 0x81, 0x70, 0x91, 67, 80}});
    std::optional<Bytes> song = ConvertSmf(file, "b.mid");
    ASSERT_TRUE(song);
    EXPECT_EQ(Events(song), (Bytes{
                                0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  // tick 0: track 0
                                0x00, 0x90, 60, 100,                       //          track 1
                                0x00, 0x91, 64, 100,                       //          track 2
                                0x81, 0x70, 0x80, 60, 0,                   // tick 240: track 1
                                0x00, 0x81, 64, 0,                         //           track 2
                                0x81, 0x70, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40,  // tick 480
                                0x00, 0x91, 67, 80,                        //           track 2
                                0x00, 0xFF, 0x2F, 0x00,                    // the end of the longest track
                            }));
}

TEST_F(SmfTest, HeadersThatAreNotStandardMidiAreNamed) {
    Bytes shortHeader = Smf(0, 96, {{}});
    shortHeader[7] = 5;
    Bytes noTrack = Smf(0, 96, {{}});
    noTrack[14] = 'X';
    struct Case {
        Bytes file;
        const char* message;
    };
    const Case cases[] = {
        {{'R', 'I', 'F', 'F'}, "Midi c.mid Init 標準MIDIでない(4)"},
        {shortHeader, "Midi c.mid Init 標準MIDIでない(6)"},
        {Smf(2, 96, {{}}), "Midi c.mid Init 対応フォーマットが2でない"},
        {Smf(3, 96, {{}}), "Midi c.mid Init 対応フォーマットが0または1でない"},
        {noTrack, "Midi c.mid Init 標準MIDIでない(4)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_FALSE(ConvertSmf(c.file, "c.mid"));
        EXPECT_TRUE(ReportHas(c.message));
    }
}

TEST_F(SmfTest, BrokenTracksEndWhereTheyBreakWithinTheirChunk) {
    struct Case {
        const char* what;
        Bytes file;
        Bytes events;
    };
    Bytes longChunk = Smf(0, 96, {{0x00, 0x90, 60, 100, 0x10, 0x80, 60}}, false);
    longChunk[21] = 0x7F;  // the chunk claims far more than the file holds
    const Case cases[] = {
        {"a data byte with no status before it", Smf(0, 96, {{0x00, 60, 100}}, false), {0x00, 0xFF, 0x2F, 0x00}},
        {"a delta time running past the chunk", Smf(0, 96, {{0x00, 0x90, 60, 100, 0x81}}, false),
         {0x00, 0x90, 60, 100, 0x00, 0xFF, 0x2F, 0x00}},
        {"a delta time of five bytes", Smf(0, 96, {{0x00, 0x90, 60, 100, 0x81, 0x81, 0x81, 0x81, 0x01}}, false),
         {0x00, 0x90, 60, 100, 0x00, 0xFF, 0x2F, 0x00}},
        {"a message cut short", longChunk, {0x00, 0x90, 60, 100, 0x10, 0xFF, 0x2F, 0x00}},
        {"a system exclusive longer than the chunk", Smf(0, 96, {{0x00, 0xF0, 0x40, 1, 2}}, false),
         {0x00, 0xFF, 0x2F, 0x00}},
        {"no tracks at all", Smf(0, 96, {}), {0x00, 0xFF, 0x2F, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = c.file;
        if (file.size() < 18) file.insert(file.end(), {'M', 'T', 'r', 'k', 0, 0, 0, 0});
        EXPECT_EQ(Events(ConvertSmf(file, "d.mid")), c.events);
    }
    EXPECT_TRUE(ReportHas("Midi d.mid: track 0 breaks off"));
}

TEST_F(SmfTest, TheTrackChunksLengthBoundsItsEvents) {
    // The first track has no end-of-track event: the second track's chunk
    // follows its length, not the events.
    Bytes file = Smf(1, 96, {{0x00, 0x90, 60, 100}, {0x20, 0x91, 62, 100}}, false);
    EXPECT_EQ(Events(ConvertSmf(file, "e.mid")),
              (Bytes{0x00, 0x90, 60, 100, 0x20, 0x91, 62, 100, 0x00, 0xFF, 0x2F, 0x00}));
}

// The frame of the mix at which each note-on of a song sounds.
std::vector<uint64_t> NoteOnFrames(const Bytes& song) {
    SmfFeed feed(song, "timing");
    MidiClock clock(SmfDivision(song));
    std::vector<uint64_t> frames;
    uint64_t now = 0;
    for (std::vector<StreamEvent> buffer = feed.FillBuffer(); !buffer.empty(); buffer = feed.FillBuffer()) {
        for (const StreamEvent& event : buffer) {
            now += clock.Advance(event.delta);
            if (event.kind == StreamEvent::Kind::kTempo) clock.SetTempo(event.message);
            if (event.kind == StreamEvent::Kind::kShort && (event.message & 0xF0) == 0x90) frames.push_back(now);
        }
    }
    return frames;
}

TEST_F(SmfTest, EventsSoundAtTheTimesOfTheTempoMap) {
    // 96 ticks a quarter note: a quarter at the default 120 a minute is half
    // a second; then 60 a minute (a second); a text event between two notes
    // does not shorten the gap.
    const Bytes file = Smf(0, 96,
                           {{0x00, 0x90, 60, 100,                           // 0 s
                             0x60, 0x90, 62, 100,                           // 0.5 s
                             0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40,      // 60 a minute from here
                             0x30, 0xFF, 0x01, 0x02, 'h', 'i',              // a text event half way
                             0x30, 0x90, 64, 100,                           // 1.5 s
                             0x20, 0x90, 65, 100}});                        // 1.5 + 1/3 s
    std::optional<Bytes> song = ConvertSmf(file, "f.mid");
    ASSERT_TRUE(song);
    EXPECT_EQ(NoteOnFrames(*song), (std::vector<uint64_t>{0, 22050, 66150, 80850}));
}

TEST(MidiClock, SmpteDivisionsCountFramesOfFilm) {
    // 25 frames a second of 40 ticks: a tick is a millisecond, tempo or not.
    MidiClock film(static_cast<uint16_t>((-25 & 0xFF) << 8 | 40));
    film.SetTempo(100000);
    EXPECT_EQ(film.Advance(1000), 44100u);
    // 29.97 (30000 / 1001) frames a second of 100 ticks: 3000 ticks take
    // 1.001 seconds; the part of a frame left over is carried.
    MidiClock drop(static_cast<uint16_t>((-29 & 0xFF) << 8 | 100));
    EXPECT_EQ(drop.Advance(3000), 44144u);
    EXPECT_EQ(drop.Advance(27000), 397297u);
    EXPECT_FALSE(MidiClock(static_cast<uint16_t>((-23 & 0xFF) << 8 | 40)).Valid());
    EXPECT_FALSE(MidiClock(0).Valid());
}

TEST_F(SmfTest, AMessageTooLargeForAnyBufferIsLeftOutAndTheSongGoesOn) {
    Bytes events = {0x00, 0x90, 60, 100, 0x10, 0xF0, 0x81, 0xBB, 0x40};  // 24000 bytes of data
    events.insert(events.end(), 24000, 0x01);
    events.insert(events.end(), {0x10, 0x90, 62, 100});
    std::optional<Bytes> song = ConvertSmf(Smf(0, 96, {events}), "g.mid");
    ASSERT_TRUE(song);
    EXPECT_EQ(NoteOnFrames(*song), (std::vector<uint64_t>{0, 7350}));  // 32 ticks: a sixth of a second
    EXPECT_TRUE(ReportHas("Midi timing: a system-exclusive message of 24000 bytes is too large to play"));
}

TEST(SmfFeed, BuffersHoldAtMost24000Bytes) {
    Bytes events;
    for (int i = 0; i < 2500; ++i) events.insert(events.end(), {0x00, 0x90, 60, 100});
    std::optional<Bytes> song = ConvertSmf(Smf(0, 96, {events}), "h.mid");
    ASSERT_TRUE(song);
    SmfFeed feed(*song, "h.mid");
    EXPECT_EQ(feed.FillBuffer().size(), 2000u);  // 12 bytes each
    EXPECT_EQ(feed.FillBuffer().size(), 501u);   // the rest and the end
    EXPECT_TRUE(feed.FillBuffer().empty());
    feed.Rewind();
    EXPECT_EQ(feed.FillBuffer().size(), 2000u);
}

}  // namespace
}  // namespace qm
