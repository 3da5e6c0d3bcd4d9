// A finished picture as the port shows it: 640 x 480, 0x00RRGGBB per pixel.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qm {

struct FrameImage {
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kWidth * kHeight, 0);

    uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * kWidth + x]; }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * kWidth + x]; }
};

// FNV-1a over the pixels: golden-frame tests compare this.
uint64_t FrameHash(const FrameImage& frame);
// Write RGB PNGs; false (and no partial file left) on failure. `rgb` holds
// width x height pixels of three bytes, row by row from the top.
bool WritePng(const FrameImage& frame, const std::string& path);
bool WriteRgbPng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgb);

}  // namespace qm
