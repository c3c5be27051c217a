// The dragon eggs in the machines during a find-item challenge: the machines it attaches to, the egg the
// challenge looks for, the one-in-N draw at spin start, the egg riding on a result symbol, its flight over the
// dimmed machine and the find it posts, the machine's wait given back unless the find completed the
// challenge, the events of each machine kind, and the set's reward.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeChallengeOddsService.h"
#include "adventure/AdventureModeEventCountChallenge.h"
#include "adventure/AdventureModeFindItemChallenge.h"
#include "adventure/DragonEggsCollectionManager.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "collections/Collection.h"
#include "collections/Collections.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "machines/hosts/CascadingSymbolsStage.h"
#include "machines/reels/ExpandingWildsStage.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "stage/StageFixture.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"
#include "vip/LoungePackage.h"

namespace {

using Manager = DragonEggsCollectionManager;

// Drives the dragon eggs manager through a machine's spin and checks its state, the notification
// it posts and the machine's wait count. A test first makes a find-item challenge active, then
// opens a machine and registers the manager on it, and then either calls the spin-start, placed
// and found steps by hand, posts the machine's events, or plays a real spin. The find travels by
// notification to a forwarder, which hands it to the active challenge and so decides whether the
// challenge completes. The manager and the challenge manager are shared singletons, so the fixture
// must detach and clear them after each test. Item tags are compared in the full form built here,
// with the collection tag in front.
std::string egg(int number) {
    return "dragonEggsCollection_dragonEggsCollectionItem0" + std::to_string(number);
}

// What the challenge manager does with a find while it runs a challenge: the active challenge takes it as
// event 9.
class FindForwarder : public qx::Ref {
public:
    // Counts the find even with no active challenge, so a test can tell a missing notification
    // from one that nobody handled. The challenge gets the same dictionary the manager posted.
    void onFound(qx::Ref* object) {
        AdventureModeChallenge* active = AdventureModeChallengeManager::sharedManager()->getActiveChallenge();
        ++finds;
        // The RefPtr keeps the dictionary alive after the notification returns, because the tests
        // read its entries later.
        last = dynamic_cast<qx::Dictionary*>(object);
        if (active) active->handleEvent(AdventureModeChallengeEventTypeCollectionItem, last.get());
    }
    int finds = 0;
    qx::RefPtr<qx::Dictionary> last;
};

// Holds the shared state these tests need: the adventure mode flag, an empty egg collection, the
// installed picture package and the forwarder listening for finds. What SetUp switches on
// globally, TearDown has to undo, since the singletons and global flags outlive the fixture.
class DragonEggsCollectionManagerTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        stagetest::StageFixture::SetUp();
        AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
        // The package is put where the manager's stage name resolves to, so the egg's texture can
        // be found when it is placed on the reels.
        viptest::installPackage("Images/Big/Stage/Adventure_world", Tools::getAssetsPathByStage(Manager::kStage));
        AppSettings::resetCollection(Manager::kCollectionTag);
        g_isInChallenge = true;
        qx::NotificationCenter::getInstance()->addObserver(&forwarder, notification_selector(FindForwarder::onFound),
                                                           Manager::kItemFoundEvent);
    }
    // The forwarder is a member of the fixture, so it must leave the notification centre before it
    // is destroyed. The manager is detached and the challenge cleared while the stage still
    // exists; close() and the base TearDown come after.
    void TearDown() override {
        qx::NotificationCenter::getInstance()->removeAllObservers(&forwarder);
        // Several tests unregister the manager themselves or leave the machine, so it may already
        // be detached here.
        if (manager()->isRegistered()) manager()->unregisterStageManager();
        AdventureModeChallengeManager::sharedManager()->clearActiveChallenge();
        RandomSource::clearScriptedSequence();
        g_isInChallenge = false;
        close();
        stagetest::StageFixture::TearDown();
    }

    static Manager* manager() { return Manager::sharedManager(); }

    // A started find-item challenge of those eggs at those odds, made the active one.
    static AdventureModeFindItemChallenge* activeChallenge(std::initializer_list<int> eggs, int odds) {
        qx::Dictionary* definition = qx::Dictionary::create();
        definition->setObject(qx::String::create("findItem"), "challengeType");
        definition->setObject(qx::String::create("EGGS-1"), "UUID");
        definition->setObject(qx::String::create(Manager::kCollectionTag), "collectionTag");
        definition->setObject(qx::String::create(std::to_string(odds)), "collectionItemAppearanceOdds");
        qx::Array* symbols = qx::Array::create();
        // The definition carries the short name, such as "dragonEggsCollectionItem03", while the
        // manager and the challenge are later asked for the full tag with "dragonEggsCollection_"
        // in front.
        for (int number : eggs)
            symbols->addObject(qx::String::create("dragonEggsCollectionItem0" + std::to_string(number)));
        definition->setObject(symbols, "symbols");
        auto* challenge = dynamic_cast<AdventureModeFindItemChallenge*>(
            AdventureModeChallenge::parseChallengeInfoDictionary(definition));
        if (!challenge) return nullptr;
        // The parsed object is handed to the autorelease pool, so callers get a pointer they must
        // not release.
        challenge->autorelease();
        challenge->start();
        AdventureModeChallengeManager::sharedManager()->setActiveChallenge(challenge);
        return challenge;
    }

    // A plain machine with the manager attached, as the stage factory attaches it.
    BaseStage* openMachine() {
        BaseStage* stage = open("casino");
        if (!stage) return nullptr;
        manager()->registerStageManager();
        drainRequests();
        return stage;
    }

    // One spin to its end, the egg's flight included.
    bool spin(BaseStage* stage) {
        qxtest::putWallet(1e9, 0, 0);
        stage->onSpinPressed();
        // Waits for the spin to be under way first. Without this the end condition below would
        // already be true in the frame of the press, and the helper would return before anything
        // had spun. A machine that stops continuing also ends this wait.
        if (!runUntil([stage] { return stage->getSpinFlag() || !stage->isContinueProcess(); })) return false;
        return runUntil(
            [stage] {
                return !manager()->isHoldingMachine() && !stage->getChildByTag(Manager::kOverlayTag) &&
                       !stage->getSpinFlag();
            },
            60 * 60);
    }

    FindForwarder forwarder;
};

TEST_F(DragonEggsCollectionManagerTest, ServesAnyMachineWhileAFindItemChallengeIsActive) {
    const struct {
        const char* what;
        bool inChallenge;
        bool findItem;  // else an event-count challenge
        bool serves;
    } cases[] = {
        {"find item in the adventure mode", true, true, true},
        {"find item outside it", false, true, false},
        {"another kind", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The flag and the kind of challenge are varied separately: the manager serves a machine
        // when both fit, and one of them alone is not enough.
        g_isInChallenge = c.inChallenge;
        if (c.findItem) {
            activeChallenge({1}, 1);
        } else {
            AdventureModeChallengeManager::sharedManager()->setActiveChallenge(
                AdventureModeEventCountChallenge::create());
        }
        // "anything" is no special tag; it shows that the answer does not depend on the machine's
        // name.
        for (const char* tag : {"casino", "atlantis", "anything"})
            EXPECT_EQ(Manager::doesStageManagerHandleTheme(tag), c.serves);
    }
    // The last row leaves g_isInChallenge true, so this also covers the adventure mode with no
    // active challenge at all.
    AdventureModeChallengeManager::sharedManager()->clearActiveChallenge();
    EXPECT_FALSE(Manager::doesStageManagerHandleTheme("casino"));
}

TEST_F(DragonEggsCollectionManagerTest, TheCurrentEggIsTheFirstNotFoundAndStaysWhenAllAre) {
    AdventureModeFindItemChallenge* challenge = activeChallenge({3, 4}, 1);
    ASSERT_NE(challenge, nullptr);
    manager()->setCollectionItemForCurrentChallenge();
    EXPECT_EQ(manager()->getCurrentItem(), egg(3));
    // Marking the egg found in the challenge is followed by a new request to the manager, which is
    // what moves its current egg from 3 to 4.
    challenge->setItemFound(egg(3));
    manager()->setCollectionItemForChallenge(challenge);
    EXPECT_EQ(manager()->getCurrentItem(), egg(4));
    // One call has to record the egg in two places: in the challenge, which decides what is looked
    // for next, and in the player's collection, which lasts beyond the challenge.
    manager()->addCurrentItemToCollectionForCurrentChallenge();
    EXPECT_TRUE(challenge->isItemFound(egg(4)));
    EXPECT_TRUE(Collections::getCollectionByTag(Manager::kCollectionTag)->wasItemCollected(egg(4)));
    // Both eggs are found now, so there is no next one; the manager keeps egg 4 and does not fall
    // back to an empty tag.
    manager()->setCollectionItemForChallenge(challenge);
    EXPECT_EQ(manager()->getCurrentItem(), egg(4));
}

TEST_F(DragonEggsCollectionManagerTest, TheSpinStartDrawsOneChanceInTheChallengesOdds) {
    const struct {
        const char* what;
        int odds;
        std::vector<uint32_t> script;  // empty: live draws
        bool held;                     // the collection holds the egg already
        bool armed;
    } cases[] = {
        {"odds 1", 1, {}, false, true},
        {"odds 0 never", 0, {0}, false, false},
        {"a draw of 0 in 3", 3, {3}, false, true},
        {"a draw of 2 in 3", 3, {2}, false, false},
        {"the egg already held", 1, {}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs an empty collection, because a held egg alone keeps the manager from
        // arming.
        AppSettings::resetCollection(Manager::kCollectionTag);
        activeChallenge({2}, c.odds);
        ASSERT_NE(openMachine(), nullptr);
        ASSERT_EQ(manager()->getCurrentItem(), egg(2));
        // Added after the machine is open and the current egg is chosen, so the check that matters
        // is the one made at the spin start.
        if (c.held) AppSettings::addItemToCollection(Manager::kCollectionTag, egg(2));
        // The script is set after the machine has opened, so that opening it cannot use up the
        // values meant for the spin start.
        if (!c.script.empty()) RandomSource::setScriptedSequence(c.script);
        manager()->onSpinStart();
        EXPECT_EQ(manager()->isArmed(), c.armed);
        if (!c.script.empty()) {
            // Odds 0 must be turned down without taking a number from the random source; positive
            // odds take exactly one.
            EXPECT_EQ(RandomSource::scriptedDrawCount(), c.odds > 0 ? 1u : 0u);
        }
        RandomSource::clearScriptedSequence();
        manager()->unregisterStageManager();
    }
}

TEST_F(DragonEggsCollectionManagerTest, TheEggRidesOnTheDrawnResultSymbol) {
    activeChallenge({5}, 1);
    BaseStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    manager()->onSpinStart();
    ASSERT_TRUE(manager()->isArmed());
    std::vector<SymbolSprite*> symbols = stage->getAllNextResultSymbolsArray();
    // Index 7 is used below, so at least eight result symbols are required.
    ASSERT_GT(symbols.size(), 7u);
    // With more than seven symbols to choose from, a scripted 7 picks the symbol at index 7.
    RandomSource::setScriptedSequence({7});
    manager()->onEggPlaced();
    RandomSource::clearScriptedSequence();
    qx::Sprite* rider = manager()->getEgg();
    ASSERT_NE(rider, nullptr);
    EXPECT_EQ(rider->getParent(), stage);
    ASSERT_NE(rider->getTexture(), nullptr);
    EXPECT_NE(rider->getTexture()->getName().find(egg(5) + "_adventure_world"), std::string::npos);
    // A symbol may show its picture through an inner sprite. The egg then rides on that sprite,
    // and on the symbol itself when there is none.
    qx::Sprite* carrier = symbols[7]->getM_sprite() ? symbols[7]->getM_sprite() : symbols[7];
    EXPECT_EQ(manager()->getCarrierSymbol(), carrier);
    // The symbol moves: the egg follows it at its next frame's update.
    EXPECT_TRUE(qx::Director::getInstance()->getScheduler()->isUpdateScheduled(manager()));
    // The carrier is shifted by hand and the manager's update is called directly, so the follow
    // step is tested without a running reel.
    carrier->setPosition(carrier->getPosition() + qx::Vec2(0.f, -40.f));
    manager()->update(1.f / 60.f);
    const qx::Vec2 centre = centreOf(carrier);
    // The egg is a child of the stage and not of its carrier, so its position is turned into world
    // space before it is compared with the carrier's centre.
    const qx::Vec2 at = stage->convertToWorldSpace(rider->getPosition());
    EXPECT_NEAR(at.x, centre.x, 0.01f);
    EXPECT_NEAR(at.y, centre.y, 0.01f);
    EXPECT_EQ(rider->getZOrder(), carrier->getZOrder());
}

// The reels stop: the egg flies over the dimmed machine (1.5 s to the left edge, 1 s there, 0.5 s fading, 0.5 s
// for the cover), then the find is posted; the machine waits meanwhile, and gets its wait back unless the find
// completed the challenge.
TEST_F(DragonEggsCollectionManagerTest, TheFoundEggFliesThenPostsTheFindAndGivesTheWaitBack) {
    const struct {
        const char* what;
        std::initializer_list<int> eggs;
        bool completes;
    } cases[] = {
        {"an egg of two", {1, 2}, false},
        {"the challenge's only egg", {6}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppSettings::resetCollection(Manager::kCollectionTag);
        forwarder.finds = 0;
        AdventureModeFindItemChallenge* challenge = activeChallenge(c.eggs, 1);
        BaseStage* stage = openMachine();
        ASSERT_NE(stage, nullptr);
        const std::string current = manager()->getCurrentItem();
        manager()->onSpinStart();
        manager()->onEggPlaced();
        ASSERT_NE(manager()->getEgg(), nullptr);
        // The wait count is taken as a baseline just before the find, so the checks below measure
        // the manager's own wait and not those of the machine.
        const int waits = stage->getWaitCount();
        manager()->onEggFound();
        EXPECT_FALSE(manager()->isArmed());
        EXPECT_EQ(manager()->getEgg(), nullptr);  // off the reels, its copy flies
        EXPECT_EQ(stage->getWaitCount(), waits + 1);
        ASSERT_NE(stage->getChildByTag(Manager::kOverlayTag), nullptr);
        EXPECT_EQ(stage->getChildByTag(Manager::kOverlayTag)->getZOrder(), Manager::kOverlayZOrder);
        // The flight adds up to 1.5 + 1 + 0.5 + 0.5 = 3.5 s. After 3.4 s nothing may be posted
        // yet; 0.2 s more, at 3.6 s, the cover is gone and the find is out.
        advanceSeconds(3.4);
        EXPECT_EQ(forwarder.finds, 0);
        EXPECT_NE(stage->getChildByTag(Manager::kOverlayTag), nullptr);
        advanceSeconds(0.2);
        EXPECT_EQ(stage->getChildByTag(Manager::kOverlayTag), nullptr);
        ASSERT_EQ(forwarder.finds, 1);
        ASSERT_NE(forwarder.last.get(), nullptr);
        // The first entry spells out its pair type because the loop's element type is deduced from
        // it; the bare braces after it could not supply one.
        for (const auto& entry : {std::pair<const char*, std::string>{"collectionType", Manager::kCollectionTag},
                                  {"collectionItem", current},
                                  {"notificationName", Manager::kItemFoundEvent}}) {
            auto* text = dynamic_cast<qx::String*>(forwarder.last->objectForKey(entry.first));
            ASSERT_NE(text, nullptr) << entry.first;
            EXPECT_EQ(text->getString(), entry.second) << entry.first;
        }
        EXPECT_TRUE(challenge->isItemFound(current));
        EXPECT_TRUE(Collections::getCollectionByTag(Manager::kCollectionTag)->wasItemCollected(current));
        EXPECT_EQ(challenge->getState() == AdventureModeChallengeStateCompleted, c.completes);
        // A find that completes the challenge leaves the count one above the baseline, so the
        // machine stays waiting. Any other find brings it back to the baseline.
        EXPECT_EQ(stage->getWaitCount(), c.completes ? waits + 1 : waits);
        // True in both rows: the manager has let go of the machine even where the wait itself was
        // left in place.
        EXPECT_FALSE(manager()->isHoldingMachine());
        // Held now: no egg on the next spins of this visit.
        manager()->onSpinStart();
        EXPECT_FALSE(manager()->isArmed());
        manager()->unregisterStageManager();
    }
}

TEST_F(DragonEggsCollectionManagerTest, ASpinOfThePlainMachineFindsTheEggAndGoesOn) {
    AdventureModeFindItemChallenge* challenge = activeChallenge({1, 2}, 1);
    BaseStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    // The odds are 1, so a single spin must produce the egg; no draw has to be scripted.
    ASSERT_TRUE(spin(stage));
    EXPECT_EQ(forwarder.finds, 1);
    // Two eggs are asked for and the first is found, so the challenge is not complete and the
    // machine must run on to idle with no wait left over.
    EXPECT_TRUE(challenge->isItemFound(egg(1)));
    EXPECT_TRUE(runUntilIdle(stage));
    EXPECT_EQ(stage->getWaitCount(), 0);
    EXPECT_TRUE(stage->isContinueProcess());
}

TEST_F(DragonEggsCollectionManagerTest, EachMachineKindHasItsPlacedAndFoundEvents) {
    const struct {
        const char* tag;
        // The opener is stored as a function so that each machine is created inside the loop,
        // after the previous one was left, and with the stage class its tag needs.
        std::function<BaseStage*()> open;
        const char* placed;
        const char* found;
    } cases[] = {
        {"casino", [this] { return open("casino"); }, "BASESTAGE_PROCESS_SPIN_END_EVENT",
         "BASESTAGE_END_OF_SPIN_EVENT"},
        {"atlantis", [this] { return openAs<CascadingSymbolsStage>("atlantis"); }, "CASCADING_PROCESS_SPIN_END_EVENT",
         "BASESTAGE_PROCESS_STOP_SPIN_START_EVENT"},
        {"ladybug", [this] { return openAs<ExpandingWildsStage>("ladybug"); },
         "EXPANDING_WILD_STAGE_PROCESS_SPIN_END_EVENT", "EXPANDING_WILD_STAGE_PROCESS_STOP_SPIN_START_EVENT"},
    };
    // One challenge serves all three machines. Each flight is broken off before its find is
    // posted, so egg 3 stays missing and the manager arms again on the next machine.
    activeChallenge({3}, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        BaseStage* stage = c.open();
        ASSERT_NE(stage, nullptr);
        manager()->registerStageManager();
        EXPECT_EQ(manager()->getPlacedEvent(), c.placed);
        EXPECT_EQ(manager()->getFoundEvent(), c.found);
        EXPECT_EQ(manager()->getParent(), stage);
        // The machine's own notifications drive it: armed at the spin start, placed, found.
        qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
        centre->postNotification("BASESTAGE_PROCESS_SPIN_START_EVENT");
        // Asserted, because the placed event has nothing to put on the reels unless the manager
        // was armed at the spin start.
        ASSERT_TRUE(manager()->isArmed());
        centre->postNotification(c.placed);
        EXPECT_NE(manager()->getEgg(), nullptr);
        centre->postNotification(c.found);
        EXPECT_TRUE(manager()->isHoldingMachine());
        // Leaving the machine ends the flight and its wait with it.
        centre->postNotification("BASESTAGE_EXITED_MACHINE", stage);
        EXPECT_FALSE(manager()->isRegistered());
        EXPECT_FALSE(manager()->isHoldingMachine());
        drainRequests();
    }
}

TEST_F(DragonEggsCollectionManagerTest, TheSetsRewardIsTheEggChaptersRewardsTimesTheChapterFactor) {
    AdventureModeChallengeOddsService* odds = AdventureModeChallengeManager::sharedManager()->getOddsService();
    ASSERT_NE(odds, nullptr);
    for (int level : {1, 10, 400}) {
        SCOPED_TRACE(level);
        g_nLevel = level;
        double sum = 0.0;
        // Stages 49 to 55 with three challenges each give 7 x 3 = 21 rewards.
        for (int stage = 49; stage <= 55; ++stage) {
            for (int index = 0; index < 3; ++index) sum += odds->calculateRewardForStageAndChallengeIndex(stage, index);
        }
        const double win = manager()->getCollectionCompleteWin();
        // The expected value is worked out from the odds service at the same player level, so the
        // test pins the formula (sum times chapter factor, then the cap) and not fixed amounts.
        EXPECT_DOUBLE_EQ(win, std::min(sum * odds->getRewardValueForChapterComplete(), Manager::kCompleteWinCap));
        EXPECT_GT(win, 0.0);
        EXPECT_LE(win, Manager::kCompleteWinCap);
    }
}

}  // namespace
