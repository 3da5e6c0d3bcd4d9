/*
 * Turns a block of 8-bit or 16-bit little-endian PCM into interleaved signed 16-bit stereo at the
 * mix rate. First it reads the needed source frames into stereo at the source rate: mono is copied
 * to both sides, and of more channels only the first two are taken. If the rate differs, it then
 * resamples with a RateStep, linearly interpolating between neighbouring source frames.
 */
#include "sound/pcm_convert.h"

#include <algorithm>
#include <cmath>

#include "platform/audio.h"

namespace qm {

namespace {
int16_t SampleAt(const PcmFormat& format, const uint8_t* frame, int channel) {
    // 8-bit samples are unsigned and centred on 128: byte 0 gives -32768 and byte 255 gives 32512.
    if (format.bitsPerSample == 8) return static_cast<int16_t>((frame[channel] - 128) * 256);
    const uint8_t* at = frame + 2 * channel;
    return static_cast<int16_t>(at[0] | at[1] << 8);
}
}  // namespace

std::vector<int16_t> ConvertToMixFormat(const PcmFormat& format, std::span<const uint8_t> samples,
                                        size_t maxFrames) {
    const size_t block = format.BlockAlign();
    if (block == 0 || format.sampleRate == 0 || format.channels == 0) return {};
    const uint64_t wanted = samples.size() / block;
    // No more of the source than the longest output needs.
    const size_t sourceFrames = static_cast<size_t>(
        std::min<uint64_t>(wanted, uint64_t{maxFrames} * format.sampleRate / kMixRate + 1));
    if (sourceFrames == 0 || maxFrames == 0) return {};
    std::vector<int16_t> source(sourceFrames * 2);
    for (size_t i = 0; i < sourceFrames; ++i) {
        const uint8_t* frame = &samples[i * block];
        source[2 * i] = SampleAt(format, frame, 0);
        source[2 * i + 1] = SampleAt(format, frame, format.channels > 1 ? 1 : 0);
    }
    if (format.sampleRate == kMixRate) {
        source.resize(2 * std::min(sourceFrames, maxFrames));
        return source;
    }

    // Every source frame sounds for its time: the last one is held to the end.
    const uint64_t outputFrames = std::min<uint64_t>(
        (uint64_t{sourceFrames} * kMixRate + format.sampleRate - 1) / format.sampleRate, maxFrames);
    std::vector<int16_t> output(outputFrames * 2);
    RateStep step(format.sampleRate, kMixRate);
    for (size_t k = 0; k < outputFrames; ++k, step.Advance()) {
        const size_t a = step.frame();
        // The last source frame is paired with itself.
        const size_t b = a + 1 < sourceFrames ? a + 1 : sourceFrames - 1;
        const float t = step.fraction();
        for (int c = 0; c < 2; ++c) {
            const float from = source[2 * a + c], to = source[2 * b + c];
            output[2 * k + c] = static_cast<int16_t>(std::lround(from + (to - from) * t));
        }
    }
    return output;
}

}  // namespace qm
