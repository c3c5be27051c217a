// The director: view policies, the order of one frame, scene switches and the fade transition, pause,
// end, the autorelease drain; and the platform entries that drive a session.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "actions/ActionsInterval.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "base/KeypadDispatcher.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "base/Touch.h"
#include "base/TouchDispatcher.h"
#include "labels/LabelTTF.h"
#include "nodes/Layer.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "platform/Application.h"
#include "platform/BackgroundFileWriter.h"
#include "platform/EngineEntries.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/SyncCounters.h"
#include "renderer/Image.h"
#include "renderer/Renderer.h"

namespace qx {
namespace {

using HookLog = std::vector<std::string>;

// A scene that writes "<name>:<hook>" for its lifecycle hooks.
class RecScene : public Scene {
public:
    // The scene borrows `log` and keeps a plain pointer to it, so the log has to outlive the
    // scene. The fixture's log does: TearDown resets the director while the fixture's members
    // still exist, so a hook fired by that reset still writes to a live vector.
    static RecScene* create(const std::string& name, HookLog* log) {
        auto* scene = new (std::nothrow) RecScene();
        scene->_name = name;
        scene->_log = log;
        return createWith(scene);
    }
    // The entry is written before the base class runs, here and in the hooks below. The log
    // therefore shows the order in which the hooks were called, even if the base call led to
    // further hooks.
    void onEnter() override {
        add("enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        add("finish");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        add("exitStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        add("exit");
        Scene::onExit();
    }
    void cleanup() override {
        add("cleanup");
        Scene::cleanup();
    }
    // Draws are counted and kept out of the log, so running extra frames does not disturb the
    // exact log comparisons.
    void draw() override { ++draws; }

    int draws = 0;
    // Called from the hooks; lets a test look at the director's state at that moment.
    std::function<void(const std::string& hook)> onHook;

private:
    RecScene() = default;
    // Pushes the entry first and then calls `onHook`, so a callback finds its own entry already at
    // the end of the log. It also runs before the Scene part of the hook, and sees the state as
    // the director left it on making the call.
    void add(const std::string& hook) {
        _log->push_back(_name + ":" + hook);
        if (onHook) onHook(hook);
    }
    std::string _name;
    HookLog* _log = nullptr;
};

// Records the dt of every update.
class UpdateProbe : public Node {
public:
    static UpdateProbe* create() { return createWith(new (std::nothrow) UpdateProbe()); }
    void update(float dt) override { dts.push_back(dt); }
    std::vector<float> dts;

private:
    UpdateProbe() = default;
};

// The director is one object shared by the whole process. It is reset on both sides of a test, so
// that a scene, view size or pause left by one test does not reach the next, even when a failed
// ASSERT cut the body short.
class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override { director->reset(); }
    void TearDown() override { director->reset(); }

    // Drives whole main loops by hand with a fixed dt, so no test here depends on real time. A
    // pending scene switch takes effect inside one of these calls.
    void frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) director->mainLoop(dt);
    }

    Director* director = Director::getInstance();
    HookLog log;
};

// ---- view -----------------------------------------------------------------------------------------

struct ViewCase {
    // Frame sizes and `viewport` are in pixels, with the viewport's origin at the bottom left;
    // `visible` and `visibleOrigin` are in design units. First row: the scale is 1080 / 640 =
    // 1.6875, the design becomes 1664 * 1.6875 = 2808 pixels wide, and centring it gives x = (1920
    // - 2808) / 2 = -444. The screen then shows 1920 / 1.6875 = 1137.78 units, starting at 444 /
    // 1.6875 = 263.11.
    const char* name;
    float frameW, frameH, designW, designH;
    ResolutionPolicy policy;
    float scaleX, scaleY;
    Rect viewport;
    Size visible;
    Vec2 visibleOrigin;
};

// The scale rules differ by row. At 1024x768 with a 1136x640 design the two ratios are 0.9014 and
// 1.2: SHOW_ALL takes the smaller and leaves bars, NO_BORDER the larger and crops, EXACT_FIT uses
// one per axis, and FIXED_WIDTH takes the width's ratio. With FIXED_WIDTH the visible height is
// 768 / 0.9014 = 852, which is 212 more than the design, so the visible origin lies at -106.
class DirectorViewTest : public DirectorTest, public ::testing::WithParamInterface<ViewCase> {};

// The first three rows are the game's launch choice for those screens (aspect above 1.67: 1664 wide,
// fixed height; else 1136 wide, show-all); the others pin the remaining policies.
const ViewCase kViewCases[] = {
    {"w1920x1080_fixedHeight", 1920, 1080, 1664, 640, ResolutionPolicy::FIXED_HEIGHT, 1.6875f, 1.6875f,
     Rect(-444.f, 0.f, 2808.f, 1080.f), Size(1137.7778f, 640.f), Vec2(263.1111f, 0.f)},
    {"w2400x1080_fixedHeight", 2400, 1080, 1664, 640, ResolutionPolicy::FIXED_HEIGHT, 1.6875f, 1.6875f,
     Rect(-204.f, 0.f, 2808.f, 1080.f), Size(1422.2222f, 640.f), Vec2(120.8889f, 0.f)},
    {"w1024x768_showAll", 1024, 768, 1136, 640, ResolutionPolicy::SHOW_ALL, 0.9014085f, 0.9014085f,
     Rect(0.f, 95.5493f, 1024.f, 576.9014f), Size(1136.f, 640.f), Vec2(0.f, 0.f)},
    {"w1920x1080_showAll", 1920, 1080, 1136, 640, ResolutionPolicy::SHOW_ALL, 1.6875f, 1.6875f,
     Rect(1.5f, 0.f, 1917.f, 1080.f), Size(1136.f, 640.f), Vec2(0.f, 0.f)},
    {"w1024x768_exactFit", 1024, 768, 1136, 640, ResolutionPolicy::EXACT_FIT, 0.9014085f, 1.2f,
     Rect(0.f, 0.f, 1024.f, 768.f), Size(1136.f, 640.f), Vec2(0.f, 0.f)},
    {"w1024x768_noBorder", 1024, 768, 1136, 640, ResolutionPolicy::NO_BORDER, 1.2f, 1.2f,
     Rect(-169.6f, 0.f, 1363.2f, 768.f), Size(853.3333f, 640.f), Vec2(141.3333f, 0.f)},
    {"w1024x768_fixedWidth", 1024, 768, 1136, 640, ResolutionPolicy::FIXED_WIDTH, 0.9014085f, 0.9014085f,
     Rect(0.f, 95.5493f, 1024.f, 576.9014f), Size(1136.f, 852.f), Vec2(0.f, -106.f)},
};

// The frame size is set before the design size, the same order as at launch, where the application
// reads the frame to choose its design. Lengths are compared with 1e-3 because the table holds
// values rounded to four decimals; the scales are held to 1e-6.
TEST_P(DirectorViewTest, PolicyGivesScaleViewportAndVisibleArea) {
    const ViewCase& c = GetParam();
    director->setFrameSize(c.frameW, c.frameH);
    director->setDesignResolutionSize(c.designW, c.designH, c.policy);
    const float eps = 1e-3f;

    EXPECT_EQ(director->getWinSize(), Size(c.designW, c.designH));
    EXPECT_EQ(director->getFrameSize(), Size(c.frameW, c.frameH));
    EXPECT_NEAR(director->getViewScaleX(), c.scaleX, 1e-6f);
    EXPECT_NEAR(director->getViewScaleY(), c.scaleY, 1e-6f);
    const Rect& vp = director->getViewPortRect();
    EXPECT_NEAR(vp.origin.x, c.viewport.origin.x, eps);
    EXPECT_NEAR(vp.origin.y, c.viewport.origin.y, eps);
    EXPECT_NEAR(vp.size.width, c.viewport.size.width, eps);
    EXPECT_NEAR(vp.size.height, c.viewport.size.height, eps);
    EXPECT_NEAR(director->getVisibleSize().width, c.visible.width, eps);
    EXPECT_NEAR(director->getVisibleSize().height, c.visible.height, eps);
    EXPECT_NEAR(director->getVisibleOrigin().x, c.visibleOrigin.x, eps);
    EXPECT_NEAR(director->getVisibleOrigin().y, c.visibleOrigin.y, eps);

    // The frame's top-left pixel is the visible area's top-left corner (or the design's, letterboxed).
    Vec2 topLeft = director->convertToGL(
        director->frameToView(Vec2(std::max(0.f, vp.origin.x), std::max(0.f, c.frameH - vp.getMaxY()))));
    // A viewport that starts off screen is clamped to pixel 0, and one with bars is entered at its
    // own corner. In the FIXED_WIDTH row the viewport's top is at 95.5493 + 576.9014 = 672.45, so
    // the pixel tested is 768 - 672.45 = 95.55 from the top. That is design y 640, although the
    // visible area reaches up to -106 + 852 = 746; hence the `min`.
    EXPECT_NEAR(topLeft.x, std::max(0.f, c.visibleOrigin.x), eps);
    EXPECT_NEAR(topLeft.y, std::min(c.designH, c.visibleOrigin.y + c.visible.height), eps);
    // The design rect maps onto the viewport.
    Rect pixels = director->pointsToPixels(Rect(0.f, 0.f, c.designW, c.designH));
    EXPECT_NEAR(pixels.origin.x, vp.origin.x, eps);
    EXPECT_NEAR(pixels.size.width, vp.size.width, eps);
}

INSTANTIATE_TEST_SUITE_P(Policies, DirectorViewTest, ::testing::ValuesIn(kViewCases),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return info.param.name; });

// The conversion has two steps. frameToView takes off the viewport's origin and divides by the
// scale, with y still counted from the top: (2400 + 204) / 1.6875 = 1543.11. convertToGL then
// flips y within the design height, 640 - 40 = 600, and convertToUI is the same flip backwards.
TEST_F(DirectorTest, FramePixelsBecomeViewThenDesignCoordinates) {
    director->setFrameSize(2400, 1080);
    director->setDesignResolutionSize(1664, 640, ResolutionPolicy::FIXED_HEIGHT);
    Vec2 view = director->frameToView(Vec2(2400.f, 1080.f));  // bottom-right pixel
    EXPECT_NEAR(view.x, 1543.1111f, 1e-3f);
    EXPECT_NEAR(view.y, 640.f, 1e-3f);
    EXPECT_EQ(director->convertToGL(Vec2(100.f, 40.f)), Vec2(100.f, 600.f));
    EXPECT_EQ(director->convertToUI(Vec2(100.f, 600.f)), Vec2(100.f, 40.f));

    director->setFrameSize(1024, 768);
    director->setDesignResolutionSize(1136, 640, ResolutionPolicy::SHOW_ALL);
    // The bars have to be taken off before scaling: (384 - 95.55) / 0.9014 = 320. Without that
    // step the centre pixel would come out at 426.
    view = director->frameToView(Vec2(512.f, 384.f));  // centre pixel
    EXPECT_NEAR(view.x, 568.f, 1e-3f);
    EXPECT_NEAR(view.y, 320.f, 1e-3f);
}

// ---- scenes and the frame -------------------------------------------------------------------------

TEST_F(DirectorTest, RunWithSceneEntersAtOnce) {
    RecScene* a = RecScene::create("a", &log);
    // No frame is run in this test. With nothing on the stage yet the scene enters within the
    // call, unlike replaceScene, which waits for the next frame.
    director->runWithScene(a);
    EXPECT_EQ(log, (HookLog{"a:enter", "a:finish"}));
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_TRUE(a->isRunning());
}

TEST_F(DirectorTest, ReplaceSwitchesAtTheNextFramesSwitchPointAndCleansTheOldScene) {
    RecScene* a = RecScene::create("a", &log);
    // Our own reference keeps the old scene alive past the switch, so that its timers and its
    // reference count can still be examined afterwards.
    a->retain();
    a->schedule([this](float) { log.push_back("a:tick"); }, "tick");
    director->runWithScene(a);
    frames(1);
    log.clear();

    RecScene* b = RecScene::create("b", &log);
    // Scheduled before b runs: waits, then runs in the frame after b entered.
    b->scheduleOnce([this](float) { log.push_back("b:once"); }, 0.f, "once");
    // The call just records the request. The checks below pin that no hook has run and that the
    // old scene is still the running one until a frame is driven.
    director->replaceScene(b);
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_TRUE(director->isSceneSwitchPending());
    EXPECT_TRUE(log.empty());

    frames(1);
    // The old scene still ticks in that frame; the switch follows the scheduler.
    EXPECT_EQ(log, (HookLog{"a:tick", "a:exitStart", "a:exit", "a:cleanup", "b:enter", "b:finish"}));
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_FALSE(director->isSceneSwitchPending());

    log.clear();
    // Three frames leave a single entry: the one-shot timer fired once and did not repeat, and the
    // old scene's every-frame timer no longer runs.
    frames(3);
    EXPECT_EQ(log, (HookLog{"b:once"}));
    EXPECT_FALSE(a->isScheduled("tick"));
    EXPECT_EQ(a->getReferenceCount(), 1u);  // only ours: the director let go
    a->release();
}

TEST_F(DirectorTest, FrameRunsInputThenActionsThenUpdatesThenTimersThenSwitchThenVisitThenDrain) {
    RecScene* a = RecScene::create("a", &log);
    director->runWithScene(a);
    UpdateProbe* probe = UpdateProbe::create();
    a->addChild(probe);
    frames(1);
    log.clear();

    // An update and a timer on the same node, both writing to the shared log, make the order of
    // the two scheduler stages visible. The action writes nothing, so its effect is read from the
    // node's position instead.
    struct Order : public Node {
        static Order* create() { return createWith(new (std::nothrow) Order()); }
        HookLog* log = nullptr;
        void update(float) override { log->push_back("update"); }
    };
    Order* node = Order::create();
    node->retain();  // it leaves with scene a in the frame under test
    node->log = &log;
    a->addChild(node);
    node->scheduleUpdate();
    node->schedule([this](float) { log.push_back("timer"); }, "timer");
    node->runAction(MoveBy::create(1.f, Vec2(1.f, 0.f)));
    frames(1);  // everything above starts in this frame
    log.clear();

    // The node sits in the autorelease pool and also has our reference, so it survives the drain.
    // That lets the test ask about it twice: during the visit, when the pool must still contain
    // it, and after the frame, when only our count of 1 is left.
    Node* released = Node::create();
    released->retain();
    // Queued after the log was cleared, so it belongs to the frame under test. Its entry must come
    // before those of the update and the timer.
    director->getScheduler()->runOnGameThread([this] { log.push_back("queued"); });
    director->replaceScene(RecScene::create("b", &log));
    // The hook runs after the visit, which places the visit between the scene switch and the
    // drain: "visited:pooled" comes after b has entered and while the pool still holds the node.
    // It is removed by its id right after the frame because it captures locals of this test.
    int hook = director->addAfterVisitHook([this, released] {
        log.push_back(AutoreleasePool::getInstance()->contains(released) ? "visited:pooled" : "visited:drained");
    });
    const float before = node->getPositionX();
    director->mainLoop(1.f / 60.f);
    director->removeAfterVisitHook(hook);

    EXPECT_GT(node->getPositionX(), before);  // the action stepped in this frame
    EXPECT_EQ(log, (HookLog{"queued", "update", "timer", "a:exitStart", "a:exit", "a:cleanup", "b:enter", "b:finish",
                            "visited:pooled"}));
    EXPECT_EQ(released->getReferenceCount(), 1u);  // drained at the end of the frame
    released->release();
    node->release();
}

// The probe's list of dt values shows both whether updates ran and what time they were given. The
// scene's draw count tells apart a paused frame, which is still visited, from a stopped one, which
// is not.
TEST_F(DirectorTest, PauseStopsTimersAndActionsButStillVisitsAndResumeStartsWithDtZero) {
    RecScene* scene = RecScene::create("s", &log);
    director->runWithScene(scene);
    UpdateProbe* probe = UpdateProbe::create();
    scene->addChild(probe);
    probe->scheduleUpdate();
    probe->runAction(MoveBy::create(10.f, Vec2(10.f, 0.f)));

    director->mainLoop(0.1f);
    director->mainLoop(0.25f);
    // The dt reaches the update unchanged, even a long one of 0.25 s. The zero after a resume
    // therefore comes from the resume and not from a limit on long frames.
    EXPECT_EQ(probe->dts, (std::vector<float>{0.1f, 0.25f}));
    const float x = probe->getPositionX();

    director->pause();
    const int draws = scene->draws;
    director->mainLoop(0.1f);
    director->mainLoop(0.1f);
    EXPECT_EQ(probe->dts.size(), 2u);
    EXPECT_EQ(probe->getPositionX(), x);
    // Two paused frames add two draws while the updates and the position stand still.
    EXPECT_EQ(scene->draws, draws + 2);

    director->resume();
    director->mainLoop(30.f);  // the time in the background is not caught up
    director->mainLoop(0.1f);
    EXPECT_EQ(probe->dts, (std::vector<float>{0.1f, 0.25f, 0.f, 0.1f}));

    director->stopAnimation();
    director->mainLoop(0.1f);
    EXPECT_EQ(probe->dts.size(), 4u);
    // The count is 4 above the value taken at the pause: two paused frames and two resumed ones.
    // The stopped frame added none.
    EXPECT_EQ(scene->draws, draws + 4);  // not even visited
    director->startAnimation();
    director->mainLoop(5.f);
    // startAnimation follows the same rule as resume: the first frame after it gets dt 0, whatever
    // time has passed.
    EXPECT_EQ(probe->dts.back(), 0.f);
}

// Nodes that draw themselves by the frame (an animation advanced in draw) rely on it: each frame's visit
// calls draw once on every shown node, whether or not a picture is being drawn, and never on a hidden one.
TEST_F(DirectorTest, DrawRunsOncePerVisitedFramePictureOrNot) {
    class DrawProbe : public Node {
    public:
        static DrawProbe* create() { return createWith(new (std::nothrow) DrawProbe()); }
        void draw() override { ++draws; }
        int draws = 0;
    };
    RecScene* scene = RecScene::create("s", &log);
    director->runWithScene(scene);
    DrawProbe* shown = DrawProbe::create();
    DrawProbe* nested = DrawProbe::create();
    DrawProbe* hidden = DrawProbe::create();
    // One child is placed behind its parent and the nested one in front of its own, so the draw
    // count is checked for nodes visited before and after their parent.
    scene->addChild(shown, -1);
    shown->addChild(nested, 2);
    scene->addChild(hidden);
    hidden->setVisible(false);
    struct Case {
        const char* name;
        bool picture;
    };
    // Both cases run on the same nodes, and the counters carry on from the first into the second.
    // That is why the checks on `shown` and `scene` compare against a value taken at the start of
    // the case.
    for (const Case& c : {Case{"headless", false}, Case{"into a picture", true}}) {
        SCOPED_TRACE(c.name);
        Image* image = nullptr;
        if (c.picture) {
            image = Image::create();
            image->initWithSize(64, 64);
            // The image is held for the whole case because the frames below drain the autorelease
            // pool while the renderer still draws into it. The release comes after endTarget for
            // the same reason.
            image->retain();
            Renderer::getInstance()->beginTarget(image, 1.f, Size(64.f, 64.f));
        }
        const int before = shown->draws;
        const int sceneBefore = scene->draws;
        frames(84);
        EXPECT_EQ(shown->draws - before, 84);
        // Totals can be compared directly here: both probes started at 0 and were added before the
        // first frame. For the hidden node the total must stay 0 over both cases.
        EXPECT_EQ(nested->draws, shown->draws);
        EXPECT_EQ(scene->draws - sceneBefore, 84);
        EXPECT_EQ(hidden->draws, 0);
        if (image) {
            Renderer::getInstance()->endTarget();
            image->release();
        }
    }
}

TEST_F(DirectorTest, EndExitsAndReleasesTheSceneAtTheNextFrame) {
    RecScene* a = RecScene::create("a", &log);
    a->retain();
    int ticks = 0;
    a->schedule([&ticks](float) { ++ticks; }, "tick");
    director->runWithScene(a);
    frames(1);
    log.clear();

    // `end` is a request, like replaceScene: the scene stays in place and hasEnded stays false
    // until the next main loop carries it out.
    director->end();
    EXPECT_FALSE(director->hasEnded());
    EXPECT_EQ(director->getRunningScene(), a);
    frames(1);
    EXPECT_TRUE(director->hasEnded());
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(log, (HookLog{"a:exitStart", "a:exit", "a:cleanup"}));
    frames(3);
    // The single tick is from the frame before `end`. Neither the frame that carries out the end
    // nor the three after it run the timer.
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a->release();
}

// A push differs from a replace in that the scene below is not cleaned up, so its timers stay
// registered and simply wait. The popped scene, in contrast, gets its cleanup.
TEST_F(DirectorTest, PushKeepsTheSceneBelowAndPopBringsItBack) {
    RecScene* a = RecScene::create("a", &log);
    int ticks = 0;
    a->schedule([&ticks](float) { ++ticks; }, "tick");
    director->runWithScene(a);
    frames(1);

    director->pushScene(RecScene::create("b", &log));
    frames(2);
    // The first frame ticks a once. Of the next two, one ticks it before the switch to b and the
    // other finds b running, which gives 2.
    EXPECT_EQ(ticks, 2);  // the frame of the push still ticked a
    EXPECT_TRUE(a->isScheduled("tick"));

    log.clear();
    director->popScene();
    frames(1);
    EXPECT_EQ(log, (HookLog{"b:exitStart", "b:exit", "b:cleanup", "a:enter", "a:finish"}));
    EXPECT_EQ(director->getRunningScene(), a);
    // The pop took effect after the scheduler's turn in the previous frame, so a's timer gets its
    // first new tick here and the count goes from 2 to 3.
    frames(1);
    EXPECT_EQ(ticks, 3);
}

TEST_F(DirectorTest, AutoreleasedObjectsLiveUntilTheEndOfTheirFrame) {
    director->runWithScene(Scene::create());
    Node* kept = nullptr;
    // The node is made inside a running frame, so it has to be drained by that same frame. During
    // the callback it has two references, the pool's and ours; after the frame one is left.
    director->getRunningScene()->scheduleOnce(
        [&kept](float) {
            kept = Node::create();
            kept->retain();
        },
        0.f, "make");
    frames(1);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_FALSE(AutoreleasePool::getInstance()->contains(kept));
    kept->release();
}

// ---- fade transition ------------------------------------------------------------------------------

TEST_F(DirectorTest, FadeTransitionHookOrderRunningSceneAndCover) {
    // Frame and design have the same size, so the view scale is 1.
    director->setFrameSize(1136, 640);
    director->setDesignResolutionSize(1136, 640, ResolutionPolicy::SHOW_ALL);
    RecScene* a = RecScene::create("a", &log);
    a->retain();  // looked at after the director let it go
    director->runWithScene(a);
    RecScene* b = RecScene::create("b", &log);
    std::vector<std::string> seenAtFinish;
    // The callback captures locals by reference and looks at the director in the middle of the
    // handover. It pins that b is told its transition finished only when b is already the running
    // scene and a has stopped.
    b->onHook = [&](const std::string& hook) {
        if (hook != "finish") return;
        seenAtFinish.push_back(director->getRunningScene() == b ? "running=b" : "running=other");
        seenAtFinish.push_back(a->isRunning() ? "a running" : "a gone");
    };
    log.clear();

    // An eighth of a second is exact in binary, so four steps add up to exactly 0.5 s and the fade
    // ends in a known frame with no rounding involved.
    const float step = 0.125f;
    TransitionFade* fade = TransitionFade::create(0.5f, b);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getFadeColor(), Color3B::BLACK);
    // Held so that the finished transition can still be asked about its scenes and its state after
    // the director has dropped it.
    fade->retain();
    director->replaceScene(fade);

    director->mainLoop(step);  // the switch point starts the transition
    EXPECT_EQ(director->getRunningScene(), fade);
    EXPECT_NE(dynamic_cast<TransitionScene*>(director->getRunningScene()), nullptr);
    // The old scene is told that it is leaving but has not exited, and the new one has entered but
    // not finished. Both stay in this state until the fade ends.
    EXPECT_EQ(log, (HookLog{"a:exitStart", "b:enter"}));
    // Touches are switched off for as long as the fade runs, so neither scene gets input halfway
    // through the change.
    EXPECT_FALSE(director->getTouchDispatcher()->isDispatchEvents());
    EXPECT_EQ(fade->getFadeOpacity(), 0);

    struct Expect {
        int opacity;
        int aDraws, bDraws;  // draws added by this frame
    };
    // 0.125 s: half covered, old scene shown; 0.25 s: fully covered, new scene shown below the colour;
    // 0.375 s: half uncovered.
    const Expect timeline[] = {{128, 1, 0}, {255, 0, 1}, {128, 0, 1}};
    // Each half of the fade lasts 0.25 s. After 0.125 s the cover is at half of 255, which is
    // 127.5 and rounds to 128. The change from a to b falls on the frame with opacity 255, where
    // the solid colour hides it.
    for (const Expect& e : timeline) {
        int aDraws = a->draws, bDraws = b->draws;
        director->mainLoop(step);
        EXPECT_EQ(fade->getFadeOpacity(), e.opacity);
        EXPECT_EQ(a->draws - aDraws, e.aDraws);
        EXPECT_EQ(b->draws - bDraws, e.bDraws);
        EXPECT_EQ(director->getRunningScene(), fade);
    }
    // Still just the two entries from the start: no lifecycle hook runs in the middle of the fade.
    EXPECT_EQ(log.size(), 2u);

    director->mainLoop(step);  // 0.5 s: the end, in the same frame
    EXPECT_EQ(log, (HookLog{"a:exitStart", "b:enter", "a:exit", "a:cleanup", "b:finish"}));
    EXPECT_EQ(seenAtFinish, (std::vector<std::string>{"running=b", "a gone"}));
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents());
    EXPECT_FALSE(fade->isRunning());
    EXPECT_EQ(fade->getInScene(), nullptr);
    EXPECT_EQ(fade->getOutScene(), nullptr);
    // The director and the transition have both given up their references to the old scene; the
    // one left is the test's.
    EXPECT_EQ(a->getReferenceCount(), 1u);
    fade->release();
    a->release();
}

// 0.25 s * 60 = 15 frames. The first frame only starts the transition at time 0, the next 14 reach
// 14 / 60 = 0.233 s, and one more completes it. Summing 1/60 in floats must not push the end into
// a sixteenth frame.
TEST_F(DirectorTest, FadeOfAQuarterSecondAtSixtyFramesEndsInItsFifteenthFrame) {
    director->runWithScene(Scene::create());
    Scene* lobby = Scene::create();
    TransitionFade* fade = TransitionFade::create(0.25f, lobby, Color3B(8, 5, 18));
    EXPECT_EQ(fade->getFadeColor(), Color3B(8, 5, 18));
    director->replaceScene(fade);
    frames(1);
    ASSERT_EQ(director->getRunningScene(), fade);
    frames(14);
    EXPECT_EQ(director->getRunningScene(), fade);
    frames(1);
    EXPECT_EQ(director->getRunningScene(), lobby);
}

// Cutting a fade short leaves two scenes to end, the outgoing and the incoming one. Both exit
// before either is cleaned up, b gets no finish hook, and touches have to be switched on again
// because the fade's normal end is not reached.
TEST_F(DirectorTest, SceneReplacedDuringAFadeEndsBothOfItsScenes) {
    RecScene* a = RecScene::create("a", &log);
    director->runWithScene(a);
    RecScene* b = RecScene::create("b", &log);
    director->replaceScene(TransitionFade::create(1.f, b));
    frames(3);
    log.clear();

    RecScene* c = RecScene::create("c", &log);
    director->replaceScene(c);
    frames(1);
    EXPECT_EQ(log, (HookLog{"a:exit", "b:exit", "a:cleanup", "b:cleanup", "c:enter", "c:finish"}));
    EXPECT_EQ(director->getRunningScene(), c);
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents());
    // 90 frames are 1.5 s, longer than the whole 1 s fade. If anything of the transition were
    // still running, it would have brought b back by now.
    frames(90);
    EXPECT_EQ(director->getRunningScene(), c);
}

TEST_F(DirectorTest, TransitionRefusesMissingOrRunningScenes) {
    Scene* a = Scene::create();
    director->runWithScene(a);
    // `create` reports both refusals by returning null: there is no scene to go to, or the scene
    // is the one already running and would be both the outgoing and the incoming one.
    EXPECT_EQ(TransitionFade::create(0.3f, nullptr), nullptr);
    EXPECT_EQ(TransitionFade::create(0.3f, a), nullptr);
}

// ---- platform entries -----------------------------------------------------------------------------

class TestApp : public Application {
public:
    // Chooses the design from the frame size, which must therefore be set before the launch. 1920
    // / 1080 = 1.78 is wide and gets 1664 units with a fixed height; 2048 / 1536 = 1.33 gets 1136
    // with show-all. Several tests below read the window size to see which branch was taken.
    bool applicationDidFinishLaunching() override {
        ++launches;
        Director* director = Director::getInstance();
        const Size frame = director->getFrameSize();
        const bool wide = static_cast<double>(frame.width / frame.height) > 1.67;
        director->setDesignResolutionSize(wide ? 1664.f : 1136.f, 640.f,
                                          wide ? ResolutionPolicy::FIXED_HEIGHT : ResolutionPolicy::SHOW_ALL);
        setAnimationInterval(1.0 / 60.0);
        director->runWithScene(Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override { ++foregrounds; }
    int launches = 0, backgrounds = 0, foregrounds = 0;
};

// A layer that takes every touch and records what reached it.
class InputLayer : public Layer {
public:
    static InputLayer* create(HookLog* log) {
        auto* layer = new (std::nothrow) InputLayer();
        layer->log = log;
        return createWith(layer);
    }
    // Returning true claims the touch, which is what makes its later end reach this layer. The
    // location is already in design units and is rounded, so that float noise from the scaling
    // does not change the logged text.
    bool ccTouchBegan(Touch* touch, Event*) override {
        Vec2 p = touch->getLocation();
        log->push_back("began " + std::to_string(static_cast<int>(std::lround(p.x))) + "," +
                       std::to_string(static_cast<int>(std::lround(p.y))));
        return true;
    }
    void ccTouchEnded(Touch*, Event*) override { log->push_back("ended"); }
    void keyBackClicked() override { log->push_back("back"); }
    // Marks the scheduler's turn in the log, so that a test can see whether input came before it.
    void update(float) override { log->push_back("update"); }
    HookLog* log = nullptr;
};

// The Java half's part before the first start: its files folder (a fresh one for each test) is handed over.
class EngineEntriesTest : public DirectorTest {
protected:
    // The store is a singleton and may still be open from earlier, so it is closed before the new
    // folders are handed over. The writable path is saved first because setDeviceFolders replaces
    // it. mkdtemp fills in the trailing X characters directly in `pattern`.
    void SetUp() override {
        DirectorTest::SetUp();
        engine::resetEntries();
        std::string pattern = (std::filesystem::temp_directory_path() / "qx-entries-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern + "/";
        savedWritable = FileUtils::getInstance()->getWritablePath();
        KeyValueStore::getInstance()->close();
        engine::setDeviceFolders(folder + "files", folder + "cache");
        // The factory hands out the pointer but the fixture keeps ownership and deletes the
        // application in TearDown. `app` staying null is also how a test sees that no application
        // was made.
        engine::setApplicationFactory([this]() -> Application* {
            app = new TestApp();
            return app;
        });
    }
    // The order matters. The factory captures this fixture, so it goes first; the director lets go
    // of its scenes before the application is deleted; the store is closed and the writer is idle
    // before the folder they may be using is removed.
    void TearDown() override {
        engine::setApplicationFactory(nullptr);
        engine::resetEntries();
        DirectorTest::TearDown();
        delete app;
        app = nullptr;
        KeyValueStore::getInstance()->close();
        BackgroundFileWriter::getInstance()->waitUntilIdle();
        FileUtils::getInstance()->setWritablePath(savedWritable);
        FileUtils::getInstance()->setCachePath("");
        // With an error code, remove_all reports a failure there instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    TestApp* app = nullptr;
    std::string folder;
    std::string savedWritable;
};

TEST_F(EngineEntriesTest, FirstRendererStartLaunchesTheApplicationOnce) {
    engine::rendererStart(2048, 1536);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(Application::getInstance(), app);
    EXPECT_EQ(app->launches, 1);
    EXPECT_EQ(director->getFrameSize(), Size(2048.f, 1536.f));
    EXPECT_EQ(director->getWinSize(), Size(1136.f, 640.f));
    EXPECT_NE(director->getRunningScene(), nullptr);
    EXPECT_TRUE(engine::isStarted());

    std::vector<std::string> posts;
    // The listener captures a local vector, so the previous one is put back straight after the
    // call, before the checks.
    auto previous = NotificationCenter::getInstance()->setPostListener(
        [&posts](const std::string& name, Ref*) { posts.push_back(name); });
    engine::rendererStart(2048, 1536);  // the rendering context came back: no second launch
    NotificationCenter::getInstance()->setPostListener(previous);
    EXPECT_EQ(app->launches, 1);
    EXPECT_EQ(posts, (std::vector<std::string>{"event_come_to_foreground"}));
    EXPECT_EQ(Application::getInstance()->getTargetPlatform(), TargetPlatform::ANDROID);
    EXPECT_EQ(Application::getInstance()->getCurrentLanguageCode(), "en");
}

TEST_F(EngineEntriesTest, InputIsQueuedInFramePixelsAndDeliveredBeforeTheScheduler) {
    engine::rendererStart(2048, 1536);  // show-all: 1136x640 letterboxed, 191 pixels top and bottom
    InputLayer* layer = InputLayer::create(&log);
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    director->getRunningScene()->addChild(layer);
    layer->scheduleUpdate();
    director->mainLoop(1.f / 60.f);
    log.clear();

    // The frame is 4:3, so the scale is 2048 / 1136 = 1.8028 and each bar is (1536 - 1153.8) / 2 =
    // 191.1 pixels high. The centre pixel must arrive as 568,320 in design units.
    engine::touchBegan(3, 1024.f, 768.f);  // the centre of the screen
    EXPECT_TRUE(engine::keyDown(engine::KEYCODE_BACK));
    EXPECT_FALSE(engine::keyDown(24));  // volume keys stay with the platform
    const int id = 3;
    const float x = 0.f, y = 1536.f - 191.0986f;  // bottom-left corner of the design area
    // A cancel with a count of 0 must not end the touch; otherwise the touchEnded after it would
    // have nothing left to end.
    engine::touchesCancelled(0, &id, &x, &y);     // nothing to cancel: ignored
    engine::touchEnded(3, x, y);
    EXPECT_TRUE(log.empty());

    director->mainLoop(1.f / 60.f);
    // The key stays between the two touch events, as it was sent: touches and keys share one order
    // of arrival, and the whole queue is delivered before the update.
    EXPECT_EQ(log, (HookLog{"began 568,320", "back", "ended", "update"}));
}

TEST_F(EngineEntriesTest, PauseResumeAndCloseReachTheApplicationAndTheDirector) {
    engine::rendererStart(1920, 1080);
    EXPECT_EQ(director->getWinSize(), Size(1664.f, 640.f));
    engine::pause();
    engine::resume();
    EXPECT_EQ(app->backgrounds, 1);
    EXPECT_EQ(app->foregrounds, 1);

    bool hookRan = false;
    engine::setCloseHook([&hookRan] { hookRan = true; });
    // The close hook runs inside this call, but the director ends with the next rendered frame,
    // which is why renderFrame has to follow before hasEnded is checked.
    engine::close();
    EXPECT_TRUE(hookRan);
    engine::renderFrame();
    EXPECT_TRUE(director->hasEnded());
}

// The system may end a paused or closed app at once: what the game thread queued for the disk is written
// before either entry returns.
TEST_F(EngineEntriesTest, PauseAndCloseReturnOnceQueuedFilesAreWritten) {
    engine::rendererStart(1920, 1080);
    SyncCounters::setGameThread();
    // Atomic because the jobs run on the writer's thread while this one reads the count. The
    // checks read it straight after each entry returns, with no waiting of their own, so a job
    // still in the queue would show up as a missing increment.
    std::atomic<int> written{0};
    BackgroundFileWriter* writer = BackgroundFileWriter::getInstance();
    writer->write("paused", [&written] { ++written; });
    engine::pause();
    EXPECT_EQ(written.load(), 1);
    engine::resume();
    writer->write("closed", [&written] { ++written; });
    engine::close();
    EXPECT_EQ(written.load(), 2);
    SyncCounters::clearGameThread();
}

// The first start opens the store in the handed-over files folder, and a later process that is handed the same
// folder finds there what the first one kept.
TEST_F(EngineEntriesTest, TheFilesFolderEntryOpensTheStoreThereAndKeepsItAcrossARestart) {
    KeyValueStore* store = KeyValueStore::getInstance();
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), folder + "files/");
    EXPECT_EQ(FileUtils::getInstance()->getCachePath(), folder + "cache/");
    EXPECT_FALSE(store->isPersistent()) << "opened by the first renderer start, not before";
    engine::rendererStart(1920, 1080);
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(store->isPersistent());
    EXPECT_EQ(store->getFilePath(), folder + "files/" + engine::kStoreFileName);
    store->setStringForKey("player", "kept");
    engine::close();

    // The process ends; a new one starts with the same folders.
    store->close();
    // Repeats by hand what TearDown does between tests: the director lets go first, then the
    // entries forget the start, then the application is deleted. The files folder is left alone,
    // since it is what the new process has to find again.
    director->reset();
    engine::resetEntries();
    delete app;
    app = nullptr;
    // resetEntries also forgot the folders, so they have to be handed over again before the start.
    engine::setDeviceFolders(folder + "files", folder + "cache");
    engine::rendererStart(1920, 1080);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->launches, 1);
    EXPECT_EQ(store->getStringForKey("player", "missing"), "kept");
    EXPECT_EQ(engine::startError(), "");
}

// A store damaged between two visits is rebuilt by the first start, before the first frame: the rebuild syncs the
// fresh file before it takes the damaged one's place, and those syncs are the launch's, not the game thread's
// (no frame waited for them). The player's values come back from the last close's snapshot.
TEST_F(EngineEntriesTest, TheStartRebuildsADamagedStoreAsTheLaunchsWorkNotAFrames) {
    const std::string path = folder + "files/" + engine::kStoreFileName;
    // The folder is made here because the store file has to exist before the first renderer start.
    // The inner scope then ends the temporary store, so the file is closed before it is damaged.
    std::filesystem::create_directories(folder + "files");
    {
        KeyValueStore before;
        ASSERT_TRUE(before.open(path));
        before.setLongForKey("black_diamonds", 1000);
        before.setStringForKey("player", "kept");
    }
    std::filesystem::resize_file(path, 4096);
    // This thread is declared the game thread on purpose: a sync made during the start would be
    // charged to it unless the start counts it as the launch's own. The counters are shared by the
    // process, so the checks compare against values taken just before.
    SyncCounters::setGameThread();
    const uint64_t gameSyncs = SyncCounters::gameThreadFileSyncs();
    const uint64_t gameCheckpoints = SyncCounters::gameThreadCheckpoints();
    const uint64_t launchSyncs = SyncCounters::launchFileSyncs();
    engine::rendererStart(1920, 1080);
    SyncCounters::clearGameThread();
    ASSERT_NE(app, nullptr);
    KeyValueStore* store = KeyValueStore::getInstance();
    KeyValueStoreRecovery recovery;
    EXPECT_TRUE(store->takeRecovery(recovery));
    EXPECT_EQ(store->getLongForKey("black_diamonds"), 1000);
    EXPECT_EQ(store->getStringForKey("player"), "kept");
    EXPECT_EQ(SyncCounters::gameThreadFileSyncs(), gameSyncs);
    EXPECT_EQ(SyncCounters::gameThreadCheckpoints(), gameCheckpoints);
    // The counts above must not move while this one must grow. Together they show that the rebuild
    // did sync and to which side it was charged.
    EXPECT_GT(SyncCounters::launchFileSyncs(), launchSyncs);
}

// Without a files folder (or with one where the store cannot be kept) the first start does not make the
// application: the player's data would live in memory only and be lost at the next start. It logs the error
// and puts the reason on the screen.
TEST_F(EngineEntriesTest, AStartWithoutAUsableFilesFolderShowsWhyAndDoesNotPlay) {
    struct Case {
        const char* name;
        bool handOver;
        const char* logged;
        const char* shown;
    };
    const Case cases[] = {
        {"no folder handed over", false, "no files folder was handed over", engine::kNoFilesFolderMessage},
        {"the store's file is a folder", true, "the key-value store cannot be kept", engine::kStoreUnusableMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp has already handed over a usable folder. Resetting the entries drops it, so the
        // first case really starts with none and the second case is not affected by the first.
        director->reset();
        engine::resetEntries();
        KeyValueStore::getInstance()->close();
        if (c.handOver) {
            // A directory is put at the path where the store expects its file, so the folder
            // itself is usable but the store cannot be opened in it.
            std::filesystem::create_directories(folder + "blocked/" + engine::kStoreFileName);
            engine::setDeviceFolders(folder + "blocked", "");
        }
        std::vector<std::string> lines;
        // The sink captures a local vector and is taken away again before the checks, once the
        // start and one frame have had their chance to log.
        setLogSink([&lines](const std::string& line) { lines.push_back(line); });
        engine::rendererStart(1920, 1080);
        director->mainLoop(1.f / 60.f);
        setLogSink(nullptr);

        EXPECT_EQ(app, nullptr);
        EXPECT_EQ(Application::getInstance(), nullptr);
        EXPECT_FALSE(KeyValueStore::getInstance()->isPersistent());
        EXPECT_EQ(engine::startError(), c.shown);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&c](const std::string& line) { return line.find(c.logged) != std::string::npos; }));
        Scene* scene = director->getRunningScene();
        ASSERT_NE(scene, nullptr);
        bool shown = false;
        // Looks through the scene's direct children for a visible label with exactly the expected
        // text. `shown` stays true once a match is found, whatever other children follow.
        for (Node* child : scene->getChildren()) {
            auto* label = dynamic_cast<LabelTTF*>(child);
            shown = shown || (label && label->getString() == c.shown && label->isVisible());
        }
        EXPECT_TRUE(shown);
    }
}

}  // namespace
}  // namespace qx
