/*
 * Checks ExpandMessageText, which replaces # escapes in CP932 message text with the value of a
 * common (C) or stage (S) variable taken from a MessageVariables store. An escape can carry a
 * width after "_" and a Z (zero-fill) or P (sign) flag. FakeVariables answers from two maps and
 * records every stage lookup.
 */
#include <gtest/gtest.h>

#include <map>

#include "gfx/message_escapes.h"
#include "platform/text_encoding.h"

namespace qm::test {
namespace {

class FakeVariables : public MessageVariables {
public:
    // Numbers that are not in the map read as 0.
    int32_t Common(int number) const override { return Read(common, number); }
    int32_t Stage(int number) const override {
        // Stage is const, so the list of asked numbers is mutable; it records each number in the
        // order asked.
        stageAsked.push_back(number);
        return Read(stage, number);
    }

    std::map<int, int32_t> common{{3, 42}, {4, 0}, {1000, 999999}};
    std::map<int, int32_t> stage{{1, -7}};
    mutable std::vector<int> stageAsked;

private:
    static int32_t Read(const std::map<int, int32_t>& values, int number) {
        auto found = values.find(number);
        return found == values.end() ? 0 : found->second;
    }
};

// Worked examples: "#C3_5Z" pads 42 to five digits with zeros, giving "00042", and P puts a "+"
// before the padding. Lower-case kinds and flags act the same. A "." ends the number and is
// consumed, so "#C3.." keeps one dot, and "##" gives a literal "#".
TEST(MessageEscapes, ExpandTheEscapeTable) {
    const struct {
        const char* text;
        const char* expanded;
    } cases[] = {
        {"#C3", "42"},
        {"#C3_5", "   42"},
        {"#C3_5Z", "00042"},
        {"#C3_5P", "+   42"},
        {"#S1.", "-7"},
        {"#S1_3Z", "-007"},
        {"#s1_3", "-  7"},
        {"#c3_1", "42"},
        {"#C4", "0"},
        {"#C4_3", "  0"},
        {"#C4_3p", "+  0"},
        {"#C1000", "999999"},
        {"#C3..", "42."},
        {"a#C3b", "a42b"},
        {"##C3", "#42"},
        {"#C3#C4", "420"},
        // Left as written: no variable 0 or 1001, no kind, nothing after "#".
        {"#C0", "#C0"},
        {"#C1001", "#C1001"},
        {"#C0.", "#C0."},
        {"#3", "#3"},
        {"x#", "x#"},
        {"値は#C3です", "値は42です"},
    };
    FakeVariables variables;
    for (const auto& c : cases)
        EXPECT_EQ(Cp932ToUtf8(ExpandMessageText(Utf8ToCp932(c.text), variables)), c.expanded) << c.text;
}

// Numbers longer than any variable or screen line stop growing: no
// overflow and no giant text.
TEST(MessageEscapes, HugeNumbersAndWidthsSaturate) {
    FakeVariables variables;
    // A variable number this long is not a variable, so the escape stays as written.
    EXPECT_EQ(ExpandMessageText("#C99999999999999999999999", variables), "#C99999999999999999999999");
    // The huge width is capped: the result is 255 characters that end in the zero-filled value.
    const std::string wide = ExpandMessageText("#C3_99999999999999999999Z", variables);
    EXPECT_EQ(wide.size(), 255u);
    EXPECT_EQ(wide.substr(250), "00042");
    // A width of 2^32 + 42 would become 42 if it wrapped at 32 bits; here it is capped at 255
    // instead.
    EXPECT_EQ(ExpandMessageText("#C3_4294967338", variables).size(), 255u);
}

// Stage variable 1000 lies outside the stage's 1000; the store answers for
// its own bounds.
TEST(MessageEscapes, StageVariableNumbersGoToTheStoreAsWritten) {
    FakeVariables variables;
    // Both numbers reach Stage unchanged, 1000 included.
    ExpandMessageText("#S1000 #S999", variables);
    EXPECT_EQ(variables.stageAsked, (std::vector<int>{1000, 999}));
}

}  // namespace
}  // namespace qm::test
