// The characters of a running stage in creation order. A character taken
// off the stage is marked removed at once and skipped from then on; the
// list lets go of it only between sub-steps, so a removal while the list is
// being walked never skips or repeats another character.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/character.h"

namespace qm {

constexpr int32_t kFactionCount = 8;

class CharacterList {
public:
    // Appends the character; it joins the group of its faction.
    Character& Add(std::unique_ptr<Character> character);
    void Clear();

    size_t Size() const { return characters_.size(); }
    Character& At(size_t index) { return *characters_[index]; }
    const Character& At(size_t index) const { return *characters_[index]; }

    // The character with this id that is still on the stage, or null.
    Character* Find(int32_t id);
    const Character* Find(int32_t id) const;

    // Takes the character off the stage: marked removed and out of its
    // faction group at once.
    void Remove(Character& character);
    // Lets go of the removed characters.
    void DropRemoved();

    // The ids of the characters of a faction still on the stage, in
    // creation order.
    const std::vector<int32_t>& Faction(int32_t faction) const { return factions_[static_cast<size_t>(faction)]; }

private:
    std::vector<std::unique_ptr<Character>> characters_;  // ids rise along the list
    std::array<std::vector<int32_t>, kFactionCount> factions_;
};

}  // namespace qm
