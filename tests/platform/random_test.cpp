#include "platform/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <thread>

namespace qm {
namespace {

// A fresh state is 1 and gives the generator's well-known first draws.
TEST(RandomTest, AFreshStateDrawsTheKnownSequence) {
    Random random;
    for (int32_t expected : {41, 18467, 6334, 26500, 19169}) EXPECT_EQ(random.Next(), expected);
    random.Seed(1);
    EXPECT_EQ(random.Next(), 41);
    random.Seed(0);
    EXPECT_EQ(random.Next(), 38);  // 2531011 >> 16
    EXPECT_EQ(random.State(), 2531011u);
}

TEST(RandomTest, RangeTakesItsBoundsInEitherOrderAndSpansAnyPair) {
    Random a, b;
    for (int i = 0; i < 200; ++i) {
        int32_t forward = a.Range(-3, 5);
        EXPECT_EQ(forward, b.Range(5, -3));
        EXPECT_GE(forward, -3);
        EXPECT_LE(forward, 5);
    }
    EXPECT_EQ(a.Range(7, 7), 7);
    // The widest span does not wrap to 0 and stays inside its bounds.
    Random c, d;
    c.Seed(5);
    d.Seed(5);
    EXPECT_EQ(c.Range(INT32_MIN, INT32_MAX), INT32_MIN + d.Next());
}

TEST(RandomTest, EachThreadStartsAtOne) {
    ThreadRandom().Seed(1234);
    int32_t other = 0;
    std::thread([&] { other = ThreadRandom().Next(); }).join();
    EXPECT_EQ(other, 41);
    EXPECT_EQ(ThreadRandom().State(), 1234u);
}

}  // namespace
}  // namespace qm
