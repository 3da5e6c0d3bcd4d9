#include "platform/headless/answer_script.h"

#include <algorithm>
#include <sstream>

namespace qm {

std::optional<AnswerScript> AnswerScript::Parse(const std::string& text, std::string& error) {
    AnswerScript script;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string word;
        if (!(words >> word)) continue;
        std::transform(word.begin(), word.end(), word.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (word != "ok" && word != "yes" && word != "no" && word != "cancel") {
            error = "line " + std::to_string(number) + ": unknown answer \"" + word + "\"";
            return std::nullopt;
        }
        script.answers_.push_back(word);
    }
    return script;
}

BoxAnswer AnswerScript::NextBoxAnswer(BoxButtons buttons, std::string& note) {
    BoxAnswer fallback = buttons == BoxButtons::YesNo ? BoxAnswer::Yes : BoxAnswer::Ok;
    if (answers_.empty()) {
        note = "no scripted answer left; default button";
        return fallback;
    }
    std::string answer = answers_.front();
    answers_.pop_front();
    if (buttons == BoxButtons::Ok && answer == "ok") return BoxAnswer::Ok;
    if (buttons == BoxButtons::YesNo && answer == "yes") return BoxAnswer::Yes;
    if (buttons == BoxButtons::YesNo && answer == "no") return BoxAnswer::No;
    note = "scripted answer \"" + answer + "\" does not fit this box; default button";
    return fallback;
}

}  // namespace qm
