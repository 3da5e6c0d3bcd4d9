#include "engine/character_anime.h"

#include <limits>

#include "engine/character.h"

namespace qm {

namespace {
// The flow animation shown, by list position; -1 for the base animation.
// Among prioritised animations the one with the least remaining time wins
// until one whose time is up (0 or less) is found; from then on only those
// whose time is up compete, and the one closest to 0 wins. An animation
// without priority is shown only when nothing else was chosen before it.
int32_t ChooseFlowAnimation(const std::vector<FlowAnimation>& animations) {
    int32_t best = -1;
    int64_t value = std::numeric_limits<int64_t>::max();
    bool timeUpChosen = false;
    for (size_t index = 0; index < animations.size(); ++index) {
        const FlowAnimation& a = animations[index];
        if (a.paused) continue;
        const bool take = timeUpChosen ? a.priority && a.remaining <= 0 && value < a.remaining
                                       : a.priority ? a.remaining < value : best < 0;
        if (!take) continue;
        best = static_cast<int32_t>(index);
        if (a.priority) {
            value = a.remaining;
            timeUpChosen = timeUpChosen || a.remaining <= 0;
        }
    }
    return best;
}
}  // namespace

void StartBaseAnimation(Character& c, std::span<const cDbAnimeSet> sets) {
    const size_t set = c.definition.baseAnimeSet;
    c.basePlayer = cAnimePlayer(set < sets.size() ? std::span<const cDbAnime>(sets[set].animes)
                                                  : std::span<const cDbAnime>());
    c.baseAnime = c.flying ? kAnimeFlyStill : kAnimeStand;
    c.basePlayer.SetAnime(c.baseAnime, true);
}

bool StartFlowAnimation(Character& c, std::span<const cDbAnime> animes, int32_t number, int32_t flowKey) {
    if (number < 0 || static_cast<size_t>(number) >= animes.size()) return false;
    FlowAnimation animation;
    animation.player = cAnimePlayer(animes.subspan(static_cast<size_t>(number), 1));
    animation.player.SetAnime(0, true);
    animation.number = number;
    animation.flowKey = flowKey;
    c.flowAnimations.push_back(animation);
    return true;
}

int32_t CurrentCell(Character& c, bool frozen) {
    if (!frozen) {
        c.basePlayer.Step();
        std::erase_if(c.flowAnimations, [](FlowAnimation& a) {
            if (a.paused) return false;
            if (ControlOf(a.player.Step()) == AnimeControl::End) return true;
            if (a.remaining > std::numeric_limits<int32_t>::min()) --a.remaining;
            return false;
        });
    }
    const int32_t chosen = ChooseFlowAnimation(c.flowAnimations);
    return chosen < 0 ? c.basePlayer.Current() : c.flowAnimations[static_cast<size_t>(chosen)].player.Current();
}

ShownFrame ShownAnimation(const Character& c) {
    const int32_t chosen = ChooseFlowAnimation(c.flowAnimations);
    if (chosen < 0) return {c.basePlayer.anime, c.basePlayer.frame};
    const FlowAnimation& a = c.flowAnimations[static_cast<size_t>(chosen)];
    return {a.number, a.player.frame};
}

}  // namespace qm
