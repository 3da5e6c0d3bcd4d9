// Texts live in memory as CP932 bytes, exactly as the project stores them;
// they become UTF-8 only where they leave the program (window title, boxes,
// file names, logs).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

// Bytes that are not valid CP932 become U+FFFD.
std::string Cp932ToUtf8(std::string_view cp932);
// Characters CP932 cannot hold become '?'.
std::string Utf8ToCp932(std::string_view utf8);

// The first `count` characters of a UTF-8 text (a character is a lead byte
// with its continuation bytes).
std::string FirstUtf8Characters(std::string_view utf8, size_t count);

}  // namespace qm
