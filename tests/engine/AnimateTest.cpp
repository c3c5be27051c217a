#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "data/Array.h"
#include "nodes/Scene.h"
#include "renderer/Image.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/AnimationCache.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "support/EngineTest.h"

namespace {

using qx::Rect;

// A running sprite and four frames cut from one strip; the sprite starts on a picture of its own.
class AnimateTest : public qxtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        qx::RefPtr<qx::Image> strip(qx::Image::create());
        ASSERT_TRUE(strip->initWithSize(50, 10));
        texture = qx::Texture2D::createWithImage(strip.get());
        for (int i = 0; i < 4; ++i) {
            frames.push_back(qx::SpriteFrame::createWithTexture(texture.get(), Rect(10.f * i, 0, 10, 10)));
        }
        sprite = qx::Sprite::createWithTexture(texture.get(), Rect(40, 0, 10, 10));
        scene->addChild(sprite.get());
    }

    void TearDown() override {
        frames.clear();
        sprite.reset();
        texture.reset();
        qx::AnimationCache::getInstance()->removeAllAnimations();
        EngineTest::TearDown();
    }

    qx::Animation* animation(float delay, bool restore, unsigned int loops = 1) {
        std::vector<qx::SpriteFrame*> list;
        for (auto& f : frames) list.push_back(f.get());
        qx::Animation* a = qx::Animation::createWithSpriteFrames(list, delay, loops);
        a->setRestoreOriginalFrame(restore);
        return a;
    }

    // Index of the frame shown, -1 for the sprite's own picture, -2 for anything else.
    int shown() const {
        for (size_t i = 0; i < frames.size(); ++i) {
            if (sprite->isFrameDisplayed(frames[i].get())) return static_cast<int>(i);
        }
        return sprite->getTextureRect() == Rect(40, 0, 10, 10) ? -1 : -2;
    }

    // The frame shown after each frame of 1/60 s, for n frames.
    std::vector<int> timeline(int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            advance();
            out.push_back(shown());
        }
        return out;
    }

    static std::vector<int> expected(std::initializer_list<std::pair<int, int>> runs) {
        std::vector<int> out;
        for (const auto& r : runs) out.insert(out.end(), r.second, r.first);
        return out;
    }

    qx::Scene* scene = nullptr;
    qx::RefPtr<qx::Texture2D> texture;
    std::vector<qx::RefPtr<qx::SpriteFrame>> frames;
    qx::RefPtr<qx::Sprite> sprite;
};

TEST_F(AnimateTest, ShowsFrameIAtIDelaysAndEndsByTheRestoreFlag) {
    // 0.1 s a frame = 6 frames of 1/60 s each; done at 0.4 s (frame 24).
    for (bool restore : {true, false}) {
        SCOPED_TRACE(restore ? "restore" : "keep last");
        qx::Animate* animate = qx::Animate::create(animation(0.1f, restore));
        EXPECT_FLOAT_EQ(animate->getDuration(), 0.4f);
        sprite->runAction(animate);
        EXPECT_EQ(shown(), -1) << "nothing changes before the first step";
        std::vector<int> want = expected({{0, 5}, {1, 6}, {2, 6}, {3, 6}, {restore ? -1 : 3, 2}});
        EXPECT_EQ(timeline(25), want);
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(sprite->getContentSize(), qx::Size(10, 10));
        sprite->setDisplayFrame(qx::SpriteFrame::createWithTexture(texture.get(), Rect(40, 0, 10, 10)));
    }
}

TEST_F(AnimateTest, StoppingRestoresOnlyWithTheFlag) {
    for (bool restore : {true, false}) {
        SCOPED_TRACE(restore ? "restore" : "keep");
        qx::Action* action = sprite->runAction(qx::Animate::create(animation(0.1f, restore)));
        timeline(8);
        ASSERT_EQ(shown(), 1);
        sprite->stopAction(action);
        EXPECT_EQ(shown(), restore ? -1 : 1);
        sprite->setDisplayFrame(qx::SpriteFrame::createWithTexture(texture.get(), Rect(40, 0, 10, 10)));
    }
    // Removing the sprite with clean-up stops it the same way.
    sprite->runAction(qx::Animate::create(animation(0.1f, true)));
    timeline(8);
    sprite->removeFromParentAndCleanup(true);
    EXPECT_EQ(shown(), -1);
}

TEST_F(AnimateTest, SetDurationSpreadsTheFramesOverTheSetTime) {
    // Frame delay 0.01 s, but the set 0.4 s governs.
    qx::RefPtr<qx::Animate> animate(qx::Animate::create(animation(0.01f, false)));
    animate->setDuration(0.4f);
    sprite->runAction(animate.get());
    EXPECT_EQ(timeline(24), expected({{0, 5}, {1, 6}, {2, 6}, {3, 7}}));
    EXPECT_TRUE(animate->isDone());
}

TEST_F(AnimateTest, ReverseLoopsAndEaseKeepTheTimeline) {
    qx::Animate* forward = qx::Animate::create(animation(0.1f, false));
    sprite->runAction(forward->reverse());
    EXPECT_EQ(timeline(24), expected({{3, 5}, {2, 6}, {1, 6}, {0, 7}}));

    // Two loops: the frames run twice, 0.8 s in all.
    qx::Animate* twice = qx::Animate::create(animation(0.1f, false, 2));
    EXPECT_FLOAT_EQ(twice->getDuration(), 0.8f);
    sprite->runAction(twice);
    EXPECT_EQ(timeline(48), expected({{0, 5}, {1, 6}, {2, 6}, {3, 6}, {0, 6}, {1, 6}, {2, 6}, {3, 7}}));

    // Wrapped in an ease it ends on the last frame at the same time.
    sprite->runAction(qx::EaseOut::create(qx::Animate::create(animation(0.1f, false)), 2.f));
    std::vector<int> eased = timeline(24);
    EXPECT_EQ(eased.back(), 3);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, ZeroFramesJustTakeTheDuration) {
    qx::Animation* empty = qx::Animation::createWithSpriteFrames(qx::Array::create(), 0.1f);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getFrameCount(), 0u);
    EXPECT_FLOAT_EQ(empty->getDuration(), 0.f);

    int called = 0;
    qx::Animate* wait = qx::Animate::create(empty);
    wait->setDuration(0.5f);
    sprite->runAction(qx::Sequence::create(wait, qx::CallFunc::create([&called]() { ++called; }), nullptr));
    timeline(29);
    EXPECT_EQ(called, 0);
    timeline(1);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(shown(), -1);

    // Without a set duration it is over at its first step.
    qx::RefPtr<qx::Animate> instant(qx::Animate::create(qx::Animation::create()));
    sprite->runAction(instant.get());
    advance();
    EXPECT_TRUE(instant->isDone());
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

// A machine whose tall wilds have no frames repeats their animation for ever: it only waits, and an
// endless action of nothing but the empty animation takes one pass a frame instead of stalling the frame.
TEST_F(AnimateTest, AnEndlessFramelessAnimationOnlyWaits) {
    int calls = 0;
    sprite->runAction(qx::RepeatForever::create(
        qx::Sequence::create(qx::Animate::create(qx::Animation::create()), qx::DelayTime::create(2.f),
                             qx::CallFunc::create([&calls]() { ++calls; }), nullptr)));
    timeline(119);
    EXPECT_EQ(calls, 0);
    timeline(1);
    EXPECT_EQ(calls, 1);
    advanceSeconds(4.0);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(shown(), -1) << "no frame ever shown";

    qx::Sprite* other = qx::Sprite::createWithTexture(texture.get(), Rect(40, 0, 10, 10));
    scene->addChild(other);
    other->runAction(qx::RepeatForever::create(qx::Animate::create(qx::Animation::create())));
    timeline(10);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
}

TEST_F(AnimateTest, AKeptActionRunsAgainAndFollowsADelayChangedBeforeReuse) {
    qx::Animation* bounce = animation(0.1f, true);
    qx::RefPtr<qx::Animate> kept(qx::Animate::create(bounce));
    sprite->runAction(kept.get());
    timeline(25);
    EXPECT_EQ(shown(), -1);

    bounce->setDelayPerUnit(0.05f);
    bounce->setRestoreOriginalFrame(false);
    sprite->runAction(kept.get());
    EXPECT_FLOAT_EQ(kept->getDuration(), 0.2f);
    EXPECT_EQ(timeline(12), expected({{0, 2}, {1, 3}, {2, 3}, {3, 4}}));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);

    // A clone is an independent copy with the same timeline.
    qx::RefPtr<qx::Sprite> other(qx::Sprite::createWithTexture(texture.get(), Rect(40, 0, 10, 10)));
    scene->addChild(other.get());
    kept->setTag(7);
    qx::Animate* copy = kept->clone();
    EXPECT_EQ(copy->getTag(), 7);
    other->runAction(copy);
    sprite->runAction(kept.get());
    timeline(4);
    EXPECT_TRUE(other->isFrameDisplayed(frames[1].get()));
    EXPECT_EQ(shown(), 1);
}

// A game keeps one endless flicker and puts it on each new sprite in turn: stopped, or taken off with the
// sprite it ran on, the same action starts again from its first frame on the next run.
TEST_F(AnimateTest, AKeptEndlessLoopRunsAgainAfterAStopAndOnTheNextSprite) {
    qx::RefPtr<qx::RepeatForever> flicker(qx::RepeatForever::create(qx::Animate::create(animation(0.1f, false))));
    sprite->runAction(flicker.get());
    timeline(14);
    ASSERT_EQ(shown(), 2);
    sprite->stopAction(flicker.get());
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    timeline(6);
    EXPECT_EQ(shown(), 2) << "stopped: no frame moves";

    sprite->runAction(flicker.get());
    EXPECT_EQ(timeline(30), expected({{0, 5}, {1, 6}, {2, 6}, {3, 6}, {0, 6}, {1, 1}}));

    qx::RefPtr<qx::Sprite> next(qx::Sprite::createWithTexture(texture.get(), Rect(40, 0, 10, 10)));
    scene->addChild(next.get());
    sprite->removeFromParentAndCleanup(true);
    next->runAction(flicker.get());
    std::vector<int> nextShown;
    for (int i = 0; i < 12; ++i) {
        advance();
        int index = -1;
        for (size_t f = 0; f < frames.size(); ++f)
            if (next->isFrameDisplayed(frames[f].get())) index = static_cast<int>(f);
        nextShown.push_back(index);
    }
    EXPECT_EQ(nextShown, expected({{0, 5}, {1, 6}, {2, 1}}));
    EXPECT_EQ(shown(), 1) << "the removed sprite keeps the frame it had";
}

TEST_F(AnimateTest, AnimationsFromEngineArraysAndTheCache) {
    // Total time spread over the frames, as the game's helper builds them: 1.2 s over 4 frames.
    qx::Array* list = qx::Array::create();
    for (auto& f : frames) list->addObject(f.get());
    list->addObject(qx::Node::create());  // not a frame: skipped
    qx::Animation* a = qx::Animation::createWithSpriteFrames(list, 1.2f / 4);
    EXPECT_EQ(a->getFrameCount(), 4u);
    EXPECT_TRUE(logged("not a sprite frame"));
    EXPECT_FLOAT_EQ(a->getDuration(), 1.2f);
    EXPECT_FALSE(a->getRestoreOriginalFrame());
    a->addSpriteFrame(frames[0].get(), 2.f);
    EXPECT_FLOAT_EQ(a->getTotalDelayUnits(), 6.f);
    EXPECT_FLOAT_EQ(a->getDuration(), 1.8f);

    qx::AnimationCache* cache = qx::AnimationCache::getInstance();
    cache->addAnimation(a, "throw_gifts");
    EXPECT_EQ(cache->animationByName("throw_gifts"), a);
    EXPECT_EQ(cache->animationByName("missing"), nullptr);
    cache->removeAnimationByName("throw_gifts");
    EXPECT_EQ(cache->getAnimationCount(), 0u);

    // On a node that is not a sprite the action only takes its time.
    qx::Node* plain = qx::Node::create();
    scene->addChild(plain);
    plain->runAction(qx::Animate::create(animation(0.1f, true)));
    EXPECT_TRUE(logged("not a sprite"));
    timeline(24);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

}  // namespace
