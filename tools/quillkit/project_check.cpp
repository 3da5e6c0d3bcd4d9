#include <cstdio>
#include <filesystem>

#include "data/file_kinds.h"
#include "data/record_stream.h"
#include "data/version_state.h"
#include "quillkit/commands.h"

namespace qm::quillkit {

namespace {
// Loads one file the way the player does; prints what is wrong with it.
bool CheckFile(const std::filesystem::path& path) {
    const FileKind* kind = FindKindForFile(path);
    if (!kind) return true;
    auto in = OpenForRead(path);
    if (!in) {
        std::printf("%s: %s\n", path.c_str(), FileTooNew() ? "newer than this program" : "cannot be read");
        return false;
    }
    auto record = kind->create();
    record->Read(*in);
    if (in->Damaged()) {
        std::printf("%s: damaged: %s\n", path.c_str(), in->DamageReason().c_str());
        return false;
    }
    return true;
}
}  // namespace

int Check(const std::string& project) {
    std::error_code error;
    std::filesystem::current_path(project, error);
    if (error) {
        std::printf("%s: cannot open the project folder\n", project.c_str());
        return 1;
    }
    if (!std::filesystem::is_directory("data")) {
        std::printf("data: no data folder\n");
        return 1;
    }
    bool ok = true;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("data", error))
        if (entry.is_regular_file()) ok = CheckFile(entry.path()) && ok;
    if (ok) std::printf("%s: the project loads\n", project.c_str());
    return ok ? 0 : 1;
}

}  // namespace qm::quillkit
