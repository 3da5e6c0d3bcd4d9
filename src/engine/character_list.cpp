/*
 * Owns a running stage's characters, keeps a second list of the block characters among them, and
 * finds characters by id with a binary search.
 */
#include "engine/character_list.h"

#include <algorithm>

namespace qm {

Character& CharacterList::Add(std::unique_ptr<Character> character) {
    // Find's binary search needs characters added in rising id order; Add does not check this.
    if (character->isBlockCharacter) blockCharacters_.push_back(character.get());
    characters_.push_back(std::move(character));
    return *characters_.back();
}

void CharacterList::Clear() {
    characters_.clear();
    blockCharacters_.clear();
}

const Character* CharacterList::Find(int32_t id) const {
    auto found = std::lower_bound(characters_.begin(), characters_.end(), id,
                                  [](const std::unique_ptr<Character>& c, int32_t wanted) { return c->id < wanted; });
    // A removed character is not found even before DropRemoved frees it.
    if (found == characters_.end() || (*found)->id != id || (*found)->removed) return nullptr;
    return found->get();
}

Character* CharacterList::Find(int32_t id) {
    return const_cast<Character*>(static_cast<const CharacterList&>(*this).Find(id));
}

void CharacterList::DropRemoved() {
    // Block pointers are dropped first, while the characters they point to still exist to be read.
    std::erase_if(blockCharacters_, [](const Character* c) { return c->removed; });
    std::erase_if(characters_, [](const std::unique_ptr<Character>& c) { return c->removed; });
}

}  // namespace qm
