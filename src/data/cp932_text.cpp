#include "data/cp932_text.h"

#include "data/game_path_text.h"

namespace qm {

namespace {
// The bytes of the character at `at`; a lead byte at the end stands alone.
size_t CharacterBytes(std::string_view text, size_t at) {
    return IsCp932LeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}
}  // namespace

size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    for (size_t at = 0; at < text.size(); at += CharacterBytes(text, at))
        if (text[at] != '\n') ++count;
    return count;
}

std::string FirstCharacters(std::string_view text, size_t count) {
    size_t end = 0;
    for (size_t characters = 0; characters < count && end < text.size(); ++characters)
        end += CharacterBytes(text, end);
    return std::string(text.substr(0, end));
}

}  // namespace qm
