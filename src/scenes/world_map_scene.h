// The world map: the hero walks from cell to cell, the points show their
// active variants, a stage point shows its title, high score and ranking
// and asks whether to enter. Cancel opens the world-map menu. Entering
// from a stage saves the game when auto-save is on.
#pragma once

#include "menus/menu_support.h"
#include "progress/ranking.h"
#include "scenes/world_map_rules.h"
#include "shell/menu_cursor.h"
#include "shell/scene.h"

namespace qm {

class cWorldMapScene final : public cScene {
public:
    cWorldMapScene();

    void Enter() override;
    void FadeIn() override;
    void FadeOut() override;

private:
    enum State { kFadeIn, kWalking, kEntry, kFadeOut };

    void Walking();
    void Entry();
    void OpenEntry();
    void CancelEntry();
    bool LoadStage();
    void EnterStage();
    void RankingKeys(uint16_t pressed);

    void PlaceHero(int32_t x, int32_t y);
    void ShowStageData();
    void BuildMap();
    void Draw(bool withStageData);
    void DrawHero();
    void DrawLives();
    void DrawStageData();

    int32_t heroX_ = 0, heroY_ = 0;
    int32_t facing_ = kMapFacingDown;
    int32_t originX_ = 0, originY_ = 0;
    int32_t builtOriginX_ = 0, builtOriginY_ = 0;
    bool mapBuilt_ = false;
    // Where the hero stood and the cursor was before the last step.
    int32_t rememberedX_ = 0, rememberedY_ = 0;
    CursorFrame rememberedFrame_;
    MapPlace place_;
    int32_t highScore_ = 0;
    bool entryOpen_ = false;
    bool stageLoaded_ = false;
    int animation_ = 0;
    cRanking ranking_;
    ButtonPresses presses_;
};

}  // namespace qm
