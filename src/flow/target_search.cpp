/*
 * Picks a character for one of the acting character's target slots. SetTarget reads the slot, asks
 * a Search over the parameters to find a character by the chosen rule, and writes that character's
 * id into the slot. The nearest and first-found searches apply Passes, a set of optional filters,
 * over either one faction or every faction in turn. A found character that is not living counts as
 * none found. In that case the slot is emptied or keeps its id, as P(15) says.
 */
#include "flow/target_search.h"

#include <cmath>

#include "flow/conditions.h"

namespace qm {

namespace {
enum Whom : int32_t {
    kWhomHero = 0,
    kWhomSelf = 1,
    kWhomNearest = 2,
    kWhomFirstWithId = 3,
    kWhomParent = 4,
    kWhomLastChild = 5,
    kWhomLatestChildPassing = 6,
    kWhomTarget1 = 7,
    kWhomTarget4 = 10,
};

enum SearchRange : int32_t { kPreferScreen = 0, kWholeStage = 1, kScreenOnly = 2 };

enum WhenNoneFound : int32_t { kEmptyTheSlot = 0, kKeepTheSlot = 1 };

struct Search {
    explicit Search(RunningStage& stage, Character& self, const std::vector<int32_t>& params)
        : stage(stage), self(self), params(params) {}

    int32_t P(size_t index) const { return index < params.size() ? params[index] : 0; }
    bool AnyFaction() const { return P(3) != 0; }

    bool Living(const Character& c) const { return c.Alive() && c.present; }

    // The filters of the searches.
    bool Passes(const Character& c) const {
        // Each filter is switched on by its own nonzero parameter. A living, present character
        // passes when all of those parameters are 0.
        if (!Living(c)) return false;
        if (P(5) != 0 && &c == &self) return false;
        if (P(6) != 0 && c.invincible == 1) return false;
        if (P(7) != 0 && c.invincible == 2) return false;
        if (P(8) != 0 && c.isBlockCharacter) return false;
        if (P(9) != 0 && c.definition.charaId != P(10)) return false;
        if (P(11) != 0) {
            const int32_t number = P(12);
            // Variable numbers are 1-based: number 3 reads variables[2]. A number of 0 or one past
            // kCharacterVariables fails the filter rather than reading outside the array.
            if (number < 1 || number > kCharacterVariables) return false;
            if (!Compare(P(14), c.variables[static_cast<size_t>(number - 1)], P(13))) return false;
        }
        return true;
    }

    bool InFaction(const Character& c, int32_t faction) const { return c.faction == faction; }

    double Distance(const Character& c) const {
        // Sum of the horizontal and vertical gaps between box centres: centres 10 apart across and
        // 4 apart down give 14.
        return std::abs((c.left + c.w / 2.0) - (self.left + self.w / 2.0)) +
               std::abs((c.top + c.h / 2.0) - (self.top + self.h / 2.0));
    }

    // The nearest passing character of the faction (on the screen only
    // when asked); the earlier in list order on a tie.
    Character* NearestOf(int32_t faction, bool screenOnly) {
        Character* best = nullptr;
        double bestDistance = 0;
        stage.ForEachCharacter([&](Character& c) {
            if (!InFaction(c, faction) || !Passes(c) || (screenOnly && !c.onScreen)) return;
            const double distance = Distance(c);
            if (!best || distance < bestDistance) {
                best = &c;
                bestDistance = distance;
            }
        });
        return best;
    }

    Character* Nearest(bool screenOnly) {
        if (!AnyFaction()) return NearestOf(P(2), screenOnly);
        Character* best = nullptr;
        double bestDistance = 0;
        for (int32_t faction = 0; faction < kFactionCount; ++faction) {
            Character* candidate = NearestOf(faction, screenOnly);
            // A later faction must be strictly nearer, so a tie across factions keeps the lower
            // faction number.
            if (candidate && (!best || Distance(*candidate) < bestDistance)) {
                best = candidate;
                bestDistance = Distance(*candidate);
            }
        }
        return best;
    }

    Character* FirstOf(int32_t faction) {
        Character* found = nullptr;
        stage.ForEachCharacter([&](Character& c) {
            if (!found && InFaction(c, faction) && Passes(c)) found = &c;
        });
        return found;
    }

    Character* LatestChild(bool filtered) {
        // Walks the list backwards, so the last matching child in list order wins.
        for (size_t index = stage.characters.Size(); index-- > 0;) {
            Character& c = stage.characters.At(index);
            if (c.parentId != self.id || !Living(c)) continue;
            // The unfiltered search skips Passes and the faction test but still requires a living
            // child.
            if (!filtered) return &c;
            if (Passes(c) && (AnyFaction() || InFaction(c, P(2)))) return &c;
        }
        return nullptr;
    }

    Character* Find() {
        const int32_t whom = P(1);
        switch (whom) {
            case kWhomHero: return stage.hero.get();
            case kWhomSelf: return &self;
            case kWhomNearest: {
                const int32_t range = P(4);
                // On-screen characters are tried first, and the whole stage only when none
                // qualifies. kWholeStage searches on and off screen in one pass.
                if (range == kPreferScreen) {
                    if (Character* onScreen = Nearest(true)) return onScreen;
                    return Nearest(false);
                }
                return Nearest(range == kScreenOnly);
            }
            case kWhomFirstWithId:
                if (!AnyFaction()) return FirstOf(P(2));
                for (int32_t faction = 0; faction < kFactionCount; ++faction)
                    if (Character* found = FirstOf(faction)) return found;
                return nullptr;
            // The hero, parent and listed-target cases skip the filters. SetTarget still rejects a
            // result that is not living.
            case kWhomParent: return stage.FindCharacter(self.parentId);
            case kWhomLastChild: return LatestChild(false);
            case kWhomLatestChildPassing: return LatestChild(true);
            default:
                if (whom >= kWhomTarget1 && whom <= kWhomTarget4)
                    return stage.FindCharacter(self.targetIds[static_cast<size_t>(whom - kWhomTarget1)]);
                return nullptr;
        }
    }

    RunningStage& stage;
    Character& self;
    const std::vector<int32_t>& params;
};
}  // namespace

void SetTarget(RunningStage& stage, Character& self, const std::vector<int32_t>& params) {
    Search search(stage, self, params);
    const int32_t slot = search.P(0);
    // An out-of-range slot does nothing, not even emptying.
    if (slot < 0 || slot >= kTargetSlots) return;
    Character* found = search.Find();
    if (found && !search.Living(*found)) found = nullptr;
    int32_t& target = self.targetIds[static_cast<size_t>(slot)];
    if (found) {
        target = found->id;
    } else if (search.P(15) == kEmptyTheSlot) {
        target = kNoCharacter;
    }
}

}  // namespace qm
