#include "gfx/message_escapes.h"

#include <algorithm>
#include <cstdlib>

namespace qm {

namespace {

// Numbers written in a text stop growing here: no variable lies beyond
// 1000, and no value needs more room than a screen line.
constexpr int kNumberCeiling = 1000000;
constexpr int kMaxWidth = 255;

enum class Kind { None, Common, Stage };

struct Escape {
    size_t length = 0;  // bytes from the "#" on, the ending "." included
    Kind kind = Kind::None;
    int number = 0;
    int width = 0;
    bool plus = false;
    bool zeros = false;
};

int AppendDigit(int value, char digit) { return std::min(value * 10 + (digit - '0'), kNumberCeiling); }

Escape ReadEscape(std::string_view text) {
    Escape escape;
    bool inFormat = false;
    size_t i = 1;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (inFormat)
                escape.width = AppendDigit(escape.width, c);
            else
                escape.number = AppendDigit(escape.number, c);
        } else if (c == 'C' || c == 'c') {
            escape.kind = Kind::Common;
        } else if (c == 'S' || c == 's') {
            escape.kind = Kind::Stage;
        } else if (c == '_') {
            inFormat = true;
        } else if (c == 'P' || c == 'p') {
            escape.plus = true;
        } else if (c == 'Z' || c == 'z') {
            escape.zeros = true;
        } else {
            break;
        }
    }
    if (i < text.size() && text[i] == '.') ++i;
    escape.length = i;
    escape.width = std::min(escape.width, kMaxWidth);
    return escape;
}

std::string FormatValue(int64_t value, const Escape& escape) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(digits.size()) < escape.width)
        digits.insert(0, static_cast<size_t>(escape.width) - digits.size(), '0');
    if (!escape.zeros) {
        // Leading zeros become spaces; the last digit stays, so 0 shows.
        for (size_t i = 0; i + 1 < digits.size() && digits[i] == '0'; ++i) digits[i] = ' ';
    }
    if (value < 0) return "-" + digits;
    return escape.plus ? "+" + digits : digits;
}

}  // namespace

std::string ExpandMessageText(std::string_view text, const MessageVariables& variables) {
    std::string out;
    out.reserve(text.size());
    // "#" never occurs inside a double-byte character (second bytes start
    // at 0x40), so the text is searched byte by byte.
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '#') {
            out += text[i++];
            continue;
        }
        const Escape escape = ReadEscape(text.substr(i));
        const bool known = escape.kind != Kind::None && escape.number >= 1 && escape.number <= 1000;
        if (!known) {
            out.append(text.substr(i, escape.length));
            i += escape.length;
            continue;
        }
        const int32_t value =
            escape.kind == Kind::Common ? variables.Common(escape.number) : variables.Stage(escape.number);
        out += FormatValue(value, escape);
        i += escape.length;
    }
    return out;
}

}  // namespace qm
