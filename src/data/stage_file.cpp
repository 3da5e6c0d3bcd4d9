/*
 * Finds the newest revision of a stage file that exists. The extension of the requested name is
 * replaced, its folder part is resolved by the game-path rules, and that folder is listed once for
 * entries named like the file plus an underscore and three digits, compared without ASCII case.
 * Revisions are then tried from highest to lowest, and the first one that resolves to a regular
 * file wins.
 */
#include "data/stage_file.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>

#include "data/game_path_text.h"
#include "data/project_paths.h"
#include "platform/text_encoding.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

std::string WithStageExtension(std::string_view name) {
    std::string base(name);
    const size_t dot = base.rfind('.');
    // A dot before FileNameStart belongs to a folder, so "dir.v/a" is returned unchanged while
    // "dir.v/a.stg" gets the stage extension.
    if (dot != std::string::npos && dot >= FileNameStart(base)) base.replace(dot + 1, std::string::npos, extensions::kStage);
    return base;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The revisions of `fileName` (CP932) that `folder` lists, newest first.
// One listing answers what would otherwise be a thousand probes, each of
// which may have to list the folder to match the name's case.
std::set<int, std::greater<int>> ListedRevisions(const fs::path& folder, std::string_view fileName) {
    const std::string prefix = FoldAsciiCase(Cp932ToUtf8(fileName) + "_");
    std::set<int, std::greater<int>> revisions;
    std::error_code error;
    fs::directory_iterator entries(folder.empty() ? fs::path(".") : folder, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const std::string entry = entries->path().filename().string();
        // Only names exactly three characters longer than the prefix qualify, so "a.stg4_12" and
        // "a.stg4_0123" are skipped.
        if (entry.size() != prefix.size() + 3 || FoldAsciiCase(entry.substr(0, prefix.size())) != prefix) continue;
        const char* digits = entry.c_str() + prefix.size();
        if (IsDigit(digits[0]) && IsDigit(digits[1]) && IsDigit(digits[2]))
            revisions.insert((digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0'));
    }
    return revisions;
}

std::string RevisionName(const std::string& base, int revision) {
    char suffix[8];
    // Revisions run from 0 to 999, so "_%03d" needs at most five bytes of the eight.
    std::snprintf(suffix, sizeof suffix, "_%03d", revision);
    return base + suffix;
}

}  // namespace

std::optional<std::string> ResolveStageFile(std::string_view cp932Name, PathSource source) {
    const std::string base = WithStageExtension(cp932Name);
    const size_t fileStart = FileNameStart(base);
    const std::optional<fs::path> folder =
        fileStart == 0 ? fs::path() : ResolveGamePath(std::string_view(base).substr(0, fileStart), source);
    if (!folder) return std::nullopt;

    // Listed names are only candidates: each one is resolved again by ResolveGamePath, and an
    // entry that is not a regular file, such as a directory, is passed over.
    for (int revision : ListedRevisions(*folder, std::string_view(base).substr(fileStart))) {
        std::string name = RevisionName(base, revision);
        std::optional<fs::path> file = ResolveGamePath(name, source);
        std::error_code error;
        if (file && fs::is_regular_file(*file, error)) return name;
    }
    return std::nullopt;
}

}  // namespace qm
