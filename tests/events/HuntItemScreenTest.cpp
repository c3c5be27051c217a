// A hunt's item on a screen, run as one typed suite over the three hunts: the hop cycle from each of the four
// start points on the engine clock (where it starts, rests and lands, the egg's lean, the cycle's length with
// its two draws), and the tap: offline only alerting, online paying once at the press (stored with the
// collected record), the effect and the one report, and the item not coming back after a restart. Then the
// lobby as the player meets it: the event strip and prompt, and the egg hopping in to be tapped.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/WallClock.h"
#include "bonus/FeaturePackage.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "events/EasterEgg2018Manager.h"
#include "events/EasterEgg2018Service.h"
#include "events/Halloween2018Manager.h"
#include "events/Halloween2018Service.h"
#include "events/WorldCup2018Manager.h"
#include "events/WorldCup2018Service.h"
#include "labels/LabelBMFont.h"
#include "lobby/LobbyFixture.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "renderer/TextureCache.h"
#include "support/FileSizeLimit.h"
#include "support/LocalGameServer.h"
#include "support/WorkerWait.h"
#include "tools/BalanceTool.h"
#include "tools/RandomSource.h"
#include "tools/SpecialTimedEvent.h"
#include "tools/SpecialTimedEventManager.h"
#include "tools/SpecialTimedEventPromptLayer.h"
#include "tools/Tools.h"

namespace {

struct EasterHunt {
    using Manager = EasterEgg2018Manager;
    using Service = EasterEgg2018Service;
    using Record = EasterEgg2018;
    static constexpr bool kRolls = false;
    static constexpr const char* kFolder = "Easter_2018";
    static void place(Manager* m, Record* item, int position, qx::Node* parent, int z) {
        m->placeEgg(item, static_cast<Manager::EASTER_2018_POSITION>(position), parent, z);
    }
};
struct HalloweenHunt {
    using Manager = Halloween2018Manager;
    using Service = Halloween2018Service;
    using Record = Halloween2018Pumpkin;
    static constexpr bool kRolls = false;
    static constexpr const char* kFolder = "Halloween_2018";
    static void place(Manager* m, Record* item, int position, qx::Node* parent, int z) {
        m->placePumpkin(item, static_cast<Manager::HALLOWEEN_2018_POSITION>(position), parent, z);
    }
};
struct WorldCupHunt {
    using Manager = WorldCup2018Manager;
    using Service = WorldCup2018Service;
    using Record = WorldCup2018Ball;
    static constexpr bool kRolls = true;
    static constexpr const char* kFolder = "World_cup_2018";
    static void place(Manager* m, Record* item, int position, qx::Node* parent, int z) {
        m->placeBall(item, static_cast<Manager::WORLD_CUP_2018_POSITION>(position), parent, z);
    }
};

constexpr const char* kTools = "com/kestrova/quorvex/utils/Tools";
constexpr float kW = 1136.f;
constexpr float kH = 640.f;
// The cycle's draws: u0 = 0.5 (a first wait of 0.75 s), u1 = 0.25.
constexpr uint32_t kU0 = 0x80000000u;
constexpr uint32_t kU1 = 0x40000000u;
constexpr double kFirstWait = 0.75;

std::string itemJson(const std::string& placement, int type, const std::string& rewardType, double reward) {
    return R"({"placement":")" + placement + R"(","type":)" + std::to_string(type) +
           R"(,"direction":"left","reward_type":")" + rewardType + R"(","reward_value":)" + std::to_string(reward) +
           R"(,"is_claimed":false})";
}

// A manager of its own (not the run's), its hunt on with the reply the case gives, its package installed.
template <typename Hunt>
class HuntItemScreenTest : public lobbytest::LobbyFixture {
protected:
    using Manager = typename Hunt::Manager;
    using Service = typename Hunt::Service;
    using Record = typename Hunt::Record;

    void SetUp() override {
        LobbyFixture::SetUp();
        ASSERT_TRUE(server.start());
        g_baseApiUrl = server.baseUrl();
        online = false;  // no poll at creation: each case answers for the server
        ASSERT_TRUE(package.install(Manager::kFeatureTag, Hunt::kFolder));
        start();
        online = true;
        scene = runScene();
    }
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        if (manager) manager->release();
        manager = nullptr;
        package.remove();
        qx::KeyValueStore::getInstance()->setStringForKey(Manager::kCollectedKey, "");
        server.stop();
        LobbyFixture::TearDown();
    }
    void start() {
        if (manager) manager->release();
        manager = Manager::create();
        ASSERT_NE(manager, nullptr);
        manager->retain();
        manager->m_screenWidth = kW;
        manager->m_screenHeight = kH;
    }
    void answer(const std::string& items) {
        for (qx::Dictionary* data : manager->getService()->m_itemsData) data->release();
        manager->getService()->m_itemsData.clear();
        const std::string body = std::string(R"({"is_enabled":true,")") + Service::kScheduleKey + R"(":"hunt-7",")" +
                                 Service::kItemsKey + "\":[" + items + "]}";
        manager->getService()->responsePollServerForData(HttpResponse::create(200, body, Service::kPollTag));
    }
    Record* placeOne(int position, qx::Node* parent, const std::string& rewardType = "coins", double reward = 2500.9) {
        answer(itemJson("inbox", 3, rewardType, reward));
        Record* item = manager->getItems().empty() ? nullptr : manager->getItems().front();
        if (!item) return nullptr;
        RandomSource::setScriptedSequence({kU0, kU1});
        Hunt::place(manager, item, position, parent, 19);
        elapsed = 0.0;
        return item;
    }
    static int tagOf(int type) {
        int tag = 0;
        Record::nodeTagForType(type, tag);
        return tag;
    }
    qx::Node* menuOn(qx::Node* parent) const { return parent->getChildByTag(tagOf(3)); }
    static qx::MenuItem* pictureOf(qx::Node* menu) {
        return menu && !menu->getChildren().empty() ? dynamic_cast<qx::MenuItem*>(menu->getChildren().front())
                                                    : nullptr;
    }
    // The clock since the placement, moved on to t.
    void at(double t) {
        if (t > elapsed) advanceSeconds(t - elapsed);
        elapsed = t;
    }
    // The picture's box on the window, upright (a ball rolled on its way is round all the same).
    static qx::Rect onWindow(qx::Node* picture) {
        const qx::Size size = picture->getContentSize();
        const qx::Vec2 centre = centreOf(picture);
        return qx::Rect(centre.x - size.width / 2.f, centre.y - size.height / 2.f, size.width, size.height);
    }
    static bool offScreen(qx::Node* picture) {
        const qx::Rect r = onWindow(picture);
        return r.getMaxX() <= 0.5f || r.getMinX() >= kW - 0.5f || r.getMaxY() <= 0.5f;
    }
    static bool near(const qx::Vec2& a, const qx::Vec2& b) { return a.distance(b) < 1.f; }
    size_t reports() const { return server.requestsTo(Service::kReportEndpoint).size(); }
    size_t alerts() const { return qx::JniHelper::countCalls(kTools, "displayMessage"); }
    void settleRequests() {
        for (int i = 0; i < 20; ++i) advance();
    }

    Manager* manager = nullptr;
    qx::Scene* scene = nullptr;
    double elapsed = 0.0;
    bonustest::FeaturePackage package;
    qxtest::LocalGameServer server;
};

using Hunts = ::testing::Types<EasterHunt, HalloweenHunt, WorldCupHunt>;
TYPED_TEST_SUITE(HuntItemScreenTest, Hunts);

TYPED_TEST(HuntItemScreenTest, TheItemHopsInRestsAndHopsOutOnACycleOfFixedLength) {
    using Manager = typename TypeParam::Manager;
    constexpr bool rolls = TypeParam::kRolls;
    struct HopCase {
        const char* name;
        int position;
        float startX, startY;  // in w and h, W/2 for the bottom ones added below
        float restX;           // in w, from the left edge, W - or W/2 +
        int restFrom;          // 0 the left edge, 1 the right edge, 2 the middle
        float lean;            // the egg's, as it starts to hop out
        bool drawnWait;        // the time away is 2 + u1 s
        bool settles;          // a ball nudges after landing
    };
    const std::vector<HopCase> cases = {
        {"left edge", Manager::LEFT_EDGE, -1.f, 0.f, 1.8f, 0, -35.f, false, true},
        {"right edge", Manager::RIGHT_EDGE, 1.f, 0.f, -1.8f, 1, 35.f, true, true},
        {"bottom right", Manager::BOTTOM_RIGHT, 1.f, -1.5f, -0.8f, 2, 35.f, true, true},
        {"bottom left", Manager::BOTTOM_LEFT, -1.f, -1.5f, 0.8f, 2, -35.f, true, false},
    };
    for (const HopCase& c : cases) {
        SCOPED_TRACE(c.name);
        qx::Node* screen = qx::Node::create();
        this->scene->addChild(screen);
        ASSERT_NE(this->placeOne(c.position, screen), nullptr);
        qx::Node* menu = this->menuOn(screen);
        ASSERT_NE(menu, nullptr);
        qx::MenuItem* picture = this->pictureOf(menu);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(menu->getZOrder(), 19);
        const float w = menu->getContentSize().width;
        const float h = menu->getContentSize().height;
        ASSERT_GT(w, 0.f);
        EXPECT_EQ(picture->getContentSize().width, w);
        const float originX = c.restFrom == 0 ? 0.f : (c.restFrom == 1 ? kW : kW / 2.f);
        const qx::Vec2 startPoint(originX + c.startX * w, c.startY * h);
        const qx::Vec2 restPoint(originX + c.restX * w, 0.f);
        const double settle = rolls && c.settles ? 0.1 : 0.0;
        const double cycle = kFirstWait + 6.3 + (c.drawnWait ? 0.25 : 0.0) + settle;

        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "first visit" : "second visit");
            const double begin = round * cycle;
            this->at(begin + 0.05);
            EXPECT_TRUE(this->near(menu->getPosition(), startPoint))
                << menu->getPosition().x << "," << menu->getPosition().y;
            EXPECT_TRUE(this->offScreen(picture)) << "hidden before the hop";
            this->at(begin + kFirstWait - 0.05);
            EXPECT_TRUE(this->near(menu->getPosition(), startPoint)) << "still waiting its 1.5 u0 s";
            this->at(begin + kFirstWait + 0.1);
            EXPECT_FALSE(this->near(menu->getPosition(), startPoint)) << "hopping";
            this->at(begin + kFirstWait + 1.6 + settle + 1.0);
            EXPECT_TRUE(this->near(menu->getPosition(), restPoint)) << menu->getPosition().x << " for " << restPoint.x;
            EXPECT_FALSE(this->offScreen(picture));
            if (!rolls) {
                // The lean starts with the hop out (2 s after landing) and is undone 1.2 s after it lands.
                const double out = begin + kFirstWait + 3.6;
                this->at(out + 0.5);
                EXPECT_NEAR(picture->getRotation(), c.lean, 0.5f);
                this->at(out + 0.7 + 1.3);
                EXPECT_NEAR(picture->getRotation(), 0.f, 0.01f);
            }
            this->at(begin + cycle - 0.1);
            EXPECT_TRUE(this->near(menu->getPosition(), startPoint)) << "back outside";
            EXPECT_TRUE(this->offScreen(picture));
        }
        // Placed again on the same screen: one copy, starting afresh (the old menu held, so that a new one
        // cannot take its address).
        menu->retain();
        this->placeOne(c.position, screen);
        EXPECT_EQ(screen->getChildrenCount(), 1u);
        EXPECT_NE(this->menuOn(screen), menu);
        menu->release();
        EXPECT_TRUE(this->near(this->menuOn(screen)->getPosition(), startPoint));
        screen->removeFromParentAndCleanup(true);
    }
    // A position that is none of the four: the item stands still at the screen's origin.
    qx::Node* screen = qx::Node::create();
    this->scene->addChild(screen);
    this->placeOne(7, screen);
    ASSERT_NE(this->menuOn(screen), nullptr);
    EXPECT_EQ(this->menuOn(screen)->getPosition(), qx::Vec2::ZERO);
    EXPECT_EQ(this->menuOn(screen)->getNumberOfRunningActions(), 0u);
}

TYPED_TEST(HuntItemScreenTest, ATapOnlinePaysOnceAtThePressAndOfflineOnlyAlerts) {
    using Manager = typename TypeParam::Manager;
    struct TapCase {
        const char* name;
        std::vector<bool> taps;  // online at each tap
        const char* rewardType;
        double paid;
        size_t alerts;
    };
    const std::vector<TapCase> cases = {
        {"offline", {false}, "coins", 0.0, 1},
        {"online", {true}, "coins", 2500.0, 0},
        {"online, twice", {true, true}, "coins", 2500.0, 0},
        {"offline, then online", {false, true}, "coins", 2500.0, 1},
        {"a gem reward pays coins", {true}, "gems", 2500.0, 0},
        {"online, then offline: the alert, nothing more", {true, false}, "coins", 2500.0, 1},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        qxtest::putWallet(100000.0, 50, 100);
        qx::KeyValueStore::getInstance()->setStringForKey(Manager::kCollectedKey, "");
        this->server.clearRequests();
        // A screen without a balance display of its own (the inbox, a store).
        qx::Node* screen = qx::Node::create();
        this->scene->addChild(screen);
        auto* item = this->placeOne(Manager::LEFT_EDGE, screen, c.rewardType);
        ASSERT_NE(item, nullptr);
        qx::Node* menu = this->menuOn(screen);
        qx::MenuItem* picture = this->pictureOf(menu);
        ASSERT_NE(picture, nullptr);
        this->at(kFirstWait + 2.0);  // at rest
        const size_t alertsBefore = this->alerts();
        for (size_t i = 0; i < c.taps.size(); ++i) {
            this->online = c.taps[i];
            const qx::Rect box = this->onWindow(picture);
            // A paid tap opens the balance panel over the screen: a later press reaches the picture only as
            // a touch that landed with the first.
            if (i == 0)
                this->tap(qx::Vec2(box.getMidX(), box.getMidY()));
            else
                this->manager->handleItemClick(picture);
        }
        this->online = true;
        EXPECT_EQ(this->alerts() - alertsBefore, c.alerts);
        EXPECT_DOUBLE_EQ(g_rMyBalance, 100000.0 + c.paid);
        EXPECT_EQ(g_rMyGems, 50);
        qxtest::expectWalletStored();
        const bool paid = c.paid > 0.0;
        EXPECT_EQ(item->m_isClaimed, paid);
        EXPECT_EQ(picture->getUserObject() == item, !paid) << "a paid picture lets go of its item";
        const std::string stored = qx::KeyValueStore::getInstance()->getStringForKey(Manager::kCollectedKey);
        EXPECT_EQ(stored.find("hunt-7\t3\tinbox") != std::string::npos, paid) << stored;

        size_t labels = 0, panels = 0;
        for (qx::Node* child : screen->getChildren()) {
            if (auto* label = dynamic_cast<qx::LabelBMFont*>(child)) {
                ++labels;
                EXPECT_EQ(label->getString(), "+2,500") << "the coins paid, not the reward rounded";
                EXPECT_EQ(label->getZOrder(), 19);
            }
            panels += dynamic_cast<BalanceTool*>(child) != nullptr ? 1 : 0;
        }
        EXPECT_EQ(labels, paid ? 1u : 0u);
        EXPECT_EQ(panels, paid ? 1u : 0u);
        if (paid) {
            ASSERT_TRUE(
                qxtest::advanceUntilHandedOver([&] { return this->reports() >= 1; }, [this] { this->advance(); }));
            this->settleRequests();
            EXPECT_EQ(this->reports(), 1u);
            const auto report = this->server.requestsTo(TypeParam::Service::kReportEndpoint).front();
            EXPECT_EQ(report.field(TypeParam::Service::kScheduleKey), "hunt-7");
            EXPECT_EQ(report.field("placement"), "inbox");
            // The hop stopped where the item was; it fades and goes with its label.
            EXPECT_EQ(menu->getNumberOfRunningActions(), 1u);
            this->advanceSeconds(1.6);
            EXPECT_EQ(this->menuOn(screen), nullptr);
        } else {
            this->settleRequests();
            EXPECT_EQ(this->reports(), 0u);
            EXPECT_GT(menu->getNumberOfRunningActions(), 0u) << "still hopping";
            EXPECT_EQ(this->menuOn(screen), menu);
        }
        screen->removeFromParentAndCleanup(true);
    }
    // The offline alert names the hunt's item.
    bool alerted = false;
    for (const qx::JniCall& call : this->jniCalls()) {
        if (call.methodName != "displayMessage" || call.args.size() < 2) continue;
        alerted = true;
        // The Java half takes the title first.
        EXPECT_EQ(call.args[0].asString(), "No Internet Connection");
        EXPECT_NE(call.args[1].asString().find("Please connect to collect"), std::string::npos);
    }
    EXPECT_TRUE(alerted);
}

// The items still to find are decoded on the workers from the reply and held: the screen that opens later places
// its item without decoding its picture, however long since and whatever the cache's bound let go meanwhile.
TYPED_TEST(HuntItemScreenTest, TheItemIsDecodedAheadFromTheReplyAndPlacedWithoutADecode) {
    this->answer(itemJson("inbox", 3, "coins", 100));
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    textures->waitForAsyncLoads();  // as the host does between frames
    this->advance();
    this->dropPicturesNoNodeHolds();
    const uint64_t decodes = textures->decodesInPlace();
    qx::Node* inbox = qx::Node::create();
    this->scene->addChild(inbox);
    qx::NotificationCenter::getInstance()->postNotification("INBOX_LAYER_OPENED", inbox);
    ASSERT_NE(this->menuOn(inbox), nullptr);
    EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
}

TYPED_TEST(HuntItemScreenTest, ACollectedItemIsNotPlacedAgainAfterARestart) {
    using Manager = typename TypeParam::Manager;
    qx::Node* screen = qx::Node::create();
    this->scene->addChild(screen);
    auto* item = this->placeOne(Manager::LEFT_EDGE, screen);
    ASSERT_NE(item, nullptr);
    this->manager->handleItemClick(this->pictureOf(this->menuOn(screen)));
    ASSERT_TRUE(item->m_isClaimed);
    const double balance = g_rMyBalance;

    // The next run: the server has not taken the report and lists the item unclaimed again.
    this->start();
    this->answer(itemJson("inbox", 3, "coins", 2500.9));
    qx::Node* inbox = qx::Node::create();
    this->scene->addChild(inbox);
    qx::NotificationCenter::getInstance()->postNotification("INBOX_LAYER_OPENED", inbox);
    EXPECT_EQ(this->menuOn(inbox), nullptr);
    EXPECT_EQ(this->manager->getPlacementCount(), 0);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
    // A picture of the earlier run tapped again (still fading) pays nothing.
    this->manager->handleItemClick(this->pictureOf(this->menuOn(screen)));
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
}

// The reward and the collected record go to the store in one commit, before any effect: a store that cannot
// take them pays nothing, reports nothing and leaves the item hopping, to be tapped again once it can.
TYPED_TEST(HuntItemScreenTest, AStoreThatCannotTakeTheRewardLeavesTheItemToTapAgain) {
    using Manager = typename TypeParam::Manager;
    qx::Node* screen = qx::Node::create();
    this->scene->addChild(screen);
    auto* item = this->placeOne(Manager::LEFT_EDGE, screen);
    ASSERT_NE(item, nullptr);
    qx::MenuItem* picture = this->pictureOf(this->menuOn(screen));
    const double balance = g_rMyBalance;
    {
        qxtest::FileSizeLimit full(0);
        this->manager->handleItemClick(picture);
    }
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
    qxtest::expectWalletStored();
    EXPECT_FALSE(item->m_isClaimed);
    EXPECT_EQ(picture->getUserObject(), item);
    EXPECT_GT(this->menuOn(screen)->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(qx::KeyValueStore::getInstance()->getStringForKey(Manager::kCollectedKey).empty());
    this->settleRequests();
    EXPECT_EQ(this->reports(), 0u);

    this->manager->handleItemClick(picture);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 2500.0);
    EXPECT_TRUE(item->m_isClaimed);
}

// The credit does not hang on the effect: an item whose menu has left its screen still pays when its press
// lands, and shows nothing.
TYPED_TEST(HuntItemScreenTest, AnItemWhoseScreenHasGoneStillPaysWithoutAnEffect) {
    using Manager = typename TypeParam::Manager;
    qx::Node* screen = qx::Node::create();
    this->scene->addChild(screen);
    auto* item = this->placeOne(Manager::LEFT_EDGE, screen);
    ASSERT_NE(item, nullptr);
    qx::RefPtr<qx::Node> menu(this->menuOn(screen));
    qx::RefPtr<qx::MenuItem> picture(this->pictureOf(menu.get()));
    menu->removeFromParentAndCleanup(true);
    const double balance = g_rMyBalance;
    this->manager->handleItemClick(picture.get());
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 2500.0);
    qxtest::expectWalletStored();
    EXPECT_TRUE(item->m_isClaimed);
    EXPECT_EQ(screen->getChildrenCount(), 0u);
    ASSERT_TRUE(qxtest::advanceUntilHandedOver([&] { return this->reports() >= 1; }, [this] { this->advance(); }));
}

// The lobby as the player meets it in season: a lobby event's strip and its prompt (once), and the egg that
// hops in from the bottom right and pays into the lobby's balance.
class LobbyHuntTest : public HuntItemScreenTest<EasterHunt> {};

TEST_F(LobbyHuntTest, TheLobbyShowsItsEventAndTheEggToTapAndPromptsOnlyOnce) {
    SpecialTimedEventManager* events = SpecialTimedEventManager::sharedManager();
    events->removeAllEvents();
    events->addEvent(SpecialTimedEvent::create(
        "double_xp_weekend",
        Tools::imageNameForUniAssetSizeName("Others/AllInOnePromo/all_in_one_black_diamonds_indicator_big"),
        qx::WallClock::now() + 7200, {1}, 0));
    answer(itemJson("lobby", 3, "coins", 1000));
    RandomSource::setScriptedSequence({kU0, kU1});
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    advanceSeconds(0.1);

    ASSERT_NE(lobby->getSpecialEventStrip(), nullptr);
    auto* label = dynamic_cast<qx::LabelBMFont*>(
        lobby->getSpecialEventStrip()->getChildByTag(StageSelectLayer::kSpecialEventLabelTag));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString().substr(0, 2), "02") << label->getString();
    auto prompt = [&] {
        return dynamic_cast<SpecialTimedEventPromptLayer*>(
            lobby->getChildByTag(StageSelectLayer::kSpecialEventPromptTag));
    };
    ASSERT_NE(prompt(), nullptr);
    tap(qx::Vec2(568.f, 320.f));
    advanceSeconds(0.05);
    EXPECT_EQ(prompt(), nullptr);

    qx::Node* menu = menuOn(lobby);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getZOrder(), Manager::kLobbyZOrder);
    advanceSeconds(kFirstWait + 2.0);
    const qx::Rect box = onWindow(pictureOf(menu));
    EXPECT_FALSE(offScreen(pictureOf(menu)));
    const double before = g_rMyBalance;
    tap(qx::Vec2(box.getMidX(), box.getMidY()));
    EXPECT_DOUBLE_EQ(g_rMyBalance, before + 1000.0);
    qxtest::expectWalletStored();
    for (qx::Node* child : lobby->getChildren())
        EXPECT_EQ(dynamic_cast<BalanceTool*>(child), nullptr) << "the lobby flies coins to its own balance";
    advanceSeconds(1.6);
    EXPECT_EQ(menuOn(lobby), nullptr);

    // Back in the lobby: no prompt, no egg; the strip again.
    lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    advanceSeconds(0.1);
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_EQ(menuOn(lobby), nullptr);
    EXPECT_NE(lobby->getSpecialEventStrip(), nullptr);
    events->removeAllEvents();
}

}  // namespace
