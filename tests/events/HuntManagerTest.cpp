// The three hunt managers (Easter eggs, Halloween pumpkins, World Cup balls), run as one typed suite: one
// poll a run (online at launch, or at the first connection later); a reply replaces the list only with the
// hunt on; the screens' gates (hunt on, package on the device, the screen's first item not collected, the
// parent there, a reel machine open); and a collected item kept in the player data across replies.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "bonus/FeaturePackage.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/ShellGlobals.h"
#include "events/EasterEgg2018Manager.h"
#include "events/EasterEgg2018Service.h"
#include "events/Halloween2018Manager.h"
#include "events/Halloween2018Service.h"
#include "events/WorldCup2018Manager.h"
#include "events/WorldCup2018Service.h"
#include "net/TaskManager.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "stage/BaseStage.h"
#include "support/GameTest.h"
#include "support/LocalGameServer.h"
#include "support/WorkerWait.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

constexpr const char* kToolsClass = "com/kestrova/quorvex/utils/Tools";

// Gives the typed tests one set of names over a manager whose methods are named after its own
// item. Screens are passed as plain ints and cast to the hunt's enum: the tests use 0 for the
// lobby, 1 for the inbox, 2 for the store and 4 for a machine, which also needs its tag.
struct EasterHunt {
    using Manager = EasterEgg2018Manager;
    using Service = EasterEgg2018Service;
    using Record = EasterEgg2018;
    static void received(Manager* m) { m->onServerEggDataReceived(); }
    // Gives the first listed item of the screen, claimed or not. The tag counts only for a
    // machine, and the other screens pass an empty one.
    static Record* find(Manager* m, int placement, const std::string& tag) {
        return m->getEggForPlacement(static_cast<EASTER_EGG_2018_PLACEMENT_TYPE>(placement), tag);
    }
    // Also true when the list holds no item for the screen, so a true answer alone does not prove
    // that something was collected.
    static bool collected(Manager* m, int placement, const std::string& tag) {
        return m->isEggAlreadyCollectedForPlacement(static_cast<EASTER_EGG_2018_PLACEMENT_TYPE>(placement), tag);
    }
    // Asks about the package on the device alone. It is static, so it needs no manager and says
    // nothing of whether the hunt is on.
    static bool packageThere() { return Manager::isEasterEgg2018FeatureAvailable(); }
    static bool flying(Manager* m) { return m->shouldUseEasterFlyingEgg(); }
};
// The same names as in the Easter struct, bound to the pumpkin methods. A helper added to one of
// these structs and used in a typed test has to exist in all three, or the suite does not compile.
struct HalloweenHunt {
    using Manager = Halloween2018Manager;
    using Service = Halloween2018Service;
    using Record = Halloween2018Pumpkin;
    static void received(Manager* m) { m->onServerPumpkinDataReceived(); }
    static Record* find(Manager* m, int placement, const std::string& tag) {
        return m->getPumpkinForPlacement(static_cast<HALLOWEEN_PUMPKIN_2018_PLACEMENT_TYPE>(placement), tag);
    }
    static bool collected(Manager* m, int placement, const std::string& tag) {
        return m->isPumpkinAlreadyCollectedForPlacement(static_cast<HALLOWEEN_PUMPKIN_2018_PLACEMENT_TYPE>(placement),
                                                        tag);
    }
    static bool packageThere() { return Manager::isHalloween2018FeatureAvailable(); }
    static bool flying(Manager* m) { return m->shouldUseHalloweenFlyingPumpkin(); }
};
// The World Cup binding, with the same int values for the screens as the other two.
struct WorldCupHunt {
    using Manager = WorldCup2018Manager;
    using Service = WorldCup2018Service;
    using Record = WorldCup2018Ball;
    static void received(Manager* m) { m->onServerBallDataReceived(); }
    static Record* find(Manager* m, int placement, const std::string& tag) {
        return m->getBallForPlacement(static_cast<WORLD_CUP_BALL_2018_PLACEMENT_TYPE>(placement), tag);
    }
    static bool collected(Manager* m, int placement, const std::string& tag) {
        return m->isBallAlreadyCollectedForPlacement(static_cast<WORLD_CUP_BALL_2018_PLACEMENT_TYPE>(placement), tag);
    }
    static bool packageThere() { return Manager::isWorldCup2018FeatureAvailable(); }
    static bool flying(Manager* m) { return m->shouldUseWorldCupFlyingBall(); }
};

// One item of a reply as JSON text. The placement goes in unescaped, so it must hold no quotes or
// backslashes. A machine's item is named "stage-" plus the machine's tag: item("stage-casino", 3)
// is an unclaimed item of type 3 for the machine "casino".
std::string item(const std::string& placement, int type, bool claimed = false) {
    return R"({"placement":")" + placement + R"(","type":)" + std::to_string(type) +
           R"(,"direction":"left","reward_type":"coins","reward_value":500,"is_claimed":)" +
           (claimed ? "true" : "false") + "}";
}

// Holds one manager at a time against a local server. A test sets the connection first, then calls
// start(), then feeds replies through answer(), which needs the manager to be there.
template <typename Hunt>
class HuntManagerTest : public qxtest::GameTest {
protected:
    using Manager = typename Hunt::Manager;
    using Service = typename Hunt::Service;

    void SetUp() override {
        qxtest::GameTest::SetUp();
        // The lambda reads the online field at each call, so a test changes the device's state
        // just by assigning it. It has to be in place before start(), because the manager asks for
        // the connection while it is being created.
        qx::JniHelper::registerStandIn(kToolsClass, "isConnectedToInternet", "()Z",
                                       [this](const std::vector<qx::JniValue>&) { return qx::JniValue(online); });
        ASSERT_TRUE(server.start());
        g_baseApiUrl = server.baseUrl();
        // A real poll is answered with the hunt off, so it cannot fill a list behind a test's
        // back. Lists come only from answer().
        server.on(Service::kPollEndpoint, qxtest::LocalGameServer::Reply::json(R"({"is_enabled":false})"));
        savedPage = g_nPageState;
    }
    void TearDown() override {
        if (manager) manager->release();
        manager = nullptr;
        removePackage();
        // The collected record outlives a manager by design, so it is emptied here. Left in place,
        // it would make a later test's item of the same schedule, type and screen count as
        // collected.
        qx::KeyValueStore::getInstance()->setStringForKey(Manager::kCollectedKey, "");
        g_nPageState = savedPage;
        qx::JniHelper::unregisterStandIn(kToolsClass, "isConnectedToInternet", "()Z");
        server.stop();
        TaskManager::purgeTaskManager();
        qxtest::GameTest::TearDown();
    }
    // Takes one reference, which TearDown gives back. It does not release an earlier manager, so a
    // test that starts a second run releases the first and clears the pointer beforehand. A failed
    // ASSERT in here leaves only this helper, not the calling test.
    void start() {
        manager = Manager::create();
        ASSERT_NE(manager, nullptr);
        manager->retain();
    }
    // The run's one reply as the service hands it over (its announcement reaches the manager). The service's
    // list only grows, so each reply here starts from a service that has read none.
    void answer(const std::string& items, bool enabled = true, const std::string& scheduleId = "hunt-1") {
        // The list holds plain pointers, so each reference is given up by hand before the entries
        // are dropped.
        for (qx::Dictionary* data : manager->getService()->m_itemsData) data->release();
        manager->getService()->m_itemsData.clear();
        // With the defaults, an empty items string gives an enabled reply for "hunt-1" whose item
        // array is empty, not missing.
        const std::string body = std::string(R"({"is_enabled":)") + (enabled ? "true" : "false") + ",\"" +
                                 Service::kScheduleKey + "\":\"" + scheduleId + "\",\"" + Service::kItemsKey + "\":[" +
                                 items + "]}";
        // The reply is handed over directly, without the network, so the manager's list can be
        // checked on the very next line.
        manager->getService()->responsePollServerForData(HttpResponse::create(200, body, Service::kPollTag));
    }
    // The package lies under the feature root or the stage root, depending on how the tag is
    // registered, so the path is asked for and not assumed.
    static std::string packagePath() {
        const std::string tag = Manager::kFeatureTag;
        return Tools::isDownloadableFeature(tag) ? Tools::getAssetsPathByFeature(tag)
                                                 : Tools::getAssetsPathByStage(tag);
    }
    // The hunt's package as its download leaves it, its pictures in.
    void installPackage() {
        // The folder name is the tag with its first letter in upper case: a tag "abc_1" would give
        // "Abc_1". The cast to unsigned char is there because toupper is undefined for negative
        // char values.
        std::string folder = Manager::kFeatureTag;
        folder[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(folder[0])));
        ASSERT_TRUE(package.install(Manager::kFeatureTag, folder));
        installed = true;
    }
    // Does nothing when no package was installed, so gate cases and TearDown can call it freely.
    void removePackage() {
        if (!installed) return;
        package.remove();
        // With an error_code, remove_all reports a failure instead of throwing. The result is not
        // looked at here; the gate test checks packageThere() for itself.
        std::error_code error;
        std::filesystem::remove_all(packagePath(), error);
        installed = false;
    }
    // Counts what has reached the server, so a poll the manager has just asked for may not show
    // yet.
    size_t polls() const { return server.requestsTo(Service::kPollEndpoint).size(); }
    // Runs thirty more frames so that a surplus poll has time to arrive. Without this, a count of
    // one could be read before a wrong second request came in.
    void settlePolls() {
        for (int i = 0; i < 30; ++i) this->advance();
    }

    bool online = true;
    bool installed = false;
    bonustest::FeaturePackage package;
    int savedPage = 0;
    // Owned through the reference taken in start(), and null between runs.
    Manager* manager = nullptr;
    qxtest::LocalGameServer server;
};

using Hunts = ::testing::Types<EasterHunt, HalloweenHunt, WorldCupHunt>;
// Each test below is built once per hunt. The fixture is then a dependent base, which is why its
// members are reached through this-> and the hunt's own names through TypeParam.
TYPED_TEST_SUITE(HuntManagerTest, Hunts);

TYPED_TEST(HuntManagerTest, OnePollARun) {
    struct PollCase {
        const char* name;
        bool onlineAtLaunch;
        std::vector<bool> laterConnections;  // the device's state at each "INTERNET_ON_EVENT"
        // Either 0 or 1, since the check of didRequestPoll() at the end compares it with 1.
        size_t polls;
    };
    const std::vector<PollCase> cases = {
        {"online at launch", true, {true, true}, 1},
        {"offline at launch, online later", false, {false, true, true}, 1},
        {"offline all run", false, {false, false}, 0},
    };
    for (const PollCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The server is shared by the cases, and requests left from the one before would add to
        // this count.
        this->server.clearRequests();
        this->online = c.onlineAtLaunch;
        this->start();
        EXPECT_EQ(this->manager->didRequestPoll(), c.onlineAtLaunch);
        // The event alone is not enough: in the second case it first comes with the device still
        // offline and must not use up the run's poll. Of the two online events that follow, only
        // the first may ask.
        for (bool state : c.laterConnections) {
            this->online = state;
            qx::NotificationCenter::getInstance()->postNotification("INTERNET_ON_EVENT");
        }
        // This proves the lower bound only. For the case that expects no poll the condition holds
        // at once, and the frames of settlePolls() do the actual checking.
        ASSERT_TRUE(
            qxtest::advanceUntilHandedOver([&] { return this->polls() >= c.polls; }, [this] { this->advance(); }));
        this->settlePolls();
        EXPECT_EQ(this->polls(), c.polls);
        EXPECT_EQ(this->manager->didRequestPoll(), c.polls == 1);
        this->manager->release();
        this->manager = nullptr;
    }
}

TYPED_TEST(HuntManagerTest, AReplyReplacesTheListOnlyWithTheHuntOn) {
    // Starting offline keeps the manager from polling, so the only replies in this test are those
    // given by answer().
    this->online = false;
    this->start();
    this->answer(item("lobby", 1) + "," + item("inbox", 2));
    ASSERT_EQ(this->manager->getItems().size(), 2u);
    // Off: the list stays as it was.
    this->answer(item("store", 3), false);
    // answer() has already emptied the service's list, so the two items counted here are held by
    // the manager itself.
    EXPECT_EQ(this->manager->getItems().size(), 2u);
    EXPECT_FALSE(TypeParam::flying(this->manager));
    // On with an empty list: emptied.
    this->answer("");
    EXPECT_TRUE(this->manager->getItems().empty());
    // A short item switches the hunt off and announces nothing: the list stays.
    this->answer(item("lobby", 1));
    this->answer(R"({"placement":"inbox"})");
    EXPECT_EQ(this->manager->getItems().size(), 1u);

    // The first item of a screen decides, claimed or not.
    this->answer(item("lobby", 1, true) + "," + item("lobby", 2) + "," + item("stage-casino", 3) + "," +
                 item("stage-", 4));
    ASSERT_NE(TypeParam::find(this->manager, 0, ""), nullptr);
    // The types differ from item to item, so they tell which entry was picked: 1 is the claimed
    // first lobby item, not the unclaimed second.
    EXPECT_EQ(TypeParam::find(this->manager, 0, "")->m_type, 1);
    EXPECT_TRUE(TypeParam::collected(this->manager, 0, ""));
    EXPECT_FALSE(TypeParam::collected(this->manager, 4, "casino"));
    // "casin" is only the beginning of "casino". A machine's tag must match as a whole, so no item
    // is found and the answer is the one for a missing item.
    EXPECT_TRUE(TypeParam::collected(this->manager, 4, "casin"));
    EXPECT_TRUE(TypeParam::collected(this->manager, 1, ""));
    // An empty tag finds the entry named exactly "stage-", of type 4, and not the first machine
    // item in the list, of type 3.
    EXPECT_EQ(TypeParam::find(this->manager, 4, "")->m_type, 4);
}

TYPED_TEST(HuntManagerTest, ScreensPlaceTheirItemOnlyThroughEveryGate) {
    using Manager = typename TypeParam::Manager;
    this->online = false;
    this->start();
    qx::Node* screen = qx::Node::create();
    auto* center = qx::NotificationCenter::getInstance();
    struct GateCase {
        const char* name;
        std::string items;
        bool enabled;
        bool package;
        const char* event;
        bool withParent;
        bool placed;
        int zOrder;
    };
    // Each refused inbox row departs from the first row in a single gate, so a refusal points to
    // that gate. The zOrder column is read only for rows that place an item.
    const std::vector<GateCase> cases = {
        {"the inbox's item", item("inbox", 2), true, true, "INBOX_LAYER_OPENED", true, true, Manager::kInboxZOrder},
        {"the store's item", item("store", 2), true, true, "STORE_OPENED", true, true, Manager::kStoreZOrder},
        {"the hunt off", item("inbox", 2), false, true, "INBOX_LAYER_OPENED", true, false, 0},
        {"no package", item("inbox", 2), true, false, "INBOX_LAYER_OPENED", true, false, 0},
        {"the first inbox item collected", item("inbox", 2, true) + "," + item("inbox", 3), true, true,
         "INBOX_LAYER_OPENED", true, false, 0},
        {"no item for the store", item("inbox", 2), true, true, "STORE_OPENED", true, false, 0},
        {"no inbox layer", item("inbox", 2), true, true, "INBOX_LAYER_OPENED", false, false, 0},
        {"no lobby on screen", item("lobby", 2), true, true, "STAGE_SELECT_LAYER_OPENED", false, false, 0},
        {"no adventure map", item("trail", 2), true, true, "ADVENTURE_MAP_LAYER_CREATED", false, false, 0},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a list of its own (a reply with the hunt on), then the switch as asked.
        this->answer(c.items);
        // The switch is set after the reply because a reply with the hunt off would not replace
        // the list, and the case would run on the items of the row before.
        this->manager->getService()->m_isEnabled = c.enabled;
        if (c.package)
            this->installPackage();
        else
            this->removePackage();
        // Confirms the set-up itself; otherwise a row could be refused for want of a package and
        // seem to prove another gate.
        ASSERT_EQ(TypeParam::packageThere(), c.package);
        // One manager serves all the rows, so its count keeps growing and only the difference
        // means anything.
        const int before = this->manager->getPlacementCount();
        center->postNotification(c.event, c.withParent ? screen : nullptr);
        EXPECT_EQ(this->manager->getPlacementCount(), before + (c.placed ? 1 : 0));
        if (c.placed) {
            EXPECT_EQ(this->manager->getLastPlacement().parent, screen);
            EXPECT_EQ(this->manager->getLastPlacement().zOrder, c.zOrder);
            // Only the store row and the inbox row place an item, so these two screen numbers are
            // enough.
            const int placement = std::string(c.event) == "STORE_OPENED" ? 2 : 1;
            EXPECT_EQ(this->manager->getLastPlacement().item, TypeParam::find(this->manager, placement, ""));
        }
    }
    // The lobby keeps the window size whether or not the hunt runs.
    this->manager->getService()->m_isEnabled = false;
    // The frame is set before the event, so the sizes compared below must have been taken from the
    // window when the event came.
    this->setFrame(1136.f, 640.f);
    center->postNotification("STAGE_SELECT_LAYER_OPENED");
    EXPECT_EQ(this->manager->m_screenWidth, qx::Director::getInstance()->getWinSize().width);
    EXPECT_EQ(this->manager->m_screenHeight, qx::Director::getInstance()->getWinSize().height);
    // Without this, two sizes of zero would pass as equal.
    EXPECT_GT(this->manager->m_screenWidth, 0.f);

    // A machine's item: never while another page is open, nor without a machine.
    this->answer(item("stage-" + g_sCurrentTheme, 5));
    this->installPackage();
    const int before = this->manager->getPlacementCount();
    // On page 1 the machine's page is not the open one. Page 3 is the machine's page, but no stage
    // has been put on screen in this test. The item carries the current theme's tag, so the tag
    // cannot be what refuses it.
    for (int page : {1, 3}) {
        g_nPageState = page;
        center->postNotification("BASESTAGE_ENTERED_MACHINE");
    }
    EXPECT_EQ(this->manager->getPlacementCount(), before);
}

TYPED_TEST(HuntManagerTest, AMachinesItemHopsInFromADrawnSideOfThatMachineOnly) {
    using Manager = typename TypeParam::Manager;
    this->online = false;
    this->start();
    this->installPackage();
    qx::Scene* scene = this->runScene();
    // Must agree with the "stage-casino" item listed below, or the machine would have no item to
    // place.
    g_sCurrentTheme = "casino";
    BaseStage* stage = BaseStage::create();
    ASSERT_NE(stage, nullptr);
    scene->addChild(stage);
    g_nPageState = 3;
    auto* center = qx::NotificationCenter::getInstance();
    struct DrawCase {
        uint32_t draw;
        int position;
    };
    // One reply serves all four rounds: placing an item does not collect it, so the same one can
    // be placed again.
    this->answer(item("stage-casino", 5));
    // Four sides are drawn in the order left, right, bottom left, bottom right. The last row uses
    // 7 to show that a draw above 3 still falls on a side: 7 % 4 = 3, the fourth.
    for (const DrawCase& c : std::vector<DrawCase>{{0, Manager::LEFT_EDGE},
                                                   {1, Manager::RIGHT_EDGE},
                                                   {2, Manager::BOTTOM_LEFT},
                                                   {7, Manager::BOTTOM_RIGHT}}) {
        SCOPED_TRACE(c.draw);
        RandomSource::setScriptedSequence({c.draw});
        const int before = this->manager->getPlacementCount();
        center->postNotification("BASESTAGE_ENTERED_MACHINE");
        // Stops here on failure, because getLastPlacement() would otherwise still describe the
        // round before.
        ASSERT_EQ(this->manager->getPlacementCount(), before + 1);
        EXPECT_EQ(static_cast<int>(this->manager->getLastPlacement().position), c.position);
        EXPECT_EQ(this->manager->getLastPlacement().parent, stage);
        EXPECT_EQ(this->manager->getLastPlacement().zOrder, Manager::kMachineZOrder);
    }
    // The script is global to the random source and would otherwise reach draws made after this
    // loop.
    RandomSource::clearScriptedSequence();
    // Another machine's item, and an item without a machine tag, stay out of this machine.
    for (const std::string& placement : {std::string("stage-casino2"), std::string("stage-")}) {
        // "stage-casino2" begins with the open machine's whole name, so a match by prefix would
        // wrongly place it.
        this->answer(item(placement, 5));
        const int before = this->manager->getPlacementCount();
        center->postNotification("BASESTAGE_ENTERED_MACHINE");
        EXPECT_EQ(this->manager->getPlacementCount(), before) << placement;
    }
    stage->removeFromParentAndCleanup(true);
    TaskManager::purgeTaskManager();
}

TYPED_TEST(HuntManagerTest, ACollectedItemStaysCollectedThoughAReplyListsItAgain) {
    using Manager = typename TypeParam::Manager;
    this->online = false;
    this->start();
    this->installPackage();
    const std::string items = item("inbox", 2) + "," + item("stage-casino", 7);
    this->answer(items, true, "hunt-1");
    auto* inboxItem = TypeParam::find(this->manager, 1, "");
    ASSERT_NE(inboxItem, nullptr);
    this->manager->rememberCollected(inboxItem);
    // Collecting the same item a second time has to be harmless.
    this->manager->rememberCollected(inboxItem);
    EXPECT_TRUE(inboxItem->m_isClaimed);

    // A later run: a new manager reads the same reply, the inbox item unclaimed in it.
    this->manager->release();
    this->manager = nullptr;
    // The first manager is gone, so the stored record is all that can carry the collection over to
    // this one.
    this->start();
    this->answer(items, true, "hunt-1");
    EXPECT_TRUE(TypeParam::collected(this->manager, 1, ""));
    // The machine's item in the same reply was never collected, which shows that the record names
    // single items and not the whole schedule.
    EXPECT_FALSE(TypeParam::collected(this->manager, 4, "casino"));
    qx::Node* inbox = qx::Node::create();
    qx::NotificationCenter::getInstance()->postNotification("INBOX_LAYER_OPENED", inbox);
    // The package is there, the hunt is on and the inbox is given as parent, so only the collected
    // record can have held the item back.
    EXPECT_EQ(this->manager->getPlacementCount(), 0);

    // Another schedule is another hunt: its item of the same type and screen shows.
    this->answer(items, true, "hunt-2");
    EXPECT_FALSE(TypeParam::collected(this->manager, 1, ""));

    // A stored value someone edited matches nothing and breaks nothing.
    qx::KeyValueStore::getInstance()->setStringForKey(Manager::kCollectedKey, std::string("\0\t\n\n\tjunk", 10));
    // Overwriting the value also wiped the entry for "hunt-1", so the inbox item counts as not
    // collected again.
    this->answer(items, true, "hunt-1");
    EXPECT_FALSE(TypeParam::collected(this->manager, 1, ""));
    this->manager->rememberCollected(TypeParam::find(this->manager, 1, ""));
    // The reply is read anew so that the last check rests on the stored record, now written over
    // the junk, and not on the claimed flag of the earlier item.
    this->answer(items, true, "hunt-1");
    EXPECT_TRUE(TypeParam::collected(this->manager, 1, ""));
}

}  // namespace
