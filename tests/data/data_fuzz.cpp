// Feeds damaged and random files to every record loader and to the sound
// file readers: seeded mutations of real files (bit flips, huge counts and
// lengths, cuts, insertions) and pure noise. Each input is read as the
// player reads it and as the data tool reads it, then written back; read as
// a replay with the checks the player makes before playing one, and played;
// read as a wave file and converted to the mix format; and read as a MIDI file,
// converted, and fed whole through the stream buffers and the MIDI clock.
// Run it under the sanitizers; it must finish without a report.
//
//     data_fuzz [--seconds N] [--seed S] SEED_FILE...
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "file_kinds/file_image.h"
#include "file_kinds/file_kinds.h"
#include "fuzz_random.h"
#include "replay/replay_file.h"
#include "sound/pcm_convert.h"
#include "sound/smf_feed.h"
#include "sound/smf_song.h"
#include "sound/wav_reader.h"

namespace {

using Bytes = std::vector<uint8_t>;

using Random = qm::test::FuzzRandom;

const uint32_t kNastyWords[] = {0, 1, 2, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 5119, 5120, 5121, 878, 65536};

Bytes Mutate(const Bytes& seed, Random& random) {
    Bytes bytes = seed;
    int edits = 1 + static_cast<int>(random.Below(4));
    for (int i = 0; i < edits; ++i) {
        switch (random.Below(6)) {
        case 0:
            if (!bytes.empty()) bytes[random.Below(bytes.size())] ^= static_cast<uint8_t>(1u << random.Below(8));
            break;
        case 1:
            if (!bytes.empty()) bytes[random.Below(bytes.size())] = static_cast<uint8_t>(random.Next());
            break;
        case 2:
            if (bytes.size() >= 4) {
                // Keep the version word readable most of the time so that
                // the content is what gets damaged.
                size_t at = 4 + random.Below(static_cast<uint32_t>(bytes.size() - 3));
                uint32_t word = kNastyWords[random.Below(std::size(kNastyWords))];
                for (size_t b = 0; b < 4 && at + b < bytes.size(); ++b) bytes[at + b] = uint8_t(word >> (8 * b));
            }
            break;
        case 3: bytes.resize(random.Below(static_cast<uint32_t>(bytes.size() + 1))); break;
        case 4: {
            size_t at = random.Below(static_cast<uint32_t>(bytes.size() + 1));
            Bytes noise(random.Below(16));
            for (auto& b : noise) b = static_cast<uint8_t>(random.Next());
            bytes.insert(bytes.begin() + static_cast<long>(at), noise.begin(), noise.end());
            break;
        }
        default:
            if (bytes.size() > 8) {
                size_t from = random.Below(static_cast<uint32_t>(bytes.size()));
                size_t length = random.Below(static_cast<uint32_t>(bytes.size() - from));
                bytes.erase(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(from + length));
            }
        }
    }
    return bytes;
}

void Exercise(const qm::FileKind& kind, const Bytes& bytes) {
    uint32_t version = 0;
    for (size_t i = 0; i < 4 && i < bytes.size(); ++i) version |= uint32_t(bytes[i]) << (8 * i);
    if (version <= qm::CurrentVersion) {
        qm::RecordReader in(bytes, "fuzz", version);
        auto record = kind.create();
        record->Read(in);
        if (!in.Damaged()) {
            qm::RecordWriter out;
            record->Write(out);
            (void)qm::RecordToJson(*record, qm::CurrentVersion);
        }
    }
    std::string error;
    if (auto image = qm::ReadFileImage(kind, bytes, "fuzz", error)) {
        Bytes rebuilt = qm::WriteFileImage(*image);
        qm::Json json = qm::FileImageToJson(*image);
        auto again = qm::FileImageFromJson(json, &kind, error);
        if (!again || qm::WriteFileImage(*again) != bytes || rebuilt != bytes) {
            std::ofstream("data_fuzz_failure.bin", std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            std::fprintf(stderr, "data_fuzz: %s did not round-trip exactly%s (input kept in data_fuzz_failure.bin)\n",
                         kind.kind, !again ? (": " + error).c_str() : rebuilt != bytes ? " in bytes" : " through JSON");
            std::abort();
        }
    }
}

// A replay as the player reads it to play it, then played to its end (or
// for as many frames as a fuzzed run length lets a test wait).
void ExerciseReplay(const Bytes& bytes) {
    uint32_t version = 0;
    for (size_t i = 0; i < 4 && i < bytes.size(); ++i) version |= uint32_t(bytes[i]) << (8 * i);
    qm::RecordReader in(bytes, "fuzz", version);
    std::string why;
    std::unique_ptr<qm::cReplayFile> file = qm::ReadReplay(in, why);
    if (!file) return;
    uint16_t directions = 0, buttons = 0;
    for (int frame = 0; frame < (1 << 16) && !file->replay[0].NextFrame(directions, buttons); ++frame) {
    }
}

// A replay of a few frames, so that the player's read is fuzzed beyond its
// checks even without a recorded file among the seeds.
Bytes RecordedReplaySeed() {
    qm::cReplayFile file;
    file.stage[0].Width = 20;
    file.stage[0].Height = 15;
    file.replay[0].seed = 77;
    for (uint16_t frame = 0; frame < 40; ++frame)
        file.replay[0].RecordFrame(static_cast<uint16_t>(frame / 10), static_cast<uint16_t>(frame % 3 == 0));
    qm::RecordWriter out;
    out.WriteU32(qm::CurrentVersion);
    file.Write(out);
    return out.Bytes();
}

void ExerciseSound(const Bytes& bytes) {
    qm::WavFault fault;
    if (std::optional<qm::WavSound> sound = qm::ParseWav(bytes, fault)) {
        // A short conversion: a low rate may ask for far more frames than
        // the file holds bytes.
        (void)qm::ConvertToMixFormat(sound->format, sound->samples, size_t{1} << 16);
    }
    if (std::optional<Bytes> song = qm::ConvertSmf(bytes, "fuzz")) {
        qm::SmfFeed feed(*song, "fuzz");
        qm::MidiClock clock(qm::SmfDivision(*song));
        for (std::vector<qm::StreamEvent> buffer = feed.FillBuffer(); !buffer.empty(); buffer = feed.FillBuffer()) {
            for (const qm::StreamEvent& event : buffer) {
                clock.Advance(event.delta);
                if (event.kind == qm::StreamEvent::Kind::kTempo) clock.SetTempo(event.message);
            }
        }
    }
}

// A wave file and a MIDI file of every layout the readers take, so that
// they are fuzzed even without seed files of their own.
void AddSoundSeeds(std::vector<Bytes>& seeds) {
    for (uint16_t channels : {1, 2}) {
        for (uint16_t bits : {8, 16}) {
            Bytes wave = qm::WavHeader(qm::PcmFormat{channels, 22050, bits}, 64);
            wave.resize(wave.size() + 64, 0x40);
            seeds.push_back(wave);
        }
    }
    const Bytes track = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xC0, 0x05, 0x00, 0x90, 60,  100, 0x30,
                         60,   0x00, 0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7, 0x10, 0xFF, 0x01, 0x01, 'x', 0x00, 0xFF,
                         0x2F, 0x00};
    Bytes midi = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0, 96};
    for (int i = 0; i < 2; ++i) {
        midi.insert(midi.end(), {'M', 'T', 'r', 'k', 0, 0, 0, static_cast<uint8_t>(track.size())});
        midi.insert(midi.end(), track.begin(), track.end());
    }
    seeds.push_back(midi);
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 10;
    uint32_t seed = 1;
    std::vector<Bytes> seeds;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else {
            std::ifstream file(argv[i], std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
    }
    // Noise seeds: a bare version word of each age, and nothing at all.
    for (uint32_t version : {0u, 100u, 500u, 877u}) seeds.push_back({uint8_t(version), uint8_t(version >> 8), 0, 0});
    seeds.push_back({});
    // A fresh record of every kind, written now and in an old layout, so that
    // kinds no project ships (the user's saves and rankings) are seeded too.
    for (const qm::FileKind& kind : qm::FileKinds()) {
        for (uint32_t version : {160u, qm::CurrentVersion}) {
            qm::RecordWriter out;
            out.WriteU32(version);
            kind.create()->Write(out, version);
            seeds.push_back(out.Bytes());
        }
    }

    AddSoundSeeds(seeds);
    seeds.push_back(RecordedReplaySeed());

    Random random{seed};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    uint64_t runs = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        for (const Bytes& original : seeds) {
            Bytes input = Mutate(original, random);
            for (const qm::FileKind& kind : qm::FileKinds()) Exercise(kind, input);
            ExerciseReplay(input);
            ExerciseSound(input);
            ++runs;
        }
    }
    std::printf("data_fuzz: %llu inputs x %zu kinds, the replay read and the sound files, nothing found\n", static_cast<unsigned long long>(runs),
                qm::FileKinds().size());
    return 0;
}
