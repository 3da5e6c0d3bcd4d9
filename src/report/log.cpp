/*
 * Writes two logs: a report log whose path OpenReportLog sets, and the debug log EC_Game.txt,
 * relative to the current directory, which is written only while enabled. Each entry opens the
 * file, appends one line converted from CP932 to UTF-8 and closes it, under that log's mutex. The
 * debug log is truncated by its first successful write after it is enabled and appended to
 * afterwards. The entry points differ in which logs they reach, whether the text is cut to the
 * message buffer, and whether an error box or a close request follows.
 */
#include "report/log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "platform/text_encoding.h"
#include "platform/window.h"
#include "report/boxes.h"

namespace qm {

namespace {

constexpr const char* kDebugLogName = "EC_Game.txt";

// Each log has its own lock: the file is opened per entry, and two threads
// appending at once through separate handles could otherwise interleave or
// lose a line.
std::mutex g_reportMutex;
std::string g_reportPath;  // UTF-8, absolute; empty until opened

std::atomic<bool> g_debugEnabled{false};
std::mutex g_debugMutex;
// Set by the first successful debug write since enabling, and it picks "a" over "w".
bool g_debugStarted = false;

bool WriteLine(const char* path, const char* mode, std::string_view cp932Text) {
    std::string line = Cp932ToUtf8(cp932Text);
    line += '\n';
    std::FILE* file = std::fopen(path, mode);
    if (!file) return false;
    bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    // A failed close also counts as a failed write, since buffered data may not have reached the
    // file.
    return std::fclose(file) == 0 && written;
}

bool WriteReportLine(std::string_view text) {
    std::lock_guard lock(g_reportMutex);
    // Until OpenReportLog succeeds, report lines are dropped and false is returned.
    if (g_reportPath.empty()) return false;
    return WriteLine(g_reportPath.c_str(), "a", text);
}

void WriteDebugLine(std::string_view text) {
    if (!g_debugEnabled) return;
    std::lock_guard lock(g_debugMutex);
    if (WriteLine(kDebugLogName, g_debugStarted ? "a" : "w", text)) g_debugStarted = true;
}

// The report log takes messages of any length, as a direct file print would.
std::string FormatUnboundedV(const char* format, std::va_list args) {
    std::va_list measure;
    va_copy(measure, args);
    // With a null buffer, vsnprintf returns the length needed. The copy is measured because a
    // va_list can be consumed only once.
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // An empty message or a format error gives an empty string.
    if (length <= 0) return {};
    // One extra byte holds the terminator vsnprintf writes, and pop_back removes it afterwards.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.pop_back();
    return text;
}

}  // namespace

std::string FormatMessageV(const char* format, std::va_list args) {
    char buffer[kMessageBufferSize];
    int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (length < 0) return {};
    // length is the untruncated size, so the min cuts longer text to kMessageBufferSize - 1
    // characters.
    return std::string(buffer, std::min(static_cast<size_t>(length), sizeof buffer - 1));
}

bool OpenReportLog(std::string_view name) {
    std::error_code error;
    std::filesystem::path path =
        std::filesystem::absolute(std::filesystem::path(Cp932ToUtf8(name)), error).lexically_normal();
    std::lock_guard lock(g_reportMutex);
    // Cleared first so that a failed open leaves report logging off rather than pointing at the
    // previous file.
    g_reportPath.clear();
    if (error) return false;
    // "w" empties any file already at that path.
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    std::fclose(file);
    g_reportPath = path.string();
    return true;
}

bool Log(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::string text = FormatUnboundedV(format, args);
    va_end(args);
    return WriteReportLine(text);
}

bool LogTrace(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::string text = FormatMessageV(format, args);
    va_end(args);
    WriteDebugLine(text);
    return WriteReportLine(text);
}

bool LogError(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::string text = FormatMessageV(format, args);
    va_end(args);
    WriteDebugLine(text);
    bool logged = WriteReportLine(text);
    ErrorBox(text);
    return logged;
}

void SetDebugLogEnabled(bool enabled) {
    std::lock_guard lock(g_debugMutex);
    // Enabling again after a disable makes the next debug write start the file anew.
    if (enabled && !g_debugEnabled) g_debugStarted = false;
    g_debugEnabled = enabled;
}

bool DebugLogEnabled() { return g_debugEnabled; }

void Trace(std::string_view text) { WriteDebugLine(text); }

void Tracef(const char* format, ...) {
    // Checked before formatting, so a disabled log skips the formatting as well.
    if (!g_debugEnabled) return;
    std::va_list args;
    va_start(args, format);
    std::string text = FormatMessageV(format, args);
    va_end(args);
    WriteDebugLine(text);
}

void TraceAndClose(Window* window, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::string text = FormatMessageV(format, args);
    va_end(args);
    WriteDebugLine(text);
    WriteReportLine(text);
    // The close goes only to the given window, and a null window just gets the two log lines.
    if (window) window->Post({WM_CLOSE, 0, 0});
}

}  // namespace qm
