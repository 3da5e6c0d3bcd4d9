#include "gfx/text_walk.h"

#include "data/game_path_text.h"

namespace qm {

bool TextWalker::Next(TextCharacter& character) {
    if (position_ >= text_.size()) return false;
    const auto lead = static_cast<unsigned char>(text_[position_]);
    if (!IsCp932LeadByte(lead)) {
        character = {lead, false};
        ++position_;
        return true;
    }
    // A lead byte at the very end has no second byte to pair with.
    if (position_ + 1 >= text_.size()) {
        position_ = text_.size();
        return false;
    }
    const auto trail = static_cast<unsigned char>(text_[position_ + 1]);
    character = {static_cast<uint16_t>(lead << 8 | trail), true};
    position_ += 2;
    return true;
}

}  // namespace qm
