/*
 * Creates and loads surfaces for both drawing back ends. A blank or file request becomes either a
 * Direct3D texture sized by the device's rules or DirectDraw memory in the screen format. Either
 * one moves to system memory when the video memory budget would be exceeded, and a Direct3D
 * surface that shares another's texture gets only its sizes. Finished surfaces are registered with
 * the display, which is what the budget sums. DDLoadSurfaces drives creation from the display's
 * table of definitions.
 */
#include <algorithm>
#include <bit>

#include "gfx/draw_engine.h"
#include "gfx/palette.h"
#include "gfx/surface_access.h"
#include "gfx/surface_ops.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"
#include "platform/window.h"
#include "report/boxes.h"
#include "report/guarded.h"
#include "report/log.h"

namespace qm {

namespace {

// What the emulated driver answers to a texture it cannot make.
constexpr unsigned kInvalidCall = 0x8876086Cu;

// bit_ceil rounds 100 up to 128 and leaves 128 alone; both callers pass only positive sides.
int RoundUpToPowerOfTwo(int side) { return static_cast<int>(std::bit_ceil(static_cast<unsigned>(side))); }

// The texture size of an image: the device's power-of-two and square rules
// (not for surfaces only read by the processor); a side beyond the
// device's maximum is reported and the texture made all the same.
void AllocateTextureSize(const Display& d, DDSURFACEDATA* s, const std::string& logName) {
    int width = s->width, height = s->height;
    if (!s->sourceOnly) {
        if (d.device.texturesPowerOfTwo) {
            width = RoundUpToPowerOfTwo(width);
            height = RoundUpToPowerOfTwo(height);
        }
        // Example: 300 x 100 with both rules becomes 512 x 128, then 512 x 512. Sides beyond the
        // maximum are only logged below.
        if (d.device.texturesSquare) width = height = std::max(width, height);
    }
    bool tooWide = width > d.device.maxTextureWidth, tooHigh = height > d.device.maxTextureHeight;
    if (tooWide)
        LogTrace(Utf8ToCp932("このビデオカードでは横幅%dを超える画像はサポートされていません！").c_str(),
                 d.device.maxTextureWidth);
    if (tooHigh)
        LogTrace(Utf8ToCp932("このビデオカードでは縦幅%dを超える画像はサポートされていません！").c_str(),
                 d.device.maxTextureHeight);
    if (tooWide || tooHigh)
        LogTrace(Utf8ToCp932("上記の理由でテクスチャの描画が失敗する可能性があります。(%s)").c_str(), logName.c_str());
    s->allocatedWidth = width;
    s->allocatedHeight = height;
}

bool FitsInVideoMemory(const Display& d, const PixelPlane& plane) {
    // A budget of 0 means no limit. Otherwise the listed surfaces in video memory plus the new
    // plane must fit.
    return d.device.videoMemoryBytes == 0 || VideoMemoryInUse(d) + plane.SizeInBytes() <= d.device.videoMemoryBytes;
}

// A texture that cannot be made ends the program in order, after the
// advice start-up left for this case.
void TextureFailure(const Display& d) {
    if (!d.textureFailureMessage.empty()) ErrorBox(d.textureFailureMessage);
    // WM_CLOSE goes to the display's window when there is one, otherwise to the main window.
    Message close{WM_CLOSE, 0, 0};
    if (d.window)
        d.window->Post(close);
    else
        PostToMainWindow(close);
}

void ResetRecord(DDSURFACEDATA* s, bool recreate) {
    // A recreate keeps the record along with its name and file name; otherwise the record is
    // handed to DDReleaseSurface first.
    if (!recreate) DDReleaseSurface(s);
}

bool CreateBlankTexture(Display& d, DDSURFACEDATA* s, bool colourKey, DTMEMORYTYPE memoryType) {
    // A non-positive size logs the invalid-call code and ends the program through TextureFailure,
    // as if the texture could not be made.
    if (s->width <= 0 || s->height <= 0) {
        LogTrace("D3DXCreateTexture Err hr = %x", kInvalidCall);
        TextureFailure(d);
        return false;
    }
    AllocateTextureSize(d, s, Utf8ToCp932("空"));
    // The not-a-target video type is made as a render target, as DTMEMORYTYPE documents.
    if (memoryType == DTMEMORYTYPE_VIDEO_NORT) memoryType = DTMEMORYTYPE_VIDEO_RT;
    auto plane = std::make_unique<PixelPlane>(s->allocatedWidth, s->allocatedHeight, d.textureFormat);
    // Only a video render target is checked against the budget. One that would not fit becomes a
    // system-memory texture and therefore no render target.
    if (memoryType == DTMEMORYTYPE_VIDEO_RT && !FitsInVideoMemory(d, *plane)) {
        LogTrace("%s", Utf8ToCp932("VRAM不足のためシステムメモリにテクスチャを作成します。(空)").c_str());
        memoryType = DTMEMORYTYPE_SYSTEM;
    }
    auto texture = std::make_unique<DTSURFACEDATA>();
    texture->ordinal = ++d.textureCounter;
    texture->memoryType = memoryType;
    texture->colourKey = colourKey;
    texture->renderTarget = memoryType == DTMEMORYTYPE_VIDEO_RT;
    // A new render target starts as the transparent colour at full
    // opacity; the fill with palette number 0 below then clears it.
    if (texture->renderTarget) plane->Fill(EncodeArgb(d.textureFormat, d.ArgbTransmit()));
    plane->Fill(EncodeArgb(d.textureFormat, PalNumToRGB(0)));
    texture->lpSurface = std::move(plane);
    s->lpDT = std::move(texture);
    s->systemMemory = s->systemMemory || memoryType == DTMEMORYTYPE_SYSTEM;
    return true;
}

// DirectDraw surface memory: video memory unless asked otherwise, system
// memory when video memory is full.
bool CreateDirectDrawSurface(Display& d, DDSURFACEDATA* s, bool colourKey) {
    if (s->width <= 0 || s->height <= 0) {
        LogTrace(s->systemMemory ? "CreateSurface System Err" : "CreateSurface Video -> System Err");
        return false;
    }
    PixelPlane plane(s->width, s->height, d.screenFormat);
    // Going over budget switches the record to system memory instead of failing; a request for
    // system memory skips the check.
    if (!s->systemMemory && !FitsInVideoMemory(d, plane)) s->systemMemory = true;
    s->lpDDS = std::make_unique<DDSurface>(std::move(plane));
    // The key is copied from the screen-format transparent colour at creation time.
    if (colourKey) s->lpDDS->colourKey = d.screenTransmit;
    s->allocatedWidth = s->width;
    s->allocatedHeight = s->height;
    return true;
}

void ConvertToScreen(const Display& d, const SourceImage& image, PixelPlane& plane) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // On an 8-bit screen an indexed image's indices are copied as they are, and the file's
            // colour table is not used. Any other pairing packs the file's RGB.
            uint32_t packed = d.screenFormat == PixelFormat::Index8 && image.Indexed()
                                  ? image.IndexAt(x, y)
                                  : PackScreenRgb(image.RgbAt(x, y));
            plane.Set(x, y, packed);
        }
}

// The texture of an image file: colours from the file, and with the
// colour key the transparent colour (compared on exact 8-bit channels)
// becoming transparent black. The part beyond the image is transparent.
void ConvertToTexture(const Display& d, const SourceImage& image, bool colourKey, PixelPlane& plane) {
    uint32_t transparent = d.ArgbTransmit() & 0x00FFFFFFu;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            uint32_t rgb = image.RgbAt(x, y);
            // Keyed pixels become 0, transparent black; every other pixel gets full opacity.
            uint32_t argb = colourKey && rgb == transparent ? 0u : 0xFF000000u | rgb;
            plane.Set(x, y, EncodeArgb(plane.Format(), argb));
        }
}

void CreateTextureFromImage(Display& d, DDSURFACEDATA* s, const SourceImage& image, bool colourKey,
                           DTMEMORYTYPE memoryType) {
    // The not-a-target type is logged as unsupported for files and falls back to a render-target
    // type, though the texture is still not made a render target below.
    if (memoryType == DTMEMORYTYPE_VIDEO_NORT) {
        LogTrace("%s", Utf8ToCp932("DDCreateSurfaceFromFile Err DTMEMORYTYPE_VIDEO_NORTの指定は未対応です。"
                                   "DTMEMORYTYPE_VIDEO_RTでテクスチャを作成します。")
                           .c_str());
        memoryType = DTMEMORYTYPE_VIDEO_RT;
    }
    AllocateTextureSize(d, s, s->fileName);
    auto plane = std::make_unique<PixelPlane>(s->allocatedWidth, s->allocatedHeight, d.textureFormat);
    if (memoryType != DTMEMORYTYPE_SYSTEM && !FitsInVideoMemory(d, *plane)) {
        LogTrace(Utf8ToCp932("VRAM不足のためシステムメモリにテクスチャを作成します。(%s)").c_str(), s->fileName.c_str());
        memoryType = DTMEMORYTYPE_SYSTEM;
    }
    ConvertToTexture(d, image, colourKey, *plane);
    auto texture = std::make_unique<DTSURFACEDATA>();
    texture->ordinal = ++d.textureCounter;
    texture->memoryType = memoryType;
    texture->colourKey = colourKey;
    // File textures live in the managed pool (or system memory): they are
    // read by quads but drawn into only by the processor.
    texture->renderTarget = false;
    texture->lpSurface = std::move(plane);
    s->lpDT = std::move(texture);
    s->systemMemory = s->systemMemory || memoryType == DTMEMORYTYPE_SYSTEM;
}

}  // namespace

std::optional<SourceImage> LoadSourceImage(const Display& display, const std::string& fileName) {
    // Without a loader every file counts as unreadable. An image with no pixels is treated the
    // same way, so later code can rely on positive sizes.
    if (!display.imageLoader) return std::nullopt;
    std::optional<SourceImage> image = display.imageLoader(fileName);
    if (image && (image->width <= 0 || image->height <= 0)) return std::nullopt;
    return image;
}

bool DDCreateSurface(DDSURFACEDATA* surface, int width, int height, bool colourKey, bool systemMemory,
                     DTMEMORYTYPE memoryType, DDSURFACEDATA* shares, bool recreate) {
    Display& d = TheDisplay();
    // Surfaces cannot be made before the display exists or after it is released.
    if (!surface || d.state == DisplayState::NotCreated || d.state == DisplayState::Released) return false;
    ResetRecord(surface, recreate);
    if (!recreate) {
        surface->name = "OffScreen";
        // Assigned as a string: GCC 12 wrongly reports -Wrestrict for the literal here.
        surface->fileName = std::string(kBlankFileName);
    }
    surface->width = width;
    surface->height = height;
    surface->systemMemory = systemMemory;
    // Under Direct3D a sharing surface gets no pixels of its own and is not registered; its pixels
    // are found through SharedSurface. Its size is the caller's, and its allocated size is the
    // shared texture's.
    if (d.IsDirect3D() && shares) {
        surface->shares = shares;
        surface->allocatedWidth = shares->allocatedWidth;
        surface->allocatedHeight = shares->allocatedHeight;
        return true;
    }
    bool created = d.IsDirect3D() ? CreateBlankTexture(d, surface, colourKey, memoryType)
                                  : CreateDirectDrawSurface(d, surface, colourKey);
    if (!created) return false;
    if (!d.IsDirect3D()) surface->lpDDS->pixels.Fill(PalNumToRGB(0));
    RegisterSurface(d, surface);
    return true;
}

int DDCreateSurfaceFromFile(DDSURFACEDATA* surface, const std::string& fileName, bool colourKey, bool systemMemory,
                            DTMEMORYTYPE memoryType, DDSURFACEDATA* shares, int mirrorCellWidth,
                            int mirrorCellHeight, bool recreate) {
    Display& d = TheDisplay();
    if (!surface || d.state == DisplayState::NotCreated || d.state == DisplayState::Released)
        return kCreateSurfaceErr;
    ResetRecord(surface, recreate);
    surface->name = "OffScreenFromFile";
    surface->fileName = fileName;
    surface->systemMemory = systemMemory;
    surface->mirrorCellWidth = mirrorCellWidth;
    surface->mirrorCellHeight = mirrorCellHeight;
    // Sharing skips the file entirely: nothing is loaded, and the size comes from the shared
    // surface.
    if (d.IsDirect3D() && shares) {
        // The texture of the surface it copies serves both.
        surface->shares = shares;
        surface->width = shares->width;
        surface->height = shares->height;
        surface->allocatedWidth = shares->allocatedWidth;
        surface->allocatedHeight = shares->allocatedHeight;
        return kSurfaceOk;
    }
    std::optional<SourceImage> image = LoadSourceImage(d, fileName);
    if (!image) {
        // An unreadable name is logged only the first time it enters the display's set; an empty
        // name is never logged.
        if (!fileName.empty() && d.unreadableImages.insert(fileName).second)
            LogTrace("LoadImage Err %s", fileName.c_str());
        return kLoadImageErr;
    }
    // Mirroring happens before the sizes are taken and the pixels converted, so both back ends
    // store the mirrored image; mirroring keeps the image's size.
    MirrorCells(*image, mirrorCellWidth, mirrorCellHeight);
    surface->width = image->width;
    surface->height = image->height;
    if (d.IsDirect3D()) {
        CreateTextureFromImage(d, surface, *image, colourKey, memoryType);
    } else {
        if (!CreateDirectDrawSurface(d, surface, colourKey)) return kCreateSurfaceErr;
        ConvertToScreen(d, *image, surface->lpDDS->pixels);
    }
    RegisterSurface(d, surface);
    return kSurfaceOk;
}

bool CopyBitmap(DDSURFACEDATA* surface, const std::string& fileName, int mirrorCellWidth, int mirrorCellHeight) {
    Display& d = TheDisplay();
    if (d.IsDirect3D()) {
        Tracef("%s", Utf8ToCp932("D3DではCopyBitmapは未対応").c_str());
        return true;
    }
    std::optional<SourceImage> image = LoadSourceImage(d, fileName);
    if (!image) {
        LogTrace("LoadImage Err %s", fileName.c_str());
        return false;
    }
    MirrorCells(*image, mirrorCellWidth, mirrorCellHeight);
    // The surface must hold DirectDraw pixels that are not lost, and the file must match their
    // size exactly; nothing is scaled or clipped.
    PixelPlane* plane = PlaneOf(SharedSurface(surface));
    if (!plane) {
        Tracef("%s", Utf8ToCp932("Lock 失敗！").c_str());
        return false;
    }
    if (plane->Width() != image->width || plane->Height() != image->height) {
        Tracef("CopyBitmap Err %s Surface(%d,%d) Bmp(%d,%d)", fileName.c_str(), plane->Width(), plane->Height(),
               image->width, image->height);
        return false;
    }
    ConvertToScreen(d, *image, *plane);
    return true;
}

bool DDLoadSurfaces(DDSURFACEDATA* surfaceTable, const int* indexList, int count) {
    Display& d = TheDisplay();
    for (int n = 0; n < count; ++n) {
        int index = indexList[n];
        // A missing table or an index outside it is reported and stops the whole load.
        if (!d.surfaceDefinitions || index < 0 || index >= d.surfaceCount) {
            ReportBadArrayIndex(index, static_cast<size_t>(d.surfaceCount), sizeof(SurfaceDefinition));
            return false;
        }
        const SurfaceDefinition& def = d.surfaceDefinitions[index];
        DDSURFACEDATA* surface = &surfaceTable[index];
        // Each listed surface is released and made again, so reloading a table entry drops its old
        // contents.
        DDReleaseSurface(surface);
        // sourceOnly is set before creation because texture sizing reads it.
        surface->sourceOnly = def.sourceOnly;
        if (def.fileName == kBlankFileName) {
            if (DDCreateSurface(surface, def.width, def.height, def.colourKey, def.systemMemory, def.memoryType,
                                nullptr, false))
                continue;
            Tracef("CREATESURFACE_ERR");
            OutOfMemory();
            return false;
        }
        int result = DDCreateSurfaceFromFile(surface, def.fileName, def.colourKey, def.systemMemory, def.memoryType,
                                             nullptr, def.mirrorCellWidth, def.mirrorCellHeight, false);
        // An optional definition whose file fails is skipped. Any other failure stops the loop,
        // leaving earlier entries in the list loaded.
        if (result == kSurfaceOk || def.optional) continue;
        Tracef("%s", result == kLoadImageErr ? "LOADIMAGE_ERR" : "CREATESURFACE_ERR");
        // An unreadable file is named to the user in an error box; a creation failure is treated
        // as running out of memory.
        if (result == kLoadImageErr)
            ErrorBoxf(Utf8ToCp932("%s の読み込みに失敗！").c_str(), def.fileName.c_str());
        else
            OutOfMemory();
        return false;
    }
    return true;
}

bool DDLock(DDSURFACEDATA* surface, SurfaceLock& lock) {
    Display& d = TheDisplay();
    lock.pixels = nullptr;
    // Direct3D has no lock: the pixels stay null but the call still reports success, so a true
    // result alone does not mean pixels are available.
    if (d.IsDirect3D()) {
        Tracef("%s", Utf8ToCp932("D3DではDDLockは未対応").c_str());
        return true;
    }
    // A DirectDraw lock hands out the plane behind any sharing chain. A null plane, from a lost or
    // empty surface, makes the call fail.
    lock.pixels = PlaneOf(SharedSurface(surface));
    return lock.pixels != nullptr;
}

}  // namespace qm
