/*
 * Converts a record file's bytes into a FileImage and back, and a FileImage to and from JSON text.
 * Reading takes a little-endian version word, builds the content with the kind's create(), and
 * lets ReadAsStored consume the bytes. Whatever bytes remain are kept as trailing, so
 * WriteFileImage can emit the version, the content and the trailing bytes in the same order. The
 * JSON path mirrors this: the kind and version decide how the content is parsed, and the trailing
 * bytes travel as hex. Each reader returns null with error set rather than returning a partial
 * image.
 */
#include "file_kinds/file_image.h"

namespace qm {

std::unique_ptr<FileImage> ReadFileImage(const FileKind& kind, std::vector<uint8_t> bytes,
                                         const std::string& name, std::string& error) {
    if (bytes.size() < 4) {
        error = "shorter than a version word";
        return nullptr;
    }
    auto image = std::make_unique<FileImage>();
    image->kind = &kind;
    // Bytes 0..3 are read little-endian: 01 00 00 00 gives version 1.
    image->version = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                     uint32_t(bytes[3]) << 24;
    // A version above CurrentVersion is refused before any content is read, because the content's
    // layout is chosen by the version.
    if (image->version > CurrentVersion) {
        error = "version " + std::to_string(image->version) + " is newer than " + std::to_string(CurrentVersion);
        return nullptr;
    }
    const size_t total = bytes.size();
    RecordReader in(std::move(bytes), name, image->version);
    image->content = kind.create();
    image->content->ReadAsStored(in);
    if (in.Damaged()) {
        error = "damaged: " + in.DamageReason();
        return nullptr;
    }
    if (in.ReadPastEnd()) {
        error = "cut short: the content needs more bytes than the file has";
        return nullptr;
    }
    // Bytes the content did not consume are kept, so a later write reproduces the file byte for
    // byte.
    image->trailing.resize(in.Remaining());
    in.Read(image->trailing.data(), image->trailing.size());
    (void)total;
    return image;
}

std::vector<uint8_t> WriteFileImage(const FileImage& image) {
    RecordWriter out;
    out.WriteU32(image.version);
    // The content is written with the image's own version rather than CurrentVersion, so an older
    // file keeps its layout.
    image.content->Write(out, image.version);
    out.Write(image.trailing.data(), image.trailing.size());
    return out.Bytes();
}

Json FileImageToJson(const FileImage& image) {
    Json json = {{"kind", image.kind->kind}, {"version", image.version}};
    json["content"] = RecordToJson(*image.content, image.version);
    if (!image.trailing.empty()) json["trailing"] = ToHex(image.trailing.data(), image.trailing.size());
    return json;
}

std::unique_ptr<FileImage> FileImageFromJson(const Json& json, const FileKind* fallback, std::string& error) {
    if (!json.is_object()) {
        error = "expected an object";
        return nullptr;
    }
    auto image = std::make_unique<FileImage>();
    // The fallback is used only when "kind" is missing or is not a string; a name that is not
    // found gives null and fails below.
    image->kind = json.contains("kind") && json["kind"].is_string()
                      ? FindKindByName(json["kind"].get<std::string>())
                      : fallback;
    if (!image->kind) {
        error = "unknown kind";
        return nullptr;
    }
    // Text without a "version" is taken as the current version.
    image->version = CurrentVersion;
    if (json.contains("version")) {
        // The unsigned check comes first, so a negative or fractional value is refused before
        // get<uint64_t> runs.
        if (!json["version"].is_number_unsigned() || json["version"].get<uint64_t>() > CurrentVersion) {
            error = "version must be a number up to " + std::to_string(CurrentVersion);
            return nullptr;
        }
        image->version = json["version"].get<uint32_t>();
    }
    image->content = image->kind->create();
    // Missing "content" leaves the freshly created record as it is; a parse error gets "content."
    // put before the message RecordFromJson set.
    if (json.contains("content") && !RecordFromJson(*image->content, json["content"], image->version, error)) {
        error = "content." + error;
        return nullptr;
    }
    if (json.contains("trailing") &&
        (!json["trailing"].is_string() || !FromHex(json["trailing"].get<std::string>(), image->trailing))) {
        error = "trailing: expected hex bytes";
        return nullptr;
    }
    return image;
}

}  // namespace qm
