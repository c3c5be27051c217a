// The lobby's stores: which store opens from which button and what it reports, one store at a time (a new
// one closes the previous with its shade and opener), the lobby blocked and no offer shown while a store is
// up, the failure path, the black-diamond store once, the "+" buttons' highlight and the balance positions.

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "lobby/LobbyFixture.h"
#include "menus/MenuItemSprite.h"
#include "nodes/Node.h"
#include "renderer/TextureCache.h"
#include "store/BlackDiamondStoreLayer.h"
#include "store/CoinStoreLayer.h"
#include "store/promotions/PromotionsManager.h"
#include "support/StoreProbe.h"
#include "tools/ModalLayer.h"

namespace {

using lobbytest::LobbyFixture;
using qxtest::StoreProbe;
using Page = StoreProbe::Page;

// Each test calls the lobby's own handlers or notifications and then reads the outcome from the
// lobby's getters, the log and the audio record. A click closes the store that is up within the
// call, while a newly opened one may need a frame, so tests call advance() before reading an
// opener that waits for pictures. The text saying where a store was opened from stays in the lobby
// between openings, so the order of the clicks matters to later checks.
class LobbyStoresTest : public LobbyFixture {
protected:
    // The promotion queue, its display switch and the VIP setting live outside the lobby and
    // outlast it, so they are put back here before the base class tears down.
    void TearDown() override {
        PromotionsManager::getPromotionsManager()->resetReceivedPromotionsQueue();
        PromotionsManager::getPromotionsManager()->enableDisplay();
        AppSettings::setIsVIPUnlocked(false);
        LobbyFixture::TearDown();
    }
    StageSelectLayer* open() {
        StageSelectLayer* lobby = openLobby(startDictionary(false, false, 0));
        advance();
        return lobby;
    }
    // The closing bracket is part of the text, so a longer tag that merely starts with the same
    // words does not contain it.
    static std::string event(const std::string& tag) { return "AnalyticX::sendToAnalytic - [eventTag: " + tag + "]"; }
    // Counts over everything the audio record holds. The match is on part of the path, so callers
    // pass the extension too: "store_open_popup.mp3" is not found inside
    // "store_open_popup_gems.mp3".
    size_t played(const std::string& path) const {
        size_t count = 0;
        for (const qx::AudioEvent& e : audioRecord()) {
            if (e.kind == qx::AudioEventKind::PLAY_EFFECT && e.path.find(path) != std::string::npos) ++count;
        }
        return count;
    }
};

TEST_F(LobbyStoresTest, ButtonsOpenTheirStoreAndReportWhereFrom) {
    StageSelectLayer* lobby = open();
    ASSERT_NE(lobby, nullptr);
    lobby->onCoinsBalanceButtonClicked();
    advance();  // the store comes the frame after its pictures are decoded
    CoinStoreLayer* coins = lobby->getStoreOpener();
    ASSERT_NE(coins, nullptr);
    // Our own reference keeps the coin store alive after the lobby lets go of it, so its parent
    // can still be read once the gem button has replaced it.
    coins->retain();
    EXPECT_EQ(StoreProbe::pageOf(coins), Page::COINS);
    EXPECT_EQ(coins->getOpenedFromSource(), "stage_select_coins_balance_button");
    EXPECT_EQ(coins->getParent(), lobby);
    EXPECT_EQ(coins->getZOrder(), 17);
    ASSERT_NE(lobby->getStoreShade(), nullptr);
    EXPECT_EQ(lobby->getStoreShade()->getZOrder(), 16);
    EXPECT_TRUE(logged(event("COIN_STORE_OPEN")));
    EXPECT_FALSE(lobby->isTouchEnabled());
    EXPECT_TRUE(lobby->isStoreOpen());
    EXPECT_EQ(played("store_open_popup.mp3"), 1u);

    // The gem "+" while the coin store is up: the coin store, its shade and its opener go first.
    AppSettings::setIsVIPUnlocked(true);
    // Holding the old shade keeps its memory from being reused. A new shade could otherwise land
    // on the same address and look like the old one in the comparison below.
    qx::RefPtr<qx::Node> coinShade(lobby->getStoreShade());
    lobby->onGemsBalanceButtonClicked();
    // Read before the next frame: the old store leaves during the click, not when the gem store
    // arrives.
    EXPECT_EQ(coins->getParent(), nullptr);
    EXPECT_NE(lobby->getStoreShade(), coinShade.get());
    advance();
    CoinStoreLayer* gems = lobby->getStoreOpener();
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(StoreProbe::pageOf(gems), Page::GEMS);
    EXPECT_TRUE(logged(event("GEM_STORE_OPEN")));
    EXPECT_TRUE(logged("vip_stage_select"));
    coins->release();

    // The gem store's switch to coins keeps the text the last button set.
    StoreProbe::pressTab(gems);
    advance();
    ASSERT_NE(lobby->getStoreOpener(), nullptr);
    EXPECT_EQ(StoreProbe::pageOf(lobby->getStoreOpener()), Page::COINS);
    EXPECT_EQ(lobby->getStoreOpener()->getOpenedFromSource(), "stage_select_gems_balance_button");

    StoreProbe::pressExit(lobby->getStoreOpener());
    // No frame passes after the exit press, so the lobby must have dropped the store and shade and
    // taken touches back by the time the press returns.
    EXPECT_EQ(lobby->getStoreOpener(), nullptr);
    EXPECT_EQ(lobby->getStoreShade(), nullptr);
    EXPECT_FALSE(lobby->isStoreOpen());
    EXPECT_TRUE(lobby->isTouchEnabled());
    EXPECT_TRUE(logged("StageSelectLayer removed coin store"));

    lobby->onBottomStoreButtonClicked();
    EXPECT_EQ(lobby->getStoreOpener()->getOpenedFromSource(), "stage_select_bottom_store_button");
    lobby->removeStore();
    // Opened without a button, so no new text is set and the bottom button's text from the step
    // above is still reported.
    lobby->openGemStore();
    advance();
    EXPECT_EQ(StoreProbe::pageOf(lobby->getStoreOpener()), Page::GEMS);
    EXPECT_EQ(lobby->getStoreOpener()->getOpenedFromSource(), "stage_select_bottom_store_button");
}

TEST_F(LobbyStoresTest, NoOfferWhileAStoreIsUp) {
    StageSelectLayer* lobby = open();
    ASSERT_NE(lobby, nullptr);
    // Called directly instead of through a button handler, which leaves the lobby's starting text
    // in place.
    lobby->dispCoinStoreLayer();
    EXPECT_EQ(lobby->getStoreOpener()->getOpenedFromSource(), "stage_select") << "no button has set a text";
    PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
    AppSettings::setSeenFirstExperienceOnStageSelectLobby(true);
    promotions->enableDisplay();
    promotions->queueReadyPromotion(ModalLayer::createWithoutPopupNotify());
    promotions->queueReadyPromotion(ModalLayer::createWithoutPopupNotify());
    runFrames(10);
    // Ten frames have gone by with display enabled, yet both queued offers are still waiting.
    EXPECT_EQ(promotions->getReadyPromotionCount(), 2u);
    lobby->removeStore();
    runFrames(2);
    // Taking one offer or both passes: 1 and 0 are each below 2.
    EXPECT_LT(promotions->getReadyPromotionCount(), 2u) << "offers come again once the store is closed";
}

TEST_F(LobbyStoresTest, StoreThatCannotOpenReportsAndRestoresTheLobby) {
    // Set before the lobby opens, so it is offline from its first frame.
    online = false;
    StageSelectLayer* lobby = open();
    ASSERT_NE(lobby, nullptr);
    lobby->onGemsBalanceButtonClicked();
    EXPECT_EQ(played("store_open_popup_gems.mp3"), 0u) << "offline: the store still tries, silently";
    EXPECT_TRUE(logged("Please connect to the internet to access the gem store"));
    // The gem button's failure is logged under the coin store's tag, so the text checked next is
    // what tells which button was pressed.
    EXPECT_TRUE(logged(event("COIN_STORE_FAILED_TO_OPEN")));
    EXPECT_TRUE(logged("stage_select_gems_balance_button"));
    EXPECT_EQ(lobby->getStoreOpener(), nullptr);
    EXPECT_TRUE(lobby->isTouchEnabled());
}

TEST_F(LobbyStoresTest, BlackDiamondStoreOpensOnce) {
    StageSelectLayer* lobby = open();
    ASSERT_NE(lobby, nullptr);
    lobby->onBuyBlackDiamonds();
    BlackDiamondStoreLayer* store = lobby->getBlackDiamondStore();
    ASSERT_NE(store, nullptr);
    lobby->dispBlackDiamondStore();
    EXPECT_EQ(lobby->getBlackDiamondStore(), store);
    // An exact count, because a second call could keep the same store and still report it twice.
    EXPECT_EQ(logCount(event("BLACK_DIAMOND_STORE_OPEN")), 1u);
    EXPECT_FALSE(lobby->isTouchEnabled());
    store->onClose();
    EXPECT_EQ(lobby->getBlackDiamondStore(), nullptr);
    EXPECT_FALSE(lobby->isBlackDiamondStoreOpen());
    EXPECT_TRUE(lobby->isTouchEnabled());

    // Once closed, the store can be opened again. This time a failure is forced on it while it is
    // up.
    lobby->dispBlackDiamondStore();
    lobby->getBlackDiamondStore()->failToOpen();
    EXPECT_TRUE(logged("black_diamond"));
    EXPECT_EQ(lobby->getBlackDiamondStore(), nullptr);
}

TEST_F(LobbyStoresTest, HighlightIsAddedOncePerButton) {
    StageSelectLayer* lobby = open();
    ASSERT_NE(lobby, nullptr);
    // Counts tagged children of the buttons' normal images. A missing button, or one without such
    // an image, is passed over and adds nothing.
    auto highlights = [&] {
        int count = 0;
        for (qx::MenuItem* button :
             {lobby->getCoinBuyButton(), lobby->getGemBuyButton(), lobby->getBlackDiamondBuyButton()}) {
            auto* item = dynamic_cast<qx::MenuItemSprite*>(button);
            if (!item || !item->getNormalImage()) continue;
            for (qx::Node* child : item->getNormalImage()->getChildren()) {
                if (child->getTag() == StageSelectLayer::kBuyButtonHighlightTag) ++count;
            }
        }
        return count;
    };
    // Clears any shine the lobby already put on as it opened, so the count starts from zero.
    lobby->stopHighlightingBuyButtons();
    EXPECT_EQ(highlights(), 0);
    lobby->highlightBuyButtons();
    const int once = highlights();
    lobby->highlightBuyButtons();
    // Compared with the first count, not a fixed number: if three buttons gave 3, a second call
    // must leave 3, not 6.
    EXPECT_EQ(highlights(), once);
    lobby->toggleBuyBtnAnimation(false);
    EXPECT_EQ(highlights(), 0);
}

// The shine goes with every popup over the lobby and comes back as it closes: its frames, let go meanwhile, would
// be decoded again in the frame of its return once the texture cache's bound or the lobby's purge dropped them.
TEST_F(LobbyStoresTest, TheShineComesBackAfterAPopupWithItsFramesStillDecoded) {
    StageSelectLayer* lobby = open();
    ASSERT_NE(lobby, nullptr);
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    for (const bool purged : {false, true}) {
        SCOPED_TRACE(purged ? "after the purge" : "after the bound");
        // The shine must go first: while its nodes hold the frames, the drop on the next line
        // would pass them over.
        lobby->stopHighlightingBuyButtons();
        dropPicturesNoNodeHolds();
        if (purged) qx::Director::getInstance()->purgeCachedData();
        // Taken after the drop and the purge, so only decoding caused by the shine's return can
        // change it.
        const uint64_t decodes = textures->decodesInPlace();
        lobby->highlightBuyButtons();
        EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
    }
}

TEST_F(LobbyStoresTest, ServerUnlockOfTheVipLoungeIsStored) {
    StageSelectLayer* lobby = open();
    ASSERT_NE(lobby, nullptr);
    qx::NotificationCenter::getInstance()->postNotification("VIP_UNLOCKED_BY_SERVER");
    // Checked with no frame in between, so the setting must be stored while the notification is
    // being posted.
    EXPECT_TRUE(AppSettings::getIsVIPUnlocked());
}

TEST_F(LobbyStoresTest, BalancePositionsWithoutAHeaderAreZero) {
    // Set before the lobby is created, which here is done directly and not through openLobby.
    app()->launch().killApp = true;
    StageSelectLayer* lobby = StageSelectLayer::createWithParameters(startDictionary(false, false, 0));
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->getGlobalGemBalancePosition(), qx::Vec2::ZERO);
    EXPECT_EQ(lobby->getGlobalBalancePosition(), qx::Vec2::ZERO);
    // The switch belongs to the app's launch state, not to this lobby, so the test sets it back
    // itself.
    app()->launch().killApp = false;
}

}  // namespace
