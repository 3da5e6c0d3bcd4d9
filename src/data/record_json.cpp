/*
 * Converts a cRecord to and from JSON, field by field through the class's Layout. Each item held
 * in the given version becomes a key named after the item, and nested records turn into objects
 * recursively. The extras a StoredForm keeps travel as special keys (_fixedCount, _textCount,
 * _word, _flag) and as wrapper objects for raw texts, count words of empty lists and non-finite
 * doubles. RecordFromJson puts them back into the record's StoredForm, so a record read as stored
 * can pass through JSON and still be written back byte for byte. Texts go out as UTF-8 only when
 * converting back to CP932 yields the same bytes, otherwise as hex.
 */
#include "data/record_json.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/text_encoding.h"

namespace qm {

namespace {
// Keys for StoredForm extras, placed beside the field keys of the record or element object they
// belong to.
constexpr const char* kFixedCount = "_fixedCount";
constexpr const char* kTextCount = "_textCount";
constexpr const char* kElementWord = "_word";
constexpr const char* kPresenceFlag = "_flag";

template <class T>
T Load(const uint8_t* at) {
    // memcpy reads the value whatever the alignment of at.
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

Json FixedElementToJson(FieldType type, const uint8_t* at) {
    switch (type) {
    case FieldType::I8: return Load<int8_t>(at);
    case FieldType::U8: return Load<uint8_t>(at);
    case FieldType::I16: return Load<int16_t>(at);
    case FieldType::U16: return Load<uint16_t>(at);
    case FieldType::I32: return Load<int32_t>(at);
    case FieldType::U32: return Load<uint32_t>(at);
    // A non-finite value keeps its 8 bytes as hex, in memory order.
    case FieldType::F64: {
        double value = Load<double>(at);
        if (std::isfinite(value)) return value;
        // JSON has no infinities or NaNs: keep the bits.
        return Json{{"f64bits", ToHex(at, 8)}};
    }
    }
    return nullptr;
}

template <class T>
bool StoreInteger(const Json& json, uint8_t* at) {
    // Only JSON integers are accepted, so 1.5 or a string fails rather than being truncated or
    // parsed.
    if (!json.is_number_integer()) return false;
    // Unsigned JSON numbers are checked against the maximum only, signed ones against both ends.
    // Example: 300 into U8 fails, -1 into U32 fails against the minimum 0, -128 into I8 succeeds.
    if (json.is_number_unsigned()) {
        auto value = json.get<uint64_t>();
        if (value > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
        T narrow = static_cast<T>(value);
        std::memcpy(at, &narrow, sizeof narrow);
        return true;
    }
    auto value = json.get<int64_t>();
    if (value < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        value > static_cast<int64_t>(std::numeric_limits<T>::max()))
        return false;
    T narrow = static_cast<T>(value);
    std::memcpy(at, &narrow, sizeof narrow);
    return true;
}

bool FixedElementFromJson(FieldType type, const Json& json, uint8_t* at) {
    switch (type) {
    case FieldType::I8: return StoreInteger<int8_t>(json, at);
    case FieldType::U8: return StoreInteger<uint8_t>(json, at);
    case FieldType::I16: return StoreInteger<int16_t>(json, at);
    case FieldType::U16: return StoreInteger<uint16_t>(json, at);
    case FieldType::I32: return StoreInteger<int32_t>(json, at);
    case FieldType::U32: return StoreInteger<uint32_t>(json, at);
    case FieldType::F64: {
        // The hex must decode to exactly 8 bytes, which are copied unchanged, so infinities and
        // NaN payloads return bit for bit.
        if (json.is_object() && json.contains("f64bits")) {
            std::vector<uint8_t> bits;
            if (!json["f64bits"].is_string() || !FromHex(json["f64bits"].get<std::string>(), bits) ||
                bits.size() != 8)
                return false;
            std::memcpy(at, bits.data(), 8);
            return true;
        }
        // Any JSON number, integer or not, is accepted as a double.
        if (!json.is_number()) return false;
        double value = json.get<double>();
        std::memcpy(at, &value, 8);
        return true;
    }
    }
    return false;
}

Json FixedToJson(const Item& item, const uint8_t* bytes) {
    const uint32_t width = WidthOf(item.type);
    // A single-element field is a bare value; a field of several elements is a JSON array.
    if (item.count == 1) return FixedElementToJson(item.type, bytes);
    Json array = Json::array();
    for (uint32_t i = 0; i < item.count; ++i) array.push_back(FixedElementToJson(item.type, bytes + i * width));
    return array;
}

bool FixedFromJson(const Item& item, const Json& json, uint8_t* bytes) {
    const uint32_t width = WidthOf(item.type);
    if (item.count == 1) return FixedElementFromJson(item.type, json, bytes);
    // The array must have exactly count entries. On failure bytes may be partly written, so the
    // callers here pass a temporary buffer.
    if (!json.is_array() || json.size() != item.count) return false;
    for (uint32_t i = 0; i < item.count; ++i)
        if (!FixedElementFromJson(item.type, json[i], bytes + i * width)) return false;
    return true;
}

// A text as stored in an irregular form: all L bytes ("" when L was 0).
Json RawTextToJson(const std::vector<uint8_t>& raw) { return Json{{"stored", ToHex(raw.data(), raw.size())}}; }

Json TextValueToJson(const std::string& text, const StoredForm* stored, StoredForm::Key key) {
    if (stored) {
        // A kept raw form wins over the text value, matching what WriteStoredText writes.
        if (auto it = stored->rawTexts.find(key); it != stored->rawTexts.end()) return RawTextToJson(it->second);
    }
    return TextToJson(text);
}

bool TextValueFromJson(const Json& json, std::string& text, cRecord& record, StoredForm::Key key,
                       std::string& error) {
    // The text becomes the bytes up to the first NUL and all bytes are kept as the raw form; an
    // empty hex string restores a stored length of 0.
    if (json.is_object() && json.contains("stored")) {
        std::vector<uint8_t> raw;
        if (!json["stored"].is_string() || !FromHex(json["stored"].get<std::string>(), raw)) {
            error = "bad stored text";
            return false;
        }
        auto nul = std::find(raw.begin(), raw.end(), uint8_t{0});
        text.assign(raw.begin(), nul);
        record.MutableStored().rawTexts[key] = std::move(raw);
        return true;
    }
    return TextFromJson(json, text, error);
}

// Arrays and lists: a plain JSON array, or {"count": c, "items": []} for an
// empty one whose count word was not 0.
Json WrapEmptyCount(Json items, const StoredForm* stored, size_t itemIndex) {
    // Only an empty array with a kept count word is wrapped. The word is shown as int32, so
    // 0xFFFFFFFF appears as -1.
    if (items.empty() && stored) {
        if (auto it = stored->emptyCounts.find(itemIndex); it != stored->emptyCounts.end())
            return Json{{"count", static_cast<int32_t>(it->second)}, {"items", items}};
    }
    return items;
}

const Json* UnwrapEmptyCount(const Json& json, cRecord& record, size_t itemIndex, std::string& error) {
    if (json.is_array()) return &json;
    // The wrapper is accepted only with an empty items array. Its count is cast back to 32 bits,
    // so -1 becomes 0xFFFFFFFF again.
    if (json.is_object() && json.contains("count") && json.contains("items") && json["count"].is_number_integer() &&
        json["items"].is_array() && json["items"].empty()) {
        record.MutableStored().emptyCounts[itemIndex] = static_cast<uint32_t>(json["count"].get<int64_t>());
        return &json["items"];
    }
    error = "expected an array";
    return nullptr;
}

Json NestedToJson(const cRecord& record, const Item& item, size_t itemIndex, uint32_t version) {
    const void* member = item.address(const_cast<cRecord&>(record));
    const StoredForm* stored = record.Stored();
    Json items = Json::array();
    switch (item.kind) {
    case ItemKind::ByteArray:
        for (uint8_t value : *static_cast<const std::vector<uint8_t>*>(member)) items.push_back(value);
        break;
    case ItemKind::IntArray:
        for (int32_t value : *static_cast<const std::vector<int32_t>*>(member)) items.push_back(value);
        break;
    case ItemKind::ShortArray:
        for (uint16_t value : *static_cast<const std::vector<uint16_t>*>(member)) items.push_back(value);
        break;
    case ItemKind::TextList: {
        const auto& texts = *static_cast<const std::vector<std::string>*>(member);
        // Each text carries its own raw form, keyed by item index and element index.
        for (size_t i = 0; i < texts.size(); ++i) items.push_back(TextValueToJson(texts[i], stored, {itemIndex, i}));
        break;
    }
    case ItemKind::RecordArray:
    case ItemKind::RecordList: {
        size_t size = item.list->size(member);
        for (size_t i = 0; i < size; ++i) {
            Json element = RecordToJson(item.list->constElement(member, i), version);
            if (stored) {
                if (auto it = stored->elementWords.find({itemIndex, i}); it != stored->elementWords.end())
                    element[kElementWord] = it->second;
            }
            items.push_back(std::move(element));
        }
        break;
    }
    default: break;
    }
    return WrapEmptyCount(std::move(items), stored, itemIndex);
}

bool NestedFromJson(cRecord& record, const Item& item, size_t itemIndex, const Json& json, uint32_t version,
                    std::string& error) {
    const Json* items = UnwrapEmptyCount(json, record, itemIndex, error);
    if (!items) return false;
    void* member = item.address(record);
    switch (item.kind) {
    case ItemKind::ByteArray:
    case ItemKind::ShortArray:
    case ItemKind::IntArray: {
        // A one-element copy of the item lets FixedFromJson convert each entry with the item's
        // type.
        Item element = item;
        element.count = 1;
        // Values are built in a temporary buffer, so the member is left unchanged when an entry
        // fails.
        std::vector<uint8_t> bytes(items->size() * WidthOf(item.type));
        for (size_t i = 0; i < items->size(); ++i)
            if (!FixedFromJson(element, (*items)[i], bytes.data() + i * WidthOf(item.type))) {
                error = "element " + std::to_string(i) + " out of range";
                return false;
            }
        if (item.kind == ItemKind::ByteArray) {
            *static_cast<std::vector<uint8_t>*>(member) = std::move(bytes);
        } else if (item.kind == ItemKind::ShortArray) {
            auto& values = *static_cast<std::vector<uint16_t>*>(member);
            values.resize(items->size());
            // memcpy needs a valid pointer even for zero bytes, and an empty vector's data() may
            // be null.
            if (!bytes.empty()) std::memcpy(values.data(), bytes.data(), bytes.size());
        } else {
            auto& values = *static_cast<std::vector<int32_t>*>(member);
            values.resize(items->size());
            if (!bytes.empty()) std::memcpy(values.data(), bytes.data(), bytes.size());
        }
        return true;
    }
    case ItemKind::TextList: {
        auto& texts = *static_cast<std::vector<std::string>*>(member);
        texts.assign(items->size(), std::string());
        for (size_t i = 0; i < items->size(); ++i)
            if (!TextValueFromJson((*items)[i], texts[i], record, {itemIndex, i}, error)) return false;
        return true;
    }
    case ItemKind::RecordArray:
        // A RecordArray has a fixed size that the JSON must match; its elements are then rebuilt
        // just as a list's are.
        if (items->size() != item.list->size(member)) {
            error = "expected " + std::to_string(item.list->size(member)) + " records";
            return false;
        }
        [[fallthrough]];
    case ItemKind::RecordList: {
        item.list->clear(member);
        item.list->resize(member, items->size());
        for (size_t i = 0; i < items->size(); ++i) {
            // A copy, because _word is erased before the element is parsed.
            Json element = (*items)[i];
            if (element.is_object() && element.contains(kElementWord)) {
                // The word must be an unsigned JSON number; negative values are rejected.
                if (!element[kElementWord].is_number_unsigned()) {
                    error = "bad element word";
                    return false;
                }
                record.MutableStored().elementWords[{itemIndex, i}] = element[kElementWord].get<uint32_t>();
                element.erase(kElementWord);
            }
            if (!RecordFromJson(item.list->element(member, i), element, version, error)) {
                // Element errors are prefixed with their index. Example: a nested error for field
                // name in element 2 becomes [2].name: expected a text, and RecordFromJson then
                // puts the list's key in front.
                error = "[" + std::to_string(i) + "]." + error;
                return false;
            }
        }
        return true;
    }
    default: return false;
    }
}
// An optional record: null when absent, else the record, with "_flag" when
// its stored flag was neither 0 nor 1.
Json OptionalToJson(const cRecord& record, const Item& item, size_t itemIndex, uint32_t version) {
    const cRecord* held = item.optional->get(item.address(const_cast<cRecord&>(record)));
    // An absent record is null, which OptionalFromJson turns back into a reset.
    if (!held) return nullptr;
    Json json = RecordToJson(*held, version);
    if (const StoredForm* stored = record.Stored()) {
        if (auto it = stored->presenceFlags.find(itemIndex); it != stored->presenceFlags.end())
            json[kPresenceFlag] = it->second;
    }
    return json;
}

bool OptionalFromJson(cRecord& record, const Item& item, size_t itemIndex, const Json& json, uint32_t version,
                      std::string& error) {
    void* member = item.address(record);
    if (json.is_null()) {
        item.optional->reset(member);
        return true;
    }
    if (!json.is_object()) {
        error = "expected an object or null";
        return false;
    }
    Json content = json;
    // _flag is removed before parsing, so the held record's own fields never see it.
    if (content.contains(kPresenceFlag)) {
        const Json& flag = content[kPresenceFlag];
        // A stored 0 means absent, which null already says.
        if (!flag.is_number_unsigned() || flag.get<uint64_t>() == 0 || flag.get<uint64_t>() > 0xFFFFFFFFu) {
            error = "bad presence flag";
            return false;
        }
        record.MutableStored().presenceFlags[itemIndex] = flag.get<uint32_t>();
        content.erase(kPresenceFlag);
    }
    return RecordFromJson(item.optional->emplace(member), content, version, error);
}
}  // namespace

// Two lowercase digits per byte, high nibble first: 3 bytes give 6 characters.
std::string ToHex(const uint8_t* bytes, size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        hex.push_back(digits[bytes[i] >> 4]);
        hex.push_back(digits[bytes[i] & 15]);
    }
    return hex;
}

bool FromHex(const std::string& hex, std::vector<uint8_t>& bytes) {
    // An odd length cannot encode whole bytes; digits of either case are accepted.
    if (hex.size() % 2 != 0) return false;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // bytes is cleared first and may hold a partial result when false is returned.
    bytes.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        int high = digit(hex[i]), low = digit(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return true;
}

Json TextToJson(const std::string& cp932) {
    std::string utf8 = Cp932ToUtf8(cp932);
    // UTF-8 is used only if converting it back gives the same bytes; otherwise the exact bytes go
    // out as hex, so the round trip never alters a text.
    if (Utf8ToCp932(utf8) == cp932) return utf8;
    return Json{{"hex", ToHex(reinterpret_cast<const uint8_t*>(cp932.data()), cp932.size())}};
}

bool TextFromJson(const Json& json, std::string& cp932, std::string& error) {
    if (json.is_string()) {
        const std::string utf8 = json.get<std::string>();
        cp932 = Utf8ToCp932(utf8);
        // A string whose characters do not survive CP932 unchanged is refused rather than altered.
        if (Cp932ToUtf8(cp932) != utf8) {
            error = "text \"" + utf8 + "\" has characters CP932 cannot hold";
            return false;
        }
        return true;
    }
    std::vector<uint8_t> bytes;
    // The hex form sets the bytes as given, with no check of the encoding.
    if (json.is_object() && json.contains("hex") && json["hex"].is_string() &&
        FromHex(json["hex"].get<std::string>(), bytes)) {
        cp932.assign(bytes.begin(), bytes.end());
        return true;
    }
    error = "expected a text";
    return false;
}

Json RecordToJson(const cRecord& record, uint32_t version) {
    const Layout& layout = record.GetLayout();
    const StoredForm* stored = record.Stored();
    auto& self = const_cast<cRecord&>(record);
    Json json = Json::object();
    // Counts appear only when the stored record's counts differed from its table, written as int32
    // so 0xFFFFFFFF shows as -1.
    if (stored && stored->fixedCount >= 0) json[kFixedCount] = static_cast<int32_t>(stored->fixedCount);
    if (stored && stored->textCount >= 0) json[kTextCount] = static_cast<int32_t>(stored->textCount);
    // Every item held in version is emitted in table order, scratch fields and fields a short
    // stored count left unread included.
    for (size_t i = 0; i < layout.items.size(); ++i) {
        const Item& item = layout.items[i];
        if (!item.HeldIn(version)) continue;
        switch (item.kind) {
        case ItemKind::Fixed: {
            // Scratch fields come from their kept bytes, zero-padded, or are zeros when nothing
            // was kept.
            std::vector<uint8_t> bytes(item.count * WidthOf(item.type), 0);
            if (!item.IsScratch())
                std::memcpy(bytes.data(), item.address(self), bytes.size());
            else if (stored) {
                if (auto it = stored->scratch.find(i); it != stored->scratch.end())
                    std::copy_n(it->second.begin(), std::min(bytes.size(), it->second.size()), bytes.begin());
            }
            json[item.name] = FixedToJson(item, bytes.data());
            break;
        }
        case ItemKind::Text:
            json[item.name] = TextValueToJson(*static_cast<std::string*>(item.address(self)), stored, {i, 0});
            break;
        case ItemKind::NestedFixed:
            json[item.name] = FixedToJson(item, static_cast<const uint8_t*>(item.address(self)));
            break;
        case ItemKind::OptionalRecord: json[item.name] = OptionalToJson(record, item, i, version); break;
        // Arrays, lists and record arrays go through NestedToJson.
        default: json[item.name] = NestedToJson(record, item, i, version); break;
        }
    }
    return json;
}

bool RecordFromJson(cRecord& record, const Json& json, uint32_t version, std::string& error) {
    if (!json.is_object()) {
        error = "expected an object";
        return false;
    }
    const Layout& layout = record.GetLayout();
    // Keys are applied one at a time. Fields the JSON omits keep their values, and on an error the
    // keys already applied stay applied.
    for (const auto& [key, value] : json.items()) {
        if (key == kFixedCount || key == kTextCount) {
            if (!value.is_number_integer()) {
                error = key + ": expected a number";
                return false;
            }
            (key == kFixedCount ? record.MutableStored().fixedCount : record.MutableStored().textCount) =
                static_cast<uint32_t>(value.get<int64_t>());
            continue;
        }
        auto it = std::find_if(layout.items.begin(), layout.items.end(),
                               [&](const Item& item) { return key == item.name && item.HeldIn(version); });
        if (it == layout.items.end()) {
            error = key + ": no such field in version " + std::to_string(version);
            return false;
        }
        const Item& item = *it;
        size_t index = static_cast<size_t>(it - layout.items.begin());
        bool ok = true;
        std::string detail;
        switch (item.kind) {
        case ItemKind::Fixed:
        case ItemKind::NestedFixed: {
            // Converted into a temporary buffer first, so a bad value leaves the field untouched.
            // Scratch bytes go to the StoredForm, where ReadGenericPart also keeps them.
            std::vector<uint8_t> bytes(item.count * WidthOf(item.type), 0);
            ok = FixedFromJson(item, value, bytes.data());
            if (!ok) detail = "value out of range or of the wrong shape";
            else if (item.IsScratch())
                record.MutableStored().scratch[index] = bytes;
            else
                std::memcpy(item.address(record), bytes.data(), bytes.size());
            break;
        }
        case ItemKind::Text:
            ok = TextValueFromJson(value, *static_cast<std::string*>(item.address(record)), record, {index, 0},
                                   detail);
            break;
        case ItemKind::OptionalRecord: ok = OptionalFromJson(record, item, index, value, version, detail); break;
        default: ok = NestedFromJson(record, item, index, value, version, detail); break;
        }
        if (!ok) {
            // Details starting with [ come from list elements and are joined without a colon,
            // giving for example list[2].name: expected a text.
            error = key + (detail.empty() ? "" : (detail[0] == '[' ? "" : ": ") + detail);
            return false;
        }
    }
    return true;
}

}  // namespace qm
