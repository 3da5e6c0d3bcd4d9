/*
 * Converts between palette numbers, RGB and the screen format, loads the palette from an image
 * file and sets the transparent colour, all on the display from TheDisplay. Loading takes the
 * image's colour table first; on the DirectDraw 8-bit screen that table is the whole palette and
 * goes straight to the screen, otherwise the file is loaded as a surface and a 16 x 16 block of
 * its pixels is read over the palette. The transparent colour is stored as RGB, as an A1R5G5B5
 * value and as a value packed for the screen.
 */
#include "gfx/palette.h"

#include <algorithm>
#include <climits>

#include "gfx/draw_engine.h"
#include "gfx/surface_access.h"
#include "gfx/surface_ops.h"
#include "platform/text_encoding.h"
#include "report/log.h"

namespace qm {

namespace {

// Red 1, green 2, blue 3 gives 0x010203; the flags are left out.
uint32_t EntryRgb(const PaletteEntry& entry) {
    return (uint32_t{entry.red} << 16) | (uint32_t{entry.green} << 8) | entry.blue;
}

// Squared RGB distance over all 256 entries; the strict comparison keeps the lowest index among
// ties, and an exact match does not end the search.
uint8_t NearestPaletteIndex(const Palette& palette, uint32_t rgb) {
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < 256; ++i) {
        int dr = int(palette[i].red) - int(RedOf(rgb)), dg = int(palette[i].green) - int(GreenOf(rgb)),
            db = int(palette[i].blue) - int(BlueOf(rgb));
        int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<uint8_t>(best);
}

// The 16-bit screen keeps palette entries as raw channel values of the
// screen's precision; they are packed by shifting alone.
uint32_t PackRawEntry(const ChannelLayout& l, const PaletteEntry& entry) {
    // Each channel is masked before shifting, so a wider value cannot spill into its neighbour's
    // field.
    return ((entry.red & l.redMask) << l.redShift) | ((entry.green & l.greenMask) << l.greenShift) |
           ((entry.blue & l.blueMask) << l.blueShift);
}

void SetTransparentColour(Display& d, uint32_t rgb) {
    d.rgbTransmit = {static_cast<uint8_t>(RedOf(rgb)), static_cast<uint8_t>(GreenOf(rgb)),
                     static_cast<uint8_t>(BlueOf(rgb))};
    // rgbTransmit is set before ArgbTransmit() is read for the 16-bit key.
    d.wTransmit_16 = static_cast<uint16_t>(EncodeArgb(PixelFormat::A1R5G5B5, d.ArgbTransmit()));
}

bool ReadPaletteBlock(Display& d, Palette& palette, const PixelPlane& plane) {
    const ChannelLayout& l = LayoutOf(plane.Format());
    // Entry 16y + x comes from pixel (x, 8 + y): row 8 holds entries 0-15, row 23 entries 240-255.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint32_t pixel = plane.Get(x, 8 + y);
            PaletteEntry& entry = palette[static_cast<size_t>(16 * y + x)];
            if (d.IsDirect3D()) {
                uint32_t argb = DecodeArgb(plane.Format(), pixel);
                if (AlphaOf(argb) == 0) continue;  // the transparent colour keeps the entry
                entry.red = static_cast<uint8_t>(RedOf(argb));
                entry.green = static_cast<uint8_t>(GreenOf(argb));
                entry.blue = static_cast<uint8_t>(BlueOf(argb));
                // Only 32-bit ARGB textures carry their alpha into the entry's flags; other
                // formats keep the old flags.
                if (plane.Format() == PixelFormat::A8R8G8B8) entry.flags = static_cast<uint8_t>(AlphaOf(argb));
            } else if (plane.BytesPerPixel() == 2) {
                entry.red = static_cast<uint8_t>((pixel >> l.redShift) & l.redMask);
                entry.green = static_cast<uint8_t>((pixel >> l.greenShift) & l.greenMask);
                entry.blue = static_cast<uint8_t>((pixel >> l.blueShift) & l.blueMask);
            } else {
                entry = {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                         static_cast<uint8_t>(pixel), static_cast<uint8_t>(pixel >> 24)};
            }
        }
    // The checks that can fail are made by DDSetPalette_UnPal before this is called.
    return true;
}

}  // namespace

uint32_t PalNumToRGB(uint32_t dwPalNum) {
    Display& d = TheDisplay();
    // A bad number is logged and replaced by 0, which keeps the lookup below inside the palette.
    if (dwPalNum > 255) {
        LogTrace("PalNumToRGB(DWORD dwPalNum) Err dwPalNum = %d", static_cast<int>(dwPalNum));
        dwPalNum = 0;
    }
    const PaletteEntry& entry = d.palette[dwPalNum];
    // Number 0 yields 0, alpha 0, and so reads as transparent black; every other entry is made
    // opaque.
    if (d.IsDirect3D()) return dwPalNum == 0 ? 0u : 0xFF000000u | EntryRgb(entry);
    if (d.bitsPerPixel == 8) return dwPalNum;
    // The 16-bit palette already holds raw fields, so they are only shifted into place.
    if (d.bitsPerPixel == 16) return PackRawEntry(LayoutOf(d.screenFormat), entry);
    return EntryRgb(entry);
}

uint32_t PackScreenRgb(uint32_t rgb) {
    const Display& d = TheDisplay();
    // An 8-bit indexed screen gets the nearest entry; every other format gets the colour encoded
    // as opaque.
    if (d.screenFormat == PixelFormat::Index8) return NearestPaletteIndex(d.palette, rgb);
    return EncodeArgb(d.screenFormat, 0xFF000000u | rgb);
}

void DDSetPaletteEntries(const Palette& palette, int first, int count) {
    Display& d = TheDisplay();
    // First 300 becomes 256 with count 0; first 250 with count 20 copies only entries 250-255.
    first = std::clamp(first, 0, 256);
    count = std::clamp(count, 0, 256 - first);
    std::copy_n(palette.begin() + first, count, d.displayPalette.begin() + first);
}

bool DDSetPalette_UnPal(Palette& palette, DDSURFACEDATA* surface) {
    Display& d = TheDisplay();
    // A surface sharing another's texture is read through that surface.
    DDSURFACEDATA* source = SharedSurface(surface);
    const PixelPlane* plane = PlaneOf(source);
    // An Index8 plane is refused like an unreadable one: the block must hold colours, not indices.
    if (!plane || plane->Format() == PixelFormat::Index8) {
        Tracef("DDSetPalette_UnPal Lock Err");
        return false;
    }
    // The block lies at rows 8-23; a smaller image does not hold it.
    if (source->width < 16 || source->height < 24) {
        Tracef("DDSetPalette_UnPal Size Err (%d,%d)", source->width, source->height);
        return false;
    }
    return ReadPaletteBlock(d, palette, *plane);
}

bool DDLoadPaletteFromFile(Palette& palette, const std::string& fileName) {
    Display& d = TheDisplay();
    std::optional<SourceImage> image = LoadSourceImage(d, fileName);
    if (!image) {
        LogTrace("LoadImage Err %s", fileName.c_str());
        return false;
    }
    bool indexed = image->Indexed();
    if (indexed) {
        // At most palette.size() entries; a shorter table leaves the remaining entries as they
        // were.
        size_t entries = std::min<size_t>(image->colourTable.size(), palette.size());
        for (size_t i = 0; i < entries; ++i) {
            uint32_t rgb = image->colourTable[i];
            palette[i] = {static_cast<uint8_t>(RedOf(rgb)), static_cast<uint8_t>(GreenOf(rgb)),
                          static_cast<uint8_t>(BlueOf(rgb)), 255};
        }
    }
    // On the DirectDraw 8-bit screen only an indexed image can give the palette.
    if (!d.IsDirect3D() && d.bitsPerPixel == 8) {
        if (!indexed) {
            LogTrace("DDLoadPaletteFromFile Err %s", fileName.c_str());
            return false;
        }
        // Entries the system keeps for itself are marked reserved.
        for (int i = 0; i < 256; ++i) palette[static_cast<size_t>(i)].flags = (i < 10 || i >= 246) ? 2 : 1;
        DDSetPaletteEntries(palette, 0, 256);
        return true;
    }
    // Every other mode reads the pixel block over the table colours, the file loaded unkeyed into
    // system memory.
    DDSURFACEDATA work;
    if (DDCreateSurfaceFromFile(&work, fileName, false, true, DTMEMORYTYPE_SYSTEM, nullptr, 0, 0, false) != kSurfaceOk)
        return false;
    bool read = DDSetPalette_UnPal(palette, &work);
    // Released whether or not the block was read.
    DDReleaseSurface(&work);
    return read;
}

bool SetTrans(const std::string& fileName) {
    Display& d = TheDisplay();
    std::optional<SourceImage> image = LoadSourceImage(d, fileName);
    if (!image) {
        LogTrace(Utf8ToCp932("%s 作成失敗！").c_str(), fileName.c_str());
        return false;
    }
    // The exact channels of the pixel, whatever the screen's precision:
    // Direct3D keys file textures on them.
    SetTransparentColour(d, image->RgbAt(0, 0));
    // An indexed screen with an indexed image takes the pixel's index as it is; otherwise the
    // pixel's RGB is packed, at 8 bits by nearest palette entry.
    d.screenTransmit = d.screenFormat == PixelFormat::Index8 && image->Indexed() ? image->IndexAt(0, 0)
                                                                                 : PackScreenRgb(image->RgbAt(0, 0));
    Tracef("SetTrans(filename) lpDTCon->wTransmit_16 = (%x)", d.wTransmit_16);
    return true;
}

bool DDSetTransmit(uint8_t red, uint8_t green, uint8_t blue) {
    Display& d = TheDisplay();
    uint32_t rgb = (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
    SetTransparentColour(d, rgb);
    // Packed like the colour of SetTrans, so both calls leave all three forms of the key matching.
    d.screenTransmit = PackScreenRgb(rgb);
    if (d.IsDirect3D()) {
        Tracef("SetTrans lpDTCon->rgbTransmit.rgbtRed = %d,lpDTCon->rgbTransmit.rgbtGreen = %d,"
               "lpDTCon->rgbTransmit.rgbtBlue = %d",
               red, green, blue);
    } else if (d.bitsPerPixel == 16) {
        // At 16 bits the key is still set; the trace adds a notice and the packed key's channel
        // fields.
        const ChannelLayout& l = LayoutOf(d.screenFormat);
        Tracef("%s", Utf8ToCp932("※16bit色で　DDSetTransmit(BYTE cbRed,BYTE cbGreen,BYTE cbBlue)　は未対応！").c_str());
        Tracef("Tr %d RGB32(%d,%d,%d) -> RGB16(%d,%d,%d)", static_cast<int>(d.screenTransmit), red, green, blue,
               static_cast<int>((d.screenTransmit >> l.redShift) & l.redMask),
               static_cast<int>((d.screenTransmit >> l.greenShift) & l.greenMask),
               static_cast<int>((d.screenTransmit >> l.blueShift) & l.blueMask));
    }
    return true;
}

}  // namespace qm
