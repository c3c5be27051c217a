// The special gift over the lobby: its layouts by the currencies it holds, one credit whatever way it goes
// (the collect press, a second press or a touch landing with the button's, leaving the lobby before or
// after the press), the lobby's restore when the collect animation ends, the flags a gone popup clears, and
// the special event's prompt, which never lies over the gift.

#include <gtest/gtest.h>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/WallClock.h"
#include "data/GameConstants.h"
#include "data/OwedPrizes.h"
#include "labels/LabelBMFont.h"
#include "lobby/OffersFixture.h"
#include "menus/MenuItem.h"
#include "renderer/Image.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "support/ScreenPictures.h"
#include "tools/BalanceTool.h"
#include "tools/SpecialTimedEvent.h"
#include "tools/SpecialTimedEventManager.h"
#include "tools/SpecialTimedEventPromptLayer.h"
#include "tools/Tools.h"

namespace {

using lobbytest::OffersFixture;

class SpecialGiftTest : public OffersFixture {
protected:
    void grant(int64_t coins, int64_t gems, int64_t blackDiamonds, const char* text = "A gift for you") {
        g_CoinGiftValue = coins;
        g_GemGiftValue = gems;
        g_BlackDiamondsGiftValue = blackDiamonds;
        g_fSpecialGift = true;
        GameConstants::sharedGameConstants()->setSpecialGift(text);
    }
    // The lobby with its gift check run (0.5 s after init).
    SpecialGiftLayer* openWithGift(StageSelectLayer*& lobby) {
        lobby = openLobby(startDictionary(false, false, 0));
        if (!lobby) return nullptr;
        advanceSeconds(0.6);
        return dynamic_cast<SpecialGiftLayer*>(lobby->getSpecialGiftLayer());
    }
    size_t collectSounds() const {
        size_t count = 0;
        for (const qx::AudioEvent& e : audioRecord()) {
            if (e.kind == qx::AudioEventKind::PLAY_EFFECT && e.path.find("buycoins.mp3") != std::string::npos) ++count;
        }
        return count;
    }
};

// A lobby entered with a gift waiting has the popup's pictures decoded off the game thread before the check
// opens it: the popup's frame finds them in the cache.
TEST_F(SpecialGiftTest, EntryWithAGiftWaitingPreloadsItsPictures) {
    grant(5000, 3, 0);
    StageSelectLayer* lobby = openLobby(startDictionary(false, false, 0));
    ASSERT_NE(lobby, nullptr);
    ASSERT_EQ(lobby->getSpecialGiftLayer(), nullptr);
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    cache->waitForAsyncLoads();
    advance();
    qx::Texture2D* background = cache->loadedImage(Tools::imageNameForUniAssetSizeName("special_gift_bg"));
    ASSERT_NE(background, nullptr);
    for (const char* name : {"special_gift_collect_btn", "special_gift_coin_icon", "special_gift_gem_icon",
                             "special_gift_black_diamond_icon"}) {
        EXPECT_NE(cache->loadedImage(Tools::imageNameForUniAssetSizeName(name)), nullptr) << name;
    }
    advanceSeconds(0.6);
    auto* gift = dynamic_cast<SpecialGiftLayer*>(lobby->getSpecialGiftLayer());
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->getBackground()->getTexture(), background);
}

TEST_F(SpecialGiftTest, LayoutsByTheCurrenciesItHolds) {
    struct Case {
        int64_t coins, gems, blackDiamonds;
        std::vector<std::string> texts;  // top to bottom
        std::vector<float> offsets;      // label y from the centre, in background heights
    };
    const Case cases[] = {
        {5000, 0, 0, {"5,000"}, {0.f}},
        {1200, 0, 7, {"1,200", "7"}, {0.04f, -0.04f}},
        {0, 30, 2, {"30", "2"}, {0.04f, -0.04f}},
        {0, 0, 0, {"0", "0", "0"}, {0.08f, 0.f, -0.08f}},
        {1234567, 89, 10, {"1,234,567", "89", "10"}, {0.08f, 0.f, -0.08f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts[0] + " / " + std::to_string(c.texts.size()));
        grant(c.coins, c.gems, c.blackDiamonds);
        StageSelectLayer* lobby = nullptr;
        SpecialGiftLayer* gift = openWithGift(lobby);
        ASSERT_NE(gift, nullptr);
        EXPECT_EQ(gift->getParent(), lobby);
        EXPECT_EQ(gift->getZOrder(), 19);
        const float h = gift->getBackground()->getContentSize().height;
        const float cy = h * 0.54f;
        for (int i = 0; i < 3; ++i) {
            qx::LabelBMFont* label = gift->getAmountLabel(i);
            if (i >= static_cast<int>(c.texts.size())) {
                EXPECT_EQ(label, nullptr);
                continue;
            }
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getString(), c.texts[i]);
            EXPECT_NEAR(label->getPositionY(), cy + c.offsets[i] * h, 0.01f);
            EXPECT_FLOAT_EQ(label->getScale(), 0.88f);
            qx::Sprite* icon = gift->getAmountIcon(i);
            ASSERT_NE(icon, nullptr);
            EXPECT_FLOAT_EQ(icon->getPositionY(), label->getPositionY());
            EXPECT_NEAR(icon->getPositionX() + icon->getContentSize().width / 2.f,
                        label->getPositionX() - label->getContentSize().width * 0.88f / 2.f, 0.01f);
        }
        ASSERT_NE(gift->getGiftTextLabel(), nullptr);
        EXPECT_EQ(gift->getGiftTextLabel()->getString(), "A gift for you");
        EXPECT_EQ(qxtest::undeclaredPictures(gift, SpecialGiftLayer::pictures()), std::vector<std::string>());
        EXPECT_TRUE(logged("SpecialGiftLayer - A gift for you"));
        closeLobby();
        resetOffers();
    }
    // Coins above black diamonds, each with its own icon picture.
    grant(1200, 0, 7);
    StageSelectLayer* lobby = nullptr;
    SpecialGiftLayer* gift = openWithGift(lobby);
    ASSERT_NE(gift, nullptr);
    EXPECT_GT(gift->getAmountLabel(0)->getPositionY(), gift->getAmountLabel(1)->getPositionY());
    EXPECT_EQ(gift->getAmountLabel(0)->getString(), "1,200");
}

TEST_F(SpecialGiftTest, CollectCreditsOnceAndTheLobbyRestoresAfterTheAnimation) {
    grant(5000, 0, 0);
    StageSelectLayer* lobby = nullptr;
    SpecialGiftLayer* gift = openWithGift(lobby);
    ASSERT_NE(gift, nullptr);
    EXPECT_TRUE(g_fSpecialGiftDisp);
    EXPECT_FALSE(lobby->isTouchEnabled());
    EXPECT_FALSE(lobby->getSettingsButton()->isEnabled());
    advanceSeconds(0.2);  // past the entrance

    // A press, a second press in the same frame (two fingers), and a touch on the button again.
    gift->onCollect(nullptr);
    const size_t sounds = collectSounds();
    EXPECT_GE(sounds, 1u);
    gift->onCollect(nullptr);
    tap(centreOf(gift->getCollectButton()));
    EXPECT_EQ(collectSounds(), sounds);
    EXPECT_TRUE(gift->isCollected());
    EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + 5000);
    EXPECT_EQ(g_rMyGems, kGems);
    EXPECT_EQ(g_rMyBlackDiamonds, kBlackDiamonds);
    qxtest::expectWalletStored();
    EXPECT_EQ(nodesOf<BalanceTool>().size(), 1u);

    // The lobby removes it 3.5 s after the press, once.
    g_nLevel = 14;
    advanceSeconds(3.4);
    EXPECT_EQ(lobby->getSpecialGiftLayer(), gift);
    advanceSeconds(0.2);
    EXPECT_EQ(lobby->getSpecialGiftLayer(), nullptr);
    EXPECT_TRUE(nodesOf<SpecialGiftLayer>().empty());
    EXPECT_FALSE(g_fSpecialGift);
    EXPECT_FALSE(g_fSpecialGiftDisp);
    EXPECT_TRUE(lobby->isTouchEnabled());
    EXPECT_TRUE(lobby->getSettingsButton()->isEnabled());
    EXPECT_EQ(lobby->getLevelLabel()->getString(), "14");
    EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + 5000);

    // A later gift opens again and pays only its own currency.
    grant(0, 3, 0);
    qx::NotificationCenter::getInstance()->postNotification("GIFT_AVAILABLE_EVENT");
    EXPECT_EQ(lobby->getSpecialGiftLayer(), nullptr) << "built the frame after, its pictures decoded ahead";
    advance();
    auto* second = dynamic_cast<SpecialGiftLayer*>(lobby->getSpecialGiftLayer());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getCoins(), 0);
    second->onCollect(nullptr);
    EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + 5000);
    EXPECT_EQ(g_rMyGems, kGems + 3);
}

// The flight of the collect ends with another page up (the next screen coming in, or one that could not be
// built): the collected window goes all the same, paid once, and the lobby being left keeps its controls off.
// A popup outside a lobby takes itself down.
TEST_F(SpecialGiftTest, TheCollectedWindowGoesWhateverPageIsUpWhenItsFlightEnds) {
    for (int page : {2, 7}) {
        SCOPED_TRACE(page);
        qxtest::putWallet(kBalance, kGems, kBlackDiamonds);
        grant(5000, 3, 0);
        StageSelectLayer* lobby = nullptr;
        SpecialGiftLayer* gift = openWithGift(lobby);
        ASSERT_NE(gift, nullptr);
        advanceSeconds(0.2);
        tap(centreOf(gift->getCollectButton()));
        ASSERT_TRUE(gift->isCollected());
        g_nPageState = page;
        advanceSeconds(3.6);
        EXPECT_EQ(lobby->getSpecialGiftLayer(), nullptr);
        EXPECT_TRUE(nodesOf<SpecialGiftLayer>().empty());
        EXPECT_FALSE(g_fSpecialGiftDisp);
        EXPECT_EQ(g_nNumOfOpenPopups, static_cast<int>(nodesOf<BalanceTool>().size())) << "the flights only";
        EXPECT_FALSE(lobby->isTouchEnabled());
        EXPECT_FALSE(lobby->getSettingsButton()->isEnabled());
        closeLobby();
        EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + 5000);
        EXPECT_EQ(g_rMyGems, kGems + 3);
        EXPECT_TRUE(OwedPrizes::owed().empty());
        resetOffers();
    }

    grant(700, 0, 0);
    qx::RefPtr<SpecialGiftLayer> alone(SpecialGiftLayer::create());
    ASSERT_NE(alone.get(), nullptr);
    qx::Director::getInstance()->getRunningScene()->addChild(alone.get(), 10);
    advance();
    alone->onCollect(nullptr);
    advanceSeconds(3.6);
    EXPECT_EQ(alone->getParent(), nullptr);
    EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + 5000 + 700);
}

TEST_F(SpecialGiftTest, APopupThatGoesCreditsOnceAndClearsTheFlags) {
    struct Case {
        const char* what;
        bool pressFirst;
    };
    for (const Case& c : {Case{"left without a press", false}, Case{"left after the press", true}}) {
        SCOPED_TRACE(c.what);
        qxtest::putWallet(kBalance, kGems, kBlackDiamonds);
        grant(100, 2, 3);
        StageSelectLayer* lobby = nullptr;
        SpecialGiftLayer* gift = openWithGift(lobby);
        ASSERT_NE(gift, nullptr);
        if (c.pressFirst) gift->onCollect(nullptr);
        // The player leaves before the animation's end: the popup goes with the lobby.
        closeLobby();
        EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + 100);
        EXPECT_EQ(g_rMyGems, kGems + 2);
        EXPECT_EQ(g_rMyBlackDiamonds, kBlackDiamonds + 3);
        qxtest::expectWalletStored();
        EXPECT_FALSE(g_fSpecialGift);
        EXPECT_FALSE(g_fSpecialGiftDisp);
        advanceSeconds(4.0);
        EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + 100);
    }

    // Nothing blocks the next lobby: a sale that is due opens.
    saveSalePicture("sale_after_gift.png", false);
    StageSelectLayer* lobby = openLobby(startDictionary(false, false, 0));
    advance();
    EXPECT_TRUE(lobby->isSaleDisplayed());
}

// The gift shown is owed: a stop with the popup up pays it once at the next launch, and the popup's collect
// (or its going) then pays nothing more.
TEST_F(SpecialGiftTest, AGiftShownWhenTheAppStopsIsPaidOnceAtTheNextLaunch) {
    for (bool pressAfter : {true, false}) {
        SCOPED_TRACE(pressAfter ? "collect after the relaunch" : "the popup goes after the relaunch");
        qxtest::putWallet(kBalance, kGems, kBlackDiamonds);
        grant(700, 0, 5);
        StageSelectLayer* lobby = nullptr;
        SpecialGiftLayer* gift = openWithGift(lobby);
        ASSERT_NE(gift, nullptr);
        EXPECT_TRUE(OwedPrizes::isOwed(kPendingGiftId));
        EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance);
        qxtest::relaunchAfterAStop();
        EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + 700);
        EXPECT_EQ(g_rMyBlackDiamonds, kBlackDiamonds + 5);
        if (pressAfter) gift->onCollect(nullptr);
        closeLobby();
        advanceSeconds(4.0);
        EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + 700) << "paid once";
        EXPECT_EQ(g_rMyBlackDiamonds, kBlackDiamonds + 5);
        EXPECT_TRUE(OwedPrizes::owed().empty());
        qxtest::expectWalletStored();
    }
}

// The gift swallows every touch ahead of the event prompt's button. Whether the event is known at the lobby's
// entry (its prompt first, the gift opening over it) or comes in from the server while the gift is up, the
// prompt never lies over the gift: the player collects the gift, then the prompt shows at the centre of the
// window and its button closes it, and the lobby is the player's again.
TEST_F(SpecialGiftTest, TheEventPromptShowsOnceTheGiftHasGone) {
    SpecialTimedEventManager* events = SpecialTimedEventManager::sharedManager();
    struct Cleared {
        ~Cleared() { SpecialTimedEventManager::sharedManager()->removeAllEvents(); }
    } cleared;
    for (bool knownAtEntry : {true, false}) {
        SCOPED_TRACE(knownAtEntry ? "the event known at entry" : "the event comes while the gift is up");
        events->removeAllEvents();
        grant(5000, 0, 0);
        const std::string name = knownAtEntry ? "weekend" : "weekend_later";
        qx::RefPtr<SpecialTimedEvent> event(SpecialTimedEvent::create(
            name, Tools::imageNameForUniAssetSizeName("Others/AllInOnePromo/all_in_one_black_diamonds_indicator_big"),
            qx::WallClock::now() + 7200, {1}, 0));
        ASSERT_NE(event.get(), nullptr);
        qx::RefPtr<qx::Image> picture(qx::Image::create());
        const std::string png = pngBytes(600, 400);
        ASSERT_TRUE(picture->initWithImageData(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
        event->setImages(picture.get(), nullptr);
        if (knownAtEntry) events->addEvent(event.get());

        StageSelectLayer* lobby = nullptr;
        SpecialGiftLayer* gift = openWithGift(lobby);
        ASSERT_NE(gift, nullptr);
        auto prompt = [lobby] {
            return dynamic_cast<SpecialTimedEventPromptLayer*>(
                lobby->getChildByTag(StageSelectLayer::kSpecialEventPromptTag));
        };
        if (knownAtEntry) {
            ASSERT_NE(prompt(), nullptr);
            EXPECT_GT(gift->getOrderOfArrival(), prompt()->getOrderOfArrival()) << "the gift is drawn on top";
        } else {
            events->addEvent(event.get());
            qx::NotificationCenter::getInstance()->postNotification(
                SpecialTimedEventManager::kDisplayTimerNotification);
            EXPECT_EQ(prompt(), nullptr) << "not drawn over the gift";
            EXPECT_FALSE(AppSettings::getIsSeenSpecialTimedEventPrompt(name)) << "nor marked seen";
        }
        advanceSeconds(0.2);
        tap(centreOf(gift->getCollectButton()));
        EXPECT_TRUE(gift->isCollected());
        if (!knownAtEntry) {
            // The prompt that waited has its pictures decoded ahead: the frame the gift's going builds it in
            // decodes none.
            qx::TextureCache* cache = qx::TextureCache::getInstance();
            for (int frame = 0; frame < 600 && !prompt(); ++frame) {
                cache->waitForAsyncLoads();  // as the host does between frames
                const uint64_t before = cache->decodesInPlace();
                advance();
                if (prompt()) EXPECT_EQ(cache->decodesInPlace(), before) << "the last: " << cache->lastDecodedInPlace();
            }
            ASSERT_NE(prompt(), nullptr);
        }
        advanceSeconds(3.6);
        ASSERT_EQ(lobby->getSpecialGiftLayer(), nullptr);
        advanceSeconds(2.0);  // the coins' flight, over the screen, takes the touches until it has landed
        ASSERT_TRUE(nodesOf<BalanceTool>().empty());

        SpecialTimedEventPromptLayer* shown = prompt();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(AppSettings::getIsSeenSpecialTimedEventPrompt(name));
        qx::Node* art = shown->getPicture();
        ASSERT_NE(art, nullptr);
        const qx::Size win = qx::Director::getInstance()->getWinSize();
        EXPECT_EQ(centreOf(art), qx::Vec2(win.width * 0.5f, win.height * 0.5f)) << "at the centre of the window";
        const qx::Size size = art->getContentSize();
        tap(art->convertToWorldSpace(qx::Vec2(0.5f * size.width, 0.1f * size.height)));
        advanceSeconds(0.05);
        EXPECT_EQ(prompt(), nullptr) << "its button takes the tap";
        EXPECT_TRUE(lobby->isTouchEnabled());
        EXPECT_TRUE(lobby->getSettingsButton()->isEnabled());
        EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + 5000);
        closeLobby();
        qxtest::putWallet(kBalance, kGems, kBlackDiamonds);
        resetOffers();
    }
}

TEST_F(SpecialGiftTest, OnlyOnePopupAtATime) {
    grant(50, 0, 0);
    StageSelectLayer* lobby = nullptr;
    SpecialGiftLayer* gift = openWithGift(lobby);
    ASSERT_NE(gift, nullptr);
    // A gift notice while it is up, and the call from outside the lobby's flows.
    qx::NotificationCenter::getInstance()->postNotification("GIFT_AVAILABLE_EVENT");
    lobby->dispSpecialGiftLayer();
    advance();
    EXPECT_EQ(nodesOf<SpecialGiftLayer>().size(), 1u);
    EXPECT_EQ(lobby->getSpecialGiftLayer(), gift);
    closeLobby();
    EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + 50);
}

}  // namespace
