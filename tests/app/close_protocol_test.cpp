/*
 * Checks ShouldAskBeforeClosing against a table of close contexts, each row named by its `what`
 * text. Only the first two rows ask: a user's close, in a window, outside test play and editor
 * starts, beyond the title.
 */
#include "app/close_protocol.h"

#include <gtest/gtest.h>

#include "shell/game.h"

namespace qm {
namespace {

TEST(CloseProtocol, OnlyAUsersCloseInAWindowedGameBeyondTheTitleIsQuestioned) {
    struct Case {
        const char* what;
        CloseContext context;
        bool asks;
    };
    // Each context reads: closed by the user, test play, started by the editor, windowed, scene.
    const Case cases[] = {
        {"user, world map, window", {true, false, false, true, SCENE_WORLDMAP}, true},
        {"user, stage, window", {true, false, false, true, SCENE_STAGE}, true},
        {"user, title", {true, false, false, true, SCENE_TITLE}, false},
        {"user, test play", {true, true, false, true, SCENE_STAGE}, false},
        {"user, started by the editor", {true, false, true, true, SCENE_STAGE}, false},
        {"user, full screen", {true, false, false, false, SCENE_STAGE}, false},
        {"program's own close", {false, false, false, true, SCENE_STAGE}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(ShouldAskBeforeClosing(c.context), c.asks) << c.what;
}

}  // namespace
}  // namespace qm
