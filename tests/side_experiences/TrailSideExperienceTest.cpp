// The "medusa" trail on its line host: the tile table, the stored trail (a damaged list drawn anew, a progress
// off the trail clamped), the step and its prize share, the perks (multipliers at point 7, the sack, free
// spins, the blitz), the chest that pays the trail prize once and lays out a new trail, the level-up screen
// holding the chest, and nothing on another host.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "machines/SideExperienceProbe.h"
#include "machines/WildMachineProbe.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "nodes/Node.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "side_experiences/PackageHostFixture.h"
#include "side_experiences/TrailSideExperience.h"
#include "sprites/Sprite.h"
#include "stage/FreeSpinWonLayer.h"
#include "stage/StageFixture.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

// A line host whose trail can be driven without a real spin: the line win and total bet are made
// public so a test can set them directly, and the trail's completion calls can be counted instead
// of acted on. With counting left off it behaves as the plain host does, which the tests with real
// spins rely on.
class TrailHost : public wildtest::Probe<BaseStageWithSideExperienceEntryPoints, TrailHost> {
public:
    using BaseStage::m_dLineWin;
    using BaseStage::m_dTotalBet;

    // While counting, the trail's completion calls are only counted (no fire loop runs around them).
    void onNextSideExperienceEnded() override {
        // Returning before the base call keeps the host from going on to its next experience. A
        // test that calls fireExperience itself has no spin under way to continue, so it switches
        // this on first and then reads ended.
        if (counting) {
            ++ended;
            return;
        }
        BaseStageWithSideExperienceEntryPoints::onNextSideExperienceEnded();
    }
    // Searches the experiences the host built for itself and returns the first trail, or null when
    // there is none. The pointer belongs to that host, so it must be fetched again after another
    // host is opened.
    TrailSideExperience* trail() const {
        for (SideExperience* experience : getSideExperiences()) {
            if (auto* found = dynamic_cast<TrailSideExperience*>(experience)) return found;
        }
        return nullptr;
    }

    bool counting = false;
    // Grows only while counting is on; after a real spin it is still 0.
    int ended = 0;
};

// Writes the tiles in the form the trail stores them: numbers parted by commas, none at the end.
// {0, 2, 0} gives "0,2,0", and the 51 tiles of a whole trail give 50 commas.
std::string tileText(const std::vector<int>& tiles) {
    std::string text;
    for (size_t i = 0; i < tiles.size(); ++i) text += (i ? "," : "") + std::to_string(tiles[i]);
    return text;
}

// A trail with the kind on every tile from 1 to 49.
std::vector<int> trailOf(int kind) {
    std::vector<int> tiles(TrailSideExperience::kTileCount, kind);
    tiles.front() = TILE_TYPE_NONE;
    tiles.back() = TILE_TYPE_NONE;
    return tiles;
}

qx::KeyValueStore* store() {
    return qx::KeyValueStore::getInstance();
}

class TrailSideExperienceTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
        qx::FileUtils::getInstance()->setSearchPaths({"Images/Big", "Fonts/Big"});
        sidetest::installPackage("medusa");
        g_sCurrentTheme = "medusa";
    }

    // The wallet is filled last, after the pending requests are drained and a frame has run, so a
    // test starts from exactly this balance. At 1e12 a double still holds whole coins exactly, so
    // the differences of balance checked below lose nothing.
    TrailHost* openHost() {
        TrailHost* host = openAs<TrailHost>("medusa");
        if (!host) return nullptr;
        drainRequests();
        advance();
        qxtest::putWallet(1e12, 0, 0);
        return host;
    }

    // Opens on a stored trail at the progress, with the total bet.
    TrailHost* openOn(const std::vector<int>& tiles, int progress, double totalBet = 1000.0) {
        // The trail reads its tiles and progress as the host opens, so both must be in the store
        // before openHost. The total bet can follow, because it first matters at a step or a
        // payout; the default of 1000 makes each step's share 25.
        g_sCurrentTheme = "medusa";
        store()->setStringForKey(TrailSideExperience::tilesKey(), tileText(tiles));
        store()->setIntegerForKey(TrailSideExperience::progressKey(), progress);
        TrailHost* host = openHost();
        if (host) host->m_dTotalBet = totalBet;
        return host;
    }

    // These two stand in for a spin: they post the events the trail listens to, without moving a
    // reel. The trail has handled the event by the time the call returns, so the tests read its
    // progress and prize on the next line.
    static void step() { qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_PROCESS_SPIN_END_EVENT"); }
    static void spinEnd() { qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_END_OF_SPIN_EVENT"); }
};

TEST_F(TrailSideExperienceTest, TileTableKindsAndDraws) {
    struct Case {
        int roll;
        int kind;
    };
    // The pairs 125 and 126, 145 and 146, 168 and 169, 184 and 185, 195 and 196 sit on either side
    // of a change of kind, so a band shifted by a single roll fails here.
    for (const Case& c : {Case{0, 0}, Case{125, 0}, Case{126, 1}, Case{145, 1}, Case{146, 2}, Case{157, 3},
                          Case{163, 4}, Case{167, 5}, Case{168, 5}, Case{169, 6}, Case{184, 6}, Case{185, 7},
                          Case{191, 8}, Case{195, 9}, Case{196, 10}, Case{199, 10}}) {
        EXPECT_EQ(TrailSideExperience::tileTypeForRoll(c.roll), c.kind) << c.roll;
    }
    // Both tables are indexed by kind: 1 to 5 multiply, 7 to 9 give free spins, and the rest hold
    // the neutral 1 or 0. The loop runs up to the blitz, so a kind added before it needs an entry
    // in each table.
    const int multipliers[] = {1, 2, 3, 5, 10, 40, 1, 1, 1, 1, 1};
    const int spins[] = {0, 0, 0, 0, 0, 0, 0, 5, 10, 15, 0};
    for (int kind = 0; kind <= TILE_TYPE_MEDUSA_BLITZ; ++kind) {
        EXPECT_EQ(TrailSideExperience::multiplierOfKind(kind), multipliers[kind]) << kind;
        EXPECT_EQ(TrailSideExperience::freeSpinsOfKind(kind), spins[kind]) << kind;
        EXPECT_EQ(TrailSideExperience::perkImageName(kind).empty(), kind == 0) << kind;
    }
    // One past the last kind gives the neutral 1, so an unknown kind leaves a win as it is.
    EXPECT_EQ(TrailSideExperience::multiplierOfKind(11), 1);
    EXPECT_TRUE(TrailSideExperience::doesSideExperienceAppearsOnTheme("medusa"));
    // The name must match exactly: a capital letter or a trailing blank is enough to refuse it.
    for (const char* other : {"", "casino", "Medusa", "medusa ", "mad_scatter"}) {
        EXPECT_FALSE(TrailSideExperience::doesSideExperienceAppearsOnTheme(other)) << other;
    }
}

TEST_F(TrailSideExperienceTest, StoredTrailIsReadOrDrawnAnewWhenDamaged) {
    const std::vector<int> good = trailOf(TILE_TYPE_WIN_X3);
    // The first 50 of the 51 tiles, for the list that is one short.
    std::vector<int> shortList(good.begin(), good.begin() + 50);
    struct Case {
        const char* name;
        std::string stored;
        bool kept;
    };
    const std::string goodText = tileText(good);
    // The good text begins with the single character 0, so substr(1) starts at the first comma.
    // Putting "11", "x", " 0" or "-1" before it spoils the first entry alone and keeps the count
    // at 51, which tests the check of the entries apart from the check of the length.
    const std::vector<Case> cases = {
        {"valid", goodText, true},
        {"empty", "", false},
        {"50 entries", tileText(shortList), false},
        {"52 entries", goodText + ",0", false},
        {"kind 11", "11" + goodText.substr(1), false},
        {"a letter", "x" + goodText.substr(1), false},
        {"a blank", " 0" + goodText.substr(1), false},
        {"a negative", "-1" + goodText.substr(1), false},
        {"an empty part", goodText + ",", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_sCurrentTheme = "medusa";
        store()->setStringForKey(TrailSideExperience::tilesKey(), c.stored);
        store()->setIntegerForKey(TrailSideExperience::progressKey(), 3);
        TrailHost* host = openHost();
        ASSERT_NE(host, nullptr);
        TrailSideExperience* trail = host->trail();
        ASSERT_NE(trail, nullptr);
        ASSERT_EQ(trail->getTiles().size(), 51u);
        EXPECT_EQ(trail->getTiles().front(), TILE_TYPE_NONE);
        EXPECT_EQ(trail->getTiles().back(), TILE_TYPE_NONE);
        // Read back from the store, not from the trail: a trail drawn anew must be saved as the
        // host opens, or the next opening would draw yet another one.
        const std::string now = store()->getStringForKey(TrailSideExperience::tilesKey());
        EXPECT_EQ(std::count(now.begin(), now.end(), ','), 50);
        EXPECT_EQ(now, tileText(trail->getTiles()));
        // A trail drawn anew is random, so only the undamaged list is compared tile by tile. For
        // the others the test holds to the shape: 51 entries, both ends empty, kinds from 0 to 10.
        if (c.kept) {
            EXPECT_EQ(trail->getTiles(), good);
        }
        for (int kind : trail->getTiles()) {
            EXPECT_GE(kind, 0);
            EXPECT_LE(kind, 10);
        }
    }
}

TEST_F(TrailSideExperienceTest, StoredProgressIsClampedToTheTrail) {
    struct Case {
        int stored;
        int progress;
    };
    // Progress runs from 0 to 50, the index of the last tile: -4 becomes 0 and 51 becomes 50. The
    // clamped value is also written back, so the store and the trail agree from the start.
    for (const Case& c : {Case{-4, 0}, Case{0, 0}, Case{49, 49}, Case{50, 50}, Case{51, 50}, Case{100000, 50}}) {
        TrailHost* host = openOn(trailOf(TILE_TYPE_NONE), c.stored);
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(host->trail()->getProgress(), c.progress) << c.stored;
        EXPECT_EQ(store()->getIntegerForKey(TrailSideExperience::progressKey()), c.progress) << c.stored;
    }
}

TEST_F(TrailSideExperienceTest, StepMovesThePinAndAddsTheShareOnlyOnPaidSpins) {
    TrailHost* host = openOn(trailOf(TILE_TYPE_NONE), 48, 1000.0);
    ASSERT_NE(host, nullptr);
    // The prize is set once the host is open, and the steps build on that value, so each sum below
    // starts from zero whatever an earlier test left behind.
    store()->setDoubleForKey(TrailSideExperience::prizeKey(), 0.0);
    TrailSideExperience* trail = host->trail();
    step();
    EXPECT_EQ(trail->getProgress(), 49);
    EXPECT_DOUBLE_EQ(trail->getTrailPrizeAmount(), 25.0);
    // Arriving on tile 50 still earns a share, 25 + 0.025 * 1000 = 50. Only the steps after it add
    // nothing.
    step();
    EXPECT_EQ(trail->getProgress(), 50);
    EXPECT_DOUBLE_EQ(trail->getTrailPrizeAmount(), 50.0);
    EXPECT_EQ(store()->getIntegerForKey(TrailSideExperience::progressKey()), 50);
    // On tile 50 the pin waits for its chest.
    step();
    EXPECT_EQ(trail->getProgress(), 50);
    EXPECT_DOUBLE_EQ(trail->getTrailPrizeAmount(), 50.0);

    // This opens a second host, so the trail is taken again from it; the earlier pointer belongs
    // to the first one.
    host = openOn(trailOf(TILE_TYPE_WIN_X5), 10, 1000.0);
    trail = host->trail();
    store()->setDoubleForKey(TrailSideExperience::prizeKey(), 0.0);
    step();
    ASSERT_EQ(trail->getCurrentTile(), TILE_TYPE_WIN_X5);
    // The paid step has brought the pin to tile 11 with 25 in the prize. In free spin mode the
    // next step must change neither.
    host->simulateFreeSpinsWin(3);
    ASSERT_TRUE(host->isFreeSpinMode());
    step();
    EXPECT_EQ(trail->getProgress(), 11);
    EXPECT_DOUBLE_EQ(trail->getTrailPrizeAmount(), 25.0);
    // The first free spin uses up the perk the pin stands on.
    advanceSeconds(0.5);
    EXPECT_EQ(trail->getCurrentTile(), TILE_TYPE_NONE);
    // A multiplier tile that still has its perk answers yes at this point, so the no confirms that
    // the perk is gone.
    EXPECT_FALSE(trail->shouldFireNow(ENTRY_POINT_PRE_SPIN_STOPPED));
}

TEST_F(TrailSideExperienceTest, FiftyStepsAtOneBetMakeOneAndAQuarterBets) {
    TrailHost* host = openOn(trailOf(TILE_TYPE_NONE), 0, 4000.0);
    ASSERT_NE(host, nullptr);
    store()->setDoubleForKey(TrailSideExperience::prizeKey(), 0.0);
    // Ten steps more than the trail has tiles, to show that the surplus adds nothing: 50 * 0.025 *
    // 4000 = 5000, which is 1.25 bets.
    for (int i = 0; i < 60; ++i) step();
    EXPECT_EQ(host->trail()->getProgress(), 50);
    EXPECT_DOUBLE_EQ(host->trail()->getTrailPrizeAmount(), 1.25 * 4000.0);
}

TEST_F(TrailSideExperienceTest, MultiplierTilesPayTheExtraAtPointSevenOnce) {
    struct Case {
        int kind;
        double lineWin;
        double extra;
    };
    // The host pays the line win itself, so the tile adds one multiple less: 200 * (3 - 1) = 400
    // and 3 * (40 - 1) = 117. With x2 on 0.5 the extra of 0.5 is rounded up to 1, and a line win
    // of 0 adds nothing but must still call the host back.
    for (const Case& c : {Case{TILE_TYPE_WIN_X3, 200.0, 400.0}, Case{TILE_TYPE_WIN_X40, 3.0, 117.0},
                          Case{TILE_TYPE_WIN_X2, 0.5, 1.0}, Case{TILE_TYPE_WIN_X10, 0.0, 0.0}}) {
        SCOPED_TRACE(c.kind);
        TrailHost* host = openOn(trailOf(c.kind), 5);
        ASSERT_NE(host, nullptr);
        TrailSideExperience* trail = host->trail();
        step();
        host->counting = true;
        ASSERT_TRUE(trail->shouldFireNow(ENTRY_POINT_PRE_SPIN_STOPPED));
        // A multiplier has nothing to do before the evaluation, so the trail calls back within
        // this very call and keeps its perk for point 7.
        trail->fireExperience(ENTRY_POINT_PRE_SPIN_STOPPED);
        EXPECT_EQ(host->ended, 1);
        // No reels have been evaluated here, so the line win that the tile multiplies is put in by
        // hand.
        host->m_dLineWin = c.lineWin;
        const double before = g_rMyBalance;
        const double winBefore = host->getLastWin();
        ASSERT_TRUE(trail->shouldFireNow(ENTRY_POINT_PRE_LINE_WIN_CALCULATED));
        trail->fireExperience(ENTRY_POINT_PRE_LINE_WIN_CALCULATED);
        EXPECT_FALSE(trail->shouldFireNow(ENTRY_POINT_PRE_LINE_WIN_CALCULATED));
        // The money is booked inside the fire call, before any animation has run; the call back to
        // the host comes later. The same check two seconds after that shows that the end of the
        // animation pays nothing more.
        EXPECT_DOUBLE_EQ(g_rMyBalance - before, c.extra);
        ASSERT_TRUE(runUntil([host] { return host->ended == 2; }));
        advanceSeconds(2.);
        EXPECT_EQ(host->ended, 2);
        EXPECT_DOUBLE_EQ(g_rMyBalance - before, c.extra);
        EXPECT_DOUBLE_EQ(host->getLastWin() - winBefore, c.extra);
    }
}

TEST_F(TrailSideExperienceTest, GoldSackPaysATenthOfTheTotalBetAtPointSix) {
    struct Case {
        double totalBet;
        double paid;
    };
    // The paid amount is cut to whole coins, so 0.7 pays 0. The extra coin at 1e9 fits a tenth
    // held as a float: 0.1f is about 0.1000000015, which gives 100000001.49 and is cut to
    // 100000001.
    for (const Case& c : {Case{1000.0, 100.0}, Case{1e9, 100000001.0}, Case{7.0, 0.0}}) {
        SCOPED_TRACE(c.totalBet);
        TrailHost* host = openOn(trailOf(TILE_TYPE_GOLD_SACK), 1, c.totalBet);
        ASSERT_NE(host, nullptr);
        TrailSideExperience* trail = host->trail();
        step();
        host->counting = true;
        EXPECT_FALSE(trail->shouldFireNow(ENTRY_POINT_PRE_LINE_WIN_CALCULATED));
        const double before = g_rMyBalance;
        trail->fireExperience(ENTRY_POINT_PRE_SPIN_STOPPED);
        // Asked again at the same point, the sack declines as soon as it has fired, even though
        // its call back is still to come; otherwise the spin could be paid twice.
        EXPECT_FALSE(trail->shouldFireNow(ENTRY_POINT_PRE_SPIN_STOPPED));
        EXPECT_DOUBLE_EQ(g_rMyBalance - before, c.paid);
        ASSERT_TRUE(runUntil([host] { return host->ended == 1; }));
        advanceSeconds(1.);
        EXPECT_EQ(host->ended, 1);
        EXPECT_DOUBLE_EQ(g_rMyBalance - before, c.paid);
        // The sack is used up.
        EXPECT_EQ(trail->getCurrentTile(), TILE_TYPE_NONE);
    }
}

TEST_F(TrailSideExperienceTest, FreeSpinTileShowsThePopupAndGrantsTheSpinsWhenClosed) {
    TrailHost* host = openOn(trailOf(TILE_TYPE_10_FREE_SPINS), 1);
    ASSERT_NE(host, nullptr);
    TrailSideExperience* trail = host->trail();
    step();
    host->counting = true;
    trail->fireExperience(ENTRY_POINT_PRE_SPIN_STOPPED);
    auto* popup = dynamic_cast<FreeSpinWonLayer*>(host->getChildByTag(TrailSideExperience::kFreeSpinWonLayerTag));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getFreeSpins(), 10);
    // The spin is held for as long as the popup stands: a second passes without a call back.
    advanceSeconds(1.);
    EXPECT_EQ(host->ended, 0);
    popup->close();
    EXPECT_EQ(host->getChildByTag(TrailSideExperience::kFreeSpinWonLayerTag), nullptr);
    // The spins are granted within close() itself, while the host is called back more than 0.2 s
    // later, so the free spins are in place before the spin goes on.
    EXPECT_EQ(host->getFreeSpinNum(), 10);
    advanceSeconds(0.2);
    EXPECT_EQ(host->ended, 0);
    ASSERT_TRUE(runUntil([host] { return host->ended == 1; }, 30));
}

TEST_F(TrailSideExperienceTest, BlitzTurnsAtLeastTwoCellsIntoTheBlitzSymbol) {
    // The cells are drawn at random, so the test asks for a minimum under several seeds and not
    // for one exact pattern.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        TrailHost* host = openOn(trailOf(TILE_TYPE_MEDUSA_BLITZ), 1);
        ASSERT_NE(host, nullptr);
        // No cell here is of type 0, so each 0 counted below was put there by the blitz.
        ASSERT_TRUE(placeNextGrid(host, {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5, 6}));
        for (int reel = 0; reel < 5; ++reel) host->fillReel(reel);
        // Seeded after the host is open and the reels are filled, so the draws made by those steps
        // do not shift the ones the blitz gets.
        RandomSource::seed(seed);
        host->trail()->runSpecialSymbolBlitzEffect();
        int blitzed = 0;
        for (int reel = 0; reel < 5; ++reel) {
            const int length = host->getReelLength(reel);
            for (int row = 0; row < 3; ++row) {
                // The visible rows are counted back from the end of the strip, leaving out its
                // last symbol: on a reel of 20 symbols, rows 0, 1 and 2 are at 18, 17 and 16.
                SymbolSprite* symbol = host->getSymbolsForReel(reel)[length - 2 - row];
                if (symbol && symbol->getSymbolInfo()->getNType() == 0) ++blitzed;
            }
        }
        EXPECT_GE(blitzed, 2);
    }
}

TEST_F(TrailSideExperienceTest, ChestPaysThePrizeOnceAndLaysOutANewTrail) {
    TrailHost* host = openOn(trailOf(TILE_TYPE_NONE), 50, 1000.0);
    ASSERT_NE(host, nullptr);
    TrailSideExperience* trail = host->trail();
    // Set on a host that is already open: the prize is taken from the store when the chest pays,
    // not remembered from the opening.
    store()->setDoubleForKey(TrailSideExperience::prizeKey(), 1250.0);
    const double before = g_rMyBalance;
    // The event comes twice in a row, and still one chest must appear and one prize be paid.
    spinEnd();
    spinEnd();
    // The machine is held from the event on, before the chest screen is there, so no spin can
    // start in between.
    EXPECT_FALSE(host->isBtnEnabled());
    ASSERT_TRUE(runUntil([host] { return host->getChildByTag(TrailSideExperience::kChestScreenTag) != nullptr; }));
    // A tap opens it early; neither a second tap nor the chest's own opening changes anything.
    trail->openChest();
    EXPECT_TRUE(trail->isChestOpened());
    trail->openChest();
    // Progress returning to 0 is the sign that the prize is paid and the new trail is laid out;
    // the checks after it depend on that order.
    ASSERT_TRUE(runUntil([trail] { return trail->getProgress() == 0; }));
    EXPECT_DOUBLE_EQ(g_rMyBalance - before, 1250.0);
    EXPECT_DOUBLE_EQ(trail->getTrailPrizeAmount(), 0.0);
    EXPECT_EQ(store()->getIntegerForKey(TrailSideExperience::progressKey()), 0);
    // The predicate accepts every tile, so this is simply the length of the new trail.
    EXPECT_EQ(std::count_if(trail->getTiles().begin(), trail->getTiles().end(), [](int) { return true; }), 51);
    EXPECT_EQ(store()->getStringForKey(TrailSideExperience::tilesKey()), tileText(trail->getTiles()));
    EXPECT_TRUE(host->isBtnEnabled());
    // The button is free again as soon as the prize is paid; the chest screen may take longer to
    // leave.
    ASSERT_TRUE(runUntil([host] { return host->getChildByTag(TrailSideExperience::kChestScreenTag) == nullptr; }));
    advanceSeconds(12.);
    EXPECT_DOUBLE_EQ(g_rMyBalance - before, 1250.0);
}

TEST_F(TrailSideExperienceTest, ChestCountsInAtMostFiftyFiveStepsAndAZeroPrizeAtOnce) {
    struct Case {
        double prize;
        int steps;
    };
    // One step for each whole coin, up to 55: 0.6 gives 0, 10 gives 10 and 1250 is held at 55.
    for (const Case& c : {Case{0.0, 0}, Case{0.6, 0}, Case{10.0, 10}, Case{55.0, 55}, Case{1250.0, 55}}) {
        EXPECT_EQ(TrailSideExperience::chestCountSteps(c.prize), c.steps) << c.prize;
    }
    TrailHost* host = openOn(trailOf(TILE_TYPE_NONE), 50, 1000.0);
    ASSERT_NE(host, nullptr);
    store()->setDoubleForKey(TrailSideExperience::prizeKey(), 0.0);
    const double before = g_rMyBalance;
    spinEnd();
    // With no steps to count, the chest must still run to its end and reset the trail, or the pin
    // would stay on tile 50.
    ASSERT_TRUE(runUntil([host] { return host->trail()->getProgress() == 0; }));
    EXPECT_DOUBLE_EQ(g_rMyBalance, before);
}

TEST_F(TrailSideExperienceTest, ChestWaitsForTheLevelUpScreenAndTheStopConditions) {
    TrailHost* host = openOn(trailOf(TILE_TYPE_NONE), 50, 1000.0);
    ASSERT_NE(host, nullptr);
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    // Posted before the spin ends, so the chest finds the level-up screen already in its way.
    centre->postNotification("NOTIFICATION_LEVEL_UP_SCREEN_OPENING");
    spinEnd();
    advanceSeconds(3.);
    EXPECT_EQ(host->getChildByTag(TrailSideExperience::kChestScreenTag), nullptr);
    // No second end of spin is posted: the chest that was held back must remember that it is due
    // and open once the screen closes.
    centre->postNotification("NOTIFICATION_LEVEL_UP_SCREEN_CLOSING");
    EXPECT_TRUE(runUntil([host] { return host->getChildByTag(TrailSideExperience::kChestScreenTag) != nullptr; }));

    // Free spins left over: no chest until the last one.
    host = openOn(trailOf(TILE_TYPE_NONE), 50, 1000.0);
    host->simulateFreeSpinsWin(3);
    spinEnd();
    advanceSeconds(3.);
    EXPECT_EQ(host->getChildByTag(TrailSideExperience::kChestScreenTag), nullptr);
}

// Real spins through the host: the multiplier pays on top of the line win after the host has paid it, and the
// spin that reaches tile 50 ends in the chest, the machine held until the prize is paid.
TEST_F(TrailSideExperienceTest, SpinsThroughTheHostPayTheMultiplierAndEndInTheChest) {
    // Three of type 3 across the middle row; no type 0 in the window, so nothing is thinned out.
    const std::vector<int> winning = {1, 2, 4, 5, 6, 3, 3, 3, 7, 8, 4, 5, 6, 9, 1};
    TrailHost* host = openOn(trailOf(TILE_TYPE_WIN_X3), 5);
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(placeNextGrid(host, winning));
    const double before = g_rMyBalance;
    host->onSpinPressed();
    ASSERT_TRUE(host->getSpinFlag());
    // The reels having stopped is not enough: the wait covers the spin itself, the hold and the
    // last reel's schedule, and the three seconds after it leave time for the multiplier's payout.
    ASSERT_TRUE(
        runUntil([host] { return !host->isDuringSpin() && !host->isHoldingWait() && !host->isReelScheduled(4); }));
    advanceSeconds(3.0);
    const double bet = host->getTotalBet();
    const double lineWin = host->getLineWin();
    ASSERT_GT(lineWin, 0.0);
    EXPECT_EQ(host->trail()->getProgress(), 6);
    // The bet goes out, the host pays the line win once and the x3 tile adds it twice more, hence
    // three line wins less the bet.
    EXPECT_DOUBLE_EQ(g_rMyBalance - before, 3.0 * lineWin - bet);

    const std::vector<int> losing = {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5, 6};
    host = openOn(trailOf(TILE_TYPE_NONE), 49, 1000.0);
    ASSERT_NE(host, nullptr);
    store()->setDoubleForKey(TrailSideExperience::prizeKey(), 900.0);
    ASSERT_TRUE(placeNextGrid(host, losing));
    host->onSpinPressed();
    ASSERT_TRUE(host->getSpinFlag());
    // This spin's own step adds its share to the stored 900. The bet is asked from the host, since
    // a real spin need not use the 1000 passed to openOn.
    const double prize = 900.0 + 0.025 * host->getTotalBetByCurrency();
    ASSERT_TRUE(runUntil([host] { return host->getChildByTag(TrailSideExperience::kChestScreenTag) != nullptr; }));
    // Taken with the chest already up, so the cost of the spin is left out and the difference is
    // the prize alone.
    const double beforeChest = g_rMyBalance;
    int enabledFrames = 0;
    ASSERT_TRUE(runUntil([host, &enabledFrames] {
        // Checked before the button, because the frame that pays the prize also frees the machine
        // and must not be counted as an early release.
        if (host->trail()->getProgress() == 0) return true;
        if (host->isBtnEnabled()) ++enabledFrames;
        return false;
    }));
    EXPECT_EQ(enabledFrames, 0) << "the machine stays held while the chest is up";
    EXPECT_TRUE(host->isBtnEnabled());
    EXPECT_DOUBLE_EQ(g_rMyBalance - beforeChest, prize);
}

TEST_F(TrailSideExperienceTest, ATileThatEndsAtOnceInsideAnEarlierOnesCallBackLetsTheSpinEnd) {
    // An experience before the trail (on medusa the petrifying trigger) fires at point 6 and calls the host back
    // later; inside that call the trail is asked at the same point and, on a multiplier tile (nothing to do
    // before the evaluation), ends at once. That call back is the trail's own, not a second one of the earlier
    // experience's: taken for one, it would be ignored and the spin held for good.
    store()->setStringForKey(TrailSideExperience::tilesKey(), tileText(trailOf(TILE_TYPE_WIN_X2)));
    store()->setIntegerForKey(TrailSideExperience::progressKey(), 5);
    // This host has its experiences adopted by hand, which gives the test control of their order;
    // the scripted one must come before the trail to be asked first.
    auto* host = openAs<sidetest::ProbeLineHost>("medusa");
    ASSERT_NE(host, nullptr);
    drainRequests();
    advance();
    qxtest::putWallet(1e12, 0, 0);
    std::vector<std::string> asked;
    auto* earlier = sidetest::ScriptedSideExperience::create("earlier", &asked);
    auto* trail = TrailSideExperience::create();
    ASSERT_TRUE(earlier && trail);
    earlier->yesAt = {ENTRY_POINT_PRE_SPIN_STOPPED};
    // The scripted experience fires but does not call back until the test calls complete(), so the
    // trail is reached from inside that call.
    earlier->completion = sidetest::ScriptedSideExperience::LATER;
    host->adopt(earlier);
    host->adopt(trail);
    ASSERT_TRUE(placeNextGrid(host, {1, 2, 4, 5, 6, 3, 9, 5, 7, 8, 4, 5, 6, 9, 1}));
    host->onSpinPressed();
    ASSERT_TRUE(host->getSpinFlag());
    ASSERT_TRUE(runUntil([earlier] { return earlier->fired == 1; }));
    earlier->complete();
    EXPECT_TRUE(
        runUntil([host] { return !host->isDuringSpin() && !host->isHoldingWait() && !host->isReelScheduled(4); }));
    EXPECT_EQ(host->ends, 2) << "the earlier one's call back and the trail's";
    EXPECT_FALSE(host->isBusy());
    EXPECT_FALSE(logged("a side experience that is not running called back"));
}

TEST_F(TrailSideExperienceTest, OnAnotherTargetNothingIsBuilt) {
    TrailSideExperience* trail = TrailSideExperience::create();
    ASSERT_NE(trail, nullptr);
    qx::Node* other = qx::Node::create();
    // A plain node is no side experience host. The trail must stay detached, build no content,
    // answer no at each point, and accept being ended and unregistered all the same.
    trail->registerSideExperience(other, nullptr);
    EXPECT_FALSE(trail->isAttached());
    EXPECT_EQ(trail->getContentNode(), nullptr);
    for (int point = 0; point <= 7; ++point) {
        EXPECT_FALSE(trail->shouldFireNow(static_cast<SIDE_EXPERIENCE_ENTRY_POINTS>(point)));
    }
    trail->endCurrentExperience();
    trail->unregisterSideExperience();
}

TEST_F(TrailSideExperienceTest, BannerShowsTheExtraCheckpointAndRoadEndNearTheEnd) {
    // Tile 49 is the last before the chest, so the banner must already show how the road ends.
    TrailHost* host = openOn(trailOf(TILE_TYPE_WIN_X2), 49);
    ASSERT_NE(host, nullptr);
    TrailSideExperience* trail = host->trail();
    ASSERT_NE(trail->getTrailNode(), nullptr);
    EXPECT_NE(trail->getTrailNode()->getChildByTag(TrailSideExperience::kExtraCheckpointTag), nullptr);
    EXPECT_TRUE(trail->roadEndAdded());
    int placed = 0;
    // A podium without a parent is not on the banner, so this counts the ones in view.
    for (qx::Sprite* podium : trail->getPodiums()) placed += podium->getParent() ? 1 : 0;
    EXPECT_EQ(placed, 2);

    host = openOn(trailOf(TILE_TYPE_WIN_X2), 10);
    trail = host->trail();
    EXPECT_FALSE(trail->roadEndAdded());
    EXPECT_EQ(trail->getTrailNode()->getChildByTag(TrailSideExperience::kExtraCheckpointTag), nullptr);
    const float firstX = trail->getPodiums().front()->getPositionX();
    for (int i = 0; i < 3; ++i) {
        step();
        // Two seconds let the road finish moving before the next step; positions read in mid-move
        // would say nothing about the spacing.
        advanceSeconds(2.);
    }
    // The podium that fell behind went to the front: the podiums stay in a row one spacing apart.
    const std::vector<qx::Sprite*>& podiums = trail->getPodiums();
    for (size_t i = 1; i < podiums.size(); ++i) {
        // The list is kept in the order of the road, so each podium lies one positive spacing
        // after the one before it, even when one of them has been moved from the back to the
        // front.
        EXPECT_NEAR(podiums[i]->getPositionX() - podiums[i - 1]->getPositionX(), trail->getTileSpacing(), 0.5f);
    }
    EXPECT_LT(podiums.front()->getPositionX(), firstX);
    EXPECT_NE(trail->getBanner()->getChildByTag(TrailSideExperience::kPerkDisplayTag), nullptr);
}

}  // namespace

namespace {

// A spin's step reveals a perk on its podium over the golden checkpoint, and a gold sack shoots coins, in the
// step's frame: those pictures are decoded on the workers as the trail joins its machine and kept while it is there.
TEST_F(TrailSideExperienceTest, TheStepsPicturesAreKeptWhileOnTheMachine) {
    ASSERT_NE(openHost(), nullptr);
    const std::vector<std::string> pictures = TrailSideExperience::stepPictures();
    // Each kind but 0 has a perk picture, which makes ten; the checkpoint and the coin bring it to
    // 12.
    ASSERT_EQ(pictures.size(), 12u) << "ten perks, the golden checkpoint and the coin";
    // The helper returns the pictures that were dropped from memory while frames ran, so an empty
    // list means that all twelve were kept.
    EXPECT_EQ(sidetest::picturesLetGo(pictures, [this] { advance(); }), std::vector<std::string>());
}

}  // namespace
