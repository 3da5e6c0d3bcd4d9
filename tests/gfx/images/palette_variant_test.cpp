/*
 * Tests PaletteVariant, which rebuilds the designer's entries 16-207 of a loaded palette in groups
 * of 16. Also tests ReadBlendTable, which accepts a mixing table of exactly kBlendTableBytes, and
 * LoadPaletteVariant, which loads a numbered variant and its table onto the display. The variant
 * tests use NumberedPalette so that SourceOf can tell from a colour which entry it came from.
 */
#include "gfx/images/palette_variant.h"

#include <gtest/gtest.h>

#include "data/file_tree.h"
#include "gfx/gfx_fixture.h"
#include "gfx/palette.h"

namespace qm::test {
namespace {

// Entry i has red i: a colour tells which entry it came from.
Palette NumberedPalette() {
    Palette palette{};
    for (int i = 0; i < 256; ++i) palette[static_cast<size_t>(i)] = {uint8_t(i), 0, 0, 1};
    return palette;
}

int SourceOf(const Palette& palette, int entry) { return palette[static_cast<size_t>(entry)].red; }

TEST(PaletteVariantTest, VariantsTurnOrRepeatTheDesignersColours) {
    const Palette loaded = NumberedPalette();
    struct Case {
        int variant;
        int entry;
        int from;
    };
    // Variants 0-11 rotate the twelve groups, so entry e takes 16 + ((e - 16) + 16 × variant) %
    // 192. Under variant 3, entry 160 (offset 144 + 48 = 192) wraps round to take entry 16.
    // Variants 12-15 repeat the one group starting at 16 × variant: 12 gives 192 and 15 gives
    // 240-255.
    const Case cases[] = {
        {0, 16, 16},   {0, 207, 207},  {3, 16, 64},    {3, 160, 16},  {3, 207, 63},  {11, 16, 192},
        {11, 32, 16},  {13, 16, 208},  {13, 47, 223},  {13, 200, 216}, {12, 16, 192}, {15, 31, 255},
        // Groups past the palette's end repeat its last group.
        {16, 16, 240}, {23, 207, 255}, {99, 20, 244},   {-4, 16, 16},
        // The entries around the designer's colours never move.
        {3, 15, 15},   {13, 208, 208}, {20, 255, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SourceOf(PaletteVariant(loaded, c.variant), c.entry), c.from)
            << "variant " << c.variant << " entry " << c.entry;
}

TEST(PaletteVariantTest, EveryGroupOfVariant13CopiesEntries208To223) {
    const Palette variant = PaletteVariant(NumberedPalette(), 13);
    // Entry 47 is offset 31 from 16, and 31 % 16 = 15, so it takes entry 223.
    for (int entry = 16; entry <= 207; ++entry) EXPECT_EQ(SourceOf(variant, entry), 208 + (entry - 16) % 16);
}

TEST(PaletteVariantTest, ABlendingTableOfTheWrongSizeIsRefused) {
    // The folder is named by process id so concurrent runs do not share it.
    const auto folder = std::filesystem::temp_directory_path() / ("qm_blend_" + std::to_string(::getpid()));
    // One byte short, one byte over and an empty file are each refused.
    for (size_t size : {kBlendTableBytes - 1, kBlendTableBytes + 1, size_t{0}}) {
        MakeFile(folder / "hbt.dat", std::string(size, '\7'));
        EXPECT_FALSE(ReadBlendTable(folder / "hbt.dat")) << size;
    }
    std::string bytes(kBlendTableBytes, '\0');
    // The byte at 3 × 256 + 200 is what Mix(3, 200) reads back, so the first argument selects a
    // row of 256.
    bytes[3 * 256 + 200] = 42;
    MakeFile(folder / "hbt.dat", bytes);
    auto table = ReadBlendTable(folder / "hbt.dat");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Mix(3, 200), 42);
    // A file that does not exist gives an empty result.
    EXPECT_FALSE(ReadBlendTable(folder / "missing.dat"));
    std::filesystem::remove_all(folder);
}

class PaletteVariantDisplayTest : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        std::vector<uint32_t> colours;
        // i << 16 puts i in the red byte of 0xRRGGBB, so colour-table entry i has red i, like
        // NumberedPalette.
        for (int i = 0; i < 256; ++i) colours.push_back(uint32_t(i) << 16);
        images["bmp\\plt\\Palette.bmp"] = MakeIndexedImage(16, 24, colours, [](int x, int y) { return 16 * y + x; });
    }
};

TEST_F(PaletteVariantDisplayTest, TheEightBitDisplayShowsTheVariantAndKeepsItsTable) {
    // Every byte of the variant 3 table is 5, so any Mix reads 5.
    MakeFile("bmp/hbt/hbt03.dat", std::string(kBlendTableBytes, '\5'));
    Init(false, 8, false);
    ASSERT_TRUE(LoadPaletteVariant(3));
    EXPECT_EQ(TheBlendTable().Mix(1, 2), 5);
    // The loaded, working and displayed palettes all show variant 3: entry 16 comes from 64, entry
    // 160 from 16.
    EXPECT_EQ(SourceOf(D().loadedPalette, 16), 64);
    EXPECT_EQ(SourceOf(D().palette, 160), 16);
    EXPECT_EQ(SourceOf(D().displayPalette, 16), 64);
    // Designer entries are marked 1.
    EXPECT_EQ(D().loadedPalette[16].flags, 1);
    EXPECT_EQ(D().loadedPalette[5].flags, 2) << "the system's own entries stay marked";
}

TEST_F(PaletteVariantDisplayTest, AMissingTableEndsWithItsNameAndOtherDisplaysIgnoreVariants) {
    Init(false, 8, false);
    EXPECT_FALSE(LoadPaletteVariant(5));
    ASSERT_EQ(port.boxes.size(), 1u);
    // The box names the table's path, with the variant number in two digits (05), followed by a
    // fixed failure text.
    EXPECT_EQ(port.boxes[0].textUtf8, "bmp\\hbt\\hbt05.dat の読み込みに失敗！");
    DDRelease();
    for (bool direct3D : {false, true}) {
        Init(direct3D, 32);
        const Palette before = D().palette;
        // At 32 bits the variant is ignored in both back ends and reported as success, with the
        // palette unchanged and no further box.
        EXPECT_TRUE(LoadPaletteVariant(5));
        EXPECT_EQ(D().palette, before);
        DDRelease();
    }
    EXPECT_EQ(port.boxes.size(), 1u);
}

}  // namespace
}  // namespace qm::test
