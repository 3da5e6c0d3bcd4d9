#include "gfx/clip.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace qm {

namespace {

// `part` of `whole` pixels on one side, as pixels of the other side.
int Scale(int part, int other, int whole) {
    return static_cast<int>(static_cast<int64_t>(part) * other / whole);
}

// One axis of a copy. The source run covers [low, low + count); a forward
// run starts sampling at low, a backward run at low + count - 1, so a cut
// at the low end of a backward run shortens the destination at its far end.
bool ClipAxis(int& position, int& length, int& srcPosition, int& srcLength, int limit, int srcLimit) {
    if (length <= 0 || srcLength == 0) return false;
    bool forward = srcLength > 0;
    int count = std::abs(srcLength);
    int low = forward ? srcPosition : srcPosition - count;

    auto cutDestinationStart = [&](int pixels) {
        position += pixels;
        length -= pixels;
    };
    auto cutDestinationEnd = [&](int pixels) { length -= pixels; };

    if (low < 0) {
        int cut = std::min(-low, count);
        int destinationCut = Scale(cut, length, count);
        forward ? cutDestinationStart(destinationCut) : cutDestinationEnd(destinationCut);
        low += cut;
        count -= cut;
    }
    if (count > 0 && low + count > srcLimit) {
        int cut = std::min(low + count - srcLimit, count);
        int destinationCut = Scale(cut, length, count);
        forward ? cutDestinationEnd(destinationCut) : cutDestinationStart(destinationCut);
        count -= cut;
    }
    if (count <= 0 || length <= 0) return false;

    if (position < 0) {
        int cut = std::min(-position, length);
        int sourceCut = Scale(cut, count, length);
        position = 0;
        length -= cut;
        count -= sourceCut;
        if (forward) low += sourceCut;
    }
    if (length > 0 && position + length > limit) {
        int cut = std::min(position + length - limit, length);
        int sourceCut = Scale(cut, count, length);
        length -= cut;
        count -= sourceCut;
        if (!forward) low += sourceCut;
    }
    if (count <= 0 || length <= 0) return false;

    srcPosition = forward ? low : low + count;
    srcLength = forward ? count : -count;
    return true;
}

}  // namespace

bool ClipCopy(CopyRects& r, int targetWidth, int targetHeight, int sourceWidth, int sourceHeight) {
    return ClipAxis(r.x, r.width, r.srcX, r.srcWidth, targetWidth, sourceWidth) &&
           ClipAxis(r.y, r.height, r.srcY, r.srcHeight, targetHeight, sourceHeight);
}

bool ClipRect(int& x, int& y, int& width, int& height, int surfaceWidth, int surfaceHeight) {
    int left = std::max(x, 0), top = std::max(y, 0);
    int right = static_cast<int>(std::min<int64_t>(int64_t{x} + width, surfaceWidth));
    int bottom = static_cast<int>(std::min<int64_t>(int64_t{y} + height, surfaceHeight));
    if (width <= 0 || height <= 0 || right <= left || bottom <= top) return false;
    x = left;
    y = top;
    width = right - left;
    height = bottom - top;
    return true;
}

}  // namespace qm
