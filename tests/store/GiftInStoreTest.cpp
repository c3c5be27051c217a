// The gift waiting in the store: when the server is asked, which replies make a gift, where it shows (the
// gift in the store of its currency, a ribbon in the other, an indicator on the lobby's buy button) and what
// a tap on it credits, stores and reports.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "data/Rewards.h"
#include "lobby/StageSelectLayer.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "net/CoinStoreService.h"
#include "net/NetFixture.h"
#include "nodes/Layer.h"
#include "nodes/Scene.h"
#include "platform/KeyValueStore.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrameCache.h"
#include "store/BlackDiamondStoreLayer.h"
#include "store/GemCoinStoreLayer.h"
#include "store/GiftInStoreService.h"
#include "store/SimpleCoinStoreLayer.h"
#include "store/VipCoinStoreLayer.h"
#include "store/VipGemStoreLayer.h"
#include "support/FileSizeLimit.h"
#include "support/ScreenPictures.h"
#include "tools/Tools.h"
#include "tools/VelloraShaderShine.h"

namespace {

using Service = GiftInStoreService;

enum class Kind { Coin, VipCoin, Gem, VipGem, BlackDiamond };

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Coin:
            return "coin store";
        case Kind::VipCoin:
            return "vip coin store";
        case Kind::Gem:
            return "gem store";
        case Kind::VipGem:
            return "vip gem store";
        case Kind::BlackDiamond:
            return "black diamond store";
    }
    return "";
}

std::string giftReply(const std::string& currency, double amount) {
    return nlohmann::json{{"gift_currency", currency}, {"gift_currency_amount", amount}}.dump();
}

class GiftInStoreTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        CoinStoreService::sharedCoinStoreService()->resetToDefaults();
        scene = runScene();
        service()->forgetAll();
    }
    void TearDown() override {
        service()->forgetAll();
        NetTest::TearDown();
    }

    static Service* service() { return Service::Instance(); }

    static void deliver(const std::string& body, int64_t status = 200) {
        service()->responseGiftInStoreData(HttpResponse::create(status, body, Service::kDataTag));
    }

    // The store added to the scene; it tells it opened in the next frame (the black-diamond store is told here).
    qx::LayerColor* openStore(Kind kind) {
        qx::LayerColor* store = nullptr;
        switch (kind) {
            case Kind::Coin:
                store = SimpleCoinStoreLayer::createWithResponder(nullptr, nullptr, nullptr);
                break;
            case Kind::VipCoin:
                store = VipCoinStoreLayer::createWithResponder(nullptr, nullptr, nullptr);
                break;
            case Kind::Gem:
                store = GemCoinStoreLayer::createWithResponder(nullptr, nullptr, nullptr);
                break;
            case Kind::VipGem:
                store = VipGemStoreLayer::createWithResponder(nullptr, nullptr, nullptr);
                break;
            case Kind::BlackDiamond:
                store = BlackDiamondStoreLayer::createWithResponder(nullptr, nullptr, nullptr);
                break;
        }
        EXPECT_NE(store, nullptr);
        scene->addChild(store);
        advance();
        if (kind == Kind::BlackDiamond) {
            qx::NotificationCenter::getInstance()->postNotification(Service::kStoreOpenedEvent, store);
        }
        return store;
    }

    // What the store shows of the gift: "gift" (the picture with its collect button), "ribbon" or "".
    static std::string decoration() {
        qx::Layer* overlay = service()->getStoreOverlay();
        if (!overlay) return "";
        bool ribbon = false;
        for (qx::Node* child : overlay->getChildren()) ribbon = ribbon || dynamic_cast<VelloraShaderShine*>(child);
        if (service()->getCollectMenu()) return ribbon ? "gift and ribbon" : "gift";
        return ribbon ? "ribbon" : "";
    }

    // The collect button's centre in design points.
    static qx::Vec2 collectPoint() {
        qx::Menu* menu = service()->getCollectMenu();
        if (!menu) return qx::Vec2::ZERO;
        qx::Node* button = menu->getChildByTag(Service::kCollectButtonTag);
        if (!button) return qx::Vec2::ZERO;
        return menu->convertToWorldSpace(button->getPosition());
    }

    qx::Scene* scene = nullptr;
};

// A collection holds the next question back for 1800 s; a date the clock cannot count from is replaced by
// now rather than holding the gift back for good.
TEST_F(GiftInStoreTest, TheServerIsAskedOnce1800SecondsHavePassed) {
    qx::KeyValueStore* kv = qx::KeyValueStore::getInstance();
    struct Case {
        const char* name;
        std::string stored;  // "-" for no key
        bool dueAtOnce;
    };
    for (const Case& c : std::vector<Case>{{"first run", "-", true},
                                           {"collected now", "now", false},
                                           {"a date ahead of the clock", "tomorrow", false},
                                           {"empty", "", false},
                                           {"not a date", "yesterday", false}}) {
        SCOPED_TRACE(c.name);
        const std::string now = Rewards::currentDateStr();
        kv->removeKey(Service::kCollectDateKey);
        if (c.stored == "now") {
            kv->setStringForKey(Service::kCollectDateKey, now);
        } else if (c.stored == "tomorrow") {
            kv->setStringForKey(Service::kCollectDateKey, Rewards::addIntervalToDate(now, 86400));
        } else if (c.stored != "-") {
            kv->setStringForKey(Service::kCollectDateKey, c.stored);
        }
        EXPECT_EQ(service()->shouldPollServerForGiftInStore(), c.dueAtOnce);
        EXPECT_EQ(kv->getStringForKey(Service::kCollectDateKey), now);
        if (c.dueAtOnce) continue;
        moveCalendar(1799);
        EXPECT_FALSE(service()->shouldPollServerForGiftInStore());
        moveCalendar(1);
        EXPECT_TRUE(service()->shouldPollServerForGiftInStore());
    }
}

// The first question goes at once; the lobby's and the timer's questions within 1800 s of the stored date
// send nothing; the server's gift then waits.
TEST_F(GiftInStoreTest, TheFirstPollAsksAndTheNextWaits) {
    ASSERT_TRUE(startServer());
    server.on(Service::kDataEndpoint, qxtest::LocalGameServer::Reply::json(giftReply("gems", 5)));
    service()->pollServer();
    ASSERT_TRUE(advanceUntil([] { return service()->isAvailable(); }));
    EXPECT_EQ(service()->getCurrency(), CURRENCY_GEMS);
    EXPECT_EQ(service()->getAmount(), 5.0);
    ASSERT_EQ(server.requestCount(Service::kDataEndpoint), 1u);
    EXPECT_EQ(server.requestsTo(Service::kDataEndpoint)[0].fieldCount("session_id"), 1u);

    // The timer's first call, 900 s on, finds the poll not due yet.
    service()->startServerPollingSchedule();
    advanceSeconds(Service::kPollInterval + 1.0, 1.f);
    service()->pollServer();
    qx::NotificationCenter::getInstance()->postNotification("INTERNET_ON_EVENT");
    runFrames(3);
    EXPECT_EQ(server.requestCount(Service::kDataEndpoint), 1u);
    EXPECT_TRUE(service()->isAvailable());

    moveCalendar(Service::kSecondsBetweenCollections);
    advanceSeconds(Service::kPollInterval, 1.f);
    ASSERT_TRUE(advanceUntil([this] { return server.requestCount(Service::kDataEndpoint) == 2; }));
    service()->stopServerPollingSchedule();
}

// Every reply from a gift waiting (1000 coins): what waits afterwards. A reply that is not JSON, or an
// empty list, changes nothing; any other reply that is not a sound gift takes the gift away.
TEST_F(GiftInStoreTest, RepliesGiveAGiftOnlyWithAKnownCurrencyAndASoundAmount) {
    struct Case {
        const char* name;
        int64_t status;
        std::string body;
        bool gift;  // a gift waits afterwards
        CURRENCY_TYPE currency;
        double amount;
    };
    const std::vector<Case> cases = {
        {"gems", 200, giftReply("gems", 5), true, CURRENCY_GEMS, 5},
        {"black diamonds", 200, giftReply("blackdiamonds", 3), true, CURRENCY_BLACK_DIAMONDS, 3},
        {"coins with cents", 200, giftReply("coins", 2500.5), true, CURRENCY_COINS, 2500.5},
        {"half a coin", 200, giftReply("coins", 0.5), true, CURRENCY_COINS, 0.5},
        {"not JSON", 200, "<html>busy</html>", true, CURRENCY_COINS, 1000},
        {"cut short", 200, R"({"gift_currency":"gems","gift_currency_amount":)", true, CURRENCY_COINS, 1000},
        {"empty list", 200, "[]", true, CURRENCY_COINS, 1000},
        {"not answered", 500, giftReply("gems", 5), false, CURRENCY_COINS, 0},
        {"failed transfer", 7, "", false, CURRENCY_COINS, 0},
        {"a list", 200, R"([{"gift_currency":"gems","gift_currency_amount":5}])", false, CURRENCY_COINS, 0},
        {"no members", 200, "{}", false, CURRENCY_COINS, 0},
        {"no amount", 200, R"({"gift_currency":"gems"})", false, CURRENCY_COINS, 0},
        {"no currency", 200, R"({"gift_currency_amount":5})", false, CURRENCY_COINS, 0},
        {"currency a number", 200, R"({"gift_currency":1,"gift_currency_amount":5})", false, CURRENCY_COINS, 0},
        {"amount a text", 200, R"({"gift_currency":"gems","gift_currency_amount":"5"})", false, CURRENCY_COINS, 0},
        {"amount null", 200, R"({"gift_currency":"gems","gift_currency_amount":null})", false, CURRENCY_COINS, 0},
        {"black_diamonds", 200, giftReply("black_diamonds", 40), false, CURRENCY_COINS, 0},
        {"Gems", 200, giftReply("Gems", 5), false, CURRENCY_COINS, 0},
        {"zero", 200, giftReply("coins", 0), false, CURRENCY_COINS, 0},
        {"negative", 200, giftReply("coins", -100), false, CURRENCY_COINS, 0},
        {"under one gem", 200, giftReply("gems", 0.9), false, CURRENCY_COINS, 0},
        {"under one black diamond", 200, giftReply("blackdiamonds", 0.5), false, CURRENCY_COINS, 0},
        {"beyond the wallet", 200, giftReply("coins", 1e300), false, CURRENCY_COINS, 0},
        {"beyond the wallet in gems", 200, R"({"gift_currency":"gems","gift_currency_amount":1e19})", false,
         CURRENCY_COINS, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deliver(giftReply("coins", 1000));
        ASSERT_TRUE(service()->isAvailable());
        deliver(c.body, c.status);
        EXPECT_EQ(service()->isAvailable(), c.gift);
        EXPECT_EQ(service()->isCollected(), !c.gift);
        if (!c.gift) continue;
        EXPECT_EQ(service()->getCurrency(), c.currency);
        EXPECT_EQ(service()->getAmount(), c.amount);
    }
    EXPECT_TRUE(logged("unknown currency \"black_diamonds\""));
}

// The gift shows in the store of its currency, a ribbon in the store of the other of coins and gems, and
// nothing elsewhere; a VIP store is told from its base class.
TEST_F(GiftInStoreTest, EachStoreShowsTheGiftOrTheRibbonByItsClass) {
    struct Case {
        const char* currency;
        Kind store;
        const char* shown;
        // The gift picture's offset from the window's centre, in its own sizes.
        float giftX, giftY;
    };
    const std::vector<Case> cases = {
        {"coins", Kind::Coin, "gift", -1.45f, -2.37f},
        {"coins", Kind::VipCoin, "gift", -1.45f, -2.53f},
        {"coins", Kind::Gem, "ribbon", 0, 0},
        {"coins", Kind::VipGem, "ribbon", 0, 0},
        {"coins", Kind::BlackDiamond, "", 0, 0},
        {"gems", Kind::Coin, "ribbon", 0, 0},
        {"gems", Kind::VipCoin, "ribbon", 0, 0},
        {"gems", Kind::Gem, "gift", -0.765f, -0.75f},
        {"gems", Kind::VipGem, "gift", -1.6f, -0.585f},
        {"gems", Kind::BlackDiamond, "", 0, 0},
        {"blackdiamonds", Kind::Coin, "", 0, 0},
        {"blackdiamonds", Kind::VipGem, "", 0, 0},
        {"blackdiamonds", Kind::BlackDiamond, "gift", -1.41f, 1.5f},
    };
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.currency) + " in the " + kindName(c.store));
        deliver(giftReply(c.currency, 10));
        qx::LayerColor* store = openStore(c.store);
        EXPECT_EQ(service()->getStore(), store);
        EXPECT_EQ(service()->getCurrentOpenStoreName(), kindName(c.store));
        EXPECT_EQ(decoration(), c.shown);
        EXPECT_EQ(qxtest::undeclaredPictures(service()->getStoreOverlay(),
                                             Service::giftPictures(Service::getCurrencyTypeByName(c.currency))),
                  std::vector<std::string>())
            << "decoded with the gift";
        if (std::string(c.shown) == "gift") {
            qx::Sprite* gift = nullptr;
            for (qx::Node* child : service()->getStoreOverlay()->getChildren()) {
                if (!gift) gift = dynamic_cast<qx::Sprite*>(child);
            }
            ASSERT_NE(gift, nullptr);
            const qx::Size size = gift->getContentSize();
            EXPECT_NEAR(gift->getPositionX(), 0.5f * window.width + c.giftX * size.width, 0.01f);
            EXPECT_NEAR(gift->getPositionY(), 0.5f * window.height + c.giftY * size.height, 0.01f);
        }
        store->removeFromParentAndCleanup(true);
        qx::NotificationCenter::getInstance()->postNotification(Service::kStoreClosedEvent);
        EXPECT_EQ(service()->getStore(), nullptr);
    }
}

// The indicator plays its 32 frames in 1.2 s, shows its first frame again for 2 s and starts over.
TEST_F(GiftInStoreTest, TheIndicatorPlaysItsFramesThenRests) {
    deliver(giftReply("coins", 10));
    openStore(Kind::Coin);
    qx::Sprite* gift = nullptr;
    for (qx::Node* child : service()->getStoreOverlay()->getChildren()) {
        if (!gift) gift = dynamic_cast<qx::Sprite*>(child);
    }
    ASSERT_NE(gift, nullptr);
    ASSERT_EQ(gift->getChildren().size(), 1u);
    auto* indicator = dynamic_cast<qx::Sprite*>(gift->getChildren()[0]);
    ASSERT_NE(indicator, nullptr);
    const auto frame = [](int i) {
        return qx::SpriteFrameCache::getInstance()->spriteFrameByName(Tools::imageNameForUniAssetSizeName(
            "Others/Animations/gift_in_store/coins/gift_in_store_coins_indicator_anim_" + std::to_string(i)));
    };
    // Times in the middle of a frame's 1.2 / 32 s, so that the frame the animation starts on does not matter.
    const double step = Service::kIndicatorAnimationSeconds / Service::kIndicatorFrames;
    const double period = Service::kIndicatorAnimationSeconds + Service::kIndicatorPauseSeconds;
    double elapsed = 0.0;
    for (const auto& [at, shown] : std::vector<std::pair<double, int>>{
             {16.5 * step, 16}, {31.5 * step, 31}, {2.0, 0}, {period + 8.5 * step, 8}}) {
        SCOPED_TRACE(at);
        advanceSeconds(at - elapsed);
        elapsed = at;
        ASSERT_NE(frame(shown), nullptr);
        EXPECT_TRUE(indicator->isFrameDisplayed(frame(shown)));
    }
}

// A gift that comes while a store is open shows in the next store opened; going offline takes it away.
TEST_F(GiftInStoreTest, AGiftDuringAnOpenStoreShowsInTheNextOne) {
    openStore(Kind::Coin)->removeFromParentAndCleanup(true);
    openStore(Kind::VipGem);
    deliver(giftReply("gems", 5));
    EXPECT_EQ(service()->getStore(), nullptr);
    EXPECT_EQ(decoration(), "");

    openStore(Kind::VipGem);
    EXPECT_EQ(decoration(), "gift");
    qx::NotificationCenter::getInstance()->postNotification("INTERNET_OFF_EVENT");
    EXPECT_FALSE(service()->isAvailable());
    EXPECT_EQ(service()->getStoreOverlay(), nullptr);
}

// The stores that post no "STORE_CLOSED" are let go as they leave the screen: held on, a closed store would
// stay alive (and still registered as the open one) until the next store opens.
TEST_F(GiftInStoreTest, AStoreThatLeavesTheScreenIsLetGo) {
    for (Kind kind : {Kind::VipGem, Kind::BlackDiamond, Kind::Coin}) {
        qx::LayerColor* store = openStore(kind);
        ASSERT_EQ(service()->getStore(), store);
        store->removeFromParentAndCleanup(true);
        EXPECT_EQ(service()->getStore(), nullptr);
        advance();
    }
    EXPECT_EQ(VipGemStoreLayer::Instance(), nullptr);
}

// The lobby's buy button of the gift's currency carries the indicator, until the gift goes.
TEST_F(GiftInStoreTest, TheLobbyIndicatorSitsOnTheBuyButtonOfTheCurrency) {
    // The lobby asks when it is built; the server's gift marks it.
    ASSERT_TRUE(startServer());
    server.on(Service::kDataEndpoint, qxtest::LocalGameServer::Reply::json(giftReply("gems", 5)));
    qx::Scene* lobbyScene = StageSelectLayer::scene();
    ASSERT_NE(lobbyScene, nullptr);
    qx::Director::getInstance()->replaceScene(lobbyScene);
    ASSERT_TRUE(advanceUntil([] { return service()->getLobbyIndicator() != nullptr; }));
    StageSelectLayer* lobby = StageSelectLayer::Instance();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(service()->getLobbyIndicator()->getParent(), lobby);
    // A new gift's indicator comes the frame after its animation's frames are decoded on the workers: its
    // showing decodes none of them on the game thread.
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    for (CURRENCY_TYPE currency : {CURRENCY_COINS, CURRENCY_GEMS, CURRENCY_BLACK_DIAMONDS}) {
        SCOPED_TRACE(currency);
        const uint64_t decoded = cache->decodesInPlace();
        deliver(giftReply(Service::getCurrencyNameByType(currency), 5));
        EXPECT_EQ(service()->getLobbyIndicator(), nullptr) << "the last gift's went";
        cache->waitForAsyncLoads();
        advance();
        EXPECT_EQ(cache->decodesInPlace(), decoded) << "the last: " << cache->lastDecodedInPlace();
        qx::Sprite* indicator = service()->getLobbyIndicator();
        ASSERT_NE(indicator, nullptr);
        EXPECT_EQ(indicator->getParent(), lobby);
        EXPECT_EQ(indicator->getPosition(), lobby->getBuyBtnPositionForCurrency(currency));
        EXPECT_FLOAT_EQ(indicator->getScale(), Service::kLobbyIndicatorScale);
        EXPECT_EQ(indicator->getZOrder(), Service::kLobbyIndicatorZOrder);
    }
    deliver("", 404);
    EXPECT_EQ(service()->getLobbyIndicator(), nullptr);
    for (qx::Node* child : lobby->getChildren()) {
        EXPECT_FALSE(dynamic_cast<qx::Sprite*>(child) && child->getScale() == Service::kLobbyIndicatorScale);
    }

    deliver(giftReply("gems", 5));
    advance();
    qx::Director::getInstance()->replaceScene(qx::Scene::create());
    runFrames(3);
    EXPECT_EQ(service()->getLobbyIndicator(), nullptr);
    deliver(giftReply("coins", 5));
    advance();
    EXPECT_EQ(service()->getLobbyIndicator(), nullptr) << "no lobby to mark";
}

// One tap credits the gift (gems and black diamonds whole), stores the collection date in the same commit,
// reports it, and the gift goes once the sprites have arrived; a second tap credits nothing.
TEST_F(GiftInStoreTest, ATapCreditsTheGiftOnceAndReportsIt) {
    ASSERT_TRUE(startServer());
    struct Case {
        const char* currency;
        Kind store;
        double amount;
        double coins;
        int64_t gems;
        int64_t blackDiamonds;
        const char* reportedAmount;
    };
    const std::vector<Case> cases = {
        {"gems", Kind::VipGem, 7.9, kBalance, kGems + 7, kBlackDiamonds, "7.900000"},
        {"coins", Kind::Coin, 2500.5, kBalance + 2500.5, kGems, kBlackDiamonds, "2500.500000"},
        {"blackdiamonds", Kind::BlackDiamond, 3.2, kBalance, kGems, kBlackDiamonds + 3, "3.200000"},
        {"coins", Kind::VipCoin, 100, kBalance + 100, kGems, kBlackDiamonds, "100.000000"},
        {"gems", Kind::Gem, 2, kBalance, kGems + 2, kBlackDiamonds, "2.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currency);
        qxtest::putWallet(kBalance, kGems, kBlackDiamonds);
        server.clearRequests();
        qx::KeyValueStore::getInstance()->removeKey(Service::kCollectDateKey);
        deliver(giftReply(c.currency, c.amount));
        qx::LayerColor* store = openStore(c.store);
        ASSERT_EQ(decoration(), "gift");
        const qx::Vec2 point = collectPoint();
        tap(point);
        tap(point);
        EXPECT_EQ(g_rMyBalance, c.coins);
        EXPECT_EQ(g_rMyGems, c.gems);
        EXPECT_EQ(g_rMyBlackDiamonds, c.blackDiamonds);
        qxtest::expectWalletStored();
        EXPECT_EQ(qx::KeyValueStore::getInstance()->getStringForKey(Service::kCollectDateKey),
                  Rewards::currentDateStr());
        EXPECT_TRUE(service()->isCollected());

        ASSERT_TRUE(advanceUntil([this] { return server.requestCount(Service::kReportEndpoint) >= 1; }));
        const auto reports = server.requestsTo(Service::kReportEndpoint);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].field("currency"), c.currency);
        EXPECT_EQ(reports[0].field("amount"), c.reportedAmount);
        const std::vector<std::string> claimed = reportedEvents(Service::kClaimedEvent);
        ASSERT_EQ(claimed.size(), 1u);
        const nlohmann::json parameters = nlohmann::json::parse(claimed[0]);
        EXPECT_EQ(parameters["collect_amount"], static_cast<int64_t>(c.amount));
        EXPECT_EQ(parameters["currency"], c.currency);
        EXPECT_EQ(parameters["location"], kindName(c.store));

        advanceSeconds(4.0);
        EXPECT_FALSE(service()->isAvailable());
        EXPECT_EQ(service()->getStoreOverlay(), nullptr);
        EXPECT_EQ(g_rMyGems, c.gems);
        store->removeFromParentAndCleanup(true);
    }
}

// The wallet and the date land together or not at all: a store that cannot commit credits nothing and the
// gift waits to be tapped again.
TEST_F(GiftInStoreTest, ACollectionTheStoreCannotCommitCreditsNothing) {
    const std::string claimed = std::string("eventTag: ") + Service::kClaimedEvent;
    deliver(giftReply("coins", 2500));
    openStore(Kind::Coin);
    const std::string before = qx::KeyValueStore::getInstance()->getStringForKey(Service::kCollectDateKey);
    {
        qxtest::FileSizeLimit full(0);
        service()->onGiftCollect(nullptr);
    }
    EXPECT_EQ(g_rMyBalance, kBalance);
    qxtest::expectWalletStored();
    EXPECT_EQ(qx::KeyValueStore::getInstance()->getStringForKey(Service::kCollectDateKey), before);
    EXPECT_FALSE(service()->isCollected());
    EXPECT_EQ(decoration(), "gift");
    EXPECT_EQ(logCount(claimed), 0u) << "nothing reported";

    service()->onGiftCollect(nullptr);
    EXPECT_EQ(g_rMyBalance, kBalance + 2500);
    EXPECT_EQ(logCount(claimed), 1u);
}

// A store that closes while the sprites fly ends the collection: the next store shows no gift to collect
// again, and the lobby's indicator is gone.
TEST_F(GiftInStoreTest, AStoreClosedDuringTheFlightEndsTheCollection) {
    deliver(giftReply("coins", 2500));
    SimpleCoinStoreLayer* store = static_cast<SimpleCoinStoreLayer*>(openStore(Kind::Coin));
    tap(collectPoint());
    EXPECT_EQ(g_rMyBalance, kBalance + 2500);
    store->onClose();
    EXPECT_FALSE(service()->isAvailable());

    openStore(Kind::Coin);
    EXPECT_EQ(decoration(), "");
    service()->onGiftCollect(nullptr);
    advanceSeconds(4.0);
    EXPECT_EQ(g_rMyBalance, kBalance + 2500);
}

}  // namespace
