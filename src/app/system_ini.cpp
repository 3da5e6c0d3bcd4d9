#include "app/system_ini.h"

#include <fstream>
#include <iterator>
#include <limits>

#include "report/log.h"

namespace qm {

namespace {

// A number as the C library's atoi reads it (an optional sign, then the
// leading digits; no digits give 0), held to the 32-bit range instead of
// overflowing.
int32_t LeadingNumber(std::string_view text) {
    size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) break;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

struct OwnKey {
    const char* name;
    int32_t SystemIni::*entry;
};
constexpr OwnKey kOwnKeys[] = {
    {"PauseInBackground", &SystemIni::PauseInBackground},
    {"SmoothScale", &SystemIni::SmoothScale},
};

void Apply(SystemIni& settings, const std::vector<cIniKey>& keys, const std::string& key, const std::string& value) {
    for (size_t index = 0; index < keys.size() && index < kSystemIniEntryCount; ++index) {
        if (keys[index].Key != key) continue;
        if (index == kIniFreeStage) {
            // The carriage return of a CR LF line end is no part of a file
            // name; kept, it would make a Windows-written file name no stage.
            // A one-byte name cannot be a stage file; such a value and an
            // empty one leave the old text.
            std::string_view name = value;
            if (!name.empty() && name.back() == '\r') name.remove_suffix(1);
            if (name.size() >= 2) SetFreeStage(settings, name, "System.ini");
        } else {
            *settings.Number(index) = LeadingNumber(value);
        }
        return;
    }
    for (const OwnKey& own : kOwnKeys)
        if (key == own.name) settings.*own.entry = LeadingNumber(value);
}

class ByteReader {
public:
    explicit ByteReader(std::ifstream& file) : at_(file), end_() {}
    // False at the end of the file.
    bool Next(char& byte) {
        if (at_ == end_) return false;
        byte = *at_++;
        return true;
    }

private:
    std::istreambuf_iterator<char> at_, end_;
};

enum class KeyEnd { Value, IgnoredLine, Finished, Failed };

// Spaces, tabs and carriage returns never belong to a key. An "Exit" that
// the end of the file cuts short of its line feed still ends the file well:
// editors often leave the last line without one.
KeyEnd ReadKey(ByteReader& in, std::string& key) {
    for (char byte; in.Next(byte);) {
        switch (byte) {
        case ' ':
        case '\t':
        case '\r': continue;
        case '=': return KeyEnd::Value;
        case '\n': return key == "Exit" ? KeyEnd::Finished : KeyEnd::IgnoredLine;
        case '\0': return KeyEnd::Finished;
        default: key += byte;
        }
    }
    return key == "Exit" ? KeyEnd::Finished : KeyEnd::Failed;
}

enum class ValueEnd { Line, Finished, Failed };

// A value ends at a space, tab, "/", line feed or zero byte; the rest of
// its line is then read as a line of its own, so "VSync=1 // on" sets VSync
// and leaves the ignored key "//on". A carriage return stays in the value
// (numbers ignore it after their digits).
ValueEnd ReadValue(ByteReader& in, std::string& value) {
    for (char byte; in.Next(byte);) {
        switch (byte) {
        case ' ':
        case '\t':
        case '/':
        case '\n': return ValueEnd::Line;
        case '\0': return ValueEnd::Finished;
        default: value += byte;
        }
    }
    return ValueEnd::Failed;
}

}  // namespace

int32_t* SystemIni::Number(size_t index) {
    int32_t* const numbers[kSystemIniEntryCount] = {
        &Direct3D,        &WindowMode, &Bpp,    &VSync,   &D3D_FontCache,    &DD_FontCache,
        &DD_VideoStretch, &ShowFps,    nullptr, &English, &Midi_DirectMusic,
    };
    return index < kSystemIniEntryCount ? numbers[index] : nullptr;
}

SystemIni& TheSystemIni() {
    static SystemIni settings;
    return settings;
}

SystemIni SystemIniDefaults(const std::vector<cIniKey>& keys) {
    SystemIni settings;
    for (size_t index = 0; index < keys.size() && index < kSystemIniEntryCount; ++index) {
        if (index == kIniFreeStage)
            SetFreeStage(settings, keys[index].Text, "the project settings");
        else
            *settings.Number(index) = keys[index].Value;
    }
    return settings;
}

bool SetFreeStage(SystemIni& settings, std::string_view cp932, const char* source) {
    if (cp932.size() >= kFreeStageBufferSize) {
        Log("FreeStage from %s ignored: %zu bytes do not fit its %zu-byte buffer", source, cp932.size(),
            kFreeStageBufferSize);
        return false;
    }
    settings.FreeStage = cp932;
    return true;
}

bool ReadSystemIni(const std::filesystem::path& path, SystemIni& settings, const std::vector<cIniKey>& keys) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    ByteReader in(file);
    for (int line = 0; line < kMaxSystemIniLines; ++line) {
        std::string key;
        switch (ReadKey(in, key)) {
        case KeyEnd::Finished: return true;
        case KeyEnd::Failed: return false;
        case KeyEnd::IgnoredLine: continue;
        case KeyEnd::Value: break;
        }
        std::string value;
        ValueEnd end = ReadValue(in, value);
        if (end == ValueEnd::Failed) return false;
        Apply(settings, keys, key, value);
        if (end == ValueEnd::Finished) return true;
    }
    return false;
}

}  // namespace qm
