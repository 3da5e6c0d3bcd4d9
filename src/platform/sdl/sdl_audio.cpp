// The sound device: SDL's default output at the mix format, filled by the
// game's mixer on SDL's audio thread.
#include <cstdio>

#include "platform/sdl/sdl_port_impl.h"

namespace qm {

namespace {
void FillFromSource(void* source, Uint8* stream, int length) {
    static_cast<AudioSource*>(source)->Mix(reinterpret_cast<int16_t*>(stream),
                                           static_cast<size_t>(length) / (kMixChannels * sizeof(int16_t)));
}
}  // namespace

bool SdlPort::OpenAudio(AudioSource& source, std::string& reason) {
    Impl& self = *impl_;
    if (self.audioDevice != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        Impl::QuitSdlWhenUnused();
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(kMixRate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kMixChannels;
    // About 23 ms: short enough that an effect sounds with its frame.
    wanted.samples = 1024;
    wanted.callback = FillFromSource;
    wanted.userdata = &source;
    // No changes allowed: SDL converts whatever the device wants.
    self.audioDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (self.audioDevice == 0) {
        reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        Impl::QuitSdlWhenUnused();
        return false;
    }
    SDL_PauseAudioDevice(self.audioDevice, 0);
    return true;
}

void SdlPort::CloseAudio() {
    Impl& self = *impl_;
    if (self.audioDevice == 0) return;
    // Returns once the callback has finished for good.
    SDL_CloseAudioDevice(self.audioDevice);
    self.audioDevice = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Impl::QuitSdlWhenUnused();
}

}  // namespace qm
