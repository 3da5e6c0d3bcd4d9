#include "data/databases/effects.h"

#include <algorithm>

#include "data/databases/flag_upgrade.h"

namespace qm {

namespace {
// The fourth and fifth parameters of a few kinds came with version 511;
// older records get the values the editing tool gives a new record.
constexpr uint32_t kLateParamsSince = 511;
constexpr size_t kP4 = 3;
constexpr size_t kP5 = 4;

// The longest frame of an effect animation, in tenths of a second; the
// player times frames as duration x 6, which must not overflow.
constexpr int32_t kMaxEffectFrameTime = 9999;

void KeepKindIn(int32_t& kind, int32_t kinds) {
    if (kind < 0 || kind > kinds) kind = 0;
}
}  // namespace

cDbEffectFrame::cDbEffectFrame() { Clear(); }

const Layout& cDbEffectFrame::GetLayout() const {
    static const Layout layout{{
        Fixed<&cDbEffectFrame::image>("image"),
        Fixed<&cDbEffectFrame::duration>("duration"),
        Text<&cDbEffectFrame::name>("name"),
    }};
    return layout;
}

void cDbEffectFrame::Normalise() {
    image = std::max(image, 0);
    duration = std::clamp(duration, 0, kMaxEffectFrameTime);
}

cDbEffect::cDbEffect() { Clear(); }

const Layout& cDbEffect::GetLayout() const {
    static const Layout layout{{
        Fixed<&cDbEffect::effectFlag>("effectFlag", 151),
        Fixed<&cDbEffect::frameWidth>("frameWidth"),
        Fixed<&cDbEffect::frameHeight>("frameHeight"),
        Fixed<&cDbEffect::growsWithSize>("growsWithSize"),
        Text<&cDbEffect::name>("name"),
        Text<&cDbEffect::file>("file"),
        RecordList<&cDbEffect::frames>("frames"),
    }};
    return layout;
}

void cDbEffect::Upgrade(uint32_t fileVersion) { ClearFlagOfOldFile(effectFlag, fileVersion); }

void cDbEffect::Normalise() {
    frameWidth = std::max(frameWidth, 0);
    frameHeight = std::max(frameHeight, 0);
}

const Layout& cDbEffectParams::GetLayout() const {
    static const Layout layout{{
        Fixed<&cDbEffectParams::kind>("kind"),
        Fixed<&cDbEffectParams::params>("params"),
        Text<&cDbEffectParams::name>("name"),
    }};
    return layout;
}

cDbCharaEffect::cDbCharaEffect() { Clear(); }

void cDbCharaEffect::Upgrade(uint32_t fileVersion) {
    if (fileVersion >= kLateParamsSince) return;
    if (kind == 4 || kind == 5) params[kP5] = 2;  // wave: roughness (dots)
    if (kind == 10) params[kP4] = 2;               // iris: roughness (dots)
}

void cDbCharaEffect::Normalise() { KeepKindIn(kind, kCharaEffectKinds); }

cDbScreenEffect::cDbScreenEffect() { Clear(); }

void cDbScreenEffect::Upgrade(uint32_t fileVersion) {
    if (fileVersion >= kLateParamsSince) return;
    if (kind == 6) params[kP5] = 8;    // horizontal wave: roughness (dots)
    if (kind == 7) params[kP5] = 10;   // vertical wave: roughness (dots)
    if (kind == 10) params[kP4] = 8;   // iris: roughness (dots)
}

void cDbScreenEffect::Normalise() { KeepKindIn(kind, kScreenEffectKinds); }

}  // namespace qm
