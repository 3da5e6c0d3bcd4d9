/*
 * ProcessClock falls back to a SystemClock made on first use until SetProcessClock installs
 * another; the pointer is atomic, so any thread may read it. GameSleep sleeps in real time and
 * never through the process clock.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>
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
    // Nanoseconds since construction become milliseconds cut to 32 bits, so the value wraps after
    // about 49.7 days.
    return static_cast<uint32_t>((MonotonicNs() - originNs_) / 1000000);
}

CalendarTime SystemClock::LocalNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // to_time_t drops the fraction of a second, so the millisecond is taken from the same instant
    // separately.
    const auto millisecond =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return {static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint16_t>(local.tm_mon + 1),
            static_cast<uint16_t>(local.tm_wday), static_cast<uint16_t>(local.tm_mday),
            static_cast<uint16_t>(local.tm_hour), static_cast<uint16_t>(local.tm_min),
            static_cast<uint16_t>(local.tm_sec), static_cast<uint16_t>(millisecond)};
}

CalendarTime ManualClock::LocalNow() {
    // Only the time of day comes from the milliseconds; the date fields are fixed, so 90,061,000
    // ms reads as 01:01:01.
    const uint32_t ms = NowMs();
    const uint32_t seconds = ms / 1000;
    // 1 January 2000 was a Saturday; days beyond the first stay on it.
    return {2000, 1, 6, 1, static_cast<uint16_t>(seconds / 3600 % 24), static_cast<uint16_t>(seconds / 60 % 60),
            static_cast<uint16_t>(seconds % 60), static_cast<uint16_t>(ms % 1000)};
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
