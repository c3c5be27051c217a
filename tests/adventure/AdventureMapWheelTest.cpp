// The adventure map's wheel: its shape from the map's layout, the chapter in view, drags, taps and their
// targets, inertia and the bounce at the ends, and the chapters built and freed as the wheel turns.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "adventure/AdventureMapGatePopup.h"
#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureMapStage.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeDebugMenu.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/Plist.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"
#include "vip/LoungePackage.h"

namespace {

constexpr const char* kGatePopupLog = "AdventureMapLayer::showGatePopup - chapter ";
// Degrees the wheel turns for a finger travel of that many points.
float degreesFor(float points) {
    return points / AdventureMapLayer::kWorldCircumference * 360.f * 0.8f;
}

struct Place {
    float x, y;
};

class AdventureMapWheelTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        scene = runScene();
        // The test's layouts, written into the writable folder, come before the package's.
        qx::FileUtils::getInstance()->setSearchPaths({writablePath(), "Images/Big", "Fonts/Big"});
        // The main map's package, as its download leaves it on the device.
        viptest::installPackage("Images/Big/Stage/Adventure_world",
                                Tools::getAssetsPathByStage(AdventureMapLayer::kStage));
        // A returning player: the map's first-time screens are behind them.
        AppSettings::setDidEnterAdventureMap(true);
        AppSettings::setSeenSkipAdventureMapChaptersPopup(true);
    }
    void TearDown() override {
        AdventureModeChallengeManager::sharedManager()->loadProgressForCurrentMap(
            AdventureModeChallengeManager::kDefaultMap);
        qxtest::GameTest::TearDown();
    }

    static qx::Dictionary* place(const Place& p) {
        qx::Dictionary* at = qx::Dictionary::create();
        at->setObject(qx::String::create(std::to_string(p.x)), "x_position");
        at->setObject(qx::String::create(std::to_string(p.y)), "y_position");
        return at;
    }

    // A layout of that many chapters, each with its stages at these places and a gate at the gate's place.
    void writeLayout(const std::string& map, int chapters, const std::vector<Place>& stages = {{300, 700}},
                     Place gate = {1000, 760}) {
        qx::Array* list = qx::Array::create();
        for (int c = 0; c < chapters; ++c) {
            qx::Dictionary* chapter = qx::Dictionary::create();
            qx::Array* stageList = qx::Array::create();
            for (const Place& p : stages) stageList->addObject(place(p));
            chapter->setObject(stageList, "stages");
            chapter->setObject(place(gate), "gate");
            list->addObject(chapter);
        }
        qx::Dictionary* root = qx::Dictionary::create();
        root->setObject(list, "chapters");
        writeFile("StageInfo/" + map + "_info.plist", qx::Plist::toXml(root));
    }

    // The map, entered and idle (its entry turn over).
    AdventureMapLayer* openMap(const std::string& map = AdventureMapLayer::kStage) {
        AdventureMapLayer* layer = AdventureMapLayer::createWithTag(map);
        if (!layer) return nullptr;
        scene->addChild(layer);
        advanceSeconds(1.1);
        return layer;
    }

    static qx::Vec2 onScreen(qx::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

    // The world's rotation set at once, and one frame.
    void turnTo(AdventureMapLayer* map, float rotation) {
        map->getWorld()->setRotation(rotation);
        advance();
    }

    qx::Scene* scene = nullptr;
};

TEST_F(AdventureMapWheelTest, TheWheelHasTheLayoutsChaptersAndTheEndOfTheWorld) {
    const struct {
        int layoutChapters;
        int wheel;
        float minRotation;
        int slots;
        int lastBuilt;
    } cases[] = {
        {1, 1, 0.f, 7, 0},
        {3, 4, -120.f, 21, 2},
        {9, 10, -360.f, 63, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layoutChapters);
        writeLayout(AdventureMapLayer::kStage, c.layoutChapters);
        AdventureMapLayer* map = openMap();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->getChapterCount(), c.wheel);
        EXPECT_FLOAT_EQ(map->getMinWorldRotation(), c.minRotation);
        EXPECT_FLOAT_EQ(map->getMaxWorldRotation(), 0.f);
        EXPECT_EQ(map->getStageSlotCount(), c.slots);
        EXPECT_EQ(map->getFirstLoadedChapter(), 0);
        EXPECT_EQ(map->getLastLoadedChapter(), c.lastBuilt);
        EXPECT_EQ(map->getLoadedChapterCount(), c.lastBuilt + 1);
        for (int i = 0; i <= c.lastBuilt; ++i) {
            qx::Sprite* bg = map->getChapterBg(i);
            ASSERT_NE(bg, nullptr) << i;
            EXPECT_FLOAT_EQ(bg->getRotation(), 40.f * i);
            EXPECT_EQ(bg->getChildByTag(AdventureMapLayer::kGateTag) != nullptr, i < c.layoutChapters - 1)
                << "the last chapter of the layout has no gate";
            auto* stage = dynamic_cast<AdventureMapStage*>(bg->getChildByTag(0));
            ASSERT_NE(stage, nullptr);
            EXPECT_EQ(stage->getStageNumber(), 7 * i + 1);
            EXPECT_EQ(map->getStage(7 * i), stage);
            EXPECT_TRUE(stage->getIsInView());
        }
        // Placeholders elsewhere; out-of-range slots clamp.
        EXPECT_FALSE(map->getStage(c.slots - 1)->getIsInView());
        EXPECT_EQ(map->getStage(c.slots + 5), map->getStage(c.slots - 1));
        EXPECT_EQ(map->getStage(-3), map->getStage(0));
        map->removeFromParentAndCleanup(true);
        advance();
    }
    EXPECT_EQ(postCount("ADVENTURE_MAP_LAYER_CREATED"), 3u);
}

TEST_F(AdventureMapWheelTest, TheChapterInViewFollowsTheWidthsOfTheMap) {
    writeLayout(AdventureMapLayer::kStage, 9);
    writeLayout("adventure_halloween", 9);
    AdventureMapLayer* world = openMap();
    AdventureMapLayer* halloween = openMap("adventure_halloween");
    ASSERT_NE(world, nullptr);
    ASSERT_NE(halloween, nullptr);
    const struct {
        AdventureMapLayer* map;
        float rotation;
        int chapter;
    } cases[] = {
        // The main map: chapter 0 takes 25 degrees, then 40, 37, 40, 38, 37, 40, 38, 38.
        {world, 0.f, 0},        {world, -25.f, 0},     {world, -25.9f, 0},    {world, -26.f, 1},
        {world, -65.f, 1},      {world, -66.f, 2},     {world, -333.f, 8},    {world, -334.f, 9},
        {world, -360.f, 9},     {halloween, -25.f, 0}, {halloween, -26.f, 1}, {halloween, -200.f, 7},
        {halloween, -226.f, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map->getMapTag() + " " + std::to_string(c.rotation));
        EXPECT_EQ(c.map->getCurrentVisibleChapter(c.rotation), c.chapter);
    }
    // The furthest chapter seen stops short of the end of the world; each chapter in view plays its tune, the
    // end of the world none (each tune comes once the one before has faded out).
    halloween->removeFromParentAndCleanup(true);
    for (float r = 0.f; r >= -360.f; r -= 20.f) {
        turnTo(world, r);
        advanceSeconds(AdventureMapLayer::kTuneFadeOutSeconds + 0.1);
    }
    EXPECT_EQ(world->getMaxChapterSeen(), 8);
    for (int chapter = 1; chapter <= 9; ++chapter) {
        const std::string tune = "adventure_map_background_sound_for_chapter_" + std::to_string(chapter) + ".mp3";
        size_t plays = 0;
        for (const qx::AudioEvent& event : audioRecord()) {
            if (event.kind == qx::AudioEventKind::PLAY_MUSIC && event.path.find(tune) != std::string::npos) ++plays;
        }
        EXPECT_EQ(plays, chapter < 9 ? 1u : 0u) << chapter;
    }
    EXPECT_EQ(world->getCurrentChapter(), 9);
    // Leaving keeps it for the map.
    world->exit();
    EXPECT_EQ(AppSettings::getMaxChapterSeenOnMap(AdventureMapLayer::kStage), 8);
    EXPECT_EQ(AppSettings::getMaxChapterSeenOnMap("adventure_halloween"), 0);
}

// A drag to the left turns the wheel forward by the finger's travel; a finger held at an end holds the wheel
// there. A touch that turned the wheel 1 degree or less is a tap on what it began and ended on.
TEST_F(AdventureMapWheelTest, DragsTurnTheWheelAndShortTouchesTapTheirTarget) {
    writeLayout(AdventureMapLayer::kStage, 3, {{300, 700}, {1000, 760}});
    AdventureMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    ASSERT_TRUE(manager->isChapterLocked(1));
    qx::Sprite* gate = map->getGate(0);
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(map->getStage(1)->isLocked()) << "stage 2 lies over the gate";

    const struct {
        const char* name;
        float travel;  // points to the left between the ends
        bool endsAway;
        bool opens;
    } cases[] = {
        {"a tap", 0.f, false, true},
        {"43 points still taps", 43.f, false, true},
        {"44 points turns the wheel", 44.f, false, false},
        {"begun on the gate, ended away", 0.f, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        map->getWorld()->setRotation(-10.f);
        map->setGateTouched(false);
        const qx::Vec2 centre = onScreen(gate);
        const qx::Vec2 at(std::round(centre.x), std::round(centre.y));  // whole points: the travel is exact
        const size_t popups = logCount(std::string(kGatePopupLog) + "0");
        touchBegan(at);
        if (c.travel > 0.f) touchMoved(at - qx::Vec2(c.travel, 0.f));
        const qx::Vec2 end = c.endsAway ? qx::Vec2(50.f, 50.f) : at - qx::Vec2(c.travel, 0.f);
        touchEnded(end);
        advance();
        EXPECT_NEAR(map->getWorld()->getRotation(), -10.f - degreesFor(c.travel), 1e-3f);
        EXPECT_EQ(logCount(std::string(kGatePopupLog) + "0"), popups + (c.opens ? 1 : 0));
        EXPECT_FALSE(map->isTouching());
        if (AdventureMapGatePopup* popup = map->getGatePopup()) popup->onClose();  // it gives the touches back
        advanceSeconds(1.0);                                                       // the wheel comes to rest
    }
    EXPECT_TRUE(logged("stage pressed 2")) << "the locked stage let the tap through to the gate";

    // The gate's counters read min(held, required)/required for their medals while the next chapter is locked.
    const AdventureModeMedals required = manager->getRequiredProgressToNextChapter(0);
    const AdventureModeMedals held = manager->getProgressToNextChapter(0);
    const struct {
        int tag;
        int held, required;
    } counters[] = {
        {1, held.bronze, required.bronze}, {2, held.silver, required.silver}, {3, held.gold, required.gold}};
    for (const auto& c : counters) {
        qx::Node* counter = gate->getChildByTag(c.tag);
        ASSERT_NE(counter, nullptr) << c.tag;
        EXPECT_TRUE(counter->isVisible());
        auto* label = dynamic_cast<qx::LabelBMFont*>(counter->getChildByTag(0));
        ASSERT_NE(label, nullptr) << c.tag;
        EXPECT_EQ(label->getString(), std::to_string(std::min(c.held, c.required)) + "/" + std::to_string(c.required));
    }

    // A finger dragging past the start holds the wheel at 0.
    map->getWorld()->setRotation(-1.f);
    touchBegan(qx::Vec2(300.f, 300.f));
    touchMoved(qx::Vec2(600.f, 300.f));
    EXPECT_FLOAT_EQ(map->getWorld()->getRotation(), 0.f);
    EXPECT_TRUE(map->isMapTouchEnabled());
    touchEnded(qx::Vec2(600.f, 300.f));
    advance();

    // A tap on the open first stage opens its challenge window and holds the map's touches meanwhile.
    map->getWorld()->setRotation(0.f);
    AdventureMapStage* first = map->getStage(0);
    ASSERT_FALSE(first->isLocked());
    const qx::Vec2 stageAt = onScreen(first);
    tap(qx::Vec2(std::round(stageAt.x), std::round(stageAt.y)));
    EXPECT_TRUE(logged("stage pressed 1"));
    EXPECT_EQ(map->getSelectedStage(), first);
    EXPECT_TRUE(map->isChallengeWindowPending());
    EXPECT_FALSE(map->isMapTouchEnabled());
    advanceSeconds(AdventureMapStage::kShowChallengeDelay + 0.1);
}

// Released, the wheel coasts and slows by 0.8 a frame; reaching an end without a finger it bounces: its
// speed cut to a fifth, its direction turned, touches off and friction 0.97 for half a second.
TEST_F(AdventureMapWheelTest, TheWheelCoastsAfterAFlingAndBouncesAtItsEnds) {
    writeLayout(AdventureMapLayer::kStage, 9);
    AdventureMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    map->getWorld()->setRotation(-100.f);
    advance();
    touchBegan(qx::Vec2(900.f, 300.f));
    touchMoved(qx::Vec2(700.f, 300.f));
    advance();
    touchEnded(qx::Vec2(700.f, 300.f));
    const float released = map->getWorld()->getRotation();
    EXPECT_GT(map->getRotationSpeed(), 5.f);
    advanceSeconds(1.0);
    EXPECT_LT(map->getWorld()->getRotation(), released) << "it went on forward";
    EXPECT_LE(map->getRotationSpeed(), 5.f) << "and came to rest";

    const struct {
        const char* name;
        float start;
        float degrees;
        bool forward;
    } ends[] = {{"the start", 0.f, 2.f, false}, {"the end", -360.f, 2.f, true}};
    for (const auto& c : ends) {
        SCOPED_TRACE(c.name);
        map->getWorld()->setRotation(c.start);
        map->rotateWorldBy(c.degrees, c.forward);
        EXPECT_FLOAT_EQ(map->getWorld()->getRotation(), c.start) << "the step is not taken";
        EXPECT_FALSE(map->isMapTouchEnabled());
        EXPECT_FLOAT_EQ(map->getRotationFriction(), 0.97f);
        advanceSeconds(AdventureMapLayer::kBounceSeconds + 0.05);
        EXPECT_TRUE(map->isMapTouchEnabled());
        EXPECT_FLOAT_EQ(map->getRotationFriction(), 0.8f);
    }
}

// Chapters are built one a frame as the view passes a chapter's middle, at most four at a time; the far end
// goes and its stages become placeholders again, and turning back builds it anew.
TEST_F(AdventureMapWheelTest, ChaptersAreBuiltAroundTheViewAndFreedFarAway) {
    writeLayout(AdventureMapLayer::kStage, 9);
    AdventureMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    // The first stage's window is asked for: the map points at the stage while its chapter stands.
    const qx::Vec2 stageAt = onScreen(map->getStage(0));
    tap(qx::Vec2(std::round(stageAt.x), std::round(stageAt.y)));
    ASSERT_EQ(map->getSelectedStage(), map->getStage(0));
    const struct {
        const char* name;
        float rotation;
        int first, last;
    } steps[] = {
        {"chapter 2 before its middle", -83.f, 0, 2},
        {"past chapter 2's middle", -84.f, 0, 3},
        {"past chapter 3's middle", -123.f, 1, 4},
        {"back in chapter 1", -30.f, 0, 3},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        turnTo(map, s.rotation);
        advance();
        EXPECT_EQ(map->getFirstLoadedChapter(), s.first);
        EXPECT_EQ(map->getLastLoadedChapter(), s.last);
        EXPECT_EQ(map->getLoadedChapterCount(), s.last - s.first + 1);
        EXPECT_LE(map->getLoadedChapterCount(), AdventureMapLayer::kMaxLoadedChapters);
        for (int i = 0; i < 10; ++i) {
            const bool built = i >= s.first && i <= s.last;
            EXPECT_EQ(map->getChapterBg(i) != nullptr, built) << i;
            if (i < 9) {
                EXPECT_EQ(map->getStage(7 * i)->getIsInView(), built) << i;
            }
        }
    }
    EXPECT_EQ(map->getSelectedStage(), nullptr) << "the selected stage went with chapter 0";
    ASSERT_NE(map->getGate(0), nullptr);
    EXPECT_NE(map->getGate(0)->getParent(), nullptr) << "chapter 0's gate came back with it";
    EXPECT_EQ(map->getGate(4)->getParent(), nullptr) << "chapter 4's gate is kept without its chapter";

    // A jump far ahead builds one chapter a frame, never more than four held.
    map->getWorld()->setRotation(-250.f);
    for (int frame = 0; frame < 8; ++frame) {
        const int before = map->getLastLoadedChapter();
        advance();
        EXPECT_LE(map->getLastLoadedChapter(), before + 1);
        EXPECT_LE(map->getLoadedChapterCount(), AdventureMapLayer::kMaxLoadedChapters);
    }
}

// Each stage's angle is the wheel's rotation that brings it to the top of the wheel, also for a chapter
// built while the wheel stood turned.
TEST_F(AdventureMapWheelTest, AStagesAngleTurnsItToTheTop) {
    writeLayout(AdventureMapLayer::kStage, 9, {{700, 700}, {200, 650}});
    AdventureMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    turnTo(map, -84.f);  // builds chapter 3
    ASSERT_NE(map->getChapterBg(3), nullptr);
    const qx::Vec2 centre = onScreen(map->getWorld());
    for (int index : {0, 1, 7, 8, 14, 21, 22}) {
        SCOPED_TRACE(index);
        AdventureMapStage* stage = map->getStage(index);
        ASSERT_TRUE(stage->getIsInView());
        map->getWorld()->setRotation(stage->getAngleOnWorldMap());
        const qx::Vec2 at = onScreen(stage);
        EXPECT_NEAR(at.x, centre.x, 1.f);
        EXPECT_GT(at.y, centre.y);
        const float upright = stage->getRotation() + stage->getParent()->getRotation() + map->getWorld()->getRotation();
        EXPECT_NEAR(std::remainder(upright, 360.f), 0.f, 0.5f) << "it stands upright on the rim";
    }
}

TEST_F(AdventureMapWheelTest, NothingIsBuiltOrPreloadedWhileTheEntryRuns) {
    writeLayout(AdventureMapLayer::kStage, 9);
    AdventureMapLayer* map = AdventureMapLayer::createWithTag(AdventureMapLayer::kStage);
    ASSERT_NE(map, nullptr);
    scene->addChild(map);
    map->getWorld()->stopAllActions();
    turnTo(map, -84.f);
    EXPECT_TRUE(map->isBusy());
    EXPECT_EQ(map->getLastLoadedChapter(), 2);
    EXPECT_EQ(map->getLastPreloadedChapter(), 2);
    advanceSeconds(1.1);
    map->getWorld()->setRotation(-84.f);
    advance();
    EXPECT_FALSE(map->isBusy());
    EXPECT_EQ(map->getLastLoadedChapter(), 3);
    EXPECT_EQ(map->getLastPreloadedChapter(), 3);
}

TEST_F(AdventureMapWheelTest, TheEndOfTheWorldIsItsPictureAlone) {
    writeLayout(AdventureMapLayer::kStage, 3);
    AdventureMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    turnTo(map, -84.f);
    advance();
    qx::Sprite* end = map->getChapterBg(3);
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->getChildren().empty()) << "no gate, stages or decorations";
    EXPECT_EQ(map->getLastPreloadedChapter(), 3);
}

TEST_F(AdventureMapWheelTest, AMapOfOneChapterNeverTurnsOrLoadsMore) {
    writeLayout(AdventureMapLayer::kStage, 1);
    AdventureMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    touchBegan(qx::Vec2(800.f, 300.f));
    touchMoved(qx::Vec2(300.f, 300.f));
    advance();
    touchEnded(qx::Vec2(300.f, 300.f));
    advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(map->getWorld()->getRotation(), 0.f);
    EXPECT_EQ(map->getLastPreloadedChapter(), 0);
    EXPECT_EQ(map->getLastLoadedChapter(), 0);
    EXPECT_EQ(map->getChapterBg(1), nullptr);
}

// The first chapter's anchor: the screen centre on a 1136-point window, 568 points from the left edge on a
// wider one.
TEST_F(AdventureMapWheelTest, TheFirstChapterStandsAtTheAnchorOfTheWindow) {
    const struct {
        float frameWidth;  // the device's frame, 640 high
        float window;      // the window it gives
    } windows[] = {{1024.f, 1136.f}, {1664.f, 1664.f}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window);
        setFrame(w.frameWidth, 640.f);
        ASSERT_FLOAT_EQ(qx::Director::getInstance()->getWinSize().width, w.window);
        writeLayout(AdventureMapLayer::kStage, 3);
        AdventureMapLayer* map = openMap();
        ASSERT_NE(map, nullptr);
        const qx::Vec2 anchor = onScreen(map->getChapterBg(0));
        EXPECT_NEAR(anchor.x, 568.f, 0.5f);
        EXPECT_NEAR(anchor.y, 320.f, 0.5f);
        EXPECT_NEAR(onScreen(map->getWorld()).x, w.window * 0.5f, 0.5f);
        map->removeFromParentAndCleanup(true);
        advance();
    }
}

// The map on show answers instance() until it goes; the testers' menu is added in debug builds only.
TEST_F(AdventureMapWheelTest, TheInstanceGoesWithItsMapAndTheDebugMenuOnlyInDebugBuilds) {
    writeLayout(AdventureMapLayer::kStage, 1);
    AdventureMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(AdventureMapLayer::instance(), map);
    map->addDebugMenuToMap();
    bool hasMenu = false;
    for (qx::Node* child : map->getChildren()) hasMenu = hasMenu || dynamic_cast<AdventureModeDebugMenu*>(child);
    EXPECT_EQ(hasMenu, AdventureModeDebugMenu::isAvailable());
    map->removeFromParentAndCleanup(true);
    advance();
    EXPECT_EQ(AdventureMapLayer::instance(), nullptr);
}

// The stage and chapter arithmetic, the special maps, and the draws between two values (the low 31 bits of
// the random source).
TEST_F(AdventureMapWheelTest, StageArithmeticAndDrawsBetweenTwoValues) {
    writeLayout(AdventureMapLayer::kStage, 3);
    AdventureMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    const struct {
        int index, chapter, inChapter;
    } stages[] = {{0, 0, 0}, {6, 0, 6}, {7, 1, 0}, {20, 2, 6}, {27, 3, 6}, {28, 4, 0}, {36, 5, 0}};
    for (const auto& c : stages) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(AdventureMapLayer::getChapterForStage(c.index), c.chapter);
        EXPECT_EQ(map->getStageForChapter(c.index), c.inChapter) << "at most one turn per chapter of the wheel";
    }
    for (const char* tag : {"adventure_space", "adventure_easter", "adventure_halloween"}) {
        EXPECT_TRUE(AdventureMapLayer::isSpecialChapter(tag)) << tag;
    }
    EXPECT_FALSE(AdventureMapLayer::isSpecialChapter(AdventureMapLayer::kStage));

    const struct {
        uint32_t drawn;
        float want;
    } draws[] = {{0u, 5.f}, {0x40000000u, 10.f}, {0xC0000000u, 10.f}, {0x7fffffffu, 15.f}};
    for (const auto& d : draws) {
        SCOPED_TRACE(d.drawn);
        RandomSource::setScriptedSequence({d.drawn});
        EXPECT_NEAR(map->randomFloatBetween(5.f, 15.f), d.want, 1e-4f);
    }
    RandomSource::clearScriptedSequence();
}

}  // namespace
