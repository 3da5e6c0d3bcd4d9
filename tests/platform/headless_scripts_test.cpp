/*
 * Checks the two text scripts that drive a headless run and the port that reads them. InputScript
 * turns lines of a frame number or inclusive range, followed by key and joystick names, into
 * per-frame key states and joystick readings. AnswerScript turns a list of answers into replies
 * for message boxes, choices, file dialogs and text entries, using one answer per dialog in order.
 * Parse signals failure by returning an empty result and writing an error that names the line. The
 * last test hands an AnswerScript to HeadlessPort and checks that file names pass through
 * unchanged and entered text is cut to a count of characters.
 */
#include <gtest/gtest.h>

#include "platform/headless/answer_script.h"
#include "platform/headless/headless_port.h"
#include "platform/headless/input_script.h"
#include "platform/text_encoding.h"
#include "platform/virtual_keys.h"

namespace qm {
namespace {

TEST(InputScript, HoldsKeysOverFrameRanges) {
    std::string error;
    // The script mixes a whole-line comment, a range, and one frame naming several keys, including
    // keys given as decimal and hex numbers; text after "#" on a line is ignored.
    auto script = InputScript::Parse("# hold right, then tap Z\n"
                                     "1-10 Right\n"
                                     "5 z vk27 vk0x70   # escape and F1 by number\n",
                                     error);
    ASSERT_TRUE(script) << error;
    EXPECT_TRUE(script->KeysAt(1)[vk::kRight]);
    EXPECT_TRUE(script->KeysAt(10)[vk::kRight]);
    // The range end is inclusive: frame 10 still holds Right and frame 11 does not.
    EXPECT_FALSE(script->KeysAt(11)[vk::kRight]);
    auto five = script->KeysAt(5);
    // Frame 5 gets its own keys plus Right from the overlapping range; lowercase "z" maps to the
    // letter Z, vk27 to Escape and vk0x70 to F1.
    EXPECT_TRUE(five[vk::Letter('Z')] && five[vk::kEscape] && five[vk::kF1] && five[vk::kRight]);
    EXPECT_FALSE(script->KeysAt(6)[vk::Letter('Z')]);
}

TEST(InputScript, JoysticksAreAttachedWhenNamed) {
    std::string error;
    // Only joystick 1 is named, so only it is attached; frame 4 gathers left and b2 from the range
    // and up from the second line.
    auto script = InputScript::Parse("3-4 joy1.left joy1.b2\n4 joy1.up\n", error);
    ASSERT_TRUE(script) << error;
    EXPECT_FALSE(script->JoystickAttached(0));
    EXPECT_TRUE(script->JoystickAttached(1));
    JoyInfo idle = script->JoystickAt(1, 1);
    // An attached stick with nothing held reads 32767 on its axis and no buttons.
    EXPECT_EQ(idle.x, 32767u);
    EXPECT_EQ(idle.buttons, 0u);
    JoyInfo held = script->JoystickAt(1, 4);
    EXPECT_EQ(held.x, 0u);
    EXPECT_EQ(held.y, 0u);
    // Left and up drive both axes to 0, and b2 shows up as a buttons value of 2.
    EXPECT_EQ(held.buttons, 2u);
}

TEST(InputScript, BadLinesAreNamed) {
    for (const char* text : {"0 Left\n", "5-3 Left\n", "x Left\n", "1 Hyper\n", "1 joy8.left\n",
                             "1 joy0.b33\n", "1 vk256\n"}) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(text, error)) << text;
        EXPECT_NE(error.find("line 1"), std::string::npos) << text;
    }
}

TEST(AnswerScript, AnswersInOrderThenDefaults) {
    std::string error;
    // The comment line is skipped, and "OK" shows that answers are matched without regard to case.
    auto script = AnswerScript::Parse("no\n# comment\nOK\nyes\n", error);
    ASSERT_TRUE(script) << error;
    std::string note;
    EXPECT_EQ(script->NextBoxAnswer(BoxButtons::YesNo, note), BoxAnswer::No);
    EXPECT_EQ(script->NextBoxAnswer(BoxButtons::Ok, note), BoxAnswer::Ok);
    // "yes" does not fit an OK box: the default button, with a note.
    EXPECT_EQ(script->NextBoxAnswer(BoxButtons::Ok, note), BoxAnswer::Ok);
    EXPECT_FALSE(note.empty());
    // All three answers are used up, so a Yes/No box falls back to Yes.
    EXPECT_EQ(script->NextBoxAnswer(BoxButtons::YesNo, note), BoxAnswer::Yes);
    // A word that is no known answer makes the whole parse fail.
    EXPECT_FALSE(AnswerScript::Parse("maybe\n", error));
}

TEST(AnswerScript, ChoicesCountButtonsFromOneAndSetTheCheckBox) {
    std::string error;
    // "choice N" counts buttons from 1 and is returned counted from 0; "check" ticks the check
    // box, and a choice without it clears the box.
    auto script = AnswerScript::Parse("choice 2 check\nCHOICE 1\ncancel\nchoice 4\nyes\n", error);
    ASSERT_TRUE(script) << error;
    std::string note;
    bool checked = false;
    EXPECT_EQ(script->NextChoice(3, checked, note), 1);
    EXPECT_TRUE(checked);
    EXPECT_EQ(script->NextChoice(3, checked, note), 0);
    EXPECT_FALSE(checked);
    // "cancel" answers a choice with -1 and leaves no note.
    EXPECT_EQ(script->NextChoice(3, checked, note), -1);
    EXPECT_TRUE(note.empty());
    // Beyond the buttons, or a box's answer: the first button, with a note.
    EXPECT_EQ(script->NextChoice(3, checked, note), 0);
    EXPECT_NE(note.find("choice 4"), std::string::npos);
    note.clear();
    // "yes" is a box answer, so the choice falls back to the first button with a note.
    EXPECT_EQ(script->NextChoice(3, checked, note), 0);
    EXPECT_FALSE(note.empty());
    // Out of answers: the first button, the check box as it was.
    checked = true;
    EXPECT_EQ(script->NextChoice(3, checked, note), 0);
    EXPECT_TRUE(checked);

    for (const char* bad : {"choice\n", "choice 0\n", "choice x\n", "choice 1 tick\n", "choice 1 check 2\n"}) {
        EXPECT_FALSE(AnswerScript::Parse(bad, error)) << bad;
        EXPECT_NE(error.find("line 1"), std::string::npos) << bad;
    }
    // A choice does not answer a box.
    auto boxScript = AnswerScript::Parse("choice 1\n", error);
    // A choice given to a Yes/No box falls back to Yes with a "does not fit" note.
    EXPECT_EQ(boxScript->NextBoxAnswer(BoxButtons::YesNo, note), BoxAnswer::Yes);
    EXPECT_NE(note.find("does not fit"), std::string::npos);
}

TEST(AnswerScript, FileAndTextDialogsTakeTheRestOfTheLine) {
    std::string error;
    // "file" and "text" take the rest of the line, minus any trailing comment, and "text" with
    // nothing after it is an empty entry.
    auto script = AnswerScript::Parse(
        "file s01.stg4_000  # the first stage\ntext ゆき\ncancel\nok\ntext\nyes\nfile a b.stg4_000\n", error);
    ASSERT_TRUE(script) << error;
    std::string note;
    EXPECT_EQ(script->NextFile(note), "s01.stg4_000");
    EXPECT_EQ(script->NextText("aaa", note), "ゆき");
    // "cancel" gives no text, and "ok" returns the text already in the field.
    EXPECT_EQ(script->NextText("aaa", note), std::nullopt) << "cancel";
    EXPECT_EQ(script->NextText("aaa", note), "aaa") << "ok keeps the text";
    EXPECT_EQ(script->NextText("aaa", note), "") << "an empty text";
    EXPECT_TRUE(note.empty());
    // The "yes" is used up here: the file dialog is cancelled and a note is left.
    EXPECT_EQ(script->NextFile(note), std::nullopt) << "a box's answer cancels a file dialog";
    EXPECT_NE(note.find("does not fit"), std::string::npos);
    EXPECT_EQ(script->NextFile(note), "a b.stg4_000") << "a name may hold spaces";
    note.clear();
    // Out of answers: a file dialog is cancelled, a text entry keeps its text.
    EXPECT_EQ(script->NextFile(note), std::nullopt);
    EXPECT_EQ(script->NextText("bob", note), "bob");
    // "file" with no name fails, and the error shows the expected form.
    EXPECT_FALSE(AnswerScript::Parse("file\n", error));
    EXPECT_NE(error.find("file NAME"), std::string::npos);
}

TEST(HeadlessPort, DialogsAnswerFromTheScriptAndTextsKeepToTheirLength) {
    std::string error;
    auto answers = AnswerScript::Parse("file gone.stg4_000\ntext abcdef\ntext ゆきだるま\n", error);
    ASSERT_TRUE(answers) << error;
    // An empty InputScript is enough here, because only dialogs are exercised.
    HeadlessPort port(InputScript(), std::move(*answers));
    // The scripted name is returned even though it is not among the offered files.
    EXPECT_EQ(port.ChooseFile("t", {"s01.stg4_000"}, [] {}), "gone.stg4_000") << "handed on even when not listed";
    // The scripted text is cut to the requested count of 3.
    EXPECT_EQ(port.EnterText("t", "l", "aaa", 3, [] {}), "abc");
    // The count is in UTF-8 characters, not bytes: 3 of "ゆきだるま" keeps "ゆきだ".
    EXPECT_EQ(port.EnterText("t", "l", "aaa", 3, [] {}), "ゆきだ");
    EXPECT_EQ(FirstUtf8Characters("aé", 5), "aé");
    // Asking for 1 character of "éa" keeps the two-byte é whole rather than splitting it.
    EXPECT_EQ(FirstUtf8Characters("éa", 1), "é");
}

}  // namespace
}  // namespace qm
