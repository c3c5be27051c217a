// The Christmas home's guided tour on a stand-in of the home (its two ornament nodes, the gift slider, the
// snapshot and play buttons): the chain of screens, the first ornament that always lands on the star, the
// login offer only for a logged-out player, the snapshot step that waits for the home, and the end that calls
// the home back once before it presses play; and no step that decodes the screen it shows.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Director.h"
#include "base/WallClock.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "events/christmas/ChristmasFirstExperience.h"
#include "events/christmas/ChristmasHomeGiftSliderLayer.h"
#include "events/christmas/ChristmasTools.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "platform/jni/JniHelper.h"
#include "renderer/PicturesAhead.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"
#include "support/ScopedTimeZone.h"
#include "support/ScreenPictures.h"
#include "tools/Tools.h"

namespace {

// The sprites under a node, depth first.
std::vector<qx::Sprite*> spritesUnder(qx::Node* node) {
    std::vector<qx::Sprite*> found;
    if (!node) return found;
    if (auto* sprite = dynamic_cast<qx::Sprite*>(node)) found.push_back(sprite);
    for (qx::Node* child : node->getChildren()) {
        for (qx::Sprite* sprite : spritesUnder(child)) found.push_back(sprite);
    }
    return found;
}

constexpr double kDec24Noon = 1419422400.0;  // 2014-12-24 12:00 UTC
constexpr double kDec25Noon = kDec24Noon + 86400.0;

// The home's side of the tour: what was pressed and called, in order.
class Home : public qx::Node {
public:
    static Home* create() {
        auto* home = new Home();
        home->init();
        home->autorelease();
        return home;
    }
    void onTourClosed() { events.push_back("closed"); }
    void onSnapshot(qx::Ref*) { events.push_back("snapshot"); }
    void onPlay(qx::Ref*) { events.push_back("play"); }
    std::vector<std::string> events;
};

class ChristmasHomeTourTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        _savedTheme = g_sCurrentTheme;
        g_sCurrentTheme = "christmas_2014";
        qxtest::installThemePackage("christmas_2014");
        AppSettings::resetCollection(ChristmasTools::kOrnamentCollectionTag);
        zone = std::make_unique<qxtest::ScopedTimeZone>("UTC");
        qx::WallClock::pin(kDec24Noon);
        standInLoggedIn(false);

        home = Home::create();
        runScene()->addChild(home);
        win = qx::Director::getInstance()->getWinSize();
        lower = qx::Node::create();
        upper = qx::Node::create();
        home->addChild(lower, 15);
        home->addChild(upper, 18);
        snapshot = qx::MenuItem::create(home, menu_selector(Home::onSnapshot));
        snapshot->setContentSize(qx::Size(80.f, 80.f));
        snapshot->setPosition(qx::Vec2(1050.f, 400.f));
        play = qx::MenuItem::create(home, menu_selector(Home::onPlay));
        play->setContentSize(qx::Size(120.f, 80.f));
        play->setPosition(qx::Vec2(1000.f, 60.f));
        qx::Menu* menu = qx::Menu::create(snapshot, play, nullptr);
        menu->setPosition(qx::Vec2::ZERO);
        home->addChild(menu, 19);
        slider = createWithOrnamentNode(lower, upper, menu);
        ASSERT_NE(slider, nullptr);
        home->addChild(slider, 17);
        slider->registerTouchDispatcher();
    }
    void TearDown() override {
        g_sCurrentTheme = _savedTheme;
        zone.reset();
        qxtest::GameTest::TearDown();
    }
    ChristmasFirstExperience* startTour() {
        ChristmasFirstExperience* tour = ChristmasFirstExperience::create();
        if (!tour) return nullptr;
        tour->setReferences(slider, upper, lower, snapshot, play);
        tour->registerRemoveCallback(home, callfunc_selector(Home::onTourClosed));
        home->addChild(tour, 22);
        advance();
        return tour;
    }
    static void standInLoggedIn(bool loggedIn) {
        qx::JniHelper::registerStandIn(FacebookManager::kJavaClass, "isUserConnected", "()Z",
                                       [loggedIn](const std::vector<qx::JniValue>&) { return qx::JniValue(loggedIn); });
    }
    // The pictures of the displayed screen, by name.
    static bool shows(ChristmasFirstExperience* tour, const std::string& name) {
        if (!tour->getDisplayedLayer()) return false;
        for (qx::Sprite* sprite : spritesUnder(tour->getDisplayedLayer())) {
            if (sprite->getTexture() &&
                sprite->getTexture()->getName().find(name + "_christmas_2014") != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    void tapCentre() { tap(qx::Vec2(win.width / 2.f, win.height / 2.f)); }
    // Screens 1 to 3 by their buttons, the bar then raised on screen 4.
    void reachScreen4(ChristmasFirstExperience* tour) {
        // Screen 1's button stands just below the middle.
        tap(qx::Vec2(win.width / 2.f, win.height / 2.f - 10.f));
        ASSERT_EQ(tour->getScreen(), 2);
        tapCentre();
        ASSERT_EQ(tour->getScreen(), 3);
        tapCentre();
        ASSERT_EQ(tour->getScreen(), 4);
        advanceSeconds(1.0);
    }
    // Drags the first ornament off the raised bar to a point on the tree.
    void dropFirstOrnament(const qx::Vec2& to) {
        qx::Sprite* icon = slider->getStaticOrnament(0);
        const qx::Vec2 from = icon->getParent()->convertToWorldSpace(icon->getPosition()) - qx::Vec2(0.f, 10.f);
        touchBegan(from);
        advance();
        for (int step = 1; step <= 4; ++step) {
            touchMoved(from + (to - from) * (static_cast<float>(step) / 4.f));
            advance();
        }
        touchEnded(to);
        advance();
    }

    std::unique_ptr<qxtest::ScopedTimeZone> zone;
    qx::Size win;
    Home* home = nullptr;
    qx::Node* lower = nullptr;
    qx::Node* upper = nullptr;
    qx::MenuItem* snapshot = nullptr;
    qx::MenuItem* play = nullptr;
    ChristmasHomeGiftSliderLayer* slider = nullptr;

private:
    std::string _savedTheme;
};

TEST_F(ChristmasHomeTourTest, TheTourWalksAPlayerWhoIsNotLoggedInToThePlayButton) {
    ChristmasTools::saveOrnament("ChristmasHomeOrnament01", qx::Vec2(10.f, 10.f));
    ChristmasFirstExperience* tour = startTour();
    ASSERT_NE(tour, nullptr);
    EXPECT_EQ(tour->getScreen(), 1);
    EXPECT_TRUE(shows(tour, "cm_fux_screen_01_window_bg"));
    // The references put the bar in its first-time mode, with the first ornament off the tree.
    EXPECT_FALSE(slider->isAutoToggle());
    EXPECT_EQ(slider->getStaticOrnaments()->count(), 1u);
    EXPECT_FALSE(ChristmasTools::getOrnamentSavedState("ChristmasHomeOrnament01"));

    reachScreen4(tour);
    EXPECT_TRUE(slider->isRaised());
    EXPECT_EQ(slider->getZOrder(), 117);
    EXPECT_EQ(upper->getZOrder(), 118);
    EXPECT_EQ(lower->getZOrder(), 115);
    ASSERT_NE(tour->getScreen4Arrow(), nullptr);
    EXPECT_EQ(tour->getScreen4Arrow()->getParent(), slider);
    // The top 85 % of the screen is blocked.
    tap(qx::Vec2(win.width / 2.f, win.height * 0.5f));
    tap(qx::Vec2(snapshot->getPosition()));
    EXPECT_EQ(tour->getScreen(), 4);
    EXPECT_TRUE(home->events.empty());

    // Wherever it is dropped, the ornament flies to the star and is saved there; 0.7 s later, screen 5.
    const qx::Vec2 star = tour->getStarPoint();
    dropFirstOrnament(qx::Vec2(800.f, 300.f));
    EXPECT_EQ(tour->getTouchBlocker()->getContentSize(), win);
    EXPECT_FALSE(slider->isRaised());
    EXPECT_EQ(ChristmasTools::getPositionOfOrnament("ChristmasHomeOrnament01"), star);
    advanceSeconds(0.25);
    EXPECT_EQ(slider->getMoveableOrnament(0)->getPosition(), star);
    EXPECT_EQ(tour->getScreen(), 4);
    advanceSeconds(0.5);
    ASSERT_EQ(tour->getScreen(), 5);
    EXPECT_TRUE(shows(tour, "cm_fux_screen_02_tap_anywhere"));
    EXPECT_EQ(tour->getScreen4Arrow(), nullptr);
    EXPECT_EQ(slider->getZOrder(), 17);
    EXPECT_EQ(upper->getZOrder(), 18);
    EXPECT_EQ(lower->getZOrder(), 15);
    // The bar is back to all forty, with the first ornament hanging on the star.
    EXPECT_TRUE(slider->isAutoToggle());
    EXPECT_EQ(slider->getStaticOrnaments()->count(), 40u);
    EXPECT_TRUE(slider->getMoveableOrnament(0)->isVisible());
    EXPECT_EQ(slider->getMoveableOrnament(0)->getPosition(), star);

    // Not logged in: the login offer, left by no thanks.
    tapCentre();
    ASSERT_EQ(tour->getScreen(), ChristmasFirstExperience::kConnectScreen);
    EXPECT_TRUE(shows(tour, "cm_fux_screen_10_no_thanks_button_static"));
    qx::Sprite* noThanks = nullptr;
    for (qx::Sprite* sprite : spritesUnder(tour->getDisplayedLayer())) {
        if (sprite->getTexture() &&
            sprite->getTexture()->getName().find("no_thanks_button_static") != std::string::npos) {
            noThanks = sprite;
        }
    }
    ASSERT_NE(noThanks, nullptr);
    tap(noThanks->getParent()->convertToWorldSpace(
        noThanks->getPosition() +
        qx::Vec2(noThanks->getContentSize().width / 2.f, noThanks->getContentSize().height / 2.f)));
    ASSERT_EQ(tour->getScreen(), 6);
    EXPECT_EQ(tour->getButtonToPressNext(), snapshot);

    // Screen 6: only the snapshot button's place goes on; the home's snapshot screen then has the stage.
    tapCentre();
    tap(qx::Vec2(100.f, 100.f));
    EXPECT_EQ(tour->getScreen(), 6);
    EXPECT_TRUE(home->events.empty());
    tap(snapshot->getPosition());
    EXPECT_EQ(home->events, std::vector<std::string>{"snapshot"});
    EXPECT_EQ(tour->getDisplayedLayer(), nullptr);

    tour->Continue();
    ASSERT_EQ(tour->getScreen(), 8);
    EXPECT_EQ(tour->getButtonToPressNext(), play);
    tour->retain();
    tapCentre();
    // The home hears of the end once, before the tour presses play for the player.
    EXPECT_EQ(home->events, (std::vector<std::string>{"snapshot", "closed", "play"}));
    EXPECT_EQ(tour->getParent(), nullptr);
    tour->onProceedToEnd(nullptr);
    EXPECT_EQ(home->events.size(), 3u);
    tour->release();
    EXPECT_FALSE(logged("ChristmasFirstExperience - no picture"));
}

TEST_F(ChristmasHomeTourTest, ALoggedInPlayerSkipsTheLoginOfferAndTheConnectButtonDoesNotWait) {
    struct Case {
        const char* name;
        bool loggedIn;
    };
    for (const Case& c : {Case{"logged in", true}, Case{"connects", false}}) {
        SCOPED_TRACE(c.name);
        standInLoggedIn(c.loggedIn);
        ChristmasFirstExperience* tour = startTour();
        ASSERT_NE(tour, nullptr);
        reachScreen4(tour);
        dropFirstOrnament(qx::Vec2(400.f, 350.f));
        advanceSeconds(0.8);
        ASSERT_EQ(tour->getScreen(), 5);
        const size_t logins = logCount("FacebookManager::loginFB - source christmas_tour");
        tour->onProceedToScreen6(nullptr);
        if (!c.loggedIn) {
            ASSERT_EQ(tour->getScreen(), ChristmasFirstExperience::kConnectScreen);
            tour->onConnectToFB(nullptr);
        }
        EXPECT_EQ(tour->getScreen(), 6);
        EXPECT_EQ(logCount("FacebookManager::loginFB - source christmas_tour"), logins + (c.loggedIn ? 0 : 1));
        tour->removeFromParentAndCleanup(true);
        advance();
    }
}

TEST_F(ChristmasHomeTourTest, TheSecondScreensHintFollowsTheDate) {
    struct Case {
        double when;
        const char* hint;
        const char* notShown;
    };
    const Case cases[] = {
        {kDec24Noon, "cm_fux_screen_02_tap_anywhere", "cm_fux_screen_02_tap_text_after"},
        {kDec25Noon, "cm_fux_screen_02_tap_text_after", "cm_fux_screen_02_tap_anywhere"},
        {kDec25Noon + 30 * 86400.0, "cm_fux_screen_02_tap_text_after", "cm_fux_screen_02_tap_anywhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        qx::WallClock::pin(c.when);
        ChristmasFirstExperience* tour = startTour();
        ASSERT_NE(tour, nullptr);
        tour->onScreen1Press(nullptr);
        EXPECT_TRUE(shows(tour, c.hint));
        EXPECT_FALSE(shows(tour, c.notShown));
        EXPECT_TRUE(shows(tour, "cm_fux_screen_02_arrow"));
        // Screen 3 shows the plain hint whatever the date.
        tour->onScreen2Press(nullptr);
        EXPECT_TRUE(shows(tour, "cm_fux_screen_02_tap_anywhere"));
        tour->removeFromParentAndCleanup(true);
        advance();
    }
}

}  // namespace

namespace {

// Each screen holds the next one's pictures decoded (both the login offer and screen 6 after screen 5), so
// that no step of the tour decodes a picture on the game thread, through the game's purge too; and each
// screen is made of the pictures it declares.
TEST_F(ChristmasHomeTourTest, EveryStepShowsItsScreenWithoutDecodingIt) {
    for (bool loggedIn : {false, true}) {
        SCOPED_TRACE(loggedIn ? "logged in" : "not logged in");
        standInLoggedIn(loggedIn);
        ChristmasFirstExperience* tour = startTour();
        ASSERT_NE(tour, nullptr);
        qx::TextureCache* cache = qx::TextureCache::getInstance();
        // Screen 5 lays the bar out again: the home holds every ornament while the tour runs.
        qx::PicturesAhead homeHolds;
        homeHolds.decode(ChristmasHomeGiftSliderLayer::ornamentPictures());
        std::vector<std::pair<int, std::function<void()>>> steps = {
            {2, [&] { tour->onScreen1Press(); }},
            {3, [&] { tour->onScreen2Press(); }},
            {4, [&] { tour->onScreen3Press(); }},
            {5,
             [&] {
                 dropFirstOrnament(qx::Vec2(800.f, 300.f));
                 advanceSeconds(1.0);
             }},
            {loggedIn ? 6 : ChristmasFirstExperience::kConnectScreen, [&] { tour->onProceedToScreen6(); }},
        };
        if (!loggedIn) steps.emplace_back(6, [&] { tour->onScreen5Press(); });
        steps.emplace_back(8, [&] { tour->Continue(); });
        for (const auto& [screen, step] : steps) {
            SCOPED_TRACE("screen " + std::to_string(screen));
            EXPECT_EQ(qxtest::undeclaredPictures(tour->getDisplayedLayer(),
                                                 ChristmasFirstExperience::screenPictures(tour->getScreen())),
                      std::vector<std::string>());
            cache->waitForAsyncLoads();
            advance();
            cache->removeUnusedTextures();
            const uint64_t decodes = cache->decodesInPlace();
            step();
            EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
            ASSERT_EQ(tour->getScreen(), screen);
        }
        EXPECT_EQ(qxtest::undeclaredPictures(tour->getDisplayedLayer(), ChristmasFirstExperience::screenPictures(8)),
                  std::vector<std::string>());
        tour->skip();
        advance();
    }
}

}  // namespace

namespace {

// Without the theme's package on the device the screens stand empty, and a step reads no file for them: the
// pictures found missing are not asked for.
TEST_F(ChristmasHomeTourTest, WithoutThePackageAStepDecodesNothing) {
    std::error_code error;
    std::filesystem::remove_all(Tools::getAssetsPathByStage("christmas_2014"), error);
    qx::FileUtils::getInstance()->purgeCachedEntries();
    ChristmasFirstExperience* tour = startTour();
    ASSERT_NE(tour, nullptr);
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    const uint64_t decodes = cache->decodesInPlace();
    tour->onScreen1Press();
    tour->onScreen2Press();
    EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
    EXPECT_EQ(tour->getScreen(), 3);
    EXPECT_TRUE(logged("ChristmasFirstExperience - no picture cm_fux_screen_03_arrow"));
}

}  // namespace
