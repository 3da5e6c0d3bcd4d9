// The rankings of one stage (and mode): five categories of 20 places, kept
// in a file of their own per stage. One set, that of the current stage, is
// loaded at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/record.h"

namespace qm {

constexpr size_t kRankingPlaces = 20;
constexpr size_t kRankingCategories = 5;

class cRankingEntry : public cRecord {
public:
    int32_t Used = 0;
    int32_t Value = 0;
    std::string Name;

    cRankingEntry() { Clear(); }
    const Layout& GetLayout() const override;
};

class cRankingCategory : public cRecord {
public:
    int32_t Descending = 1;  // 1: a higher value is better, 0: a lower one
    std::vector<cRankingEntry> Entries;

    cRankingCategory();
    const Layout& GetLayout() const override;

    // The place a value would take: the first entry that is unused or that
    // the value beats; equal values do not displace. -1 when there is none.
    int FindPlace(int32_t value) const;
    // Puts (name, value) at its place and drops the last entry, so that there
    // are always 20. Nothing changes when the value takes no place. The name
    // is kept to the length of a registered name.
    void Insert(const std::string& name, int32_t value);

protected:
    void Normalise() override;
};

class cRanking : public cRecord {
public:
    std::vector<cRankingCategory> Categories;

    cRanking();
    const Layout& GetLayout() const override;

    // Every category empty, with its default order.
    void Reset();

protected:
    void Upgrade(uint32_t fileVersion) override;
    void Normalise() override;
};

// A registered name: at most three characters (a double-byte character
// counts once and is never split), as the name dialog allows.
std::string RankingName(std::string_view name);

// A clear time in hundredths as the ranking shows it: minutes, seconds and
// hundredths, each at least two digits (1234 is "00:12.34").
std::string FormatClearTime(int32_t hundredths);

// Whether category `category` ranks higher values first.
bool DescendingByDefault(size_t category);

}  // namespace qm
