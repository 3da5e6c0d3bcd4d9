// The three effect databases: effect animations (Effect), and the
// parameter records of character effects (CharaEffect) and screen effects
// (ScrEffect).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/record.h"

namespace qm {

class cDbEffectFrame : public cRecord {
public:
    int32_t image = 0;     // index of the frame in the strip; never negative once read
    int32_t duration = 0;  // tenths of a second
    std::string name;

    cDbEffectFrame();
    const Layout& GetLayout() const override;

protected:
    void Normalise() override;
};

class cDbEffect : public cRecord {
public:
    int32_t effectFlag = 0;  // kept for the editing tool
    // The size of one frame of the strip; never negative once read.
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    int32_t growsWithSize = 0;  // nonzero: enlarged with the causer's size level
    std::string name;
    std::string file;  // a horizontal strip of frames
    std::vector<cDbEffectFrame> frames;

    cDbEffect();
    const Layout& GetLayout() const override;

protected:
    void Upgrade(uint32_t fileVersion) override;
    void Normalise() override;
};

// The kinds are numbered from 1 in the order of the editing tool's list;
// 0 is no effect.
constexpr int32_t kCharaEffectKinds = 16;
constexpr int32_t kScreenEffectKinds = 13;

// A kind and its parameters P1..P5 (params[0] is always the run time in
// tenths of a second). What the parameters mean depends on the kind.
class cDbEffectParams : public cRecord {
public:
    int32_t kind = 0;  // 0..the kinds of its database once read
    std::array<int32_t, 5> params{};
    std::string name;

    const Layout& GetLayout() const override;
};

class cDbCharaEffect : public cDbEffectParams {
public:
    cDbCharaEffect();

protected:
    void Upgrade(uint32_t fileVersion) override;
    void Normalise() override;
};

class cDbScreenEffect : public cDbEffectParams {
public:
    cDbScreenEffect();

protected:
    void Upgrade(uint32_t fileVersion) override;
    void Normalise() override;
};

}  // namespace qm
