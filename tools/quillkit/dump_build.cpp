/*
 * Implements the dump and build commands. The record kind is always chosen from the file's name. A
 * plain dump turns the stored bytes into file-image JSON. A loaded dump reads the record through
 * the project's context and prints it as JSON in the current version. Build goes the other way: it
 * parses JSON, expands the stage layout, converts the result to a file image and writes it
 * atomically.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "file_kinds/file_image.h"
#include "data/record_stream.h"
#include "data/version_state.h"
#include "quillkit/commands.h"
#include "quillkit/project_context.h"
#include "quillkit/stage_layout.h"

namespace qm::quillkit {

namespace {
// Reads the whole file. An empty file gives empty bytes and true, and decoding then decides
// whether that is valid.
bool ReadBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), {});
    return true;
}

int Fail(const std::string& file, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", file.c_str(), message.c_str());
    return 1;
}

// As the player holds it: read with carriage returns stripped, upgraded and
// normalised against the project's databases and common palette, shown in
// the current layout.
int DumpLoaded(const FileKind& kind, const std::string& file, const std::string& project) {
    // The path is made absolute first, because the current folder changes to the project on the
    // next lines and a relative path would then point elsewhere.
    std::filesystem::path absolute = std::filesystem::absolute(file);
    std::error_code error;
    std::filesystem::current_path(project, error);
    if (error) return Fail(project, "cannot open the project folder");
    LoadProjectContext();
    auto record = kind.create();
    auto in = OpenForRead(absolute);
    // When opening fails, FileTooNew tells a file from a newer program apart from one that could
    // not be read.
    if (!in) return Fail(file, FileTooNew() ? "newer than this program" : "cannot be read");
    record->Read(*in);
    // Damage is checked only after the whole record has been read, so a partial read is never
    // printed.
    if (in->Damaged()) return Fail(file, "damaged: " + in->DamageReason());
    Json json = {{"kind", kind.kind}, {"version", CurrentVersion}, {"content", RecordToJson(*record, CurrentVersion)}};
    std::cout << json.dump(2) << "\n";
    return 0;
}
}  // namespace

int Dump(const std::string& file, bool loaded, const std::string& project) {
    const FileKind* kind = FindKindForFile(file);
    if (!kind) return Fail(file, "not a record file this tool knows (by its name)");
    if (loaded) return DumpLoaded(*kind, file, project);
    std::vector<uint8_t> bytes;
    if (!ReadBytes(file, bytes)) return Fail(file, "cannot be read");
    std::string error;
    auto image = ReadFileImage(*kind, std::move(bytes), file, error);
    if (!image) return Fail(file, error);
    std::cout << FileImageToJson(*image).dump(2) << "\n";
    return 0;
}

int Build(const std::string& jsonFile, const std::string& output) {
    std::ifstream in(jsonFile);
    if (!in) return Fail(jsonFile, "cannot be read");
    // Parses with exceptions turned off. Invalid JSON comes back as a discarded value rather than
    // throwing.
    Json json = Json::parse(in, nullptr, false);
    if (json.is_discarded()) return Fail(jsonFile, "not valid JSON");
    std::string error;
    if (!ExpandStageLayout(json, error)) return Fail(jsonFile, error);
    auto image = FileImageFromJson(json, FindKindForFile(output), error);
    if (!image) return Fail(jsonFile, error);
    std::error_code ignored;
    // Failures to create the folders are ignored; they then show up as the write failing.
    if (auto folder = std::filesystem::path(output).parent_path(); !folder.empty())
        std::filesystem::create_directories(folder, ignored);
    if (!WriteFileAtomically(output, WriteFileImage(*image))) return Fail(output, "cannot be written");
    return 0;
}

}  // namespace qm::quillkit
