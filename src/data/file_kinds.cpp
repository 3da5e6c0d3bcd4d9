/*
 * Looks up entries of the program's table of file kinds, either by a kind's own name or by a
 * file's name. Both searches walk FileKinds() in table order and return a pointer into that static
 * table, or null when no entry fits.
 */
#include "data/file_kinds.h"

#include <algorithm>
#include <cctype>

namespace qm {

namespace {
template <class Root>
std::unique_ptr<cRecord> Make() {
    return std::make_unique<Root>();
}

template <const char* Name>
bool NameIs(const std::string& lowerCaseName) {
    std::string expected = Name;
    std::transform(expected.begin(), expected.end(), expected.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowerCaseName == expected;
}
}  // namespace

const std::vector<FileKind>& FileKinds() {
    static const std::vector<FileKind> kinds = {
    };
    return kinds;
}

// The comparison is exact, case included.
const FileKind* FindKindByName(const std::string& kind) {
    for (const FileKind& entry : FileKinds())
        if (kind == entry.kind) return &entry;
    return nullptr;
}

const FileKind* FindKindForFile(const std::filesystem::path& path) {
    // Only the last part of the path is tested, lowercased byte by byte, so each entry's matches
    // test sees lower case; the first entry that accepts it wins.
    std::string name = path.filename().string();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const FileKind& entry : FileKinds())
        if (entry.matches(name)) return &entry;
    return nullptr;
}

}  // namespace qm
