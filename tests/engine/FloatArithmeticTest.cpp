// The engine's float arithmetic is the same on the desktop and on a phone: every product is rounded before it is
// added. An arm64 compiler left to itself fuses a multiply and the add after it into one instruction with one
// rounding, so transforms, particle paths and the pictures drawn from them drift from what the desktop (and every
// recorded digest and snapshot) computed.

#include <gtest/gtest.h>

#include "base/Types.h"

namespace {

// Products that each round to exactly 1 or -1 but are exactly 1 - 2^-46 or -(1 - 2^-46): a sum of one of each is
// 0 when both are rounded first, and 2^-46 or -2^-46 when either is fused with the add. Volatile, so that the
// compiler cannot see the values (and fold or share the products) where it builds the sums.
volatile float kAbove = 1.f + 0x1p-23f;
volatile float kBelow = 1.f - 0x1p-23f;
volatile float kMinusAbove = -(1.f + 0x1p-23f);
volatile float kMinusBelow = -(1.f - 0x1p-23f);

qx::AffineTransform cancelling() {
    qx::AffineTransform t;
    t.a = kBelow;
    t.c = kMinusAbove;
    t.b = kMinusBelow;
    t.d = kAbove;
    return t;
}

TEST(FloatArithmeticTest, EveryProductIsRoundedBeforeItIsAdded) {
    ASSERT_EQ(kAbove * kBelow, 1.f);
    const qx::AffineTransform t = cancelling();

    // Built in the engine's library.
    const qx::Rect box = t.applyToRect(qx::Rect(kAbove, kBelow, 0.f, 0.f));
    EXPECT_EQ(box.origin.x, 0.f) << box.origin.x;
    EXPECT_EQ(box.origin.y, 0.f) << box.origin.y;

    // Built here, from the engine's header.
    const qx::Vec2 moved = t.apply(qx::Vec2(kAbove, kBelow));
    EXPECT_EQ(moved.x, 0.f) << moved.x;
    EXPECT_EQ(moved.y, 0.f) << moved.y;
}

}  // namespace
