/*
 * Splits and inspects CP932 game paths as plain byte strings. Every helper that looks for
 * separators walks the path through ForEachCharacter, which steps over the trail byte of a
 * double-byte character, so a 0x5C trail byte is never taken for a backslash.
 */
#include "data/game_path_text.h"

namespace qm {

namespace {
bool IsSeparator(char byte) { return byte == '\\' || byte == '/'; }

// Calls `visit(index)` for every byte that starts a character, so that the
// second byte of a double-byte character is never taken for a separator.
template <class Visit>
void ForEachCharacter(std::string_view path, Visit visit) {
    for (size_t i = 0; i < path.size(); ++i) {
        visit(i);
        if (IsCp932LeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) ++i;
    }
}
}  // namespace

bool IsCp932LeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

std::vector<std::string_view> SplitGamePath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // Keeps the span from start up to end only when it is nonempty, then moves start past the
    // separator; for "a\\\\b" the doubled separator leaves an empty span, so the parts are just
    // "a" and "b".
    auto take = [&](size_t end) {
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    };
    ForEachCharacter(path, [&](size_t i) {
        if (IsSeparator(path[i])) take(i);
    });
    // This final call picks up the part after the last separator; start may end up at size + 1,
    // which does no harm since nothing is read unless end > start.
    take(path.size());
    return parts;
}

size_t FileNameStart(std::string_view path) {
    size_t start = 0;
    // Each separator found moves start just past it, so the last one wins; for "a\\b.txt" start
    // ends at 2, and a path with no separator keeps 0.
    ForEachCharacter(path, [&](size_t i) {
        if (IsSeparator(path[i])) start = i + 1;
    });
    return start;
}

std::string FileNameOnly(std::string_view path) { return std::string(path.substr(FileNameStart(path))); }

bool StartsAtRoot(std::string_view path) { return !path.empty() && IsSeparator(path[0]); }

bool IsAbsoluteGamePath(std::string_view path) {
    if (StartsAtRoot(path)) return true;
    auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    // Only an ASCII letter followed by ':' counts, so "C:x" is absolute while "1:x" and ":x" are
    // not.
    return path.size() >= 2 && isLetter(path[0]) && path[1] == ':';
}

std::string FoldAsciiCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string JoinGamePath(const std::vector<std::string_view>& parts) {
    std::string joined;
    for (std::string_view part : parts) {
        if (!joined.empty()) joined += '\\';
        joined += part;
    }
    return joined;
}

}  // namespace qm
