/*
 * Turns a parsed tune into audio or MIDI bytes. SynthesiseTune renders each track's notes into one
 * stereo mix, using one oscillator per track and an attack-decay-sustain-release envelope.
 * TuneWaveFile quantises that mix to the tune's format, and EncodeOggVorbis compresses it with
 * libvorbis. TuneMidiFile works from the notes alone: it writes a tempo track, then one note track
 * per tune track, with the Put helpers writing big-endian numbers and delta times.
 */
#include "quillkit/tune_render.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/wav_file.h"

namespace qm::quillkit {

namespace {

// Attack, decay and sustain while the note is held.
double HeldLevel(const Voice& voice, double t) {
    // Linear ramps. With attack 0.1, decay 0.2 and sustain 0.5, t = 0.2 gives 1 - 0.5 * 0.1 / 0.2
    // = 0.75. A zero attack or decay is never divided by, since t is never below 0 here.
    if (t < voice.attack) return t / voice.attack;
    if (t < voice.attack + voice.decay) return 1 - (1 - voice.sustain) * (t - voice.attack) / voice.decay;
    return voice.sustain;
}

double Envelope(const Voice& voice, double t, double held) {
    if (t < held) return std::clamp(HeldLevel(voice, t), 0.0, 1.0);
    // Released: down from where the note was when it was let go.
    if (voice.release <= 0) return 0;
    // Falls linearly over voice.release seconds, from the clamped level reached when the note was
    // let go, so a note released during its attack starts below 1.
    const double atRelease = std::clamp(HeldLevel(voice, held), 0.0, 1.0);
    return atRelease * std::max(0.0, 1 - (t - held) / voice.release);
}

// One per track, so the phase and the noise generator carry on across that track's notes instead
// of restarting at each note.
struct Oscillator {
    double phase = 0;
    uint32_t noise = 1;
    double noiseValue = 0;

    double Next(const Voice& voice, double frequency, uint32_t rate) {
        // phase stays in [0, 1) as a fraction of one period. step is how far one sample advances
        // it: 440 Hz at 44100 Hz is about 0.00998.
        const double step = frequency / rate;
        const double before = phase;
        phase += step;
        phase -= std::floor(phase);
        switch (voice.wave) {
        case Wave::kSquare: return phase < voice.duty ? 1 : -1;
        case Wave::kTriangle: return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
        case Wave::kSine: return std::sin(2 * std::numbers::pi * phase);
        case Wave::kSaw: return 2 * phase - 1;
        case Wave::kNoise:
            // A new random value twice per period: higher notes hiss higher.
            if (std::floor(before * 2) != std::floor((before + step) * 2)) {
                noise = noise * 1103515245u + 12345u;
                noiseValue = static_cast<double>((noise >> 16) & 0x7FFF) / 16383.5 - 1;
            }
            return noiseValue;
        }
        return 0;
    }
};

void PutU16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}
void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    PutU16(out, value >> 16);
    PutU16(out, value & 0xFFFF);
}
// A MIDI variable-length quantity: seven bits per byte, most significant group first, with the
// high bit set on every byte but the last. For example, 200 becomes 0x81 0x48. At most four
// groups, 28 bits, are written.
void PutDelta(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t groups[4];
    int count = 0;
    do {
        groups[count++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0 && count < 4);
    while (count > 1) out.push_back(static_cast<uint8_t>(groups[--count] | 0x80));
    out.push_back(groups[0]);
}

void AppendTrack(std::vector<uint8_t>& file, const std::vector<uint8_t>& events) {
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    PutU32(file, static_cast<uint32_t>(events.size()));
    file.insert(file.end(), events.begin(), events.end());
}

}  // namespace

std::vector<float> SynthesiseTune(const Tune& tune, uint32_t rate) {
    const double seconds = tune.SecondsAt(tune.EndTick());
    // The buffer ends at the last track's end tick, so release tails past that point are cut off
    // by the bound on first + i.
    const size_t frames = static_cast<size_t>(std::ceil(seconds * rate));
    std::vector<float> mix(2 * frames, 0.0f);
    for (const Track& track : tune.tracks) {
        const Voice& voice = tune.voices[track.voice];
        // Pan -1 gives left 1 and right 0, and pan 0 gives 1 on both sides, so panning only lowers
        // the far side.
        const double left = std::min(1.0, 1 - voice.pan), right = std::min(1.0, 1 + voice.pan);
        Oscillator oscillator;
        for (const Note& note : track.notes) {
            const double start = tune.SecondsAt(note.tick);
            const double held = tune.SecondsAt(note.tick + note.length) - start;
            // Equal temperament from key 69 at 440 Hz: key 81 gives 880 Hz, and key 60 about 261.6
            // Hz.
            const double base = 440 * std::pow(2.0, (note.key - 69) / 12.0);
            const double level = voice.volume * note.velocity / 127.0;
            const size_t first = static_cast<size_t>(start * rate);
            // Each note sounds for its held time plus the voice's release and adds into whatever
            // other notes and tracks have put in the same frames.
            const size_t count = static_cast<size_t>((held + voice.release) * rate);
            for (size_t i = 0; i < count && first + i < frames; ++i) {
                const double t = static_cast<double>(i) / rate;
                // The pitch glides by slide semitones over the held part and stays there through
                // the release.
                const double frequency = base * std::pow(2.0, voice.slide * std::min(t / held, 1.0) / 12.0);
                const double sample = oscillator.Next(voice, frequency, rate) * Envelope(voice, t, held) * level;
                mix[2 * (first + i)] += static_cast<float>(sample * left);
                mix[2 * (first + i) + 1] += static_cast<float>(sample * right);
            }
        }
    }
    for (float& sample : mix) sample = std::clamp(sample, -1.0f, 1.0f);
    return mix;
}

std::vector<uint8_t> TuneWaveFile(const Tune& tune) {
    const std::vector<float> stereo = SynthesiseTune(tune, tune.rate);
    std::vector<uint8_t> samples;
    for (size_t frame = 0; frame < stereo.size() / 2; ++frame) {
        const float sides[2] = {stereo[2 * frame], stereo[2 * frame + 1]};
        for (int channel = 0; channel < tune.channels; ++channel) {
            const float value = tune.channels == 1 ? (sides[0] + sides[1]) / 2 : sides[channel];
            if (tune.bits == 8) {
                // 8-bit samples are unsigned around 128: 1 gives 255, 0 gives 128 and -1 gives 1.
                // 16-bit samples are signed and stored low byte first.
                samples.push_back(static_cast<uint8_t>(std::lround(128 + value * 127)));
            } else {
                const int16_t sample = static_cast<int16_t>(std::lround(value * 32767));
                samples.push_back(static_cast<uint8_t>(sample & 0xFF));
                samples.push_back(static_cast<uint8_t>((sample >> 8) & 0xFF));
            }
        }
    }
    const PcmFormat format{static_cast<uint16_t>(tune.channels), tune.rate, static_cast<uint16_t>(tune.bits)};
    std::vector<uint8_t> file = WavHeader(format, static_cast<uint32_t>(samples.size()));
    file.insert(file.end(), samples.begin(), samples.end());
    // RIFF chunks are padded to an even length, and the pad byte is left out of the data size
    // passed to the header.
    if (samples.size() & 1) file.push_back(0);
    return file;
}

std::vector<uint8_t> TuneMidiFile(const Tune& tune) {
    // The header chunk has length 6 and format 1; the track count, including the tempo track, and
    // the ticks per quarter note follow.
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    PutU16(file, static_cast<uint32_t>(tune.tracks.size() + 1));
    PutU16(file, tune.division);

    // The tempo track, with a text event as files made by sequencers have.
    std::vector<uint8_t> conductor = {0x00, 0xFF, 0x01, 8, 'q', 'u', 'i', 'l', 'l', 'k', 'i', 't'};
    uint32_t previous = 0;
    for (const TempoChange& change : tune.tempos) {
        // Set Tempo takes microseconds per quarter note in three bytes, so 120 bpm gives 500000.
        // Each delta counts from the previous change, so the changes must be in tick order, as
        // ParseTune sorts them.
        const uint32_t microseconds = static_cast<uint32_t>(std::lround(60000000.0 / change.bpm));
        PutDelta(conductor, change.tick - previous);
        conductor.insert(conductor.end(), {0xFF, 0x51, 0x03, static_cast<uint8_t>(microseconds >> 16),
                                           static_cast<uint8_t>(microseconds >> 8), static_cast<uint8_t>(microseconds)});
        previous = change.tick;
    }
    conductor.insert(conductor.end(), {0x00, 0xFF, 0x2F, 0x00});
    AppendTrack(file, conductor);

    int nextChannel = 0;
    for (const Track& track : tune.tracks) {
        const Voice& voice = tune.voices[track.voice];
        // Drums go to channel 9, the tenth, which General MIDI keeps for percussion. Other tracks
        // count up from 0, passing over 9, modulo 16.
        int channel = 9;
        if (!voice.drums) {
            if (nextChannel == 9) ++nextChannel;
            channel = nextChannel++ % 16;
        }
        // Note-ons, and note-offs as note-ons of velocity 0, in tick order.
        struct Event {
            uint32_t tick;
            int order;  // releases before attacks on the same tick
            uint8_t key, velocity;
        };
        std::vector<Event> events;
        for (const Note& note : track.notes) {
            const uint8_t key = static_cast<uint8_t>(voice.fixedKey >= 0 ? voice.fixedKey : note.key);
            // A velocity of 0 would read as a note-off, so each attack gets at least 1.
            events.push_back({note.tick, 1, key, static_cast<uint8_t>(std::max(1, note.velocity))});
            events.push_back({note.tick + note.length, 0, key, 0});
        }
        // Releases come first on a shared tick, so a note that starts where the same key ends
        // sounds again rather than being cut off at once.
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
            return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
        });
        std::vector<uint8_t> bytes;
        if (!voice.drums) bytes.insert(bytes.end(), {0x00, static_cast<uint8_t>(0xC0 | channel),
                                                     static_cast<uint8_t>(voice.program - 1)});
        const int volume = std::clamp(static_cast<int>(std::lround(voice.volume * 127)), 0, 127);
        bytes.insert(bytes.end(), {0x00, static_cast<uint8_t>(0xB0 | channel), 7, static_cast<uint8_t>(volume)});
        // Pan -1 maps to 1, 0 to 64 and 1 to 127. Controller 10 rides on the 0xB0 status byte just
        // written.
        const int pan = std::clamp(static_cast<int>(std::lround(64 + voice.pan * 63)), 0, 127);
        bytes.insert(bytes.end(), {0x00, 10, static_cast<uint8_t>(pan)});  // running status
        uint32_t at = 0;
        bool runningNoteOn = false;
        for (const Event& event : events) {
            PutDelta(bytes, event.tick - at);
            at = event.tick;
            // Every event here is a note-on, so its status byte is written only before the first
            // one.
            if (!runningNoteOn) bytes.push_back(static_cast<uint8_t>(0x90 | channel));
            runningNoteOn = true;
            bytes.push_back(event.key);
            bytes.push_back(event.velocity);
        }
        // The track ends at its own end tick, which a trailing rest can place after the last
        // note-off.
        PutDelta(bytes, track.endTick > at ? track.endTick - at : 0);
        bytes.insert(bytes.end(), {0xFF, 0x2F, 0x00});
        AppendTrack(file, bytes);
    }
    return file;
}

std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& stereo, uint32_t rate) {
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    // Stereo VBR at quality 0.3. If libvorbis rejects the rate, the result is empty.
    if (vorbis_encode_init_vbr(&info, 2, static_cast<long>(rate), 0.3f) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "quillkit");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // A fixed serial number keeps the file the same from build to build.
    ogg_stream_init(&stream, 0x51554B54);
    ogg_page page;
    ogg_packet packet;
    auto writePage = [&out, &page] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };

    ogg_packet header, commentHeader, codeHeader;
    // The three Vorbis headers are flushed onto their own pages before any audio, as an Ogg Vorbis
    // stream needs.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    while (ogg_stream_flush(&stream, &page) != 0) writePage();

    // Takes every block the encoder has ready, turns each into packets and writes each page that
    // fills.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) writePage();
            }
        }
    };
    const size_t frames = stereo.size() / 2;
    constexpr size_t kChunk = 4096;
    for (size_t at = 0; at < frames; at += kChunk) {
        const size_t count = std::min(kChunk, frames - at);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (size_t i = 0; i < count; ++i) {
            buffer[0][i] = stereo[2 * (at + i)];
            buffer[1][i] = stereo[2 * (at + i) + 1];
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        drain();
    }
    // Writing 0 frames marks the end of the stream, so the last drain emits the final packets and
    // the flush that follows writes the last, partial page.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) writePage();

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace qm::quillkit
