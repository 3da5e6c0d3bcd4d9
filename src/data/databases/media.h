// The Picture, Sound and Bgm databases: a file name per entry (and, for
// music, its volume).
#pragma once

#include <cstdint>
#include <string>

#include "data/record.h"

namespace qm {

class cDbPicture : public cRecord {
public:
    int32_t pictureFlag = 0;  // kept for the editing tool
    std::string name;
    std::string file;

    cDbPicture();
    const Layout& GetLayout() const override;

protected:
    void Upgrade(uint32_t fileVersion) override;
};

class cDbSound : public cRecord {
public:
    int32_t soundFlag = 0;  // kept for the editing tool
    std::string name;
    std::string file;

    cDbSound();
    const Layout& GetLayout() const override;

protected:
    void Upgrade(uint32_t fileVersion) override;
};

// Full volume for the music player.
constexpr int32_t kFullBgmVolume = 100;

class cDbBgm : public cRecord {
public:
    int32_t bgmFlag = 0;  // kept for the editing tool
    std::string name;
    std::string file;
    // Handed to the music player with the file. Files before 814 hold no
    // volume: their music keeps this default and plays at full volume, where
    // a zeroed default would silence every track of an older project.
    int32_t volume = kFullBgmVolume;

    cDbBgm();
    const Layout& GetLayout() const override;

protected:
    void Upgrade(uint32_t fileVersion) override;
};

}  // namespace qm
