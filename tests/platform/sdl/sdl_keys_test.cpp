/*
 * Checks the SDL key tables. VirtualKeyFromScancode maps one scancode to a virtual key, or to 0
 * when there is none. VirtualKeyState turns SDL's array of held scancodes into a held flag per
 * virtual key, setting both the side-specific modifier and the generic one.
 */
#include "platform/sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/virtual_keys.h"

namespace qm {
namespace {

// SDL scancodes are USB HID usage ids; the tests name them by number so that
// they need no SDL header.
enum Usb : int {
    // Letters are consecutive usage ids from A = 4, so Z = 29; the digit row runs 1 to 9 and then
    // 0, so Digit0 = 39 comes after Digit1 = 30.
    kA = 4, kC = 6, kD = 7, kF = 9, kS = 22, kV = 25, kX = 27, kZ = 29,
    kDigit1 = 30, kDigit0 = 39, kEscape = 41, kSpace = 44,
    // F1 to F12 are consecutive (58 to 69) and map to 112 to 123, so checking the ends covers the
    // range.
    kF1 = 58, kF2 = 59, kF3 = 60, kF12 = 69,
    kRight = 79, kLeft = 80, kDown = 81, kUp = 82,
    // The keypad also lists 1 to 9 and then 0; it maps onto 0x60 plus the digit, so Keypad1 gives
    // 0x61 and Keypad0 gives 0x60.
    kKeypad1 = 89, kKeypad0 = 98,
    kLCtrl = 224, kLShift = 225, kLAlt = 226, kRCtrl = 228, kRShift = 229, kRAlt = 230,
};

TEST(SdlKeys, GameKeysMapToTheirVirtualKeys) {
    struct Case {
        int scancode;
        int virtualKey;
    };
    // The default key layout, the fixed keys, and the ends of the ranges the
    // table fills by arithmetic.
    const Case cases[] = {
        {kLeft, 37}, {kRight, 39}, {kUp, 38},   {kDown, 40},  {kZ, 90},      {kX, 88},
        {kC, 67},    {kV, 86},     {kA, 65},    {kS, 83},     {kD, 68},      {kF, 70},
        {kEscape, 27}, {kSpace, 32}, {kF1, 112}, {kF2, 113}, {kF3, 114},    {kF12, 123},
        {kDigit1, '1'}, {kDigit0, '0'}, {kKeypad1, 0x61}, {kKeypad0, 0x60},
    };
    // Letters map to their uppercase ASCII codes and digits to '0' to '9', regardless of where
    // each sits in the scancode order.
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyFromScancode(c.scancode), c.virtualKey) << "scancode " << c.scancode;
}

TEST(SdlKeys, ScancodesWithoutVirtualKeyGiveZero) {
    // A negative scancode, zero, and one far past the table all give 0 rather than reading out of
    // range.
    for (int scancode : {-1, 0, 100000}) EXPECT_EQ(VirtualKeyFromScancode(scancode), 0) << scancode;
}

TEST(SdlKeys, EitherSideHoldsTheGenericModifier) {
    struct Case {
        int side;
        uint8_t sideKey;
        uint8_t genericKey;
    };
    const Case cases[] = {
        {kLShift, vk::kLShift, vk::kShift},     {kRShift, vk::kRShift, vk::kShift},
        {kLCtrl, vk::kLControl, vk::kControl},  {kRCtrl, vk::kRControl, vk::kControl},
        {kLAlt, vk::kLMenu, vk::kMenu},         {kRAlt, vk::kRMenu, vk::kMenu},
    };
    for (const Case& c : cases) {
        // 512 entries are enough to cover every scancode used here, and all are zero except the
        // one under test.
        std::vector<uint8_t> scancodes(512, 0);
        scancodes[c.side] = 1;
        const auto held = VirtualKeyState(scancodes.data(), static_cast<int>(scancodes.size()));
        EXPECT_TRUE(held[c.sideKey]) << "scancode " << c.side;
        EXPECT_TRUE(held[c.genericKey]) << "scancode " << c.side;
        // Exactly two flags are set, the side key and the generic key, so one held modifier sets
        // nothing else.
        EXPECT_EQ(std::count(held.begin(), held.end(), true), 2) << "scancode " << c.side;
    }
}

TEST(SdlKeys, HeldKeysAreReportedByVirtualKey) {
    std::vector<uint8_t> scancodes(512, 0);
    scancodes[kLeft] = 1;
    scancodes[kZ] = 1;
    const auto held = VirtualKeyState(scancodes.data(), static_cast<int>(scancodes.size()));
    EXPECT_TRUE(held[vk::kLeft]);
    EXPECT_TRUE(held[vk::Letter('Z')]);
    EXPECT_FALSE(held[vk::kRight]);
    // With no modifier held, Shift stays clear, and Right stays clear although Left is held.
    EXPECT_FALSE(held[vk::kShift]);
}

}  // namespace
}  // namespace qm
