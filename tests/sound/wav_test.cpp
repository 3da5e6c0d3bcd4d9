/*
 * Checks reading wave files and converting them for the mixer. ParseWav turns the bytes of a RIFF
 * WAVE file into a PcmFormat and sample bytes, or sets a WavFault. ConvertToMixFormat turns those
 * samples into 16-bit stereo at the mix rate. ReadWaveFile finds a file by its game path and
 * writes failures to the report. Test files are built with the chunk helpers, whose stored sizes
 * may differ from their bodies.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "report/report_log_fixture.h"
#include "data/file_tree.h"
#include "platform/text_encoding.h"
#include "sound/pcm_convert.h"
#include "sound/sound_files.h"
#include "sound/wav_reader.h"

namespace qm {
namespace {

using test::Bytes;
using test::Chunk;
using test::FormatBody;
using test::RiffWave;
using test::Wav;

TEST(WavReader, ReadsEveryPcmLayout) {
    struct Case {
        uint16_t channels;
        uint32_t rate;
        uint16_t bits;
    };
    for (const Case& c : {Case{1, 22050, 8}, Case{2, 44100, 16}, Case{1, 11025, 16}, Case{2, 48000, 8}}) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels " + std::to_string(c.bits) + " bits");
        // Ten frames of channels × bits / 8 bytes each, so 40 bytes for stereo 16-bit and 10 for
        // mono 8-bit. The parsed samples must be these bytes unchanged.
        const Bytes samples(static_cast<size_t>(c.channels * c.bits / 8) * 10, 0x40);
        WavFault fault;
        std::optional<WavSound> sound = ParseWav(Wav(c.channels, c.rate, c.bits, samples), fault);
        ASSERT_TRUE(sound);
        EXPECT_EQ(fault, WavFault::kNone);
        EXPECT_EQ(sound->format, (PcmFormat{c.channels, c.rate, c.bits}));
        EXPECT_EQ(sound->samples, samples);
    }
}

TEST(WavReader, RefusesDamagedAndUnsupportedFiles) {
    const Bytes pcm = FormatBody(1, 1, 22050, 8);
    // Eight bytes of 0x80, the middle of unsigned 8-bit samples, which ConvertToMixFormat maps to
    // 0.
    const Bytes data = Chunk("data", Bytes(8, 0x80));
    Bytes notRiff = Wav(1, 22050, 8, Bytes(8, 0x80));
    // Offset 0 is the RIFF tag and offset 8 the form type after the 4-byte size, so each of these
    // two changes breaks one tag.
    notRiff[0] = 'X';
    Bytes notWave = Wav(1, 22050, 8, Bytes(8, 0x80));
    notWave[8] = 'A';
    struct Case {
        const char* what;
        Bytes file;
        WavFault fault;
    };
    // The bits field sits at bytes 14 and 15, so a 14-byte format body lacks it. The chunk stored
    // as 18 bytes over a 16-byte body runs past the file's end. A data chunk counts only after a
    // format chunk.
    const Case cases[] = {
        {"nothing", {}, WavFault::kNotWave},
        {"no RIFF", notRiff, WavFault::kNotWave},
        {"a RIFF form that is not WAVE", notWave, WavFault::kNotWave},
        {"no format chunk", RiffWave({data}), WavFault::kNoFormatChunk},
        {"an extensible format chunk of 40 bytes", RiffWave({Chunk("fmt ", FormatBody(0xFFFE, 2, 44100, 16, 40)), data}),
         WavFault::kUnsupported},
        {"a format chunk too short for the bits", RiffWave({Chunk("fmt ", FormatBody(1, 1, 22050, 8, 14)), data}),
         WavFault::kUnsupported},
        {"a format chunk longer than the file", RiffWave({Chunk("fmt ", pcm, 18)}), WavFault::kUnsupported},
        {"a compressed format", RiffWave({Chunk("fmt ", FormatBody(2, 1, 22050, 4)), data}), WavFault::kNotPcm},
        {"no channels", RiffWave({Chunk("fmt ", FormatBody(1, 0, 22050, 8)), data}), WavFault::kUnsupported},
        {"three channels", RiffWave({Chunk("fmt ", FormatBody(1, 3, 22050, 8)), data}), WavFault::kUnsupported},
        {"24 bits", RiffWave({Chunk("fmt ", FormatBody(1, 1, 22050, 24)), data}), WavFault::kUnsupported},
        {"a rate of 0", RiffWave({Chunk("fmt ", FormatBody(1, 1, 0, 8)), data}), WavFault::kUnsupported},
        {"no data chunk", RiffWave({Chunk("fmt ", pcm)}), WavFault::kNoData},
        {"an empty data chunk", RiffWave({Chunk("fmt ", pcm), Chunk("data", {})}), WavFault::kNoData},
        {"the data before the format", RiffWave({data, Chunk("fmt ", pcm)}), WavFault::kNoData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WavFault fault;
        EXPECT_FALSE(ParseWav(c.file, fault));
        EXPECT_EQ(fault, c.fault);
    }
}

TEST(WavReader, DataLongerThanTheFileKeepsWhatIsThere) {
    // Chunks of odd size are padded; an unknown chunk before the data is
    // passed over; a stored data size past the end is cut to the file.
    const Bytes file = RiffWave({Chunk("fmt ", FormatBody(1, 1, 8000, 8)), Chunk("LIST", Bytes(3, 'x')),
                                 Chunk("data", Bytes{1, 2, 3, 4, 5}, 100000)});
    WavFault fault;
    std::optional<WavSound> sound = ParseWav(file, fault);
    ASSERT_TRUE(sound);
    // Chunk padded the 5-byte body to 6 and the file ends there, so the stored 100000 is cut to 6
    // and the pad byte stays in the samples. The odd 3-byte LIST chunk is likewise padded to 4
    // before the data is found.
    EXPECT_EQ(sound->samples, (Bytes{1, 2, 3, 4, 5, 0}));
}

TEST(PcmConvert, EightBitMonoBecomesSixteenBitStereo) {
    const std::vector<int16_t> mix = ConvertToMixFormat(PcmFormat{1, 44100, 8}, Bytes{0, 128, 255});
    // 8-bit samples are unsigned, and (v - 128) × 256 gives -32768, 0 and 127 × 256 = 32512, each
    // written to both channels. The source is already at 44100, so no frames are added.
    EXPECT_EQ(mix, (std::vector<int16_t>{-32768, -32768, 0, 0, 32512, 32512}));
}

TEST(PcmConvert, OtherRatesAreInterpolatedToTheMixRate) {
    Bytes samples;
    for (int16_t value : {0, 1000, -1000}) test::PutLittle(samples, static_cast<uint16_t>(value), 2);
    // Half the mix rate: every second frame lies between two of the source,
    // and the last one is held to the end of its time.
    const std::vector<int16_t> mix = ConvertToMixFormat(PcmFormat{1, 22050, 16}, samples);
    // Three 22050 frames become six, 12 values in stereo. 500 lies between 0 and 1000, 0 between
    // 1000 and -1000, and the last -1000 is repeated.
    EXPECT_EQ(mix, (std::vector<int16_t>{0, 0, 500, 500, 1000, 1000, 0, 0, -1000, -1000, -1000, -1000}));
    // A partial frame is dropped; the output is cut at the longest length.
    samples.push_back(7);
    EXPECT_EQ(ConvertToMixFormat(PcmFormat{1, 22050, 16}, samples).size(), 12u);
    // At 100 Hz the three frames last 0.03 s, which is 1323 mix frames. The limit of 1000 cuts
    // that to 1000 frames, or 2000 values.
    EXPECT_EQ(ConvertToMixFormat(PcmFormat{1, 100, 16}, samples, 1000).size(), 2000u);
}

class WaveFileTest : public test::ReportLogTest {};

TEST_F(WaveFileTest, AFileThatIsNoUsableWaveIsNamedInTheReport) {
    const Bytes compressed = RiffWave({Chunk("fmt ", FormatBody(2, 1, 22050, 4)), Chunk("data", Bytes(4, 0))});
    test::MakeFile("wave/adpcm.wav", std::string(compressed.begin(), compressed.end()));
    // The file was made as wave/adpcm.wav, yet this backslash path in other letter case still
    // reaches it, since the report below names its non-PCM format.
    EXPECT_FALSE(ReadWaveFile("wave\\ADPCM.WAV"));
    EXPECT_FALSE(ReadWaveFile("wave\\missing.wav"));
    EXPECT_FALSE(ReadWaveFile("..\\outside.wav"));
    // The damaged file is reported; a missing one is its caller's to name,
    // and one outside the game folder the path layer's.
    const std::vector<std::string> report = ReportLines();
    EXPECT_NE(std::find(report.begin(), report.end(), "wave\\ADPCM.WAV の読み込みに失敗しました…"), report.end());
    EXPECT_TRUE(std::none_of(report.begin(), report.end(),
                             [](const std::string& line) { return line.find("missing") != std::string::npos; }));
    // A separate report line gives the reason, here that the format is not PCM.
    EXPECT_NE(std::find(report.begin(), report.end(), "PCM形式以外の形式です。"), report.end());
}

}  // namespace
}  // namespace qm
