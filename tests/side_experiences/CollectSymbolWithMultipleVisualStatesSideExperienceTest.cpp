// The eight-look bar of "latino" and "christmas2016": its themes, when a spin collects its look (a type-0
// payline win in a look not yet on the bar, with a symbol to fly from), the prize of a full bar (the server's
// factor of the bets, at least 42,250) paid once through the win popup, the stored progress (a paid bar
// stored empty, a stored full bar paid at the next entry, seven entries shown as seven slots), the end of
// every firing called exactly once, and the prize-factor replies.

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "machines/SideExperienceProbe.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "menus/MenuItem.h"
#include "nodes/Layer.h"
#include "side_experiences/Christmas2016WinLayer.h"
#include "side_experiences/CollectSymbolWithMultipleVisualStatesSideExperience.h"
#include "side_experiences/CollectSymbolWithMultipleVisualStatesSideExperienceRatesService.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrameCache.h"
#include "stage/StageFixture.h"
#include "stage/SymbolSprite.h"
#include "support/LocalGameServer.h"
#include "support/WorkerWait.h"

namespace {

using Experience = CollectSymbolWithMultipleVisualStatesSideExperience;
using RatesService = CollectSymbolWithMultipleVisualStatesSideExperienceRatesService;

using ProbeHost = sidetest::ProbeLineHost;

// Three of type 0 across the middle row, the only win; the other grids hold type 0 without a win on it.
const std::vector<int> kTypeZeroWin = {3, 1, 2, 5, 6, 0, 0, 0, 7, 8, 4, 5, 6, 9, 3};
// Grids are listed row by row, five cells to a row, top row first. Here both zeros, at indices 0
// and 10, lie on the first reel, so no line can join them.
const std::vector<int> kTypeZeroNoWin = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4};
// The middle row wins with type 3, while type 0 sits only in two opposite corners. The grid still
// has symbols to dress in the look, but no win that collects it.
const std::vector<int> kWinOnThree = {0, 1, 2, 5, 6, 3, 3, 3, 7, 8, 4, 5, 6, 9, 0};

// Fixture for a bar on a line host. Progress goes in through AppSettings before openBar, a spin
// plays one scripted result, and settle waits for what that result set off. Tests then compare the
// bar's memory, the stored values and the host's count of ended firings.
class CollectSymbolWithMultipleVisualStatesSideExperienceTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
    }

    // Stored progress must be written before this call, because the bar takes it up on entry. The
    // rates service is attached before the host adopts the bar, since adoption can already open
    // the prize of a stored full bar. Null means that the host or the bar could not be made, so
    // callers assert on the result.
    Experience* openBar(const char* tag = "latino") {
        host = openAs<ProbeHost>(tag);
        if (!host) return nullptr;
        qxtest::putWallet(1e9, 0, 0);
        drainRequests();
        advance();
        bar = Experience::create();
        if (!bar) return nullptr;
        rates = RatesService::create();
        bar->setRatesService(rates);
        host->adopt(bar);
        return bar;
    }

    // Spins onto the grid in the look and runs the frames until the host has stopped waiting.
    void spin(const std::vector<int>& grid, int state) {
        // A failed ASSERT in this helper leaves only the helper, and the calling test runs on.
        ASSERT_TRUE(placeNextGrid(host, grid));
        host->onSpinPressed();
        ASSERT_TRUE(host->getSpinFlag());
        // The look is set after the press, while the reels are still turning, so the result is
        // judged with the look the test chose.
        bar->setCurrentState(state);
        // Reel 4 is the last of the five. Its stop ends the spin but not a firing that the result
        // starts, so tests call settle or wait for the prize screen afterwards.
        ASSERT_TRUE(runUntil([this] { return !host->isReelScheduled(4); }));
    }

    // Idle means three things at once: the host no longer holds its wait, the bar is not firing,
    // and no prize screen is open. A prize must be collected first, because an open prize screen
    // keeps this from becoming true.
    bool settle() {
        return runUntil([this] { return !host->isHoldingWait() && !bar->isFiring() && !bar->getPrizeScreen(); });
    }

    // Waits for the button as a player would, which on christmas2016 includes the sledge's flight.
    // Collecting takes the popup out of its parent, so the extra reference keeps it alive for the
    // second call, and that call shows whether a repeated press pays again.
    void collect(Christmas2016WinLayer* popup) {
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(runUntil([popup] { return popup->getCollectButton()->isVisible(); }));
        popup->retain();
        popup->onCollect(nullptr);
        popup->onCollect(nullptr);
        popup->release();
    }

    // Reads the store instead of asking the bar, so a test can tell progress that was saved from
    // progress only held in memory.
    static std::vector<int> stored(const char* tag = "latino") {
        return AppSettings::getCollectSymbolWithMultipleVisualStatesSideExperienceCollectionProgress(tag);
    }

    // Slot nodes carry consecutive tags from kFilledSlotTag on, one per look. A slot whose node is
    // missing and one whose node is hidden both count as unfilled.
    int filledSlots() const {
        int count = 0;
        for (int s = 0; s < 8; ++s) {
            qx::Node* slot = bar->getBarBase()->getChildByTag(Experience::kFilledSlotTag + s);
            count += slot && slot->isVisible() ? 1 : 0;
        }
        return count;
    }

    // Which frames of a numbered sequence ("<stem>_<n>", kept in the frame cache) a shown picture on the
    // bar's back node displays now; added to the set.
    void framesShown(const std::string& stem, int count, std::set<int>& seen) const {
        qx::SpriteFrameCache* cache = qx::SpriteFrameCache::getInstance();
        for (qx::Node* child : bar->getBackNode()->getChildren()) {
            auto* sprite = dynamic_cast<qx::Sprite*>(child);
            if (!sprite || !sprite->isVisible()) continue;
            for (int n = 0; n < count; ++n) {
                // The animation is recognised by the frame a sprite displays, since the sprite
                // itself is not known to the test. Calling this once per tick with the same set
                // gathers the sequence, and a frame that stays up for several ticks is counted
                // once.
                if (sprite->isFrameDisplayed(cache->spriteFrameByName(stem + "_" + std::to_string(n)))) seen.insert(n);
            }
        }
    }

    // These three are plain pointers that the fixture neither retains nor releases. Each openBar
    // replaces them, so a test that opens twice must not keep the earlier values.
    ProbeHost* host = nullptr;
    Experience* bar = nullptr;
    RatesService* rates = nullptr;
};

TEST_F(CollectSymbolWithMultipleVisualStatesSideExperienceTest, OnlyTheExactTagsHaveTheBar) {
    for (const char* tag : {"latino", "christmas2016"}) EXPECT_TRUE(Experience::doesSideExperienceAppearsOnTheme(tag));
    // Near misses in case, suffix and prefix, the empty tag and an unrelated one: the tag has to
    // match as a whole.
    for (const char* tag : {"Latino", "latino2", "christmas", "", "mad_scatter"}) {
        EXPECT_FALSE(Experience::doesSideExperienceAppearsOnTheme(tag)) << tag;
    }
    EXPECT_EQ(Experience::getPositionForSymbolOnBarRelativeToBarBackground(7, "latino"), qx::Vec2(86, 107));
    EXPECT_EQ(Experience::getPositionForSymbolOnBarRelativeToBarBackground(3, "christmas2016"), qx::Vec2(81, 334));
    // Slots run from 0 to 7, so 8 is the first one out of range. It gets the zero vector, as does
    // any slot on a theme without the bar.
    EXPECT_EQ(Experience::getPositionForSymbolOnBarRelativeToBarBackground(8, "latino"), qx::Vec2::ZERO);
    EXPECT_EQ(Experience::getPositionForSymbolOnBarRelativeToBarBackground(0, "casino"), qx::Vec2::ZERO);
}

TEST_F(CollectSymbolWithMultipleVisualStatesSideExperienceTest,
       ASpinCollectsItsLookOnlyFromATypeZeroLineWinInANewLook) {
    struct Case {
        const char* name;
        std::vector<int> grid;
        std::vector<int> before;
        int state;
        bool fires;
    };
    const Case cases[] = {
        {"a type-0 win in a new look", kTypeZeroWin, {}, 2, true},
        {"a type-0 win in a look on the bar", kTypeZeroWin, {2}, 2, false},
        {"type 0 without a win on it", kTypeZeroNoWin, {}, 2, false},
        {"a win on another type", kWinOnThree, {}, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three stored values are reset for each case, because the previous case saved its own
        // spin. Starting from zero is what lets the checks below expect exactly one spin and one
        // bet.
        AppSettings::setCollectSymbolWithMultipleVisualStatesSideExperienceCollectionProgress("latino", c.before);
        AppSettings::setCollectSymbolWithMultipleVisualStatesSideExperienceTotalBetProgress("latino", 0.0);
        AppSettings::setCollectSymbolWithMultipleVisualStatesSideExperienceTotalSpinsProgress("latino", 0);
        ASSERT_NE(openBar(), nullptr);
        spin(c.grid, c.state);
        ASSERT_TRUE(settle());
        std::vector<int> expected = c.before;
        // A collected look is appended, so the list keeps the order of collection and the
        // comparison covers that order too.
        if (c.fires) expected.push_back(c.state);
        EXPECT_EQ(bar->getCollectedStates(), expected);
        EXPECT_EQ(stored(), expected);
        EXPECT_EQ(host->ends, c.fires ? 1 : 0) << "the host is called back once per firing, never without one";
        EXPECT_EQ(bar->getTotalSpins(), 1) << "every spin counts";
        EXPECT_DOUBLE_EQ(bar->getTotalBetSum(), host->getTotalBet());
        EXPECT_EQ(AppSettings::getCollectSymbolWithMultipleVisualStatesSideExperienceTotalSpinsProgress("latino"), 1);
        // Every type-0 symbol of the result shows the spin's look.
        for (SymbolSprite* symbol : bar->getReplacedSymbols()) {
            // The symbol's own picture is made transparent instead of being removed, and the look
            // hangs on it as a child.
            EXPECT_EQ(symbol->getM_sprite()->getOpacity(), 0);
            EXPECT_NE(symbol->getM_sprite()->getChildByTag(Experience::kLookTag), nullptr);
        }
        // Without this the loop above could pass by running over nothing. It holds for the cases
        // that do not fire as well, since all the grids contain type 0.
        EXPECT_FALSE(bar->getReplacedSymbols().empty());
    }
}

TEST_F(CollectSymbolWithMultipleVisualStatesSideExperienceTest,
       TheEighthLookPaysTheFactorOfTheBetsOnceAndEmptiesTheStore) {
    // Seven looks with 1e6 already bet: the next spin brings the missing look 7, and its own bet
    // joins the sum before the prize is worked out.
    AppSettings::setCollectSymbolWithMultipleVisualStatesSideExperienceCollectionProgress("latino",
                                                                                          {0, 1, 2, 3, 4, 5, 6});
    AppSettings::setCollectSymbolWithMultipleVisualStatesSideExperienceTotalBetProgress("latino", 1e6);
    ASSERT_NE(openBar(), nullptr);
    EXPECT_EQ(filledSlots(), 7) << "seven stored looks show as seven filled slots";
    EXPECT_EQ(bar->getPrizeScreen(), nullptr);
    spin(kTypeZeroWin, 7);
    ASSERT_TRUE(runUntil([this] { return bar->getPrizeScreen() != nullptr; }));
    // The factor is the float 0.13 widened to double, slightly below 0.13, and the expected value
    // must use the same one. A sum of 1e6 alone gives about 129,999.995, which the ceiling lifts
    // to 130,000.
    const double prize = std::ceil((1e6 + host->getTotalBet()) * static_cast<double>(0.13f));
    EXPECT_DOUBLE_EQ(bar->getPrizeScreen()->getPrize(), prize);
    EXPECT_EQ(host->ends, 0) << "the host waits until the prize is collected";
    // Read after the spin's bet has been taken, so the difference below is the prize alone.
    const double before = g_rMyBalance;
    collect(bar->getPrizeScreen());
    EXPECT_DOUBLE_EQ(g_rMyBalance, before + prize) << "paid once however often Collect fires";
    // The store is checked before settle runs, so it must already be empty when the prize is
    // collected and not only once the firing has ended.
    EXPECT_TRUE(stored().empty()) << "a paid bar is stored empty";
    EXPECT_EQ(AppSettings::getCollectSymbolWithMultipleVisualStatesSideExperienceTotalBetProgress("latino"), 0.0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(host->ends, 1);
    EXPECT_TRUE(bar->getCollectedStates().empty());
}

TEST_F(CollectSymbolWithMultipleVisualStatesSideExperienceTest, TheArrivalAuraAndTheCompletionShardsPlayEveryFrame) {
    const std::string aura = "count_symbol_with_multiple_visual_states_side_experience_bar_symbol_collected_aura_anim";
    const std::string shards =
        "count_symbol_with_multiple_visual_states_side_experience_bar_symbol_collection_complete_shards_anim";
    AppSettings::setCollectSymbolWithMultipleVisualStatesSideExperienceCollectionProgress("latino",
                                                                                          {0, 1, 2, 3, 4, 5, 6});
    ASSERT_NE(openBar(), nullptr);
    spin(kTypeZeroWin, 7);
    std::set<int> auraFrames;
    std::set<int> shardFrames;
    // Samples the screen before each tick until the prize opens. The limit of 360 ticks, six
    // seconds at 60 per second, keeps a prize that never comes from hanging the test, and the
    // assertion after the loop tells the two endings apart.
    for (int frame = 0; frame < 60 * 6 && !bar->getPrizeScreen(); ++frame) {
        framesShown(aura, 15, auraFrames);
        framesShown(shards, 31, shardFrames);
        advance();
    }
    ASSERT_NE(bar->getPrizeScreen(), nullptr);
    EXPECT_EQ(auraFrames.size(), 15u) << "the aura runs its 15 frames once the look arrives";
    EXPECT_EQ(shardFrames.size(), 31u) << "the shards run their 31 frames before the prize opens";
    collect(bar->getPrizeScreen());
    ASSERT_TRUE(settle());
}

TEST_F(CollectSymbolWithMultipleVisualStatesSideExperienceTest, AStoredFullBarIsPaidAtTheNextEntry) {
    // The looks are stored in reverse, so the bar has to count as full by holding all eight,
    // whatever their order.
    AppSettings::setCollectSymbolWithMultipleVisualStatesSideExperienceCollectionProgress("christmas2016",
                                                                                          {7, 6, 5, 4, 3, 2, 1, 0});
    AppSettings::setCollectSymbolWithMultipleVisualStatesSideExperienceTotalBetProgress("christmas2016", 100000.0);
    ASSERT_NE(openBar("christmas2016"), nullptr);
    Christmas2016WinLayer* popup = bar->getPrizeScreen();
    ASSERT_NE(popup, nullptr) << "an unpaid full bar opens its prize at entry";
    EXPECT_EQ(filledSlots(), 8);
    EXPECT_DOUBLE_EQ(popup->getPrize(), 42250.0) << "100,000 x 0.13 is raised to the minimum";
    EXPECT_NE(popup->getSledge(), nullptr) << "Santa's sledge crosses first on christmas2016";
    EXPECT_FALSE(popup->getPrizeBox()->isVisible());
    // The balance is read with the popup already open, so the difference shows that payment comes
    // with the collect and not with the entry.
    const double before = g_rMyBalance;
    collect(popup);
    EXPECT_DOUBLE_EQ(g_rMyBalance, before + 42250.0);
    // Emptied in the payment's commit: the bar, its bets and its spins.
    EXPECT_TRUE(stored("christmas2016").empty());
    EXPECT_DOUBLE_EQ(
        AppSettings::getCollectSymbolWithMultipleVisualStatesSideExperienceTotalBetProgress("christmas2016"), 0.0);
    EXPECT_EQ(AppSettings::getCollectSymbolWithMultipleVisualStatesSideExperienceTotalSpinsProgress("christmas2016"),
              0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(host->ends, 0) << "no firing, no call of the host";

    // The next entry finds an empty bar and nothing to pay.
    ASSERT_NE(openBar("christmas2016"), nullptr);
    EXPECT_EQ(bar->getPrizeScreen(), nullptr);
    EXPECT_TRUE(bar->getCollectedStates().empty());
}

TEST_F(CollectSymbolWithMultipleVisualStatesSideExperienceTest, ThePrizeIsTheCeilingOfTheFactorHeldInItsRange) {
    ASSERT_NE(openBar(), nullptr);
    struct Case {
        double sum;
        double prize;
    };
    // The four sums cover both limits and the range between them. 0 and 100,000 (about 13,000) are
    // raised to 42,250, 1e6 is rounded up to 130,000, and 1e15 would give about 1.3e14 and is held
    // at the upper limit.
    const Case cases[] = {{0.0, 42250.0}, {100000.0, 42250.0}, {1e6, 130000.0}, {1e15, 10204999581696.0}};
    for (const Case& c : cases) {
        AppSettings::setCollectSymbolWithMultipleVisualStatesSideExperienceTotalBetProgress("latino", c.sum);
        // Makes the bar take up the sum just stored, so one bar serves all the cases without being
        // opened again.
        bar->updateBarOnEntry();
        EXPECT_DOUBLE_EQ(bar->calculateWinAmount(), c.prize) << c.sum;
    }
}

TEST_F(CollectSymbolWithMultipleVisualStatesSideExperienceTest,
       APrizeFactorReplyChangesTheFactorOnlyWithANumberAboveZero) {
    const double kDefault = static_cast<double>(0.13f);
    EXPECT_EQ(kDefault, 0.12999999523162842);
    struct Case {
        int status;
        const char* body;
        double factor;
    };
    // The first two replies are accepted: a fraction, and a whole number above 1, so the factor
    // has no ceiling at 1. The others keep the default: a failed status despite a good body, a
    // missing key, null, a string, an array, zero, a negative number, a body that is not an
    // object, and one cut off midway.
    const Case cases[] = {
        {200, R"({"collect_symbol_with_multiple_visual_states_side_experience_total_bet_prize_factor":0.2})", 0.2},
        {200, R"({"collect_symbol_with_multiple_visual_states_side_experience_total_bet_prize_factor":3})", 3.0},
        {500, R"({"collect_symbol_with_multiple_visual_states_side_experience_total_bet_prize_factor":0.2})", kDefault},
        {200, R"({})", kDefault},
        {200, R"({"collect_symbol_with_multiple_visual_states_side_experience_total_bet_prize_factor":null})",
         kDefault},
        {200, R"({"collect_symbol_with_multiple_visual_states_side_experience_total_bet_prize_factor":"0.2"})",
         kDefault},
        {200, R"({"collect_symbol_with_multiple_visual_states_side_experience_total_bet_prize_factor":[0.2]})",
         kDefault},
        {200, R"({"collect_symbol_with_multiple_visual_states_side_experience_total_bet_prize_factor":0})", kDefault},
        {200, R"({"collect_symbol_with_multiple_visual_states_side_experience_total_bet_prize_factor":-1})", kDefault},
        {200, R"([0.2])", kDefault},
        {200, R"({"collect_symbol_with_multiple)", kDefault},
    };
    for (const Case& c : cases) {
        // A new service for each case, so a factor accepted earlier cannot pass for the default.
        // The reply is handed over directly, without any network.
        RatesService* service = RatesService::create();
        ASSERT_NE(service, nullptr);
        EXPECT_EQ(service->getPrizeFactor(), kDefault);
        service->responsePollServer(HttpResponse::create(c.status, c.body, "latino"));
        // The comparison is exact, so the 0.2 of the reply must be kept as a double. Passed
        // through a float it would come back as about 0.200000003.
        EXPECT_EQ(service->getPrizeFactor(), c.factor) << c.status << " " << c.body;
    }
}

TEST_F(CollectSymbolWithMultipleVisualStatesSideExperienceTest, ThePollAsksTheServerWithTheCommonParametersOnly) {
    qxtest::LocalGameServer server;
    ASSERT_TRUE(server.start());
    server.on(RatesService::kEndpoint,
              qxtest::LocalGameServer::Reply::json(
                  R"({"collect_symbol_with_multiple_visual_states_side_experience_total_bet_prize_factor":0.25})"));
    // The address has to point to the local server before the poll is sent.
    g_baseApiUrl = server.baseUrl();
    g_sCurrentTheme = "latino";
    RatesService* service = RatesService::create();
    // Frames run between the poll and its reply, so the test holds a reference of its own until
    // the requests have been drained.
    service->retain();
    service->pollServer();
    EXPECT_TRUE(
        qxtest::advanceUntilHandedOver([service] { return service->getPrizeFactor() == 0.25; }, [this] { advance(); }));
    ASSERT_EQ(server.requestCount(RatesService::kEndpoint), 1u);
    const auto request = server.requestsTo(RatesService::kEndpoint).at(0);
    for (const auto& field : AppSettings::getDefaultServerParams()) {
        // A count of exactly 1 catches a common parameter that is sent twice as well as one that
        // is left out.
        EXPECT_EQ(request.fieldCount(field.first), 1u) << field.first;
    }
    drainRequests();
    service->release();
}

TEST_F(CollectSymbolWithMultipleVisualStatesSideExperienceTest, OnAnotherHostItStaysDetachedAndNeverFires) {
    g_sCurrentTheme = "latino";
    // A full bar is stored on purpose: on the line host this would open the prize at entry, so a
    // null prize screen here shows that the kind of host decides.
    AppSettings::setCollectSymbolWithMultipleVisualStatesSideExperienceCollectionProgress("latino",
                                                                                          {0, 1, 2, 3, 4, 5, 6, 7});
    qx::Layer* other = qx::Layer::create();
    Experience* experience = Experience::create();
    ASSERT_NE(experience, nullptr);
    experience->registerSideExperience(other, nullptr);
    EXPECT_EQ(experience->getParent(), nullptr);
    EXPECT_EQ(experience->getBackNode()->getParent(), nullptr);
    EXPECT_EQ(experience->getPrizeScreen(), nullptr) << "no payment off the line host";
    // Goes through the entry points by number, 0 to 7, so that none of them lets the detached bar
    // fire.
    for (int point = 0; point <= 7; ++point) {
        EXPECT_FALSE(experience->shouldFireNow(static_cast<SIDE_EXPERIENCE_ENTRY_POINTS>(point)));
    }
    experience->unregisterSideExperience();
    // Registration had set the plain layer as the target, and unregistering must clear it even
    // though nothing was ever attached.
    EXPECT_EQ(experience->getTarget(), nullptr);
}

}  // namespace
