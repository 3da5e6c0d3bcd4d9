// The one place where game paths (CP932, backslash separated, as data files
// and the path table spell them) meet the file system. The player runs with
// the game folder as its current directory, so relative game paths are
// relative to it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// Where a name comes from decides how far it is trusted.
enum class PathSource {
    // The program's own paths, the command line and file dialogs: any path.
    Program,
    // Names read from project or user files: they may only name something
    // inside the game folder.
    DataFile,
};

// Maps a game path onto the file system. Projects were made on a system
// whose file names ignore case, and their files name each other in any
// case, so each part is looked up ignoring ASCII case (the exact spelling
// wins when it exists). Parts after the first one that does not exist are
// kept as given, so a file still to be written resolves too.
//
// Nothing when the name names nothing, or when a name from a data file is
// absolute, has a drive letter, climbs with "..", or reaches outside the
// game folder through a link; callers treat that as a missing file.
std::optional<std::filesystem::path> ResolveGamePath(std::string_view cp932Name, PathSource source);

// The game form of a file-system path, for messages and for names handed
// back to the game.
std::string GamePathOf(const std::filesystem::path& path);

// A relative game path made full against the current directory, with "."
// and ".." worked out; a full one comes back tidied the same way.
std::string ToAbsolutePath(std::string_view cp932Path);
// A full game path made relative to the current directory ("..\\" where it
// lies outside); a relative one comes back unchanged.
std::string ToRelativePath(std::string_view cp932Path);

}  // namespace qm
