/*
 * Parses an input script into rules, each a frame range with key codes and joystick inputs, and
 * marks every joystick that is named as attached. Parsing stops at the first bad line with a
 * message naming it. Queries scan every rule on each call, so overlapping rules add up: their keys
 * are combined and their joystick buttons and directions are merged into one reading.
 */
#include "platform/headless/input_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <sstream>

#include "platform/virtual_keys.h"

namespace qm {

namespace {
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool ParseNumber(std::string_view text, uint32_t& out, int base = 10) {
    // The whole text must be a number: an empty string, "12x", a leading '+' or a value that
    // overflows uint32_t all fail.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return error == std::errc() && end == text.data() + text.size();
}

std::optional<uint8_t> KeyByName(const std::string& name) {
    static const std::map<std::string, uint8_t> named = {
        {"left", vk::kLeft},     {"right", vk::kRight}, {"up", vk::kUp},
        {"down", vk::kDown},     {"escape", vk::kEscape}, {"space", vk::kSpace},
        {"enter", vk::kReturn},  {"tab", vk::kTab},     {"shift", vk::kShift},
        {"ctrl", vk::kControl},  {"alt", vk::kMenu},
    };
    std::string lower = Lower(name);
    if (auto it = named.find(lower); it != named.end()) return it->second;
    // A single letter or digit is matched before the F-key test, so "f" alone is the F letter key,
    // not a function key.
    if (lower.size() == 1 && std::isalpha(static_cast<unsigned char>(lower[0])))
        return vk::Letter(static_cast<char>(std::toupper(static_cast<unsigned char>(lower[0]))));
    if (lower.size() == 1 && std::isdigit(static_cast<unsigned char>(lower[0])))
        return vk::Digit(lower[0] - '0');
    uint32_t number = 0;
    // Only F1 to F12 are accepted; "f0" and "f13" are unknown inputs.
    if (lower.size() >= 2 && lower[0] == 'f' && ParseNumber(lower.substr(1), number) && number >= 1 &&
        number <= 12)
        return vk::Function(static_cast<int>(number));
    // The name has already been lowered, and from_chars reads lowercase hex digits, so "vk0x1B"
    // gives 27, the same as "vk27"; "vk256" is rejected.
    if (lower.rfind("vk0x", 0) == 0 && ParseNumber(lower.substr(4), number, 16) && number < 256)
        return static_cast<uint8_t>(number);
    if (lower.rfind("vk", 0) == 0 && ParseNumber(lower.substr(2), number) && number < 256)
        return static_cast<uint8_t>(number);
    return std::nullopt;
}

std::optional<InputRule::JoyInput> JoyInputByName(const std::string& name) {
    std::string lower = Lower(name);
    // The form is "joyJ.what": J is at index 3 and the dot at index 4, and the length check
    // ensures something follows the dot. For example, "joy1.b3" gives joystick 1 with buttons 1 <<
    // 2 = 4.
    if (lower.size() < 6 || lower.rfind("joy", 0) != 0 || lower[4] != '.') return std::nullopt;
    InputRule::JoyInput input;
    // Any character other than the digits 0 to 7 falls outside the range and is rejected.
    input.joystick = lower[3] - '0';
    if (input.joystick < 0 || input.joystick > 7) return std::nullopt;
    std::string what = lower.substr(5);
    uint32_t button = 0;
    if (what == "left") input.dx = -1;
    else if (what == "right") input.dx = 1;
    else if (what == "up") input.dy = -1;
    else if (what == "down") input.dy = 1;
    else if (what.size() > 1 && what[0] == 'b' && ParseNumber(what.substr(1), button) && button >= 1 &&
             button <= 32)
        input.buttons = 1u << (button - 1);
    else return std::nullopt;
    return input;
}

bool ParseFrames(const std::string& text, uint32_t& first, uint32_t& last) {
    auto dash = text.find('-');
    if (dash == std::string::npos) {
        if (!ParseNumber(text, first)) return false;
        last = first;
    } else if (!ParseNumber(text.substr(0, dash), first) || !ParseNumber(text.substr(dash + 1), last)) {
        return false;
    }
    // Frames count from 1 and a range may not run backwards: "0", "5-3" and "3-" are all rejected.
    return first >= 1 && last >= first;
}
}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string& error) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string frames;
        // A line with no words after the comment is cut is skipped, but it is still counted for
        // error messages.
        if (!(words >> frames)) continue;
        InputRule rule;
        if (!ParseFrames(frames, rule.first, rule.last)) {
            error = "line " + std::to_string(number) + ": bad frame range \"" + frames + "\"";
            return std::nullopt;
        }
        for (std::string word; words >> word;) {
            if (auto key = KeyByName(word)) {
                rule.keys.push_back(*key);
            } else if (auto joy = JoyInputByName(word)) {
                rule.joystickInputs.push_back(*joy);
                // Marked when parsed, so the joystick reads as attached on every frame, even
                // before its rules begin.
                script.attached_[joy->joystick] = true;
            } else {
                error = "line " + std::to_string(number) + ": unknown input \"" + word + "\"";
                return std::nullopt;
            }
        }
        script.rules_.push_back(std::move(rule));
    }
    return script;
}

std::bitset<256> InputScript::KeysAt(uint32_t frame) const {
    std::bitset<256> keys;
    for (const auto& rule : rules_)
        if (frame >= rule.first && frame <= rule.last)
            for (uint8_t key : rule.keys) keys.set(key);
    return keys;
}

JoyInfo InputScript::JoystickAt(int id, uint32_t frame) const {
    JoyInfo info;
    int dx = 0, dy = 0;
    for (const auto& rule : rules_) {
        if (frame < rule.first || frame > rule.last) continue;
        for (const auto& input : rule.joystickInputs) {
            if (input.joystick != id) continue;
            info.buttons |= input.buttons;
            // Directions are summed: left and right held on the same frame cancel out to centre,
            // while two lefts still read as left.
            dx += input.dx;
            dy += input.dy;
        }
    }
    auto axis = [](int direction) -> uint32_t {
        // Each axis reads 0 at one end, 65535 at the other and 32767 in the middle.
        return direction < 0 ? 0u : direction > 0 ? 65535u : 32767u;
    };
    info.x = axis(dx);
    info.y = axis(dy);
    return info;
}

}  // namespace qm
