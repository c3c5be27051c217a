// The video-poker table's stores: the buy buttons, switching between the coin and the gem store under one
// darkening layer, stores that cannot open, the black-diamond store, the out-of-coins popup's answers, and
// the special-event indication's 16 s cycle under the level label, and the pay-table panel.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/WallClock.h"
#include "casino_games/VideoPokerFixture.h"
#include "casino_games/video_poker/VideoPokerCard.h"
#include "casino_games/video_poker/VideoPokerLayer.h"
#include "casino_games/video_poker/VideoPokerPayTable.h"
#include "data/AppSettings.h"
#include "data/ShellGlobals.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemSprite.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "platform/jni/JniHelper.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "store/BlackDiamondStoreLayer.h"
#include "store/CoinStoreLayer.h"
#include "support/GameTest.h"
#include "support/ScreenPictures.h"
#include "support/StoreProbe.h"
#include "tools/SpecialTimedEvent.h"
#include "tools/SpecialTimedEventManager.h"
#include "tools/Tools.h"

namespace {

using qxtest::StoreProbe;
using Page = StoreProbe::Page;

// Builds the exact text that an analytics event leaves in the log. The closing bracket is part of
// it, so a tag matches only as a whole: event("COIN_STORE_OPEN") gives "AnalyticX::sendToAnalytic
// - [eventTag: COIN_STORE_OPEN]". Event parameters such as the location are looked up in the log
// separately.
std::string event(const std::string& tag) {
    return "AnalyticX::sendToAnalytic - [eventTag: " + tag + "]";
}

// Opens a fresh table before each test and lets the test decide whether the device counts as
// online.
class VideoPokerStoresTest : public videopokertest::TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        qx::JniHelper::registerStandIn("com/kestrova/quorvex/utils/Tools", "isConnectedToInternet", "()Z",
                                       [this](const std::vector<qx::JniValue>&) { return qx::JniValue(online); });
        poker = open();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use poker
        // without checking it again.
        ASSERT_NE(poker, nullptr);
    }
    // Asks the table anew on each call, because switching stores replaces the object. The coin and
    // the gem store are both a CoinStoreLayer and differ only in their page. Null means that no
    // store is open or that it is of another type.
    CoinStoreLayer* opener() const { return dynamic_cast<CoinStoreLayer*>(poker->getCoinStore()); }
    bool online = true;
    VideoPokerLayer* poker = nullptr;
};

TEST_F(VideoPokerStoresTest, SwitchingKeepsTheShadowAndClosingUnlocksTheTable) {
    poker->onBuyMoreCoins();
    advance();  // the store comes the frame after its pictures are decoded
    ASSERT_NE(opener(), nullptr);
    EXPECT_EQ(StoreProbe::pageOf(opener()), Page::COINS);
    EXPECT_EQ(opener()->getParent(), poker);
    EXPECT_EQ(opener()->getZOrder(), VideoPokerLayer::kStoreZOrder);
    EXPECT_EQ(opener()->getOpenedFromSource(), "VIDEO_POKER_COIN_STORE");
    EXPECT_TRUE(poker->isCoinStoreShown());
    EXPECT_FALSE(poker->areTouchesEnabled());
    EXPECT_EQ(g_nPageState, VideoPokerLayer::kPageState);
    EXPECT_TRUE(logged(event("COIN_STORE_OPEN")));
    EXPECT_TRUE(logged("\"location\":\"video_poker\""));
    // Holding a reference keeps the layer alive after the table drops it, so its identity can be
    // compared across the switch and its parent still read once the store has closed.
    qx::RefPtr<qx::Node> shadow = poker->getCoinStoreShadow();
    ASSERT_NE(shadow.get(), nullptr);
    EXPECT_EQ(shadow->getParent(), poker);

    // A second request while the store is open does nothing.
    qx::RefPtr<CoinStoreLayer> first(opener());
    poker->dispCoinStoreLayer(false);
    EXPECT_EQ(opener(), first.get());

    // The tab replaces one store by the other. As with the first opening, the new store is looked
    // for only after a frame has passed.
    StoreProbe::pressTab(opener());
    advance();
    ASSERT_NE(opener(), nullptr);
    // The old store is still held by first, so its address cannot be reused and a different
    // pointer really means a different store.
    EXPECT_NE(opener(), first.get());
    EXPECT_EQ(StoreProbe::pageOf(opener()), Page::GEMS);
    EXPECT_EQ(poker->getCoinStoreShadow(), shadow.get()) << "the same darkening layer under both stores";
    EXPECT_EQ(shadow->getParent(), poker);
    EXPECT_TRUE(logged(event("GEM_STORE_OPEN")));

    // Closing takes effect within the press: store, shadow and lock are checked without advancing
    // a frame.
    StoreProbe::pressExit(opener());
    EXPECT_EQ(poker->getCoinStore(), nullptr);
    EXPECT_EQ(poker->getCoinStoreShadow(), nullptr);
    EXPECT_EQ(shadow->getParent(), nullptr);
    EXPECT_FALSE(poker->isCoinStoreShown());
    EXPECT_TRUE(poker->areTouchesEnabled());
    EXPECT_TRUE(logged("video poker closed coin store"));
}

TEST_F(VideoPokerStoresTest, LockedTouchesRefuseTheBuyButtons) {
    // With the lock on, each of the three buy handlers must return before it creates a store or
    // marks one as shown.
    poker->disableTouches();
    poker->onBuyMoreCoins();
    poker->onBuyGems();
    poker->onBuyBlackDiamonds();
    EXPECT_EQ(poker->getCoinStore(), nullptr);
    EXPECT_EQ(poker->getBlackDiamondStore(), nullptr);
    EXPECT_FALSE(poker->isCoinStoreShown());
}

TEST_F(VideoPokerStoresTest, OfflineBothStoresFailAsTheCoinStoreAndUnlockTheTable) {
    online = false;
    // Each pass relies on the one before having unlocked the table: had the coin store's failure
    // left the touches locked, the gem request would be refused at the button and the failure
    // event counted once instead of twice.
    for (bool gems : {false, true}) {
        SCOPED_TRACE(gems ? "gems" : "coins");
        if (gems) {
            poker->onBuyGems();
        } else {
            poker->onBuyMoreCoins();
        }
        // Being offline is noticed inside the request itself, so everything is already undone here
        // without a frame passing.
        EXPECT_EQ(poker->getCoinStore(), nullptr);
        EXPECT_EQ(poker->getCoinStoreShadow(), nullptr);
        EXPECT_FALSE(poker->isCoinStoreShown());
        EXPECT_TRUE(poker->areTouchesEnabled());
    }
    // One failure per pass. The failure event carries the source name VIDEO_POKER_COIN_STORE as
    // its location, while a successful opening reports video_poker.
    EXPECT_EQ(logCount(event("COIN_STORE_FAILED_TO_OPEN")), 2u);
    EXPECT_TRUE(logged("\"currency\":\"coins\""));
    EXPECT_FALSE(logged("\"currency\":\"gems\"")) << "the gem store's failure reports coins too";
    EXPECT_TRUE(logged("\"location\":\"VIDEO_POKER_COIN_STORE\""));
    // A store opens again once the device is back online.
    online = true;
    poker->onBuyMoreCoins();
    EXPECT_NE(opener(), nullptr);
}

TEST_F(VideoPokerStoresTest, TheBlackDiamondStoreOpensOnceAndItsFailureUnlocksTheTable) {
    poker->onBuyBlackDiamonds();
    auto* store = dynamic_cast<BlackDiamondStoreLayer*>(poker->getBlackDiamondStore());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getParent(), poker);
    EXPECT_EQ(store->getOpenedFromSource(), "video_poker");
    ASSERT_NE(poker->getBlackDiamondStoreShadow(), nullptr);
    EXPECT_EQ(poker->getBlackDiamondStoreShadow()->getZOrder(), VideoPokerLayer::kBlackDiamondStoreShadowZOrder);
    EXPECT_FALSE(poker->areTouchesEnabled());
    // Calls the opening method directly: the open store has locked the touches, so the buy button
    // would be refused by the lock and would not reach the check for a store already shown.
    poker->dispBlackDiamondStore();
    EXPECT_EQ(poker->getBlackDiamondStore(), store) << "a second request does nothing";
    EXPECT_EQ(logCount(event("BLACK_DIAMOND_STORE_OPEN")), 1u);
    poker->removeBlackDiamondStore();
    EXPECT_EQ(poker->getBlackDiamondStore(), nullptr);
    EXPECT_EQ(poker->getBlackDiamondStoreShadow(), nullptr);
    EXPECT_FALSE(poker->isBlackDiamondStoreShown());
    EXPECT_TRUE(poker->areTouchesEnabled());
    EXPECT_TRUE(logged("video_poker removed black diamond store"));

    // Without its catalogue the store calls its failure a moment later.
    StoreProbe::cataloguesLoaded(false);
    poker->onBuyBlackDiamonds();
    // This failure is not immediate, unlike the offline one. The table is locked as soon as the
    // store is asked for and must be released by the failure callback, which has come by 0.3 s.
    EXPECT_FALSE(poker->areTouchesEnabled());
    advanceSeconds(0.3);
    EXPECT_EQ(poker->getBlackDiamondStore(), nullptr);
    EXPECT_EQ(poker->getBlackDiamondStoreShadow(), nullptr);
    EXPECT_FALSE(poker->isBlackDiamondStoreShown());
    EXPECT_TRUE(poker->areTouchesEnabled());
    EXPECT_TRUE(logged("\"currency\":\"black_diamond\""));
}

TEST_F(VideoPokerStoresTest, TheOutOfCoinsBuyAnswerOpensTheCoinStoreUnderTheDealsLock) {
    poker->onNoMoreCoins();
    ASSERT_NE(poker->getNoMoneyLayer(), nullptr);
    // Puts the table in the state a deal leaves it in. The buy buttons refuse to work under this
    // lock, but the popup's answer has to get past it.
    poker->disableTouches();
    poker->onOpenStore();
    advance();
    EXPECT_EQ(poker->getNoMoneyLayer(), nullptr);
    // Checks the node tree as well as the getter, so a popup that was forgotten by the table but
    // still on screen would be caught.
    EXPECT_EQ(poker->getChildByTag(VideoPokerLayer::kNoMoneyLayerTag), nullptr);
    ASSERT_NE(opener(), nullptr) << "the store opens although the deal had locked the touches";
    EXPECT_EQ(StoreProbe::pageOf(opener()), Page::COINS);
    EXPECT_FALSE(poker->areTouchesEnabled()) << "the store holds the lock";

    // A late close of the popup must not unlock the table under the store.
    poker->onNoMoreCoinsLayerClosed();
    // The lock now belongs to the store. A close that finds no popup only logs, and the store's
    // own exit is what unlocks the table.
    EXPECT_FALSE(poker->areTouchesEnabled());
    EXPECT_TRUE(logged("VideoPokerLayer::onNoMoreCoinsLayerClosed - no popup is shown"));
    StoreProbe::pressExit(opener());
    EXPECT_TRUE(poker->areTouchesEnabled());

    // The popup's close answer removes it and unlocks the table.
    poker->onNoMoreCoins();
    ASSERT_NE(poker->getNoMoneyLayer(), nullptr);
    // Locked by hand so that the unlocking below is visible as a change.
    poker->disableTouches();
    poker->onNoMoreCoinsLayerClosed();
    EXPECT_EQ(poker->getNoMoneyLayer(), nullptr);
    EXPECT_TRUE(poker->areTouchesEnabled());
    EXPECT_EQ(poker->getCoinStore(), nullptr);
}

// Works on a second table of its own, because the indication is built when a table opens and the
// one from the base fixture was opened before any event was added. Its ticks are called by hand,
// which makes the 16 s cycle exact.
class VideoPokerEventsTest : public VideoPokerStoresTest {
protected:
    void SetUp() override {
        VideoPokerStoresTest::SetUp();
        // The event manager is shared by the whole process, so events left by an earlier test
        // would otherwise join the rotation.
        SpecialTimedEventManager::sharedManager()->removeAllEvents();
    }
    void TearDown() override {
        // The table stops its indication before the events are removed, so it does not go on
        // updating from events that are being cleared. The pointer is null when a test has already
        // taken its table down.
        if (table) table->endSpecialEventUpdate();
        SpecialTimedEventManager::sharedManager()->removeAllEvents();
        VideoPokerStoresTest::TearDown();
    }
    // Adds an event that ends the given number of seconds from the wall clock's present time, and
    // returns it so that a test can compare it with the one shown.
    SpecialTimedEvent* addEvent(const std::string& name, long seconds, const char* icon) {
        SpecialTimedEvent* event = SpecialTimedEvent::create(
            name, Tools::imageNameForUniAssetSizeName(std::string("Others/SpecialEvents/") + icon),
            qx::WallClock::now() + seconds, std::vector<int>{0});
        SpecialTimedEventManager::sharedManager()->addEvent(event);
        return event;
    }
    // A table opened once the events are known (the indication is built as the screen opens).
    void openTable() {
        table = VideoPokerLayer::create();
        ASSERT_NE(table, nullptr);
        scene->addChild(table);
        ASSERT_NE(table->getSpecialEventHolder(), nullptr);
        // The ticks are driven by hand below.
        table->unschedule(schedule_selector(VideoPokerLayer::onSpecialEventLabelUpdate));
    }
    // Finds the label by its tag on each call, since the holder disappears when the indication
    // ends. Gives null when there is no table, no holder or no label.
    qx::LabelBMFont* label() const {
        qx::Node* holder = table ? table->getSpecialEventHolder() : nullptr;
        return holder ? dynamic_cast<qx::LabelBMFont*>(
                            holder->getChildByTag(SpecialTimedEventManager::kIndicationLabelTag))
                      : nullptr;
    }
    // Accepts the present remaining time or one second more, because the text was written at the
    // tick and is read later. A text written with 7200 s left and read at 7199 s matches through
    // left + 1.
    bool showsTimeOf(SpecialTimedEvent* event) const {
        qx::LabelBMFont* text = label();
        if (!text) return false;
        const long left = event->getRemainingDuration();
        return text->getString() == Tools::parseHourlyTimeAsFloatToString(static_cast<float>(left)) ||
               text->getString() == Tools::parseHourlyTimeAsFloatToString(static_cast<float>(left + 1));
    }
    // Tells the table that one second has passed, then runs 0.6 s of frames so that what the tick
    // started can play out. The scheduled update is off, so those frames add no tick of their own.
    void tick() {
        table->onSpecialEventLabelUpdate(1.f);
        advanceSeconds(0.6);
    }
    VideoPokerLayer* table = nullptr;
};

TEST_F(VideoPokerEventsTest, TheIndicationShowsTimeThenNameThenTimeAndRestartsAfterSixteenSeconds) {
    struct Case {
        int events;
    };
    for (Case c : {Case{1}, Case{2}}) {
        SCOPED_TRACE(c.events);
        SpecialTimedEventManager::sharedManager()->removeAllEvents();
        std::vector<SpecialTimedEvent*> events;
        events.push_back(addEvent("double_xp", 7200, "qx_events_icon_double_xp"));
        if (c.events == 2) events.push_back(addEvent("turbo_collect", 7300, "qx_events_icon_turbo_collect"));
        openTable();
        qx::LabelBMFont* level = table->getLevelLabel();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(table->getSpecialEventHolder()->getParent(), level->getParent());
        EXPECT_EQ(table->getSpecialEventHolder()->getZOrder(), level->getZOrder() + 1);
        for (int round = 0; round < 2; ++round) {
            // A single event follows itself; with two, round 0 expects the first added and round 1
            // the second.
            SpecialTimedEvent* shown = events[c.events == 1 ? 0 : round % 2];
            EXPECT_EQ(table->getCurrentSpecialEvent(), shown);
            qx::Node* icon =
                table->getSpecialEventHolder()->getChildByTag(SpecialTimedEventManager::kIndicationIconTag);
            for (int t = 1; t <= 16; ++t) {
                tick();
                ASSERT_NE(label(), nullptr);
                // The time shows on ticks 1 to 5, the event's name on 6 to 9, and the time again
                // on 10 to 16.
                if (t <= 5 || t >= 10) {
                    EXPECT_TRUE(showsTimeOf(shown)) << "tick " << t << ": " << label()->getString();
                } else {
                    EXPECT_EQ(label()->getString(), shown->getEventName()) << "tick " << t;
                }
            }
            EXPECT_EQ(table->getCurrentSpecialEvent(), shown) << "the cycle lasts past 16 s";
            // The 17th tick is the first to go past 16 s. It sets the elapsed time back to zero
            // and picks the next event.
            tick();
            EXPECT_DOUBLE_EQ(table->getSpecialEventElapsed(), 0.0);
            // Leaves time for the icon change to finish before the icons are compared.
            advanceSeconds(2.0);
            qx::Node* after =
                table->getSpecialEventHolder()->getChildByTag(SpecialTimedEventManager::kIndicationIconTag);
            if (c.events == 1) {
                EXPECT_EQ(table->getCurrentSpecialEvent(), shown) << "the same event again";
                EXPECT_EQ(after, icon) << "no icon swap for a single event";
            } else {
                EXPECT_NE(table->getCurrentSpecialEvent(), shown) << "the other event follows";
                EXPECT_NE(after, icon) << "the icon is swapped";
            }
        }
        table->endSpecialEventUpdate();
        EXPECT_EQ(table->getSpecialEventHolder(), nullptr);
        table->removeFromParentAndCleanup(true);
        // Cleared so that TearDown does not touch a table that has been removed; the next case
        // opens its own.
        table = nullptr;
    }
}

TEST_F(VideoPokerEventsTest, TheIndicationGoesWhenTheEventsEnd) {
    addEvent("double_xp", 600, "qx_events_icon_double_xp");
    openTable();
    // openTable() took the update off the scheduler. It goes back on here because this test also
    // checks that the indication unschedules itself.
    table->schedule(schedule_selector(VideoPokerLayer::onSpecialEventLabelUpdate), 1.f);
    // 700 s takes the calendar past the event's end at 600 s. The 1.1 s that follow contain one
    // scheduled tick, which finds no event left and takes the indication down.
    moveCalendar(700.0);
    SpecialTimedEventManager::sharedManager()->removeAllEvents();
    advanceSeconds(1.1);
    EXPECT_EQ(table->getSpecialEventHolder(), nullptr);
    EXPECT_EQ(table->getCurrentSpecialEvent(), nullptr);
    EXPECT_FALSE(table->isScheduled(schedule_selector(VideoPokerLayer::onSpecialEventLabelUpdate)));
}

// The panel's example cards: their values left to right, and how many are at full opacity once faded in.
std::vector<int> exampleValues(const VideoPokerLayer* table) {
    std::vector<int> values;
    for (int i = 0; i < VideoPokerLayer::kPayTableCardCount; ++i) {
        const VideoPokerCard* card = table->getPayTableCard(i);
        // A missing card counts as -1, which is no card value, so the list keeps its length and
        // the comparison with a hand fails visibly.
        values.push_back(card ? card->getCard().value : -1);
    }
    return values;
}
// Counts the example cards at full opacity, which are the ones that make the hand; the others stay
// dimmed. A card still fading is not counted, so callers let some time pass first.
int brightCards(const VideoPokerLayer* table) {
    int bright = 0;
    for (int i = 0; i < VideoPokerLayer::kPayTableCardCount; ++i) {
        const VideoPokerCard* card = table->getPayTableCard(i);
        if (card && card->getMenuItem() && card->getMenuItem()->getOpacity() == 255) ++bright;
    }
    return bright;
}

TEST_F(VideoPokerStoresTest, ThePayTableStepsThroughTheHandsUntilARowIsTappedAndClosesBackToTheTable) {
    // The starting state, without which finding the buttons enabled after the panel closes would
    // prove nothing.
    ASSERT_TRUE(poker->areMenuAndBetButtonsEnabled());
    poker->onPayTable();
    ASSERT_NE(poker->getPayTableLayer(), nullptr);
    EXPECT_TRUE(poker->getPayTableLayer()->isVisible());
    EXPECT_EQ(poker->getPayTableLayer()->getZOrder(), VideoPokerLayer::kPayTableZOrder);
    EXPECT_FALSE(poker->areTouchesEnabled());
    EXPECT_FALSE(poker->getDealButton()->isEnabled());
    EXPECT_FALSE(poker->getBetPlusButton()->isVisible()) << "the bet buttons are hidden under the panel";
    ASSERT_NE(poker->getOpaqueBackground(), nullptr);
    EXPECT_EQ(poker->getOpaqueBackground()->getZOrder(), VideoPokerLayer::kPayTableShadowZOrder);
    for (int row = 0; row < VideoPokerPayTable::kRowCount; ++row) {
        ASSERT_NE(poker->getPayTableItem(row), nullptr);
        // A row's opacity marks the selection: 255 for the chosen row, 0 for the others.
        EXPECT_EQ(poker->getPayTableItem(row)->getOpacity(), row == 0 ? 255 : 0) << "row " << row;
    }
    // Lets the cards fade in, and also places the later checks half a second after each step: the
    // rows change at 2, 4 and 6 s and are read at 2.5, 4.5 and 6.5 s.
    advanceSeconds(0.5);
    EXPECT_EQ(exampleValues(poker), (std::vector<int>{1, 13, 12, 11, 10})) << "the royal flush first";
    EXPECT_EQ(brightCards(poker), 5);

    // Every 2 s the next row: full house, then three of a kind (three cards make it).
    struct Step {
        int row;
        std::vector<int> values;
        int bright;
    };
    // The row, its five values from left to right, and how many of them make the hand. In 12, 12,
    // 12, 5, 9 only the three twelves are bright, while the run from 8 down to 4 needs all five.
    const Step steps[] = {{1, {13, 13, 13, 5, 5}, 5}, {2, {12, 12, 12, 5, 9}, 3}, {3, {8, 7, 6, 5, 4}, 5}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.row);
        advanceSeconds(2.0);
        EXPECT_EQ(poker->getSelectedPayTableItem(), step.row);
        EXPECT_EQ(poker->getPayTableItem(step.row)->getOpacity(), 255);
        EXPECT_EQ(poker->getPayTableItem(step.row - 1)->getOpacity(), 0);
        EXPECT_EQ(exampleValues(poker), step.values);
        EXPECT_EQ(brightCards(poker), step.bright);
    }

    // A tapped row stops the stepping: two pair (four cards make it) stays.
    poker->onSelectedPayTableItem(poker->getPayTableItem(5));
    // Long enough for two more steps of 2 s, so a stepping that was still running would have left
    // row 5.
    advanceSeconds(4.5);
    EXPECT_EQ(poker->getSelectedPayTableItem(), 5);
    EXPECT_EQ(exampleValues(poker), (std::vector<int>{10, 10, 2, 2, 1}));
    EXPECT_EQ(brightCards(poker), 4);
    // The example cards do nothing when tapped.
    poker->getPayTableCard(0)->getMenuItem()->activate();
    EXPECT_TRUE(logged("do nothing click"));

    poker->onClosePayTable();
    // Closing hides the panel but keeps the layer, so it can still be asked for its visibility
    // here and after the refused opening at the end.
    EXPECT_FALSE(poker->getPayTableLayer()->isVisible());
    EXPECT_TRUE(poker->areTouchesEnabled());
    EXPECT_TRUE(poker->getDealButton()->isEnabled());
    EXPECT_TRUE(poker->getBuyCoinsButton()->isEnabled());
    EXPECT_TRUE(poker->areMenuAndBetButtonsEnabled());
    EXPECT_FALSE(poker->isScheduled(schedule_selector(VideoPokerLayer::showNextPayTableHand)));

    // Each opening shows the royal flush again; locked touches refuse the button.
    poker->onPayTable();
    advanceSeconds(0.5);
    // Row 5 was selected when the panel closed, so row 0 here shows that opening resets the
    // selection.
    EXPECT_EQ(poker->getSelectedPayTableItem(), 0);
    EXPECT_EQ(exampleValues(poker), (std::vector<int>{1, 13, 12, 11, 10}));
    poker->onClosePayTable();
    poker->disableTouches();
    poker->onPayTable();
    EXPECT_FALSE(poker->getPayTableLayer()->isVisible());
}

// The panel opened in the middle of a hand closes by its close button or by the back key, and the hand's draw
// button comes back on; the back key on the bare table still asks to quit. The table's pictures are not on the
// device: the rows' stand-ins of finger size overlap the close button, which must still take the tap.
// The pay table's panel, its rows and its example hand are among the pictures decoded as the table shows: the
// button opens it without decoding a picture in its frame.
TEST_F(VideoPokerStoresTest, ThePayTableOpensWithoutDecodingItsPictures) {
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    // Background loads have to finish before the counter is read; otherwise opening the panel
    // could need a picture that is still on its way and decode it on the spot.
    textures->waitForAsyncLoads();
    advance();
    const uint64_t before = textures->decodesInPlace();
    poker->onPayTable();
    ASSERT_TRUE(poker->isPayTableShown());
    EXPECT_EQ(textures->decodesInPlace(), before) << "the last: " << textures->lastDecodedInPlace();
    // Counts the pictures found in the panel, so that the empty list of undeclared ones cannot
    // come from a panel that shows nothing.
    size_t shown = 0;
    EXPECT_EQ(qxtest::undeclaredPictures(poker->getPayTableLayer(), VideoPokerLayer::playPictures(), &shown),
              std::vector<std::string>());
    EXPECT_GT(shown, 5u);
}

TEST_F(VideoPokerStoresTest, ThePayTableOverAHandClosesByItsButtonOrTheBackKey) {
    // The order matters: the pictures are deleted, then the cached paths to them are dropped, and
    // only then is the table from SetUp replaced by one that is built without them.
    std::filesystem::remove_all(Tools::getAssetsPathByStage("video_poker"));
    qx::FileUtils::getInstance()->purgeCachedEntries();
    scene->removeAllChildren();
    poker = open();
    ASSERT_NE(poker, nullptr);
    // Gives the wallet coins for the deal that follows.
    qxtest::putWallet(50000.0, 0, 0);
    poker->onDeal();
    // By now the deal has run far enough for the draw button to be visible and enabled, which is
    // the state both closings must restore.
    advanceSeconds(1.4);
    ASSERT_TRUE(poker->getDrawButton()->isVisible());
    ASSERT_TRUE(poker->getDrawButton()->isEnabled());
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "the back key" : "the close button");
        poker->onPayTable();
        ASSERT_TRUE(poker->isPayTableShown());
        EXPECT_FALSE(poker->getDrawButton()->isEnabled());
        advanceSeconds(0.5);
        if (byBackKey) {
            pressBack();
        } else {
            const qx::Sprite* panel = poker->getPayTableLayer();
            const qx::Size size = panel->getContentSize();
            // The close button is tapped by position, near the corner where both coordinates are
            // largest: a panel of 1000 by 600 is tapped at 970, 582. The point is in the panel's
            // own space and must be converted to world space for the tap.
            tap(panel->convertToWorldSpace(qx::Vec2(0.97f * size.width, 0.97f * size.height)));
        }
        EXPECT_FALSE(poker->isPayTableShown());
        EXPECT_TRUE(poker->areTouchesEnabled());
        EXPECT_TRUE(poker->getDrawButton()->isEnabled());
        // Only 0.5 s have passed since opening, less than the first step at 2 s, so a row other
        // than 0 could only have been selected by the tap.
        EXPECT_EQ(poker->getSelectedPayTableItem(), 0) << "no row took the tap";
    }
    // While the panel is up the back key is used up by closing it, so no quit dialog has been
    // asked for yet.
    for (const qx::JniCall& call : jniCalls()) EXPECT_NE(call.methodName, "showBackDialog");
    // A close with no panel shown unlocks nothing.
    poker->onDraw();
    poker->onClosePayTable();
    // The draw has locked the touches, and closing a panel that is not shown must leave that lock
    // alone.
    EXPECT_FALSE(poker->areTouchesEnabled());
    pressBack();
    size_t dialogs = 0;
    for (const qx::JniCall& call : jniCalls()) dialogs += call.methodName == "showBackDialog" ? 1 : 0;
    // The calls are counted over the whole test, so exactly one means that the press over the
    // panel added none and the press on the bare table added its one.
    EXPECT_EQ(dialogs, 1u);
}

}  // namespace
