/*
 * Keeps the rankings of one stage as five categories of twenty places each, read and written
 * through the record layouts below. A category places a new value before the first entry that is
 * unused or that the value beats, then cuts the list back to twenty. When a file is loaded,
 * Upgrade and Normalise give older or shorter files five categories, each with the order it should
 * have.
 */
#include "progress/ranking.h"

#include <algorithm>
#include <cstdio>

#include "data/cp932_text.h"
#include "data/options.h"

namespace qm {

namespace {
// Files up to this version ranked the remaining HP and SP with lower values
// first.
constexpr uint32_t kPointOrderFixedAfter = 180;
}  // namespace

std::string RankingName(std::string_view name) { return FirstCharacters(name, kRegisteredNameCharacters); }

std::string FormatClearTime(int32_t hundredths) {
    char text[40];
    // Minutes do not wrap at 60: 360000 hundredths gives "60:00.00".
    std::snprintf(text, sizeof text, "%02d:%02d.%02d", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
    return text;
}

bool DescendingByDefault(size_t category) {
    // The clear time is better when lower.
    return category != 2;
}

const Layout& cRankingEntry::GetLayout() const {
    using C = cRankingEntry;
    static const Layout layout{{
        Fixed<&C::Used>("Used"),
        Fixed<&C::Value>("Value"),
        Text<&C::Name>("Name"),
    }};
    return layout;
}

cRankingCategory::cRankingCategory() {
    Clear();
    Descending = 1;
    Entries.resize(kRankingPlaces);
}

const Layout& cRankingCategory::GetLayout() const {
    using C = cRankingCategory;
    static const Layout layout{{
        Fixed<&C::Descending>("Descending"),
        RecordList<&C::Entries>("Entries", 0, kForever, ListRule::Refill),
    }};
    return layout;
}

int cRankingCategory::FindPlace(int32_t value) const {
    for (size_t place = 0; place < Entries.size(); ++place) {
        const cRankingEntry& entry = Entries[place];
        // Descending with values 90, 80, 80, a new 80 beats neither 80 (80 < 80 is false), so it
        // lands at place 3, below the equal values.
        if (entry.Used == 0 || (Descending ? entry.Value < value : entry.Value > value))
            return static_cast<int>(place);
    }
    // All twenty places are used and none is beaten.
    return -1;
}

void cRankingCategory::Insert(const std::string& name, int32_t value) {
    const int place = FindPlace(value);
    if (place < 0) return;
    cRankingEntry entry;
    entry.Used = 1;
    entry.Value = value;
    entry.Name = RankingName(name);
    Entries.insert(Entries.begin() + place, std::move(entry));
    // The insert makes 21 entries, and this drops the last one off the ranking.
    Entries.resize(kRankingPlaces);
}

void cRankingCategory::Normalise() {
    // The list is shown and searched by place: always exactly 20.
    Entries.resize(kRankingPlaces);
}

cRanking::cRanking() {
    Clear();
    Reset();
}

const Layout& cRanking::GetLayout() const {
    using C = cRanking;
    static const Layout layout{{
        RecordList<&C::Categories>("Categories", 0, kForever, ListRule::Refill),
    }};
    return layout;
}

void cRanking::Reset() {
    // Replaces whatever categories were loaded with five fresh ones.
    Categories.assign(kRankingCategories, cRankingCategory());
    for (size_t category = 0; category < kRankingCategories; ++category)
        Categories[category].Descending = DescendingByDefault(category) ? 1 : 0;
}

void cRanking::Upgrade(uint32_t fileVersion) {
    if (fileVersion > kPointOrderFixedAfter) return;
    // Normalise comes first so that categories 3 and 4 exist before they are set to rank higher
    // values first.
    Normalise();
    Categories[3].Descending = 1;
    Categories[4].Descending = 1;
}

void cRanking::Normalise() {
    // Categories are addressed by number 0-4 wherever rankings are used, so
    // every file has exactly five; missing ones come with their default
    // order.
    const size_t stored = std::min(Categories.size(), kRankingCategories);
    // Also drops any categories past five. A file holding 3 gives stored 3, so categories 0-2 keep
    // the order read and 3-4 get their default.
    Categories.resize(kRankingCategories);
    for (size_t category = stored; category < kRankingCategories; ++category)
        Categories[category].Descending = DescendingByDefault(category) ? 1 : 0;
}

}  // namespace qm
