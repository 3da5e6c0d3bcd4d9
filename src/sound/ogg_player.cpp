/*
 * Plays an Ogg Vorbis file held whole in memory: vorbisfile reads it through read, seek and tell
 * callbacks over a byte vector, and RenderAdd mixes the result into the mixer's stereo float
 * buffer at the mix rate. Load builds and opens the decoder without the audio lock and swaps it in
 * under the lock. Release moves it out under the lock, so it is destroyed after the lock is let
 * go. RenderAdd pulls frames through DecodeMore into a pending stereo buffer, interpolates between
 * neighbouring frames with a RateStep, and then drops the frames it has passed.
 */
#include "sound/ogg_player.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "data/game_path.h"
#include "platform/audio.h"
#include "sound/pcm_convert.h"

namespace qm {

namespace {
// The file in memory as vorbisfile reads it.
struct MemoryFile {
    std::vector<uint8_t> bytes;
    size_t position = 0;
};

// Only whole items are copied: with 10 bytes left and a size of 4, two items (8 bytes) are
// returned and 2 bytes wait for the next call. A return of 0 marks the end of the file. A size of
// 0 returns early so that nothing is divided by zero.
size_t ReadMemory(void* into, size_t size, size_t count, void* source) {
    MemoryFile& file = *static_cast<MemoryFile*>(source);
    if (size == 0) return 0;
    const size_t items = std::min(count, (file.bytes.size() - file.position) / size);
    std::memcpy(into, file.bytes.data() + file.position, items * size);
    file.position += items * size;
    return items;
}

// A target before the start or past the end fails with -1 and leaves the position as it was, so
// the position never exceeds the byte count. ReadMemory's subtraction relies on that.
int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    MemoryFile& file = *static_cast<MemoryFile*>(source);
    const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<int64_t>(file.position)
                                                                      : static_cast<int64_t>(file.bytes.size());
    const int64_t target = base + offset;
    if (target < 0 || target > static_cast<int64_t>(file.bytes.size())) return -1;
    file.position = static_cast<size_t>(target);
    return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->position); }

// Frames decoded at a time.
constexpr int kDecodeFrames = 1024;
}  // namespace

// Heap-allocated and moved only as a pointer, so `file` keeps its address while vorbisfile holds a
// pointer to it.
struct OggPlayer::Decoder {
    MemoryFile file;
    OggVorbis_File vorbis{};
    // Guards ov_clear: a Decoder whose open failed is destroyed without clearing.
    bool open = false;
    int channels = 0;
    // A placeholder 1:1 step; Load replaces it with the file's rate.
    RateStep step{1, 1};
    std::vector<float> pending;  // stereo frames at the file's rate

    ~Decoder() {
        if (open) ov_clear(&vorbis);
    }
    size_t PendingFrames() const { return pending.size() / 2; }
};

OggPlayer::OggPlayer() = default;
OggPlayer::~OggPlayer() = default;

// Releasing first means a failed load leaves the player with no file. On every failing return the
// half-built decoder is destroyed; once `open` is set, ov_clear runs for it.
bool OggPlayer::Load(SoundMixer& mixer, const std::string& cp932Name) {
    Release(mixer);
    const std::optional<std::filesystem::path> path = ResolveGamePath(cp932Name, PathSource::DataFile);
    if (!path) return false;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return false;
    auto decoder = std::make_unique<Decoder>();
    decoder->file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    // No close callback: the bytes belong to the Decoder and go with it.
    if (ov_open_callbacks(&decoder->file, &decoder->vorbis, nullptr, 0, callbacks) != 0) return false;
    decoder->open = true;
    const vorbis_info* info = ov_info(&decoder->vorbis, -1);
    if (!info || info->channels < 1 || info->rate <= 0) return false;
    decoder->channels = info->channels;
    // For example, a 22,050 Hz file moves half a source frame for each output frame at 44,100 Hz.
    decoder->step = RateStep(static_cast<uint32_t>(info->rate), kMixRate);
    // The lock covers only the swap. A fresh file stays silent until Play.
    AudioLock lock = mixer.Lock();
    decoder_ = std::move(decoder);
    playing_ = false;
    return true;
}

void OggPlayer::Release(SoundMixer& mixer) {
    std::unique_ptr<Decoder> old;
    {
        AudioLock lock = mixer.Lock();
        old = std::move(decoder_);
        playing_ = false;
    }
}

void OggPlayer::Play(const AudioLock&) {
    // Without a loaded file, Play does nothing.
    if (decoder_) playing_ = true;
}

void OggPlayer::Reset(const AudioLock&) {
    playing_ = false;
    loopsLeft_ = 0;
    volume_ = 1;
}

// A negative count becomes 0, which means the piece plays once.
void OggPlayer::SetLoopCount(const AudioLock&, int32_t loops) { loopsLeft_ = std::max(loops, 0); }

void OggPlayer::SetVolume(const AudioLock&, float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

bool OggPlayer::DecodeMore() {
    Decoder& d = *decoder_;
    // Two attempts: the first may meet the end and seek back to the top, and the second must then
    // yield frames. An OV_HOLE gap uses up an attempt and reads again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        float** channels = nullptr;
        int section = 0;
        const long frames = ov_read_float(&d.vorbis, &channels, kDecodeFrames, &section);
        if (frames > 0) {
            // Mono is heard on both sides; of more channels the front pair
            // (Vorbis puts the centre second when there are three or more,
            // except with four).
            const int right = d.channels == 1 ? 0 : d.channels == 2 || d.channels == 4 ? 1 : 2;
            for (long i = 0; i < frames; ++i) {
                d.pending.push_back(channels[0][i]);
                d.pending.push_back(channels[right][i]);
            }
            return true;
        }
        if (frames == OV_HOLE) continue;
        // The end (or a fault) of the stream: from the top when loops are
        // left; a piece that yields nothing from the top has ended.
        if (attempt > 0 || loopsLeft_ <= 0 || ov_pcm_seek(&d.vorbis, 0) != 0) return false;
        --loopsLeft_;
    }
    return false;
}

void OggPlayer::RenderAdd(std::span<float> stereo) {
    if (!playing_ || !decoder_) return;
    Decoder& d = *decoder_;
    // Scales the decoded floats so that a full-scale sample adds ±32768 × volume; at volume 0.5
    // that is ±16384.
    const float gain = volume_ * 32768.0f;
    const size_t frames = stereo.size() / 2;
    for (size_t k = 0; k < frames; ++k, d.step.Advance()) {
        size_t a = d.step.frame();
        // Interpolation needs frames a and a+1; decoding goes on until both are pending or the
        // stream ends.
        while (a + 1 >= d.PendingFrames()) {
            if (!DecodeMore()) break;
        }
        // Even frame a is missing, so the piece has ended. Playback stops, and the rest of this
        // buffer gets nothing added.
        if (a >= d.PendingFrames()) {
            playing_ = false;
            return;
        }
        // At the very end only frame a exists, so b clamps to it and the last frame is held.
        const size_t b = std::min(a + 1, d.PendingFrames() - 1);
        const float t = d.step.fraction();
        for (size_t c = 0; c < 2; ++c) {
            const float from = d.pending[2 * a + c], to = d.pending[2 * b + c];
            stereo[2 * k + c] += (from + (to - from) * t) * gain;
        }
    }
    // Frames behind the read position are not needed any more.
    const size_t used = std::min(d.step.frame(), d.PendingFrames());
    if (used > 0) {
        d.pending.erase(d.pending.begin(), d.pending.begin() + static_cast<long>(2 * used));
        d.step.Rebase(used);
    }
}

}  // namespace qm
