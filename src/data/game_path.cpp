#include "data/game_path.h"

#include <algorithm>
#include <vector>

#include "data/game_path_text.h"
#include "platform/text_encoding.h"
#include "report/log.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

// The entry of `folder` called `name`, ignoring ASCII case. When several
// entries differ from it only in case and none matches exactly, the
// smallest is taken so that the choice never depends on listing order.
std::optional<fs::path> FindEntry(const fs::path& folder, const std::string& name) {
    std::error_code error;
    fs::path exact = folder / name;
    if (fs::exists(fs::symlink_status(exact, error))) return exact;

    const std::string wanted = FoldAsciiCase(name);
    std::optional<std::string> best;
    fs::directory_iterator entries(folder.empty() ? fs::path(".") : folder, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        std::string entry = entries->path().filename().string();
        if (FoldAsciiCase(entry) == wanted && (!best || entry < *best)) best = std::move(entry);
    }
    if (!best) return std::nullopt;
    return folder / *best;
}

// ".." climbs out; a ':' names a drive ("C:x") or, on the system the
// projects come from, a stream of a file rather than a file of its own.
bool ClimbsOrNamesADrive(const std::vector<std::string_view>& parts) {
    return std::any_of(parts.begin(), parts.end(),
                       [](std::string_view part) { return part == ".." || part.find(':') != std::string_view::npos; });
}

bool LiesInsideCurrentDirectory(const fs::path& path) {
    std::error_code error;
    fs::path root = fs::canonical(fs::current_path(error), error);
    if (error) return false;
    fs::path target = fs::weakly_canonical(root / path, error);
    if (error) return false;
    return std::mismatch(root.begin(), root.end(), target.begin(), target.end()).first == root.end();
}

bool EndsWithSeparator(std::string_view path) { return !path.empty() && FileNameStart(path) == path.size(); }

// Works out "." and ".." without touching the file system. A ".." above
// the root of a full path stays at the root; above a relative path it is
// kept, since it names the folder outside.
std::string Tidy(std::string_view path) {
    const bool leadingSeparator = StartsAtRoot(path);
    const bool driveLetter = IsAbsoluteGamePath(path) && !leadingSeparator;
    const size_t fixed = driveLetter ? 1 : 0;
    std::vector<std::string_view> kept;
    for (std::string_view part : SplitGamePath(path)) {
        if (part == ".") continue;
        if (part == ".." && kept.size() > fixed && kept.back() != "..") {
            kept.pop_back();
        } else if (part == ".." && (leadingSeparator || driveLetter)) {
            continue;
        } else {
            kept.push_back(part);
        }
    }
    std::string tidy = (leadingSeparator ? "\\" : "") + JoinGamePath(kept);
    if (EndsWithSeparator(path) && !kept.empty()) tidy += '\\';
    return tidy;
}

std::string CurrentDirectory() {
    std::error_code error;
    return GamePathOf(fs::current_path(error));
}

}  // namespace

std::optional<fs::path> ResolveGamePath(std::string_view cp932Name, PathSource source) {
    const std::vector<std::string_view> parts = SplitGamePath(cp932Name);
    if (source == PathSource::DataFile && (IsAbsoluteGamePath(cp932Name) || ClimbsOrNamesADrive(parts))) {
        Log("%.*s: refused, a project file may only name files inside the game folder",
            static_cast<int>(cp932Name.size()), cp932Name.data());
        return std::nullopt;
    }

    fs::path resolved = StartsAtRoot(cp932Name) ? fs::path("/") : fs::path();
    bool found = true;
    for (std::string_view part : parts) {
        if (part == ".") continue;
        const std::string name = Cp932ToUtf8(part);
        std::optional<fs::path> entry = found && part != ".." ? FindEntry(resolved, name) : std::nullopt;
        if (part != "..") found = entry.has_value();
        resolved = entry ? *entry : resolved / name;
    }
    if (resolved.empty()) return std::nullopt;

    if (source == PathSource::DataFile && !LiesInsideCurrentDirectory(resolved)) {
        Log("%.*s: refused, it leads outside the game folder", static_cast<int>(cp932Name.size()), cp932Name.data());
        return std::nullopt;
    }
    return resolved;
}

std::string GamePathOf(const fs::path& path) {
    // Whether a separator is due is tracked, not read from the last byte:
    // a name may end in a double-byte character whose second byte is 0x5C.
    std::string text;
    bool separatorDue = false;
    for (const fs::path& part : path) {
        if (part == "/") {
            text = "\\";
            separatorDue = false;
        } else if (!part.empty()) {
            if (separatorDue) text += '\\';
            text += Utf8ToCp932(part.string());
            separatorDue = true;
        }
    }
    return text;
}

std::string ToAbsolutePath(std::string_view cp932Path) {
    if (IsAbsoluteGamePath(cp932Path)) return Tidy(cp932Path);
    return Tidy(CurrentDirectory() + "\\" + std::string(cp932Path));
}

std::string ToRelativePath(std::string_view cp932Path) {
    // A drive letter belongs to another system; no path here leads to it.
    if (!StartsAtRoot(cp932Path)) return std::string(cp932Path);

    const std::string target = Tidy(cp932Path);
    const std::string base = CurrentDirectory();
    const std::vector<std::string_view> targetParts = SplitGamePath(target);
    const std::vector<std::string_view> baseParts = SplitGamePath(base);
    auto [baseRest, targetRest] =
        std::mismatch(baseParts.begin(), baseParts.end(), targetParts.begin(), targetParts.end());

    std::vector<std::string_view> relative(static_cast<size_t>(baseParts.end() - baseRest), "..");
    relative.insert(relative.end(), targetRest, targetParts.end());
    if (relative.empty()) return ".";
    std::string joined = JoinGamePath(relative);
    if (EndsWithSeparator(target)) joined += '\\';
    return joined;
}

}  // namespace qm
