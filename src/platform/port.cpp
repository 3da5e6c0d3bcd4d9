/*
 * An atomic global pointer to the current port, readable from any thread.
 */
#include "platform/port.h"

#include <atomic>

namespace qm {

namespace {
std::atomic<Port*> g_activePort{nullptr};
}

Port* ActivePort() { return g_activePort.load(); }
void SetActivePort(Port* port) { g_activePort.store(port); }

}  // namespace qm
