// The "...Flag" fields of the media databases are trusted only from file
// version 153 on; whatever an older file holds there is dropped.
#pragma once

#include <cstdint>

namespace qm {

inline void ClearFlagOfOldFile(int32_t& flag, uint32_t fileVersion) {
    if (fileVersion < 153) flag = 0;
}

}  // namespace qm
