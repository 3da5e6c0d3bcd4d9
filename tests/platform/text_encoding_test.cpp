#include "platform/text_encoding.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

struct Pair {
    const char* cp932;
    const char* utf8;
};

// Mappings both ways. The wave dash and the circled digit differ between
// CP932 and plain Shift-JIS, so they show the right table is in use.
TEST(TextEncoding, ConvertsValidTextBothWays) {
    const Pair cases[] = {
        {"", ""},
        {"App : ver 877", "App : ver 877"},
        {"data\\stg4", "data\\stg4"},
        {"\x83\x47\x83\x89\x81\x5B", "エラー"},
        {"\xB1\xB2", "ｱｲ"},
        {"\x81\x60", "～"},
        {"\x87\x40", "①"},
        {"\x83\x81\x83\x82\x83\x8A\x82\xAA\x95\x73\x91\xAB\x82\xB5\x82\xC4\x82\xA2\x82\xDC\x82\xB7\x81\x49",
         "メモリが不足しています！"},
    };
    for (const Pair& pair : cases) {
        EXPECT_EQ(Cp932ToUtf8(pair.cp932), pair.utf8) << pair.utf8;
        EXPECT_EQ(Utf8ToCp932(pair.utf8), pair.cp932) << pair.utf8;
    }
}

TEST(TextEncoding, InvalidCp932BytesBecomeReplacementCharacters) {
    const Pair cases[] = {
        {"a\x80z", "a\xEF\xBF\xBDz"},
        {"\xFF", "\xEF\xBF\xBD"},
        // A lead byte without a proper trail byte does not eat the next
        // character, and one cut off at the end is replaced too.
        {"\x81 x", "\xEF\xBF\xBD x"},
        {"ab\x83", "ab\xEF\xBF\xBD"},
    };
    for (const Pair& pair : cases) EXPECT_EQ(Cp932ToUtf8(pair.cp932), pair.utf8) << pair.cp932;
}

TEST(TextEncoding, UnmappableOrMalformedUtf8BecomesOneQuestionMarkPerCharacter) {
    const Pair cases[] = {
        {"A?B", "A\xF0\x9F\x98\x80" "B"},  // emoji
        {"?\x82\xA0", "€あ"},
        {"x?y", "x\xC3y"},    // lead byte without its continuation
        {"x?", "x\xE3\x81"},  // cut off at the end
    };
    for (const Pair& pair : cases) EXPECT_EQ(Utf8ToCp932(pair.utf8), pair.cp932) << pair.utf8;
}

TEST(TextEncoding, LongTextConvertsWhole) {
    std::string utf8;
    for (int i = 0; i < 2000; ++i) utf8 += "ステージ";
    std::string cp932 = Utf8ToCp932(utf8);
    EXPECT_EQ(cp932.size(), 2000u * 8);
    EXPECT_EQ(Cp932ToUtf8(cp932), utf8);
}

}  // namespace
}  // namespace qm
