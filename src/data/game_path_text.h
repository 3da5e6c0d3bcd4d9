// Game paths as text: CP932 byte strings in the project's own form, such as
// "data\\stg4\\c01-1.stg4_000". Projects store them with backslashes, and in
// CP932 the byte 0x5C is also the second byte of many double-byte characters
// (表 is 0x95 0x5C), so a path is only ever split by walking it character by
// character. '/' never occurs inside a double-byte character and separates
// too, so names typed on this platform work as well.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The first byte of a double-byte CP932 character.
bool IsCp932LeadByte(unsigned char byte);

// The parts between separators, in order; empty parts (doubled or trailing
// separators) are left out.
std::vector<std::string_view> SplitGamePath(std::string_view path);

// Where the file-name part starts: just past the last separator, or 0.
size_t FileNameStart(std::string_view path);

// The file-name part: everything after the last separator.
std::string FileNameOnly(std::string_view path);

// A leading separator: the path starts at the root of the file system.
bool StartsAtRoot(std::string_view path);

// StartsAtRoot, or a drive letter such as "C:".
bool IsAbsoluteGamePath(std::string_view path);

// File names of game folders are compared ignoring ASCII case, as on the
// system the projects were made on. Bytes of other characters stay as
// they are, whatever the encoding.
std::string FoldAsciiCase(std::string text);

// Joins parts with backslashes.
std::string JoinGamePath(const std::vector<std::string_view>& parts);

}  // namespace qm
