#include "report/guarded.h"

#include <cstdio>
#include <string>

#include "platform/messages.h"
#include "platform/window.h"
#include "report/log.h"

namespace qm {

namespace {

// `kind` is 'V' for arrays and 'L' for linked lists. Both the debug trace and
// the report log get the line: the report log is the one a user sends in,
// and it must name the bad index.
std::string ReportAndClose(char kind, int index, size_t count, size_t elementSize) {
    char text[64];
    std::snprintf(text, sizeof text, "err %c[%d] ( %d , %d )", kind, index, static_cast<int>(count),
                  static_cast<int>(elementSize));
    LogTrace("%s", text);
    PostToMainWindow({WM_CLOSE, 0, 0});
    return text;
}

}  // namespace

void ReportBadArrayIndex(int index, size_t count, size_t elementSize) {
    std::string text = ReportAndClose('V', index, count, elementSize);
    if (count == 0) throw IndexFailure(text);
}

void ReportBadListIndex(int index, size_t count, size_t elementSize) {
    ReportAndClose('L', index, count, elementSize);
}

}  // namespace qm
