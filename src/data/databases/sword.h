// The SwordType database: the frames a swung sword steps through, and the
// two pictures it takes them from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/databases/database_file.h"
#include "data/record.h"

namespace qm {

// The longest a sword may swing, in tenths of a second.
constexpr int32_t kMaxSwordTime = 9999;
// Files before 828 could hold no more sword types than this.
constexpr size_t kOldSwordTypeLimit = 128;

class cDbSwordFrame : public cRecord {
public:
    int32_t offsetX = 0;  // dots, times the sword's size level
    int32_t offsetY = 0;
    int32_t mirrorX = 0;  // nonzero: negate the offset while facing right
    int32_t mirrorY = 0;
    int32_t placement = 0;  // 0 in front of the owner, 1 behind, 2 above, 3 below
    int32_t imageX = 0;     // top-left corner of the frame in the picture
    int32_t imageY = 0;
    int32_t width = 0;  // size at size level 1, dots; never negative once read
    int32_t height = 0;
    int32_t duration = 0;  // tenths of a second; never negative once read
    std::string name;

    cDbSwordFrame();
    const Layout& GetLayout() const override;

protected:
    void Normalise() override;
};

class cDbSwordType : public cRecord {
public:
    int32_t swordFlag = 0;  // kept for the editing tool
    std::string name;
    std::string file;   // the picture while the owner faces left
    std::string file2;  // and while it faces right
    std::vector<cDbSwordFrame> frames;

    cDbSwordType();
    const Layout& GetLayout() const override;

    // The sum of the frames' durations; at most kMaxSwordTime once read.
    int32_t TotalTime() const;

protected:
    void Upgrade(uint32_t fileVersion) override;
    void Normalise() override;
};

class cSwordTypeFile : public cDatabaseFile<cDbSwordType> {
protected:
    void Upgrade(uint32_t fileVersion) override;
};

}  // namespace qm
