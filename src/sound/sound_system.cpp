/*
 * One SoundSystem for the process, built on the first call to Sound().
 */
#include "sound/sound_system.h"

namespace qm {

SoundSystem& Sound() {
    static SoundSystem sound;
    return sound;
}

}  // namespace qm
