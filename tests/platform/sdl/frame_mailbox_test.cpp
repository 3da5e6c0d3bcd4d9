/*
 * Checks FrameMailbox, which passes frames from a drawing thread to the reader. Put stores a
 * frame, TakeNew copies one out only if a frame arrived since the last take, and Latest keeps the
 * most recent frame.
 */
#include "platform/sdl/frame_mailbox.h"

#include <gtest/gtest.h>

#include <thread>

namespace qm {
namespace {

// The default FrameImage already has its full pixel buffer, and this fills every entry with one
// colour.
FrameImage FilledWith(uint32_t colour) {
    FrameImage frame;
    frame.pixels.assign(frame.pixels.size(), colour);
    return frame;
}

TEST(FrameMailbox, HandsOverOnlyTheNewestFrameOnce) {
    FrameMailbox mailbox;
    FrameImage taken = FilledWith(0x123456);
    // Nothing has been put yet, so TakeNew returns false and leaves the passed frame as it was,
    // while Latest starts all zero.
    EXPECT_FALSE(mailbox.TakeNew(taken));
    EXPECT_EQ(taken.At(0, 0), 0x123456u);  // untouched when nothing is new
    EXPECT_EQ(mailbox.Latest().At(639, 479), 0u);

    std::thread drawer([&] {
        mailbox.Put(FilledWith(0x00FF0000));
        mailbox.Put(FilledWith(0x0000FF00));
    });
    drawer.join();

    // Two puts before one take: only the second frame comes out, and a second take finds nothing
    // new.
    ASSERT_TRUE(mailbox.TakeNew(taken));
    EXPECT_EQ(taken.At(639, 479), 0x0000FF00u);
    EXPECT_FALSE(mailbox.TakeNew(taken));
    EXPECT_EQ(mailbox.Latest().At(0, 0), 0x0000FF00u);  // still the last presented frame
}

}  // namespace
}  // namespace qm
