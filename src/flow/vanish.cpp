/*
 * Removes characters and shots for the vanish command. It takes either all characters or shots of
 * one faction, optionally only those on screen, or the acting character's own shots and its
 * descendants. Characters are not taken out directly: VanishCharacter zeroes the hero's hit points
 * or sets a removal request, and it flags killPending when another character goes. Shots are
 * handed to the shot list's Remove.
 */
#include "flow/vanish.h"

namespace qm {

namespace {
enum VanishKind : int32_t {
    kFactionCharacters = 0,
    kFactionShots = 1,
    kDescendants = 2,
    kOwnShots = 3,
    kOwnShotsAndDescendants = 4,
    kDescendantsWithShots = 5,
};

struct Vanishing {
    RunningStage& stage;
    Character& self;

    // A computer character goes (at the end of its turn, or in the scan of
    // deaths for another one); the hero loses its hit points.
    void VanishCharacter(Character& c) const {
        if (c.IsHero())
            c.hitPoints = 0;
        else
            c.removeRequest = true;
        if (&c != &self) stage.killPending = true;
    }

    void ShotsOf(int32_t ownerId) const {
        for (size_t index = 0; index < stage.shots.Size(); ++index) {
            Shot& shot = stage.shots.At(index);
            // Shots already marked removed are skipped, so none is removed twice.
            if (!shot.removed && shot.ownerId == ownerId) stage.shots.Remove(shot);
        }
    }

    // Depth first: each living child's shots (when asked), its own
    // descendants, then the child itself.
    void Descendants(const Character& parent, bool withShots, int32_t generation) const {
        // Children of self start at generation 1, so recursion stops kMostVanishGenerations levels
        // below self.
        if (generation > kMostVanishGenerations) return;
        for (size_t index = 0; index < stage.characters.Size(); ++index) {
            Character& child = stage.characters.At(index);
            // Dead children are skipped together with their whole subtree. Living ones vanish only
            // after their own descendants.
            if (child.parentId != parent.id || !child.Alive()) continue;
            if (withShots) ShotsOf(child.id);
            Descendants(child, withShots, generation + 1);
            VanishCharacter(child);
        }
    }
};
}  // namespace

void Vanish(RunningStage& stage, Character& self, const std::vector<int32_t>& params) {
    auto P = [&params](size_t index) { return index < params.size() ? params[index] : 0; };
    const Vanishing vanishing{stage, self};
    const int32_t faction = P(1);
    // P(2) of 0 limits the command to the screen; any nonzero value takes the whole stage.
    const bool onScreenOnly = P(2) == 0;
    switch (P(0)) {
        case kFactionCharacters:
            stage.ForEachCharacter([&](Character& c) {
                if (c.faction == faction && c.Alive() && (!onScreenOnly || c.onScreen)) vanishing.VanishCharacter(c);
            });
            break;
        case kFactionShots:
            for (size_t index = 0; index < stage.shots.Size(); ++index) {
                Shot& shot = stage.shots.At(index);
                if (shot.removed || shot.faction != faction) continue;
                // A shot's rectangle is tested against both scroll axes to decide whether it is on
                // screen.
                if (!onScreenOnly || IsOnScreen(shot.Rect(), stage.scrollX, stage.scrollY)) stage.shots.Remove(shot);
            }
            break;
        case kDescendants: vanishing.Descendants(self, false, 1); break;
        case kOwnShots: vanishing.ShotsOf(self.id); break;
        case kOwnShotsAndDescendants:
            // Self's shots go first, then each descendant with its shots. kDescendantsWithShots
            // does the same without self's shots.
            vanishing.ShotsOf(self.id);
            vanishing.Descendants(self, true, 1);
            break;
        case kDescendantsWithShots: vanishing.Descendants(self, true, 1); break;
        default: break;
    }
}

}  // namespace qm
