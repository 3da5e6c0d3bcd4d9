#include "gfx/bitmap_rle.h"

namespace qm {

namespace {

// Second bytes of an escape (a pair whose count is 0).
constexpr uint8_t kEndOfLine = 0;
constexpr uint8_t kEndOfBitmap = 1;
constexpr uint8_t kDelta = 2;

// Where the next pixel goes. Runs and moves past the right or the top edge
// are clipped, not refused: encoders that overshoot draw nothing there.
class RunCursor {
public:
    RunCursor(int width, int height, std::vector<uint8_t>& indices)
        : width_(width), height_(height), indices_(indices) {}

    void Put(uint8_t index) {
        if (x_ < width_ && y_ < height_)
            indices_[static_cast<size_t>(height_ - 1 - y_) * static_cast<size_t>(width_) + static_cast<size_t>(x_)] =
                index;
        ++x_;
    }
    void NextLine() {
        x_ = 0;
        ++y_;
    }
    void Move(int right, int up) {
        x_ += right;
        y_ += up;
    }
    bool PastLastRow() const { return y_ >= height_; }

private:
    // Wide enough that no run or move of a bounded input can overflow.
    int64_t x_ = 0;
    int64_t y_ = 0;  // rows counted from the bottom, as stored
    int64_t width_;
    int64_t height_;
    std::vector<uint8_t>& indices_;
};

}  // namespace

bool ExpandRunLengths(std::span<const uint8_t> data, int bitsPerPixel, int width, int height,
                      std::vector<uint8_t>& indices, std::string& error) {
    const bool fourBits = bitsPerPixel == 4;
    // The n-th pixel of a two-pixel byte of RLE4: high nibble first.
    auto pixelOf = [fourBits](uint8_t byte, size_t n) -> uint8_t {
        if (!fourBits) return byte;
        return n % 2 == 0 ? byte >> 4 : byte & 0x0F;
    };
    indices.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    RunCursor cursor(width, height, indices);
    size_t at = 0;
    // Nothing after the last row can be drawn, so a missing end mark there
    // costs nothing.
    while (!cursor.PastLastRow()) {
        if (data.size() - at < 2) {
            error = "compressed pixel data ends before the end-of-bitmap mark";
            return false;
        }
        const uint8_t count = data[at];
        const uint8_t value = data[at + 1];
        at += 2;
        if (count > 0) {
            for (size_t n = 0; n < count; ++n) cursor.Put(pixelOf(value, n));
            continue;
        }
        if (value == kEndOfBitmap) return true;
        if (value == kEndOfLine) {
            cursor.NextLine();
        } else if (value == kDelta) {
            if (data.size() - at < 2) {
                error = "compressed pixel data ends inside a move";
                return false;
            }
            cursor.Move(data[at], data[at + 1]);
            at += 2;
        } else {
            // A literal run of `value` pixels, its bytes padded to an even
            // count.
            const size_t bytes = fourBits ? (value + 1u) / 2 : value;
            if (data.size() - at < bytes) {
                error = "compressed pixel data ends inside a literal run";
                return false;
            }
            for (size_t n = 0; n < value; ++n) cursor.Put(pixelOf(data[at + (fourBits ? n / 2 : n)], n));
            at += bytes + bytes % 2;
            if (at > data.size()) at = data.size();
        }
    }
    return true;
}

}  // namespace qm
