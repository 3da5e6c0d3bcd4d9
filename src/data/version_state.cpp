/*
 * Holds the file-version state: the version and the too-new flag are per-thread values that start
 * as the current version and false, while the carriage-return switch is one atomic shared by all
 * threads.
 */
#include "data/version_state.h"

#include <atomic>

namespace qm {

namespace {
thread_local uint32_t t_fileVersion = CurrentVersion;
thread_local bool t_fileTooNew = false;
std::atomic<bool> g_stripCarriageReturns{true};
}  // namespace

uint32_t FileVersion() { return t_fileVersion; }
bool FileTooNew() { return t_fileTooNew; }
void SetFileVersion(uint32_t version) { t_fileVersion = version; }
void SetFileTooNew(bool tooNew) { t_fileTooNew = tooNew; }
bool StripCarriageReturns() { return g_stripCarriageReturns; }
void SetStripCarriageReturns(bool strip) { g_stripCarriageReturns = strip; }

}  // namespace qm
