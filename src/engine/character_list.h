// The characters of a running stage in creation order. A character taken
// off the stage is marked removed at once and skipped from then on; the
// list lets go of it only between sub-steps, so a removal while the list is
// being walked never skips or repeats another character. The members of a
// faction are its characters in list order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/character.h"

namespace qm {

constexpr int32_t kFactionCount = 8;

class CharacterList {
public:
    Character& Add(std::unique_ptr<Character> character);
    void Clear();

    size_t Size() const { return characters_.size(); }
    Character& At(size_t index) { return *characters_[index]; }
    const Character& At(size_t index) const { return *characters_[index]; }

    // The character with this id that is still on the stage, or null.
    Character* Find(int32_t id);
    const Character* Find(int32_t id) const;

    // Takes the character off the stage: marked removed at once.
    void Remove(Character& character) { character.removed = true; }
    // Lets go of the removed characters.
    void DropRemoved();

    // The block characters in creation order (removed ones included until
    // the list lets go of them): what pushes others out is looked for
    // among these only.
    const std::vector<Character*>& BlockCharacters() const { return blockCharacters_; }

private:
    std::vector<std::unique_ptr<Character>> characters_;  // ids rise along the list
    std::vector<Character*> blockCharacters_;
};

}  // namespace qm
