// The Valentine collection's manager on its machine: the current item in order, one chance in N per spin
// through the random source, the item riding, saved at the end of the spin and announced with its popup
// while the machine waits, the popup's ways out (close, the gallery and back), the first-time popup, and the
// manager leaving one machine before it joins the next.

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "collections/Collection.h"
#include "collections/Collections.h"
#include "data/AdminFreeSpins.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/String.h"
#include "events/ValentineBaseStage.h"
#include "events/ValentineGallery.h"
#include "events/ValentineStageManager.h"
#include "events/ValentineStageManagerService.h"
#include "menus/MenuItem.h"
#include "sprites/Sprite.h"
#include "stage/StageFixture.h"
#include "tools/ModalLayer.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

using Manager = ValentineStageManager;

class ValentineStageManagerTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        stagetest::StageFixture::SetUp();
        manager = Manager::sharedManager();
        ASSERT_NE(manager, nullptr);
        manager->getService()->loadDefaults();
        refresh();
    }
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        if (manager && manager->getService()) manager->getService()->loadDefaults();
        stagetest::StageFixture::TearDown();
    }

    // The player holds these items (and no other).
    void hold(const std::vector<int>& numbers) {
        for (int n : numbers) AppSettings::addItemToCollection(Manager::kCollectionTag, Manager::itemName(n));
        refresh();
    }
    void refresh() {
        Collections::getCollectionByTag(Manager::kCollectionTag);
        manager->setItem();
    }
    bool holds(int n) const {
        return Collections::getCollectionByTag(Manager::kCollectionTag)->wasItemCollected(Manager::itemName(n));
    }
    // The first-time popup already seen for the current item, so it stays away.
    void seenFirstTime() { AppSettings::setDidTryToCollectValentineItem(manager->getCurrentItemName(), true); }

    // The machine opened and the manager attached to it, as the factory does.
    ValentineBaseStage* openMachine() {
        ValentineBaseStage* stage = openAs<ValentineBaseStage>("valentine");
        if (stage) manager->registerStageManager(scene());
        return stage;
    }
    // Every spin carries the item: one chance in 1.
    void alwaysWin() {
        manager->getService()->responsePollServer(
            HttpResponse::create(200,
                                 R"({"oddsDictionary":{"valentineCollectionItem01":1,"valentineCollectionItem02":1,)"
                                 R"("valentineCollectionItem03":1,"valentineCollectionItem04":1}})",
                                 ValentineStageManagerService::kReplyTag));
    }
    // Free spins the server granted on the machine, or none.
    static void grantFreeSpins(bool granted) {
        if (!granted) {
            AppSettings::removeAdminFreeSpins();
            return;
        }
        qx::Dictionary* grant = qx::Dictionary::create();
        grant->setObject(qx::String::create("Enjoy"), "message");
        grant->setObject(qx::String::create("valentine"), "themetags");
        grant->setObject(qx::String::create("5"), "free_spins");
        grant->setObject(qx::String::create("1"), "bet");
        grant->setObject(qx::String::create("0"), "is_vip");
        AdminFreeSpins* record = AdminFreeSpins::create(grant);
        ASSERT_NE(record, nullptr);
        AppSettings::setAdminFreeSpins(record);
        ASSERT_TRUE(AppSettings::hasFreeSpinsForThemeTag("valentine"));
    }
    static void post(const char* name) { qx::NotificationCenter::getInstance()->postNotification(name); }
    // A spin of the machine, as its notifications tell the manager.
    void spin() {
        post("BASESTAGE_PROCESS_SPIN_START_EVENT");
        post("BASESTAGE_PROCESS_SPIN_END_EVENT");
        advanceSeconds(0.3);
        post("BASESTAGE_END_OF_SPIN_EVENT");
    }
    ValentineGallery* galleryOn(ValentineBaseStage* stage) const {
        for (qx::Node* child : stage->getChildren()) {
            if (auto* gallery = dynamic_cast<ValentineGallery*>(child)) return gallery;
        }
        return nullptr;
    }

    Manager* manager = nullptr;
};

TEST_F(ValentineStageManagerTest, TheCurrentItemIsTheLowestNotHeld) {
    EXPECT_TRUE(Manager::doesStageManagerHandleTheme("valentine"));
    EXPECT_FALSE(Manager::doesStageManagerHandleTheme("german"));
    EXPECT_EQ(Manager::itemName(3), "valentineCollectionItem03");
    EXPECT_EQ(Manager::itemPictureName(10), "Others/Valentine/valentine_item10");
    struct Case {
        std::vector<int> held;
        int current;
        bool finished;
    };
    const Case cases[] = {
        {{}, 1, false},
        {{1, 2, 3, 5}, 4, false},
        {{2}, 1, false},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 10, false},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        AppSettings::resetCollection(Manager::kCollectionTag);
        hold(c.held);
        EXPECT_EQ(manager->getCurrentItemNumber(), c.current);
        EXPECT_EQ(manager->getCurrentItemNumberStored(), c.current);
        EXPECT_EQ(manager->getCurrentItemName(), Manager::itemName(c.current));
        EXPECT_EQ(manager->getItemForThemeTag("anything"), Manager::itemName(c.current));
        EXPECT_EQ(manager->getThemeTagForItem("x"), "valentine");
        EXPECT_EQ(manager->hasFinishedCollection(), c.finished);
    }
    // With every item held no spin can carry one, whatever the draw.
    RandomSource::setScriptedSequence({0});
    EXPECT_FALSE(manager->shouldGetCollectionItem());
}

TEST_F(ValentineStageManagerTest, ASpinCarriesTheItemOnceInItsOdds) {
    struct Case {
        uint32_t draw;
        bool carried;
    };
    // Item 01 at its compiled-in one in 40: a draw that is a multiple of 40 carries it.
    for (const Case& c : {Case{0, true}, Case{40, true}, Case{80000, true}, Case{1, false}, Case{39, false}}) {
        SCOPED_TRACE(c.draw);
        RandomSource::setScriptedSequence({c.draw});
        EXPECT_EQ(manager->shouldGetCollectionItem(), c.carried);
    }
    // Each item at its own compiled-in N, once the ones before it are held.
    for (int n = 1; n <= Manager::kItemCount; ++n) {
        SCOPED_TRACE(n);
        if (n > 1) hold({n - 1});
        ASSERT_EQ(manager->getCurrentItemNumberStored(), n);
        const auto odds = static_cast<uint32_t>(ValentineStageManagerService::defaultOddsForItem(n));
        RandomSource::setScriptedSequence({odds});
        EXPECT_TRUE(manager->shouldGetCollectionItem());
        RandomSource::setScriptedSequence({odds - 1});
        EXPECT_FALSE(manager->shouldGetCollectionItem());
    }
    AppSettings::resetCollection(Manager::kCollectionTag);
    refresh();
    // An item the odds do not name is never carried, and the next ones wait behind it.
    manager->getService()->responsePollServer(HttpResponse::create(
        200, R"({"oddsDictionary":{"valentineCollectionItem02":1}})", ValentineStageManagerService::kReplyTag));
    RandomSource::setScriptedSequence({0});
    EXPECT_FALSE(manager->shouldGetCollectionItem());
    EXPECT_EQ(manager->getCollectionCompleteWin(), 10000 * kLevel);
}

TEST_F(ValentineStageManagerTest, AWonItemIsSavedAnnouncedAndTheMachineWaitsForTheClose) {
    seenFirstTime();
    ValentineBaseStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(manager->getParent(), stage);
    EXPECT_EQ(manager->getFirstTimePopup(), nullptr);
    alwaysWin();
    // Row 2, reel 4 for the ride.
    RandomSource::setScriptedSequence({0, 2, 4});
    post("BASESTAGE_PROCESS_SPIN_START_EVENT");
    EXPECT_TRUE(manager->isItemThisSpin());
    post("BASESTAGE_PROCESS_SPIN_END_EVENT");
    EXPECT_EQ(manager->getItemRow(), 2);
    EXPECT_EQ(manager->getItemReel(), 4);
    ASSERT_NE(manager->getRidingItemSprite(), nullptr);
    EXPECT_EQ(manager->getRidingItemSprite()->getParent(), stage);
    advanceSeconds(0.2);
    post("BASESTAGE_END_OF_SPIN_EVENT");
    EXPECT_TRUE(holds(1)) << "saved before any popup";
    EXPECT_FALSE(manager->isItemThisSpin());
    EXPECT_EQ(stage->getWaitCount(), 1);
    EXPECT_EQ(manager->getCurrentItemName(), Manager::itemName(1)) << "until a close recomputes it";
    RandomSource::setScriptedSequence({0});
    EXPECT_FALSE(manager->shouldGetCollectionItem()) << "held: no spin carries it again";

    ASSERT_TRUE(runUntil([&] { return manager->getItemPopup() != nullptr; }, 60 * 4));
    EXPECT_EQ(manager->getItemPopup()->getParent(), stage);
    EXPECT_EQ(manager->getItemPopup()->getZOrder(), Manager::kPopupZOrder);
    EXPECT_EQ(stage->getWaitCount(), 1) << "free and automatic spins wait";
    qx::MenuItem* close = manager->getItemPopupCloseButton();
    ASSERT_NE(close, nullptr);
    manager->closeGetPopupAndContinueMachine(close);
    manager->closeGetPopupAndContinueMachine(close);
    EXPECT_EQ(manager->getCurrentItemNumberStored(), 2);
    EXPECT_FALSE(close->isEnabled());
    ASSERT_TRUE(runUntil([&] { return manager->getItemPopup() == nullptr; }, 60 * 3));
    EXPECT_EQ(stage->getWaitCount(), 0) << "released once";
}

TEST_F(ValentineStageManagerTest, TheGalleryOpensOverThePopupAndItsBackGoesOn) {
    seenFirstTime();
    ValentineBaseStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    alwaysWin();
    RandomSource::setScriptedSequence({0, 1, 1});
    spin();
    ASSERT_TRUE(runUntil([&] { return manager->getItemPopup() != nullptr; }, 60 * 4));
    manager->closeGetPopupAndShowValentineCollection(manager->getMyCollectionButton());
    ASSERT_TRUE(runUntil([&] { return galleryOn(stage) != nullptr; }, 60 * 3));
    EXPECT_NE(manager->getItemPopup(), nullptr) << "the popup stays under the gallery";
    EXPECT_EQ(stage->getWaitCount(), 1);
    galleryOn(stage)->onBackPressed();
    advance();
    EXPECT_EQ(manager->getItemPopup(), nullptr);
    EXPECT_EQ(stage->getWaitCount(), 0);
    EXPECT_EQ(manager->getCurrentItemNumberStored(), 2);
    // The next spin carries item 2.
    RandomSource::setScriptedSequence({0, 0, 0});
    spin();
    EXPECT_TRUE(holds(2));
}

TEST_F(ValentineStageManagerTest, TheFirstTimePopupShowsUntilClosedOnceForTheItem) {
    struct Case {
        bool seen;
        bool freeSpins;
        bool shown;
    };
    for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(std::to_string(c.seen) + std::to_string(c.freeSpins));
        AppSettings::setDidTryToCollectValentineItem(Manager::itemName(1), c.seen);
        grantFreeSpins(c.freeSpins);
        ValentineBaseStage* stage = openMachine();
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(manager->getFirstTimePopup() != nullptr, c.shown);
        if (c.shown) {
            EXPECT_EQ(manager->getFirstTimePopup()->getZOrder(), Manager::kFirstTimePopupZOrder);
            manager->removeFirstTimeExperience(manager->getPlayButton());
            manager->removeFirstTimeExperience(manager->getFirstTimeCloseButton());
            advanceSeconds(0.3);
            EXPECT_EQ(manager->getFirstTimePopup(), nullptr);
            EXPECT_TRUE(AppSettings::getDidTryToCollectValentineItem(Manager::itemName(1)));
            EXPECT_FALSE(AppSettings::getDidTryToCollectValentineItem(Manager::itemName(2)));
        }
        close();
    }
}

// With every item held, the first-time popup (until closed) presents item 10, and no spin carries anything.
TEST_F(ValentineStageManagerTest, WithTheCollectionCompleteThePopupShowsTheLastItem) {
    hold({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    ValentineBaseStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(manager->getFirstTimePopup(), nullptr);
    EXPECT_EQ(manager->getCurrentItemName(), Manager::itemName(10));
    manager->removeFirstTimeExperience(manager->getFirstTimeCloseButton());
    advanceSeconds(0.3);
    EXPECT_TRUE(AppSettings::getDidTryToCollectValentineItem(Manager::itemName(10)));
    alwaysWin();
    RandomSource::setScriptedSequence({0});
    post("BASESTAGE_PROCESS_SPIN_START_EVENT");
    EXPECT_FALSE(manager->isItemThisSpin());
    EXPECT_TRUE(manager->hasFinishedCollection());
}

// The factory attaches the managers to the next machine before the old one exits; the manager must leave
// the old machine first (a node with a parent cannot join another) and the old machine's exit must not
// detach it from the new one.
TEST_F(ValentineStageManagerTest, LeavingOneMachineAndJoiningAnother) {
    seenFirstTime();
    ValentineBaseStage* first = openMachine();
    ASSERT_NE(first, nullptr);
    first->retain();
    EXPECT_EQ(manager->getParent(), first);

    qx::Scene* next = ValentineBaseStage::scene();
    ASSERT_NE(next, nullptr);
    next->retain();
    auto* second = dynamic_cast<ValentineBaseStage*>(next->getChildren()[0]);
    ASSERT_NE(second, nullptr);
    manager->registerStageManager(next);
    EXPECT_EQ(manager->getParent(), second);
    EXPECT_EQ(manager->getStage(), second);
    EXPECT_EQ(first->getChildByTag(manager->getTag()) == manager, false);

    close();  // the first machine exits
    EXPECT_EQ(manager->getStage(), second) << "still attached to the new machine";
    EXPECT_TRUE(manager->isRegistered());
    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_EXITED_MACHINE", second);
    EXPECT_EQ(manager->getStage(), nullptr);
    EXPECT_EQ(manager->getParent(), nullptr);
    EXPECT_FALSE(manager->isRegistered());
    // Detached: spins of no machine carry nothing.
    alwaysWin();
    RandomSource::setScriptedSequence({0});
    post("BASESTAGE_PROCESS_SPIN_START_EVENT");
    EXPECT_FALSE(manager->isItemThisSpin());

    // And back on a machine after leaving.
    ValentineBaseStage* third = openMachine();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(manager->getParent(), third);
    next->release();
    first->release();
}

TEST_F(ValentineStageManagerTest, LeavingWhileTheItemRidesKeepsTheWonItemsAndDropsTheRest) {
    seenFirstTime();
    ValentineBaseStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    alwaysWin();
    RandomSource::setScriptedSequence({0, 0, 0});
    spin();
    ASSERT_TRUE(holds(1));
    close();  // left during the flight
    EXPECT_EQ(manager->getStage(), nullptr);
    EXPECT_EQ(manager->getItemPopup(), nullptr);
    advanceSeconds(4.0);
    EXPECT_EQ(manager->getItemPopup(), nullptr) << "nothing opens on a machine that is gone";
    EXPECT_EQ(manager->getCurrentItemNumberStored(), 2);
}

// As the lobby opens it: the factory builds the machine, the manager joins it with its first-time popup, Play
// closes the popup, and spins with heart symbols fill the tank while the item draws run beside them.
TEST_F(ValentineStageManagerTest, TheFactorysMachineCarriesTheManagerAndItsSpinsFillTheTank) {
    AppSettings::setHeartsCollected(0);
    Tools::openStageWithoutEntryChecks("valentine");
    ASSERT_TRUE(runUntil(
        [] {
            return dynamic_cast<ValentineBaseStage*>(BaseStage::Instance()) != nullptr &&
                   BaseStage::Instance()->isRunning();
        },
        60));
    advanceSeconds(0.5);
    auto* stage = dynamic_cast<ValentineBaseStage*>(BaseStage::Instance());
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(manager->getParent(), stage);
    ASSERT_NE(manager->getFirstTimePopup(), nullptr);
    ASSERT_NE(manager->getPlayButton(), nullptr);
    EXPECT_EQ(manager->getPlayButton()->getTag(), Manager::kPlayButtonTag);
    manager->removeFirstTimeExperience(manager->getPlayButton());
    advanceSeconds(0.5);
    EXPECT_EQ(manager->getFirstTimePopup(), nullptr);
    RandomSource::setScriptedSequence({1});  // no item this time
    for (int spin = 0; spin < 3; ++spin) {
        ASSERT_TRUE(placeNextGrid(stage, {0, 3, 7, 7, 1, 1, 4, 0, 2, 5, 2, 5, 1, 3, 6}));
        stage->onSpinPressed();
        ASSERT_TRUE(runUntilIdle(stage));
        advanceSeconds(1.0);
    }
    EXPECT_EQ(AppSettings::getHeartsCollected(), 3 * 2 * 2);
    EXPECT_EQ(logCount("ValentineBaseStage::raiseHeartsTank"), 3u);
    EXPECT_FALSE(holds(1));
    qx::Director::getInstance()->replaceScene(qx::Scene::create());
    advanceSeconds(0.5);
    EXPECT_EQ(manager->getStage(), nullptr) << "the exit detached it";
}

}  // namespace
