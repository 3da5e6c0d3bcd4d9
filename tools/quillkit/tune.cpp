/*
 * Builds a sound or MIDI file from a tune source: it parses the source, lets the output's
 * extension pick the writer, and writes the bytes through a temporary file. A wave file takes its
 * rate, bits and channels from the source. An Ogg file is always stereo at 44100 Hz, and a MIDI
 * file holds the notes only. Every failure goes to standard error and gives exit status 1.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "quillkit/commands.h"
#include "quillkit/tune_render.h"
#include "quillkit/tune_source.h"

namespace qm::quillkit {

int MakeTune(const std::string& source, const std::string& output) {
    std::string error;
    std::optional<Tune> tune = ReadTune(source, error);
    if (!tune) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::string extension = std::filesystem::path(output).extension().string();
    std::vector<uint8_t> bytes;
    // The extension is compared exactly, so ".WAV" reaches the error branch.
    if (extension == ".wav") {
        bytes = TuneWaveFile(*tune);
    } else if (extension == ".mid") {
        bytes = TuneMidiFile(*tune);
    } else if (extension == ".ogg") {
        constexpr uint32_t kOggRate = 44100;
        bytes = EncodeOggVorbis(SynthesiseTune(*tune, kOggRate), kOggRate);
    } else {
        std::fprintf(stderr, "%s: the output must end in .wav, .ogg or .mid\n", output.c_str());
        return 1;
    }
    // Empty bytes mean the writer could not run, as when the Vorbis encoder rejects its settings.
    if (bytes.empty()) {
        std::fprintf(stderr, "%s: cannot be made\n", output.c_str());
        return 1;
    }
    // Written beside the target and renamed, so a failed write never leaves
    // half a file under the requested name.
    const std::filesystem::path temporary = output + ".tmp";
    std::ofstream file(temporary, std::ios::binary);
    const bool written = static_cast<bool>(
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())));
    file.close();
    std::error_code renameError;
    // close() flushes, so testing the stream after it also catches a failed flush before the
    // rename.
    if (written && file) std::filesystem::rename(temporary, output, renameError);
    if (!written || !file || renameError) {
        std::filesystem::remove(temporary, renameError);
        std::fprintf(stderr, "%s: cannot be written\n", output.c_str());
        return 1;
    }
    return 0;
}

}  // namespace qm::quillkit
