// Walking a CP932 text one character at a time, as every text routine of
// the fonts does: a lead byte and the byte after it form one double-byte
// character; a lead byte with nothing after it ends the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qm {

struct TextCharacter {
    // The byte of a single-byte character, or lead << 8 | trail.
    uint16_t code = 0;
    bool doubleByte = false;
};

class TextWalker {
public:
    explicit TextWalker(std::string_view text) : text_(text) {}
    // The next character; false at the end of the text.
    bool Next(TextCharacter& character);

private:
    std::string_view text_;
    size_t position_ = 0;
};

// The full-width space "　": it only advances.
inline constexpr uint16_t kFullWidthSpace = 0x8140;

}  // namespace qm
