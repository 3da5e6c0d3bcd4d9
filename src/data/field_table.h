// A record class declares its persistent fields once, as a table in file
// order: each entry names the field, its kind and width, and the range of
// file versions that hold it. That one table drives registration, reading,
// writing, clearing, copying and the text form of the data tool, so reader
// and writer cannot drift apart.
//
// The generic part of a record is every Fixed entry (in table order) and
// then every Text entry; the nested entries (arrays and lists) follow it in
// table order. A field a later version dropped stays in the table as a
// Scratch entry whose bytes are read and dropped.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace qm {

class cRecord;

constexpr uint32_t kForever = 0xFFFFFFFFu;

enum class FieldType : uint8_t { I8, U8, I16, U16, I32, U32, F64 };

constexpr uint32_t WidthOf(FieldType type) {
    switch (type) {
    case FieldType::I8:
    case FieldType::U8: return 1;
    case FieldType::I16:
    case FieldType::U16: return 2;
    case FieldType::I32:
    case FieldType::U32: return 4;
    case FieldType::F64: return 8;
    }
    return 0;
}

enum class ItemKind : uint8_t {
    Fixed,       // generic part: count x width bytes
    Text,        // generic part: u32 length + 1, then the bytes and a NUL
    ByteArray,   // nested: u32 count, then that many bytes
    IntArray,    // nested: u32 count, then that many i32
    ShortArray,  // nested: u32 count, then that many u16
    TextList,    // nested: u32 count, then that many texts
    RecordList,  // nested: u32 count, then that many records
    // Nested: a fixed value outside the generic part (count x width bytes,
    // as Fixed). Like the nested lists it is the class's own data, so Clear
    // and CopyFrom leave it alone.
    NestedFixed,
    // Nested: a u32 flag, then the record when the flag is nonzero. The
    // member is a std::shared_ptr, empty when the record is absent.
    OptionalRecord,
    // Nested: a fixed number of records back to back, with no count word.
    // The member is a std::array of records.
    RecordArray,
};

// How a nested array or list takes the count it reads.
enum class ListRule : uint8_t {
    // A count of 0 or less (as signed) keeps the content; a positive count
    // resizes to exactly that many (existing elements are read over).
    KeepOnNonPositive,
    // The content is emptied and refilled with that many fresh elements.
    Refill,
};

// The element list of a RecordList entry, independent of its element class.
struct RecordListOps {
    size_t (*size)(const void* list);
    void (*resize)(void* list, size_t count);  // new elements are fresh records
    void (*clear)(void* list);
    cRecord& (*element)(void* list, size_t index);
    const cRecord& (*constElement)(const void* list, size_t index);
};

// The record held by an OptionalRecord entry, independent of its class.
struct OptionalRecordOps {
    const cRecord* (*get)(const void* member);  // null when absent
    // A fresh record of the class (constructor defaults) replaces whatever
    // the member held; it is never read over, since copies may share it.
    cRecord& (*emplace)(void* member);
    void (*reset)(void* member);
};

struct Item {
    ItemKind kind;
    const char* name;
    FieldType type = FieldType::I32;  // Fixed: element type
    uint32_t count = 1;               // Fixed: elements
    uint32_t since = 0;               // first file version holding the item
    uint32_t until = kForever;        // first file version no longer holding it
    // Address of the member in a record; null for a Scratch entry.
    void* (*address)(cRecord& record) = nullptr;
    ListRule rule = ListRule::KeepOnNonPositive;
    // RecordList: each element is preceded by a u32 word (written 0, read
    // and ignored).
    bool elementWord = false;
    const RecordListOps* list = nullptr;
    const OptionalRecordOps* optional = nullptr;

    bool HeldIn(uint32_t version) const { return version >= since && version < until; }
    bool IsScratch() const { return address == nullptr; }
    bool InGenericPart() const { return kind == ItemKind::Fixed || kind == ItemKind::Text; }
};

// The table of a class. `headerless` marks a file's top level, which has no
// generic part of its own (a database file is just a list).
struct Layout {
    std::vector<Item> items;
    bool headerless = false;
};

namespace detail {
template <class T>
struct MemberPointer;
template <class C, class M>
struct MemberPointer<M C::*> {
    using Class = C;
    using Member = M;
};

template <class T>
struct FixedTraits;
template <> struct FixedTraits<int8_t> { static constexpr FieldType type = FieldType::I8; };
template <> struct FixedTraits<uint8_t> { static constexpr FieldType type = FieldType::U8; };
template <> struct FixedTraits<int16_t> { static constexpr FieldType type = FieldType::I16; };
template <> struct FixedTraits<uint16_t> { static constexpr FieldType type = FieldType::U16; };
template <> struct FixedTraits<int32_t> { static constexpr FieldType type = FieldType::I32; };
template <> struct FixedTraits<uint32_t> { static constexpr FieldType type = FieldType::U32; };
template <> struct FixedTraits<double> { static constexpr FieldType type = FieldType::F64; };

template <class T>
struct FixedShape {
    static constexpr FieldType type = FixedTraits<T>::type;
    static constexpr uint32_t count = 1;
};
template <class T, size_t N>
struct FixedShape<std::array<T, N>> {
    static constexpr FieldType type = FixedTraits<T>::type;
    static constexpr uint32_t count = N;
};

template <auto MemberPtr>
void* AddressOf(cRecord& record) {
    using Class = typename MemberPointer<decltype(MemberPtr)>::Class;
    return &(static_cast<Class&>(record).*MemberPtr);
}

template <class Element>
const RecordListOps& OpsFor() {
    static const RecordListOps ops = {
        [](const void* list) { return static_cast<const std::vector<Element>*>(list)->size(); },
        [](void* list, size_t count) { static_cast<std::vector<Element>*>(list)->resize(count); },
        [](void* list) { static_cast<std::vector<Element>*>(list)->clear(); },
        [](void* list, size_t index) -> cRecord& { return (*static_cast<std::vector<Element>*>(list))[index]; },
        [](const void* list, size_t index) -> const cRecord& {
            return (*static_cast<const std::vector<Element>*>(list))[index];
        },
    };
    return ops;
}

template <class Array>
const RecordListOps& ArrayOpsFor() {
    static const RecordListOps ops = {
        [](const void*) { return std::tuple_size_v<Array>; },
        [](void*, size_t) {},  // the size is fixed
        [](void*) {},
        [](void* list, size_t index) -> cRecord& { return (*static_cast<Array*>(list))[index]; },
        [](const void* list, size_t index) -> const cRecord& { return (*static_cast<const Array*>(list))[index]; },
    };
    return ops;
}

template <auto ArrayPtr, size_t Index>
void* ElementAddressOf(cRecord& record) {
    using Class = typename MemberPointer<decltype(ArrayPtr)>::Class;
    return &(static_cast<Class&>(record).*ArrayPtr)[Index];
}

template <class Pointer>
const OptionalRecordOps& OptionalOpsFor() {
    using Element = std::remove_const_t<typename Pointer::element_type>;
    static const OptionalRecordOps ops = {
        [](const void* member) -> const cRecord* { return static_cast<const Pointer*>(member)->get(); },
        [](void* member) -> cRecord& {
            auto fresh = std::make_shared<Element>();
            Element& record = *fresh;
            *static_cast<Pointer*>(member) = std::move(fresh);
            return record;
        },
        [](void* member) { static_cast<Pointer*>(member)->reset(); },
    };
    return ops;
}
}  // namespace detail

// Record classes need names that are unique in the whole program, even in
// anonymous namespaces: GCC emits the instantiations below as weak symbols
// whose names do not tell two such namespaces apart, so two test files with
// a class of the same name would share one field table.

// A fixed field: a scalar or a std::array of i8/u8/i16/u16/i32/u32/double.
template <auto MemberPtr>
Item Fixed(const char* name, uint32_t since = 0, uint32_t until = kForever) {
    using Member = typename detail::MemberPointer<decltype(MemberPtr)>::Member;
    using Shape = detail::FixedShape<Member>;
    return {ItemKind::Fixed, name, Shape::type, Shape::count, since, until, &detail::AddressOf<MemberPtr>};
}

// One element of a std::array member as a fixed field of its own, for
// arrays whose elements joined the layout in different versions.
template <auto ArrayPtr, size_t Index>
Item FixedElement(const char* name, uint32_t since = 0, uint32_t until = kForever) {
    using Member = typename detail::MemberPointer<decltype(ArrayPtr)>::Member;
    static_assert(Index < std::tuple_size_v<Member>);
    using Element = typename Member::value_type;
    return {ItemKind::Fixed, name, detail::FixedTraits<Element>::type, 1, since, until,
            &detail::ElementAddressOf<ArrayPtr, Index>};
}

// A fixed field whose bytes are read and dropped (a field of older layouts).
inline Item Scratch(const char* name, FieldType type, uint32_t count, uint32_t since, uint32_t until) {
    return {ItemKind::Fixed, name, type, count, since, until, nullptr};
}

template <auto MemberPtr>
Item Text(const char* name, uint32_t since = 0, uint32_t until = kForever) {
    static_assert(std::is_same_v<typename detail::MemberPointer<decltype(MemberPtr)>::Member, std::string>);
    return {ItemKind::Text, name, FieldType::U8, 1, since, until, &detail::AddressOf<MemberPtr>};
}

template <auto MemberPtr>
Item ByteArray(const char* name, uint32_t since = 0, uint32_t until = kForever,
               ListRule rule = ListRule::KeepOnNonPositive) {
    static_assert(
        std::is_same_v<typename detail::MemberPointer<decltype(MemberPtr)>::Member, std::vector<uint8_t>>);
    return {ItemKind::ByteArray, name, FieldType::U8, 1, since, until, &detail::AddressOf<MemberPtr>, rule};
}

template <auto MemberPtr>
Item IntArray(const char* name, uint32_t since = 0, uint32_t until = kForever,
              ListRule rule = ListRule::KeepOnNonPositive) {
    static_assert(
        std::is_same_v<typename detail::MemberPointer<decltype(MemberPtr)>::Member, std::vector<int32_t>>);
    return {ItemKind::IntArray, name, FieldType::I32, 1, since, until, &detail::AddressOf<MemberPtr>, rule};
}

template <auto MemberPtr>
Item ShortArray(const char* name, uint32_t since = 0, uint32_t until = kForever,
                ListRule rule = ListRule::KeepOnNonPositive) {
    static_assert(
        std::is_same_v<typename detail::MemberPointer<decltype(MemberPtr)>::Member, std::vector<uint16_t>>);
    return {ItemKind::ShortArray, name, FieldType::U16, 1, since, until, &detail::AddressOf<MemberPtr>, rule};
}

template <auto MemberPtr>
Item TextList(const char* name, uint32_t since = 0, uint32_t until = kForever,
              ListRule rule = ListRule::Refill) {
    static_assert(std::is_same_v<typename detail::MemberPointer<decltype(MemberPtr)>::Member,
                                 std::vector<std::string>>);
    return {ItemKind::TextList, name, FieldType::U8, 1, since, until, &detail::AddressOf<MemberPtr>, rule};
}

template <auto MemberPtr>
Item RecordList(const char* name, uint32_t since = 0, uint32_t until = kForever,
                ListRule rule = ListRule::KeepOnNonPositive, bool elementWord = false) {
    using Member = typename detail::MemberPointer<decltype(MemberPtr)>::Member;
    using Element = typename Member::value_type;
    return {ItemKind::RecordList, name,     FieldType::U8, 1, since, until, &detail::AddressOf<MemberPtr>,
            rule,                 elementWord, &detail::OpsFor<Element>()};
}

// A fixed number of records: the member is a std::array of a record class.
template <auto MemberPtr>
Item RecordArray(const char* name, uint32_t since = 0, uint32_t until = kForever) {
    using Member = typename detail::MemberPointer<decltype(MemberPtr)>::Member;
    Item item{ItemKind::RecordArray, name, FieldType::U8, 1, since, until, &detail::AddressOf<MemberPtr>};
    item.list = &detail::ArrayOpsFor<Member>();
    return item;
}

// A fixed value in the nested part, after the texts (positions and the like
// that a class keeps beside its generic fields).
template <auto MemberPtr>
Item NestedFixed(const char* name, uint32_t since = 0, uint32_t until = kForever) {
    Item item = Fixed<MemberPtr>(name, since, until);
    item.kind = ItemKind::NestedFixed;
    return item;
}

// A record that may be absent: a u32 flag, then the record when it is
// nonzero. The member is a std::shared_ptr<T> or std::shared_ptr<const T>.
template <auto MemberPtr>
Item OptionalRecord(const char* name, uint32_t since = 0, uint32_t until = kForever) {
    using Member = typename detail::MemberPointer<decltype(MemberPtr)>::Member;
    Item item{ItemKind::OptionalRecord, name, FieldType::U32, 1, since, until, &detail::AddressOf<MemberPtr>};
    item.optional = &detail::OptionalOpsFor<Member>();
    return item;
}

}  // namespace qm
