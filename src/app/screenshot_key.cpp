/*
 * Saves a frame as the first unused numbered PNG in a folder, creating the folder first. Each
 * failure is logged and gives nothing back.
 */
#include "app/screenshot_key.h"

#include <cstdio>
#include <system_error>

#include "report/log.h"

namespace qm {

namespace {
// The search stops at this number, so a folder already holding every name up to it gets no new
// file rather than an overwritten one.
constexpr int kMostScreenshots = 9999;

std::filesystem::path NumberedName(const std::filesystem::path& folder, int number) {
    char name[32];
    // "%04d" pads to four digits, so 7 gives "screenshot-0007.png".
    std::snprintf(name, sizeof name, "screenshot-%04d.png", number);
    return folder / name;
}
}  // namespace

std::optional<std::filesystem::path> SaveScreenshot(const FrameImage& frame, const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        Tracef("screenshot: cannot create %s: %s", folder.string().c_str(), error.message().c_str());
        return std::nullopt;
    }
    for (int number = 1; number <= kMostScreenshots; ++number) {
        const std::filesystem::path path = NumberedName(folder, number);
        // If the check itself fails, std::filesystem::exists returns false, so that name is tried
        // for writing.
        if (std::filesystem::exists(path, error)) continue;
        if (!WritePng(frame, path.string())) {
            Tracef("screenshot: cannot write %s", path.string().c_str());
            return std::nullopt;
        }
        return path;
    }
    Tracef("screenshot: %s holds %d screenshots already", folder.string().c_str(), kMostScreenshots);
    return std::nullopt;
}

}  // namespace qm
