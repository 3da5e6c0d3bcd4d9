// How a port's drawn dialogs get their text: the game hands the port a
// renderer that turns a UTF-8 text into a bitmap of ink, so that dialogs
// show the same Japanese faces as the game.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qm {

struct TextBitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> ink;  // width x height, row by row; nonzero is ink
};

using DialogTextRenderer = std::function<TextBitmap(const std::string& utf8)>;

}  // namespace qm
