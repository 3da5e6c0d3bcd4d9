/*
 * Shared steps the menu screens call: the mode group and its ranking flag in the game state, scene
 * music from the project settings, image loading that closes the program on failure, and edge
 * detection for buttons.
 */
#include "menus/menu_support.h"

#include "data/project_settings.h"
#include "gfx/images/fixed_surfaces.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "report/guarded.h"
#include "shell/game.h"
#include "sound/sound_system.h"

namespace qm {

void ChooseModeGroup(size_t group) {
    cGame& game = Game();
    game.modeGroup = static_cast<int>(group);
    const auto& rankings = ProjectSettings().RankingSettings;
    // Ranking stays off for replays and for any group past the end of the project's ranking list,
    // so no group can index beyond it.
    game.rankingEnabled = group != kModeReplay && group < rankings.size() && rankings[group].Enabled != 0 ? 1 : 0;
}

void RequestMusicOfKind(int kind) {
    const cProjectSettings& settings = ProjectSettings();
    RequestSceneMusic(Game().lastMusic, GuardedAt(settings.SceneMusic, kind),
                      GuardedAt(settings.SceneMusicLoop, kind), kind);
}

bool LoadSceneImages(std::span<const int> list) {
    if (LoadFixedSurfaces(list)) return true;
    RequestClose();
    return false;
}

void RequestClose() { PostToMainWindow({WM_CLOSE, 0, 0}); }

std::vector<int> EnabledCodes(const std::vector<cMenuText>& menu) {
    std::vector<int> codes;
    for (size_t code = 0; code < menu.size(); ++code)
        if (menu[code].Enabled != 0) codes.push_back(static_cast<int>(code));
    if (codes.empty()) codes.push_back(0);
    return codes;
}

void PlayCursorClick(const cPad& pad, int axes) { Sound().effects.PlayCursorSound(pad, axes, 0); }

uint16_t ButtonPresses::Take(uint16_t buttons) {
    // Example: held 0b0101 and now 0b0110 gives 0b0010; the first call returns 0 because every bit
    // starts as held.
    const auto pressed = static_cast<uint16_t>(buttons & ~held_);
    held_ = buttons;
    return pressed;
}

}  // namespace qm
