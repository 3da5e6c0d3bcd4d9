// Repairs of stored values that later code uses as indices, so that it can
// index without checking.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace qm {

// Drawing passes by Z and factions are numbered 0 to 7.
constexpr uint8_t kLastZ = 7;
constexpr uint8_t kLastFaction = 7;

// An index not below `size`, or negative, means nothing: 0.
template <class T>
void ZeroUnlessBelow(T& index, size_t size) {
    if constexpr (std::is_signed_v<T>) {
        if (index < 0) index = 0;
    }
    if (static_cast<size_t>(index) >= size) index = 0;
}

// A choice that must name an entry: kept within the list (0 for an empty
// one).
inline void ClampInto(int32_t& index, size_t size) {
    const auto last = static_cast<int64_t>(size) - 1;
    index = static_cast<int32_t>(std::clamp<int64_t>(index, 0, std::max<int64_t>(last, 0)));
}

}  // namespace qm
