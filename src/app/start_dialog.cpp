#include "app/start_dialog.h"

#include <string>
#include <vector>

#include "platform/text_encoding.h"
#include "platform/window.h"
#include "report/log.h"

namespace qm {

namespace {
// Button order of the dialog; the last one ends the program.
enum StartChoice { kChooseDirect3D, kChooseDirectDraw, kChooseCancel };
}  // namespace

bool ShowStartDialog(Port& port, cBootChoices& choices, bool english, std::string_view gameTitle) {
    const std::string text = english ? "Drawing mode\n\nConfigure the detail settings at \"System.ini\"."
                                     : "描画モード\n\n詳細な設定は環境設定ファイル「System.ini」で行って下さい。";
    const std::vector<std::string> buttons = {"Direct3D", "DirectDraw", english ? "Cancel" : "ゲーム中止"};
    const std::string checkBox = english ? "Do not ask this dialog again" : "次回からこのダイアログを表示しない";

    // Requests sent to the window thread are still answered while it waits.
    Window* window = MainWindow();
    auto serve = [window] {
        if (window && !window->Destroyed()) window->ServeSent();
    };
    bool dontAsk = choices.DontAsk != 0;
    const int choice = port.ShowChoice(Cp932ToUtf8(gameTitle), text, buttons, checkBox, dontAsk, serve);
    if (choice != kChooseDirect3D && choice != kChooseDirectDraw) return false;

    choices.DrawingMode = choice == kChooseDirect3D ? 1 : 0;
    choices.DontAsk = dontAsk ? 1 : 0;
    // The choice holds for this run even when it cannot be kept.
    if (!SaveBootChoices(choices)) Log("user_data\\Boot.dat cannot be written");
    return true;
}

}  // namespace qm
