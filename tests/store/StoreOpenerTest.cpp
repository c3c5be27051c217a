// The store opener as the screens use it: which store it opens for whom, what it does while the device is
// offline or the catalogue has not arrived (the alert, the catalogue asked for again, the failed callback),
// the opened-from source it hands on, and the store it keeps registered for the purchase report.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppServerFixture.h"
#include "base/Director.h"
#include "base/TouchDispatcher.h"
#include "data/AppSettings.h"
#include "data/Values.h"
#include "net/CoinStoreService.h"
#include "nodes/Scene.h"
#include "renderer/TextureCache.h"
#include "store/CoinStoreLayer.h"
#include "store/GemCoinStoreLayer.h"
#include "store/SimpleCoinStoreLayer.h"
#include "store/VipCoinStoreLayer.h"
#include "store/VipGemStoreLayer.h"
#include "support/ScreenPictures.h"
#include "support/StoreProbe.h"

using apptest::AppServerTest;
using qxtest::LocalGameServer;
using qxtest::StoreProbe;

namespace {

// The two catalogue requests that the tests tell apart. Rows of the offline test hold these same
// pointers, so the test can also compare them to find the request that must not be sent.
constexpr const char* kCatalogue = "getcoinstore.php";
constexpr const char* kVipCatalogue = "getvipcoinstore.php";

// A screen that follows the opener's calling pattern: a fresh opener for each store, the closed callback
// removes it, the switch callback opens the other store, the failed callback removes it.
class Screen : public qx::Node {
public:
    // Init runs before autorelease, and the caller gets no reference of its own, so the screen
    // must be added to a parent (SetUp adds it to the scene) before the pool lets it go.
    static Screen* create() {
        auto* screen = new Screen();
        screen->init();
        screen->autorelease();
        return screen;
    }

    // The opener is stored, given its source and attached before it is asked to open, because a
    // failure calls onFailed from inside that call: onFailed reads the source from the opener and
    // then detaches it. The old pointer is overwritten, so an earlier opener must already have
    // been removed; in a switch onClosed has done that before onGems or onCoins runs.
    void openStore(bool gems, const std::string& source) {
        opener = CoinStoreLayer::create();
        opener->setOpenedFromSource(source);
        addChild(opener);
        // The third argument is the callback for the other store: the gem store gets onCoins and
        // the coin store gets onGems, so a press on the tab leads back here with the flag turned
        // round.
        if (gems) {
            opener->openGemsStore(this, callfuncO_selector(Screen::onClosed), callfuncO_selector(Screen::onCoins),
                                  callfuncO_selector(Screen::onFailed));
        } else {
            opener->openCoinsStore(this, callfuncO_selector(Screen::onClosed), callfuncO_selector(Screen::onGems),
                                   callfuncO_selector(Screen::onFailed));
        }
    }
    // Runs for a plain close and as the first half of a switch; only the object passed in tells
    // them apart. Removing the opener takes the store inside it off the screen too.
    void onClosed(qx::Ref* switching) {
        calls.push_back(CoinStoreLayer::isSwitching(switching) ? "closed:switching" : "closed");
        removeOpener();
    }
    // The text records whether an object came along, so a test that expects plain "gems" also
    // checks that the callback was given null.
    void onGems(qx::Ref* object) {
        calls.push_back(object ? "gems:object" : "gems");
        openStore(true, "screen");
    }
    void onCoins(qx::Ref* object) {
        calls.push_back(object ? "coins:object" : "coins");
        openStore(false, "screen");
    }
    // The source is copied first because removeOpener() clears the pointer it is read through.
    // This is how a test can check the source after the opener has gone.
    void onFailed(qx::Ref* object) {
        calls.push_back(object ? "failed:object" : "failed");
        failedSource = opener ? opener->getOpenedFromSource() : "<no opener>";
        removeOpener();
    }
    // Clearing the pointer makes a second call harmless and keeps later code from using an opener
    // that may be freed once it has left its parent.
    void removeOpener() {
        if (opener) opener->removeFromParentAndCleanup(true);
        opener = nullptr;
    }

    // Not an owning reference: the opener is held as a child of this screen, and the pointer is
    // null whenever no opener is up.
    CoinStoreLayer* opener = nullptr;
    std::vector<std::string> calls;
    std::string failedSource;
};

// Puts a Screen into a running scene, with a local server that answers both catalogue requests. A
// test sets the VIP flag, the catalogue flags and the connection first, then opens a store through
// the screen and reads back the screen's calls, the opener and the registered store.
class StoreOpenerTest : public AppServerTest {
protected:
    void SetUp() override {
        AppServerTest::SetUp();
        server.on(kCatalogue, LocalGameServer::Reply::json("{}"));
        server.on(kVipCatalogue, LocalGameServer::Reply::json("{}"));
        scene = runScene();
        screen = Screen::create();
        scene->addChild(screen);
    }
    // The VIP flag is set through a static call and not through this fixture, so it is put back
    // here; otherwise a test that ends as a VIP would choose the store kind for the next one.
    void TearDown() override {
        AppSettings::setIsVIPUnlocked(false);
        AppServerTest::TearDown();
    }

    static CoinStoreService* catalogue() { return CoinStoreService::sharedCoinStoreService(); }

    // The kind of the store inside the opener ("" for none).
    static std::string kindOf(const CoinStoreLayer* opener) {
        StoreLayer* store = StoreProbe::storeOf(opener);
        // The VIP classes are tried first because a VIP coin store is also a SimpleCoinStoreLayer
        // and would be named "coins" by the last test. With no store in the opener the casts all
        // give null and the result is the empty text.
        if (dynamic_cast<VipGemStoreLayer*>(store)) return "VIP gems";
        if (dynamic_cast<GemCoinStoreLayer*>(store)) return "gems";
        if (dynamic_cast<VipCoinStoreLayer*>(store)) return "VIP coins";
        if (dynamic_cast<SimpleCoinStoreLayer*>(store)) return "coins";
        return "";
    }

    // The stand-in Java half has no dialog: the alert is written to the log with its title.
    static std::string alert(const std::string& message) { return "MessageBox: Not Connected - " + message; }

    qx::Scene* scene = nullptr;
    Screen* screen = nullptr;
};

// Each row opens one store from a clean screen. The first four rows cross the VIP flag with the
// gem flag while the ordinary catalogue is loaded; the last two repeat the VIP half without it and
// must open the same stores.
TEST_F(StoreOpenerTest, TheVipLoungeChoosesTheStoreAndTheCatalogueItNeeds) {
    struct Case {
        bool vip;
        bool gems;
        bool catalogueLoaded;
        const char* kind;
    };
    const Case cases[] = {
        {false, false, true, "coins"},
        {false, true, true, "gems"},
        {true, false, true, "VIP coins"},
        {true, true, true, "VIP gems"},
        // A VIP player needs the VIP catalogue only.
        {true, false, false, "VIP coins"},
        {true, true, false, "VIP gems"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.catalogueLoaded ? "" : " without the ordinary catalogue"));
        AppSettings::setIsVIPUnlocked(c.vip);
        catalogue()->setCoinStoreLoaded(c.catalogueLoaded);
        screen->openStore(c.gems, "stage_select");
        advance();  // the plain stores come the frame after their pictures are decoded
        ASSERT_NE(screen->opener, nullptr);
        EXPECT_EQ(kindOf(screen->opener), c.kind);
        EXPECT_EQ(CoinStoreLayer::getRegisteredStore(), StoreProbe::storeOf(screen->opener));
        EXPECT_TRUE(screen->calls.empty());
        // The next row overwrites screen->opener, so this one is removed first, and a frame is run
        // so that its store is gone before another registers.
        screen->removeOpener();
        advance();
    }
}

// Covers the two reasons for not opening, no connection and no catalogue. The message depends on
// the store asked for, while the catalogue fetched again depends only on the VIP flag: the gem row
// still expects the ordinary one.
TEST_F(StoreOpenerTest, OfflineOrWithoutItsCatalogueNothingOpens) {
    struct Case {
        const char* name;
        bool vip;
        bool gems;
        bool catalogueLoaded;
        bool vipCatalogueLoaded;
        bool online;
        const char* message;
        const char* refetched;
    };
    // In the third and fourth rows one catalogue is loaded and the other is not. "VIP coins before
    // the VIP catalogue" has the ordinary one loaded, which shows that it does not stand in for
    // the VIP one.
    const Case cases[] = {
        {"coins offline", false, false, true, true, false, "Please connect to the internet to access the store",
         kCatalogue},
        {"coins before the catalogue", false, false, false, true, true,
         "Please connect to the internet to access the store", kCatalogue},
        {"gems before the catalogue", false, true, false, true, true,
         "Please connect to the internet to access the gem store", kCatalogue},
        {"VIP coins before the VIP catalogue", true, false, true, false, true,
         "Please connect to the internet to access the VIP store", kVipCatalogue},
        {"VIP gems offline", true, true, true, true, false,
         "Please connect to the internet to access the VIP gem store", kVipCatalogue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings::setIsVIPUnlocked(c.vip);
        catalogue()->setCoinStoreLoaded(c.catalogueLoaded);
        catalogue()->setVipCoinStoreLoaded(c.vipCatalogueLoaded);
        connected = c.online;
        server.clearRequests();
        screen->calls.clear();
        // Counted as a difference because the log runs on from row to row and the first two rows
        // expect the same text.
        const size_t alertsBefore = logCount(alert(c.message));

        screen->openStore(c.gems, "stage_select");
        // No frame is run after openStore(): the failure must be reported before the call returns.
        EXPECT_EQ(screen->calls, std::vector<std::string>{"failed"});
        EXPECT_EQ(screen->failedSource, "stage_select") << "no store: the opener's own text";
        EXPECT_EQ(screen->getChildrenCount(), 0u) << "the failed callback removed the opener";
        EXPECT_EQ(CoinStoreLayer::getRegisteredStore(), nullptr);
        EXPECT_EQ(CoinStoreLayer::getPurchaseSource(), "");
        EXPECT_EQ(logCount(alert(c.message)), alertsBefore + 1);
        // The request has to reach the local server before it can be counted, so the requests are
        // settled first. The count starts from zero in each row through clearRequests().
        settle();
        EXPECT_EQ(server.requestCount(c.refetched), 1u) << "the catalogue is asked for again";
        // Compares pointers, not text. That works because each row's refetched field was filled
        // from one of the two constants; a literal typed into a row would break the choice.
        EXPECT_EQ(server.requestCount(c.refetched == kCatalogue ? kVipCatalogue : kCatalogue), 0u);
    }
}

// The mend: an opener nobody would remove takes itself away rather than keep the screen's touches.
TEST_F(StoreOpenerTest, AnOpenerNoScreenWillRemoveRemovesItself) {
    struct Case {
        const char* name;
        bool online;
        bool responder;
        bool failedCallback;
    };
    // Each row leaves out something needed for the opener to be removed from outside. The second
    // row does name a failed callback, but with a null responder there is nobody to call it on.
    const Case cases[] = {
        {"a failure without a failed callback", false, true, false},
        {"a failure without a responder", false, false, true},
        {"a store opened without a responder closes", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connected = c.online;
        // The RefPtr keeps the opener alive after it has left the scene, so that its parent, store
        // and source can still be read at the end of the row.
        qx::RefPtr<CoinStoreLayer> opener(CoinStoreLayer::create());
        opener->setOpenedFromSource("machine");
        scene->addChild(opener.get());
        opener->openCoinsStore(c.responder ? screen : nullptr, callfuncO_selector(Screen::onClosed),
                               callfuncO_selector(Screen::onGems),
                               c.failedCallback ? callfuncO_selector(Screen::onFailed) : nullptr);
        if (c.online) {
            advance();
            auto* store = dynamic_cast<SimpleCoinStoreLayer*>(opener->getStore());
            ASSERT_NE(store, nullptr);
            EXPECT_EQ(opener->getParent(), scene) << "it stays while its store is up";
            // With no responder there is no closed callback to remove the opener, so closing the
            // store must detach the opener as well; the checks below run without another frame.
            store->onClose();
        } else {
            EXPECT_TRUE(logged(alert("Please connect to the internet to access the store")));
        }
        // Holds for the first row too, where the screen is the responder: without a failed
        // callback it hears nothing of the failure.
        EXPECT_TRUE(screen->calls.empty());
        EXPECT_EQ(opener->getParent(), nullptr);
        EXPECT_EQ(opener->getStore(), nullptr);
        EXPECT_EQ(opener->getOpenedFromSource(), "machine");
    }
}

// In the first row the store takes over the opener's text. In the second the two differ: the store
// stays at its own "NO_SOURCE", and the opener reports that text as well, since its getter answers
// for the registered store while there is one.
TEST_F(StoreOpenerTest, TheStoreTakesTheOpenedFromSourceOrKeepsItsOwn) {
    struct Case {
        const char* source;
        const char* storeSource;
    };
    for (const Case& c : {Case{"stage_select", "stage_select"}, Case{"", "NO_SOURCE"}}) {
        SCOPED_TRACE(c.source);
        screen->openStore(false, c.source);
        advance();
        ASSERT_NE(screen->opener, nullptr);
        StoreLayer* store = screen->opener->getStore();
        ASSERT_NE(dynamic_cast<SimpleCoinStoreLayer*>(store), nullptr);
        EXPECT_EQ(store->getParent(), screen->opener);
        EXPECT_EQ(store->getOpenedFromSource(), c.storeSource);
        EXPECT_EQ(screen->opener->getOpenedFromSource(), c.storeSource) << "the registered store's";
        EXPECT_EQ(CoinStoreLayer::getRegisteredStore(), store);
        screen->removeOpener();
        advance();  // the store goes with the frame's autorelease pool
        EXPECT_EQ(CoinStoreLayer::getRegisteredStore(), nullptr) << "the store forgot itself as it went";
    }
}

// The static getter and setter work on whichever store is registered, so writing "COIN_STORE_SALE"
// through the class shows up in the open store. Once the registration is dropped, reads give the
// empty text and writes change nothing, even with the store still on screen.
TEST_F(StoreOpenerTest, ThePurchaseSourceIsTheOpenStoresWhileItIsRegistered) {
    screen->openStore(false, "stage_select");
    advance();
    ASSERT_NE(screen->opener, nullptr);
    auto* store = dynamic_cast<SimpleCoinStoreLayer*>(screen->opener->getStore());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(CoinStoreLayer::getPurchaseSource(), "COIN_STORE");
    CoinStoreLayer::setPurchaseSource("COIN_STORE_SALE");
    EXPECT_EQ(store->getPurchaseSource(), "COIN_STORE_SALE");

    // A later open that fails forgets the store, though it is still up.
    CoinStoreLayer* second = CoinStoreLayer::create();
    second->setOpenedFromSource("machine");
    scene->addChild(second);
    catalogue()->setCoinStoreLoaded(false);
    second->openCoinsStore(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(CoinStoreLayer::getRegisteredStore(), nullptr);
    EXPECT_EQ(CoinStoreLayer::getPurchaseSource(), "");
    CoinStoreLayer::setPurchaseSource("lost");  // no store: kept nowhere
    EXPECT_EQ(store->getPurchaseSource(), "COIN_STORE_SALE");
    EXPECT_EQ(screen->opener->getOpenedFromSource(), "stage_select") << "no store registered: the opener's text";
    // second is a plain pointer, and an opener that fails without a responder leaves its parent by
    // itself. No frame is run between its creation and this line.
    second->removeFromParentAndCleanup(true);
}

// Follows one screen through a plain close and then a switch there and back. A close gives one
// callback; a switch gives two, the closed one first, so that the old opener is gone before the
// screen makes the next.
TEST_F(StoreOpenerTest, TheStoreClosesThroughTheScreenAndSwitchesByIt) {
    screen->openStore(false, "stage_select");
    advance();
    ASSERT_NE(screen->opener, nullptr);
    auto* store = dynamic_cast<SimpleCoinStoreLayer*>(screen->opener->getStore());
    ASSERT_NE(store, nullptr);
    store->onClose();
    EXPECT_EQ(screen->calls, std::vector<std::string>{"closed"});
    EXPECT_EQ(screen->getChildrenCount(), 0u) << "the closed callback removed the opener with the store";
    // The screen lets go of the opener at once, but the store is only gone, and its registration
    // with it, after the frame.
    advance();
    EXPECT_EQ(CoinStoreLayer::getRegisteredStore(), nullptr);

    // The gem tab: the store closes as switching, then the screen opens the gem store with a fresh opener.
    screen->calls.clear();
    screen->openStore(false, "stage_select");
    advance();
    StoreProbe::pressTab(screen->opener);
    advance();
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"closed:switching", "gems"}));
    EXPECT_EQ(kindOf(screen->opener), "gems");
    EXPECT_EQ(screen->getChildrenCount(), 1u) << "one opener: the coin store's went with it";

    // And back by the gem store's coin tab.
    screen->calls.clear();
    StoreProbe::pressTab(screen->opener);
    advance();
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"closed:switching", "coins"}));
    EXPECT_EQ(kindOf(screen->opener), "coins");
}

TEST_F(StoreOpenerTest, TheStoresComeTheFrameAfterTheirPicturesAreDecodedOnTheWorkers) {
    struct Case {
        bool vip;
        bool gems;
        const char* kind;
        std::vector<std::string> pictures;
    };
    // The picture lists come from the store classes themselves, so each row checks a store against
    // its own list.
    const Case cases[] = {{false, false, "coins", SimpleCoinStoreLayer::pictures()},
                          {false, true, "gems", GemCoinStoreLayer::pictures()},
                          {true, false, "VIP coins", VipCoinStoreLayer::pictures()},
                          {true, true, "VIP gems", VipGemStoreLayer::pictures()}};
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    qx::TouchDispatcher* touches = qx::Director::getInstance()->getTouchDispatcher();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        AppSettings::setIsVIPUnlocked(c.vip);
        // Drops textures left from earlier rows or tests. A picture still in the cache would need
        // no decoding, and the count below would stay the same whatever the opener did.
        cache->removeUnusedTextures();
        const uint64_t inPlace = cache->decodesInPlace();
        screen->openStore(c.gems, "stage_select");
        EXPECT_EQ(kindOf(screen->opener), "") << "not in the tap's frame";
        EXPECT_TRUE(touches->isHoldingTouches());
        // A second press meanwhile opens nothing more.
        screen->opener->open(c.gems, screen, callfuncO_selector(Screen::onClosed), nullptr, nullptr);
        advance();
        EXPECT_EQ(kindOf(screen->opener), c.kind);
        // The children are counted because kindOf() names just one store and would not show a
        // second one opened by the extra press.
        size_t stores = 0;
        for (qx::Node* child : screen->opener->getChildren()) stores += dynamic_cast<StoreLayer*>(child) ? 1 : 0;
        EXPECT_EQ(stores, 1u) << "one store";
        EXPECT_FALSE(touches->isHoldingTouches());
        EXPECT_EQ(cache->decodesInPlace(), inPlace) << "nothing decoded on the game thread";
        EXPECT_EQ(qxtest::undeclaredPictures(StoreProbe::storeOf(screen->opener), c.pictures),
                  std::vector<std::string>());
        screen->removeOpener();
        advance();
    }
}

// The switch both ways must cost no decoding on the game thread, for plain and VIP players. The
// count is taken after the first store is up, so it covers the two tab presses alone.
TEST_F(StoreOpenerTest, AStoresTabOpensTheOtherStoreWithoutDecodingOnTheGameThread) {
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    for (bool vip : {false, true}) {
        SCOPED_TRACE(vip ? "VIP" : "plain");
        AppSettings::setIsVIPUnlocked(vip);
        // The second pass starts with the first pass's store still open. It has to go, and a frame
        // has to pass, before its textures count as unused and can be dropped. On the first pass
        // there is no opener and this does nothing.
        screen->removeOpener();
        advance();
        cache->removeUnusedTextures();
        screen->openStore(false, "stage_select");
        advance();
        advance();  // the tab's store decoded ahead on the workers while this one shows
        const uint64_t inPlace = cache->decodesInPlace();
        StoreProbe::pressTab(screen->opener);
        advance();
        EXPECT_EQ(kindOf(screen->opener), vip ? "VIP gems" : "gems");
        StoreProbe::pressTab(screen->opener);
        advance();
        EXPECT_EQ(kindOf(screen->opener), vip ? "VIP coins" : "coins");
        EXPECT_EQ(cache->decodesInPlace(), inPlace) << "nothing decoded on the game thread";
    }
}

// Creating an opener makes it the instance, and the newest one wins. When that one goes, the
// registration does not fall back to the older opener, though first is still held: the next call
// makes a new opener, and repeated calls return that same one.
TEST_F(StoreOpenerTest, TheOpenerCreatedLastIsTheInstance) {
    qx::RefPtr<CoinStoreLayer> first(CoinStoreLayer::create());
    EXPECT_EQ(CoinStoreLayer::Instance(), first.get());
    {
        qx::RefPtr<CoinStoreLayer> second(CoinStoreLayer::create());
        EXPECT_EQ(CoinStoreLayer::Instance(), second.get());
        EXPECT_EQ(second->getOpenedFromSource(), "");
    }
    advance();  // the second opener is gone
    CoinStoreLayer* made = CoinStoreLayer::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, first.get()) << "none registered: a new one is made";
    EXPECT_EQ(CoinStoreLayer::Instance(), made);
}

}  // namespace
