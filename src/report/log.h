// The two text logs. The report log ("Report_Game.txt") is always written
// and holds every failure the program notices; the debug log ("EC_Game.txt")
// is a finer trace behind a switch that is off in normal runs.
//
// Formats and arguments are CP932, like every text in memory; the files are
// written in UTF-8. Each entry opens, appends one line and closes the file,
// so a killed process loses nothing already logged. Any thread may log.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

class Window;

// Messages are formatted into buffers of this size and cut to fit.
inline constexpr size_t kMessageBufferSize = 1024;

// Formats a CP932 message, cut to kMessageBufferSize - 1 bytes.
std::string FormatMessageV(const char* format, std::va_list args);

// Makes `name` (CP932) absolute against the current directory, creates the
// file empty and logs into it from now on. False when it cannot be created.
bool OpenReportLog(std::string_view name);

// Appends the formatted text as one line to the report log. False (nothing
// written) when the log is not open or cannot be opened.
bool Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Log, bounded to one message buffer, and the same line to the debug log.
bool LogTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// LogTrace, then the text in an error box.
bool LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The debug log writes nothing until it is switched on. Switching it on
// starts a fresh file at the next write, so one trace never continues another.
void SetDebugLogEnabled(bool enabled);
bool DebugLogEnabled();

void Trace(std::string_view text);
void Tracef(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes the text to the debug log and the report log, then posts WM_CLOSE
// to `window`. The text is what closes the program, so it must survive in
// the report log even when the debug log is off.
void TraceAndClose(Window* window, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace qm
