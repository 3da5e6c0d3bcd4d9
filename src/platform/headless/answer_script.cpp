/*
 * Turns an answer script into a queue of Answer records, checking only each line's own form,
 * because which dialog comes next is not known until run time. Each Next call takes exactly one
 * answer off the front while any are left, even one that does not fit. A misfit is named in `note`
 * and the dialog's default is used, so a run never stops on a wrong answer.
 */
#include "platform/headless/answer_script.h"

#include <algorithm>
#include <sstream>

namespace qm {

namespace {
std::string Lower(std::string word) {
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return word;
}

// "choice N [check]" after its first word; false when the rest is wrong.
bool ParseChoice(std::istringstream& words, size_t& choice, bool& check) {
    std::string number, extra;
    // The number must be all digits and at most four of them, so stoul cannot throw or overflow;
    // "choice" with no number, or with "2x", fails here.
    if (!(words >> number) || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 4)
        return false;
    choice = std::stoul(number);
    if (choice == 0) return false;
    if (words >> extra) {
        if (Lower(extra) != "check") return false;
        check = true;
    }
    // Nothing may follow: "choice 2 check" gives 2 with the box ticked, but "choice 2 check now"
    // is rejected.
    return !(words >> extra);
}

// The rest of the line after its first word, without the spaces around it.
std::string RestOfLine(std::istringstream& words) {
    std::string rest;
    std::getline(words, rest);
    const size_t first = rest.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    // A trailing '\r' is trimmed as well, so files with CRLF line ends give the same names.
    const size_t last = rest.find_last_not_of(" \t\r");
    return rest.substr(first, last - first + 1);
}
}  // namespace

std::optional<AnswerScript> AnswerScript::Parse(const std::string& text, std::string& error) {
    AnswerScript script;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Everything from the first '#' is cut before splitting, so a file name or text cannot
        // contain '#'. Blank and comment-only lines are skipped but still counted, so error
        // messages name the line as it appears in the file.
        std::istringstream words(line.substr(0, line.find('#')));
        Answer answer;
        if (!(words >> answer.word)) continue;
        // Only the first word is lowered ("OK" works like "ok"); file names and texts keep their
        // case.
        answer.word = Lower(answer.word);
        const std::string where = "line " + std::to_string(number) + ": ";
        if (answer.word == "choice") {
            if (!ParseChoice(words, answer.choice, answer.check)) {
                error = where + "expected \"choice N\" or \"choice N check\" with N from 1";
                return std::nullopt;
            }
        } else if (answer.word == "file" || answer.word == "text") {
            // "text" may be empty, meaning nothing typed; a "file" needs a name.
            answer.text = RestOfLine(words);
            if (answer.word == "file" && answer.text.empty()) {
                error = where + "expected \"file NAME\"";
                return std::nullopt;
            }
        } else if (answer.word != "ok" && answer.word != "yes" && answer.word != "no" && answer.word != "cancel") {
            error = where + "unknown answer \"" + answer.word + "\"";
            return std::nullopt;
        }
        script.answers_.push_back(answer);
    }
    return script;
}

BoxAnswer AnswerScript::NextBoxAnswer(BoxButtons buttons, std::string& note) {
    BoxAnswer fallback = buttons == BoxButtons::YesNo ? BoxAnswer::Yes : BoxAnswer::Ok;
    if (answers_.empty()) {
        note = "no scripted answer left; default button";
        return fallback;
    }
    std::string answer = answers_.front().word;
    answers_.pop_front();
    // "cancel", or any other word that is not one of these, gets the default button with a note.
    if (buttons == BoxButtons::Ok && answer == "ok") return BoxAnswer::Ok;
    if (buttons == BoxButtons::YesNo && answer == "yes") return BoxAnswer::Yes;
    if (buttons == BoxButtons::YesNo && answer == "no") return BoxAnswer::No;
    note = "scripted answer \"" + answer + "\" does not fit this box; default button";
    return fallback;
}

int AnswerScript::NextChoice(size_t choiceCount, bool& checked, std::string& note) {
    if (answers_.empty()) {
        note = "no scripted answer left; first choice";
        return 0;
    }
    Answer answer = answers_.front();
    answers_.pop_front();
    if (answer.word == "cancel") return -1;
    // A number past the button count falls through to the first button; `checked` is only written
    // on a fitting answer, so otherwise the box stays as it was.
    if (answer.word == "choice" && answer.choice <= choiceCount) {
        checked = answer.check;
        return static_cast<int>(answer.choice - 1);
    }
    // For example, "choice 5" given to a three-button dialog gives the note "scripted answer
    // "choice 5" does not fit this dialog; first choice".
    note = "scripted answer \"" + answer.word + (answer.word == "choice" ? " " + std::to_string(answer.choice) : "") +
           "\" does not fit this dialog; first choice";
    return 0;
}

std::optional<AnswerScript::Answer> AnswerScript::Take() {
    if (answers_.empty()) return std::nullopt;
    Answer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

std::optional<std::string> AnswerScript::NextFile(std::string& note) {
    const std::optional<Answer> answer = Take();
    if (!answer) {
        note = "no scripted answer left; cancelled";
        return std::nullopt;
    }
    if (answer->word == "file") return answer->text;
    // "cancel" cancels quietly; any other word cancels with a note.
    if (answer->word != "cancel") note = "scripted answer \"" + answer->word + "\" does not fit this dialog; cancelled";
    return std::nullopt;
}

std::optional<std::string> AnswerScript::NextText(const std::string& current, std::string& note) {
    const std::optional<Answer> answer = Take();
    if (!answer) {
        note = "no scripted answer left; the text as it stands";
        return current;
    }
    if (answer->word == "text") return answer->text;
    if (answer->word == "cancel") return std::nullopt;
    // "ok" keeps the current text without a note; a word meant for another dialog keeps it too,
    // but with a note.
    if (answer->word != "ok") note = "scripted answer \"" + answer->word + "\" does not fit this dialog; the text as it stands";
    return current;
}

}  // namespace qm
