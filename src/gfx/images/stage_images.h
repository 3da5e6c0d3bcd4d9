// The image sets of a running stage, built from the databases each time a
// stage starts: the dedicated character images, the sword pictures and the
// effect strips, each with the copies that drawing and the processor-side
// effects read.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "data/databases/bitmap.h"
#include "data/databases/effects.h"
#include "data/databases/sword.h"
#include "gfx/surface.h"

namespace qm {

// The width of a dedicated image's mirrored cells: its cell width in
// blocks times 32, a width below one block taken as one.
int DedicatedMirrorCellWidth(const cDbBitmap& entry);

class cStageImages {
public:
    // Releases the sets and builds them again from the database lists. An
    // image that cannot be loaded is logged and left empty; an entry
    // without a file name is left empty without a word.
    void Build(std::span<const cDbBitmap> dedicated, std::span<const cDbSwordType> swords,
               std::span<const cDbEffect> effects);
    void Release();

    // Dedicated image n (from 1): facing as drawn or mirrored, on the
    // display or its system-memory copy. An entry outside the list is an
    // index failure and hands out an empty surface.
    DDSURFACEDATA* Dedicated(int entry, bool mirrored, bool systemCopy);
    // Sword type n (from 0): the picture while its owner faces left or
    // right, on the display or its system-memory copy.
    DDSURFACEDATA* Sword(int entry, bool facingRight, bool systemCopy);
    // Effect n (from 1) and its system-memory copy.
    DDSURFACEDATA* Effect(int entry, bool systemCopy);

    size_t DedicatedCount() const { return dedicated_.size() / 4; }
    size_t SwordCount() const { return swords_.size() / 4; }
    size_t EffectCount() const { return effects_.size() / 2; }

private:
    using SurfaceList = std::vector<std::unique_ptr<DDSURFACEDATA>>;
    static DDSURFACEDATA* At(SurfaceList& list, size_t index);

    SurfaceList dedicated_;
    SurfaceList swords_;
    SurfaceList effects_;
};

// The sets of the running stage.
cStageImages& StageImages();
// Rebuilds them from the loaded databases.
void BuildStageImages();

}  // namespace qm
