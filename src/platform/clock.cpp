#include "platform/clock.h"

#include <chrono>
#include <thread>

#include "platform/thread_gate.h"

namespace qm {

namespace {
int64_t MonotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

SystemClock& DefaultClock() {
    static SystemClock clock;
    return clock;
}

std::atomic<Clock*> g_processClock{nullptr};
}  // namespace

SystemClock::SystemClock() : originNs_(MonotonicNs()) {}

uint32_t SystemClock::NowMs() {
    return static_cast<uint32_t>((MonotonicNs() - originNs_) / 1000000);
}

void SystemClock::SleepMs(uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

Clock& ProcessClock() {
    Clock* clock = g_processClock.load();
    return clock ? *clock : DefaultClock();
}

void SetProcessClock(Clock* clock) { g_processClock.store(clock); }

void GameSleep(uint32_t ms) {
    ParkedScope parked;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace qm
