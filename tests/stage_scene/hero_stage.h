// The smallest stage the scene tests play: a flying hero on an empty map.
#pragma once

#include "stage_model/stage.h"

namespace qm::test {

inline cEdStage HeroStage() {
    cEdStage stage;
    stage.Width = 40;
    stage.Height = 20;
    cEdChara hero;
    hero.graphicNumber = 1;
    hero.isComputer = 0;
    hero.flying = 1;
    hero.posX = 5;
    hero.posY = 5;
    stage.PlacedCharas.push_back(hero);
    stage.SetHitLevel(2);
    return stage;
}

}  // namespace qm::test
