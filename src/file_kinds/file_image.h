// A whole record file as the data tool sees it: the kind, the version word,
// the content read exactly as stored, and any bytes after the content.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "file_kinds/file_kinds.h"
#include "data/record_json.h"

namespace qm {

struct FileImage {
    const FileKind* kind = nullptr;
    uint32_t version = 0;
    std::unique_ptr<cRecord> content;
    std::vector<uint8_t> trailing;
};

// Reads the bytes as stored. Nothing, with `error` set, for a file that is
// too new, damaged or cut short (it could not be written back exactly).
std::unique_ptr<FileImage> ReadFileImage(const FileKind& kind, std::vector<uint8_t> bytes,
                                         const std::string& name, std::string& error);
std::vector<uint8_t> WriteFileImage(const FileImage& image);

Json FileImageToJson(const FileImage& image);
// The kind comes from the text's own "kind", else from `fallback`.
std::unique_ptr<FileImage> FileImageFromJson(const Json& json, const FileKind* fallback, std::string& error);

}  // namespace qm
