// The folder tree of a game folder: the project's data under "data", made
// from the pristine copy under "default" when it is missing, and the
// folders the program writes into.
#pragma once

namespace qm {

// Succeeds at once when "data" exists. Otherwise, when "default" exists,
// asks whether to make the default data and copies "default" to "data":
// completely or not at all, so a failed or interrupted copy never leaves a
// half-made "data" that would pass for a project on the next start. Every
// failure is reported here (log and error box); the caller only ends.
bool EnsureDataFolder();

// Creates the folders the program and the editing tool expect, one level
// at a time in the order that makes each parent first. A folder that
// cannot be made is left to the loader that later misses a file in it.
void CreateProjectFolders();

}  // namespace qm
