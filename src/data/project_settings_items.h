// The element records of the project settings' lists: the status-bar
// items, the built-in menu entries, the ranking settings of a mode group and
// the player's System.ini keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/record.h"

namespace qm {

// One item of the status display; its role is fixed by its position.
class cStatusItem : public cRecord {
public:
    cStatusItem();
    const Layout& GetLayout() const override;

    int32_t Shown = 0;
    int32_t ShowIcon = 0;  // 1: an icon, 0: the Label text
    std::string Label;
    int32_t GaugeShowsValue = 0;
    int32_t DigitColumns = 0;  // 16-dot columns reserved for the value
    int32_t WarningThreshold = 0;
    int32_t ThresholdInPercent = 0;  // 1: of the maximum, 0: absolute

protected:
    void Upgrade(uint32_t fileVersion) override;
};

// One entry of a built-in menu.
class cMenuText : public cRecord {
public:
    cMenuText();
    cMenuText(int32_t enabled, std::string text);
    const Layout& GetLayout() const override;

    int32_t Enabled = 0;
    std::string Text;
};

// Ranking categories, by their position in `cRankingSetting::Categories`.
enum RankingCategory : size_t {
    kRankScore,
    kRankRemainingTime,
    kRankClearTime,
    kRankHitPoints,
    kRankSkillPoints,
    kRankingCategoryCount,
};

// Whether a mode group keeps rankings, and which categories.
class cRankingSetting : public cRecord {
public:
    cRankingSetting();
    const Layout& GetLayout() const override;

    int32_t Enabled = 0;
    std::vector<uint8_t> Categories;  // one flag per RankingCategory
};

// One key of the player's System.ini with the project's default.
class cIniKey : public cRecord {
public:
    cIniKey();
    // A number key.
    cIniKey(std::string key, int32_t value);
    const Layout& GetLayout() const override;

    int32_t IsText = 0;  // 0: the key holds Value, 1: it holds Text
    int32_t Value = 0;
    std::string Key;
    std::string Text;
};

}  // namespace qm
