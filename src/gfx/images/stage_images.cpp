/*
 * Builds the stage's image sets from the database lists and hands out their surfaces by entry
 * number. Each dedicated image and sword type takes four consecutive surfaces and each effect two,
 * pushed even when loading fails, so an entry's surfaces are found by multiplying its index.
 * Copies are loaded only after the entry's first surface loads, and a sword's system copies share
 * the texture of its display surfaces. Lookups outside a list report an index failure and get one
 * shared empty surface.
 */
#include "gfx/images/stage_images.h"

#include <algorithm>

#include "data/databases/databases.h"
#include "gfx/display.h"
#include "gfx/surface_ops.h"
#include "platform/text_encoding.h"
#include "report/guarded.h"
#include "report/log.h"

namespace qm {

namespace {

// Pixels per block of a dedicated image's cell width.
constexpr int kBlock = 32;

// How one copy is loaded: memory kind, mirrored cell width (0 for no mirroring) and the surface
// whose texture it shares.
struct Copy {
    bool systemMemory = false;
    int mirrorCellWidth = 0;
    DDSURFACEDATA* shares = nullptr;
};

// One image of a set. Copies other than the image itself are only read by
// the processor with Direct3D, so their textures keep the image's size.
bool Load(DDSURFACEDATA* surface, const std::string& file, const Copy& copy, bool firstOfEntry) {
    surface->sourceOnly = !firstOfEntry && TheDisplay().IsDirect3D();
    return DDCreateSurfaceFromFile(surface, file, true, copy.systemMemory,
                                   copy.systemMemory ? DTMEMORYTYPE_SYSTEM : DTMEMORYTYPE_VIDEO_RT, copy.shares,
                                   copy.mirrorCellWidth, 0, false) == kSurfaceOk;
}

std::unique_ptr<DDSURFACEDATA> NewSurface() { return std::make_unique<DDSURFACEDATA>(); }

void ReportFailure(const char* utf8Format, const std::string& file) {
    Tracef(Utf8ToCp932(utf8Format).c_str(), file.c_str());
}

}  // namespace

// A cell of 3 blocks gives 96; 0 or a negative count gives 32.
int DedicatedMirrorCellWidth(const cDbBitmap& entry) { return kBlock * std::max(1, entry.CellWidthInBlocks()); }

void cStageImages::Release() {
    // The surfaces sharing another's texture go first.
    for (SurfaceList* list : {&swords_, &effects_, &dedicated_}) {
        // Back to front, so a sword's system copies (slots 2 and 3) go before the display surfaces
        // (0 and 1) whose textures they share.
        for (auto it = list->rbegin(); it != list->rend(); ++it) DDReleaseSurface(it->get());
        list->clear();
    }
}

void cStageImages::Build(std::span<const cDbBitmap> dedicated, std::span<const cDbSwordType> swords,
                         std::span<const cDbEffect> effects) {
    // The old sets are freed first, so a rebuild never mixes old and new surfaces.
    Release();
    // Bitmap entry 0 is skipped: dedicated image n occupies surfaces 4(n - 1) to 4(n - 1) + 3.
    for (size_t n = 1; n < dedicated.size(); ++n) {
        const cDbBitmap& entry = dedicated[n];
        // Slots: display, display mirrored, system, system mirrored, the offsets Dedicated adds.
        std::unique_ptr<DDSURFACEDATA> set[4] = {NewSurface(), NewSurface(), NewSurface(), NewSurface()};
        const int mirror = DedicatedMirrorCellWidth(entry);
        if (!entry.file.empty()) {
            if (Load(set[0].get(), entry.file, {}, true)) {
                Load(set[1].get(), entry.file, {false, mirror}, false);
                Load(set[2].get(), entry.file, {true, 0}, false);
                Load(set[3].get(), entry.file, {true, mirror}, false);
            } else {
                ReportFailure("専用bmp %s 読み込み失敗！", entry.file);
            }
        }
        // Pushed whether loaded or not, keeping the four-per-entry spacing.
        for (auto& surface : set) dedicated_.push_back(std::move(surface));
    }
    // Every sword type is built, entry 0 included; slots 0 and 1 hold file and file2, slots 2 and
    // 3 their system copies.
    for (const cDbSwordType& entry : swords) {
        std::unique_ptr<DDSURFACEDATA> set[4] = {NewSurface(), NewSurface(), NewSurface(), NewSurface()};
        const std::string* files[2] = {&entry.file, &entry.file2};
        for (int side = 0; side < 2; ++side) {
            const std::string& file = *files[side];
            // An empty name leaves both that side's slots empty, without a report.
            if (file.empty()) continue;
            if (!Load(set[side].get(), file, {}, true)) {
                ReportFailure("ソード %s 読み込み失敗！", file);
                continue;
            }
            // The system copy shares the texture of the display surface just loaded.
            Load(set[2 + side].get(), file, {true, 0, set[side].get()}, false);
        }
        for (auto& surface : set) swords_.push_back(std::move(surface));
    }
    // Effect entry 0 is skipped too: effect n sits at surfaces 2(n - 1) and 2(n - 1) + 1.
    for (size_t n = 1; n < effects.size(); ++n) {
        const cDbEffect& entry = effects[n];
        std::unique_ptr<DDSURFACEDATA> set[2] = {NewSurface(), NewSurface()};
        if (!entry.file.empty()) {
            if (Load(set[0].get(), entry.file, {}, true))
                Load(set[1].get(), entry.file, {true, 0}, false);
            else
                ReportFailure("エフェクト %s 読み込み失敗！", entry.file);
        }
        for (auto& surface : set) effects_.push_back(std::move(surface));
    }
}

DDSURFACEDATA* cStageImages::At(SurfaceList& list, size_t index) {
    if (index < list.size()) return list[index].get();
    // The size of a surface is passed along for the report.
    ReportBadListIndex(static_cast<int>(index), list.size(), sizeof(DDSURFACEDATA));
    // Never drawn into: an empty surface holds no pixels.
    static DDSURFACEDATA empty;
    return &empty;
}

DDSURFACEDATA* cStageImages::Dedicated(int entry, bool mirrored, bool systemCopy) {
    // An entry below 1 points at the list's end, so At reports it instead of wrapping round. Entry
    // 3, mirrored, system copy: 8 + 2 + 1 = 11.
    size_t first = entry >= 1 ? 4 * static_cast<size_t>(entry - 1) : dedicated_.size();
    return At(dedicated_, first + (systemCopy ? 2 : 0) + (mirrored ? 1 : 0));
}

DDSURFACEDATA* cStageImages::Sword(int entry, bool facingRight, bool systemCopy) {
    // Sword 2 facing right on the display: 8 + 0 + 1 = 9; a negative entry points past the end.
    size_t first = entry >= 0 ? 4 * static_cast<size_t>(entry) : swords_.size();
    return At(swords_, first + (systemCopy ? 2 : 0) + (facingRight ? 1 : 0));
}

DDSURFACEDATA* cStageImages::Effect(int entry, bool systemCopy) {
    // Effect 1's system copy: 0 + 1 = 1.
    size_t first = entry >= 1 ? 2 * static_cast<size_t>(entry - 1) : effects_.size();
    return At(effects_, first + (systemCopy ? 1 : 0));
}

cStageImages& StageImages() {
    // Never destroyed, like the display its surfaces are registered with.
    static cStageImages* images = new cStageImages;
    return *images;
}

void BuildStageImages() {
    const Databases& databases = GetDatabases();
    // Bitmaps, sword types and effects of the loaded databases, in Build's order.
    StageImages().Build(databases.Bitmaps(), databases.SwordTypes(), databases.Effects());
}

}  // namespace qm
