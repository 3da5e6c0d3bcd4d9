#include "input/event_list.h"

#include <limits>

namespace qm {

void AdvanceEventList(EventList& list, bool pressed) {
    if (list.empty() || list.front().pressed != pressed) {
        list.insert(list.begin(), EventRun{pressed, 1});
        return;
    }
    if (list.front().frames < std::numeric_limits<int32_t>::max()) ++list.front().frames;
}

void TrimEventList(EventList& list) { list.resize(kEventListLength); }

}  // namespace qm
