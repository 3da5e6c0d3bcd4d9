/*
 * Loads a picture file into a keyed surface in system or video memory; a failed load is logged,
 * shown in a box and turns into a close request to the main window.
 */
#include "gfx/images/pictures.h"

#include "gfx/display.h"
#include "gfx/surface_ops.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"
#include "platform/window.h"
#include "report/boxes.h"
#include "report/log.h"

namespace qm {

bool LoadPicture(DDSURFACEDATA* surface, const std::string& file, bool systemMemory) {
    if (DDCreateSurfaceFromFile(surface, file, true, systemMemory,
                                systemMemory ? DTMEMORYTYPE_SYSTEM : DTMEMORYTYPE_VIDEO_RT, nullptr, 0, 0,
                                false) == kSurfaceOk)
        return true;
    // One CP932 format string serves both the log line and the box.
    const std::string message = Utf8ToCp932("%s 読み込み失敗！");
    LogTrace(message.c_str(), file.c_str());
    ErrorBoxf(message.c_str(), file.c_str());
    PostToMainWindow(Message{WM_CLOSE, 0, 0});
    return false;
}

}  // namespace qm
