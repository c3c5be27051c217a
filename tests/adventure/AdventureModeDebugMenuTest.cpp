// The testers' adventure menu: made only in builds with the debug tools, its buttons by map and mode, and
// what each button does to the map's progress and the first-visit flags.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeDebugMenu.h"
#include "base/Director.h"
#include "collections/Collection.h"
#include "collections/Collections.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "labels/LabelTTF.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "platform/KeyValueStore.h"
#include "support/GameTest.h"

namespace {

#ifdef QX_DEBUG_TOOLS
// The expected answer is fixed at compile time by the same kind of switch the menu depends on, so
// one test body serves both kinds of build: it expects a menu here and a null pointer in the other
// branch.
constexpr bool kDebugBuild = true;
#else
constexpr bool kDebugBuild = false;
#endif

// Fixture for the menu tests. Its helpers put a menu on the running scene, find a button by tag,
// tap it and make a challenge active. The challenge manager they work with is shared by the whole
// process, so a test that depends on a clean map has to clear the saved progress itself.
class AdventureModeDebugMenuTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        scene = runScene();
    }
    void TearDown() override {
        // The active challenge lives in the shared manager rather than in the fixture, so it is
        // dropped here, before the base class tears down, or the next test would start with it
        // still set.
        AdventureModeChallengeManager::sharedManager()->clearActiveChallenge();
        qxtest::GameTest::TearDown();
    }

    // Returns a value, so it cannot use ASSERT, which needs a void function. A failed creation is
    // recorded here and null is handed back; callers assert on the result before they touch the
    // menu.
    AdventureModeDebugMenu* open(int mode, const std::string& map) {
        AdventureModeDebugMenu* menu = AdventureModeDebugMenu::create(mode, map);
        EXPECT_NE(menu, nullptr);
        // On the scene that runs now: a restart of the map replaces the first one.
        if (menu) qx::Director::getInstance()->getRunningScene()->addChild(menu);
        return menu;
    }

    // Gives null both when no child has the tag and when the child is not a menu item. tapItem
    // turns that null into a test failure, so callers can pass the result straight on.
    static qx::MenuItem* button(AdventureModeDebugMenu* menu, int tag) {
        return dynamic_cast<qx::MenuItem*>(menu->getMenu()->getChildByTag(tag));
    }

    // A tap at the button's centre.
    void tapItem(qx::MenuItem* item) {
        // A fatal assertion leaves just this helper, not the test that called it. With a missing
        // button the failure is recorded, no tap happens and the test's later checks still run.
        ASSERT_NE(item, nullptr);
        tapCentreOf(item);
    }

    // Reads the text of the first label among the item's direct children. An item without one
    // gives an empty string, which fails the comparison with any of the expected titles.
    static std::string title(qx::MenuItem* item) {
        for (qx::Node* child : item->getChildren()) {
            if (auto* label = dynamic_cast<qx::LabelTTF*>(child)) return label->getString();
        }
        return "";
    }

    // The world map current, with its first stage's first challenge active.
    AdventureModeChallenge* activeFirstChallenge(const std::string& map) {
        AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
        // The map has to be made current first, because the stage lookup below takes just a stage
        // index and no map.
        manager->setCurrentActiveMap(map);
        AdventureModeChallenge* challenge = manager->getCurrentChallengeForStage(0);
        EXPECT_NE(challenge, nullptr);
        manager->setActiveChallenge(challenge);
        return challenge;
    }

    // Set anew for each test. It serves to hold a map layer; open() asks the director instead,
    // since this scene may no longer be the running one after a restart.
    qx::Scene* scene = nullptr;
};

TEST_F(AdventureModeDebugMenuTest, OnlyBuildsWithTheDebugToolsMakeTheMenu) {
    EXPECT_EQ(AdventureModeDebugMenu::isAvailable(), kDebugBuild);
    AdventureModeDebugMenu* menu = AdventureModeDebugMenu::create(AdventureModeDebugMenuModeMap, "adventure_world");
    EXPECT_EQ(menu != nullptr, kDebugBuild);
    if (!kDebugBuild) {
        EXPECT_TRUE(logged("this build has no debug tools, no debug menu is made"));
    }
}

TEST_F(AdventureModeDebugMenuTest, TheButtonsByMapAndMode) {
    if (!AdventureModeDebugMenu::isAvailable()) GTEST_SKIP() << "no debug tools in this build";
    // One expected button. The order of these in a case matters: it is compared with the order of
    // the menu's children and decides the expected height on screen.
    struct Button {
        int tag;
        const char* title;
        bool enabled;
    };
    // The mode changes which buttons can be pressed, and the map changes which exist. The reduced
    // form keeps the clear and stage buttons on show but disabled, leaving the challenge button
    // usable; the Easter map has no stage button in either mode.
    const struct {
        const char* map;
        int mode;
        std::vector<Button> buttons;
    } cases[] = {
        {"adventure_world",
         AdventureModeDebugMenuModeMap,
         {{AdventureModeDebugMenu::kClearProgressTag, "Clear Progress", true},
          {AdventureModeDebugMenu::kCompleteChallengeTag, "Complete Challenge", true},
          {AdventureModeDebugMenu::kCompleteStageTag, "Complete Stage", true}}},
        {"adventure_space",
         AdventureModeDebugMenuModeReduced,
         {{AdventureModeDebugMenu::kClearProgressTag, "Clear Progress", false},
          {AdventureModeDebugMenu::kCompleteChallengeTag, "Complete Challenge", true},
          {AdventureModeDebugMenu::kCompleteStageTag, "Complete Stage", false}}},
        {"adventure_easter",
         AdventureModeDebugMenuModeMap,
         {{AdventureModeDebugMenu::kClearProgressTag, "Clear Progress", true},
          {AdventureModeDebugMenu::kCompleteChallengeTag, "Complete Challenge", true}}},
        {"adventure_easter",
         AdventureModeDebugMenuModeReduced,
         {{AdventureModeDebugMenu::kClearProgressTag, "Clear Progress", false},
          {AdventureModeDebugMenu::kCompleteChallengeTag, "Complete Challenge", true}}},
    };
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.map) + " mode " + std::to_string(c.mode));
        AdventureModeDebugMenu* menu = open(c.mode, c.map);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getMode(), c.mode);
        EXPECT_EQ(menu->getMapTag(), c.map);
        // Fatal on purpose: the loop below indexes the children by position, so a shorter menu
        // must stop the test here.
        ASSERT_EQ(menu->getMenu()->getChildrenCount(), c.buttons.size());
        // Expected centre of the first button, moved down by each button's own height. In a window
        // 1000 high with buttons 100 high, the centres would be at 800, 700 and 600, so neighbours
        // touch without a gap.
        float y = 0.8f * window.height;
        for (size_t i = 0; i < c.buttons.size(); ++i) {
            const Button& expected = c.buttons[i];
            SCOPED_TRACE(expected.title);
            auto* item = dynamic_cast<qx::MenuItem*>(menu->getMenu()->getChildren().at(i));
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->getTag(), expected.tag);
            EXPECT_EQ(title(item), expected.title);
            EXPECT_EQ(item->isEnabled(), expected.enabled);
            EXPECT_EQ(item->getOpacity(), expected.enabled ? 255 : 128);
            // The anchor is the middle of the right edge, so placing it at x equal to the window
            // width sets the button flush against the right side, fully inside the window.
            EXPECT_EQ(item->getAnchorPoint(), qx::Vec2(1.f, 0.5f));
            EXPECT_EQ(item->getPosition(), qx::Vec2(window.width, y));
            y -= item->getContentSize().height;
        }
        menu->removeFromParent();
    }
}

// Clearing the world map also forgets the first visits of the Easter map and the chapters seen; clearing the
// Easter map takes its bunnies back. Each leaves the other map's records alone.
TEST_F(AdventureModeDebugMenuTest, ClearProgressForgetsTheMapsFirstVisitFlags) {
    if (!AdventureModeDebugMenu::isAvailable()) GTEST_SKIP() << "no debug tools in this build";
    const std::string bunnies = "EASTER_2015_COLLECTION_TAG";
    // What should remain after the tap, per map. The two flags for entering the maps are missing
    // from the table because both cases expect them to be false.
    const struct {
        const char* map;
        bool bronzePopupSeen;
        int chapterSeen;
        bool bunniesKept;
    } cases[] = {
        {"adventure_world", false, 0, true},
        {"adventure_easter", true, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
        // Everything the button could clear is set first, and again on each pass, so a false or
        // zero afterwards can come from the tap and not from a value that was never there.
        store->setBoolForKey("didEnterAdventureEasterMap", true);
        store->setBoolForKey("didEnterAdventureMapOnEaster", true);
        store->setBoolForKey("didSeeBronzeChallengesForFirstChapterCompletedPopup", true);
        AppSettings::setMaxChapterSeenOnMap(4, "adventure_world");
        AppSettings::addItemToCollection(bunnies, "EASTER_2015_ITEM_1");
        ASSERT_EQ(Collections::getCollectionByTag(bunnies)->getCollectedItemsArray().size(), 1u);

        AdventureModeChallenge* first = activeFirstChallenge(c.map);
        ASSERT_NE(first, nullptr);
        // Gives the clear button something to remove; without a completed challenge the check
        // after the tap would pass even if the button did nothing.
        AdventureModeChallengeManager::sharedManager()->simulateActiveChallengeCompletion();
        ASSERT_TRUE(first->isCompletedSuccessfully());

        AdventureModeDebugMenu* menu = open(AdventureModeDebugMenuModeMap, c.map);
        ASSERT_NE(menu, nullptr);
        tapItem(button(menu, AdventureModeDebugMenu::kClearProgressTag));
        // Loading again discards what is merely in memory, so the check below sees the stored
        // progress. The challenge is then looked up afresh instead of through the earlier pointer,
        // which may not survive the load.
        AdventureModeChallengeManager::sharedManager()->loadProgressForCurrentMap(c.map);
        AdventureModeChallenge* cleared =
            AdventureModeChallengeManager::sharedManager()->getCurrentChallengeForStage(0);
        ASSERT_NE(cleared, nullptr);
        EXPECT_FALSE(cleared->isCompletedSuccessfully()) << "the cleared progress is saved";
        EXPECT_FALSE(AppSettings::getDidEnterAdventureEasterMap());
        EXPECT_FALSE(AppSettings::getDidEnterAdventureMapOnEaster());
        EXPECT_EQ(AppSettings::getDidSeeBronzeChallengesForFirstChapterCompletedPopup(), c.bronzePopupSeen);
        EXPECT_EQ(AppSettings::getMaxChapterSeenOnMap("adventure_world"), c.chapterSeen);
        EXPECT_EQ(Collections::getCollectionByTag(bunnies)->getCollectedItemsArray().size(), c.bunniesKept ? 1u : 0u);
        menu->removeFromParent();
        // The world map's case leaves the collected item in place, so it is removed by hand; the
        // next pass and later tests then start from an empty collection.
        AppSettings::resetCollection(bunnies);
    }
}

// "Complete Challenge" completes the active challenge and saves it: on the map the progress is read back
// (so the completion is in the file), in the reduced form the challenge is completed in place.
TEST_F(AdventureModeDebugMenuTest, CompleteChallengeCompletesTheActiveOneAndSavesIt) {
    if (!AdventureModeDebugMenu::isAvailable()) GTEST_SKIP() << "no debug tools in this build";
    for (int mode : {AdventureModeDebugMenuModeMap, AdventureModeDebugMenuModeReduced}) {
        SCOPED_TRACE(mode);
        AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
        manager->setCurrentActiveMap("adventure_world");
        // Clear, save and load in this order, so the stored progress is empty too. The second mode
        // would otherwise start with the completion saved by the first, and its checks could pass
        // without the tap doing anything.
        manager->clearProgressData();
        manager->saveProgressData();
        manager->loadProgressForCurrentMap("adventure_world");
        AdventureModeChallenge* first = activeFirstChallenge("adventure_world");
        ASSERT_NE(first, nullptr);
        // Kept as a copy of the text, since the challenge object may be replaced when the progress
        // is read back; the identifier finds the right one either way.
        const std::string uuid = first->getUUID();
        AdventureModeDebugMenu* menu = open(mode, "adventure_world");
        ASSERT_NE(menu, nullptr);
        tapItem(button(menu, AdventureModeDebugMenu::kCompleteChallengeTag));
        AdventureModeChallenge* after = manager->getChallengeByUUID(uuid);
        ASSERT_NE(after, nullptr);
        EXPECT_TRUE(after->isCompletedSuccessfully());
        // The check above reads the state the tap left in the manager; this load makes the next
        // one read what was stored.
        manager->loadProgressForCurrentMap("adventure_world");
        ASSERT_NE(manager->getChallengeByUUID(uuid), nullptr);
        EXPECT_TRUE(manager->getChallengeByUUID(uuid)->isCompletedSuccessfully()) << "saved";
        menu->removeFromParent();
    }
}

TEST_F(AdventureModeDebugMenuTest, CompleteStageCompletesEveryChallengeOfTheActiveStage) {
    if (!AdventureModeDebugMenu::isAvailable()) GTEST_SKIP() << "no debug tools in this build";
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    // The shared manager outlives a test: the map starts from no progress, whatever an earlier test played.
    manager->setCurrentActiveMap("adventure_world");
    manager->clearProgressData();
    manager->saveProgressData();
    manager->loadProgressForCurrentMap("adventure_world");
    // The button works on the stage of the active challenge, which here is stage 0, so that is the
    // stage counted below.
    ASSERT_NE(activeFirstChallenge("adventure_world"), nullptr);
    AdventureModeDebugMenu* menu = open(AdventureModeDebugMenuModeMap, "adventure_world");
    ASSERT_NE(menu, nullptr);
    tapItem(button(menu, AdventureModeDebugMenu::kCompleteStageTag));
    manager->loadProgressForCurrentMap("adventure_world");
    // Stage 0 holds three challenges, and all must count as completed after the load. Stages are
    // numbered from zero, so stage 1 below is the second one.
    EXPECT_EQ(manager->getNumOfChallengesCompletedForStage(0), 3) << "saved";
    EXPECT_FALSE(manager->isStageLocked(1)) << "the next stage opens";
}

// Each button of the map's menu restarts the map on show; a menu made for a screen that is no adventure map
// restarts nothing.
TEST_F(AdventureModeDebugMenuTest, EachButtonRestartsOnlyAnAdventureMap) {
    if (!AdventureModeDebugMenu::isAvailable()) GTEST_SKIP() << "no debug tools in this build";
    AdventureMapLayer* map = AdventureMapLayer::create();
    ASSERT_NE(map, nullptr);
    scene->addChild(map);
    advance();
    // Restarts are recognised by this text in the log, written when a map layer is entered.
    const char* kRestart = "AdventureMapLayer::handleSpecialEventsOnEnter";
    const struct {
        const char* menuTag;
        int button;
        size_t restarts;
    } cases[] = {
        {"adventure_world", AdventureModeDebugMenu::kClearProgressTag, 1},
        {"adventure_world", AdventureModeDebugMenu::kCompleteChallengeTag, 1},
        {"adventure_world", AdventureModeDebugMenu::kCompleteStageTag, 1},
        {"retro", AdventureModeDebugMenu::kCompleteStageTag, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.menuTag) + " " + std::to_string(c.button));
        // Repeated on each pass because the previous tap cleared or completed progress, and the
        // current challenge of the stage may have changed with it.
        ASSERT_NE(activeFirstChallenge("adventure_world"), nullptr);
        AdventureModeDebugMenu* menu = open(AdventureModeDebugMenuModeMap, c.menuTag);
        ASSERT_NE(menu, nullptr);
        // The log keeps growing through the test and the first map's entry can already be in it,
        // so the difference is compared: with 1 line before the tap, a restart should give 2.
        const size_t before = logCount(kRestart);
        tapItem(button(menu, c.button));
        EXPECT_EQ(logCount(kRestart), before + c.restarts);
        // Done before time moves on, while the menu is still there to be removed; once the fade
        // ends, the old scene may be released together with its children. The wait that follows
        // also lets the next pass find the new scene running.
        menu->removeFromParent();
        advanceSeconds(0.5);  // a restart builds the map again through a fade
    }
}

}  // namespace
