#include "data/project_settings_items.h"

#include <utility>

namespace qm {

namespace {
// Files before this version have no DigitColumns; their status values took
// one column.
constexpr uint32_t kDigitColumnsSince = 204;
}  // namespace

cStatusItem::cStatusItem() {
    Clear();
    DigitColumns = 1;  // what every item had before the count could be set
}

const Layout& cStatusItem::GetLayout() const {
    static const Layout layout{{
        Fixed<&cStatusItem::Shown>("Shown"),
        Fixed<&cStatusItem::ShowIcon>("ShowIcon"),
        qm::Text<&cStatusItem::Label>("Label"),
        Fixed<&cStatusItem::GaugeShowsValue>("GaugeShowsValue"),
        Fixed<&cStatusItem::DigitColumns>("DigitColumns", kDigitColumnsSince),
        Fixed<&cStatusItem::WarningThreshold>("WarningThreshold", 587),
        Fixed<&cStatusItem::ThresholdInPercent>("ThresholdInPercent", 587),
    }};
    return layout;
}

void cStatusItem::Upgrade(uint32_t fileVersion) {
    if (fileVersion < kDigitColumnsSince) DigitColumns = 1;
}

cMenuText::cMenuText() { Clear(); }

cMenuText::cMenuText(int32_t enabled, std::string text) : cMenuText() {
    Enabled = enabled;
    Text = std::move(text);
}

const Layout& cMenuText::GetLayout() const {
    static const Layout layout{{
        Fixed<&cMenuText::Enabled>("Enabled"),
        qm::Text<&cMenuText::Text>("Text"),
    }};
    return layout;
}

// A mode group keeps rankings in every category unless the project says
// otherwise; files from before the hit- and skill-point categories switch
// those two off in their upgrade.
cRankingSetting::cRankingSetting() {
    Clear();
    Enabled = 1;
    Categories.assign(kRankingCategoryCount, 1);
}

const Layout& cRankingSetting::GetLayout() const {
    static const Layout layout{{
        Fixed<&cRankingSetting::Enabled>("Enabled"),
        ByteArray<&cRankingSetting::Categories>("Categories"),
    }};
    return layout;
}

cIniKey::cIniKey() { Clear(); }

cIniKey::cIniKey(std::string key, int32_t value) : cIniKey() {
    Key = std::move(key);
    Value = value;
}

const Layout& cIniKey::GetLayout() const {
    static const Layout layout{{
        Fixed<&cIniKey::IsText>("IsText"),
        Fixed<&cIniKey::Value>("Value"),
        qm::Text<&cIniKey::Key>("Key"),
        qm::Text<&cIniKey::Text>("Text"),
    }};
    return layout;
}

}  // namespace qm
