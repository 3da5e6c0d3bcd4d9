// Millisecond clock and sleep. Game-side code reads time only through the
// process clock so that tests and the headless port can replace it.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace qm {

// A date and time as the platform's local-time structure holds it.
struct CalendarTime {
    uint16_t year = 0, month = 0, dayOfWeek = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t NowMs() = 0;
    virtual void SleepMs(uint32_t ms) = 0;
    // The date and time saves are stamped with.
    virtual CalendarTime LocalNow() = 0;
};

// Wall-clock milliseconds since the clock was made (wrapping like the 32-bit
// system timer); sleeping really sleeps.
class SystemClock final : public Clock {
public:
    SystemClock();
    uint32_t NowMs() override;
    void SleepMs(uint32_t ms) override;
    CalendarTime LocalNow() override;

private:
    int64_t originNs_;
};

// Time that only moves when somebody sleeps or advances it: tests use it for
// pacing, and the headless port runs unpaced on it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(uint32_t start = 0) : now_(start) {}
    uint32_t NowMs() override { return now_.load(); }
    void SleepMs(uint32_t ms) override {
        now_ += ms == 0 ? 1 : ms;
        std::this_thread::yield();
    }
    void Advance(uint32_t ms) { now_ += ms; }
    // 1 January 2000 at the clock's time, so that the files a headless run
    // writes come out the same every time.
    CalendarTime LocalNow() override;

private:
    std::atomic<uint32_t> now_;
};

Clock& ProcessClock();
// The entry installs the clock its port asks for before any thread starts.
void SetProcessClock(Clock* clock);

// A game-side thread waiting for something else (another thread, the
// program becoming active): it counts as parked at the frame gate while it
// sleeps, so the window thread can suspend it. The wait is real time, not
// game time: the clock a headless run plays on moves with the frame pacing
// alone, so how long a loader thread takes never changes the game.
void GameSleep(uint32_t ms);

}  // namespace qm
