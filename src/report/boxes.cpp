#include "report/boxes.h"

#include <cstdarg>
#include <string>

#include "platform/messages.h"
#include "platform/text_encoding.h"
#include "platform/window.h"
#include "report/log.h"

namespace qm {

namespace {

BoxAnswer DefaultAnswer(BoxButtons buttons) {
    return buttons == BoxButtons::YesNo ? BoxAnswer::Yes : BoxAnswer::Ok;
}

}  // namespace

BoxAnswer ShowBox(std::string_view text, std::string_view caption, BoxButtons buttons) {
    Port* port = ActivePort();
    if (!port) {
        // Nothing can show it; the report log keeps the message instead.
        Log("%.*s", static_cast<int>(text.size()), text.data());
        return DefaultAnswer(buttons);
    }
    std::string textUtf8 = Cp932ToUtf8(text);
    std::string captionUtf8 = Cp932ToUtf8(caption);

    Window* window = MainWindow();
    if (!window || window->Destroyed()) return port->ShowBox(textUtf8, captionUtf8, buttons, [] {});

    // While the box is open the window thread keeps answering sent requests,
    // so a game-side thread that is waiting on one does not dead-lock it.
    auto serve = [window] { window->ServeSent(); };
    if (window->IsWindowThread()) return port->ShowBox(textUtf8, captionUtf8, buttons, serve);

    BoxAnswer answer = DefaultAnswer(buttons);
    bool shown = false;
    window->RunOnWindowThread([&] {
        answer = port->ShowBox(textUtf8, captionUtf8, buttons, serve);
        shown = true;
    });
    // The window went away before it could show the box.
    if (!shown) Log("%.*s", static_cast<int>(text.size()), text.data());
    return answer;
}

BoxAnswer ErrorBox(std::string_view text) {
    static const std::string caption = Utf8ToCp932("エラー");
    return ShowBox(text, caption, BoxButtons::Ok);
}

BoxAnswer ErrorBoxf(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::string text = FormatMessageV(format, args);
    va_end(args);
    return ErrorBox(text);
}

void DebugBox(const char* format, ...) {
    if (!DebugLogEnabled()) return;
    std::va_list args;
    va_start(args, format);
    std::string text = FormatMessageV(format, args);
    va_end(args);
    ErrorBox(text);
}

void OutOfMemory() {
    static const std::string text = Utf8ToCp932("メモリが不足しています！");
    ErrorBox(text);
    PostToMainWindow({WM_CLOSE, 0, 0});
}

}  // namespace qm
