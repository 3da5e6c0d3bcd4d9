// Window and thread messages. The game was written around posted and sent
// window messages; the numbers are kept so that the request table (0x401 ...)
// reads the same everywhere.
#pragma once

#include <cstdint>

namespace qm {

enum MessageId : uint32_t {
    WM_DESTROY = 0x0002,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_ACTIVATEAPP = 0x001C,
    WM_KEYDOWN = 0x0100,
    WM_SYSCOMMAND = 0x0112,
    WM_APP = 0x8000,

    // WM_SYSCOMMAND value: minimise the window.
    SC_MINIMIZE = 0xF020,

    // Requests from game-side threads to the window thread.
    MSG_RANKING_NAME_DIALOG = 0x401,
    MSG_STAGE_FILE_DIALOG = 0x402,
    MSG_REPLAY_FILE_DIALOG = 0x403,
    MSG_REPLAY_SAVE = 0x404,
    MSG_PLAY_SOUND = 0x405,
    MSG_MUSIC = 0x406,
    MSG_DEVICE_RECOVERY = 0x464,

    // Our own: a synchronous call of a function on the window thread
    // (boxes asked for by game-side threads).
    MSG_RUN_ON_WINDOW_THREAD = 0x7F00,
};

struct Message {
    uint32_t id = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

}  // namespace qm
