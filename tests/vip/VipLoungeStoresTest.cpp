// The lounge's stores: which store each button opens and what it reports, one at a time while the lounge is
// busy, the shared overlay kept across a switch between the coin and gem stores, the failure paths, the
// store button's first press, the buy buttons' highlight and the payout's coin shower.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/ShellGlobals.h"
#include "menus/MenuItemSprite.h"
#include "platform/jni/JniHelper.h"
#include "renderer/TextureCache.h"
#include "store/BlackDiamondStoreLayer.h"
#include "store/CoinStoreLayer.h"
#include "support/StoreProbe.h"
#include "tools/CShadowLayer.h"
#include "tools/RandomSource.h"
#include "vip/LoungeBlocksFixture.h"

namespace {

using qxtest::StoreProbe;
using Page = StoreProbe::Page;

// The stores object is driven on the fixture's lounge, whose busy and gridTouches fields show
// directly whether it is locked. An accepted press locks the lounge and puts a store and an
// overlay on it; closing the store removes both and unlocks it, which the next press depends on.
// The coin and gem stores arrive a frame after the press and share one getter, so the page tells
// them apart, while the black-diamond store is there at once and has getters of its own. Reports
// are checked as exact log lines and sounds by how often they were played.
class VipLoungeStoresTest : public viptest::LoungeBlocksFixture {
protected:
    void SetUp() override {
        LoungeBlocksFixture::SetUp();
        qx::JniHelper::registerStandIn("com/kestrova/quorvex/utils/Tools", "isConnectedToInternet", "()Z",
                                       [this](const std::vector<qx::JniValue>&) { return qx::JniValue(online); });
        g_sCurrentTheme = "vip_lounge";  // inside the lounge the VIP stores open
        StoreProbe::cataloguesLoaded();
        ASSERT_TRUE(buildCollectArt());
        stores = createStores();
        ASSERT_NE(stores, nullptr);
    }

    // The parameters argument brings its own "parameters=" prefix, so a full line ends in
    // [parameters: parameters={"location":"..."}]. The two spaces between the brackets are part of
    // the text compared.
    static std::string event(const std::string& tag, const std::string& parameters) {
        return "AnalyticX::sendToAnalytic - [eventTag: " + tag + "]  [parameters: " + parameters + "]";
    }
    // This covers the coin and gem stores, which share a getter and an overlay. The black-diamond
    // store is not looked at, so its tests check its closing themselves.
    void expectClosed() {
        EXPECT_EQ(stores->getCoinStore(), nullptr);
        EXPECT_EQ(stores->getStoreOverlay(), nullptr);
        EXPECT_FALSE(lounge->busy);
        EXPECT_TRUE(lounge->gridTouches);
    }

    bool online = true;
    // Set once in SetUp through the fixture's createStores; this class does not delete it.
    VipLoungeStores* stores = nullptr;
};

TEST_F(VipLoungeStoresTest, EachButtonOpensItsStoreAndReportsWhereFrom) {
    // The lambdas capture nothing, so they convert to plain function pointers and one table can
    // hold different calls. The store button opens the same coin page as the first row but has to
    // report its own source.
    const struct {
        const char* name;
        void (*press)(VipLoungeStores*);
        Page page;
        const char* source;
        const char* event;
        const char* sound;
    } cases[] = {
        {"coins", [](VipLoungeStores* s) { s->onBuyMoreCoinsPressed(); }, Page::COINS, "vip_lounge_more_coins_button",
         "COIN_STORE_OPEN", "Sound/AllSound/store_open_popup.mp3"},
        {"gems", [](VipLoungeStores* s) { s->onBuyGemsPressed(); }, Page::GEMS, "vip_lounge_more_gems_button",
         "GEM_STORE_OPEN", "Sound/AllSound/store_open_popup_gems.mp3"},
        {"store button", [](VipLoungeStores* s) { s->onBuyFromBtnStore(); }, Page::COINS, "vip_lounge_store_button",
         "COIN_STORE_OPEN", "Sound/AllSound/store_open_popup.mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted before the press because the first and third rows share a sound file: the third
        // press has to add one to a count that already holds the first.
        const size_t sounds = played(c.sound);
        c.press(stores);
        advance();  // the store comes the frame after its pictures are decoded
        CoinStoreLayer* opener = stores->getCoinStore();
        ASSERT_NE(opener, nullptr);
        EXPECT_EQ(StoreProbe::pageOf(opener), c.page);
        EXPECT_EQ(opener->getParent(), lounge);
        EXPECT_EQ(opener->getZOrder(), VipLoungeStores::kStoreZOrder);
        EXPECT_EQ(opener->getOpenedFromSource(), c.source);
        ASSERT_NE(stores->getStoreOverlay(), nullptr);
        EXPECT_EQ(stores->getStoreOverlay()->getZOrder(), VipLoungeStores::kStoreOverlayZOrder);
        EXPECT_TRUE(logged(event(c.event, std::string(R"(parameters={"location":")") + c.source + "\"}")));
        EXPECT_EQ(played(c.sound), sounds + 1);
        EXPECT_TRUE(lounge->busy);
        EXPECT_FALSE(lounge->gridTouches);

        // Nothing else opens while the store is up.
        stores->onBuyGems();
        stores->dispBlackDiamondStore();
        EXPECT_EQ(stores->getCoinStore(), opener);
        EXPECT_EQ(stores->getBlackDiamondStore(), nullptr);

        // Closing takes effect within the call, with no frame in between. It also prepares the
        // next row, whose press would be refused while the lounge is busy.
        StoreProbe::pressExit(opener);
        expectClosed();
    }
}

TEST_F(VipLoungeStoresTest, SwitchingStoresKeepsTheDarkenedBackground) {
    stores->onBuyMoreCoins();
    advance();
    CShadowLayer* overlay = stores->getStoreOverlay();
    ASSERT_NE(overlay, nullptr);
    // The tab replaces the page within one opening, so the store is fetched again after every
    // switch, while the first overlay pointer is kept to prove that it is the same object
    // throughout.
    StoreProbe::pressTab(stores->getCoinStore());
    advance();
    ASSERT_NE(stores->getCoinStore(), nullptr);
    EXPECT_EQ(StoreProbe::pageOf(stores->getCoinStore()), Page::GEMS);
    EXPECT_EQ(stores->getStoreOverlay(), overlay);
    EXPECT_EQ(overlay->getParent(), lounge);
    // The lounge must not become free between the two stores, or another one could open during the
    // switch.
    EXPECT_TRUE(lounge->busy);
    StoreProbe::pressTab(stores->getCoinStore());
    advance();
    EXPECT_EQ(StoreProbe::pageOf(stores->getCoinStore()), Page::COINS);
    EXPECT_EQ(stores->getStoreOverlay(), overlay);
    StoreProbe::pressExit(stores->getCoinStore());
    expectClosed();
}

TEST_F(VipLoungeStoresTest, NothingOpensWhileTheLoungeIsBusy) {
    // The lounge is locked directly, without a store, so the refusals below depend on the busy
    // state alone. No press resets anything, so a single one that got through would leave a store
    // or an overlay for the checks to find.
    lounge->disableTouches();
    stores->onBuyMoreCoins();
    stores->onBuyGems();
    stores->onBuyFromBtnStore();
    stores->openGemStore();
    stores->dispBlackDiamondStore();
    EXPECT_EQ(stores->getCoinStore(), nullptr);
    EXPECT_EQ(stores->getStoreOverlay(), nullptr);
    EXPECT_EQ(stores->getBlackDiamondStore(), nullptr);
    EXPECT_FALSE(AppSettings::getDidEnterVIPStore()) << "a refused press is no first visit";
}

TEST_F(VipLoungeStoresTest, AStoreThatCannotOpenReportsAndFreesTheLounge) {
    online = false;
    // The gem store's failure uses the same event name as the coin store's, and only the currency
    // tells them apart. There is no time step after the press, as both failures are reported
    // within the call.
    const struct {
        const char* name;
        void (*press)(VipLoungeStores*);
        const char* parameters;
    } cases[] = {
        {"coins", [](VipLoungeStores* s) { s->onBuyMoreCoinsPressed(); },
         R"(parameters={"location":"vip_lounge_more_coins_button","currency":"coins"})"},
        {"gems", [](VipLoungeStores* s) { s->onBuyGemsPressed(); },
         R"(parameters={"location":"vip_lounge_more_gems_button","currency":"gems"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.press(stores);
        EXPECT_TRUE(logged(event("COIN_STORE_FAILED_TO_OPEN", c.parameters)));
        // The lounge has to be free again after the coin failure, or the gem press would be
        // refused and its report would never be logged.
        expectClosed();
    }
    EXPECT_EQ(played("Sound/AllSound/store_open_popup.mp3"), 0u) << "offline: no opening sound";

    // The black-diamond store answers its failure a moment later.
    stores->onBuyBlackDiamonds();
    // Even offline the store comes up first, so the test has to see it before letting time run and
    // finding both it and its overlay gone.
    ASSERT_NE(stores->getBlackDiamondStore(), nullptr);
    advanceSeconds(0.5);
    EXPECT_TRUE(logged(event("COIN_STORE_FAILED_TO_OPEN",
                             R"(parameters={"location":"vip_lounge_store_button","currency":"black_diamond"})")));
    EXPECT_EQ(stores->getBlackDiamondStore(), nullptr);
    EXPECT_EQ(stores->getBlackDiamondStoreOverlay(), nullptr);
    EXPECT_FALSE(lounge->busy);
}

TEST_F(VipLoungeStoresTest, TheBlackDiamondStoreOpensOverItsOwnOverlay) {
    stores->onBuyBlackDiamonds();
    BlackDiamondStoreLayer* store = stores->getBlackDiamondStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getParent(), lounge);
    EXPECT_EQ(store->getZOrder(), VipLoungeStores::kBlackDiamondStoreZOrder);
    EXPECT_EQ(store->getOpenedFromSource(), "vip_lounge_store_button");
    ASSERT_NE(stores->getBlackDiamondStoreOverlay(), nullptr);
    EXPECT_EQ(stores->getBlackDiamondStoreOverlay()->getZOrder(), VipLoungeStores::kBlackDiamondOverlayZOrder);
    EXPECT_TRUE(logged(event("BLACK_DIAMOND_STORE_OPEN", R"(parameters={"location":"vip_lounge_store_button"})")));
    EXPECT_TRUE(logged("user clicked btn_more_black_diamonds_balance"));
    EXPECT_TRUE(lounge->busy);
    stores->onBuyBlackDiamonds();
    // Comparing the pointer shows that the second press neither replaced nor closed the open
    // store.
    EXPECT_EQ(stores->getBlackDiamondStore(), store) << "one at a time";

    store->onClose();
    EXPECT_EQ(stores->getBlackDiamondStore(), nullptr);
    EXPECT_EQ(stores->getBlackDiamondStoreOverlay(), nullptr);
    EXPECT_TRUE(logged("VIP Lounge removed black diamond store"));
    EXPECT_FALSE(lounge->busy);
    EXPECT_TRUE(lounge->gridTouches);
}

TEST_F(VipLoungeStoresTest, TheFirstStorePressTakesAwayTheNewMark) {
    qx::Sprite* mark = qx::Sprite::create(loungeImage("btn_collect_text"));
    ASSERT_NE(mark, nullptr);
    // The extra reference keeps the mark alive once the button drops it; without it, asking for
    // its parent after the fade would touch a freed node. The release at the end of the test
    // balances it.
    mark->retain();
    nodes.storeButton->addChild(mark, 1, VipLoungeStores::kNewMarkTag);
    stores->onBuyFromBtnStore();
    // The key is set within the press and does not wait for the mark to fade.
    EXPECT_TRUE(AppSettings::getDidEnterVIPStore());
    // This wait covers the fade and also brings the store up, which the exit press below needs.
    advanceSeconds(0.6);
    EXPECT_EQ(mark->getParent(), nullptr) << "faded out and removed";
    StoreProbe::pressExit(stores->getCoinStore());

    // A later press finds the key set and a new mark (added by someone else) stays.
    qx::Sprite* later = qx::Sprite::create(loungeImage("btn_collect_text"));
    nodes.storeButton->addChild(later, 1, VipLoungeStores::kNewMarkTag);
    stores->onBuyFromBtnStore();
    advanceSeconds(0.6);
    // The same node must still be there, so a mark removed or replaced by the second press would
    // fail. The button holds it, so no extra reference is taken.
    EXPECT_EQ(nodes.storeButton->getChildByTag(VipLoungeStores::kNewMarkTag), later);
    mark->release();
}

TEST_F(VipLoungeStoresTest, TheBuyButtonsAreHighlightedOnce) {
    auto highlights = [](qx::MenuItem* button) {
        auto* item = dynamic_cast<qx::MenuItemSprite*>(button);
        qx::Node* image = item ? item->getNormalImage() : nullptr;
        int count = 0;
        if (image) {
            // The highlight hangs on the button's normal image, not on the button. Matches are
            // counted rather than merely looked for, so a highlight added twice gives 2 and fails.
            for (qx::Node* child : image->getChildren()) count += child->getTag() == VipLoungeStores::kHighlightTag;
        }
        return count;
    };
    stores->highlightBuyButtons();
    for (qx::MenuItem* button : {nodes.coinsButton, nodes.gemsButton, nodes.blackDiamondButton}) {
        EXPECT_EQ(highlights(button), 1);
    }
    EXPECT_EQ(highlights(nodes.storeButton), 0);
}

// 50 coins fly from the collect button's height to the balance; the scripted draws give every coin the same
// speed (all land together) and the coin sound to every third landing.
TEST_F(VipLoungeStoresTest, ThePayoutShowersFiftyCoinsOnTheBalance) {
    // Seven moves for each of 50 coins take 350 draws, and one draw per coin for the sound
    // follows, 400 in all. The move draws must come first in the sequence, as that is the order in
    // which they are used.
    std::vector<uint32_t> draws(VipLoungeStores::kShowerCoins * 7, 4);  // k = 4 % 5 + 1 = 5 for every move
    for (int coin = 0; coin < VipLoungeStores::kShowerCoins; ++coin) draws.push_back(coin % 3 == 0 ? 3 : 1);
    RandomSource::setScriptedSequence(draws);
    auto coins = [this] {
        int count = 0;
        // Coins are recognised by their z-order alone, so no other child of the lounge may use
        // that value.
        for (qx::Node* child : lounge->getChildren()) count += child->getZOrder() == VipLoungeStores::kShowerCoinZOrder;
        return count;
    };
    // The coin was decoded on the workers as the lounge's stores were made and is held while they are, through
    // the game's purge too: none in the collect's frame.
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    cache->waitForAsyncLoads();
    advance();
    cache->removeUnusedTextures();
    // The counter is read after the load and the purge, so it can rise only if the payout itself
    // has to decode the coin.
    const uint64_t decodes = cache->decodesInPlace();
    ASSERT_TRUE(stores->payHourlyCollect());
    EXPECT_EQ(coins(), VipLoungeStores::kShowerCoins);
    EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
    EXPECT_EQ(played("Sound/StageSelect/coins_drop_multiple.mp3"), 1u);
    // Six bounces and the flight at a fifth of their durations: 0.8 s.
    advanceSeconds(0.75);
    EXPECT_EQ(coins(), VipLoungeStores::kShowerCoins);
    advanceSeconds(0.1);
    EXPECT_EQ(coins(), 0);
    // Coins 0, 3, 6 and so on up to 48 drew the sounding value, which makes 17 of the 50.
    EXPECT_EQ(played("Sound/StageSelect/coin_collect.mp3"), 17u);
    // The script is held by the random source, not by the test, so it is cleared to keep later
    // tests from drawing from it.
    RandomSource::clearScriptedSequence();
}

}  // namespace
