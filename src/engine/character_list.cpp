#include "engine/character_list.h"

#include <algorithm>

namespace qm {

namespace {
size_t FactionIndex(int32_t faction) { return static_cast<size_t>(std::clamp(faction, 0, kFactionCount - 1)); }
}  // namespace

Character& CharacterList::Add(std::unique_ptr<Character> character) {
    factions_[FactionIndex(character->faction)].push_back(character->id);
    characters_.push_back(std::move(character));
    return *characters_.back();
}

void CharacterList::Clear() {
    characters_.clear();
    for (std::vector<int32_t>& group : factions_) group.clear();
}

const Character* CharacterList::Find(int32_t id) const {
    auto found = std::lower_bound(characters_.begin(), characters_.end(), id,
                                  [](const std::unique_ptr<Character>& c, int32_t wanted) { return c->id < wanted; });
    if (found == characters_.end() || (*found)->id != id || (*found)->removed) return nullptr;
    return found->get();
}

Character* CharacterList::Find(int32_t id) {
    return const_cast<Character*>(static_cast<const CharacterList&>(*this).Find(id));
}

void CharacterList::Remove(Character& character) {
    if (character.removed) return;
    character.removed = true;
    std::vector<int32_t>& group = factions_[FactionIndex(character.faction)];
    group.erase(std::remove(group.begin(), group.end(), character.id), group.end());
}

void CharacterList::DropRemoved() {
    std::erase_if(characters_, [](const std::unique_ptr<Character>& c) { return c->removed; });
}

}  // namespace qm
