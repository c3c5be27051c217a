/*
 * Checks the easing actions, which wrap an interval action and hand it a reshaped time, by
 * watching where a node ends up. A table pairs a factory for each listed curve with its expected
 * values at seven times, and a move of one unit along x turns the node's position into the curve's
 * output. Further tests cover whole sequences, reversal, cloning and bad parameters. No scene or
 * scheduler takes part: a test calls startWithTarget, then update with a fraction of the duration
 * or step with seconds, and then stop.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/AutoreleasePool.h"
#include "nodes/Node.h"

namespace qx {
namespace {

class ActionEaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        node = Node::create();
        // The created node is autoreleased, so this reference keeps it alive until TearDown gives
        // it back.
        node->retain();
    }
    void TearDown() override {
        node->release();
        // Drained last, so the actions a test created stay valid through its whole body without
        // being retained.
        AutoreleasePool::getInstance()->clear();
    }
    Node* node = nullptr;
};

struct EaseCase {
    const char* name;
    // The factories hide the differing create signatures, some of which take a rate or a period,
    // so that one loop can run every curve.
    std::function<ActionEase*(ActionInterval*)> make;
    float values[7];  // at t = 0, 0.1, 0.25, 0.5, 0.75, 0.9, 1
};

const float kTimes[7] = {0.f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.f};

// Values worked out from the curves' definitions (t^r, 2^(10(t-1)), 1 - cos(t pi/2), the back cubic with
// s = 1.70158, the decaying sine of period 0.3, the four bounce parabolas), not from this code.
const EaseCase kEaseCases[] = {
    {"EaseIn(2)",
     [](ActionInterval* a) -> ActionEase* { return EaseIn::create(a, 2.f); },
     {0.f, 0.01f, 0.0625f, 0.25f, 0.5625f, 0.81f, 1.f}},
    {"EaseIn(3)",
     [](ActionInterval* a) -> ActionEase* { return EaseIn::create(a, 3.f); },
     {0.f, 0.001f, 0.015625f, 0.125f, 0.421875f, 0.729f, 1.f}},
    {"EaseOut(2)",
     [](ActionInterval* a) -> ActionEase* { return EaseOut::create(a, 2.f); },
     {0.f, 0.316227766f, 0.5f, 0.707106781f, 0.866025404f, 0.948683298f, 1.f}},
    {"EaseOut(3)",
     [](ActionInterval* a) -> ActionEase* { return EaseOut::create(a, 3.f); },
     {0.f, 0.464158883f, 0.629960525f, 0.793700526f, 0.908560296f, 0.965489385f, 1.f}},
    {"EaseInOut(2)",
     [](ActionInterval* a) -> ActionEase* { return EaseInOut::create(a, 2.f); },
     {0.f, 0.02f, 0.125f, 0.5f, 0.875f, 0.98f, 1.f}},
    {"EaseInOut(3)",
     [](ActionInterval* a) -> ActionEase* { return EaseInOut::create(a, 3.f); },
     {0.f, 0.004f, 0.0625f, 0.5f, 0.9375f, 0.996f, 1.f}},
    {"EaseExponentialIn",
     [](ActionInterval* a) -> ActionEase* { return EaseExponentialIn::create(a); },
     {0.f, 0.001953125f, 0.00552427173f, 0.03125f, 0.176776695f, 0.5f, 1.f}},
    {"EaseExponentialOut",
     [](ActionInterval* a) -> ActionEase* { return EaseExponentialOut::create(a); },
     {0.f, 0.5f, 0.823223305f, 0.96875f, 0.994475728f, 0.998046875f, 1.f}},
    {"EaseExponentialInOut",
     [](ActionInterval* a) -> ActionEase* { return EaseExponentialInOut::create(a); },
     {0.f, 0.001953125f, 0.015625f, 0.5f, 0.984375f, 0.998046875f, 1.f}},
    {"EaseSineIn",
     [](ActionInterval* a) -> ActionEase* { return EaseSineIn::create(a); },
     {0.f, 0.0123116594f, 0.0761204675f, 0.292893219f, 0.617316568f, 0.843565535f, 1.f}},
    {"EaseSineOut",
     [](ActionInterval* a) -> ActionEase* { return EaseSineOut::create(a); },
     {0.f, 0.156434465f, 0.382683432f, 0.707106781f, 0.923879533f, 0.987688341f, 1.f}},
    {"EaseSineInOut",
     [](ActionInterval* a) -> ActionEase* { return EaseSineInOut::create(a); },
     {0.f, 0.0244717419f, 0.146446609f, 0.5f, 0.853553391f, 0.975528258f, 1.f}},
    {"EaseBackIn",
     [](ActionInterval* a) -> ActionEase* { return EaseBackIn::create(a); },
     {0.f, -0.01431422f, -0.0641365625f, -0.0876975f, 0.182590312f, 0.59117202f, 1.f}},
    {"EaseBackOut",
     [](ActionInterval* a) -> ActionEase* { return EaseBackOut::create(a); },
     {0.f, 0.40882798f, 0.817409688f, 1.0876975f, 1.06413656f, 1.01431422f, 1.f}},
    {"EaseBackInOut",
     [](ActionInterval* a) -> ActionEase* { return EaseBackInOut::create(a); },
     {0.f, -0.037518552f, -0.0996818437f, 0.5f, 1.09968184f, 1.03751855f, 1.f}},
    {"EaseElasticIn",
     [](ActionInterval* a) -> ActionEase* { return EaseElasticIn::create(a); },
     {0.f, 0.001953125f, -0.00552427173f, -0.015625f, 0.0883883476f, -0.25f, 1.f}},
    {"EaseElasticOut",
     [](ActionInterval* a) -> ActionEase* { return EaseElasticOut::create(a); },
     {0.f, 1.25f, 0.911611652f, 1.015625f, 1.00552427f, 0.998046875f, 1.f}},
    {"EaseElasticInOut",
     [](ActionInterval* a) -> ActionEase* { return EaseElasticInOut::create(a); },
     {0.f, -0.0009765625f, -0.0078125f, 0.5f, 1.0078125f, 1.00097656f, 1.f}},
    {"EaseElasticOut(period 0.45)",
     [](ActionInterval* a) -> ActionEase* { return EaseElasticOut::create(a, 0.45f); },
     {0.f, 0.913175911f, 1.16611576f, 0.976061111f, 1.00276214f, 0.998046875f, 1.f}},
    {"EaseBounceIn",
     [](ActionInterval* a) -> ActionEase* { return EaseBounceIn::create(a); },
     {0.f, 0.011875f, 0.02734375f, 0.234375f, 0.52734375f, 0.924375f, 1.f}},
    {"EaseBounceOut",
     [](ActionInterval* a) -> ActionEase* { return EaseBounceOut::create(a); },
     {0.f, 0.075625f, 0.47265625f, 0.765625f, 0.97265625f, 0.988125f, 1.f}},
    {"EaseBounceInOut",
     [](ActionInterval* a) -> ActionEase* { return EaseBounceInOut::create(a); },
     {0.f, 0.03f, 0.1171875f, 0.5f, 0.8828125f, 0.97f, 1.f}},
};

TEST_F(ActionEaseTest, CurvesMatchTheirDefinitions) {
    for (const EaseCase& c : kEaseCases) {
        // MoveBy is relative to where the node stands, so each curve has to start again from 0 for
        // x to equal the eased time.
        node->setPosition(0.f, 0.f);
        ActionEase* ease = c.make(MoveBy::create(1.f, Vec2(1.f, 0.f)));
        ASSERT_NE(ease, nullptr) << c.name;
        ease->startWithTarget(node);
        for (int i = 0; i < 7; ++i) {
            ease->update(kTimes[i]);
            // The tolerance is tight enough to show whether the end points are pinned. The plain
            // exponential formula gives 2^-10, about 0.00098, at t = 0, while the table asks for
            // 0.
            EXPECT_NEAR(node->getPositionX(), c.values[i], 2e-6) << c.name << " at t = " << kTimes[i];
        }
        EXPECT_EQ(node->getPositionX(), 1.f) << c.name << " ends exactly";
        ease->stop();
    }
}

TEST_F(ActionEaseTest, EasedActionsTakeTheInnerDurationAndEndExactly) {
    // The start and target have no exact binary form, so adding a rounded difference to the start
    // could miss the target slightly. The comparison at the end allows no such error.
    node->setPosition(0.3f, 0.1f);
    ActionEase* ease = EaseElasticOut::create(MoveTo::create(0.7f, Vec2(123.4f, -0.7f)));
    EXPECT_EQ(ease->getDuration(), 0.7f);
    ease->startWithTarget(node);
    int frames = 0;
    bool overshot = false;
    // The frame limit ends the loop if the action never reports that it is done.
    while (!ease->isDone() && frames < 100) {
        ease->step(1.f / 60.f);
        overshot = overshot || node->getPositionX() > 123.4f;
        ++frames;
    }
    ease->stop();
    // 0.7 s at 60 steps a second is 42. The first step already counts as elapsed time; if it only
    // started the clock, the result would be 43.
    EXPECT_EQ(frames, 42);
    // The elastic curve passes 1 on the way, so the node must go beyond the target before
    // settling. A wrapper that clamped the eased time to 1 would fail here.
    EXPECT_TRUE(overshot);
    EXPECT_EQ(node->getPosition(), Vec2(123.4f, -0.7f));
}

TEST_F(ActionEaseTest, AnEaseReshapesTheTimeOfAWholeSequence) {
    // t^2 reaches the half-way call step at sqrt(0.5) = 0.707 s: in frame 43 at 60 fps.
    int callFrame = 0;
    int frame = 0;
    // The call takes no time and sits at 0.5 of the sequence. Frame 42 gives 0.7^2 = 0.49, just
    // short of it, and frame 43 gives about 0.514.
    ActionEase* ease = EaseIn::create(
        Sequence::create(MoveBy::create(0.5f, Vec2(10.f, 0.f)), CallFunc::create([&]() { callFrame = frame; }),
                         MoveBy::create(0.5f, Vec2(0.f, 10.f)), nullptr),
        2.f);
    ease->startWithTarget(node);
    while (!ease->isDone() && frame < 100) {
        // Counted before the step, so that the callback records the number of the frame it runs
        // in, starting from 1.
        ++frame;
        ease->step(1.f / 60.f);
    }
    ease->stop();
    EXPECT_EQ(callFrame, 43);
    EXPECT_EQ(frame, 60);
    EXPECT_EQ(node->getPosition(), Vec2(10.f, 10.f));
}

TEST_F(ActionEaseTest, TheLastStepOfAnEasedSequenceMayOvershoot) {
    node->setPosition(0.f, 0.f);
    ActionEase* ease = EaseBackOut::create(
        Sequence::create(MoveBy::create(0.5f, Vec2(10.f, 0.f)), MoveBy::create(0.5f, Vec2(10.f, 0.f)), nullptr));
    ease->startWithTarget(node);
    ease->update(0.5f);  // back-out is at 1.0877 here
    // The eased time 1.0877 lies past the end of the sequence, so the second move gets (1.0877 -
    // 0.5) / 0.5 = 1.1754 and adds 11.754 to the first move's 10. The sequence must pass a
    // fraction above 1 on to its last step.
    EXPECT_NEAR(node->getPositionX(), 21.753950f, 1e-4);
    ease->update(1.f);
    EXPECT_EQ(node->getPositionX(), 20.f);
    ease->stop();
}

TEST_F(ActionEaseTest, ReverseMirrorsTheCurveAndReversesTheAction) {
    struct Mirror {
        ActionEase* ease;
        std::function<bool(ActionEase*)> isMirror;
    };
    auto move = []() { return MoveBy::create(1.f, Vec2(4.f, 0.f)); };
    // In and out forms swap, in-out forms stay their own kind, and a rate or period must carry
    // over.
    const Mirror mirrors[] = {
        {EaseIn::create(move(), 3.f),
         [](ActionEase* r) { return dynamic_cast<EaseOut*>(r) && static_cast<EaseOut*>(r)->getRate() == 3.f; }},
        {EaseOut::create(move(), 2.f), [](ActionEase* r) { return dynamic_cast<EaseIn*>(r) != nullptr; }},
        {EaseInOut::create(move(), 2.f), [](ActionEase* r) { return dynamic_cast<EaseInOut*>(r) != nullptr; }},
        {EaseExponentialIn::create(move()),
         [](ActionEase* r) { return dynamic_cast<EaseExponentialOut*>(r) != nullptr; }},
        {EaseSineOut::create(move()), [](ActionEase* r) { return dynamic_cast<EaseSineIn*>(r) != nullptr; }},
        {EaseBackIn::create(move()), [](ActionEase* r) { return dynamic_cast<EaseBackOut*>(r) != nullptr; }},
        {EaseElasticOut::create(move(), 0.45f),
         [](ActionEase* r) {
             return dynamic_cast<EaseElasticIn*>(r) && static_cast<EaseElasticIn*>(r)->getPeriod() == 0.45f;
         }},
        {EaseBounceOut::create(move()), [](ActionEase* r) { return dynamic_cast<EaseBounceIn*>(r) != nullptr; }},
        {EaseBounceInOut::create(move()), [](ActionEase* r) { return dynamic_cast<EaseBounceInOut*>(r) != nullptr; }},
    };
    for (const Mirror& m : mirrors) {
        ActionEase* r = m.ease->reverse();
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(m.isMirror(r));
        // The reversed move goes by -4, so starting at 4 it has to land on 0. An ease that
        // reversed only its curve would end at 8.
        node->setPosition(4.f, 0.f);
        r->startWithTarget(node);
        r->update(1.f);
        EXPECT_EQ(node->getPositionX(), 0.f) << "the inner action is reversed too";
        r->stop();
    }
    // A move to a fixed point has no reverse, so the ease has none either and gives null, which
    // callers must check for.
    EXPECT_EQ(EaseIn::create(MoveTo::create(1.f, Vec2()), 2.f)->reverse(), nullptr);
}

TEST_F(ActionEaseTest, ClonesCopyTheInnerActionAndTheParameters) {
    auto* ease = EaseElasticIn::create(MoveBy::create(1.f, Vec2(1.f, 0.f)), 0.6f);
    ease->setTag(5);
    auto* copy = ease->clone();
    ASSERT_NE(copy, nullptr);
    // The copy needs an inner action of its own, because a running action keeps its target and
    // progress; sharing one would let two runs disturb each other.
    EXPECT_NE(copy->getInnerAction(), ease->getInnerAction());
    EXPECT_EQ(copy->getPeriod(), 0.6f);
    EXPECT_EQ(copy->getTag(), 5);
    // Here clone() returns the concrete type, so getRate can be called without a cast.
    EXPECT_EQ(EaseInOut::create(DelayTime::create(1.f), 6.f)->clone()->getRate(), 6.f);
}

TEST_F(ActionEaseTest, InvalidParametersFallBackToNeutralValues) {
    // A rate of 1 makes the curve t^1 = t, so a rate of zero or below plays the inner action
    // without easing.
    EXPECT_EQ(EaseIn::create(MoveBy::create(1.f, Vec2()), 0.f)->getRate(), 1.f);
    EXPECT_EQ(EaseOut::create(MoveBy::create(1.f, Vec2()), -2.f)->getRate(), 1.f);
    // The period is a divisor in the elastic sine, so zero is replaced by the default.
    EXPECT_EQ(EaseElasticOut::create(MoveBy::create(1.f, Vec2()), 0.f)->getPeriod(), EaseElastic::DEFAULT_PERIOD);
    EXPECT_EQ(EaseBounceOut::create(nullptr), nullptr);
}

}  // namespace
}  // namespace qx
