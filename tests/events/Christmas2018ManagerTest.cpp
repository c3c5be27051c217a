// The Christmas 2018 manager's gates: one poll a run whatever asks for it, the 300 s timer (it runs with the
// manager in no scene, and ends after a reply with the season on), the package check (missing, complete and
// remembered, a picture short), the snow and the lobby Santa (once per schedule id, never with every gift
// already open) and the flying Santa's switch.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "events/Christmas2018Fixture.h"
#include "events/christmas/Christmas2018CenterLayer.h"
#include "events/christmas/Christmas2018SantaLayer.h"
#include "menus/MenuItemSprite.h"
#include "net/ContentManager.h"
#include "net/FeatureDownloadManager.h"
#include "renderer/TextureCache.h"
#include "tools/Tools.h"

namespace {

using christmastest::gift;
using christmastest::Manager;
using christmastest::reply;

// The cases share one pattern: the fixture drops the previous manager, a case sets the reply body
// and the package, and the manager is then made, because its start-up sends the poll. Checks read
// the manager's own fields, the requests the local server counted and the children of the lobby.
// The reply crosses threads, so a case waits for the data event before it reads the gift records.
class Christmas2018ManagerTest : public christmastest::Christmas2018Fixture {
protected:
    // Looks through direct children only and tells the Santa by type, so a null result means that
    // no such layer hangs on this node. The pointer is not retained; a case that outlives the
    // layer must hold its own reference.
    static Christmas2018SantaLayer* santaOn(qx::Node* node) {
        for (qx::Node* child : node->getChildren()) {
            if (auto* santa = dynamic_cast<Christmas2018SantaLayer*>(child)) return santa;
        }
        return nullptr;
    }
};

TEST_F(Christmas2018ManagerTest, TheServerIsAskedOnceARunWhateverAsks) {
    Manager* manager = startWithReply(reply(gift(1, "coins", "100")));
    ASSERT_TRUE(installPackage());
    ASSERT_TRUE(Manager::isChristmas2018FeatureAvailable());
    qx::NotificationCenter* center = qx::NotificationCenter::getInstance();
    // The manager already polled when it was made, so none of these three events may raise the
    // count above 1.
    for (const char* name : {"INTERNET_ON_EVENT", "APP_BECOME_ACTIVE_EVENT", "BASESTAGE_ENTERED_MACHINE"})
        center->postNotification(name);
    manager->pollServerForGiftData();
    // 301 s in steps of 1 s carries the clock past the timer's 300 s mark, which adds the timer to
    // the callers that must not poll again.
    advanceSeconds(301.0, 1.f);
    runFrames(5);
    EXPECT_EQ(polls(), 1u);
    EXPECT_TRUE(manager->m_didPollServer);
}

TEST_F(Christmas2018ManagerTest, OfflineAtStartTheTimerOfAManagerInNoScenePollsOnceOnline) {
    // Must come before the manager is made, since its start-up would otherwise use up the run's
    // one poll. For the same reason startWithReply is not used here: it waits for a reply that
    // cannot come while offline.
    online = false;
    answerPollWith(reply(gift(1, "coins", "100")));
    Manager* manager = Manager::sharedManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->getParent(), nullptr);
    EXPECT_FALSE(manager->isRunning());
    EXPECT_FALSE(manager->m_didPollServer);
    EXPECT_TRUE(timerRuns(manager));

    online = true;
    // 299 s and then 2 s bracket the 300 s tick: going online sends nothing by itself, and the
    // poll falls between the two checks.
    advanceSeconds(299.0, 1.f);
    EXPECT_FALSE(manager->m_didPollServer);
    advanceSeconds(2.0, 1.f);
    EXPECT_TRUE(manager->m_didPollServer);
    // The flag above is already set when the poll goes out; the answer arrives later from the
    // server, so the event has to be waited for separately.
    ASSERT_TRUE(qxtest::advanceUntilHandedOver([&] { return postCount(Christmas2018Service::kDataEvent) > 0; },
                                               [this] { advance(); }));
    EXPECT_EQ(polls(), 1u);
}

TEST_F(Christmas2018ManagerTest, TheTimerEndsOnlyAfterAReplyWithTheSeasonOn) {
    struct Case {
        const char* name;
        bool enabled;
        bool timerAfter;
    };
    for (const Case& c : {Case{"season on", true, false}, Case{"season off", false, true}}) {
        SCOPED_TRACE(c.name);
        // Each pass needs a manager that has not polled yet; with the first one kept, the
        // season-off body would never be asked for.
        Manager::purgeSharedManager();
        Manager* manager = startWithReply(reply(gift(2, "gems", "5"), "tree-1", c.enabled));
        EXPECT_EQ(manager->m_didReceiveEnabledData, c.enabled);
        // No record is made while the season is off.
        EXPECT_EQ(manager->m_gifts.size(), c.enabled ? 1u : 0u);
        // The reply alone does not stop the timer in either case. It is the next tick, crossed by
        // the 300.5 s below, that finds the season on and ends it.
        EXPECT_TRUE(timerRuns(manager));
        advanceSeconds(300.5, 1.f);
        EXPECT_EQ(timerRuns(manager), c.timerAfter);
        // Two more ticks, at 600 s and 900 s, show that the outcome is stable: an ended timer
        // stays ended and the season-off one keeps running.
        advanceSeconds(600.0, 1.f);
        EXPECT_EQ(timerRuns(manager), c.timerAfter);
    }
}

TEST_F(Christmas2018ManagerTest, ThePackageCheckFindsEveryPictureOrAsksForThePackageAgain) {
    Manager::initChristmas2018AssetsVector();
    const std::vector<std::string>& names = Manager::getChristmas2018Assets();
    ASSERT_EQ(names.size(), 60u);
    EXPECT_EQ(names.front(), "christmas_center_before_exit_popup");
    EXPECT_EQ(names[11], "christmas_center_gift_10");
    EXPECT_EQ(names[32], "lobby_santa_frame_animation_0");
    // The frame numbers follow text order, not numeric order: 0, 1, 10 sit at 32, 33, 34. Code
    // that picks a frame by index must not take the offset for the frame number.
    EXPECT_EQ(names[33], "lobby_santa_frame_animation_1");
    EXPECT_EQ(names[34], "lobby_santa_frame_animation_10");
    EXPECT_EQ(names.back(), "lobby_santa_skeleton_christmas_2018");

    FeatureDownloadManager* downloads = ContentManager::sharedContentManager()->getFeatureDownloadManager();
    ASSERT_NE(downloads, nullptr);
    const std::string folder = downloads->getPackageMainFolder(Manager::kFeatureTag);

    // The Java half deletes folders.
    qx::JniHelper::registerStandIn(kToolsClass, "deleteRecursive", "(Ljava/lang/String;)V",
                                   [](const std::vector<qx::JniValue>& args) {
                                       // With an error code passed in, a file system failure is
                                       // not thrown through the JNI call; the check on the folder
                                       // below tells whether the deletion worked.
                                       std::error_code error;
                                       std::filesystem::remove_all(args.at(0).asString(), error);
                                       return qx::JniValue();
                                   });

    // Not downloaded: off, and nothing is deleted.
    EXPECT_FALSE(Manager::isChristmas2018FeatureAvailable());

    // A picture short: the folder goes and the package is asked for again.
    ASSERT_TRUE(installPackage());
    const std::string missing = Tools::imageNameByFeatureTag("lobby_santa_frame_animation_25", Manager::kFeatureTag);
    // remove returns false when there was no such file, so a wrong path stops the case here
    // instead of letting it go on with a complete package.
    ASSERT_TRUE(std::filesystem::remove(missing));
    EXPECT_FALSE(Manager::isChristmas2018FeatureAvailable());
    EXPECT_FALSE(std::filesystem::exists(folder));
    // Either sign of a renewed request counts: the package is the current download, or part of it
    // has already come in.
    EXPECT_TRUE(downloads->getCurrentDownload() == Manager::kFeatureTag ||
                downloads->getPercentForPackage(Manager::kFeatureTag) > 0);
    downloads->clearCurrentDownload(Manager::kFeatureTag);

    // Complete: on, and remembered for the rest of the run.
    ASSERT_TRUE(installPackage());
    EXPECT_TRUE(Manager::isChristmas2018FeatureAvailable());
    // The same picture goes again. A fresh check would answer false and delete the folder, as it
    // did above, so the true answer and the surviving folder prove that the remembered result was
    // used.
    std::filesystem::remove(missing);
    EXPECT_TRUE(Manager::isChristmas2018FeatureAvailable());
    EXPECT_TRUE(std::filesystem::exists(folder));
    qx::JniHelper::unregisterStandIn(kToolsClass, "deleteRecursive", "(Ljava/lang/String;)V");
}

TEST_F(Christmas2018ManagerTest, TheLobbyGetsSnowAndTheSantaOncePerScheduleId) {
    ASSERT_TRUE(installPackage());
    Manager* manager = startWithReply(reply(gift(1, "coins", "100") + "," + gift(5, "gems", "3"), "tree-7"));
    ASSERT_EQ(manager->m_gifts.size(), 2u);
    // Receiving the reply does not mark the id as shown; that happens when the Santa appears in
    // the lobby, as the check after openLobby confirms.
    EXPECT_FALSE(AppSettings::getWasChristmas2018DisplayedTodayWithScheduleId("tree-7"));

    StageSelectLayer* lobby = openLobby(startDictionary(false, false, 0));
    ASSERT_NE(lobby, nullptr);
    advanceSeconds(0.5);
    EXPECT_NE(lobby->getChildByTag(Manager::kSnowTag), nullptr);
    Christmas2018SantaLayer* santa = santaOn(lobby);
    ASSERT_NE(santa, nullptr);
    EXPECT_EQ(santa->getZOrder(), Manager::kSantaZOrder);
    EXPECT_TRUE(manager->m_isLobbySantaShown);
    // Promotions are held back for as long as the Santa and the centre occupy the lobby.
    EXPECT_FALSE(PromotionsManager::getPromotionsManager()->isDisplayEnabled());
    EXPECT_TRUE(AppSettings::getWasChristmas2018DisplayedTodayWithScheduleId("tree-7"));

    // Back in the lobby (from a machine, say): the id was shown, so no Santa.
    lobby = openLobby(startDictionary(false, false, 0));
    ASSERT_NE(lobby, nullptr);
    advanceSeconds(0.5);
    EXPECT_EQ(santaOn(lobby), nullptr);
    EXPECT_NE(lobby->getChildByTag(Manager::kSnowTag), nullptr);

    // A new schedule id brings him back.
    manager->m_service->m_scheduleId = "tree-8";
    lobby = openLobby(startDictionary(false, false, 0));
    ASSERT_NE(lobby, nullptr);
    advanceSeconds(0.5);
    EXPECT_NE(santaOn(lobby), nullptr);
}

TEST_F(Christmas2018ManagerTest, NoSantaWhenEveryGiftIsOpenOrTheSwitchesAreOff) {
    struct Case {
        const char* name;
        std::string body;
        bool available;
        // Expected number of gift records: 0 with the season off although the body carries a gift,
        // and 1 without the package, since the reply is read all the same.
        size_t records;
        bool snow;
        bool flyingSanta;
    };
    // Each row blocks the Santa for a different reason. Snow survives only in the first, where
    // season and package are both there; the second asks for snow too but gets none, while its
    // flying Santa follows its own switch.
    const std::vector<Case> cases = {
        {"every gift open", reply(gift(1, "coins", "1", true) + "," + gift(2, "gems", "1", true), "tree-2"), true, 2,
         true, false},
        {"the season off, the flying Santa on", reply(gift(1, "coins", "1"), "tree-3", false, true, true), true, 0,
         false, true},
        {"no package", reply(gift(1, "coins", "1"), "tree-4"), false, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Manager::purgeSharedManager();
        // Without this reset, the availability remembered from an earlier row would carry over
        // into the last one, which runs without a package.
        Manager::setChristmas2018FeatureAvailable(false);
        package.remove();
        if (c.available) {
            ASSERT_TRUE(installPackage());
        }
        Manager* manager = startWithReply(c.body);
        EXPECT_EQ(manager->m_gifts.size(), c.records);
        StageSelectLayer* lobby = openLobby(startDictionary(false, false, 0));
        ASSERT_NE(lobby, nullptr);
        advanceSeconds(0.5);
        EXPECT_EQ(santaOn(lobby), nullptr);
        EXPECT_FALSE(manager->m_isLobbySantaShown);
        // A Santa that was held back must not use up the schedule id, or he would stay away once
        // the conditions are met.
        EXPECT_FALSE(manager->wasCenterDisplayedToday());
        EXPECT_EQ(lobby->getChildByTag(Manager::kSnowTag) != nullptr, c.snow);
        EXPECT_EQ(manager->shouldUseFlyingSanta(), c.flyingSanta);
    }
}

TEST_F(Christmas2018ManagerTest, TheSantasClickOpensTheTreeAndItsCloseGivesTheLobbyBack) {
    ASSERT_TRUE(installPackage());
    Manager* manager = startWithReply(reply(gift(1, "coins", "100") + "," + gift(2, "gems", "4"), "tree-5"));
    StageSelectLayer* lobby = openLobby(startDictionary(false, false, 0));
    ASSERT_NE(lobby, nullptr);
    advanceSeconds(0.5);
    // The reference keeps the layer alive after it removes itself from the lobby, so its parent
    // can still be read at the end.
    qx::RefPtr<Christmas2018SantaLayer> santa(santaOn(lobby));
    ASSERT_NE(santa.get(), nullptr);
    Christmas2018Gift* first = manager->m_gifts.at(0);

    // A later announcement does not replace the gifts on screen.
    qx::NotificationCenter::getInstance()->postNotification(Christmas2018Service::kDataEvent);
    ASSERT_EQ(manager->m_gifts.size(), 2u);
    // Comparing the pointer, not just the count, shows that the records were kept rather than
    // rebuilt with equal contents.
    EXPECT_EQ(manager->m_gifts[0], first);

    advanceSeconds(10.0);
    santa->onSantaClicked();
    // The room opens in the frame after its pictures are in, and that frame decodes none of them itself.
    EXPECT_EQ(manager->m_centerLayer, nullptr);
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    // Loads must be finished before the counter is read; then any rise during the single frame
    // that follows is a decode made by opening the room.
    cache->waitForAsyncLoads();
    const uint64_t decoded = cache->decodesInPlace();
    advance();
    EXPECT_EQ(cache->decodesInPlace(), decoded) << "the last: " << cache->lastDecodedInPlace();
    EXPECT_TRUE(logged("CHRISTMAS_2018_ENTERED_CENTER"));
    Christmas2018CenterLayer* center = manager->m_centerLayer;
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(center->getParent(), lobby);
    EXPECT_EQ(center->getZOrder(), Manager::kCenterZOrder);

    // Until the Santa has left, a gift tap pays nothing.
    const double before = g_rMyBalance;
    center->onGiftClicked(center->getGiftItems()[0]);
    EXPECT_DOUBLE_EQ(g_rMyBalance, before);
    // The Santa's layer leaves 2.8 s after the click, so 3 s is enough for him to be gone and for
    // gift taps to count.
    advanceSeconds(3.0);
    EXPECT_EQ(santa->getParent(), nullptr);
    EXPECT_TRUE(manager->m_didLobbySantaLeave);
    center->onGiftClicked(center->getGiftItems()[0]);
    // The first gift is worth 100 coins and pays once, although it was tapped twice; the gems gift
    // remains, hence one unclaimed below.
    EXPECT_DOUBLE_EQ(g_rMyBalance, before + 100.0);
    EXPECT_EQ(manager->getNumOfNonClaimedGifts(), 1);
    // The report travels to the server on its own time, so its request is read only after the
    // reply has been counted.
    ASSERT_TRUE(qxtest::advanceUntilHandedOver(
        [&] { return server.replyCount(Christmas2018Service::kReportEndpoint) == 1u; }, [this] { advance(); }));
    EXPECT_EQ(server.requestsTo(Christmas2018Service::kReportEndpoint).at(0).field("christmas_tree_gifts_schedule_id"),
              "tree-5");

    // Closed through the before-exit popup: the lobby takes promotions again.
    center->onCloseButtonClicked();
    center->onClose();
    EXPECT_EQ(manager->m_centerLayer, nullptr);
    EXPECT_FALSE(manager->m_isLobbySantaShown);
    EXPECT_TRUE(PromotionsManager::getPromotionsManager()->isDisplayEnabled());
    advance();
    // The lobby's children are searched instead of asking the centre for its parent, because the
    // case holds no reference to it and the pointer may be dead after closing.
    for (qx::Node* child : lobby->getChildren()) EXPECT_EQ(dynamic_cast<Christmas2018CenterLayer*>(child), nullptr);
}

}  // namespace
