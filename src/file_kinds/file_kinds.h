// The kinds of record file a game project holds, recognised from the file
// name, with the class that reads each. The data tool and the damaged-file
// tests go through this list, so a new file format is added here once.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/record.h"

namespace qm {

struct FileKind {
    const char* kind;  // the "kind" of the text form
    std::unique_ptr<cRecord> (*create)();
    // The file's name, compared without regard to ASCII case; or, for kinds
    // with many files, a test of the lower-case name.
    const char* fileName = nullptr;
    bool (*matches)(const std::string& lowerCaseName) = nullptr;
};

const std::vector<FileKind>& FileKinds();
const FileKind* FindKindByName(const std::string& kind);
const FileKind* FindKindForFile(const std::filesystem::path& path);

}  // namespace qm
