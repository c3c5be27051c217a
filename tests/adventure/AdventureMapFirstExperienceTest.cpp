// The adventure map's first-time experiences: the map tutorial's screens in their order (continue, skip
// connect, the stage, the window, play), its ends and its one-time flag, the ways out of the window it opens
// (its close, the back key), the entry's choice of flow, the skip-chapters popup, the two pages after a first
// challenge on the other maps, and the offers kept back while the tutorial runs.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "adventure/AdventureMapFirstExperienceLayer.h"
#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureMapStage.h"
#include "adventure/AdventureModeChallengeCollection.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeChallengeProgressPopup.h"
#include "adventure/AdventureTestMaps.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/Plist.h"
#include "data/ShellGlobals.h"
#include "data/String.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "renderer/TextureCache.h"
#include "stage/BaseStage.h"
#include "store/promotions/PromotionsManager.h"
#include "support/GameTest.h"
#include "support/ScreenPictures.h"
#include "tools/CShadowLayer.h"
#include "tools/ModalLayer.h"
#include "tools/Tools.h"
#include "vip/LoungePackage.h"

namespace {

using Tutorial = AdventureMapFirstExperienceLayer;
// These tags do several jobs at once: one string is the current theme, the key the manager loads
// progress by, and part of the layout's file name, as in StageInfo/adventure_world_info.plist. A
// changed tag has to change in all these places together.
constexpr const char* kWorld = "adventure_world";
constexpr const char* kSpace = "adventure_space";
constexpr const char* kHalloween = "adventure_halloween";

// Gives the tests a running scene and the stage packages of three maps, then leaves map creation
// to them. A test chooses its starting point through stored flags and progress before it calls
// openMap, because the entry decides its flow while the map is being created and added.
class AdventureMapFirstExperienceTest : public qxtest::GameTest {
protected:
    // The base SetUp goes first, since the frame, the scene and the writable path used here come
    // from it. The writable path heads the search list, ahead of the image and font folders.
    void SetUp() override {
        qxtest::GameTest::SetUp();
        setFrame(1664.f, 640.f);
        scene = runScene();
        qx::FileUtils::getInstance()->setSearchPaths({writablePath(), "Images/Big", "Fonts/Big"});
        const struct {
            const char* folder;
            const char* map;
        } packages[] = {{"Adventure_world", kWorld}, {"Adventure_space", kSpace}, {"Adventure_halloween", kHalloween}};
        for (const auto& p : packages) {
            viptest::installPackage(std::string("Images/Big/Stage/") + p.folder, Tools::getAssetsPathByStage(p.map));
        }
    }
    // The theme is a global and the manager is a shared singleton, so both outlive the test. They
    // are put back before the base TearDown, otherwise the next test would start on whatever map
    // this one opened.
    void TearDown() override {
        g_sCurrentTheme = _savedTheme;
        manager()->loadProgressForCurrentMap(AdventureModeChallengeManager::kDefaultMap);
        qxtest::GameTest::TearDown();
    }

    static AdventureModeChallengeManager* manager() { return AdventureModeChallengeManager::sharedManager(); }

    // Two chapters of seven stages (one challenge each) and their layout; chapter 1 asks for a bronze and a silver
    // medal (stages of one challenge give no silver: it stays locked).
    void writeMap(const std::string& map) {
        // One definition string per stage, so both chapters get the same number of stages as the
        // layout loop below writes places for. The two files have to agree on chapters and stages.
        const std::vector<std::string> stages(AdventureMapLayer::kStagesPerChapter, "e");
        writeFile(AdventureModeChallengeCollection::definitionsFileForMap(map),
                  adventuretest::mapDefinitions(map, {{{}, stages}, {{1, 1, 0}, stages}}));
        qx::Array* chapters = qx::Array::create();
        for (int c = 0; c < 2; ++c) {
            qx::Array* places = qx::Array::create();
            for (int k = 0; k < AdventureMapLayer::kStagesPerChapter; ++k) {
                qx::Dictionary* at = qx::Dictionary::create();
                // Coordinates are stored as strings. With k from 0 the stages stand in a row 100
                // apart: the first at x 300, the second at 400, the third at 500, all at y 700, so
                // no two overlap and a tap on one cannot land on its neighbour's centre.
                at->setObject(qx::String::create(std::to_string(300 + 100 * k)), "x_position");
                at->setObject(qx::String::create("700"), "y_position");
                places->addObject(at);
            }
            qx::Dictionary* chapter = qx::Dictionary::create();
            chapter->setObject(places, "stages");
            chapters->addObject(chapter);
        }
        qx::Dictionary* root = qx::Dictionary::create();
        root->setObject(chapters, "chapters");
        writeFile("StageInfo/" + map + "_info.plist", qx::Plist::toXml(root));
    }

    // The map entered as the factory enters it (its tag the current theme), with the progress on file.
    AdventureMapLayer* openMap(const std::string& map = kWorld) {
        // The order matters: the files are written first, then the progress is loaded, then the
        // theme is set, and the layer is created last, when it can find all three. Calling this
        // again in a test reloads the progress, so changes held just in memory should not be
        // expected to last through it.
        writeMap(map);
        manager()->loadProgressForCurrentMap(map);
        g_sCurrentTheme = map;
        AdventureMapLayer* layer = AdventureMapLayer::createWithTag(map);
        // The scene takes the layer as a child, and tests that open several maps remove each one
        // before the next. A failed creation returns null, which callers assert on.
        if (layer) scene->addChild(layer);
        return layer;
    }

    // Returns void because gtest's ASSERT macros need it. A failed assert leaves this helper but
    // not the calling test, which goes on to its own checks.
    void pressGuided(Tutorial* tutorial) {
        qx::MenuItem* item = tutorial->getGuidedButton();
        ASSERT_NE(item, nullptr);
        // The button's position is given in its parent's space, so the parent converts it. The tap
        // then goes in as a touch at that point instead of calling the button's handler, which
        // puts menu priorities and enabled states under test as well.
        tap(item->getParent()->convertToWorldSpace(item->getPosition()));
    }

    // The menu is found through the guided button, so a screen without a button gives null here
    // too.
    static qx::Menu* menuOf(Tutorial* tutorial) {
        qx::MenuItem* item = tutorial->getGuidedButton();
        return item ? dynamic_cast<qx::Menu*>(item->getParent()) : nullptr;
    }

    // Looks at the first child alone. A non-null result therefore also shows that the dimmer was
    // put in beneath the rest of the screen; if something else came first, the cast would give
    // null.
    static CShadowLayer* dimmerOf(Tutorial* tutorial) {
        qx::Node* screen = tutorial->getScreenContainer();
        if (!screen || screen->getChildren().empty()) return nullptr;
        return dynamic_cast<CShadowLayer*>(screen->getChildren().front());
    }

    // The challenge window open over the map and not closing.
    static AdventureModeChallengeProgressPopup* windowOn(AdventureMapLayer* map) {
        // A window that is closing can still be a child of the map, so it is passed over. The loop
        // does not stop at a match: with two open windows the later child is returned.
        AdventureModeChallengeProgressPopup* found = nullptr;
        for (qx::Node* child : map->getChildren()) {
            auto* popup = dynamic_cast<AdventureModeChallengeProgressPopup*>(child);
            if (popup && !popup->isClosing()) found = popup;
        }
        return found;
    }

    // Null both when no child has the tag and when the child is of another type, so tests can use
    // it for presence and absence alike.
    static ModalLayer* skipChaptersPopup(AdventureMapLayer* map) {
        return dynamic_cast<ModalLayer*>(map->getChildByTag(AdventureMapLayer::kSkipChaptersPopupTag));
    }

    qx::Scene* scene = nullptr;
    // Initialised when gtest constructs the fixture, which happens anew for each test and before
    // SetUp, so it holds the theme from before the test body changes it.
    std::string _savedTheme = g_sCurrentTheme;
};

// Continue, skip connect, the stage, the window's continue, play: each screen in turn, then the machine's way.
TEST_F(AdventureMapFirstExperienceTest, TheMapTutorialWalksItsScreensInOrder) {
    // The visit flag is not set here: the test relies on starting with it false, which is what
    // makes the entry choose the tutorial.
    AdventureMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    Tutorial* tutorial = map->getFirstExperienceLayer();
    ASSERT_NE(tutorial, nullptr);
    // Keeps the tutorial alive after the map lets go of it, so that its parent can still be read
    // at the end. Without this reference the raw pointer could dangle by then.
    const qx::RefPtr<Tutorial> held(tutorial);
    EXPECT_EQ(tutorial->getParent(), map);
    EXPECT_EQ(tutorial->getZOrder(), AdventureMapLayer::kFirstExperienceZOrder);
    EXPECT_TRUE(map->isDuringFirstExperience());
    EXPECT_FALSE(PromotionsManager::getPromotionsManager()->isDisplayEnabled()) << "no offers over the tutorial";

    // Nothing to press before the opening screen, 0.4 s in.
    advanceSeconds(0.3);
    EXPECT_EQ(tutorial->getScreenContainer(), nullptr);
    // A skip this early is ignored: the tutorial is still the map's afterwards. The same call made
    // 0.5 s in, with the opening screen up, ends it.
    tutorial->onSkipExperience();
    EXPECT_EQ(map->getFirstExperienceLayer(), tutorial);
    advanceSeconds(1.0);
    EXPECT_FALSE(map->isMapTouchEnabled()) << "the entry's idle turn keeps the map's touches off";

    const qx::Size win = qx::Director::getInstance()->getWinSize();
    // Read while the opening screen is up, before the connect screen is built. Building that
    // screen raises the spot once, so the check in the loop compares against this value plus one
    // rise.
    const qx::Vec2 connectSpot = tutorial->getTargetFBStage();
    // The step moves on when a screen is built, not when it is pressed, so stepAfter is already
    // the value the next screen is built from. The walk goes 0 to 1 (opening), 1 to 3 (connect), 3
    // to 5 (stage), 5 to 6 (window), and the play screen stays at 6.
    const struct {
        const char* screen;
        int tag;
        int stepAfter;
        int priority;
    } screens[] = {
        {"opening", Tutorial::kContinueTag, 1, ModalLayer::kTouchPriority},
        {"connect", Tutorial::kSkipConnectTag, 3, ModalLayer::kTouchPriority},
        {"stage", Tutorial::kStageTag, 5, ModalLayer::kTouchPriority},
        {"window", Tutorial::kWindowContinueTag, 6, Tutorial::kWindowScreenPriority},
        {"play", Tutorial::kPlayTag, 6, ModalLayer::kTouchPriority},
    };
    // Each turn checks the screen that is up and then presses its button, which brings the screen
    // of the next row. The rows must therefore keep the tutorial's order, and the last press ends
    // it.
    for (const auto& s : screens) {
        SCOPED_TRACE(s.screen);
        ASSERT_TRUE(tutorial->isAcceptingInput());
        ASSERT_NE(tutorial->getGuidedButton(), nullptr);
        EXPECT_EQ(tutorial->getGuidedButton()->getTag(), s.tag);
        EXPECT_EQ(tutorial->getStep(), s.stepAfter);
        // The window screen is the one row with a priority of its own; the others use the modal
        // layers' common one.
        EXPECT_EQ(menuOf(tutorial)->getTouchPriority(), s.priority);
        EXPECT_NE(dimmerOf(tutorial), nullptr);
        if (s.tag == Tutorial::kSkipConnectTag) {
            EXPECT_FLOAT_EQ(tutorial->getTargetFBStage().y, connectSpot.y + Tutorial::kConnectSpotRise);
            EXPECT_FLOAT_EQ(dimmerOf(tutorial)->getTargetFocusRadius(), Tutorial::kSpotlightRadius);
        }
        if (s.tag == Tutorial::kStageTag) {
            // The stage sits in a parent with its own offset, so its position is converted to
            // world space before it is compared. Half a point of tolerance absorbs rounding in the
            // conversion.
            AdventureMapStage* first = map->getStage(0);
            const qx::Vec2 at = first->getParent()->convertToWorldSpace(first->getPosition());
            EXPECT_NEAR(tutorial->getTargetStage().x, at.x, 0.5f) << "the hint points at stage 1";
            EXPECT_NEAR(tutorial->getTargetStage().y, at.y, 0.5f);
            EXPECT_EQ(tutorial->getGuidedButton()->getPosition(), tutorial->getTargetStage());
            // Still false here and true on the window screen, so the visit is stored by pressing
            // the stage and not by showing the hint. A player who leaves before that press gets
            // the tutorial again.
            EXPECT_FALSE(AppSettings::getDidEnterAdventureMap());
        }
        if (s.tag == Tutorial::kWindowContinueTag) {
            EXPECT_TRUE(AppSettings::getDidEnterAdventureMap()) << "the stage's press counts as the visit";
            EXPECT_EQ(map->getSelectedStage(), map->getStage(0));
            EXPECT_TRUE(map->isChallengeWindowPending());
            AdventureModeChallengeProgressPopup* window = nullptr;
            for (qx::Node* child : map->getChildren()) {
                if (auto* popup = dynamic_cast<AdventureModeChallengeProgressPopup*>(child)) window = popup;
            }
            ASSERT_NE(window, nullptr) << "stage 1's window opened";
            ASSERT_NE(window->getPlayButton(), nullptr);
            ASSERT_NE(window->getSkipButton(), nullptr);
            // Both buttons exist but are disabled, so a player cannot start or skip the challenge
            // from the window while the tutorial still has screens to show. Ending the tutorial
            // enables them again.
            EXPECT_FALSE(window->getPlayButton()->isEnabled()) << "its play waits for the tutorial";
            EXPECT_FALSE(window->getSkipButton()->isEnabled()) << "its skip waits for the tutorial";
        }
        if (s.tag == Tutorial::kPlayTag) {
            EXPECT_NEAR(tutorial->getGuidedButton()->getPosition().y, 0.07f * win.height, 0.5f);
        }
        pressGuided(tutorial);
        advance();
    }
    // The map has to drop its pointer, its running state and its touch lock together. If one of
    // them stayed behind, the map would look finished but refuse touches, or hold on to a tutorial
    // that has left it.
    EXPECT_EQ(map->getFirstExperienceLayer(), nullptr);
    EXPECT_EQ(tutorial->getParent(), nullptr) << "the tutorial left the map";
    EXPECT_FALSE(map->isDuringFirstExperience());
    EXPECT_TRUE(map->isMapTouchEnabled());
    // Asserted before it is dereferenced. The UUID then shows that the tutorial's play button led
    // to chapter 0, stage 0, and not merely that some challenge started.
    ASSERT_NE(manager()->getActiveChallenge(), nullptr);
    EXPECT_EQ(manager()->getActiveChallenge()->getUUID(), adventuretest::uuid(kWorld, 0, 0))
        << "play goes on with stage 1's challenge";
}

// The window the tutorial opens never traps the player: the tutorial's hints draw over it, its close button
// takes a tap through the hint and ends the tutorial, the back key ends the tutorial first (the window's play
// and skip answer again) and then closes the window; the exit dialog is never asked.
TEST_F(AdventureMapFirstExperienceTest, TheTutorialsWindowAlwaysLetsThePlayerOut) {
    // screensPressed picks the screen to leave from: three presses (opening, connect, stage) bring
    // up the window screen, and a fourth, on the window's continue, brings up the play screen.
    const struct {
        const char* name;
        int screensPressed;
        bool back;
    } cases[] = {
        {"the close button on the window screen", 3, false},
        {"the close button on the play screen", 4, false},
        {"the back key on the play screen", 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stage press of the previous case stored the visit, so the flag is cleared again;
        // otherwise the second case would get no tutorial at all.
        AppSettings::setDidEnterAdventureMap(false);
        AdventureMapLayer* map = openMap();
        ASSERT_NE(map, nullptr);
        advanceSeconds(1.0);
        Tutorial* tutorial = map->getFirstExperienceLayer();
        ASSERT_NE(tutorial, nullptr);
        const qx::RefPtr<Tutorial> held(tutorial);
        for (int i = 0; i < c.screensPressed; ++i) {
            pressGuided(tutorial);
            advance();
        }
        advanceSeconds(0.5);
        AdventureModeChallengeProgressPopup* window = windowOn(map);
        ASSERT_NE(window, nullptr);
        // Held like the tutorial, because its parent is read after it has closed and left the map.
        const qx::RefPtr<AdventureModeChallengeProgressPopup> heldWindow(window);
        EXPECT_GT(tutorial->getZOrder(), window->getZOrder()) << "the hints draw over the window";
        ASSERT_NE(window->getCloseButton(), nullptr);
        ASSERT_NE(window->getPlayButton(), nullptr);
        ASSERT_NE(window->getSkipButton(), nullptr);
        if (c.back) {
            // Two separate presses are needed. The first ends the tutorial and leaves the same
            // window open with its buttons enabled; the second closes the window. A frame passes
            // between them so that the state after the first can be checked.
            pressBack();
            advance();
            EXPECT_EQ(map->getFirstExperienceLayer(), nullptr) << "the back key ends the tutorial first";
            EXPECT_EQ(windowOn(map), window) << "the window stays for the next press";
            EXPECT_TRUE(window->getPlayButton()->isEnabled());
            EXPECT_TRUE(window->getSkipButton()->isEnabled());
            pressBack();
        } else {
            qx::MenuItem* close = window->getCloseButton();
            // The tap is aimed at the close button's place on screen while the hint is drawn above
            // it. If the tutorial's layer swallowed that touch, the window would stay open and the
            // checks below would fail.
            tap(close->getParent()->convertToWorldSpace(close->getPosition()));
        }
        advanceSeconds(1.0);
        EXPECT_EQ(window->getParent(), nullptr) << "the window closed";
        EXPECT_EQ(map->getFirstExperienceLayer(), nullptr);
        EXPECT_EQ(tutorial->getParent(), nullptr);
        EXPECT_FALSE(map->isDuringFirstExperience());
        EXPECT_TRUE(map->isMapTouchEnabled());
        // A global count that the window must give back when it closes. A leftover would also
        // carry over into the next case.
        EXPECT_EQ(g_nNumOfOpenPopups, 0);
        // Goes through the Java calls recorded so far, so it covers the back presses of this case
        // and any earlier one.
        for (const qx::JniCall& call : jniCalls()) EXPECT_NE(call.methodName, "showBackDialog");
        map->removeFromParentAndCleanup(true);
        advance();
    }
}

// Either end of the tutorial gives the map back; one that ended is not shown again, one left unfinished is.
TEST_F(AdventureMapFirstExperienceTest, TheTutorialEndsOnceAndStartsAgainWhenLeftUnfinished) {
    // The entered column is the visit flag expected after the first map, and it also predicts the
    // second one: true means no tutorial on reopening, false means it starts again.
    const struct {
        const char* name;
        bool skip;
        bool entered;
    } cases[] = {
        {"skipped on the opening screen", true, true},
        {"left on the opening screen", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings::setDidEnterAdventureMap(false);
        AdventureMapLayer* map = openMap();
        ASSERT_NE(map, nullptr);
        // Past the opening screen's 0.4 s, so the skip below is accepted; before that moment it
        // would do nothing.
        advanceSeconds(0.5);
        Tutorial* tutorial = map->getFirstExperienceLayer();
        ASSERT_NE(tutorial, nullptr);
        if (c.skip) {
            // The tutorial pointer is not used after this call. No reference is held in this test,
            // so the map's release may be the end of the object.
            tutorial->onSkipExperience();
            EXPECT_EQ(map->getFirstExperienceLayer(), nullptr);
            EXPECT_FALSE(map->isDuringFirstExperience());
            EXPECT_TRUE(map->isMapTouchEnabled());
        }
        EXPECT_EQ(AppSettings::getDidEnterAdventureMap(), c.entered);
        map->removeFromParentAndCleanup(true);
        advance();

        // Nothing is reset between the two maps, so the flag left by the first visit is what
        // decides here.
        AdventureMapLayer* again = openMap();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->getFirstExperienceLayer() != nullptr, !c.entered);
        again->removeFromParentAndCleanup(true);
        advance();
    }
}

// The entry's choice: the tutorial for a first visit (not on the Halloween map), else on the world map the
// bronze notice's flag or the skip-chapters popup.
TEST_F(AdventureMapFirstExperienceTest, TheEntryChoosesItsFirstTimeFlow) {
    // The first five flags set the scene and the last three are expected. "First challenge played"
    // has no visit stored, yet the engaged challenge alone keeps the tutorial away, and as the
    // bronze notice was seen the popup comes. "Bronze medals done" differs in the notice not being
    // seen: the entry sets that flag and holds the popup back.
    const struct {
        const char* name;
        const char* map;
        bool entered;
        bool firstEngaged;
        bool bronzeSeen;
        bool skipSeen;
        bool pending;
        bool tutorial;
        bool popup;
        bool bronzeFlagAfter;
    } cases[] = {
        {"first visit", kWorld, false, false, false, false, false, true, false, false},
        {"first visit to space", kSpace, false, false, false, false, false, true, false, false},
        {"first visit to halloween", kHalloween, false, false, false, false, false, false, false, false},
        {"returning", kWorld, true, false, false, false, false, false, true, false},
        {"first challenge played", kWorld, false, true, true, false, false, false, true, true},
        {"popup seen", kWorld, true, false, false, true, false, false, false, false},
        {"an event pending", kWorld, true, false, false, false, true, false, false, false},
        {"another map", kSpace, true, false, false, false, false, false, false, false},
        {"bronze medals done", kWorld, true, true, false, false, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings::setDidEnterAdventureMap(c.entered);
        AppSettings::setDidSeeBronzeChallengesForFirstChapterCompletedPopup(c.bronzeSeen);
        // Written through the raw key and not through AppSettings, which ties the test to the name
        // the flag is stored under. Were that key renamed, installations that had seen the popup
        // would be shown it again.
        qx::KeyValueStore::getInstance()->setBoolForKey("seenSkipAdventureMapChaptersPopup", c.skipSeen);
        writeMap(c.map);
        std::vector<qx::Dictionary*> records;
        if (c.firstEngaged) {
            records.push_back(adventuretest::record(
                {{"UUID", adventuretest::uuid(c.map, 0, 0)}, {"state", "3"}, {"eventCount", "5"}}));
        }
        // Written for every case, with an empty list when no challenge was played, so that a
        // record from the previous case does not stay on file.
        adventuretest::writeProgress(c.map, 0, records);
        manager()->loadProgressForCurrentMap(c.map);
        // openMap loads the progress once more after this. The flag is kept in the manager and has
        // to outlast that load for the entry to see the pending event.
        if (c.pending) manager()->setChapterCompleted(0, true);

        AdventureMapLayer* map = openMap(c.map);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->getFirstExperienceLayer() != nullptr, c.tutorial);
        EXPECT_EQ(map->isDuringFirstExperience(), c.tutorial);
        EXPECT_EQ(skipChaptersPopup(map) != nullptr, c.popup);
        EXPECT_EQ(AppSettings::getDidSeeBronzeChallengesForFirstChapterCompletedPopup(), c.bronzeFlagAfter);
        // A pending completion plays its banner first; the map is idle when it ends.
        advanceSeconds(c.pending ? 15.0 : 1.1);
        // Touches come back exactly when there is no tutorial, with or without the popup.
        EXPECT_EQ(map->isMapTouchEnabled(), !c.tutorial);
        map->removeFromParentAndCleanup(true);
        // The manager is shared between the cases, so a flag left set would make the next entry
        // look as if it had an event pending too.
        manager()->resetChapterCompletionFlag();
        advance();
    }
}

// The popup about buying chapters: its picture and two buttons, either of which closes it; once per
// installation.
TEST_F(AdventureMapFirstExperienceTest, TheSkipChaptersPopupShowsOnceAndEitherButtonClosesIt) {
    // A stored visit keeps the tutorial from taking the entry, which would leave no room for the
    // popup. It holds for both buttons' turns.
    AppSettings::setDidEnterAdventureMap(true);
    for (const int tag : {AdventureMapLayer::kSkipChaptersGotItTag, AdventureMapLayer::kSkipChaptersCloseTag}) {
        SCOPED_TRACE(tag);
        // The previous button's turn left the popup marked as seen, so the mark is taken back
        // before the first map of this turn.
        qx::KeyValueStore::getInstance()->setBoolForKey("seenSkipAdventureMapChaptersPopup", false);
        AdventureMapLayer* map = openMap();
        ASSERT_NE(map, nullptr);
        ModalLayer* popup = skipChaptersPopup(map);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getZOrder(), AdventureMapLayer::kSkipChaptersPopupZOrder);
        // Checked before a single frame has run. With the flag stored this early, a game that is
        // closed while the popup is up does not show it a second time.
        EXPECT_TRUE(AppSettings::getSeenSkipAdventureMapChaptersPopup()) << "stored before it shows";
        advanceSeconds(0.6);
        // The search goes through each menu in the popup, so the two buttons may share a menu or
        // have one each. The menu holding the button must have the modal priority, or touches
        // could go to the map below.
        qx::MenuItem* button = nullptr;
        for (qx::Node* child : popup->getChildren()) {
            if (auto* menu = dynamic_cast<qx::Menu*>(child)) {
                if (auto* item = dynamic_cast<qx::MenuItem*>(menu->getChildByTag(tag))) {
                    button = item;
                    EXPECT_EQ(menu->getTouchPriority(), ModalLayer::kTouchPriority);
                }
            }
        }
        ASSERT_NE(button, nullptr);
        tap(button->getParent()->convertToWorldSpace(button->getPosition()));
        advance();
        // One frame is all the popup gets, so it has to be gone from the map by then and not still
        // be on its way out.
        EXPECT_EQ(skipChaptersPopup(map), nullptr);
        map->removeFromParentAndCleanup(true);
        advance();

        AdventureMapLayer* again = openMap();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(skipChaptersPopup(again), nullptr) << "shown once";
        again->removeFromParentAndCleanup(true);
        advance();
    }
}

// After the first challenge on another map: page 1, then page 2, whose continue gives the map back.
TEST_F(AdventureMapFirstExperienceTest, ThePagesAfterAFirstChallengeComeOneAfterTheOther) {
    AppSettings::setDidEnterAdventureMap(true);
    AdventureMapLayer* map = openMap(kSpace);
    ASSERT_NE(map, nullptr);
    // Lets the entry settle until the map takes touches. Only from that state does the check after
    // the start show that the pages are what switched them off.
    advanceSeconds(1.1);
    ASSERT_TRUE(map->isMapTouchEnabled());
    map->startChallengeCompleteFirstTimeExperience();
    EXPECT_FALSE(map->isMapTouchEnabled());
    Tutorial* pages = map->getFirstExperienceLayer();
    ASSERT_NE(pages, nullptr);
    const qx::RefPtr<Tutorial> held(pages);
    EXPECT_EQ(pages->getZOrder(), AdventureMapLayer::kFirstExperienceZOrder);
    // A first-experience layer is up, yet this answers no: the question is about the map tutorial,
    // not about whether any such layer exists.
    EXPECT_FALSE(map->isDuringFirstExperience()) << "not the map tutorial";
    advanceSeconds(0.5);
    ASSERT_NE(pages->getGuidedButton(), nullptr);
    EXPECT_EQ(pages->getGuidedButton()->getTag(), Tutorial::kFirstPageContinueTag);
    EXPECT_EQ(pages->getStep(), 12);
    pressGuided(pages);
    // No frame passes after the press, so page 2 has to be built within the press itself. The step
    // reads 12 on both pages, which leaves the button's tag as the way to tell them apart.
    ASSERT_NE(pages->getGuidedButton(), nullptr);
    EXPECT_EQ(pages->getGuidedButton()->getTag(), Tutorial::kSecondPageContinueTag);
    EXPECT_EQ(pages->getStep(), 12) << "page 2 stays the last";
    pressGuided(pages);
    advance();
    EXPECT_EQ(map->getFirstExperienceLayer(), nullptr);
    EXPECT_EQ(pages->getParent(), nullptr);
    EXPECT_TRUE(map->isMapTouchEnabled());
}

// Every step's screen on its own: what the step becomes, its button, the menu's priority, the spotlight.
TEST_F(AdventureMapFirstExperienceTest, EachStepBuildsItsScreen) {
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    const qx::Vec2 stage(400.f, 300.f);
    // Steps 2 and 3 both give the stage hint and both end at 5. Step 1 is left to the connect
    // spot's own test, because its focus moves with each build. Where the radius is 0 the focus is
    // left at its default and not compared.
    const struct {
        int step;
        int after;
        int tag;  // 0: no button
        int priority;
        float radius;  // 0: dark all over
        qx::Vec2 focus;
    } cases[] = {
        {0, 1, Tutorial::kContinueTag, ModalLayer::kTouchPriority, 0.f, {}},
        {2, 5, Tutorial::kStageTag, ModalLayer::kTouchPriority, Tutorial::kSpotlightRadius, stage},
        {3, 5, Tutorial::kStageTag, ModalLayer::kTouchPriority, Tutorial::kSpotlightRadius, stage},
        {4,
         6,
         Tutorial::kWindowContinueTag,
         Tutorial::kWindowScreenPriority,
         0.5f * win.height,
         {0.5f * win.width, 0.5f * win.height}},
        {6, 6, Tutorial::kPlayTag, ModalLayer::kTouchPriority, 0.5f * win.height, {0.5f * win.width, 0.f}},
        {7, 7, Tutorial::kProgressBarTag, ModalLayer::kTouchPriority, 0.f, {}},
        {8, 12, Tutorial::kFirstPageContinueTag, ModalLayer::kTouchPriority, 0.f, {}},
        {12, 12, Tutorial::kSecondPageContinueTag, ModalLayer::kTouchPriority, 0.f, {}},
        {13, 13, 0, 0, 0.f, {}},
    };
    // These tutorials are made without openMap, so the theme it would have set is set by hand.
    g_sCurrentTheme = kWorld;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // A fresh tutorial per case, placed straight on the scene with no map behind it. Setting
        // the step and calling showNextScreen skips the start's delay and the screens before.
        Tutorial* tutorial = Tutorial::create();
        ASSERT_NE(tutorial, nullptr);
        scene->addChild(tutorial);
        // Has to come before showNextScreen, since the stage hint takes its button place and
        // spotlight focus from this target as it is built.
        tutorial->setTargetStage(stage);
        tutorial->setStep(c.step);
        tutorial->showNextScreen();
        EXPECT_EQ(tutorial->getStep(), c.after);
        EXPECT_TRUE(tutorial->isAcceptingInput());
        if (c.tag == 0) {
            EXPECT_EQ(tutorial->getGuidedButton(), nullptr);
            // Past the last step the container is still made but stays empty, and the tutorial
            // still accepts input.
            EXPECT_TRUE(tutorial->getScreenContainer()->getChildren().empty()) << "past the last screen";
        } else {
            ASSERT_NE(tutorial->getGuidedButton(), nullptr);
            EXPECT_EQ(tutorial->getGuidedButton()->getTag(), c.tag);
            EXPECT_EQ(menuOf(tutorial)->getTouchPriority(), c.priority);
            CShadowLayer* dimmer = dimmerOf(tutorial);
            ASSERT_NE(dimmer, nullptr);
            EXPECT_TRUE(dimmer->isShown());
            EXPECT_FLOAT_EQ(dimmer->getTargetFocusRadius(), c.radius);
            if (c.radius > 0.f) {
                EXPECT_EQ(dimmer->getTargetFocusPos(), c.focus);
            }
        }
        tutorial->removeFromParentAndCleanup(true);
    }
}

// Every screen's pictures are decoded on the workers before it comes (the first's during the start's delay, each
// next one's while the one before it is up), and it shows none it does not declare: the map's screens from the
// opening one to the play one, pressed in turn, decode none on the game thread.
TEST_F(AdventureMapFirstExperienceTest, EachScreenComesWithItsPicturesDecodedAhead) {
    g_sCurrentTheme = kWorld;
    Tutorial* tutorial = Tutorial::create();
    ASSERT_NE(tutorial, nullptr);
    scene->addChild(tutorial);
    tutorial->setTargetStage(qx::Vec2(400.f, 300.f));
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    // The baseline is read before the tutorial starts, so a decode on the game thread at any point
    // from the start to the play screen makes the counts differ at the end.
    const uint64_t decodes = cache->decodesInPlace();
    tutorial->startFirstExperienceFromMap();
    // step is the value a screen is built from, which is also what screenPictures is asked with:
    // 0, 1, 3, 5 and 6. The handlers are called directly with no sender, as there is no map or
    // window here to press through. The null in the last row ends the walk before play is pressed.
    const struct {
        int step;  // the screen's
        void (Tutorial::*press)(qx::Ref*);
    } screens[] = {{0, &Tutorial::onContinue},
                   {1, &Tutorial::onSkipConnect},
                   {3, &Tutorial::onStagePressed},
                   {5, &Tutorial::onContinue},
                   {6, nullptr}};
    // The loads asked for by the start are finished before its delay is allowed to run out, so the
    // opening screen finds its pictures ready.
    cache->waitForAsyncLoads();
    advanceSeconds(Tutorial::kStartDelay + 0.1);
    for (const auto& s : screens) {
        SCOPED_TRACE(s.step);
        ASSERT_TRUE(tutorial->isAcceptingInput());
        size_t shown = 0;
        EXPECT_EQ(qxtest::undeclaredPictures(tutorial->getScreenContainer(), Tutorial::screenPictures(s.step), &shown),
                  std::vector<std::string>());
        // Guards the check above, which an empty screen would pass without having compared
        // anything.
        EXPECT_GT(shown, 0u);
        if (!s.press) break;
        // The next screen's pictures load while this one is up, so the wait belongs before the
        // press that builds it. Pressing first could make that screen decode its pictures in
        // place.
        cache->waitForAsyncLoads();
        advance();
        (tutorial->*s.press)(nullptr);
    }
    EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
    tutorial->removeFromParentAndCleanup(true);
}

// Stage 1's window, which the tutorial opens at its stage step, has its banner and halo decoded from the
// tutorial's start: the stage's press decodes nothing in its frame.
TEST_F(AdventureMapFirstExperienceTest, TheTutorialsWindowOpensWithItsPicturesDecodedAhead) {
    AdventureMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    Tutorial* tutorial = map->getFirstExperienceLayer();
    ASSERT_NE(tutorial, nullptr);
    const qx::RefPtr<Tutorial> held(tutorial);
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    // Well past the opening screen's 0.4 s, so its button is there to be pressed in the loop.
    advanceSeconds(1.3);
    for (const int tag : {Tutorial::kContinueTag, Tutorial::kSkipConnectTag}) {
        ASSERT_EQ(tutorial->getGuidedButton()->getTag(), tag);
        pressGuided(tutorial);
        advance();
    }
    ASSERT_EQ(tutorial->getGuidedButton()->getTag(), Tutorial::kStageTag);
    cache->waitForAsyncLoads();  // the workers finish between frames on the host
    advance();
    // Taken after the workers have finished and as late as possible, so that the comparison covers
    // the stage's press and nothing before it.
    const uint64_t decodes = cache->decodesInPlace();
    pressGuided(tutorial);
    // Checked without a frame in between: the window must open within the press, so whatever it
    // decodes falls inside the count.
    ASSERT_NE(windowOn(map), nullptr);
    EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
}

// The connect screen: its spot rises each time it is built, and its press starts the login by the map's
// handler before the stage hint.
TEST_F(AdventureMapFirstExperienceTest, TheConnectSpotRisesEachTimeItsScreenIsBuilt) {
    g_sCurrentTheme = kWorld;
    Tutorial* tutorial = Tutorial::create();
    ASSERT_NE(tutorial, nullptr);
    scene->addChild(tutorial);
    // A spot set by hand gives the rise a known start: after the first build y is 60 plus one
    // rise, after the second 60 plus two. The rise is added to the stored spot and not worked out
    // afresh.
    tutorial->setTargetFBStage(qx::Vec2(900.f, 60.f));
    for (int built = 1; built <= 2; ++built) {
        SCOPED_TRACE(built);
        // Building the screen leaves the step at 3, so it is put back to 1 to build the same
        // screen again.
        tutorial->setStep(1);
        tutorial->showNextScreen();
        EXPECT_FLOAT_EQ(tutorial->getTargetFBStage().y, 60.f + Tutorial::kConnectSpotRise * built);
        EXPECT_EQ(tutorial->getStep(), 3);
        EXPECT_EQ(tutorial->getGuidedButton()->getTag(), Tutorial::kSkipConnectTag);
        // The spotlight and the stored spot must move together; a focus taken before the rise
        // would light the place below the button.
        EXPECT_EQ(dimmerOf(tutorial)->getTargetFocusPos(), tutorial->getTargetFBStage());
    }
    // The guided button on this screen is the skip, so the connect button is looked up by its tag
    // in the same menu.
    qx::MenuItem* connect = dynamic_cast<qx::MenuItem*>(menuOf(tutorial)->getChildByTag(Tutorial::kConnectTag));
    ASSERT_NE(connect, nullptr);
    EXPECT_EQ(connect->getPosition(), tutorial->getTargetFBStage());
    tutorial->onLogInWithFB();
    EXPECT_EQ(tutorial->getStep(), 5) << "the stage hint follows whatever the login does";
    EXPECT_EQ(tutorial->getGuidedButton()->getTag(), Tutorial::kStageTag);
}

// In the machine: the bar hint comes 0.4 s in; a machine showing its info screen closes it for the hint.
TEST_F(AdventureMapFirstExperienceTest, TheBarHintInTheMachineClosesTheInfoScreen) {
    for (const bool infoShown : {false, true}) {
        SCOPED_TRACE(infoShown);
        g_sCurrentTheme = "retro";
        BaseStage* machine = BaseStage::create();
        ASSERT_NE(machine, nullptr);
        scene->addChild(machine);
        advance();
        g_nPageState = 3;
        if (infoShown) machine->openInfoScreen();
        ASSERT_EQ(machine->getIsInfoScreenDisp(), infoShown);
        // Posts are counted over the whole test, so the second pass must compare with the count
        // before its own tutorial and not with zero.
        const size_t notices = postCount(Tutorial::kCloseInfoScreenEvent);
        Tutorial* tutorial = Tutorial::create();
        ASSERT_NE(tutorial, nullptr);
        machine->addChild(tutorial, 29);
        tutorial->startFirstExperienceFromMachine();
        // The two waits close in on the 0.4 s delay from both sides: no button at 0.3 s, the bar
        // hint at 0.5 s.
        advanceSeconds(0.3);
        EXPECT_EQ(tutorial->getGuidedButton(), nullptr);
        advanceSeconds(0.2);
        ASSERT_NE(tutorial->getGuidedButton(), nullptr);
        EXPECT_EQ(tutorial->getGuidedButton()->getTag(), Tutorial::kProgressBarTag);
        // The notice goes out just when there is an info screen to close: one more post in the
        // second pass, none in the first.
        EXPECT_EQ(postCount(Tutorial::kCloseInfoScreenEvent), notices + (infoShown ? 1u : 0u));
        EXPECT_FALSE(machine->getIsInfoScreenDisp()) << "the bar stands in sight";
        machine->removeFromParentAndCleanup(true);
        advance();
    }
}

// The offers wait while the tutorial runs and on the entry that unlocked stage index 1.
TEST_F(AdventureMapFirstExperienceTest, TheOffersWaitForTheTutorialAndTheSecondStage) {
    const struct {
        const char* name;
        bool entered;
        bool secondStageUnlocked;
        bool offers;
    } cases[] = {
        {"a returning player", true, false, true},
        {"the tutorial", false, false, false},
        {"stage index 1 just unlocked", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings::setDidEnterAdventureMap(c.entered);
        AppSettings::setSeenSkipAdventureMapChaptersPopup(true);
        // Starts from switched off, so a true reading after the entry shows that the entry itself
        // turned the offers on.
        PromotionsManager::getPromotionsManager()->disableDisplay();
        writeMap(kWorld);
        manager()->loadProgressForCurrentMap(kWorld);
        if (c.secondStageUnlocked) {
            // Each stage of this map has a single challenge, so completing this one completes
            // stage 0 and unlocks index 1. The asserts below confirm that setup before the map is
            // opened on it.
            auto* first = static_cast<AdventureModeChallenge*>(manager()->getChallengesForStage(0)->objectAtIndex(0));
            first->setState(AdventureModeChallengeStateCompleted);
            manager()->handleChallengeCompletion(first);
            ASSERT_TRUE(manager()->isNewStageUnlocked());
            ASSERT_EQ(manager()->getUnlockedStageIndex(), 1);
        }
        // The map is created here and not by openMap, which would write the files and load the
        // progress again between the completion and the entry.
        g_sCurrentTheme = kWorld;
        AdventureMapLayer* map = AdventureMapLayer::createWithTag(kWorld);
        ASSERT_NE(map, nullptr);
        scene->addChild(map);
        EXPECT_EQ(PromotionsManager::getPromotionsManager()->isDisplayEnabled(), c.offers);
        map->removeFromParentAndCleanup(true);
        // Clears the unlock from the shared manager so that it cannot hold back the offers in a
        // later entry.
        manager()->resetAllFlag();
        advance();
    }
}

}  // namespace
