// The offers and popups the lobby opens by itself: their order at entry, the daily sale's blocking cases
// and its once-a-run rule, the sale's store by its currency text, the Christmas greeting, the social-login
// gift, and the coins or gems a featured purchase flies in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ctime>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/WallClock.h"
#include "bonus/common/SuperSpinLayer.h"
#include "data/String.h"
#include "data/Values.h"
#include "events/christmas/ChristmasMorningLayer.h"
#include "lobby/MainLobbyPromoSelectionItem.h"
#include "lobby/OffersFixture.h"
#include "lobby/RateUsLayer.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemImage.h"
#include "nodes/TransitionScene.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "store/CoinStoreLayer.h"
#include "store/FacebookLoginGift.h"
#include "store/SalePromoLayer.h"
#include "support/ScopedTimeZone.h"
#include "support/ScreenPictures.h"
#include "support/StoreProbe.h"
#include "tools/Tools.h"

namespace {

using lobbytest::OffersFixture;

// 2014-12-25 10:00:00 UTC, in the Christmas 2014 season.
constexpr double kChristmasMorning = 1419501600.0;

// The cases make offers due through saved pictures, flags and a pinned clock, then open the lobby
// and step its frames to see what appears. Much of that state is global and outlives a lobby, so a
// case that opens several in a row calls resetOffers() between independent rounds.
class LobbyOffersTest : public OffersFixture {
protected:
    // Both flags are global and would change which sale the next case is offered or block it. They
    // are cleared before the base class tears the scene down.
    void TearDown() override {
        AppSettings::setIsVIPUnlocked(false);
        g_fSuperSpinDisp = false;
        OffersFixture::TearDown();
    }
    // Opens the lobby with the first-experience value off, leaving the social-login gift and its
    // prize to the case.
    StageSelectLayer* open(bool facebookGift = false, int64_t prize = 0) {
        return openLobby(startDictionary(false, facebookGift, prize));
    }
    // Looks the popup up afresh at each call and gives nullptr when there is none. That is safer
    // than a kept pointer, as the popup may be destroyed by a frame or a close.
    SalePromoLayer* salePopup() {
        std::vector<SalePromoLayer*> found = nodesOf<SalePromoLayer>();
        return found.empty() ? nullptr : found.front();
    }
};

// Everything the lobby can offer is made due at once, so the order seen comes from the lobby's own
// timing and not from what happens to be ready.
TEST_F(LobbyOffersTest, EntryOrder) {
    // The season and the sale day are calendar values, so the zone is fixed to give the same
    // result on any machine.
    qxtest::ScopedTimeZone zone("UTC");
    qx::WallClock::pin(kChristmasMorning);
    AppSettings::setSeenFirstExperienceOnStageSelectLobby(true);
    qx::KeyValueStore::getInstance()->setStringForKey("shouldPromptForRateUsKey", "1");
    ChristmasTools::setDidEnterChristmas2014Home(true);
    saveSalePicture("daily_sale.png", false);
    // The special gift's 700 differs from the 2500 of the social-login gift, so the check on
    // getCoins() would show a mix-up of the two.
    g_CoinGiftValue = 700;
    g_fSpecialGift = true;

    StageSelectLayer* lobby = open(true, 2500);
    ASSERT_NE(lobby, nullptr);
    // The layout step: the rating prompt (pending), no promotion request; init: the greeting.
    EXPECT_EQ(nodesOf<RateUsLayer>().size(), 1u);
    // The pending rating prompt takes the place of the promotions request; the second opening
    // below shows the reverse.
    EXPECT_FALSE(logged("getPromoByPlacement - theme_selection_screen"));
    ASSERT_EQ(nodesOf<ChristmasMorningLayer>().size(), 1u);
    EXPECT_EQ(nodesOf<ChristmasMorningLayer>()[0]->getZOrder(), 10);
    // This is the first scene of the case, so openLobby() has run no frame yet. Neither the
    // per-frame sale check nor a timer has had its turn.
    EXPECT_EQ(salePopup(), nullptr);
    EXPECT_EQ(lobby->getSpecialGiftLayer(), nullptr);

    // The first frame: the sale.
    advance();
    ASSERT_NE(salePopup(), nullptr);
    EXPECT_EQ(salePopup()->getZOrder(), 17);
    EXPECT_NE(salePopup()->getPromoImage(), nullptr);
    // 0.5 s: the special gift; 1.0 s: the social-login gift.
    advanceSeconds(0.45);
    EXPECT_EQ(lobby->getSpecialGiftLayer(), nullptr);
    advanceSeconds(0.1);
    ASSERT_NE(lobby->getSpecialGiftLayer(), nullptr);
    EXPECT_TRUE(nodesOf<FacebookLoginGift>().empty());
    advanceSeconds(0.5);
    ASSERT_EQ(nodesOf<FacebookLoginGift>().size(), 1u);
    FacebookLoginGift* gift = nodesOf<FacebookLoginGift>()[0];
    EXPECT_EQ(gift->getParent(), lobby);
    EXPECT_EQ(gift->getZOrder(), 14);
    EXPECT_EQ(gift->getCoins(), 2500);
    qx::Sprite* background = nullptr;
    // The gift is placed relative to the background, which is found by its texture's name. A
    // content size of 1664 x 640 puts it at 199.68 and 396.8.
    for (qx::Sprite* sprite : nodesOf<qx::Sprite>(lobby)) {
        if (sprite->getTexture() && sprite->getTexture()->getName().find("ThemeMainBg") != std::string::npos) {
            background = sprite;
            break;
        }
    }
    ASSERT_NE(background, nullptr);
    EXPECT_FLOAT_EQ(gift->getPositionX(), background->getContentSize().width * 0.12f);
    EXPECT_FLOAT_EQ(gift->getPositionY(), background->getContentSize().height * 0.62f);

    // Without a pending prompt the layout step asks for the entry promotions; before the first-run
    // guidance was seen, neither.
    closeLobby();
    // The first opening used up the rating request and marked the greeting as seen, so this one
    // asks for promotions instead.
    open();
    EXPECT_TRUE(logged("getPromoByPlacement - theme_selection_screen"));
    EXPECT_TRUE(nodesOf<RateUsLayer>().empty());
    EXPECT_TRUE(nodesOf<ChristmasMorningLayer>().empty());  // once per player
    closeLobby();
    AppSettings::setSeenFirstExperienceOnStageSelectLobby(false);
    qx::KeyValueStore::getInstance()->setStringForKey("shouldPromptForRateUsKey", "1");
    // The log still holds the request of the previous opening, so a count is compared; logged()
    // would be true in any case.
    const size_t requests = logCount("getPromoByPlacement - theme_selection_screen");
    open();
    EXPECT_EQ(logCount("getPromoByPlacement - theme_selection_screen"), requests);
    EXPECT_TRUE(nodesOf<RateUsLayer>().empty());
    // The unshown prompt is not lost: its request stays pending for a later lobby.
    EXPECT_TRUE(Tools::isRateUsPromptRequested());
}

// The rating prompt the lobby's build puts up has its answers' popups decoded on the workers after the purge that
// follows the build, which would have let go what the prompt asked for as it was made.
TEST_F(LobbyOffersTest, ARatingPromptOfTheBuildHasItsAnswersDecodedAfterThePurge) {
    AppSettings::setSeenFirstExperienceOnStageSelectLobby(true);
    qx::KeyValueStore::getInstance()->setStringForKey("shouldPromptForRateUsKey", "1");
    // As a screen change brings it: the pictures asked for in the build are in long before the fade ends.
    runScene();
    qx::Scene* scene = StageSelectLayer::sceneWithDictionary(startDictionary(false, false, 0));
    ASSERT_NE(scene, nullptr);
    qx::Director::getInstance()->replaceScene(qx::TransitionFade::create(0.5f, scene));
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    advance();
    // Finishing the loads while the fade still runs puts them before the purge, the order in which
    // early pictures could be let go.
    textures->waitForAsyncLoads();
    advanceSeconds(1.0);
    // runningLobby() gives nullptr during a transition, so this also proves that the 0.5 s fade is
    // over.
    ASSERT_NE(runningLobby(), nullptr);
    ASSERT_EQ(nodesOf<RateUsLayer>().size(), 1u);
    RateUsLayer* prompt = nodesOf<RateUsLayer>()[0];
    // The second wait is for the pictures asked for after the purge; the frame that follows lets
    // their results in.
    textures->waitForAsyncLoads();
    advance();
    // The counter is read right before the answer, so any picture the sorry popup had to decode on
    // the spot would raise it.
    const uint64_t decodes = textures->decodesInPlace();
    prompt->onRateUsNo();
    EXPECT_NE(prompt->getSorryPopup(), nullptr);
    EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
}

// A sale due as the lobby opens comes in the first frames of the screen change: its picture and close button are
// decoded on the workers from the lobby's build, so the frame that shows it decodes none of them.
TEST_F(LobbyOffersTest, ASaleDueAtEntryIsShownWithoutDecodingItsPictures) {
    saveSalePicture("sale.png", false);
    runScene();
    // Building the scene is what asks for the sale's pictures; the scene is not running yet, so no
    // frame can show the popup before the loads are awaited.
    qx::Scene* scene = StageSelectLayer::sceneWithDictionary(startDictionary(false, false, 0));
    ASSERT_NE(scene, nullptr);
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    textures->waitForAsyncLoads();  // as the host does between frames
    // Taken after the waiting, so the comparison covers the fade and the popup's frame but not the
    // build.
    const uint64_t decodes = textures->decodesInPlace();
    // Reached through the scene that was built, since the running scene will be the transition for
    // a while.
    StageSelectLayer* lobby = firstChildOf<StageSelectLayer>(scene);
    ASSERT_NE(lobby, nullptr);
    qx::Director::getInstance()->replaceScene(qx::TransitionFade::create(0.5f, scene));
    // Ten frames at most keep the wait well inside the 0.5 s fade, which the transition check
    // below relies on.
    runUntil([&] { return firstChildOf<SalePromoLayer>(lobby) != nullptr; }, 10);
    SalePromoLayer* popup = firstChildOf<SalePromoLayer>(lobby);
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(dynamic_cast<qx::TransitionScene*>(qx::Director::getInstance()->getRunningScene()), nullptr)
        << "in the screen change";
    EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
    EXPECT_EQ(qxtest::undeclaredPictures(popup, SalePromoLayer::pictures(writablePath() + "sale.png")),
              std::vector<std::string>());
}

// Each round puts one blocker up, tries both ways a sale can arrive, then takes the blocker away
// and expects the same sale to appear.
TEST_F(LobbyOffersTest, TheSaleWaitsForWhatBlocksIt) {
    struct Case {
        const char* what;
        std::function<void(StageSelectLayer*)> block;
        std::function<void(StageSelectLayer*)> unblock;
    };
    // Three rows open a real layer and remove it again; the super spin and special gift rows just
    // set and clear the global flag that stands for them.
    const Case cases[] = {
        {"a coin store", [](StageSelectLayer* l) { l->onCoinsBalanceButtonClicked(); },
         [](StageSelectLayer* l) { l->removeStore(); }},
        {"the settings", [](StageSelectLayer* l) { l->dispSettingLayer(); },
         [](StageSelectLayer* l) { l->removeSettingLayer(); }},
        {"the super spin", [](StageSelectLayer*) { g_fSuperSpinDisp = true; },
         [](StageSelectLayer*) { g_fSuperSpinDisp = false; }},
        {"the special gift", [](StageSelectLayer*) { g_fSpecialGiftDisp = true; },
         [](StageSelectLayer*) { g_fSpecialGiftDisp = false; }},
        {"the black-diamond store", [](StageSelectLayer* l) { l->dispBlackDiamondStore(); },
         [](StageSelectLayer* l) { l->removeBlackDiamondStore(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StageSelectLayer* lobby = open();
        ASSERT_NE(lobby, nullptr);
        // The blocker has to be in place before the picture is saved, or the next frame would
        // already show the sale.
        c.block(lobby);
        saveSalePicture("sale.png", false);
        runFrames(3);
        // The three frames tried the per-frame check; this call tries the notice. A refused sale
        // must not count as shown, or it could not appear after the unblocking.
        lobby->onSalePromo(qx::String::create("coins"));
        EXPECT_EQ(salePopup(), nullptr);
        EXPECT_FALSE(lobby->isSaleDisplayed());
        c.unblock(lobby);
        // One frame is enough, with no new notice: the per-frame check finds the sale still due.
        advance();
        EXPECT_NE(salePopup(), nullptr);
        EXPECT_TRUE(lobby->isSaleDisplayed());
        closeLobby();
        // The sale just shown would otherwise be spent and hold back the next round's.
        resetOffers();
    }
}

TEST_F(LobbyOffersTest, TheSaleShowsOncePerRunAndOpensTheStoreOfItsCurrency) {
    struct Case {
        bool gems;
        qxtest::StoreProbe::Page page;
    };
    for (const Case& c : {Case{true, qxtest::StoreProbe::Page::GEMS}, Case{false, qxtest::StoreProbe::Page::COINS}}) {
        SCOPED_TRACE(c.gems ? "gems" : "coins");
        saveSalePicture("sale.png", false);
        // Set before the lobby opens, so that the popup picks the currency up as it is made.
        DailySale::getInstance()->setIsSalePromoOpensGemStore(c.gems);
        StageSelectLayer* lobby = open();
        advance();
        SalePromoLayer* popup = salePopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getIsSalePromoOpensGemStore(), c.gems);
        EXPECT_FALSE(lobby->isTouchEnabled());
        // Showing the sale records the day and the picture, the two values later used to tell
        // whether the same sale was already seen.
        EXPECT_EQ(DailySale::getInstance()->getLastSaleShownDay(), DailySale::getCurrentDayInMonth());
        EXPECT_EQ(g_sLastPromoImage, "sale.png");
        const float top = popup->getPositionY();
        const std::string promoText = std::string("[eventTag: ") + (c.gems ? "GEM_STORE_OPEN" : "COIN_STORE_OPEN") +
                                      "]  [parameters: parameters={\"location\":\"promo\"}]";
        // The log keeps lines from the previous round, so these counts are the base for the
        // comparisons after the slide.
        const size_t removals = logCount("Sale promo removed");
        const size_t closes = logCount("Sale promo close button pressed");
        const size_t promoOpens = logCount(promoText);
        // The first press decides. Exactly one store event is expected in the log, and no close
        // event, although onClose() is called as well.
        popup->onStore();
        popup->onStore();  // further presses while it slides away do nothing more
        popup->onClose();
        EXPECT_FALSE(popup->getCloseButton()->isEnabled());
        EXPECT_FALSE(popup->getStoreButton()->isEnabled());
        // Halfway through the slide the popup is still there but lower, and the store must wait.
        // After 0.55 s in all the popup is gone and the store is open.
        advanceSeconds(0.25);
        EXPECT_EQ(salePopup(), popup);
        EXPECT_LT(popup->getPositionY(), top);
        EXPECT_EQ(lobby->getStoreOpener(), nullptr);
        advanceSeconds(0.3);
        EXPECT_EQ(logCount("Sale promo removed"), removals + 1);
        EXPECT_EQ(logCount("Sale promo close button pressed"), closes);
        EXPECT_EQ(logCount(promoText), promoOpens + 1);
        EXPECT_EQ(salePopup(), nullptr);
        EXPECT_FALSE(lobby->isSaleDisplayed());
        ASSERT_NE(lobby->getStoreOpener(), nullptr);
        EXPECT_EQ(qxtest::StoreProbe::pageOf(lobby->getStoreOpener()), c.page);
        lobby->removeStore();
        EXPECT_TRUE(lobby->isTouchEnabled());
        // The run's one sale is spent: a later notice and the per-frame check show nothing.
        qx::NotificationCenter::getInstance()->postNotification("SALE_PROMO_AVAILABLE_EVENT",
                                                                qx::String::create("coins"));
        runFrames(3);
        EXPECT_EQ(salePopup(), nullptr);
        closeLobby();
        // A new session (back from the background) on a new day does not bring it back either.
        DailySale::getInstance()->setSaleShownThisSession(false);
        DailySale::getInstance()->setLastSaleShownDay(0);
        open();
        runFrames(3);
        EXPECT_EQ(salePopup(), nullptr);
        closeLobby();
        resetOffers();
    }
}

TEST_F(LobbyOffersTest, TheSalePopupsButtonsAndItsClose) {
    saveSalePicture("sale.png", false);
    StageSelectLayer* lobby = open();
    advance();
    SalePromoLayer* popup = salePopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->getPromoImage(), nullptr);
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    // The buy area is the bottom sixth of the window, the close button the top right of its 1136-point centre.
    qx::MenuItem* buy = popup->getStoreButton();
    EXPECT_EQ(buy->getTag(), SalePromoLayer::kBuyTag);
    EXPECT_FLOAT_EQ(buy->rect().size.width, win.width);
    // The area starts at the bottom edge: in a window 640 high it reaches up to about 106.7.
    EXPECT_FLOAT_EQ(buy->rect().getMaxY(), win.height / 6.f);
    qx::MenuItem* close = popup->getCloseButton();
    EXPECT_EQ(close->getTag(), SalePromoLayer::kCloseTag);
    // In a window 1136 wide the offset is 88, so a button 40 wide is centred at 1136 - 88 - 20 + 1
    // = 1029.
    EXPECT_FLOAT_EQ(close->getPositionX(), std::min(win.width, 1136.f) - (win.width - 960.f) / 2.f -
                                               close->getContentSize().width / 2.f + 1.f);
    EXPECT_FLOAT_EQ(close->getPositionY(), win.height - close->getContentSize().height / 2.f - 1.f);

    // Closing slides the popup down by its picture's height and opens no store.
    const float drop = popup->getPromoImage()->getContentSize().height * popup->getPromoImage()->getScaleY();
    const float top = popup->getPositionY();
    // The popup is removed when its slide ends. The extra reference keeps it alive so that its
    // final position can still be read, and release() gives it back.
    popup->retain();
    popup->onClose();
    advanceSeconds(0.6);
    EXPECT_FLOAT_EQ(popup->getPositionY(), top - drop);
    popup->release();
    EXPECT_EQ(salePopup(), nullptr);
    EXPECT_TRUE(logged("Sale promo close button pressed"));
    // Both records of a shown sale, the lobby's and DailySale's, have to be cleared, and the lobby
    // must take touches again; no store follows a plain close.
    EXPECT_FALSE(lobby->isSaleDisplayed());
    EXPECT_FALSE(DailySale::getInstance()->getIsSaleDisplayed());
    EXPECT_TRUE(lobby->isTouchEnabled());
    EXPECT_EQ(lobby->getStoreOpener(), nullptr);
}

TEST_F(LobbyOffersTest, TheSaleOfThePlayersKindAndAMissingPicture) {
    // A VIP player is offered only the VIP sale.
    AppSettings::setIsVIPUnlocked(true);
    saveSalePicture("sale.png", false);
    StageSelectLayer* lobby = open();
    runFrames(3);
    EXPECT_EQ(salePopup(), nullptr);
    saveSalePicture("vip_sale.png", true);
    advance();
    ASSERT_NE(salePopup(), nullptr);
    EXPECT_EQ(g_sLastPromoImage, "vip_sale.png");
    closeLobby();
    resetOffers();
    AppSettings::setIsVIPUnlocked(false);

    // A picture that cannot load removes the popup at once; the sale is not retried in this run.
    lobby = open();
    // Called directly with a path that has no file. The failure is settled inside the call, so the
    // checks need no frame, and the lobby's touch must be back on.
    lobby->dispSalePromoLayer(writablePath() + "missing.png", false);
    EXPECT_EQ(salePopup(), nullptr);
    EXPECT_FALSE(lobby->isSaleDisplayed());
    EXPECT_TRUE(lobby->isTouchEnabled());
    // A failed picture still spends the sale, which is why the valid picture saved next brings
    // nothing up.
    EXPECT_TRUE(saleShownThisSession);
    EXPECT_TRUE(logged("SalePromoLayer::loadPromoImage - result NOT OK"));
    saveSalePicture("sale.png", false);
    runFrames(3);
    EXPECT_EQ(salePopup(), nullptr);
}

// Checks the decision by itself, without a lobby: the answer depends on the run's flag, the stored
// day, the displayed flag and the last picture's name.
TEST_F(LobbyOffersTest, WhenTheSaleIsDue) {
    qxtest::ScopedTimeZone zone("UTC");
    DailySale* sale = DailySale::getInstance();
    struct Case {
        bool shownThisRun;
        int storedDay;  // the calendar's day is the 15th
        bool displayed;
        const char* last;
        bool due;
    };
    // Before a sale was shown in this run, "a.png" is refused only if the stored day is today and
    // the last picture is the same: 15 with "a.png" fails, 15 with "b.png" or 14 with "a.png"
    // passes, even with the displayed flag set. After one was shown, a different picture is needed
    // and no sale may be on screen, so {true, 3, true, "b.png"} is refused.
    const Case cases[] = {
        {false, 0, false, "", true},       {false, 14, true, "a.png", true}, {false, 15, false, "a.png", false},
        {false, 15, false, "b.png", true}, {true, 3, false, "b.png", true},  {true, 3, false, "a.png", false},
        {true, 3, true, "b.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.storedDay) + " " + c.last);
        // The reset comes first, since it would wipe the values set after it.
        sale->reset();
        sale->setSaleShownThisSession(c.shownThisRun);
        sale->setIsSaleDisplayed(c.displayed);
        sale->setLastSaleShownDay(c.storedDay);
        g_sLastPromoImage = c.last;
        EXPECT_EQ(sale->shouldDisplaySalePromo("a.png"), c.due);
    }
    // The flag alone does not make a picture saved: its file must be there.
    sale->reset();
    sale->setSalePromoImageName("gone.png");
    sale->setSaleBackgroundImageSaved(true);
    EXPECT_FALSE(sale->isSaleBackgroundImageSaved());
    EXPECT_EQ(sale->getSaleImagePath(), writablePath() + "gone.png");
}

TEST_F(LobbyOffersTest, TheChristmasGreetingOnlyInItsSeasonAndOnce) {
    qxtest::ScopedTimeZone zone("UTC");
    struct Case {
        double when;
        bool enteredHome;
        bool shows;
    };
    // The season runs from 1419465600 up to but not including 1419897600, 432000 s or five days.
    // The rows sit on both sides of each end; the last one is in season but for a player who has
    // not entered the Christmas home.
    const Case cases[] = {
        {1419465600.0, true, true},   // 2014-12-25 00:00
        {1419897599.0, true, true},   // 2014-12-29 23:59:59
        {1419465599.0, true, false},  // 2014-12-24 23:59:59
        {1419897600.0, true, false},  // 2014-12-30 00:00
        {kChristmasMorning, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        qx::WallClock::pin(c.when);
        ChristmasTools::setDidEnterChristmas2014Home(c.enteredHome);
        // Cleared in each round, as an earlier round's greeting would otherwise suppress this one.
        ChristmasTools::setHasExperiencedChristmas2014Morning(false);
        open();
        EXPECT_EQ(nodesOf<ChristmasMorningLayer>().size(), c.shows ? 1u : 0u);
        // Showing the greeting is itself what marks it as seen, with no press needed; a greeting
        // that did not show must leave the mark off.
        EXPECT_EQ(ChristmasTools::getHasExperiencedChristmas2014Morning(), c.shows);
        closeLobby();
        open();
        EXPECT_TRUE(nodesOf<ChristmasMorningLayer>().empty());
        closeLobby();
    }
}

TEST_F(LobbyOffersTest, TheChristmasGreetingLeadsToTheChristmasHome) {
    qxtest::ScopedTimeZone zone("UTC");
    qx::WallClock::pin(kChristmasMorning);
    ChristmasTools::setDidEnterChristmas2014Home(true);
    open();
    ASSERT_EQ(nodesOf<ChristmasMorningLayer>().size(), 1u);
    ChristmasMorningLayer* greeting = nodesOf<ChristmasMorningLayer>()[0];
    ASSERT_NE(greeting->getTakeMeThereButton(), nullptr);
    // Activating the button logs the theme and removes the greeting within the call, so no frame
    // is run before the checks.
    greeting->getTakeMeThereButton()->activate();
    EXPECT_TRUE(logged("user clicked open theme: christmas_2014"));
    EXPECT_TRUE(nodesOf<ChristmasMorningLayer>().empty());
    closeLobby();
}

TEST_F(LobbyOffersTest, TheSocialLoginGiftPaysOnceAtTheCollectPress) {
    StageSelectLayer* lobby = open(true, 2500);
    ASSERT_NE(lobby, nullptr);
    EXPECT_FALSE(AppSettings::getDidCollectFacebookGift());
    // The panel appears 1.0 s after entry, so 1.1 s is just past it.
    advanceSeconds(1.1);
    ASSERT_EQ(nodesOf<FacebookLoginGift>().size(), 1u);
    FacebookLoginGift* gift = nodesOf<FacebookLoginGift>()[0];
    advanceSeconds(5.0);
    EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance) << "nothing is paid without a press";
    EXPECT_FALSE(AppSettings::getDidCollectFacebookGift());

    // The player's touch on Collect.
    qx::MenuItem* collect = gift->getCollectButton();
    // The button's position is relative to its parent, while a tap needs world coordinates, hence
    // the conversion through the parent.
    tap(collect->getParent()->convertToWorldSpace(collect->getPosition()));
    EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + 2500);
    EXPECT_TRUE(AppSettings::getDidCollectFacebookGift());
    qxtest::expectWalletStored();
    // A repeated collect on the same panel must add nothing; the balance is checked once for this
    // and the second panel together.
    gift->onCollectClicked();
    // A second panel finds the gift collected.
    lobby->manageFacebookLoginGift();
    // The first panel is still leaving, so two exist for a while. Collecting on both leaves the
    // balance at kBalance + 2500.
    ASSERT_EQ(nodesOf<FacebookLoginGift>().size(), 2u);
    for (FacebookLoginGift* each : nodesOf<FacebookLoginGift>()) each->onCollectClicked();
    EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + 2500);
    advanceSeconds(2.8);
    EXPECT_TRUE(nodesOf<FacebookLoginGift>().empty());
}

TEST_F(LobbyOffersTest, ALobbyLeftRightAfterCollectKeepsTheSocialLoginGift) {
    StageSelectLayer* lobby = open(true, 2500);
    ASSERT_NE(lobby, nullptr);
    advanceSeconds(1.1);
    ASSERT_EQ(nodesOf<FacebookLoginGift>().size(), 1u);
    nodesOf<FacebookLoginGift>()[0]->onCollectClicked();
    advanceSeconds(0.5);
    closeLobby();
    EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + 2500);
    EXPECT_TRUE(AppSettings::getDidCollectFacebookGift());
    qxtest::expectWalletStored();
}

TEST_F(LobbyOffersTest, AFeaturedPurchaseFliesItsCurrency) {
    StageSelectLayer* lobby = open();
    ASSERT_NE(lobby, nullptr);
    const std::string frame = Tools::imageNameForName("Others/SinglePackPromo/sale_back_image");
    // A stand-alone item takes the carousel's part; the lobby is told of it so that it can unlock
    // it when the flight is over.
    MainLobbyPromoSelectionItem* carousel =
        MainLobbyPromoSelectionItem::createWithNormalImage(frame, frame, nullptr, nullptr);
    ASSERT_NE(carousel, nullptr);
    carousel->setPosition(qx::Vec2(300.f, 200.f));
    lobby->addChild(carousel);
    lobby->setPromoCarousel(carousel);
    // A member as the purchase result may hold it: none, a boolean, or a text.
    enum Member { NONE, YES, NO, TEXT };
    struct Case {
        const char* what;
        Member success;
        Member shootGems;
        int flights;
        const char* picture;
    };
    // Only a boolean true counts. A text "true" for success starts no flight, and one for
    // shootGems falls back to coins, as does a missing member.
    const Case cases[] = {
        {"gems", YES, YES, 20, "Others/CurrencySymbols/gem"},
        {"coins", YES, NO, 20, "Others/SelectThemeScreen/collectCoin"},
        {"coins without the member", YES, NONE, 20, "Others/SelectThemeScreen/collectCoin"},
        {"coins, a text for shootGems", YES, TEXT, 20, "Others/SelectThemeScreen/collectCoin"},
        {"no success", NO, YES, 0, ""},
        {"a text for success", TEXT, YES, 0, ""},
        {"nothing", NONE, NONE, 0, ""},
    };
    // NONE gives nullptr, on which the callers leave the key out of the dictionary altogether
    // instead of storing an empty value.
    auto value = [](Member member) -> qx::Ref* {
        if (member == TEXT) return qx::String::create("true");
        if (member == NONE) return nullptr;
        return qx::Bool::create(member == YES);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The lock is set anew for each row, so that its release can be seen.
        carousel->lockMovement();
        qx::Dictionary* result = qx::Dictionary::create();
        if (qx::Ref* success = value(c.success)) result->setObject(success, "success");
        if (qx::Ref* gems = value(c.shootGems)) result->setObject(gems, "shootGems");
        const size_t before = lobby->getChildrenCount();
        lobby->shootCoinsFromLobbyFeaturePromo(result);
        std::vector<qx::Sprite*> flying;
        for (qx::Node* child : lobby->getChildren()) {
            auto* sprite = dynamic_cast<qx::Sprite*>(child);
            // The icons are recognised by z-order 12 and by their texture's name, which tells gems
            // from coins; the change in the child count shows that nothing else was added.
            if (sprite && child->getZOrder() == 12 && sprite->getTexture() &&
                sprite->getTexture()->getName().find(c.picture) != std::string::npos && c.flights > 0)
                flying.push_back(sprite);
        }
        EXPECT_EQ(lobby->getChildrenCount() - before, static_cast<size_t>(c.flights));
        EXPECT_EQ(flying.size(), static_cast<size_t>(c.flights));
        // Without success the carousel is free at once; with it, as the icons land.
        EXPECT_EQ(carousel->isMovementLocked(), c.flights > 0);
        // Four seconds let the flight end: the carousel is free and the icons have removed
        // themselves, so the child count is back where it began.
        advanceSeconds(4.0);
        EXPECT_FALSE(carousel->isMovementLocked());
        EXPECT_EQ(lobby->getChildrenCount(), before);
    }
    // A null result is accepted too and leaves the carousel unlocked.
    lobby->shootCoinsFromLobbyFeaturePromo(nullptr);
    EXPECT_FALSE(carousel->isMovementLocked());
}

}  // namespace
