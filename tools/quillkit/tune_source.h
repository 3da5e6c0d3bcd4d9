// Tune sources: short pieces of music and sound effects in text, which
// `quillkit tune` renders into wave files, Ogg Vorbis files or Standard
// MIDI Files. A source is a list of lines ("#" starts a comment):
//
//   format RATE BITS CHANNELS  the samples of a wave file (default 44100 16 2)
//   tempo BPM                  quarter notes per minute (default 120)
//   division N                 ticks per quarter note (default 96)
//   voice NAME WAVE [KEY VALUE]...
//                              an instrument: WAVE is square, triangle, sine,
//                              saw or noise; keys: volume (0-1), attack,
//                              decay, release (seconds), sustain (0-1),
//                              pan (-1 left .. 1 right), duty (square, 0-1),
//                              slide (semitones over each note), program
//                              (General MIDI 1-128), key (a fixed MIDI note,
//                              for drums), and the flag `drums` (MIDI
//                              channel 10)
//   track VOICE                the lines after it, up to the next `track`,
//                              are the track's notes in music macro text
//
// Music macro text: a b c d e f g a note, then + or # (sharp) or - (flat),
// a length (1 whole, 2, 4, 8, 16, 32, 64; default from `l`) and dots; r a
// rest; & ties the next note to the one before; oN octave (o4 c is middle
// C), < and > an octave down and up; lN default length; vN velocity 0-127;
// tN tempo from here on; [ ... ]N repeats N times.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qm::quillkit {

enum class Wave { kSquare, kTriangle, kSine, kSaw, kNoise };

struct Voice {
    std::string name;
    Wave wave = Wave::kSquare;
    double volume = 0.5;
    double attack = 0.005, decay = 0.05, sustain = 0.8, release = 0.05;
    double pan = 0;
    double duty = 0.5;
    double slide = 0;
    int program = 1;       // General MIDI, 1-128
    int fixedKey = -1;     // the MIDI note of every note, or -1
    bool drums = false;
};

struct Note {
    uint32_t tick = 0;
    uint32_t length = 0;  // ticks
    int key = 60;         // MIDI note number
    int velocity = 100;
};

struct Track {
    size_t voice = 0;
    std::vector<Note> notes;
    uint32_t endTick = 0;
};

struct TempoChange {
    uint32_t tick = 0;
    double bpm = 120;
};

struct Tune {
    uint32_t rate = 44100;
    int bits = 16;
    int channels = 2;
    uint32_t division = 96;
    std::vector<TempoChange> tempos;  // in tick order, the first at tick 0
    std::vector<Voice> voices;
    std::vector<Track> tracks;

    uint32_t EndTick() const;
    // Seconds from the start to `tick`, through the tempo changes.
    double SecondsAt(uint32_t tick) const;
};

std::optional<Tune> ParseTune(const std::string& text, std::string& error);
std::optional<Tune> ReadTune(const std::filesystem::path& source, std::string& error);

}  // namespace qm::quillkit
