// The lobby's featured promotions: records put into the carousel (pages, the featured list, the displayed
// report, the carousel still until it has two pages) and a press on the carousel acting once on the current
// record by its kind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/String.h"
#include "lobby/BannerBandFixture.h"
#include "lobby/MainLobbyPromoSelectionItem.h"
#include "sprites/Sprite.h"
#include "store/CoinStoreLayer.h"
#include "store/promotions/LobbyFeaturedPromoData.h"
#include "tools/Tools.h"

namespace {

using lobbytest::BannerBandFixture;

constexpr double kBalance = 1000.0;
constexpr int64_t kGems = 10;

// What the carousel's play callback is wired to: the lobby's own machine opening, recorded.
class MachineOpener : public qx::Ref {
public:
    explicit MachineOpener(StageSelectLayer* lobby) : lobby(lobby) {}
    void open(qx::Ref* object) {
        auto* tag = dynamic_cast<qx::String*>(object);
        ASSERT_NE(tag, nullptr);
        tags.push_back(tag->getString());
        lobby->openStage(tag->getString());
    }
    StageSelectLayer* lobby;
    std::vector<std::string> tags;
};

LobbyFeaturedPromoData* record(const std::string& id, LobbyFeaturedPromoType kind, int64_t coins = 0, int gems = 0,
                               const std::string& link = std::string()) {
    LobbyFeaturedPromoData::Terms terms;
    terms.coinPack = "coinpack5";
    terms.promoId = id;
    terms.coins = coins;
    terms.gems = gems;
    terms.promoImageUrl = "https://cdn/f/" + id + ".png";
    terms.placement = "lobby_featured";
    terms.promoType = kind;
    terms.machineTag = "egytian";
    terms.targetLink = link;
    return LobbyFeaturedPromoData::createWithCoinPack(terms);
}

class FeaturedPromoPressTest : public BannerBandFixture {
protected:
    void SetUp() override {
        BannerBandFixture::SetUp();
        bannerOnDevice("casino");
        bannerOnDevice("egytian");
        packageOnDevice("egytian");
    }
    void TearDown() override {
        if (opener) opener->release();
        BannerBandFixture::TearDown();
    }
    // A lobby holding a carousel whose presses reach the lobby, as the code that builds one wires it.
    MainLobbyPromoSelectionItem* lobbyWithCarousel() {
        lobby = openBand({"casino", "egytian"});
        if (!lobby) return nullptr;
        const std::string frame = Tools::imageNameForName("Others/SinglePackPromo/sale_back_image");
        MainLobbyPromoSelectionItem* carousel = MainLobbyPromoSelectionItem::createWithNormalImage(
            frame, frame, lobby, menu_selector(StageSelectLayer::onPromoItemPress));
        if (!carousel) return nullptr;
        carousel->setPosition(qx::Vec2(300.f, 200.f));
        lobby->addChild(carousel);
        lobby->setPromoCarousel(carousel);
        if (opener) opener->release();
        opener = new MachineOpener(lobby);
        carousel->setOnOpenMachineSelector(opener, callfuncO_selector(MachineOpener::open));
        return carousel;
    }
    size_t browserCalls() const {
        size_t count = 0;
        for (const qx::JniCall& call : jniCalls()) {
            if (call.methodName == LobbyFeaturedPromoData::kOpenUrlMethod) ++count;
        }
        return count;
    }
    StageSelectLayer* lobby = nullptr;
    MachineOpener* opener = nullptr;
};

TEST_F(FeaturedPromoPressTest, RecordsFillTheCarouselWhichStartsMovingWithItsSecondPage) {
    StageSelectLayer* bare = openBand({"casino"});
    ASSERT_NE(bare, nullptr);
    // No carousel: nothing is kept or reported.
    bare->loadFeaturedPromo(record("f0", LOBBY_FEATURED_PROMO_COIN_STORE));
    bare->loadFeaturedPromo(nullptr);
    EXPECT_TRUE(bare->getFeaturedPromos().empty());
    EXPECT_FALSE(logged("[eventTag: PROMOTION_DISPLAYED]"));

    MainLobbyPromoSelectionItem* carousel = lobbyWithCarousel();
    ASSERT_NE(carousel, nullptr);
    LobbyFeaturedPromoData* first = record("f1", LOBBY_FEATURED_PROMO_COIN_STORE);
    lobby->loadFeaturedPromo(first);
    ASSERT_EQ(lobby->getFeaturedPromos().size(), 1u);
    EXPECT_EQ(lobby->getFeaturedPromos()[0].get(), first);
    EXPECT_EQ(carousel->getPromoCount(), 1u);
    EXPECT_TRUE(logged(R"([eventTag: PROMOTION_DISPLAYED]  [parameters: parameters={"promo_id":"f1"}])"));
    // A lone page stays still and unmarked.
    EXPECT_TRUE(carousel->isMovementLocked());
    EXPECT_FALSE(carousel->getWhiteDot()->isVisible());
    advanceSeconds(6.0);
    EXPECT_EQ(carousel->getCurrentIndex(), 0);

    lobby->loadFeaturedPromo(record("f2", LOBBY_FEATURED_PROMO_GEM_STORE));
    ASSERT_EQ(lobby->getFeaturedPromos().size(), 2u);
    EXPECT_EQ(lobby->getFeaturedPromos()[1]->getPromoId(), "f2");
    EXPECT_FALSE(carousel->isMovementLocked());
    EXPECT_TRUE(carousel->getWhiteDot()->isVisible());
    EXPECT_TRUE(logged(R"([parameters: parameters={"promo_id":"f2"}])"));
    EXPECT_EQ(logCount("[eventTag: PROMOTION_DISPLAYED]"), 2u);
}

TEST_F(FeaturedPromoPressTest, APressActsOnceOnTheCurrentRecordByItsKind) {
    struct Case {
        const char* what;
        LobbyFeaturedPromoType kind;
        int64_t coins;
        int gems;
        const char* link;
        bool locks;      // the carousel stops at the press
        double balance;  // after the press
        int64_t gemsAfter;
        bool store;  // a store is open
        bool gemStore;
        size_t browser;   // links handed to the browser
        size_t machines;  // machines opened
    };
    const Case cases[] = {
        {"coin pack", LOBBY_FEATURED_PROMO_COIN_PACK, 25000, 0, "", true, kBalance + 25000, kGems, false, false, 0, 0},
        {"gem pack", LOBBY_FEATURED_PROMO_COIN_PACK, 0, 12, "", true, kBalance, kGems + 12, false, false, 0, 0},
        {"open machine", LOBBY_FEATURED_PROMO_OPEN_MACHINE, 0, 0, "", true, kBalance, kGems, false, false, 0, 1},
        {"coin store", LOBBY_FEATURED_PROMO_COIN_STORE, 0, 0, "", false, kBalance, kGems, true, false, 0, 0},
        {"gem store", LOBBY_FEATURED_PROMO_GEM_STORE, 0, 0, "", false, kBalance, kGems, true, true, 0, 0},
        {"open link", LOBBY_FEATURED_PROMO_OPEN_LINK, 0, 0, "https://quorvex.example/news", false, kBalance, kGems,
         false, false, 1, 0},
        {"a link of another scheme", LOBBY_FEATURED_PROMO_OPEN_LINK, 0, 0, "intent://x", false, kBalance, kGems, false,
         false, 0, 0},
        {"an unknown kind", static_cast<LobbyFeaturedPromoType>(5), 25000, 0, "", false, kBalance, kGems, false, false,
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainLobbyPromoSelectionItem* carousel = lobbyWithCarousel();
        ASSERT_NE(carousel, nullptr);
        qxtest::putWallet(kBalance, kGems, 0);
        // The record behind a second page, then shown: the press reads the current page.
        lobby->loadFeaturedPromo(record("other", LOBBY_FEATURED_PROMO_OPEN_LINK, 0, 0, "https://other.example/"));
        lobby->loadFeaturedPromo(record("pressed", c.kind, c.coins, c.gems, c.link));
        ASSERT_EQ(carousel->getCurrentPromoItem()->getPromoId(), "pressed");
        const int reports = static_cast<int>(logCount("[eventTag: PROMOTION_ACTION_PERFORMED]"));
        const size_t links = browserCalls();

        carousel->activate();
        EXPECT_EQ(carousel->isMovementLocked(), c.locks);
        EXPECT_EQ(g_rMyBalance, c.balance);
        EXPECT_EQ(g_rMyGems, c.gemsAfter);
        EXPECT_EQ(lobby->isStoreOpen(), c.store);
        if (c.store) {
            EXPECT_EQ(lobby->isGemStoreChosen(), c.gemStore);
        }
        EXPECT_EQ(browserCalls() - links, c.browser);
        EXPECT_EQ(opener->tags.size(), c.machines);
        if (c.machines) {
            EXPECT_EQ(opener->tags[0], "egytian");
            EXPECT_TRUE(lobby->isOpeningStage());
        }
        // Coins in flight free the carousel as they land (a machine opening is left before its transition).
        if (c.kind == LOBBY_FEATURED_PROMO_COIN_PACK) {
            advanceSeconds(4.0);
            EXPECT_FALSE(carousel->isMovementLocked());
        }
        const bool locked = carousel->isMovementLocked();
        const CoinStoreLayer* store = lobby->getStoreOpener();

        // The second press: a pack already granted, a machine already opening, a store already up change
        // nothing; a link opens again.
        carousel->activate();
        EXPECT_EQ(g_rMyBalance, c.balance);
        EXPECT_EQ(g_rMyGems, c.gemsAfter);
        EXPECT_EQ(carousel->isMovementLocked(), locked);
        EXPECT_EQ(lobby->getStoreOpener(), store);
        EXPECT_EQ(opener->tags.size(), c.machines);
        EXPECT_EQ(browserCalls() - links, 2 * c.browser);
        const int opens = c.kind == LOBBY_FEATURED_PROMO_OPEN_LINK ? 2 : c.kind == LOBBY_FEATURED_PROMO_COIN_PACK;
        EXPECT_EQ(static_cast<int>(logCount("[eventTag: PROMOTION_ACTION_PERFORMED]")) - reports, opens);
        // Nothing the press left behind holds the lobby once it is closed (the record it keeps would
        // otherwise keep it alive in turn).
        lobby->retain();
        closeLobby();
        EXPECT_EQ(lobby->getReferenceCount(), 1u);
        lobby->release();
    }
}

TEST_F(FeaturedPromoPressTest, APlaceholderOrAnEmptyCarouselTakesNoPress) {
    MainLobbyPromoSelectionItem* carousel = lobbyWithCarousel();
    ASSERT_NE(carousel, nullptr);
    qxtest::putWallet(kBalance, kGems, 0);
    carousel->activate();
    lobby->onPromoItemPress(nullptr);
    lobby->onPromoItemPress(lobby);

    LobbyFeaturedPromoData* placeholder = record("default", LOBBY_FEATURED_PROMO_COIN_PACK, 25000);
    placeholder->setIsDefault(true);
    lobby->loadFeaturedPromo(placeholder);
    carousel->activate();
    EXPECT_EQ(g_rMyBalance, kBalance);
    EXPECT_FALSE(placeholder->isPackGranted());
    EXPECT_FALSE(logged("[eventTag: PROMOTION_ACTION_PERFORMED]"));
}

}  // namespace
