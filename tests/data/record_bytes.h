// Hand-made record bytes, and records written in the layout of a file
// version and read back as the player reads them: the small old files the
// upgrade tests start from.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/record.h"

namespace qm::test {

using Bytes = std::vector<uint8_t>;

// A little-endian word; negative values give their 32-bit pattern.
inline Bytes Le32(int64_t value) {
    const auto u = static_cast<uint32_t>(value);
    return {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A text as the generic layout stores it: length + 1, the bytes, a NUL.
inline Bytes StoredText(const std::string& text) {
    if (text.empty()) return Le32(1);
    Bytes bytes = Le32(static_cast<int64_t>(text.size() + 1));
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

inline Bytes WriteAt(const cRecord& record, uint32_t version) {
    RecordWriter out;
    record.Write(out, version);
    return out.Bytes();
}

template <class T>
T ReadAt(const Bytes& bytes, uint32_t version) {
    RecordReader in(bytes, "fixture", version, 0);
    T record;
    record.Read(in);
    EXPECT_FALSE(in.Damaged()) << in.DamageReason();
    EXPECT_EQ(in.Remaining(), 0u);
    return record;
}

// What the player makes of a file of `version` that held `record`.
template <class T>
T ThroughVersion(const T& record, uint32_t version) {
    return ReadAt<T>(WriteAt(record, version), version);
}

// The number of fixed fields the layout of `version` stores (the record's
// first word).
inline uint32_t FixedFieldCount(const cRecord& record, uint32_t version) {
    const Bytes bytes = WriteAt(record, version);
    uint32_t count = 0;
    std::memcpy(&count, bytes.data(), 4);
    return count;
}

}  // namespace qm::test
