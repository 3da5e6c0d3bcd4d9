/*
 * Reads and writes every cRecord through its class's Layout table. Each record has a generic part
 * followed by each nested item in table order. The generic part is a count word and the fixed
 * fields, then a count word and the texts, both limited to the items held in the version. Read
 * interprets a file, then upgrades, normalises and validates it. ReadAsStored instead keeps in a
 * StoredForm every byte a plain rewrite would lose, and Write consults that StoredForm to put
 * those bytes back. Damage is recorded on the RecordReader and ends the read at the next check, so
 * a damaged read can leave the record partly filled. Load and Save wrap one record with a leading
 * version word.
 */
#include "data/record.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace qm {

// Fields are copied between memory and the file with memcpy and no byte swapping, which gives the
// file's little-endian order only on a little-endian host.
static_assert(std::endian::native == std::endian::little, "record files are little-endian");

namespace {
// The fewest bytes one element of a nested array or list takes, so that a
// count can be checked against what is left in the file before anything is
// allocated for it.
size_t SmallestElement(const Item& item) {
    // Example: with 100 bytes left, an IntArray count of 26 fails the check (100 / 4 = 25) before
    // 104 bytes are allocated. A RecordList takes 8 bytes per element, or 12 when each element is
    // preceded by its 4-byte word.
    switch (item.kind) {
    case ItemKind::ByteArray: return 1;
    case ItemKind::ShortArray: return 2;
    case ItemKind::IntArray:
    case ItemKind::TextList: return 4;
    case ItemKind::RecordList: return (item.elementWord ? 4 : 0) + 8;
    default: return 1;
    }
}

void StripCarriageReturnsFrom(std::string& text) {
    // Erase-remove drops every CR, so a text with CRLF line ends comes out with bare LF.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
}

// Calls function(index, item) for each item of the given kind held in version, in table order. The
// index is the item's position in the whole table, which is the key StoredForm uses.
template <class Function>
void ForGeneric(const Layout& layout, uint32_t version, ItemKind kind, Function function) {
    for (size_t i = 0; i < layout.items.size(); ++i) {
        const Item& item = layout.items[i];
        if (item.kind == kind && item.HeldIn(version)) function(i, item);
    }
}

// The number of entries the version's table expects for a kind; stored count words are compared
// against it on both reading and writing.
size_t CountGeneric(const Layout& layout, uint32_t version, ItemKind kind) {
    size_t count = 0;
    ForGeneric(layout, version, kind, [&](size_t, const Item&) { ++count; });
    return count;
}

// Reads a generic-part count word and checks it against the version's
// table. Returns how many entries to read; marks the file damaged when it
// names more entries than the version has.
size_t ReadGenericCount(RecordReader& in, size_t registered, const char* what, int64_t* storedCount) {
    uint32_t count = 0;
    in.ReadU32(count);
    // The word is taken as signed: a negative count such as 0xFFFFFFFF reads no entries and is not
    // an error.
    size_t toRead = static_cast<int32_t>(count) > 0 ? count : 0;
    if (toRead > registered) {
        in.MarkDamaged(std::to_string(count) + " " + what + " where the version has " + std::to_string(registered));
        return 0;
    }
    // Only a count that differs from the table is remembered; -1 in the StoredForm means
    // agreement. Example: a file giving 7 of the version's 10 fields stores 7, and a word
    // 0xFFFFFFFF stores 4294967295.
    if (storedCount && count != registered) *storedCount = count;
    return toRead;
}
}  // namespace

bool ReadStoredText(RecordReader& in, std::string& text, std::optional<std::vector<uint8_t>>* irregular) {
    uint32_t length = 1;
    if (!in.ReadU32(length)) return true;  // past the end: the text keeps its value
    if (length <= 1) {
        // An empty text is its length word alone; a stored 0 reads the same
        // but is kept for a faithful rewrite.
        text.clear();
        if (irregular && length == 0) *irregular = std::vector<uint8_t>();
        return true;
    }
    // The length word includes the NUL. A length above the buffer size or above the bytes left
    // marks damage before anything is allocated.
    if (length > kTextBufferSize || length > in.Remaining()) {
        in.MarkDamaged("text length " + std::to_string(length));
        return false;
    }
    std::vector<uint8_t> bytes(length);
    in.Read(bytes.data(), length);
    // Example: L = 4 holding abc and a NUL is plain. Holding ab and two NULs gives the text ab but
    // keeps all 4 bytes as irregular. So does any L without a NUL, or one whose first byte is NUL,
    // since an empty text is stored as L = 1.
    auto nul = std::find(bytes.begin(), bytes.end(), uint8_t{0});
    text.assign(bytes.begin(), nul);
    bool plain = nul == bytes.end() - 1 && nul != bytes.begin();
    // Irregular bytes are handed back only when the caller passed a place for them; otherwise just
    // the text is returned.
    if (irregular && !plain) *irregular = std::move(bytes);
    return true;
}

void WriteStoredText(RecordWriter& out, const std::string& text, const std::vector<uint8_t>* raw) {
    // Raw bytes kept from an as-stored read take precedence over the text, so while a raw form is
    // kept for an entry, a changed text for it is not what gets written.
    if (raw) {
        out.WriteU32(static_cast<uint32_t>(raw->size()));
        out.Write(raw->data(), raw->size());
        return;
    }
    // npos from find drops out of the min, so the text is cut at its first NUL and at 5119 bytes.
    // Example: hello writes the word 6, the five bytes and a NUL; an empty text writes the word 1
    // and nothing more.
    size_t length = std::min({text.find('\0'), text.size(), kTextBufferSize - 1});
    out.WriteU32(static_cast<uint32_t>(length + 1));
    if (length == 0) return;
    out.Write(text.data(), length);
    const uint8_t nul = 0;
    out.Write(&nul, 1);
}

// Created on first use. Copies made by the default copy operations share this StoredForm through
// the shared_ptr, so a change through one copy is seen by the others.
StoredForm& cRecord::MutableStored() {
    if (!stored_) stored_ = std::make_shared<StoredForm>();
    return *stored_;
}

// Only items held in CurrentVersion are touched. Scratch fields are skipped, as the reads never
// place them in the record, and nested arrays, lists and optional records are left as they are.
void cRecord::Clear() {
    const Layout& layout = GetLayout();
    ForGeneric(layout, CurrentVersion, ItemKind::Fixed, [&](size_t, const Item& item) {
        if (!item.IsScratch()) std::memset(item.address(*this), 0, item.count * WidthOf(item.type));
    });
    ForGeneric(layout, CurrentVersion, ItemKind::Text,
               [&](size_t, const Item& item) { static_cast<std::string*>(item.address(*this))->clear(); });
}

void cRecord::CopyFrom(const cRecord& other) {
    const Layout& layout = GetLayout();
    // address() takes a non-const record, hence the cast; the source is only read from.
    auto& source = const_cast<cRecord&>(other);
    ForGeneric(layout, CurrentVersion, ItemKind::Fixed, [&](size_t, const Item& item) {
        if (!item.IsScratch())
            std::memcpy(item.address(*this), item.address(source), item.count * WidthOf(item.type));
    });
    ForGeneric(layout, CurrentVersion, ItemKind::Text, [&](size_t, const Item& item) {
        *static_cast<std::string*>(item.address(*this)) = *static_cast<std::string*>(item.address(source));
    });
}

void cRecord::Read(RecordReader& in) { ReadItems(in, false); }

void cRecord::ReadAsStored(RecordReader& in) {
    // A fresh StoredForm each time, so nothing from an earlier read, or from a copy that shared
    // the old one, carries over.
    stored_ = std::make_shared<StoredForm>();
    ReadItems(in, true);
}

void cRecord::ReadItems(RecordReader& in, bool asStored) {
    const Layout& layout = GetLayout();
    // A headerless layout has no count words; its generic-part items are then never read, as the
    // loop below reads only the other items.
    if (!layout.headerless) ReadGenericPart(in, asStored);
    for (size_t i = 0; i < layout.items.size() && !in.Damaged(); ++i) {
        const Item& item = layout.items[i];
        // Items are matched against the file's version, so an item the file's version does not
        // hold is not read and keeps its value.
        if (!item.InGenericPart() && item.HeldIn(in.FileVersion())) ReadNested(in, i, asStored);
    }
    // An as-stored read must reproduce the file as it is, and a damaged read stops here, so
    // neither is upgraded, normalised or validated.
    if (asStored || in.Damaged()) return;
    if (in.FileVersion() < CurrentVersion) Upgrade(in.FileVersion());
    Normalise();
    // A failed Validate becomes damage, so Load reports the file as bad.
    if (std::string why; !Validate(why)) in.MarkDamaged(why);
}

void cRecord::ReadGenericPart(RecordReader& in, bool asStored) {
    const Layout& layout = GetLayout();
    const uint32_t version = in.FileVersion();

    // Order: count word, that many fixed fields, count word, that many texts. The second count is
    // read only if the fixed part was intact.
    size_t toRead = ReadGenericCount(in, CountGeneric(layout, version, ItemKind::Fixed), "fixed fields",
                                     asStored ? &stored_->fixedCount : nullptr);
    size_t done = 0;
    ForGeneric(layout, version, ItemKind::Fixed, [&](size_t index, const Item& item) {
        // Fields beyond the stored count are not read and keep their current values, such as those
        // set by Clear and the constructor.
        if (done++ >= toRead) return;
        size_t size = item.count * WidthOf(item.type);
        if (!item.IsScratch()) {
            in.Read(item.address(*this), size);
            return;
        }
        // A scratch field is still consumed to stay in step with the file; its bytes are kept only
        // when reading as stored.
        std::vector<uint8_t> bytes(size, 0);
        in.Read(bytes.data(), size);
        if (asStored) stored_->scratch[index] = std::move(bytes);
    });
    if (in.Damaged()) return;

    toRead = ReadGenericCount(in, CountGeneric(layout, version, ItemKind::Text), "texts",
                              asStored ? &stored_->textCount : nullptr);
    done = 0;
    ForGeneric(layout, version, ItemKind::Text, [&](size_t index, const Item& item) {
        if (done++ >= toRead || in.Damaged()) return;
        auto& text = *static_cast<std::string*>(item.address(*this));
        std::optional<std::vector<uint8_t>> irregular;
        if (!ReadStoredText(in, text, asStored ? &irregular : nullptr)) return;
        // irregular is only filled when asStored, so stored_ exists here.
        if (irregular) stored_->rawTexts[{index, 0}] = std::move(*irregular);
        // Stripping applies only to interpreted reads, and only when the class's
        // StripCarriageReturns() says so.
        if (!asStored && StripCarriageReturns()) StripCarriageReturnsFrom(text);
    });
}

void cRecord::ReadNested(RecordReader& in, size_t itemIndex, bool asStored) {
    const Item& item = GetLayout().items[itemIndex];
    void* member = item.address(*this);
    if (item.kind == ItemKind::NestedFixed) {
        // A fixed block outside the generic part has no count word: exactly count times width
        // bytes.
        in.Read(member, item.count * WidthOf(item.type));
        return;
    }
    if (item.kind == ItemKind::OptionalRecord) {
        ReadOptional(in, itemIndex, asStored);
        return;
    }
    // A RecordArray has no count word either: the number of elements read is the list's current
    // size.
    if (item.kind == ItemKind::RecordArray) {
        // Each element keeps what it held for whatever its layout lacks.
        for (size_t i = 0; i < item.list->size(member) && !in.Damaged(); ++i) {
            cRecord& element = item.list->element(member, i);
            if (asStored)
                element.ReadAsStored(in);
            else
                element.Read(in);
        }
        return;
    }
    uint32_t storedCount = 0;
    in.ReadU32(storedCount);
    const int32_t signedCount = static_cast<int32_t>(storedCount);
    // Dividing rather than multiplying keeps the check free of overflow; a count of 0 or less
    // skips it.
    if (signedCount > 0 && static_cast<size_t>(signedCount) > in.Remaining() / SmallestElement(item)) {
        in.MarkDamaged(std::string(item.name) + " count " + std::to_string(storedCount));
        return;
    }
    const size_t count = signedCount > 0 ? static_cast<size_t>(signedCount) : 0;
    // As stored, the content is exactly what the file holds; otherwise a
    // count of 0 or less keeps the content unless the list is refilled.
    const bool refill = asStored || item.rule == ListRule::Refill;
    if (count == 0) {
        // A non-zero count word with no content, such as a negative one, is remembered so
        // WriteNested can write the same word back.
        if (asStored && storedCount != 0) stored_->emptyCounts[itemIndex] = storedCount;
        // With refill, the switch still runs with count 0 and empties the member.
        if (!refill) return;
    }

    switch (item.kind) {
    case ItemKind::ByteArray: {
        auto& bytes = *static_cast<std::vector<uint8_t>*>(member);
        // The vector is sized and zeroed first, then filled in place; the count check above bounds
        // the allocation by the bytes left.
        bytes.assign(count, 0);
        in.Read(bytes.data(), count);
        break;
    }
    case ItemKind::IntArray: {
        auto& values = *static_cast<std::vector<int32_t>*>(member);
        values.assign(count, 0);
        // count * 4 cannot overflow, as the count was checked against the bytes left divided by 4.
        in.Read(values.data(), count * 4);
        break;
    }
    case ItemKind::ShortArray: {
        auto& values = *static_cast<std::vector<uint16_t>*>(member);
        values.assign(count, 0);
        in.Read(values.data(), count * 2);
        break;
    }
    case ItemKind::TextList: {
        auto& texts = *static_cast<std::vector<std::string>*>(member);
        texts.assign(count, std::string());
        for (size_t i = 0; i < count && !in.Damaged(); ++i) {
            std::optional<std::vector<uint8_t>> irregular;
            // A damaged text ends the whole list; the texts after it stay empty from the assign.
            if (!ReadStoredText(in, texts[i], asStored ? &irregular : nullptr)) return;
            if (irregular) stored_->rawTexts[{itemIndex, i}] = std::move(*irregular);
            if (!asStored && StripCarriageReturns()) StripCarriageReturnsFrom(texts[i]);
        }
        break;
    }
    case ItemKind::RecordList: {
        // Refill empties the list first, so every element is built anew. Otherwise resize keeps
        // the leading elements, whose values the reads then overwrite only where the file covers
        // them.
        if (refill) item.list->clear(member);
        item.list->resize(member, count);
        for (size_t i = 0; i < count && !in.Damaged(); ++i) {
            if (item.elementWord) {
                uint32_t word = 0;
                in.ReadU32(word);
                // Only non-zero words are kept; WriteNested writes 0 for any element without a
                // kept word.
                if (asStored && word != 0) stored_->elementWords[{itemIndex, i}] = word;
            }
            cRecord& element = item.list->element(member, i);
            if (asStored)
                element.ReadAsStored(in);
            else
                element.Read(in);
        }
        break;
    }
    default: break;
    }
}

void cRecord::ReadOptional(RecordReader& in, size_t itemIndex, bool asStored) {
    const Item& item = GetLayout().items[itemIndex];
    void* member = item.address(*this);
    uint32_t flag = 0;
    if (!in.ReadU32(flag)) return;  // past the end: the member keeps its value
    // Flag 0 empties the optional; any other value means a record follows.
    if (flag == 0) {
        item.optional->reset(member);
        return;
    }
    // Flags other than 0 and 1 are kept so the rewrite repeats them: a stored 2 is written back as
    // 2.
    if (asStored && flag != 1) stored_->presenceFlags[itemIndex] = flag;
    cRecord& record = item.optional->emplace(member);
    if (asStored)
        record.ReadAsStored(in);
    else
        record.Read(in);
}

// Mirrors ReadItems: the generic part, then the nested items held in version, in table order.
void cRecord::Write(RecordWriter& out, uint32_t version) const {
    const Layout& layout = GetLayout();
    if (!layout.headerless) WriteGenericPart(out, version);
    for (size_t i = 0; i < layout.items.size(); ++i) {
        const Item& item = layout.items[i];
        if (!item.InGenericPart() && item.HeldIn(version)) WriteNested(out, i, version);
    }
}

void cRecord::WriteGenericPart(RecordWriter& out, uint32_t version) const {
    const Layout& layout = GetLayout();
    auto& self = const_cast<cRecord&>(*this);
    const StoredForm* stored = stored_.get();

    size_t registered = CountGeneric(layout, version, ItemKind::Fixed);
    // -1, or no StoredForm at all, means the table's own count is written.
    int64_t fixedCount = stored && stored->fixedCount >= 0 ? stored->fixedCount : -1;
    out.WriteU32(fixedCount >= 0 ? static_cast<uint32_t>(fixedCount) : static_cast<uint32_t>(registered));
    // With a stored count, as many fields as it names are written, never more than the version
    // has, and one negative as int32 writes none. Example: a stored 4294967295 writes the word
    // 0xFFFFFFFF and no fields, as it was read.
    size_t toWrite = fixedCount >= 0 ? std::min<size_t>(static_cast<int32_t>(fixedCount) > 0 ? fixedCount : 0,
                                                        registered)
                                     : registered;
    size_t done = 0;
    ForGeneric(layout, version, ItemKind::Fixed, [&](size_t index, const Item& item) {
        if (done++ >= toWrite) return;
        size_t size = item.count * WidthOf(item.type);
        if (!item.IsScratch()) {
            out.Write(item.address(self), size);
            return;
        }
        // Scratch fields are written from their kept bytes, cut or zero-padded to the field's
        // size, or as zeros when nothing was kept.
        std::vector<uint8_t> bytes(size, 0);
        if (stored) {
            if (auto it = stored->scratch.find(index); it != stored->scratch.end())
                std::copy_n(it->second.begin(), std::min(size, it->second.size()), bytes.begin());
        }
        out.Write(bytes.data(), size);
    });

    registered = CountGeneric(layout, version, ItemKind::Text);
    int64_t textCount = stored && stored->textCount >= 0 ? stored->textCount : -1;
    out.WriteU32(textCount >= 0 ? static_cast<uint32_t>(textCount) : static_cast<uint32_t>(registered));
    toWrite = textCount >= 0
                  ? std::min<size_t>(static_cast<int32_t>(textCount) > 0 ? textCount : 0, registered)
                  : registered;
    done = 0;
    ForGeneric(layout, version, ItemKind::Text, [&](size_t index, const Item& item) {
        if (done++ >= toWrite) return;
        const std::vector<uint8_t>* raw = nullptr;
        if (stored) {
            if (auto it = stored->rawTexts.find({index, 0}); it != stored->rawTexts.end()) raw = &it->second;
        }
        WriteStoredText(out, *static_cast<std::string*>(item.address(self)), raw);
    });
}

void cRecord::WriteNested(RecordWriter& out, size_t itemIndex, uint32_t version) const {
    const Item& item = GetLayout().items[itemIndex];
    void* member = item.address(const_cast<cRecord&>(*this));
    const StoredForm* stored = stored_.get();
    // For an empty array or list, a kept count word is written instead of 0, repeating what
    // ReadNested saw.
    auto countWord = [&](size_t size) {
        if (size == 0 && stored) {
            if (auto it = stored->emptyCounts.find(itemIndex); it != stored->emptyCounts.end()) return it->second;
        }
        return static_cast<uint32_t>(size);
    };
    switch (item.kind) {
    case ItemKind::NestedFixed: out.Write(member, item.count * WidthOf(item.type)); break;
    case ItemKind::OptionalRecord: {
        const cRecord* record = item.optional->get(member);
        // A present record writes 1 unless a different flag was kept; an absent one writes 0.
        uint32_t flag = record ? 1 : 0;
        if (record && stored) {
            if (auto it = stored->presenceFlags.find(itemIndex); it != stored->presenceFlags.end()) flag = it->second;
        }
        out.WriteU32(flag);
        if (record) record->Write(out, version);
        break;
    }
    case ItemKind::RecordArray:
        // No count word: the reader takes the element count from the size of its own list.
        for (size_t i = 0; i < item.list->size(member); ++i) item.list->constElement(member, i).Write(out, version);
        break;
    case ItemKind::ByteArray: {
        auto& bytes = *static_cast<const std::vector<uint8_t>*>(member);
        out.WriteU32(countWord(bytes.size()));
        out.Write(bytes.data(), bytes.size());
        break;
    }
    case ItemKind::IntArray: {
        auto& values = *static_cast<const std::vector<int32_t>*>(member);
        out.WriteU32(countWord(values.size()));
        out.Write(values.data(), values.size() * 4);
        break;
    }
    case ItemKind::ShortArray: {
        auto& values = *static_cast<const std::vector<uint16_t>*>(member);
        out.WriteU32(countWord(values.size()));
        out.Write(values.data(), values.size() * 2);
        break;
    }
    case ItemKind::TextList: {
        auto& texts = *static_cast<const std::vector<std::string>*>(member);
        out.WriteU32(countWord(texts.size()));
        for (size_t i = 0; i < texts.size(); ++i) {
            const std::vector<uint8_t>* raw = nullptr;
            if (stored) {
                if (auto it = stored->rawTexts.find({itemIndex, i}); it != stored->rawTexts.end())
                    raw = &it->second;
            }
            WriteStoredText(out, texts[i], raw);
        }
        break;
    }
    case ItemKind::RecordList: {
        size_t size = item.list->size(member);
        out.WriteU32(countWord(size));
        for (size_t i = 0; i < size; ++i) {
            // Each element's word is the kept one, or 0.
            if (item.elementWord) {
                uint32_t word = 0;
                if (stored) {
                    if (auto it = stored->elementWords.find({itemIndex, i}); it != stored->elementWords.end())
                        word = it->second;
                }
                out.WriteU32(word);
            }
            item.list->constElement(member, i).Write(out, version);
        }
        break;
    }
    default: break;
    }
}

// False when the file cannot be opened or the read ended damaged, a failed Validate included.
bool cRecord::Load(const std::filesystem::path& path) {
    auto in = OpenForRead(path);
    if (!in) return false;
    Read(*in);
    return !in->Damaged();
}

bool cRecord::Save(const std::filesystem::path& path) const {
    RecordWriter out;
    // The version word comes first; Write then uses the current layout by default, matching that
    // word.
    out.WriteU32(CurrentVersion);
    Write(out);
    return WriteFileAtomically(path, out.Bytes());
}

}  // namespace qm
