/*
 * Drives skeleton animations frame by frame and compares the order and frame of their start,
 * complete and end events with exact lists. The fixture writes a small skeleton export and its
 * atlas, puts skeletons on a running scene, and logs each listener call with the current frame
 * number. Setting or clearing a track ends what it drops at once, whereas a new entry starts in a
 * later update; most expected lists follow from that difference. The last tests draw the scene
 * with recording on and check where the skeleton lands.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/ActionsInterval.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "renderer/Image.h"
#include "renderer/Renderer.h"
#include "skeleton/SkeletonAnimation.h"
#include "support/EngineTest.h"

namespace {

using qx::SkeletonAnimation;
using qx::TrackEntry;

// Durations: "throw" 0.5 s (last key), "idle" 0.5 s looping, "walk" 2 s (its last key is an event),
// "pose" 1 s (no keys).
const char* kSkeletonJson = R"({
  "skeleton": {"hash": "x", "spine": "3.8", "x": -100, "y": -10, "width": 200, "height": 300},
  "bones": [{"name": "root"}],
  "animations": {
    "throw": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.25, "angle": 30},
                                            {"time": 0.5, "angle": 0}]}}},
    "idle": {"slots": {"body": {"color": [{"time": 0.5, "color": "ffffffff"}]}}},
    "walk": {"bones": {"root": {"translate": [{"time": 1.5}]}}, "events": [{"time": 2.0, "name": "step"}]},
    "pose": {}
  }
})";

// A frame of 1/8 s adds up exactly in floats, so "at the duration" is one definite frame.
constexpr float kStep = 0.125f;

class SkeletonTest : public qxtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        writeFile("Skeletons/hero-hd.json", kSkeletonJson);
        // The atlas names a page picture that is not written here, so a skeleton draws a
        // placeholder unless the test saves that picture itself.
        writeFile("Skeletons/hero-hd.atlas", "hero-hd.png\nsize: 64,64\n");
        scene = runScene();
    }

    // Returns null when the files cannot be loaded, so the tests assert on the result before using
    // it.
    SkeletonAnimation* make(float scale = 1.f) {
        SkeletonAnimation* skeleton = SkeletonAnimation::createWithFile(
            writablePath() + "Skeletons/hero-hd.json", writablePath() + "Skeletons/hero-hd.atlas", scale);
        if (skeleton) scene->addChild(skeleton);
        return skeleton;
    }

    // Records every listener of the entry as "<kind> <animation> @<frame>".
    void watch(TrackEntry* entry) {
        ASSERT_NE(entry, nullptr);
        // Copied into a string that each listener captures by value, so the text does not depend
        // on the entry when an event comes.
        const std::string name = entry->getAnimationName();
        entry->setStartListener([this, name](int track) { note("start " + name, track); });
        entry->setEndListener([this, name](int track) { note("end " + name, track); });
        entry->setCompleteListener(
            [this, name](int track, int loops) { note("complete " + name + " " + std::to_string(loops), track); });
    }

    void note(const std::string& what, int track) {
        // Track 0 goes unmentioned: "complete throw 1 @4" on track 0, "start pose @1 track 1" on
        // track 1.
        events.push_back(what + " @" + std::to_string(frame) + (track == 0 ? "" : " track " + std::to_string(track)));
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Counted up before the update runs, so events of the first update read @1. Events
            // raised between steps carry the number of the last frame run.
            ++frame;
            advance(kStep);
        }
    }

    qx::Scene* scene = nullptr;
    std::vector<std::string> events;
    int frame = 0;
};

using Events = std::vector<std::string>;

TEST_F(SkeletonTest, FilesAreLookedUpAndMissingOnesGiveNothing) {
    EXPECT_EQ(SkeletonAnimation::createWithFile("Skeletons/none-hd.json", "Skeletons/none-hd.atlas", 1.f), nullptr);
    EXPECT_TRUE(logged("none-hd.json"));
    EXPECT_EQ(SkeletonAnimation::createWithFile(writablePath() + "Skeletons/hero-hd.json", "Skeletons/none-hd.atlas"),
              nullptr);
    EXPECT_TRUE(logged("none-hd.atlas"));

    SkeletonAnimation* skeleton = make();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_FALSE(skeleton->isDefaultSkeleton());
    // The names come back sorted, not in the order of the export, where "throw" is first.
    EXPECT_EQ(skeleton->getAnimationNames(), (std::vector<std::string>{"idle", "pose", "throw", "walk"}));
    EXPECT_FLOAT_EQ(skeleton->getAnimationDuration("throw"), 0.5f);
    EXPECT_FLOAT_EQ(skeleton->getAnimationDuration("walk"), 2.f);
    EXPECT_FLOAT_EQ(skeleton->getAnimationDuration("pose"), 1.f);
    EXPECT_EQ(skeleton->getContentSize(), qx::Size()) << "content size stays (0, 0)";

    // Present but not a skeleton export: the default skeleton plays any name for 1 s.
    writeFile("Skeletons/blank.json", "placeholder");
    // The content is not JSON at all, and still a skeleton is made: only a missing file gives
    // null.
    SkeletonAnimation* blank = SkeletonAnimation::createWithFile(writablePath() + "Skeletons/blank.json",
                                                                 writablePath() + "Skeletons/hero-hd.atlas", 0.5f);
    ASSERT_NE(blank, nullptr);
    EXPECT_TRUE(blank->isDefaultSkeleton());
    EXPECT_FLOAT_EQ(blank->getAnimationDuration("anything"), 1.f);
    EXPECT_NE(blank->setAnimation(0, "Walking", true), nullptr);
}

TEST_F(SkeletonTest, AQueuedEntryStartsWhenTheOneBeforeEnds) {
    SkeletonAnimation* skeleton = make();
    ASSERT_NE(skeleton, nullptr);
    // Listeners can be attached after the call because the start is reported in the next update,
    // not inside setAnimation.
    watch(skeleton->setAnimation(0, "throw", false));
    watch(skeleton->addAnimation(0, "idle", true));
    step(8);
    // The set entry starts in the first update; "throw" lasts 4 frames; "idle" then loops every 4.
    EXPECT_EQ(events,
              (Events{"start throw @1", "complete throw 1 @4", "end throw @4", "start idle @4", "complete idle 1 @8"}));
    // A looping entry never ends by itself, so it stays current after its completed iteration.
    EXPECT_EQ(skeleton->getCurrent(0)->getAnimationName(), "idle");
}

TEST_F(SkeletonTest, ClearTrackEndsCurrentAndQueuedEntriesWithoutStartingThem) {
    SkeletonAnimation* skeleton = make();
    ASSERT_NE(skeleton, nullptr);
    int globalStarts = 0;
    skeleton->setStartListener([&](int) { ++globalStarts; });
    watch(skeleton->setAnimation(0, "walk", false));
    watch(skeleton->addAnimation(0, "idle", true));
    watch(skeleton->addAnimation(0, "throw", false, 0.25f));
    step(2);
    // Called between frames, so its events carry frame 2. The current entry ends first, then the
    // queued ones in the order they were added.
    skeleton->clearTrack(0);
    EXPECT_EQ(events, (Events{"start walk @1", "end walk @2", "end idle @2", "end throw @2"}));
    EXPECT_EQ(skeleton->getCurrent(0), nullptr);
    // 40 frames are 5 s, well past the 2 s of "walk" and the delay of the last entry, so a
    // forgotten entry would have started by now.
    step(40);
    EXPECT_EQ(events.size(), 4u) << "queued entries never start";
    // The skeleton's own start listener hears every entry, so it would also notice a start that
    // the entries' listeners missed.
    EXPECT_EQ(globalStarts, 1);
}

TEST_F(SkeletonTest, SetAnimationReplacesTheQueue) {
    SkeletonAnimation* skeleton = make();
    ASSERT_NE(skeleton, nullptr);
    watch(skeleton->setAnimation(0, "walk", false));
    watch(skeleton->addAnimation(0, "idle", true));
    step(1);
    // The running "walk" and the queued "idle" end inside this call, still in frame 1. "throw"
    // starts in frame 2 and, at 4 frames, is over in frame 5.
    watch(skeleton->setAnimation(0, "throw", false));
    EXPECT_TRUE(skeleton->getQueue(0).empty());
    step(20);
    EXPECT_EQ(events, (Events{"start walk @1", "end walk @1", "end idle @1", "start throw @2", "complete throw 1 @5",
                              "end throw @5"}));
    EXPECT_EQ(skeleton->getCurrent(0), nullptr) << "a finished one-shot leaves the track";
}

TEST_F(SkeletonTest, AQueuedEntryEitherStartsOnItsTrackOrEndsUnstarted) {
    // What a mark kept until a queued idle runs leans on: its start listener fires once, on the scaled clock,
    // when it starts on its track; an entry dropped by a clear or a new set first ends, unstarted, and never
    // starts afterwards.
    SkeletonAnimation* skeleton = make();
    ASSERT_NE(skeleton, nullptr);
    skeleton->setTimeScale(1.25f);
    // Returns nothing, as ASSERT_NE requires of the function it is used in.
    const auto mark = [&](TrackEntry* entry, const std::string& name) {
        ASSERT_NE(entry, nullptr);
        skeleton->setTrackStartListener(entry, [this, name](int track) { note("start " + name, track); });
        // Asks the entry itself whether it ever started, so the entry has to be still alive while
        // its end listener runs.
        skeleton->setTrackEndListener(entry, [this, name, entry](int track) {
            note("end " + name + (entry->isStarted() ? "" : " unstarted"), track);
        });
    };
    // "throw" lasts 0.5 s, 0.15625 s of it a frame at 1.25 times: over in the fourth frame, not the third.
    skeleton->setAnimation(0, "throw", false);
    mark(skeleton->addAnimation(0, "idle", true), "idle 1");
    step(3);
    EXPECT_TRUE(events.empty());
    step(1);
    EXPECT_EQ(events, (Events{"start idle 1 @4"}));

    // "idle 1" is running by now, so this ends it as started. The plain entries set in this test
    // have no listeners and leave no trace in the log.
    skeleton->setAnimation(0, "throw", false);
    mark(skeleton->addAnimation(0, "idle", true), "idle 2");
    skeleton->clearTrack(0);
    skeleton->setAnimation(0, "walk", false);
    mark(skeleton->addAnimation(0, "idle", true), "idle 3");
    // Drops "walk" and the queued "idle 3" together, which therefore ends unstarted in the same
    // frame 4.
    skeleton->setAnimation(0, "pose", false);
    step(40);
    EXPECT_EQ(events,
              (Events{"start idle 1 @4", "end idle 1 @4", "end idle 2 unstarted @4", "end idle 3 unstarted @4"}));
}

TEST_F(SkeletonTest, QueuedBehindALoopWaitsForTheIterationInWhichTheDelayPassed) {
    struct Case {
        float delay;
        int startFrame;
    };
    // "idle" loops every 4 frames; the entry is queued in frame 5 (time 0.625).
    const Case cases[] = {{0.f, 8}, {0.25f, 8}, {0.5f, 12}, {1.375f, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        SkeletonAnimation* skeleton = make();
        ASSERT_NE(skeleton, nullptr);
        skeleton->setAnimation(0, "idle", true);
        // The fixture's counter and log are shared by the cases, so each case starts them afresh.
        frame = 0;
        events.clear();
        step(5);
        watch(skeleton->addAnimation(0, "throw", false, c.delay));
        step(20);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front(), "start throw @" + std::to_string(c.startFrame));
        // Takes this skeleton off the scene, where its tracks stand still, so it adds nothing to
        // the next case's log.
        skeleton->removeFromParent();
    }
}

TEST_F(SkeletonTest, DelaysOnAnEmptyTrackAndAfterAOneShot) {
    SkeletonAnimation* skeleton = make();
    ASSERT_NE(skeleton, nullptr);
    // With nothing before it the entry waits out its own delay: 0.25 s are 2 frames.
    watch(skeleton->addAnimation(0, "throw", false, 0.25f));
    step(2);
    EXPECT_EQ(events, (Events{"start throw @2"}));

    // After a one-shot: at its end, or once the delay (counted from its start) has passed.
    events.clear();
    // "throw" started in frame 2, so a delay of 1 s, 8 frames, leads to frame 10. It completes in
    // frame 6 but ends only when "walk" takes over.
    watch(skeleton->addAnimation(0, "walk", false, 1.f));
    step(10);
    EXPECT_EQ(events, (Events{"complete throw 1 @6", "end throw @10", "start walk @10"}));
}

TEST_F(SkeletonTest, TimeScaleAndTracksAreIndependent) {
    SkeletonAnimation* skeleton = make();
    ASSERT_NE(skeleton, nullptr);
    // A frame now counts 0.25 s, so "throw" takes 2 frames and "pose" 4.
    skeleton->setTimeScale(2.f);
    watch(skeleton->setAnimation(0, "throw", false));
    watch(skeleton->setAnimation(1, "pose", false));
    step(4);
    EXPECT_EQ(events, (Events{"start throw @1", "start pose @1 track 1", "complete throw 1 @2", "end throw @2",
                              "complete pose 1 @4 track 1", "end pose @4 track 1"}));
    // A negative scale is refused and the former one stays.
    skeleton->setTimeScale(-1.f);
    EXPECT_FLOAT_EQ(skeleton->getTimeScale(), 2.f);
}

TEST_F(SkeletonTest, UnknownNamesAndBadTracksGiveNothing) {
    SkeletonAnimation* skeleton = make();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->setAnimation(0, "dance", true), nullptr);
    EXPECT_TRUE(logged("dance"));
    EXPECT_EQ(skeleton->addAnimation(0, "dance", false), nullptr);
    EXPECT_EQ(skeleton->setAnimation(-1, "idle", true), nullptr);
    // The failed calls leave the track empty; no half-made entry stays behind.
    EXPECT_EQ(skeleton->getCurrent(0), nullptr);
    skeleton->setTrackStartListener(nullptr, [](int) {});
    EXPECT_TRUE(logged("entry is null"));

    skeleton->setMix("idle", "throw", 0.1f);
    // A pair with an unknown animation is not stored and reads back as 0.
    skeleton->setMix("idle", "dance", 0.1f);
    EXPECT_FLOAT_EQ(skeleton->getMix("idle", "throw"), 0.1f);
    EXPECT_FLOAT_EQ(skeleton->getMix("idle", "dance"), 0.f);
    skeleton->setAnimation(0, "idle", true);
    TrackEntry* next = skeleton->addAnimation(0, "throw", false);
    // Four frames finish one iteration of "idle", so "throw" has just started and has its mix time
    // from the pair set above.
    step(4);
    EXPECT_FLOAT_EQ(next->getMixDuration(), 0.1f);
}

TEST_F(SkeletonTest, TracksRunOnlyOnSceneAndIgnoreStopAllActions) {
    SkeletonAnimation* skeleton = make();
    ASSERT_NE(skeleton, nullptr);
    // Keeps the skeleton alive while it is off the scene, where its parent no longer holds it.
    qx::RefPtr<SkeletonAnimation> keep(skeleton);
    watch(skeleton->setAnimation(0, "walk", false));
    // Gives stopAllActions something to stop, while the track must carry on.
    skeleton->runAction(qx::MoveBy::create(5.f, qx::Vec2(100.f, 0.f)));
    step(1);
    skeleton->stopAllActions();
    step(4);
    EXPECT_FLOAT_EQ(skeleton->getCurrent(0)->getTime(), 0.625f);

    // Removed without cleanup, so the track is still there on return. The 20 frames off the scene
    // count in the frame numbers but not in the track's time.
    skeleton->removeFromParentAndCleanup(false);
    step(20);
    EXPECT_FLOAT_EQ(skeleton->getCurrent(0)->getTime(), 0.625f) << "paused off the scene";
    scene->addChild(skeleton);
    // 0.625 s of 2 s are done, which leaves 1.375 s or 11 frames: 25 + 11 gives frame 36.
    step(11);
    EXPECT_EQ(events, (Events{"start walk @1", "complete walk 1 @36", "end walk @36"}));
}

TEST_F(SkeletonTest, ListenersMayChangeTheTrackTheyAreCalledFrom) {
    SkeletonAnimation* skeleton = make();
    ASSERT_NE(skeleton, nullptr);
    TrackEntry* first = skeleton->setAnimation(0, "throw", false);
    watch(first);
    TrackEntry* queued = skeleton->addAnimation(0, "idle", true);
    watch(queued);
    // Cut in from the start of the queued entry; then clear from the end listener of the cut-in.
    queued->setStartListener([&](int) {
        note("start idle", 0);
        // Ends "idle" at once, in the middle of its own start event, hence "end idle @4" right
        // after "start idle @4". "walk" waits for the next update.
        TrackEntry* cut = skeleton->setAnimation(0, "walk", false);
        watch(cut);
        // Replaces the end listener that watch has just set, so the end is noted once, here.
        cut->setEndListener([&](int) {
            note("end walk", 0);
            skeleton->clearTrack(0);
        });
    });
    step(6);
    // Ends "walk", whose end listener clears the track during this very call. The new "pose" is
    // dropped with it; otherwise it would still be current two frames later, as it lasts 1 s.
    skeleton->setAnimation(0, "pose", false);
    step(2);
    EXPECT_EQ(events, (Events{"start throw @1", "complete throw 1 @4", "end throw @4", "start idle @4", "end idle @4",
                              "start walk @5", "end walk @6"}));
    EXPECT_EQ(skeleton->getCurrent(0), nullptr);
}

TEST_F(SkeletonTest, BoundingBoxIsThePoseUntilAContentSizeIsSet) {
    SkeletonAnimation* skeleton = make(0.5f);
    ASSERT_NE(skeleton, nullptr);
    skeleton->setPosition(400.f, 100.f);
    skeleton->setScale(2.f);
    // Setup bounds (-100, -10, 200, 300) at scale 0.5, then the node's own scale 2 and position.
    EXPECT_EQ(skeleton->getSetupBounds(), qx::Rect(-50.f, -5.f, 100.f, 150.f));
    EXPECT_EQ(skeleton->boundingBox(), qx::Rect(300.f, 90.f, 200.f, 300.f));

    skeleton->setScale(1.f);
    skeleton->setAnchorPoint(qx::Vec2(0.5f, 0.5f));
    // Once a content size is set it takes over from the pose bounds: centred on (400, 100), 600 x
    // 100 begins at (100, 50).
    skeleton->setContentSize(qx::Size(600.f, 100.f));
    EXPECT_EQ(skeleton->boundingBox(), qx::Rect(100.f, 50.f, 600.f, 100.f));
}

// The calls of one drawing of the scene into a target.
std::vector<qx::Renderer::DrawCall> drawScene(qx::Scene* scene) {
    qx::Renderer* renderer = qx::Renderer::getInstance();
    renderer->setRecording(true);
    renderer->clearDrawCalls();
    qx::Image* target = qx::Image::create();
    // An empty list on failure lets the callers' checks for a drawn call fail instead of crashing.
    if (!target->initWithSize(600, 500)) return {};
    renderer->beginTarget(target, 1.f, qx::Size(600.f, 500.f));
    scene->visit();
    renderer->endTarget();
    // Copied before the renderer's own list is cleared below.
    std::vector<qx::Renderer::DrawCall> calls = renderer->getDrawCalls();
    renderer->setRecording(false);
    renderer->clearDrawCalls();
    return calls;
}

TEST_F(SkeletonTest, DrawsAPlaceholderOfTheSetupBoundsWithoutItsPagePicture) {
    SkeletonAnimation* skeleton = make();
    ASSERT_NE(skeleton, nullptr);
    skeleton->setPosition(300.f, 100.f);
    // The page name in the atlas is taken relative to the atlas's folder.
    EXPECT_EQ(skeleton->getPagePicture(), writablePath() + "Skeletons/hero-hd.png");
    bool found = false;
    for (const auto& call : drawScene(scene)) {
        if (call.kind != "placeholder") continue;
        found = true;
        EXPECT_EQ(call.name, skeleton->getPagePicture()) << "named as the missing picture, not the export";
        // The setup bounds (-100, -10, 200, 300) moved by (300, 100) run from (200, 90) to (400,
        // 390), the two opposite corners checked here.
        EXPECT_TRUE(call.corners[0].fuzzyEquals(qx::Vec2(200.f, 90.f), 0.01f));
        EXPECT_TRUE(call.corners[2].fuzzyEquals(qx::Vec2(400.f, 390.f), 0.01f));
    }
    EXPECT_TRUE(found);
}

TEST_F(SkeletonTest, DrawsItsAtlasPageFittedIntoTheSetupBounds) {
    // The page a blank line and a CRLF line away, as exporters write it; square, so the 200 x 300 bounds
    // show it 200 x 200, centred.
    writeFile("Skeletons/hero-hd.atlas", "\r\n  hero-hd.png \r\nsize: 64,64\r\nformat: RGBA8888\r\n");
    // Page and atlas are written before make(), so the skeleton finds both when it is created.
    qx::Image* page = qx::Image::create();
    ASSERT_TRUE(page->initWithSize(64, 64));
    ASSERT_TRUE(page->saveToFile(writablePath() + "Skeletons/hero-hd.png"));
    SkeletonAnimation* skeleton = make();
    ASSERT_NE(skeleton, nullptr);
    skeleton->setPosition(300.f, 100.f);
    int images = 0;
    for (const auto& call : drawScene(scene)) {
        EXPECT_NE(call.kind, "placeholder") << call.name;
        if (call.kind != "image") continue;
        ++images;
        EXPECT_NE(call.name.find("hero-hd.png"), std::string::npos) << call.name;
        // The width limits the fit to 200 x 200. Of the 300 in height 100 are left over, 50 below
        // and 50 above, so y runs from 90 + 50 = 140 to 340.
        EXPECT_TRUE(call.corners[0].fuzzyEquals(qx::Vec2(200.f, 140.f), 0.01f));
        EXPECT_TRUE(call.corners[2].fuzzyEquals(qx::Vec2(400.f, 340.f), 0.01f));
    }
    EXPECT_EQ(images, 1);
}

}  // namespace
