// The migrating tall wilds of "luxurious_ladies" on scripted draws: the odds reply (a negative odds keeps the
// odds, 0 is "practically never" without a modulo by zero), the landings by strip index (full: reel 5 wild
// and 5 free spins at 3.1 s; partial: its rows wild for that spin; pass-by: gone), and the walk: one reel a
// spin with that reel wild, a second tall wild pulled into view during free spins for 4 - m more spins, and
// one report when the last walker has ridden off.

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/HttpResponse.h"
#include "machines/SideExperienceProbe.h"
#include "side_experiences/MigratingTallWildsSideExperience.h"
#include "side_experiences/MigratingTallWildsSideExperienceRatesService.h"
#include "side_experiences/PackageHostFixture.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/Sprite.h"
#include "stage/StageFixture.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"

namespace {

using Service = MigratingTallWildsSideExperienceRatesService;
using TallWilds = MigratingTallWildsSideExperience;
constexpr int W = 15;
constexpr double kFrame = 1.0 / 60.0;

// The line host whose spin-start draws of the experience come from a script per spin: the reels' own draws
// come before it, and the script ends when the reels stop. Wild reels win big: no celebration waits for a
// tap between the free spins.
class TallWildHost : public sidetest::ProbeLineHost {
public:
    static TallWildHost* create() { return qx::createWith(new (std::nothrow) TallWildHost()); }
    void processStopSpin() override {
        RandomSource::clearScriptedSequence();
        ProbeLineHost::processStopSpin();
    }
    void dispBigWinLayer(double) override {}
};

// Observes the spin being built ahead of the experience and sets the spin's script: the next of `scripts`,
// then {1} (no tall wild at the default odds of 6).
class SpinScript : public qx::Ref {
public:
    static SpinScript* create() {
        auto* script = new (std::nothrow) SpinScript();
        if (script) script->autorelease();
        return script;
    }
    void onBuilt(qx::Ref*) {
        RandomSource::setScriptedSequence(built < scripts.size() ? scripts[built] : std::vector<uint32_t>{1});
        ++built;
    }
    std::vector<std::vector<uint32_t>> scripts;
    size_t built = 0;
};

class MigratingTallWildsSideExperienceTest : public sidetest::LineHostFixture {
protected:
    void TearDown() override {
        if (script) {
            qx::NotificationCenter::getInstance()->removeAllObservers(script);
            script->release();
            script = nullptr;
        }
        LineHostFixture::TearDown();
    }

    TallWilds* open(const std::vector<std::vector<uint32_t>>& scripts, bool withPackage = false) {
        if (withPackage) sidetest::installPackage("luxurious_ladies");
        host = openLineHost<TallWildHost>("luxurious_ladies");
        if (!host) return nullptr;
        if (script) {
            qx::NotificationCenter::getInstance()->removeAllObservers(script);
            script->release();
        }
        script = SpinScript::create();
        script->retain();
        script->scripts = scripts;
        // Ahead of the experience's own observer.
        qx::NotificationCenter::getInstance()->addObserver(script, callfuncO_selector(SpinScript::onBuilt),
                                                           TallWilds::kSpinBuiltEvent);
        wilds = TallWilds::create();
        if (wilds) host->adopt(wilds);
        return wilds;
    }

    std::vector<int> reelTypes(int reel) {
        const std::vector<int> types = host->getResultSymbols();
        return {types[reel], types[reel + 5], types[reel + 10]};
    }

    std::vector<std::string> reports() const {
        std::vector<std::string> found;
        for (const std::string& line : logLines()) {
            if (line.find("AnalyticX::sendToAnalytic") != std::string::npos &&
                line.find(TallWilds::kReportEvent) != std::string::npos)
                found.push_back(line);
        }
        return found;
    }

    TallWildHost* host = nullptr;
    TallWilds* wilds = nullptr;
    SpinScript* script = nullptr;
};

const std::vector<int> kPlainGrid = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5};

TEST_F(MigratingTallWildsSideExperienceTest, TheOddsReplyKeepsWhatIsNotAnIntegerOfZeroOrMore) {
    struct Case {
        int status;
        const char* body;
        int appearance;
        int resultSet;
        bool posted;
    };
    const Case cases[] = {
        {200, R"({"odds_for_tall_wild_appearance":2,"odds_for_tall_wild_appearance_on_result_set":1})", 2, 1, true},
        {200, R"({})", 6, 3, true},
        {200, R"({"odds_for_tall_wild_appearance":"2","odds_for_tall_wild_appearance_on_result_set":[1]})", 6, 3, true},
        {200, R"({"odds_for_tall_wild_appearance":2.5,"odds_for_tall_wild_appearance_on_result_set":4})", 6, 4, true},
        {200, R"({"odds_for_tall_wild_appearance":-1,"odds_for_tall_wild_appearance_on_result_set":-5})", 6, 3, true},
        {200, R"({"odds_for_tall_wild_appearance":0,"odds_for_tall_wild_appearance_on_result_set":null})", 0, 3, true},
        {200, R"({"odds_for_tall_wild_appearance":4294967296})", 6, 3, true},
        {200, R"([2, 1])", 6, 3, false},
        {200, R"({"odds_for_tall_wild_appearance":2)", 6, 3, false},
        {500, R"({"odds_for_tall_wild_appearance":2})", 6, 3, false},
    };
    int posts = 0;
    SpinScript* counter = SpinScript::create();
    counter->retain();
    qx::NotificationCenter::getInstance()->addObserver(counter, Service::kReceivedEvent,
                                                       [&posts](qx::Ref*) { ++posts; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Service* service = Service::create();
        ASSERT_NE(service, nullptr);
        EXPECT_EQ(service->getOddsForTallWildAppearence(), 6);
        EXPECT_EQ(service->getOddsForTallWildAppearenceOnResultSet(), 3);
        const int before = posts;
        service->responsePollServer(HttpResponse::create(c.status, c.body, "luxurious_ladies"));
        EXPECT_EQ(service->getOddsForTallWildAppearence(), c.appearance);
        EXPECT_EQ(service->getOddsForTallWildAppearenceOnResultSet(), c.resultSet);
        EXPECT_EQ(posts - before, c.posted ? 1 : 0);
    }
    qx::NotificationCenter::getInstance()->removeAllObservers(counter);
    counter->release();
}

TEST_F(MigratingTallWildsSideExperienceTest, AOneInNDrawNeverTakesAModuloByZero) {
    struct Case {
        int n;
        uint32_t value;
        bool yes;
    };
    for (const Case& c : {Case{6, 0, true}, Case{6, 12, true}, Case{6, 1, false}, Case{1, 7, true}, Case{0, 0, true},
                          Case{0, 1, false}, Case{0, 4294967295u, false}, Case{-3, 0, true}, Case{-3, 5, false}}) {
        RandomSource::setScriptedSequence({c.value});
        EXPECT_EQ(TallWilds::oneChanceIn(c.n), c.yes) << c.n << " " << c.value;
    }
    // Off the line host there is no strip: in the window or passing by, the index is 0, never negative.
    TallWilds* loose = TallWilds::create();
    ASSERT_NE(loose, nullptr);
    for (const std::vector<uint32_t>& draws : {std::vector<uint32_t>{0, 2}, std::vector<uint32_t>{1, 7}}) {
        RandomSource::setScriptedSequence(draws);
        EXPECT_EQ(loose->chooseSymbolIndexToAttachTallWildOn(), 0);
    }
}

TEST_F(MigratingTallWildsSideExperienceTest, ItTakesTheServersOddsAndSitsOnTheStageAtItsDepths) {
    ASSERT_NE(open({}), nullptr);
    EXPECT_EQ(wilds->getParent(), host);
    EXPECT_EQ(wilds->getZOrder(), TallWilds::kZOrder);
    ASSERT_NE(wilds->getWalkerContainer(), nullptr);
    ASSERT_NE(wilds->getRiderContainer(), nullptr);
    EXPECT_EQ(wilds->getWalkerContainer()->getParent(), host);
    EXPECT_EQ(wilds->getWalkerContainer()->getZOrder(), TallWilds::kWalkerDepth);
    EXPECT_EQ(wilds->getRiderContainer()->getZOrder(), TallWilds::kRiderDepth);
    EXPECT_EQ(wilds->getAppearanceOdds(), 6);
    EXPECT_EQ(wilds->getResultSetOdds(), 3);
    wilds->getRatesService()->responsePollServer(HttpResponse::create(
        200, R"({"odds_for_tall_wild_appearance":0,"odds_for_tall_wild_appearance_on_result_set":-2})",
        "luxurious_ladies"));
    EXPECT_EQ(wilds->getAppearanceOdds(), 0) << "copied on the service's notification";
    EXPECT_EQ(wilds->getResultSetOdds(), 3);
    qx::Node* walkers = wilds->getWalkerContainer();
    walkers->retain();
    wilds->retain();
    wilds->unregisterSideExperience();
    EXPECT_EQ(walkers->getParent(), nullptr);
    EXPECT_EQ(wilds->getParent(), nullptr);
    EXPECT_EQ(wilds->getRatesService(), nullptr);
    wilds->release();
    walkers->release();
}

TEST_F(MigratingTallWildsSideExperienceTest, ItsLandingsByStripIndexInTheBaseGame) {
    struct Case {
        const char* name;
        std::vector<uint32_t> draws;  // appearance, result set, index
        int fromEnd;                  // strip index = L - fromEnd; 0: passing by
        std::vector<int> reel5;       // the types of reel 5 top, middle, bottom after the stop
        double end;                   // the host's callback after the point; < 0: no firing
        int freeSpins;
        size_t walkers;
    };
    const Case cases[] = {
        {"full", {0, 0, 0}, 4, {W, W, W}, 3.1, 5, 1},    {"two rows", {0, 0, 1}, 3, {W, W, 5}, 0.1, 0, 0},
        {"top row", {0, 0, 2}, 2, {W, 9, 5}, 0.1, 0, 0}, {"passing by", {0, 1, 5}, 0, {4, 9, 5}, 0.2, 0, 0},
        {"none", {1}, 0, {4, 9, 5}, -1.0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(open({c.draws}), nullptr);
        ASSERT_TRUE(placeNextGrid(host, kPlainGrid));
        host->onSpinPressed();
        ASSERT_TRUE(host->getSpinFlag());
        const int length = host->getReelLength(4);
        EXPECT_EQ(wilds->didAppear(), c.end >= 0.0);
        if (c.fromEnd > 0) {
            EXPECT_EQ(wilds->getStripIndex(), length - c.fromEnd);
        } else if (c.end >= 0.0) {
            EXPECT_EQ(wilds->getStripIndex(), 3 + 5 % (length - 10));
        }
        if (c.end >= 0.0) {
            EXPECT_TRUE(wilds->isFollowing()) << "it rides with the reel";
        }
        ASSERT_TRUE(runUntil([this] { return !host->isReelScheduled(4); }));
        EXPECT_EQ(reelTypes(4), c.reel5);
        if (c.end < 0.0) {
            EXPECT_FALSE(wilds->shouldFireNow(ENTRY_POINT_PRE_SPIN_STOPPED));
            advanceSeconds(1.0);
            EXPECT_EQ(host->ends, 0);
            continue;
        }
        ASSERT_TRUE(wilds->isFiring());
        double elapsed = 0.0;
        while (host->ends == 0 && elapsed < 8.0) {
            advance();
            elapsed += kFrame;
        }
        EXPECT_NEAR(elapsed, c.end, 2.5 * kFrame);
        EXPECT_EQ(host->ends, 1);
        EXPECT_EQ(host->getFreeSpinNum(), c.freeSpins) << "granted by the callback";
        EXPECT_EQ(wilds->getWalkers().size(), c.walkers);
        EXPECT_EQ(wilds->isFullyLanded(), c.walkers > 0);
        qx::Node* tall = wilds->getCurrentTallWild();
        if (c.fromEnd == 3 || c.fromEnd == 2) {
            // It stays on its symbol for the spin.
            ASSERT_NE(tall, nullptr);
            SymbolSprite** strip = host->getSymbolsForReel(4);
            bool onReel5 = false;
            for (int entry = 0; entry < 3; ++entry) onReel5 |= tall->getParent() == strip[entry]->getM_sprite();
            EXPECT_TRUE(onReel5);
            EXPECT_EQ(tall->getTag(), TallWilds::kTallWildTag);
        } else if (c.fromEnd == 0) {
            EXPECT_EQ(tall->getParent(), nullptr) << "a passing tall wild goes";
        } else {
            EXPECT_EQ(tall->getParent(), wilds->getWalkerContainer());
            EXPECT_EQ(tall->getTag(), TallWilds::kTallWildTag);
            EXPECT_EQ(wilds->getWalkers()[0].second, 4);
            EXPECT_TRUE(host->shouldCalcFreeSpinsWinSum());
        }
    }
}

TEST_F(MigratingTallWildsSideExperienceTest, WalkersWalkAReelASpinAJoinerIsPulledInAndTheWalkIsReportedOnce) {
    // Spin 0 lands a tall wild; spin 2 (a free spin) brings one that stops two rows in view.
    ASSERT_NE(open({{0, 0, 0}, {1}, {0, 0, 1}}, true), nullptr);
    ASSERT_TRUE(placeNextGrid(host, kPlainGrid));
    host->onSpinPressed();
    auto* first = dynamic_cast<qx::SkeletonAnimation*>(wilds->getCurrentTallWild());
    ASSERT_NE(first, nullptr) << "the package's skeleton";
    EXPECT_FLOAT_EQ(first->getTimeScale(), 1.25f);
    ASSERT_TRUE(runUntil([this] { return !wilds->getWalkers().empty(); }, 60 * 10));
    ASSERT_NE(first->getCurrent(0), nullptr);
    EXPECT_EQ(first->getCurrent(0)->getAnimationName(), "freespin_action") << "it won";
    ASSERT_TRUE(runUntil([this] { return host->ends == 1; }, 60 * 10));
    ASSERT_EQ(host->getFreeSpinNum(), 5);

    // Each free spin: the reel indices of the walkers after its start, then its point 6 and callback.
    const std::vector<std::vector<int>> expected = {{3}, {2, 4}, {1, 3}, {0, 2}, {1}, {0}, {}};
    for (size_t spin = 0; spin < expected.size(); ++spin) {
        SCOPED_TRACE("free spin " + std::to_string(spin + 1));
        const size_t built = script->built;
        ASSERT_TRUE(runUntil([this, built] { return script->built > built; }, 60 * 20))
            << "the free spins go on; left " << host->getFreeSpinNum() << " mode " << host->isFreeSpinMode();
        ASSERT_TRUE(host->isFreeSpinMode());
        if (spin == 0) {
            ASSERT_NE(first->getCurrent(0), nullptr);
            EXPECT_EQ(first->getCurrent(0)->getAnimationName(), "freespin_walk");
            ASSERT_EQ(first->getQueue(0).size(), 1u);
            EXPECT_EQ(first->getQueue(0)[0]->getAnimationName(), "freespin_action");
        }
        const int endsBefore = host->ends;
        if (expected[spin].empty()) {
            // The last has ridden off at the spin's start: nothing is left to fire for.
            ASSERT_TRUE(runUntil([this] { return !host->isReelScheduled(4); }));
            advanceSeconds(1.0);
            EXPECT_EQ(host->ends, endsBefore);
        } else {
            ASSERT_TRUE(runUntil([this] { return wilds->isFiring(); }));
            const int freeSpins = host->getFreeSpinNum();
            double elapsed = 0.0;
            while (host->ends == endsBefore && elapsed < 8.0) {
                advance();
                elapsed += kFrame;
            }
            // The joiner is pulled in for 2 s; walkers alone end at once.
            EXPECT_NEAR(elapsed, spin == 1 ? 5.1 : 0.2, 2.5 * kFrame);
            EXPECT_EQ(host->getFreeSpinNum() - freeSpins, spin == 1 ? 2 : 0);
        }
        std::vector<int> reels;
        for (const TallWilds::Walker& walker : wilds->getWalkers()) reels.push_back(walker.second);
        EXPECT_EQ(reels, expected[spin]);
        for (int reel : reels) {
            if (reel <= 3 || spin == 1) {
                EXPECT_EQ(reelTypes(reel), (std::vector<int>{W, W, W})) << "reel " << reel;
            }
        }
        if (spin == 1) {
            EXPECT_EQ(wilds->getWildsAdded(), 2);
        }
        if (spin + 1 < expected.size()) {
            EXPECT_TRUE(reports().empty());
        }
    }
    // 5 for the first walker, 4 - 2 for the one that joined beside it at reel 2: seven free spins.
    EXPECT_EQ(wilds->getSpinCount(), 0);
    const std::vector<std::string> sent = reports();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("\"free_spins\":6"), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find("\"wildsadded\":2"), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find("\"original_bet\""), std::string::npos) << sent[0];
    EXPECT_FALSE(host->shouldCalcFreeSpinsWinSum());
}

}  // namespace
