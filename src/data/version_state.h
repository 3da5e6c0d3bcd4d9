// The file-format version state. Every file written carries the current
// version; a file being read is read with the layout of the version that
// wrote it.
#pragma once

#include <cstdint>

namespace qm {

constexpr uint32_t CurrentVersion = 877;

// The version word of the file opened most recently for reading on this
// thread, and whether that open failed because the file was too new. Kept
// per thread so that a stage loading on its own thread and a file read
// elsewhere never see each other's layout.
uint32_t FileVersion();
bool FileTooNew();
void SetFileVersion(uint32_t version);
void SetFileTooNew(bool tooNew);

// Text read from files loses its carriage returns (set at start-up, never
// cleared), so text in memory always uses bare line feeds. The data tool
// turns it off to see files exactly as stored.
bool StripCarriageReturns();
void SetStripCarriageReturns(bool strip);

}  // namespace qm
