// The adventure map's top bar and bottom menu: the menu unfolding and folding back (a drag folds it too), its
// buttons acting only while it is open, home and lobby leaving for the lobby once the entry is over, the back
// key's exit dialog, the stores opened from the map (switching between coins and gems, failing, the black
// diamonds' own), the counters following the wallet, the level label's scales, the currency flights, and the
// chapter tunes fading into each other.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "AdventureTestMaps.h"
#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeMapInfoScreen.h"
#include "base/Director.h"
#include "collections/DragonEggsFixture.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/ShellGlobals.h"
#include "labels/LabelBMFont.h"
#include "lobby/StageSelectLayer.h"
#include "net/ThemeDownloadManager.h"
#include "nodes/Scene.h"
#include "platform/jni/JniHelper.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "store/BlackDiamondStoreLayer.h"
#include "store/CoinStoreLayer.h"
#include "support/ScreenPictures.h"
#include "support/StoreProbe.h"
#include "tools/Tools.h"

namespace {

using qxtest::StoreProbe;
using Page = StoreProbe::Page;

constexpr const char* kToolsClass = "com/kestrova/quorvex/utils/Tools";

// The tests drive the map through taps on its buttons, found by tag, and read the outcome from
// four places: the map's own getters, the log, the audio record and the recorded JNI calls. Counts
// from the log and the audio run on through a test, so a test takes a count before the step and
// compares the difference.
class AdventureMapMenusTest : public eggstest::DragonEggsFixture {
protected:
    void SetUp() override {
        eggstest::DragonEggsFixture::SetUp();
        adventuretest::markMapTutorialsSeen();
        qx::JniHelper::registerStandIn(kToolsClass, "isConnectedToInternet", "()Z",
                                       [this](const std::vector<qx::JniValue>&) { return qx::JniValue(online); });
        // Room on the device for a machine's package.
        qx::JniHelper::registerStandIn(kToolsClass, "getFreeSpace", "()J", [](const std::vector<qx::JniValue>&) {
            // The J in the signature is a Java long, hence the 64-bit value.
            return qx::JniValue(int64_t{1000000000});
        });
        StoreProbe::cataloguesLoaded();
    }
    void TearDown() override {
        // The VIP setting is kept outside the fixture object, and the store test ends on its VIP
        // case, so it is put back here for the tests that follow.
        AppSettings::setIsVIPUnlocked(false);
        // The download manager is shared and outlives the test. Draining it here covers a test
        // that stopped at a failed assertion with a package still queued.
        ThemeDownloadManager* downloads = ThemeDownloadManager::sharedDownloadManager();
        while (!downloads->isQueueEmpty()) downloads->downloadNextPackage();
        eggstest::DragonEggsFixture::TearDown();
    }

    // The map, entered; idle (its entry turn over) unless asked not to wait.
    AdventureMapLayer* openMap(bool waitForTheEntry = true) {
        // Gives null when the map cannot be made, so callers assert on the result. The scene owns
        // the map afterwards; a test that opens several in turn takes each one off before it opens
        // the next, or moves to a new scene.
        AdventureMapLayer* map = AdventureMapLayer::create();
        if (!map) return nullptr;
        scene->addChild(map);
        // The entry is over after 1.1 s. After 0.1 s the map is on the scene but still busy, which
        // is the state the test of leaving starts from.
        advanceSeconds(waitForTheEntry ? 1.1 : 0.1);
        return map;
    }

    // The buttons are searched in their tap order and the first with the tag is returned, or null
    // when there is none. The cast is unchecked: it relies on the list holding nodes alone.
    static qx::Node* element(AdventureMapLayer* map, int tag) {
        for (qx::Ref* object : *map->getUIElements()) {
            auto* node = static_cast<qx::Node*>(object);
            if (node->getTag() == tag) return node;
        }
        return nullptr;
    }
    // A tap in the middle of the map's button of that tag.
    void tapElement(AdventureMapLayer* map, int tag) {
        // A failed assertion leaves only this helper, not the test that called it; the tag in the
        // message tells which button was missing.
        qx::Node* node = element(map, tag);
        ASSERT_NE(node, nullptr) << tag;
        tapCentreOf(node);
    }
    size_t effects(const std::string& name) const { return played(qx::AudioEventKind::PLAY_EFFECT, name); }
    // The closing bracket belongs to the text searched for, so a tag is matched whole: a search
    // for COIN_STORE_OPEN does not find a longer tag that begins with it.
    static std::string event(const std::string& tag) { return "AnalyticX::sendToAnalytic - [eventTag: " + tag + "]"; }
    // A report of the event carrying that parameter.
    bool reported(const std::string& tag, const std::string& key, const std::string& value) const {
        // The quotes keep values apart: "location":"adventure_map" is not found in a report that
        // says "vip_adventure_map".
        const std::string parameter = "\"" + key + "\":\"" + value + "\"";
        // Tag and parameter must stand on the same line. The whole log is searched, so this tells
        // that such a report was made at some time; logCount tells how many there were.
        for (const std::string& line : logLines()) {
            if (line.find(event(tag)) != std::string::npos && line.find(parameter) != std::string::npos) return true;
        }
        return false;
    }
    // The factor the map's label scales are expected to carry: whole on high-resolution devices,
    // half on the others.
    static float resolution() { return Tools::isHighRes() ? 1.f : 0.5f; }

    bool online = true;
};

// ---- the bottom menu ----

TEST_F(AdventureMapMenusTest, TheMenuUnfoldsFoldsBackAndADragFoldsItToo) {
    AdventureMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    qx::Node* menu = element(map, AdventureMapLayer::kMenuButtonTag);
    qx::Node* lobby = element(map, AdventureMapLayer::kLobbyButtonTag);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(lobby, nullptr);
    // The buttons the player taps, in the order they are tried.
    const int order[] = {AdventureMapLayer::kMenuButtonTag,
                         AdventureMapLayer::kLobbyButtonTag,
                         AdventureMapLayer::kBuyButtonTag,
                         AdventureMapLayer::kConnectButtonTag,
                         AdventureMapLayer::kInfoButtonTag,
                         AdventureMapLayer::kMoreCoinsButtonTag,
                         AdventureMapLayer::kMoreGemsButtonTag,
                         AdventureMapLayer::kHomeButtonTag,
                         AdventureMapLayer::kMoreBlackDiamondsButtonTag};
    // The count is asserted before the loop, which fetches the buttons by index.
    ASSERT_EQ(map->getUIElements()->count(), std::size(order));
    for (size_t i = 0; i < std::size(order); ++i) {
        EXPECT_EQ(static_cast<qx::Node*>(map->getUIElements()->objectAtIndex(i))->getTag(), order[i]) << i;
    }
    const qx::Size button = menu->getContentSize();
    // The place of the folded lobby button, worked out from the menu button's size. It is checked
    // before the menu unfolds and again after it has folded back.
    const qx::Vec2 home(button.width * 0.2f, button.height * 1.13f);
    auto* lobbySprite = static_cast<qx::Sprite*>(lobby);
    EXPECT_FALSE(map->isMenuOpen());
    EXPECT_TRUE(map->isMenuIdle());
    EXPECT_EQ(lobbySprite->getOpacity(), 0);
    EXPECT_FLOAT_EQ(lobby->getScale(), 0.6f);
    EXPECT_NEAR(lobby->getPosition().distance(home), 0.f, 0.01f);
    qx::Node* arrow = menu->getChildByTag(0);
    ASSERT_NE(arrow, nullptr) << "the up arrow";
    EXPECT_NEAR(arrow->getPosition().distance(qx::Vec2(button.width * 0.25f, button.height * 0.25f)), 0.f, 0.01f);

    // The hidden lobby button does nothing while the menu is closed.
    tapElement(map, AdventureMapLayer::kLobbyButtonTag);
    // A lobby tap that is accepted turns the map's touches off at once and changes the scene
    // within a second. Touches still on and the map still on its scene show that this one was
    // ignored.
    advanceSeconds(0.5);
    EXPECT_TRUE(map->isMapTouchEnabled());
    EXPECT_EQ(map->getParent(), scene);

    const size_t opens = effects("adventure_map_ui_menu_opens.mp3");
    tapElement(map, AdventureMapLayer::kMenuButtonTag);
    EXPECT_FALSE(map->isMenuIdle());
    EXPECT_EQ(effects("adventure_map_ui_menu_opens.mp3"), opens + 1);
    // A second tap while it unfolds is lost.
    tapElement(map, AdventureMapLayer::kMenuButtonTag);
    // The two waits close in on the end of the unfolding: not open after 0.3 s, open after 0.45 s.
    // The other tests wait those 0.45 s before they tap a button inside the menu.
    advanceSeconds(0.3);
    EXPECT_FALSE(map->isMenuOpen()) << "open only when the unfolding is over";
    advanceSeconds(0.15);
    EXPECT_TRUE(map->isMenuOpen());
    EXPECT_TRUE(map->isMenuIdle());
    EXPECT_EQ(lobbySprite->getOpacity(), 255);
    EXPECT_FLOAT_EQ(lobby->getScale(), 1.f);
    qx::Node* background = map->getMenuBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_FLOAT_EQ(background->getScale(), 1.f);
    // The content size does not change with the node's scale, so the unfolded lobby button's place
    // can be worked out from it as fractions of the background.
    const qx::Size opened = background->getContentSize();
    EXPECT_NEAR(lobby->getPosition().distance(qx::Vec2(opened.width * 0.12f, opened.height * 0.785f)), 0.f, 0.01f);
    // The arrow is looked up again rather than reused, since the one found before the unfolding
    // need not be the node shown now.
    arrow = menu->getChildByTag(0);
    ASSERT_NE(arrow, nullptr) << "the down arrow";
    EXPECT_NEAR(arrow->getPosition().distance(qx::Vec2(button.width * 0.35f, button.height * 0.35f)), 0.f, 0.01f);

    // A drag across the map folds it.
    const size_t closes = effects("adventure_map_ui_menu_closes.mp3");
    // Two moves of 100 points each take the finger 200 points to the left. The menu is already
    // folding when the finger lifts; the drag need not start on a button.
    touchBegan({800, 320});
    touchMoved({700, 320});
    touchMoved({600, 320});
    touchEnded({600, 320});
    EXPECT_FALSE(map->isMenuIdle());
    EXPECT_EQ(effects("adventure_map_ui_menu_closes.mp3"), closes + 1);
    // Folding is the shorter of the two: it is over within 0.35 s, while the unfolding was still
    // going after 0.3 s and is given 0.45 s.
    advanceSeconds(0.35);
    EXPECT_FALSE(map->isMenuOpen());
    EXPECT_TRUE(map->isMenuIdle());
    EXPECT_EQ(lobbySprite->getOpacity(), 0);
    EXPECT_FLOAT_EQ(lobby->getScale(), 0.6f);
    EXPECT_NEAR(lobby->getPosition().distance(home), 0.f, 0.01f);
    EXPECT_FLOAT_EQ(background->getScale(), 0.f);
}

// While a machine's package is queued the connect button is grey and does nothing; otherwise it logs in (when
// not connected) and the menu folds.
TEST_F(AdventureMapMenusTest, TheConnectButtonWaitsForTheQueuedDownloads) {
    const struct {
        const char* name;
        bool queued;
    } cases[] = {{"a download queued", true}, {"nothing queued", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdventureMapLayer* map = openMap();
        ASSERT_NE(map, nullptr);
        // The package is queued before the menu unfolds, so the button's state is read with the
        // queue already filled.
        if (c.queued) ThemeDownloadManager::sharedDownloadManager()->downloadSinglePackage("street_racer");
        ASSERT_EQ(ThemeDownloadManager::sharedDownloadManager()->isQueueEmpty(), !c.queued);
        tapElement(map, AdventureMapLayer::kMenuButtonTag);
        advanceSeconds(0.45);
        ASSERT_TRUE(map->isMenuOpen());
        auto* connect = static_cast<qx::Sprite*>(element(map, AdventureMapLayer::kConnectButtonTag));
        ASSERT_NE(connect, nullptr);
        EXPECT_EQ(map->isConnectEnabled(), !c.queued);
        // One channel is enough to tell grey (128) from the untinted button (255).
        EXPECT_EQ(connect->getColor().r, c.queued ? 128 : 255);
        const size_t touches = effects("adventure_map_sound_touch_UI.mp3");
        tapElement(map, AdventureMapLayer::kConnectButtonTag);
        advanceSeconds(0.35);
        // An accepted tap folds the menu within these 0.35 s, so a menu that is still open means
        // the tap was refused. The missing touch sound says the same.
        EXPECT_EQ(map->isMenuOpen(), c.queued);
        EXPECT_EQ(effects("adventure_map_sound_touch_UI.mp3"), touches + (c.queued ? 0 : 1));
        map->removeFromParentAndCleanup(true);
        // The second case asserts an empty queue, so the first must not leave its package behind.
        ThemeDownloadManager* downloads = ThemeDownloadManager::sharedDownloadManager();
        while (!downloads->isQueueEmpty()) downloads->downloadNextPackage();
    }
}

// The help opens the frame after its pictures are decoded on the workers: neither its opening nor a turn to any
// of its pages decodes a picture on the game thread, and it declares every picture its opening shows.
TEST_F(AdventureMapMenusTest, TheInfoButtonOpensTheMapsHelpOverTheMap) {
    AdventureMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    // Counted before the tap, so that the help screen can be recognised as the one child more.
    const size_t children = map->getChildrenCount();
    tapElement(map, AdventureMapLayer::kMenuButtonTag);
    advanceSeconds(0.45);
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    // Pictures left in the cache by earlier steps would hide a decode on the game thread, so those
    // not in use are dropped before the count is taken.
    cache->removeUnusedTextures();
    const uint64_t decodes = cache->decodesInPlace();
    tapElement(map, AdventureMapLayer::kInfoButtonTag);
    EXPECT_TRUE(logged(event("MAP_INFO_PRESS")));
    advance();
    ASSERT_EQ(map->getChildrenCount(), children + 1);
    EXPECT_EQ(map->getChildren().back()->getZOrder(), AdventureMapLayer::kInfoScreenZOrder);
    auto* info = dynamic_cast<AdventureModeMapInfoScreen*>(map->getChildren().back());
    ASSERT_NE(info, nullptr);
    // Comparing with an empty list rather than checking for emptiness makes a failure print the
    // names of the pictures that were not declared.
    EXPECT_EQ(qxtest::undeclaredPictures(info, AdventureModeMapInfoScreen::pictures()), std::vector<std::string>());
    // The workers finish between frames on the host.
    cache->waitForAsyncLoads();
    // The order matters: the loads are finished, one frame runs with them, and only then are
    // unused textures dropped. A page picture that nothing holds would be dropped here, and
    // turning to its page would raise the decode count.
    advance();
    cache->removeUnusedTextures();
    for (int page = 1; page < info->getPageCount(); ++page) {
        info->setPage(page);
        advance();
    }
    EXPECT_EQ(info->getCurrentPage(), info->getPageCount() - 1);
    // The count was taken before the button was tapped, so this one comparison covers the opening
    // and the turn to each page.
    EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
}

// ---- leaving ----

TEST_F(AdventureMapMenusTest, HomeAndTheMenusLobbyGoToTheLobbyOnceTheEntryIsOver) {
    const struct {
        const char* name;
        bool throughTheMenu;
    } cases[] = {{"home", false}, {"the menu's lobby", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdventureMapLayer* map = openMap(false);
        ASSERT_NE(map, nullptr);
        // The refusals below mean something only while the entry is running, so this is asserted
        // first.
        ASSERT_TRUE(map->isBusy());
        if (c.throughTheMenu) {
            // The menu works during the entry. With the 0.1 s of the opening, about 0.55 s have
            // passed when it is open, well short of the 1.1 s the entry takes, so the lobby tap
            // that follows is refused because of the entry and not because of a closed menu.
            tapElement(map, AdventureMapLayer::kMenuButtonTag);
            advanceSeconds(0.45);
            ASSERT_TRUE(map->isMenuOpen());
        }
        const int button = c.throughTheMenu ? AdventureMapLayer::kLobbyButtonTag : AdventureMapLayer::kHomeButtonTag;
        // During the entry the button does nothing.
        tapElement(map, button);
        EXPECT_TRUE(map->isMapTouchEnabled());
        // Besides ending the entry, the wait shows that the refused tap was not kept for later:
        // the same scene is still running.
        advanceSeconds(1.1);
        ASSERT_FALSE(map->isBusy());
        EXPECT_EQ(qx::Director::getInstance()->getRunningScene(), scene);
        ASSERT_TRUE(AdventureModeChallengeManager::sharedManager()->isUserCurrentlyInMap());

        const size_t touches = effects("adventure_map_sound_touch_UI.mp3");
        tapElement(map, button);
        // Touches go off with the tap itself, before the scene changes.
        EXPECT_FALSE(map->isMapTouchEnabled());
        EXPECT_EQ(effects("adventure_map_sound_touch_UI.mp3"), touches + 1);
        advanceSeconds(1.0);
        EXPECT_FALSE(AdventureModeChallengeManager::sharedManager()->isUserCurrentlyInMap());
        qx::Scene* running = qx::Director::getInstance()->getRunningScene();
        ASSERT_NE(running, scene);
        bool lobby = false;
        // The lobby layer may be any child of the new scene; once it is found, the remaining
        // children are not cast.
        for (qx::Node* child : running->getChildren()) lobby = lobby || dynamic_cast<StageSelectLayer*>(child);
        EXPECT_TRUE(lobby);
        // The lobby's scene has replaced the fixture's, so the next case needs a new running scene
        // to put its map on. The map is not taken off by hand here, as it belongs to the scene
        // that was left.
        scene = runScene();
        advance();
    }
}

TEST_F(AdventureMapMenusTest, TheBackKeyAsksTheDeviceWhetherToLeaveTheGame) {
    AdventureMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    pressBack();
    advanceSeconds(1.0);
    // The calls are counted, not just looked for, so that one press asking twice would fail. No
    // answer comes from the device, and until one does the map must stay.
    size_t dialogs = 0;
    for (const qx::JniCall& call : jniCalls()) dialogs += call.methodName == "showBackDialog" ? 1 : 0;
    EXPECT_EQ(dialogs, 1u);
    EXPECT_EQ(qx::Director::getInstance()->getRunningScene(), scene) << "the map stays";
    EXPECT_EQ(map->getParent(), scene);
}

// ---- the stores ----

TEST_F(AdventureMapMenusTest, TheStoresOpenOverTheMapSwitchAndClose) {
    const struct {
        const char* name;
        int button;
        bool throughTheMenu;
        Page page;
        bool vip;
    } cases[] = {
        {"coins +", AdventureMapLayer::kMoreCoinsButtonTag, false, Page::COINS, false},
        {"gems +", AdventureMapLayer::kMoreGemsButtonTag, false, Page::GEMS, false},
        {"the menu's buy", AdventureMapLayer::kBuyButtonTag, true, Page::COINS, false},
        {"coins + of a VIP", AdventureMapLayer::kMoreCoinsButtonTag, false, Page::COINS, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each case, before the map is made, so that no case depends on the one before it.
        AppSettings::setIsVIPUnlocked(c.vip);
        AdventureMapLayer* map = openMap();
        ASSERT_NE(map, nullptr);
        if (c.throughTheMenu) {
            tapElement(map, AdventureMapLayer::kMenuButtonTag);
            advanceSeconds(0.45);
        }
        const size_t opened = logCount(event("COIN_STORE_OPEN"));
        // Cleared so that the 4 expected below can only have been set by this opening.
        g_nPageState = 0;
        tapElement(map, c.button);
        // The store is there straight after the tap, with no frame in between.
        CoinStoreLayer* store = map->getCoinStore();
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(map->isCoinStoreOpen());
        EXPECT_EQ(StoreProbe::pageOf(store), c.page);
        EXPECT_EQ(store->getParent(), map);
        EXPECT_EQ(store->getZOrder(), AdventureMapLayer::kStoreZOrder);
        EXPECT_EQ(store->getOpenedFromSource(), "adventure_map");
        qx::Node* shadow = map->getStoreShadow();
        ASSERT_NE(shadow, nullptr);
        EXPECT_EQ(shadow->getParent(), map);
        EXPECT_EQ(shadow->getZOrder(), AdventureMapLayer::kStoreShadowZOrder);
        EXPECT_FLOAT_EQ(shadow->getPositionX(), 0.f);
        EXPECT_FALSE(map->isMapTouchEnabled());
        EXPECT_EQ(g_nPageState, 4);
        EXPECT_EQ(logCount(event("COIN_STORE_OPEN")), opened + 1);
        // Being a VIP changes only the location in the report; the source the store itself holds
        // stays "adventure_map" in each case.
        EXPECT_TRUE(reported("COIN_STORE_OPEN", "location", c.vip ? "vip_adventure_map" : "adventure_map"));
        // A second opening while it is up does nothing.
        map->dispCoinStoreLayer();
        EXPECT_EQ(map->getCoinStore(), store);
        EXPECT_EQ(logCount(event("COIN_STORE_OPEN")), opened + 1);

        // Its tab: the other store under the same shadow.
        store->retain();
        // Pressing the tab makes the map let go of the store. The reference taken above keeps the
        // object alive so that its parent can still be read, and it is given back straight after.
        StoreProbe::pressTab(store);
        EXPECT_EQ(store->getParent(), nullptr);
        store->release();
        advance();  // the other store comes the frame after its pictures are decoded
        // An assertion, since the exit press below uses the pointer.
        ASSERT_NE(map->getCoinStore(), nullptr);
        EXPECT_EQ(StoreProbe::pageOf(map->getCoinStore()), c.page == Page::COINS ? Page::GEMS : Page::COINS);
        // The shadow is the same node as before the switch, and the map's touches stay off
        // throughout, so nothing beneath can be tapped between the two stores.
        EXPECT_EQ(map->getStoreShadow(), shadow);
        EXPECT_FALSE(map->isMapTouchEnabled());

        StoreProbe::pressExit(map->getCoinStore());
        EXPECT_EQ(map->getCoinStore(), nullptr);
        EXPECT_EQ(map->getStoreShadow(), nullptr);
        EXPECT_FALSE(map->isCoinStoreOpen());
        EXPECT_TRUE(map->isMapTouchEnabled());
        EXPECT_TRUE(logged("Adventure map removed coin store"));
        // The getter alone would miss a store that was forgotten but left on the map, so the
        // children are searched as well; this covers the first store and the one that took its
        // place.
        for (qx::Node* child : map->getChildren()) EXPECT_EQ(dynamic_cast<CoinStoreLayer*>(child), nullptr);
        map->removeFromParentAndCleanup(true);
        advance();
    }
}

TEST_F(AdventureMapMenusTest, AStoreThatCannotOpenGivesTheMapBack) {
    const struct {
        const char* name;
        int button;
        const char* currency;
    } cases[] = {
        {"coins +", AdventureMapLayer::kMoreCoinsButtonTag, "coins"},
        {"gems +", AdventureMapLayer::kMoreGemsButtonTag, "gems"},
        {"black diamonds +", AdventureMapLayer::kMoreBlackDiamondsButtonTag, "black_diamond"},
    };
    online = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdventureMapLayer* map = openMap();
        ASSERT_NE(map, nullptr);
        const size_t failed = logCount(event("COIN_STORE_FAILED_TO_OPEN"));
        tapElement(map, c.button);
        advanceSeconds(0.2);
        EXPECT_EQ(logCount(event("COIN_STORE_FAILED_TO_OPEN")), failed + 1);
        EXPECT_TRUE(reported("COIN_STORE_FAILED_TO_OPEN", "currency", c.currency));
        EXPECT_TRUE(reported("COIN_STORE_FAILED_TO_OPEN", "location", "adventure_map"));
        // Both kinds of store are checked in each case, along with the shadow and the touches: a
        // failed opening must leave no half of itself behind, or the map would stay covered or
        // deaf.
        EXPECT_EQ(map->getCoinStore(), nullptr);
        EXPECT_EQ(map->getBlackDiamondStore(), nullptr);
        EXPECT_EQ(map->getStoreShadow(), nullptr);
        EXPECT_FALSE(map->isCoinStoreOpen());
        EXPECT_FALSE(map->isBlackDiamondStoreOpen());
        EXPECT_TRUE(map->isMapTouchEnabled());
        map->removeFromParentAndCleanup(true);
        advance();
    }
}

TEST_F(AdventureMapMenusTest, TheBlackDiamondStoreOpensOnceAndCloses) {
    AdventureMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    tapElement(map, AdventureMapLayer::kMoreBlackDiamondsButtonTag);
    BlackDiamondStoreLayer* store = map->getBlackDiamondStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getParent(), map);
    EXPECT_EQ(store->getZOrder(), AdventureMapLayer::kStoreZOrder);
    EXPECT_FLOAT_EQ(store->getScale(), 0.95f);
    EXPECT_EQ(store->getOpenedFromSource(), "adventure_map");
    ASSERT_NE(map->getStoreShadow(), nullptr);
    EXPECT_EQ(map->getStoreShadow()->getZOrder(), AdventureMapLayer::kStoreShadowZOrder);
    EXPECT_FALSE(map->isMapTouchEnabled());
    EXPECT_TRUE(reported("BLACK_DIAMOND_STORE_OPEN", "location", "adventure_map"));
    map->dispBlackDiamondStore();
    EXPECT_EQ(map->getBlackDiamondStore(), store);
    // This test opens a single map and a single store, so the total can be compared with one
    // directly. The second call must add no report.
    EXPECT_EQ(logCount(event("BLACK_DIAMOND_STORE_OPEN")), 1u);
    advanceSeconds(0.5);
    store->onClose();
    // The map has dropped the store and its shadow by the time onClose returns; no frame is run in
    // between.
    EXPECT_EQ(map->getBlackDiamondStore(), nullptr);
    EXPECT_EQ(map->getStoreShadow(), nullptr);
    EXPECT_FALSE(map->isBlackDiamondStoreOpen());
    EXPECT_TRUE(map->isMapTouchEnabled());
    EXPECT_TRUE(logged("Adventure map removed black diamond store"));
}

// ---- the counters ----

TEST_F(AdventureMapMenusTest, TheCountersFollowTheWallet) {
    AdventureMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    // A newly opened map shows the wallet as it is, without counting up from zero.
    EXPECT_DOUBLE_EQ(map->getShownBalance(), kBalance);
    EXPECT_DOUBLE_EQ(map->getShownGems(), static_cast<double>(kGems));
    EXPECT_DOUBLE_EQ(map->getShownBlackDiamonds(), static_cast<double>(kBlackDiamonds));
    EXPECT_EQ(map->getShownLevel(), kLevel);
    ASSERT_NE(map->getBalanceLabel(), nullptr);
    EXPECT_EQ(map->getBalanceLabel()->getString(), "100,000");

    // 3000 coins more: a thirtieth of what is left each frame, the last step below a hundredth jumps there.
    qxtest::putWallet(kBalance + 3000.0, kGems - 10, kBlackDiamonds + 60);
    // 3000 coins are missing, so the first frame adds 3000 / 30 = 100 and the label reads 100,100.
    // The next adds 2900 / 30, about 96.67, which has no exact binary form and is therefore
    // compared with a tolerance.
    advance();
    EXPECT_DOUBLE_EQ(map->getShownBalance(), kBalance + 100.0);
    EXPECT_EQ(map->getBalanceLabel()->getString(), "100,100");
    advance();
    EXPECT_NEAR(map->getShownBalance(), kBalance + 100.0 + 2900.0 / 30.0, 1e-6);
    // Ten gems down: one a frame.
    for (int frame = 2; frame < 9; ++frame) advance();
    // Two frames passed above and the loop ran seven more (2 to 8), so nine frames have taken nine
    // gems; the tenth frame takes the last.
    EXPECT_DOUBLE_EQ(map->getShownGems(), static_cast<double>(kGems - 9));
    advance();
    EXPECT_DOUBLE_EQ(map->getShownGems(), static_cast<double>(kGems - 10));
    EXPECT_EQ(map->getGemsLabel()->getString(), "40");
    // Ten frames have been run by now. The limit of 1000 ends the loop if the counter never
    // arrives. What is left shrinks by a thirtieth a frame, and the step falls below 0.01 once
    // less than 0.3 coins are missing, after roughly 270 frames.
    int frames = 10;
    while (map->getShownBalance() != g_rMyBalance && frames < 1000) {
        advance();
        ++frames;
    }
    EXPECT_DOUBLE_EQ(map->getShownBalance(), kBalance + 3000.0);
    EXPECT_GT(frames, 100) << "counted, not jumped";
    EXPECT_DOUBLE_EQ(map->getShownBlackDiamonds(), static_cast<double>(kBlackDiamonds + 60));
    EXPECT_EQ(map->getBalanceLabel()->getString(), "103,000");
    EXPECT_EQ(map->getBlackDiamondsLabel()->getString(), "160");

    // The level: one a frame, up and down.
    g_nLevel = kLevel + 2;
    advance();
    EXPECT_EQ(map->getShownLevel(), kLevel + 1);
    advance();
    EXPECT_EQ(map->getShownLevel(), kLevel + 2);
    EXPECT_EQ(map->getLevelLabel()->getString(), "12");
    g_nLevel = kLevel;
    // Two levels down need two frames; the third shows that the counter stops there.
    runFrames(3);
    EXPECT_EQ(map->getShownLevel(), kLevel) << "a level that went down is reached, not passed for ever";
}

TEST_F(AdventureMapMenusTest, TheLevelLabelShrinksWithItsDigits) {
    const struct {
        int level;
        // The levels lie on both sides of each change in the number of digits: 99 and 100, 999 and
        // 1000, 9999 and 10000.
        float factor;
    } cases[] = {{99, 0.8f}, {100, 0.75f}, {999, 0.75f}, {1000, 0.55f}, {9999, 0.55f}, {10000, 0.35f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Set before the map is made, so the label starts at this level and there is no counting
        // to wait for.
        g_nLevel = c.level;
        AdventureMapLayer* map = openMap(false);
        ASSERT_NE(map, nullptr);
        ASSERT_NE(map->getLevelLabel(), nullptr);
        EXPECT_EQ(map->getLevelLabel()->getString(), std::to_string(c.level));
        // On a low-resolution device level 1000 is expected at 0.5 * 0.55 = 0.275.
        EXPECT_FLOAT_EQ(map->getLevelLabel()->getScale(), resolution() * c.factor);
        map->removeFromParentAndCleanup(true);
        advance();
    }
}

// Each currency asked for flies twenty pieces to its label; the selector is called on the map as each lands.
TEST_F(AdventureMapMenusTest, CurrencyFliesToItsLabels) {
    AdventureMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    const size_t touches = effects("adventure_map_sound_touch_UI.mp3");
    // The selector plays the touch sound, which makes the landings countable. Two of the three
    // currencies are asked for, so 2 * 20 = 40 sounds are expected.
    map->shootCurrencyToBalanceFromPosition(
        qx::Vec2(800, 300), callfunc_selector(AdventureMapLayer::playSoundUIMenuItemTouched), true, false, true);
    advanceSeconds(6.0);
    EXPECT_EQ(effects("adventure_map_sound_touch_UI.mp3"), touches + 40);
}

// ---- the tunes ----

TEST_F(AdventureMapMenusTest, AChapterTuneFadesOutBeforeTheNextFadesIn) {
    AdventureMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    // Lets the first tune's own volume changes finish, so that they do not fall among the events
    // examined after the mark.
    advanceSeconds(2.0);
    ASSERT_EQ(map->getTuneChapter(), 0);
    const std::string first = "adventure_map_background_sound_for_chapter_0.mp3";
    const std::string second = "adventure_map_background_sound_for_chapter_1.mp3";
    EXPECT_EQ(played(qx::AudioEventKind::PLAY_MUSIC, first), 1u) << "the first tune comes at once";
    const size_t mark = audioRecord().size();
    map->playBackgroundTuneForChapter(1);
    // The chapter changes with the call, although its tune is heard only after the old one has
    // faded.
    EXPECT_EQ(map->getTuneChapter(), 1);
    // The waits lie on both sides of the 0.7 s fade: nothing new after 0.65 s, the next tune after
    // 0.75 s.
    advanceSeconds(0.65);
    EXPECT_EQ(played(qx::AudioEventKind::PLAY_MUSIC, second), 0u);
    advanceSeconds(0.1);
    ASSERT_EQ(played(qx::AudioEventKind::PLAY_MUSIC, second), 1u);
    advanceSeconds(2.0);
    // Fading out (falling volumes), then the stop, the next tune and its fade in from silence.
    const std::vector<qx::AudioEvent>& record = audioRecord();
    // Zero stands for "not met yet". It cannot be a real position here, because the first tune is
    // already in the record and the mark is therefore above zero. The stop kept is the last one
    // before the new tune begins.
    size_t play = 0, stop = 0;
    for (size_t i = mark; i < record.size(); ++i) {
        if (record[i].kind == qx::AudioEventKind::PLAY_MUSIC) play = i;
        if (record[i].kind == qx::AudioEventKind::STOP_MUSIC && play == 0) stop = i;
    }
    ASSERT_GT(stop, mark);
    ASSERT_GT(play, stop);
    // Both start outside the range of volumes, 0 to 1, so the first event on each side counts as a
    // step whatever its volume. More than one step therefore asks for at least one real fall and
    // one real rise.
    float before = 2.f, after = -1.f;
    size_t fallingSteps = 0, risingSteps = 0;
    for (size_t i = mark; i < record.size(); ++i) {
        if (record[i].kind != qx::AudioEventKind::MUSIC_VOLUME) continue;
        if (i < stop) {
            fallingSteps += record[i].volume < before ? 1 : 0;
            before = record[i].volume;
        } else if (i > play) {
            risingSteps += record[i].volume > after ? 1 : 0;
            after = record[i].volume;
        }
    }
    EXPECT_GT(fallingSteps, 1u);
    EXPECT_GT(risingSteps, 1u);

    // A change overtaken by the next plays only the last; a stop cancels what is on its way.
    map->playBackgroundTuneForChapter(2);
    // 0.3 s is still inside the fade-out, so chapter 2's tune has not begun when chapter 3 is
    // asked for.
    advanceSeconds(0.3);
    map->playBackgroundTuneForChapter(3);
    advanceSeconds(1.0);
    EXPECT_EQ(played(qx::AudioEventKind::PLAY_MUSIC, "adventure_map_background_sound_for_chapter_2.mp3"), 0u);
    EXPECT_EQ(played(qx::AudioEventKind::PLAY_MUSIC, "adventure_map_background_sound_for_chapter_3.mp3"), 1u);
    map->playBackgroundTuneForChapter(4);
    map->stopSoundBackgroundMusic();
    // -1 means that no chapter's tune is on or on its way. The second that follows is longer than
    // a fade, so a change that was still pending would be heard.
    EXPECT_EQ(map->getTuneChapter(), -1);
    advanceSeconds(1.0);
    EXPECT_EQ(played(qx::AudioEventKind::PLAY_MUSIC, "adventure_map_background_sound_for_chapter_4.mp3"), 0u);

    // No tune below the first chapter nor at the end of the world.
    for (int chapter : {-1, map->getChapterCount() - 1}) {
        // The last of the map's chapters is the end of the world, which has no tune by number.
        // Both calls must leave the -1 that the stop above has set.
        map->playBackgroundTuneForChapter(chapter);
        EXPECT_EQ(map->getTuneChapter(), -1) << chapter;
    }
    // The tune for the end of the world has a call of its own. With no other tune to fade out it
    // starts at once, so it is counted without running a frame.
    map->playUnderConstructionTune();
    EXPECT_EQ(
        played(qx::AudioEventKind::PLAY_MUSIC, "adventure_map_background_sound_for_chapter_under_construction.mp3"),
        1u);
}

}  // namespace
