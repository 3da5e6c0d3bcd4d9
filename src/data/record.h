// The base of every persistent class: the project settings, the databases,
// the stage model and the user's files. A class lists its fields once
// (field_table.h); this base reads, writes, clears and copies them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/field_table.h"
#include "data/record_stream.h"
#include "data/version_state.h"

namespace qm {

// Texts are written through a buffer of this size: at most 5119 bytes and
// the closing NUL.
constexpr size_t kTextBufferSize = 5120;

// What a read "as stored" keeps beyond the values, so that the data tool can
// write the file back byte for byte: the bytes of dropped fields, counts
// that do not match the content, texts whose stored form is not the plain
// one, and non-zero ignored words.
struct StoredForm {
    using Key = std::pair<size_t, size_t>;  // item index, element index
    int64_t fixedCount = -1;                // -1: as the table says
    int64_t textCount = -1;
    std::map<size_t, std::vector<uint8_t>> scratch;
    std::map<Key, std::vector<uint8_t>> rawTexts;  // all L stored bytes
    std::map<size_t, uint32_t> emptyCounts;        // count word of an empty array or list
    std::map<Key, uint32_t> elementWords;
    std::map<size_t, uint32_t> presenceFlags;  // flag of an optional record that is neither 0 nor 1
};

class cRecord {
public:
    cRecord() = default;
    cRecord(const cRecord&) = default;
    cRecord& operator=(const cRecord&) = default;
    virtual ~cRecord() = default;

    virtual const Layout& GetLayout() const = 0;

    // Every fixed field of the current layout to 0, every text empty.
    // Constructors call it and then set the class's defaults.
    void Clear();
    // Copies the fixed and text fields of the current layout from a record
    // of the same class; nested lists are the class's own business.
    void CopyFrom(const cRecord& other);

    // Reads the record with the layout of the reader's file version, then
    // upgrades (older files) and normalises it.
    void Read(RecordReader& in);
    // Reads the record exactly as stored: nothing is upgraded, normalised
    // or stripped, and whatever a byte-exact rewrite needs is kept.
    void ReadAsStored(RecordReader& in);
    // Writes the record in the layout of `version` (normally the current one).
    void Write(RecordWriter& out, uint32_t version = CurrentVersion) const;

    // Whole files: the version word, then the record. Load fails on a
    // missing, too new or damaged file; Save keeps the old file on failure.
    bool Load(const std::filesystem::path& path);
    bool Save(const std::filesystem::path& path) const;

    const StoredForm* Stored() const { return stored_.get(); }
    StoredForm& MutableStored();

protected:
    // Runs after a file older than the current version has been read: the
    // class's upgrade steps in ascending order of threshold.
    virtual void Upgrade(uint32_t /*fileVersion*/) {}
    // Runs after every read: values later code uses as indices are brought
    // into range.
    virtual void Normalise() {}
    // Runs after Normalise: false, with the reason, when values contradict
    // each other in a way no repair can settle (a grid whose sizes disagree
    // with its cell count); the read then fails as a damaged file, so no
    // consumer ever indexes with them.
    virtual bool Validate(std::string& /*why*/) const { return true; }

private:
    void ReadItems(RecordReader& in, bool asStored);
    void ReadGenericPart(RecordReader& in, bool asStored);
    void ReadNested(RecordReader& in, size_t itemIndex, bool asStored);
    void ReadOptional(RecordReader& in, size_t itemIndex, bool asStored);
    void WriteGenericPart(RecordWriter& out, uint32_t version) const;
    void WriteNested(RecordWriter& out, size_t itemIndex, uint32_t version) const;

    std::shared_ptr<StoredForm> stored_;
};

// Reads one text as the generic layout stores it (u32 L, then L bytes: the
// text and its NUL). When the stored bytes are not that plain form (L = 0,
// no closing NUL, bytes after the first NUL), `irregular` receives them.
// False when the file is damaged.
bool ReadStoredText(RecordReader& in, std::string& text, std::optional<std::vector<uint8_t>>* irregular);
// Writes `raw` exactly when given, else the text in the plain form, cut at
// its first NUL and to 5119 bytes.
void WriteStoredText(RecordWriter& out, const std::string& text, const std::vector<uint8_t>* raw);

}  // namespace qm
