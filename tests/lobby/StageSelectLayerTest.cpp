// The lobby's life: creation from the start values, the order of init, what it observes and posts, the
// counters' roll, the one tick of the collect countdown, offers held back while a store is up, the inbox
// toggle, leaving and the tester's machine search.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/Array.h"
#include "data/GameConstants.h"
#include "data/LobbyScreen.h"
#include "data/String.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "lobby/LobbyFixture.h"
#include "lobby/PanZoomScrollLayer.h"
#include "menus/MenuItem.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "store/CoinStoreLayer.h"
#include "store/promotions/PromotionsManager.h"
#include "support/InstalledHooks.h"
#include "support/VideoAdStandIn.h"
#include "tools/BalanceTool.h"
#include "tools/CounterRoll.h"
#include "tools/DebugDialogs.h"
#include "tools/LoadingBar.h"
#include "tools/SpecialTimedEventManager.h"
#include "tools/Tools.h"

namespace {

using lobbytest::LobbyFixture;

// Adds a log search to the shared lobby fixture, for tests that check the order of events and not
// just that they happened. The tests below lean on the fixture for opening and closing the lobby,
// stepping frames and counting posts and log lines.
class StageSelectLayerTest : public LobbyFixture {
protected:
    // The index of the first log line holding the text, or -1.
    int logIndex(const std::string& text) const {
        // The match is by substring and stops at the first hit, so a step logged twice is placed
        // by its earliest line. Indexes compare as positions in time because the log is read from
        // its start.
        const auto& lines = logLines();
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
        }
        return -1;
    }
};

// One table serves both directions in the observer test: every name must be observed while the
// lobby is open and none after it closes. A notification the lobby starts to observe belongs here
// too, or its removal on leaving goes unchecked.
const char* const kInitObserved[] = {
    "REFRESH_HOURLY_COLLECT_LAYER",
    "SYNC_INFORMATION_CHANGED",
    "ADMIN_FREE_SPINS_AVAILABLE",
    "FACEBOOK_GIFTS_AVAILABLE_EVENT",
    "GIFT_AVAILABLE_EVENT",
    "SALE_PROMO_AVAILABLE_EVENT",
    "APP_BECOME_ACTIVE_EVENT",
    "GOT_SERVER_MACHINES_EVENT",
    "COLLECTION_UPDATE_AVAILABLE_EVENT",
    "FACEBOOK_DID_LOGIN",
    "FACEBOOK_DID_LOGOUT",
    "GIFT_ADDED_EVENT",
    "GOT_ROTATING_EVENTS_DATA_EVENT",
    "MENUITEM_HOLD_ACTIVATED",
    "INTERNET_OFF_EVENT",
    "INTERNET_ON_EVENT",
    "CHARTBOOST_WATCH_VIDEO_FOR_FREE_COINS_STAGE_SELECT_TOGGLE_BUTTON",
    "CHARTBOOST_WATCH_VIDEO_FOR_FREE_COINS_STAGE_SELECT_SHOOT_COINS",
    "CHARTBOOST_WATCH_VIDEO_FOR_FREE_COINS_STAGE_SELECT_SUMMARY_POPUP",
    "VIDEO_FOR_COINS_SHOOT_COINS",
    "SPECIAL_TIMED_EVENTS_DISPLAY_EVENT_TIMER_IN_STAGE_SELECT_NOTIFICATION",
    "SUPER_CARDS_ALBUM_CLOSE_EVENT",
    "SUPER_CARDS_ALBUM_BACK_EVENT",
    "FEATURE_DOWNLOAD_FINISHED_EVENT",
    "GOT_VELLORA_GAME_LOCK_EVENT",
    "HOURLY_COLLECT_BTN_COLLECT_PRESSED",
    "kill_switch_response_ready",
    // the layout step's
    "POPULAR_STAGES_FROM_SERVER_CHANGED",
    "SCROLLER_FINISHED_MOVING",
    "VIP_UNLOCKED_BY_SERVER",
};

// The globals are set to values a fresh lobby must not keep, so the 0, false and 1 expected after
// opening can come only from the opening itself. The three start values travel through the
// dictionary and are read back from the lobby's getters.
TEST_F(StageSelectLayerTest, InitRunsInOrderAndTheLobbyAnnouncesItsOpeningLoadingAndClosing) {
    g_nNumOfOpenPopups = 3;
    g_isInChallenge = true;
    g_nPageState = 3;
    StageSelectLayer* lobby = openLobby(startDictionary(true, true, 25000));
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(StageSelectLayer::Instance(), lobby);
    EXPECT_EQ(g_nNumOfOpenPopups, 0);
    EXPECT_FALSE(g_isInChallenge);
    EXPECT_EQ(g_nPageState, 1);
    EXPECT_FALSE(lobby->isWithFirstExperience()) << "cleared once the first-run check has run";
    EXPECT_TRUE(lobby->shouldGrantFacebookGift());
    EXPECT_EQ(lobby->getFacebookLoginPrize(), 25000);
    // The default passed is true, so a false answer proves that the key was really stored as false
    // and not just missing.
    EXPECT_FALSE(qx::KeyValueStore::getInstance()->getBoolForKey("didCollectFacebookGift", true));
    const float width = qx::Director::getInstance()->getWinSize().width;
    // Half of what the window has beyond 960 becomes the layer's x: a window 1136 points wide
    // gives 88, and one narrower than 960 gives a negative x.
    EXPECT_FLOAT_EQ(lobby->getPositionX(), (width - 960.f) * 0.5f) << "the 960-point design is centred";

    // The steps log in their order.
    const std::vector<std::string> steps = {
        "StageSelectLayer::init - 1", "StageSelectLayer::init - 2",
        "StageSelectLayer init time:", "PromotionsManager::getPromoByPlacement - inbox",
        "StageSelectLayer::init - END"};
    // Starting at -1 makes a missing step fail as well: logIndex answers -1 for it, which is not
    // greater than any earlier position.
    int previous = -1;
    for (const std::string& step : steps) {
        const int at = logIndex(step);
        EXPECT_GT(at, previous) << step;
        previous = at;
    }

    EXPECT_EQ(postCount(StageSelectLayer::kFinishedLoadingEvent), 1u) << "the first scene enters at once";
    EXPECT_EQ(postCount(StageSelectLayer::kOpenedEvent), 0u) << "0.01 s after init, once the lobby is on screen";
    // A single advance is enough to pass the 0.01 s delay, while the login gift, due at 1 s, must
    // still be absent from the log.
    advance();
    EXPECT_EQ(postCount(StageSelectLayer::kOpenedEvent), 1u);
    EXPECT_FALSE(logged("StageSelectLayer::manageFacebookLoginGift"));
    // Running a full second more fires the delayed gift steps. The opened event is counted again
    // afterwards to show that it was a single shot and does not repeat.
    advanceSeconds(1.0);
    EXPECT_EQ(logCount("StageSelectLayer::manageFacebookLoginGift - prize 25000"), 1u) << "1 s after init";
    EXPECT_EQ(logCount("StageSelectLayer::checkSpecialGift"), 1u);
    EXPECT_EQ(postCount(StageSelectLayer::kOpenedEvent), 1u);
    EXPECT_EQ(postCount(StageSelectLayer::kClosedEvent), 0u);

    closeLobby();
    EXPECT_EQ(StageSelectLayer::Instance(), nullptr);
    EXPECT_EQ(postCount(StageSelectLayer::kClosedEvent), 1u);
    // Leaving raises this flag again. The rewarded video test further down lowers it by hand
    // before it counts announcements.
    EXPECT_TRUE(g_shouldNotifyCachedVideo);

    // Coming back builds a new lobby, which announces itself again.
    StageSelectLayer* again = openLobby();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(StageSelectLayer::Instance(), nullptr);
    advance();
    // The count runs over the whole test, so 2 means one post from the first lobby and one from
    // the second.
    EXPECT_EQ(postCount(StageSelectLayer::kOpenedEvent), 2u);
}

// The loading overlay comes at a request's start on any screen and keeps its pictures for the next: the lobby's
// purge as it opens, which drops what is kept that way, leaves them kept, so the next overlay, over the lobby or the
// screen it opens, does not decode them in its frame.
TEST_F(StageSelectLayerTest, TheLobbysPurgeKeepsTheLoadingOverlaysPicturesForTheNext) {
    // The order matters here: show the overlay once so its pictures get loaded, remove it, run the
    // lobby's entry, drop what no node holds, and only then show it again. Without the first
    // showing there would be nothing kept to test.
    StageSelectLayer* lobby = openLobby(startDictionary(false, false, 0));
    ASSERT_NE(lobby, nullptr);
    qx::Scene* scene = qx::Director::getInstance()->getRunningScene();
    LoadingBar* shown = LoadingBar::showOn(scene, 1, 7, "Loading...");
    ASSERT_NE(shown, nullptr);
    advance();
    shown->removeLoadingBar();
    // Called directly, so the entry step runs again now, after the overlay has come and gone, and
    // its purge meets the overlay's pictures with no overlay on screen.
    lobby->onEnterTransitionDidFinish();
    dropPicturesNoNodeHolds();
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    // The decode count is read after the drop and just before the second overlay. A picture that
    // had been lost would have to be decoded in place and would raise the count, so equality means
    // that none was.
    const uint64_t decodes = textures->decodesInPlace();
    ASSERT_NE(LoadingBar::showOn(scene, 1, 7, "Connecting..."), nullptr);
    EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
}

// The balance popup comes at collects on every screen: the lobby's entry has its pictures and its number font's
// page held, so the first popup of the screen the lobby opens does not decode them in its frames, though the
// lobby's own labels of that font went with it.
TEST_F(StageSelectLayerTest, TheLobbysEntryHoldsTheBalancePopupsPicturesForTheNextScreensFirstPopup) {
    // The popup is never shown before the measurement, so whatever it finds ready must have been
    // loaded and held by the lobby's entry.
    StageSelectLayer* lobby = openLobby(startDictionary(false, false, 0));
    ASSERT_NE(lobby, nullptr);
    lobby->onEnterTransitionDidFinish();
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    // Loads still running in the background would otherwise be missing when the popup asks for
    // them, and the result would depend on thread timing.
    textures->waitForAsyncLoads();  // as the host does between frames
    advance();
    closeLobby();
    // A bare node plays the part of the next screen. The lobby is closed before the drop, so
    // nothing in its node tree can be what keeps the pictures.
    qx::Node* screen = qx::Node::create();
    qx::Director::getInstance()->getRunningScene()->addChild(screen);
    dropPicturesNoNodeHolds();
    // Taken after the drop and before the popup is built, so the comparison covers both its
    // creation and the frames up to its first tick.
    const uint64_t decodes = textures->decodesInPlace();
    ASSERT_NE(BalanceTool::showAsChildOfNode(screen, qx::Vec2(500, 400), qx::Vec2(100, 100), 0.2f, 0, 100, 0, 3, 0, 0,
                                             BalanceTool::GEM_MODE, nullptr, nullptr),
              nullptr);
    advanceSeconds(0.15);  // the first tick: the gems fly
    EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
}

TEST_F(StageSelectLayerTest, TheLobbyObservesItsTableWhileOnScreenAndNothingAfterLeaving) {
    StageSelectLayer* lobby = openLobby(startDictionary(false, false, 0));
    ASSERT_NE(lobby, nullptr);
    qx::NotificationCenter* center = qx::NotificationCenter::getInstance();
    for (const char* name : kInitObserved) EXPECT_TRUE(center->isObserving(lobby, name)) << name;

    // A notification reaches its handler: the gift adds a level, the label shows it at once.
    g_nLevel = 12;
    // The fixture opens the lobby at level 10, and no frame is advanced between the post and the
    // check. A label reading 12 therefore comes from the handler, not from the per-frame roll,
    // which would move one level at a time.
    center->postNotification("GIFT_ADDED_EVENT");
    ASSERT_NE(lobby->getLevelLabel(), nullptr);
    EXPECT_EQ(lobby->getLevelLabel()->getString(), "12");

    // Closing drops the scene's hold on the lobby. The extra reference keeps the pointer valid
    // while the table is checked against it, and the release at the end of the test balances it.
    lobby->retain();
    closeLobby();
    for (const char* name : kInitObserved) EXPECT_FALSE(center->isObserving(lobby, name)) << name;
    EXPECT_EQ(StageSelectLayer::Instance(), nullptr);
    lobby->release();
}

// Each value is given an object of a type it cannot be read from: a dictionary and an array for
// the two flags, and a text that is no number for the prize. The partial dictionary shows that one
// good key is still read when the others are missing.
TEST_F(StageSelectLayerTest, StartValuesThatAreMissingOrOfTheWrongTypeReadAsFalseAndZero) {
    qx::Dictionary* wrong = qx::Dictionary::create();
    wrong->setObject(qx::Dictionary::create(), StageSelectLayer::kFirstExperienceKey);
    wrong->setObject(qx::Array::create(), StageSelectLayer::kFacebookGiftKey);
    wrong->setObject(qx::String::create("lots"), StageSelectLayer::kPrizeKey);
    qx::Dictionary* partial = qx::Dictionary::create();
    partial->setObject(qx::Bool::create(true), StageSelectLayer::kFacebookGiftKey);
    struct Case {
        const char* what;
        qx::Dictionary* start;
        bool gift;
    };
    const Case cases[] = {{"no dictionary", nullptr, false},
                          {"empty", qx::Dictionary::create(), false},
                          {"wrong types", wrong, false},
                          {"only the gift flag", partial, true}};
    // No case closes the lobby before it, so each new scene must also take over Instance() from
    // the previous lobby.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qx::Scene* scene = StageSelectLayer::sceneWithDictionary(c.start);
        StageSelectLayer* lobby = lobbyOf(scene);
        ASSERT_NE(lobby, nullptr);
        EXPECT_EQ(StageSelectLayer::Instance(), lobby);
        EXPECT_FALSE(lobby->isWithFirstExperience());
        EXPECT_EQ(lobby->shouldGrantFacebookGift(), c.gift);
        EXPECT_EQ(lobby->getFacebookLoginPrize(), 0);
    }
    // createWithParameters leaves Instance() alone.
    StageSelectLayer* current = StageSelectLayer::Instance();
    // The prize of 7 shows that the start values were read in full, although this way of creating
    // a lobby does not register it as the current one.
    StageSelectLayer* alone = StageSelectLayer::createWithParameters(startDictionary(false, false, 7));
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->getFacebookLoginPrize(), 7);
    EXPECT_EQ(StageSelectLayer::Instance(), current);
}

// Code that knows just LobbyScreen must get the same object as StageSelectLayer::Instance(), and
// null for a plain node or a null pointer.
TEST_F(StageSelectLayerTest, TheFoldersBelowFindTheLobbyThroughItsHooksAndWithoutThemFindNone) {
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(LobbyScreen::current(), lobby);
    EXPECT_EQ(LobbyScreen::currentNode(), lobby);
    EXPECT_EQ(LobbyScreen::of(lobby), lobby);
    EXPECT_EQ(LobbyScreen::of(qx::Node::create()), nullptr);
    EXPECT_EQ(LobbyScreen::of(nullptr), nullptr);
    {
        // Before the application is made the null hooks answer: every answer is "no lobby", nothing is built.
        NullLobbyScreenHooks none;
        // The replacement lasts as long as this object. When the block ends the earlier hooks
        // answer again, which the first check after the block relies on.
        qxtest::InstalledHooks<LobbyScreenHooks> installed(none);
        EXPECT_EQ(LobbyScreen::current(), nullptr);
        EXPECT_EQ(LobbyScreen::currentNode(), nullptr);
        EXPECT_EQ(LobbyScreen::scene(), nullptr);
        EXPECT_EQ(LobbyScreen::sceneWithDictionary(nullptr), nullptr);
        EXPECT_EQ(LobbyScreen::createRateUsPrompt(), nullptr);
        // The lobby itself is still open. Swapping the hooks changes what LobbyScreen reports, not
        // the instance behind it.
        EXPECT_EQ(StageSelectLayer::Instance(), lobby);
    }
    EXPECT_EQ(LobbyScreen::current(), lobby);
    closeLobby();
    EXPECT_EQ(LobbyScreen::current(), nullptr);
}

// The roll is tested as plain arithmetic, with no lobby open. Each step is the remaining distance
// divided by 30: 600 / 30 = 20 gives 980, then 580 / 30 = 19.33 gives 960.67.
TEST_F(StageSelectLayerTest, CountersRollAThirtiethOfTheDistancePerFrame) {
    // Balance 1000 -> 400: 980, 960.667, 941.978, ... and snaps once the step is below 0.1.
    std::vector<double> shown;
    double balance = 1000.0;
    // The assignment inside the call feeds each result into the next step, so the three stored
    // values form one continuous roll.
    for (int i = 0; i < 3; ++i) shown.push_back(balance = CounterRoll::nextShownBalance(balance, 400.0));
    EXPECT_NEAR(shown[0], 980.0, 1e-9);
    EXPECT_NEAR(shown[1], 960.6667, 1e-3);
    EXPECT_NEAR(shown[2], 941.9778, 1e-3);
    int frames = 3;
    // The cap of 1000 frames turns a roll that never arrives into a failed check after the loop
    // instead of a hang.
    while (balance != 400.0 && frames < 1000) {
        const double before = balance;
        balance = CounterRoll::nextShownBalance(balance, 400.0);
        ++frames;
        if (balance == 400.0) {
            // A step below 0.1 means a distance below 3, since 3 / 30 = 0.1. A larger jump would
            // be visible to the player.
            EXPECT_LT(before - 400.0, 3.0) << "snaps only within 3 coins";
        }
    }
    EXPECT_EQ(balance, 400.0);
    EXPECT_EQ(CounterRoll::nextShownBalance(400.0, 400.0), 400.0);
    // The distance of 2 gives a step of 2 / 30, about 0.067, which is under 0.1, so the target is
    // reached in one call.
    EXPECT_EQ(CounterRoll::nextShownBalance(100.0, 102.0), 102.0) << "a step of 1/15 snaps upwards too";

    struct CountCase {
        int64_t from;
        int64_t to;
        std::vector<int64_t> steps;
    };
    // Whole counts drop the fraction of the thirtieth but move by at least 1. From 0 to 300 the
    // steps are 300 / 30 = 10, then 290 / 30 = 9, and once 263 remain, 8. From 10 to 15 the
    // quotient is 0, so the minimum of 1 carries it. The falling rows mirror the rising ones, and
    // the repeated last value shows that the target is not overshot.
    const CountCase cases[] = {
        {10, 15, {11, 12, 13, 14, 15, 15}},
        {0, 300, {10, 19, 28, 37, 45, 53}},
        {15, 10, {14, 13, 12, 11, 10, 10}},
        {300, 0, {290, 281, 272, 263, 255, 247}},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        int64_t value = c.from;
        for (int64_t expected : c.steps) {
            value = CounterRoll::nextShownCount(value, c.to);
            EXPECT_EQ(value, expected);
        }
    }
}

TEST_F(StageSelectLayerTest, TheHeaderFollowsTheWalletFrameByFrameAndALevelDropCountsDown) {
    // The wallet is filled before the lobby opens so that the header starts from these values. The
    // changes made after opening are then what it has to roll towards.
    Wallet::putBalance(1000.0, "test");
    Wallet::putGems(10, "test");
    Wallet::putBlackDiamonds(0, "test");
    StageSelectLayer* lobby = openLobby();  // at the fixture's level 10
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(lobby->getBalanceLabel(), nullptr);
    Wallet::putBalance(400.0, "test");
    Wallet::putGems(15, "test");
    Wallet::putBlackDiamonds(300, "test");
    g_nLevel = 7;
    advance();
    // One frame applies one step to every counter: 1000 to 980, gems 10 to 11, diamonds 0 to 10
    // and the level 10 to 9.
    EXPECT_DOUBLE_EQ(lobby->getShownBalance(), 980.0);
    EXPECT_EQ(lobby->getBalanceLabel()->getString(), "980");
    EXPECT_EQ(lobby->getShownGems(), 11);
    EXPECT_EQ(lobby->getShownBlackDiamonds(), 10);
    EXPECT_EQ(lobby->getShownLevel(), 9);
    EXPECT_EQ(lobby->getLevelLabel()->getString(), "9");
    advance();
    EXPECT_EQ(lobby->getShownLevel(), 8);
    advance();
    EXPECT_EQ(lobby->getShownLevel(), 7);
    // A fourth frame after the level has reached 7 checks that the countdown stops there.
    advance();
    EXPECT_EQ(lobby->getShownLevel(), 7);
    // The balance needs about 158 rolls to come within 3 of its target and snap, so several
    // seconds are allowed before the final values are compared.
    advanceSeconds(5.0);
    EXPECT_DOUBLE_EQ(lobby->getShownBalance(), 400.0);
    EXPECT_EQ(lobby->getShownGems(), 15);
    EXPECT_EQ(lobby->getShownBlackDiamonds(), 300);
    EXPECT_EQ(lobby->getBalanceLabel()->getString(), "400");
}

// The bonus time is one global that both the lobby and the game constants could tick. The
// registered timer source decides who does, so it is checked while the lobby is open and again
// after it closes.
TEST_F(StageSelectLayerTest, TheCollectCountdownFallsOnceASecondWithTheLobbyOpenAndAfter) {
    GameConstants::sharedGameConstants()->startBonusTimer();
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(GameConstants::sharedGameConstants()->getBonusTimerSource(), lobby);
    g_nBonusTimeSec = 100;
    // The extra half second keeps the check away from a tick boundary: five ticks have passed and
    // the sixth has not. Two tickers at once would leave about 90 instead of 95.
    advanceSeconds(5.5);
    EXPECT_EQ(g_nBonusTimeSec, 95) << "one decrement a second, however many screens could tick it";
    closeLobby();
    EXPECT_EQ(GameConstants::sharedGameConstants()->getBonusTimerSource(), nullptr);
    g_nBonusTimeSec = 100;
    advanceSeconds(10.0);
    // The takeover does not line up with the moment the value was reset, so one tick more or less
    // is accepted. A stopped countdown would give 0 and a doubled one about 20, both outside the
    // range.
    EXPECT_NEAR(100 - g_nBonusTimeSec, 10, 1) << "the catalogue ticks again once the lobby is gone";
}

// The store opener being set is what marks a store as up. The first half queues two offers behind
// it, and the second removes the store and watches fresh offers come out in the order they were
// queued.
TEST_F(StageSelectLayerTest, AtMostOneOfferAFrameAndNoneWhileAStoreIsUp) {
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
    AppSettings::setSeenFirstExperienceOnStageSelectLobby(true);
    qx::Node* first = qx::Node::create();
    qx::Node* second = qx::Node::create();
    lobby->dispCoinStoreLayer();
    ASSERT_NE(lobby->getStoreOpener(), nullptr) << "the coin store is up";
    promotions->queueReadyPromotion(first);
    promotions->queueReadyPromotion(second);
    // Ten frames give the offers ample chances to appear, so a count still at 2 shows that they
    // were held and not thrown away.
    runFrames(10);
    EXPECT_EQ(promotions->getReadyPromotionCount(), 2u) << "no offer over a store";
    EXPECT_EQ(first->getParent(), nullptr);

    lobby->removeStore(false);
    ASSERT_EQ(lobby->getStoreOpener(), nullptr);
    // Emptying the queue takes out the two held offers. Otherwise the first one, not the third,
    // would be the next to be shown.
    promotions->resetReceivedPromotionsQueue();
    qx::Node* third = qx::Node::create();
    qx::Node* fourth = qx::Node::create();
    promotions->queueReadyPromotion(third);
    promotions->queueReadyPromotion(fourth);
    advance();
    EXPECT_EQ(third->getParent(), lobby);
    EXPECT_EQ(third->getZOrder(), StageSelectLayer::kPromotionZOrder);
    EXPECT_EQ(fourth->getParent(), nullptr) << "one a frame";
    advance();
    EXPECT_EQ(fourth->getParent(), lobby);
}

TEST_F(StageSelectLayerTest, TheInboxHidesTheScrollerAndButtonsOnceHoweverOftenItIsReported) {
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    advanceSeconds(1.0);  // the tabs come on a moment after the scroller is built
    ASSERT_TRUE(lobby->isTabTouchEnabled());
    // Opening the lobby may log the same line, so the test compares with a count taken beforehand
    // instead of expecting an absolute number.
    const size_t disabledBefore = logCount("Set Btn Enable: 0");
    lobby->onInboxVisibleStateChange(true);
    EXPECT_EQ(logCount("Set Btn Enable: 0"), disabledBefore + 1);
    ASSERT_NE(lobby->getStoreButton(), nullptr);
    EXPECT_FALSE(lobby->getStoreButton()->isEnabled());
    EXPECT_FALSE(lobby->getInboxBtn()->isEnabled());
    ASSERT_NE(lobby->getScroller(), nullptr);
    EXPECT_FALSE(lobby->getScroller()->isVisible());

    // The log line stands for the work of switching the buttons. An unchanged count proves that a
    // repeated report of the same state is dropped before that work is done.
    lobby->onInboxVisibleStateChange(true);
    EXPECT_EQ(logCount("Set Btn Enable: 0"), disabledBefore + 1) << "the second report changes nothing";

    const size_t enabledBefore = logCount("Set Btn Enable: 1");
    lobby->onInboxVisibleStateChange(false);
    EXPECT_EQ(logCount("Set Btn Enable: 1"), enabledBefore + 1);
    EXPECT_TRUE(lobby->getStoreButton()->isEnabled());
    EXPECT_TRUE(lobby->getScroller()->isVisible());
}

// The button returns with the connection only if ads are switched on and a video is cached. With
// either missing, it must stay hidden and disabled.
TEST_F(StageSelectLayerTest, InternetLostAndBackSwapTheWatchVideoButtonOnlyWhenAVideoCanPlay) {
    struct Case {
        const char* what;
        bool adsOn;
        bool cached;
        bool shown;
    };
    const Case cases[] = {{"ads on, video cached", true, true, true},
                          {"ads on, no video", true, false, false},
                          {"ads off", false, true, false}};
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    qx::NotificationCenter* center = qx::NotificationCenter::getInstance();
    // The cases share one lobby, and each starts by posting the loss of the connection. That puts
    // the button into a known hidden state, whatever the case before left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_fShouldDisplayVideoAds = c.adsOn;
        qxtest::setVideoAdPlayable(c.cached);
        qx::MenuItem* button = lobby->getWatchVideoArea();
        ASSERT_NE(button, nullptr);
        center->postNotification("INTERNET_OFF_EVENT");
        EXPECT_FALSE(button->isVisible());
        EXPECT_FALSE(button->isEnabled());
        center->postNotification("INTERNET_ON_EVENT");
        EXPECT_EQ(button->isVisible(), c.shown);
        EXPECT_EQ(button->isEnabled(), c.shown);
    }
}

TEST_F(StageSelectLayerTest, TheBackHomeButtonShowsAtTheEndOfALongListUnlessTheInboxIsOpen) {
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    advanceSeconds(1.0);
    PanZoomScrollLayer* scroller = lobby->getScroller();
    qx::Node* holder = lobby->getChildByTag(StageSelectLayer::kBackButtonMenuTag);
    auto* picture = dynamic_cast<qx::Sprite*>(lobby->getChildByTag(StageSelectLayer::kBackButtonPictureTag));
    // Checked before use because the lookups by tag and the cast to a sprite can each give null.
    ASSERT_TRUE(scroller && holder && picture);
    qx::Node* button = holder->getChildByTag(StageSelectLayer::kBackButtonItemTag);
    ASSERT_NE(button, nullptr);
    // The button belongs to long lists, so the test first makes sure that the lobby was built with
    // at least three columns.
    ASSERT_GE(lobby->getColumnCount(), 3);
    // The vertical offset is passed back unchanged so that just the horizontal position moves. An
    // x of 0 is the start of the list, and scrolling towards the end makes it negative.
    scroller->setContentOffset(qx::Vec2(0.f, scroller->getContentOffset().y));
    advanceSeconds(0.5);
    EXPECT_FALSE(button->isVisible()) << "away from the end";
    EXPECT_EQ(picture->getOpacity(), 0);

    // Minus the full content width lies at or beyond the last column, so the end is reached
    // whatever the window's width.
    scroller->setContentOffset(qx::Vec2(-scroller->getContentSize().width, scroller->getContentOffset().y));
    advance();
    EXPECT_TRUE(button->isVisible());
    // The button is at full size in the first frame, while its picture is a separate node that
    // fades in and is given 0.3 s to reach full opacity.
    EXPECT_FLOAT_EQ(button->getScale(), 1.f);
    advanceSeconds(0.3);
    EXPECT_EQ(picture->getOpacity(), 255);

    openInboxWindow();
    advance();
    EXPECT_FALSE(button->isVisible()) << "hidden while the inbox is open";
}

// The frames compare whether a video can play with what was last announced and post on a change.
// Running three frames per state shows that an unchanged state posts nothing more.
TEST_F(StageSelectLayerTest, TheLobbysFramesAnnounceAChangeOfRewardedVideoOnce) {
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    // Starts from "no video announced", which matches the state at the beginning, so the first
    // three frames must stay silent.
    g_shouldNotifyCachedVideo = false;
    std::vector<std::string> toggles;
    qx::Node* listener = qx::Node::create();
    // The listener has no parent to own it, so it is retained to live through the frames run
    // below.
    listener->retain();
    qx::NotificationCenter::getInstance()->addObserver(listener, AdManager::kToggleEvent, [&](qx::Ref* object) {
        auto* text = dynamic_cast<qx::String*>(object);
        // A payload that is not a string is recorded as "?", which makes the final comparison fail
        // with a readable value instead of reading through a null pointer.
        toggles.push_back(text ? text->getString() : "?");
    });
    runFrames(3);
    EXPECT_TRUE(toggles.empty());
    qxtest::setVideoAdPlayable(true);
    runFrames(3);
    qxtest::setVideoAdPlayable(false);
    runFrames(3);
    EXPECT_EQ(toggles, (std::vector<std::string>{"true", "false"}));
    // The callback writes to a local vector by reference, so it has to be removed before the test
    // returns and before the listener is released.
    qx::NotificationCenter::getInstance()->removeAllObservers(listener);
    listener->release();
}

TEST_F(StageSelectLayerTest, TheSpecialEventsPollIsNotRepeatedWhileOneIsUnderWay) {
    SpecialTimedEventManager* events = SpecialTimedEventManager::sharedManager();
    // A poll begun earlier could still be waiting for its reply, and the first call below would
    // then be the one refused. Draining the requests settles it.
    drainRequests();
    ASSERT_FALSE(events->isPolling());
    events->pollServerForEvents();
    EXPECT_TRUE(events->isPolling());
    events->pollServerForEvents();
    EXPECT_TRUE(logged("SpecialTimedEventManager::pollServerForEvents - a poll is under way"));
    EXPECT_TRUE(runUntil(
        [&] {
            // The requests are drained on every attempt, because the polling flag falls when the
            // reply is handled and not when the poll is sent. The limit of 600 ends the wait if no
            // reply comes.
            drainRequests();
            return !events->isPolling();
        },
        600))
        << "the reply, a failure here, ends the poll";
}

TEST_F(StageSelectLayerTest, TheBackKeyAsksThePlatformsLeaveDialog) {
    openLobby();
    pressBack();
    bool asked = false;
    // Other Java calls may be recorded around the key press, so the result is kept once the
    // dialog's method is seen, wherever it stands in the list.
    for (const qx::JniCall& call : jniCalls()) asked = asked || call.methodName == "showBackDialog";
    EXPECT_TRUE(asked);
}

TEST_F(StageSelectLayerTest, TheSearchKeepsTheCatalogueOrderAndTheTagsHoldingTheText) {
    // "gold_rush", "golden_egypt" and "old_gold" hold the text at the start or further in, while
    // "Gold" is there to show that the match is case-sensitive. An empty search text matches every
    // tag and gives the list back in its own order.
    const std::vector<std::string> tags = {"gold_rush", "casino", "golden_egypt", "old_gold", "Gold"};
    EXPECT_EQ(StageSelectLayer::stageTagsMatching(tags, "gold"),
              (std::vector<std::string>{"gold_rush", "golden_egypt", "old_gold"}));
    EXPECT_EQ(StageSelectLayer::stageTagsMatching(tags, ""), tags);
    EXPECT_TRUE(StageSelectLayer::stageTagsMatching(tags, "zzz").empty());
}

TEST_F(StageSelectLayerTest, ABuildWithoutTheDebugToolsRefusesTheMachineSearch) {
    // This test and the next skip on opposite answers, so a given build runs one of the two.
    if (Tools::hasDebugDialogs()) GTEST_SKIP() << "a build with the debug tools searches";
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    const auto shown = lobby->getScrollerType();
    lobby->onDebugLobbySearchStage("casino");
    // A search starts 0.1 s after the call. Waiting 0.2 s makes sure that the missing log line
    // means refused and not merely pending.
    advanceSeconds(0.2);
    EXPECT_TRUE(logged("StageSelectLayer::onDebugLobbySearchStage - not part of this build"));
    EXPECT_FALSE(logged("StageSelectLayer::onDebugLobbySearchStage - casino"));
    EXPECT_EQ(lobby->getScrollerType(), shown);
}

TEST_F(StageSelectLayerTest, TheMachineSearchKeepsTheCatalogueOrderAndTheTagsHoldingTheText) {
    if (!Tools::hasDebugDialogs()) GTEST_SKIP() << "the machine search is a tool of the debug builds";
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    lobby->onDebugLobbySearchStage("casino");
    EXPECT_FALSE(logged("StageSelectLayer::onDebugLobbySearchStage - casino")) << "0.1 s later";
    advanceSeconds(0.2);
    EXPECT_TRUE(logged("StageSelectLayer::onDebugLobbySearchStage - casino"));
    EXPECT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_ALL);
    // The place kept by the application moves to the tab as well, so the search changes more than
    // the scroller on screen.
    EXPECT_EQ(app()->lobbyPlace().tab, 3);
    for (const std::string& tag : lobby->getCurrentStageTags()) {
        // This entry can stand in the list without matching the search text, so it is exempt from
        // the check.
        if (tag == "coming_soon") continue;
        EXPECT_NE(tag.find("casino"), std::string::npos) << tag;
    }
}

TEST_F(StageSelectLayerTest, TheSearchDialogIsATesterToolOnly) {
    size_t opened = 0;
    // Takes the place of the Java method and counts its calls, so no real dialog is needed. The
    // signature must match the native call exactly: two strings in, nothing returned.
    qx::JniHelper::registerStandIn(kToolsClass, "showEditTextSearchStageDialog",
                                   "(Ljava/lang/String;Ljava/lang/String;)V", [&](const std::vector<qx::JniValue>&) {
                                       ++opened;
                                       return qx::JniValue();
                                   });
    // Naming the false variant directly tests the refusal in every build, including those where
    // the debug tools are present.
    DebugDialogs<false>::showSearchStage("Search stage", "");
    EXPECT_EQ(opened, 0u);
    EXPECT_TRUE(logged("Tools::showEditTextSearchStageDialog - debug dialogs are not part of this build"));

    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    lobby->onDebugLobbySearchStagePressed(nullptr);
    if (Tools::hasDebugDialogs()) {
        EXPECT_EQ(opened, 1u);
        // Offers are held back from the moment the dialog is asked for, so none can cover it while
        // the tester types.
        EXPECT_FALSE(PromotionsManager::getPromotionsManager()->isDisplayEnabled()) << "until the search is done";
        // An empty text counts as a finished search too. The display of offers comes back with the
        // delayed search step, hence the 0.2 s wait before the check.
        lobby->onDebugLobbySearchStage("");
        advanceSeconds(0.2);
        EXPECT_TRUE(PromotionsManager::getPromotionsManager()->isDisplayEnabled());
    } else {
        EXPECT_EQ(opened, 0u);
    }
}

}  // namespace
