/*
 * Gives the Picture, Sound and Bgm records their layouts and clears each one's flag field when it
 * is read from a file older than version 153.
 */
#include "data/databases/media.h"

#include "data/databases/flag_upgrade.h"

namespace qm {

cDbPicture::cDbPicture() { Clear(); }

const Layout& cDbPicture::GetLayout() const {
    static const Layout layout{{
        Fixed<&cDbPicture::pictureFlag>("pictureFlag", 151),
        Text<&cDbPicture::name>("name"),
        Text<&cDbPicture::file>("file"),
    }};
    return layout;
}

void cDbPicture::Upgrade(uint32_t fileVersion) { ClearFlagOfOldFile(pictureFlag, fileVersion); }

cDbSound::cDbSound() { Clear(); }

const Layout& cDbSound::GetLayout() const {
    static const Layout layout{{
        Fixed<&cDbSound::soundFlag>("soundFlag", 151),
        Text<&cDbSound::name>("name"),
        Text<&cDbSound::file>("file"),
    }};
    return layout;
}

void cDbSound::Upgrade(uint32_t fileVersion) { ClearFlagOfOldFile(soundFlag, fileVersion); }

cDbBgm::cDbBgm() {
    Clear();
    // The volume is set after Clear, so the full-volume default stands whatever Clear leaves. A
    // file before 814, which holds no volume, keeps this value.
    volume = kFullBgmVolume;
}

const Layout& cDbBgm::GetLayout() const {
    static const Layout layout{{
        Fixed<&cDbBgm::bgmFlag>("bgmFlag", 151),
        Fixed<&cDbBgm::volume>("volume", 814),
        Text<&cDbBgm::name>("name"),
        Text<&cDbBgm::file>("file"),
    }};
    return layout;
}

void cDbBgm::Upgrade(uint32_t fileVersion) { ClearFlagOfOldFile(bgmFlag, fileVersion); }

}  // namespace qm
