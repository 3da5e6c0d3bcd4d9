// Counting the characters of CP932 texts, as menus lay them out and names
// are limited: a single- or double-byte character counts once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

// The characters of the text; a line feed does not count.
size_t CharacterCount(std::string_view text);

// The first `count` characters; a double-byte character is never split.
std::string FirstCharacters(std::string_view text, size_t count);

}  // namespace qm
