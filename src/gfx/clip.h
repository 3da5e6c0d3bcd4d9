// Clipping of copies and fills against their surfaces, done before any
// drawing by both back ends.
#pragma once

namespace qm {

// A copy: the destination rectangle and the source run. A negative source
// width or height runs leftwards or upwards from srcX or srcY.
struct CopyRects {
    int x = 0, y = 0, width = 0, height = 0;
    int srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;
};

// Clips the source run to the source surface, then the destination to the
// destination surface. A cut on one side is carried to the other through
// the scale factor, rounded down, so an unscaled copy keeps every pixel
// where it would have landed. False when nothing is left.
bool ClipCopy(CopyRects& rects, int targetWidth, int targetHeight, int sourceWidth, int sourceHeight);
// Clips a rectangle to a surface; false when nothing is left.
bool ClipRect(int& x, int& y, int& width, int& height, int surfaceWidth, int surfaceHeight);

}  // namespace qm
