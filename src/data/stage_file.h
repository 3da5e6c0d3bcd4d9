// Stage files are named "<base>.stg4_<revision>" with a three-digit
// revision, and several revisions of one stage may lie side by side; the
// player always plays the highest.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/game_path.h"

namespace qm {

// The full game-form name of the newest revision of the stage `cp932Name`.
// The extension of the name, whatever it is, becomes "stg4" (only a dot in
// the file-name part counts; a name without one gets the revision on the
// whole name). Nothing when no revision exists as a file.
std::optional<std::string> ResolveStageFile(std::string_view cp932Name, PathSource source);

}  // namespace qm
