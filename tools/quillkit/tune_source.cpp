/*
 * Parses the tune text format. ParseTune reads line commands for format, tempo, division, voices
 * and tracks, and collects every other line after a track into that track's macro text. It then
 * runs a MacroReader over each text in turn; each reader appends notes to its track and tempo
 * changes to the tune's one tempo list, so a tempo set in any track applies to all tracks.
 * Tune::SecondsAt turns ticks into seconds across those changes.
 */
#include "quillkit/tune_source.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

namespace qm::quillkit {

namespace {

// The music macro text of one track, read into notes.
class MacroReader {
public:
    // Keeps references to the text, the track and the tempo list, which must outlive the reader.
    // Octave 4, quarter-note length, velocity 100 and no tie start afresh for each track.
    MacroReader(const std::string& text, uint32_t division, Track& track, std::vector<TempoChange>& tempos)
        : text_(text), division_(division), track_(track), tempos_(tempos) {}

    bool Read(std::string& error) {
        if (!Sequence(0, error)) return false;
        track_.endTick = tick_;
        return true;
    }

private:
    // Reads commands until the end of the text or a ']', which it leaves for the caller at the
    // matching '[' to consume. depth tells whether a ']' or the end of the text is allowed at this
    // point.
    bool Sequence(int depth, std::string& error) {
        while (at_ < text_.size()) {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text_[at_])));
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++at_;
                continue;
            }
            if (c == ']') {
                if (depth == 0) return Fail("a ] without [", error);
                return true;
            }
            ++at_;
            if (c >= 'a' && c <= 'g') {
                if (!NoteOrRest(c, error)) return false;
            } else if (c == 'r') {
                tick_ += Length();
            } else if (c == '&') {
                tie_ = true;
            } else if (c == 'o') {
                octave_ = Number(octave_);
            } else if (c == '<') {
                --octave_;
            } else if (c == '>') {
                ++octave_;
            } else if (c == 'l') {
                defaultLength_ = std::max(1, Number(4));
            } else if (c == 'v') {
                velocity_ = std::clamp(Number(velocity_), 0, 127);
            } else if (c == 't') {
                const int bpm = Number(120);
                if (bpm <= 0) return Fail("a tempo must be above 0", error);
                tempos_.push_back({tick_, static_cast<double>(bpm)});
            } else if (c == '[') {
                const size_t notesBefore = track_.notes.size();
                const uint32_t tickBefore = tick_;
                if (!Sequence(depth + 1, error)) return false;
                if (at_ >= text_.size()) return Fail("a [ without ]", error);
                ++at_;
                // Without a count, the group plays twice: "[cd]3" plays c d three times, and
                // "[cd]" plays it twice.
                const int times = std::max(1, Number(2));
                // The repeats copy what the first pass made.
                const std::vector<Note> once(track_.notes.begin() + static_cast<long>(notesBefore), track_.notes.end());
                const uint32_t span = tick_ - tickBefore;
                for (int again = 1; again < times; ++again) {
                    for (Note note : once) {
                        // Each copy is shifted by whole spans of the first pass. With division
                        // 480, "[c4]3" gives notes at 0, 480 and 960 and leaves the tick at 1440.
                        note.tick += span * static_cast<uint32_t>(again);
                        track_.notes.push_back(note);
                    }
                }
                tick_ += span * static_cast<uint32_t>(times - 1);
            } else {
                return Fail(std::string("unknown macro \"") + c + "\"", error);
            }
        }
        if (depth > 0) return Fail("a [ without ]", error);
        return true;
    }

    bool NoteOrRest(char name, std::string& error) {
        static const std::map<char, int> kSemitones = {{'c', 0}, {'d', 2}, {'e', 4}, {'f', 5},
                                                       {'g', 7}, {'a', 9}, {'b', 11}};
        // In octave 4, c is key 60 and a is key 69, the 440 Hz note of the renderer. Each '+' or
        // '#' raises the key a semitone, and each '-' lowers it one.
        int key = 12 * (octave_ + 1) + kSemitones.at(name);
        while (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '#' || text_[at_] == '-'))
            key += text_[at_++] == '-' ? -1 : 1;
        if (key < 0 || key > 127) return Fail("a note outside the MIDI range", error);
        const uint32_t length = Length();
        // A tie extends the previous note only if that note has the same key and ends exactly at
        // the current tick; otherwise the tied note starts as a new one.
        if (tie_ && !track_.notes.empty() && track_.notes.back().key == key &&
            track_.notes.back().tick + track_.notes.back().length == tick_) {
            track_.notes.back().length += length;
        } else {
            track_.notes.push_back({tick_, length, key, velocity_});
        }
        // Cleared after each note, so '&' reaches only the next note.
        tie_ = false;
        tick_ += length;
        return true;
    }

    // A length after a note or rest, in ticks, dots included.
    uint32_t Length() {
        const int denominator = std::max(1, Number(defaultLength_));
        // A whole note is four quarters of division ticks, so with division 480 a length of 8
        // gives 240 ticks. Each dot adds half the previous addition: "4." gives 720 and "4.."
        // gives 840. The result is never below 1 tick.
        uint32_t length = std::max<uint32_t>(1, division_ * 4 / static_cast<uint32_t>(denominator));
        uint32_t part = length;
        while (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            part /= 2;
            length += part;
        }
        return length;
    }

    int Number(int fallback) {
        if (at_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[at_]))) return fallback;
        int value = 0;
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])))
            value = std::min(value * 10 + (text_[at_++] - '0'), 100000);
        return value;
    }

    bool Fail(const std::string& what, std::string& error) {
        // The position is 1-based and counts within this track's joined text, which holds a
        // leading space for each line joined into it.
        error = what + " at character " + std::to_string(at_ + 1) + " of the track";
        return false;
    }

    const std::string& text_;
    uint32_t division_;
    Track& track_;
    std::vector<TempoChange>& tempos_;
    size_t at_ = 0;
    uint32_t tick_ = 0;
    int octave_ = 4;
    int defaultLength_ = 4;
    int velocity_ = 100;
    bool tie_ = false;
};

bool ReadWave(const std::string& name, Wave& wave) {
    static const std::map<std::string, Wave> kWaves = {{"square", Wave::kSquare}, {"triangle", Wave::kTriangle},
                                                       {"sine", Wave::kSine},     {"saw", Wave::kSaw},
                                                       {"noise", Wave::kNoise}};
    auto found = kWaves.find(name);
    if (found == kWaves.end()) return false;
    wave = found->second;
    return true;
}

// "drums" takes no value. Every other option reads one number, clamped where it has a range, and
// an unknown key or a missing number fails.
bool ReadVoiceOption(Voice& voice, const std::string& key, std::istringstream& words) {
    if (key == "drums") {
        voice.drums = true;
        return true;
    }
    double value = 0;
    if (!(words >> value)) return false;
    if (key == "volume") voice.volume = value;
    else if (key == "attack") voice.attack = value;
    else if (key == "decay") voice.decay = value;
    else if (key == "sustain") voice.sustain = value;
    else if (key == "release") voice.release = value;
    else if (key == "pan") voice.pan = std::clamp(value, -1.0, 1.0);
    else if (key == "duty") voice.duty = std::clamp(value, 0.01, 0.99);
    else if (key == "slide") voice.slide = value;
    else if (key == "program") voice.program = std::clamp(static_cast<int>(value), 1, 128);
    else if (key == "key") voice.fixedKey = std::clamp(static_cast<int>(value), 0, 127);
    else return false;
    return true;
}

}  // namespace

// The longest track decides, since each track ends after its last note or rest.
uint32_t Tune::EndTick() const {
    uint32_t end = 0;
    for (const Track& track : tracks) end = std::max(end, track.endTick);
    return end;
}

// Adds up each tempo segment before tick at 60 / (bpm * division) seconds per tick, so with
// division 480 at 120 bpm, tick 960 is 1 second. The loop stops at the first change at or past
// tick, so the changes must be sorted. Before the first change, 120 bpm applies.
double Tune::SecondsAt(uint32_t tick) const {
    double seconds = 0;
    uint32_t from = 0;
    double bpm = 120;
    for (const TempoChange& change : tempos) {
        if (change.tick >= tick) break;
        seconds += (change.tick - from) * 60.0 / (bpm * division);
        from = change.tick;
        bpm = change.bpm;
    }
    return seconds + (tick - from) * 60.0 / (bpm * division);
}

std::optional<Tune> ParseTune(const std::string& text, std::string& error) {
    Tune tune;
    std::map<std::string, size_t> voiceIndex;
    std::vector<std::string> trackTexts;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    double firstTempo = 120;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(number) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        ++number;
        const size_t comment = line.find('#');
        // A sharp is written "+" in notes; "#" starts a comment only at the
        // start of a line or after a space.
        if (comment != std::string::npos && (comment == 0 || std::isspace(static_cast<unsigned char>(line[comment - 1]))))
            line.resize(comment);
        std::istringstream words(line);
        std::string command;
        if (!(words >> command)) continue;
        if (command == "format") {
            // Checked here because these are the only sample sizes and channel counts TuneWaveFile
            // writes.
            if (!(words >> tune.rate >> tune.bits >> tune.channels) || tune.rate == 0 ||
                (tune.bits != 8 && tune.bits != 16) || (tune.channels != 1 && tune.channels != 2))
                return fail("format needs a rate, 8 or 16 bits and 1 or 2 channels");
        } else if (command == "tempo") {
            // Only the last tempo line counts, since it becomes the change at tick 0.
            if (!(words >> firstTempo) || firstTempo <= 0) return fail("tempo needs a positive number");
        } else if (command == "division") {
            // The limit is 0x7FFF because the MIDI header's division means ticks per quarter only
            // while its top bit is clear.
            if (!(words >> tune.division) || tune.division == 0 || tune.division > 0x7FFF)
                return fail("division needs 1 to 32767");
        } else if (command == "voice") {
            Voice voice;
            std::string wave;
            if (!(words >> voice.name >> wave) || !ReadWave(wave, voice.wave)) return fail("voice needs a name and a wave");
            std::string key;
            while (words >> key)
                if (!ReadVoiceOption(voice, key, words)) return fail("unknown or incomplete voice option " + key);
            // A later voice with the same name takes that name over for the tracks after it;
            // tracks already made keep the earlier voice.
            voiceIndex[voice.name] = tune.voices.size();
            tune.voices.push_back(voice);
        } else if (command == "track") {
            std::string name;
            if (!(words >> name) || !voiceIndex.count(name)) return fail("track needs a voice named before it");
            tune.tracks.push_back(Track{voiceIndex[name], {}, 0});
            trackTexts.emplace_back();
        } else if (!trackTexts.empty()) {
            trackTexts.back() += " " + line;
        } else {
            return fail("unknown command " + command);
        }
    }
    if (tune.tracks.empty()) {
        error = "no track";
        return std::nullopt;
    }
    // Added before the tracks' own changes, so a 't' at tick 0 in a track, which the stable sort
    // keeps after this entry, overrides it.
    tune.tempos.push_back({0, firstTempo});
    for (size_t i = 0; i < tune.tracks.size(); ++i) {
        std::string macroError;
        if (!MacroReader(trackTexts[i], tune.division, tune.tracks[i], tune.tempos).Read(macroError)) {
            error = "track " + std::to_string(i + 1) + ": " + macroError;
            return std::nullopt;
        }
    }
    // Tracks append their changes one track after another, so the merged list needs sorting. Being
    // stable, the sort keeps same-tick changes in track order, and the later one wins.
    std::stable_sort(tune.tempos.begin(), tune.tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    return tune;
}

// Reads the whole file as text and puts its path in front of any error.
std::optional<Tune> ReadTune(const std::filesystem::path& source, std::string& error) {
    std::ifstream file(source);
    if (!file) {
        error = source.string() + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::optional<Tune> tune = ParseTune(text.str(), error);
    if (!tune) error = source.string() + ": " + error;
    return tune;
}

}  // namespace qm::quillkit
