// Records written in the layout of a file version and read back as the
// player reads them: the small old files the upgrade tests start from.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "data/record.h"

namespace qm::test {

using Bytes = std::vector<uint8_t>;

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
