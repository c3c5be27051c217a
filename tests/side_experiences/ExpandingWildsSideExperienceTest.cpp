// The expanding wilds of "latino", "christmas2016" and "mad_scatter" on the line host: a landed wild turns its
// reel into three wilds under one tall picture at 0.9 s after its transition starts (1.7 s on "mad_scatter",
// whose shine comes first), the host is called back once at 1.5 s or 2.5 s, and the evaluation after it
// reads the wilds; a built spin keeps wilds off reels with special symbols and off the outer strips; and
// "mad_scatter" does all of it only during free spins.

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "machines/SideExperienceProbe.h"
#include "side_experiences/ExpandingWildsSideExperience.h"
#include "side_experiences/PackageHostFixture.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "stage/StageFixture.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"

namespace {

using ProbeHost = sidetest::ProbeLineHost;
constexpr int W = 15;  // wild
constexpr int S = 11;  // scatter
constexpr double kFrame = 1.0 / 60.0;

int typeOf(SymbolSprite* symbol) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    return info ? static_cast<int>(info->getNType()) : -1;
}

// Looks at the strips of the outer reels when a spin has been built, after the experience did (it observes
// first).
class StripWatch : public qx::Ref {
public:
    static StripWatch* create() {
        auto* watch = new (std::nothrow) StripWatch();
        if (watch) watch->autorelease();
        return watch;
    }
    void onBuilt(qx::Ref*) {
        ++built;
        BaseStage* stage = BaseStage::Instance();
        if (!stage) return;
        for (int reel : {0, 4}) {
            SymbolSprite** strip = stage->getSymbolsForReel(reel);
            for (int i = 0; strip && i < stage->getReelLength(reel) - 1; ++i) {
                if (typeOf(strip[i]) == W) ++outerWilds;
            }
        }
    }
    int built = 0;
    int outerWilds = 0;
};

class ExpandingWildsSideExperienceTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
        AppSettings::setSpinSpeedConfiguration(0);
    }

    ExpandingWildsSideExperience* openOn(const std::string& tag) {
        sidetest::installPackage(tag);
        host = openAs<ProbeHost>(tag);
        if (!host) return nullptr;
        qxtest::putWallet(1e9, 0, 1000000);
        drainRequests();
        advance();
        wilds = ExpandingWildsSideExperience::create();
        if (wilds) host->adopt(wilds);
        return wilds;
    }

    // The next spin stops on the grid: a free spin when `free`, else a paid one; false when it did not start.
    bool spin(const std::vector<int>& grid, bool free) {
        if (free) {
            host->simulateFreeSpinsWin(2);
            if (!host->isFreeSpinMode()) return false;
        }
        if (!placeNextGrid(host, grid)) return false;
        if (free) {
            host->processSpin();
        } else {
            host->onSpinPressed();
        }
        return host->getSpinFlag();
    }

    // Seconds until the condition holds, frame by frame, at most `limit`; -1 when it never does.
    template <typename Condition>
    double secondsUntil(Condition condition, double limit = 6.0) {
        double elapsed = 0.0;
        while (elapsed <= limit) {
            if (condition()) return elapsed;
            advance();
            elapsed += kFrame;
        }
        return -1.0;
    }

    std::vector<int> results() { return host->getResultSymbols(); }

    ProbeHost* host = nullptr;
    ExpandingWildsSideExperience* wilds = nullptr;
};

const std::vector<int> kWildOnReel2 = {0, 1, 2, 3, 4, 5, 6, W, 8, 9, 1, 2, 3, 4, 5};

TEST_F(ExpandingWildsSideExperienceTest, ItsThemesTriggerTypesAndFrameCounts) {
    for (const char* tag : {"latino", "mad_scatter", "christmas2016"}) {
        EXPECT_TRUE(ExpandingWildsSideExperience::doesSideExperienceAppearsOnTheme(tag)) << tag;
        EXPECT_EQ(ExpandingWildsSideExperience::getTriggeringSymbolsTypeForStage(tag), std::vector<int>{W}) << tag;
    }
    EXPECT_TRUE(ExpandingWildsSideExperience::getTriggeringSymbolsTypeForStage("casino").empty());
    EXPECT_EQ(ExpandingWildsSideExperience::transitionFrameCount("latino"), 29);
    EXPECT_EQ(ExpandingWildsSideExperience::transitionFrameCount("christmas2016"), 33);
    EXPECT_EQ(ExpandingWildsSideExperience::transitionFrameCount("mad_scatter"), 37);
    EXPECT_EQ(ExpandingWildsSideExperience::transitionFrameCount("casino"), 0);
    // The package's frames make the animations: all of them, over the whole length, kept on the last.
    struct Frames {
        const char* tag;
        const char* name;
        int count;
        float duration;
    };
    for (const Frames& f :
         {Frames{"latino", "transition", 29, 1.0f}, Frames{"christmas2016", "transition", 33, 1.0f},
          Frames{"mad_scatter", "transition", 37, 1.0f}, Frames{"mad_scatter", "wild_activation", 16, 0.8f}}) {
        SCOPED_TRACE(std::string(f.tag) + " " + f.name);
        ASSERT_NE(openOn(f.tag), nullptr);
        auto* animate = dynamic_cast<qx::Animate*>(wilds->getFrameAnimation(f.name, f.count, f.duration));
        ASSERT_NE(animate, nullptr);
        EXPECT_EQ(animate->getTag(), 0);
        EXPECT_FLOAT_EQ(animate->getAnimation()->getTotalDelayUnits(), static_cast<float>(f.count));
        EXPECT_NEAR(animate->getAnimation()->getDuration(), f.duration, 1e-4);
        EXPECT_FALSE(animate->getAnimation()->getRestoreOriginalFrame());
    }
    EXPECT_EQ(wilds->getFrameAnimation("transition", 0, 1.0f), nullptr);
}

TEST_F(ExpandingWildsSideExperienceTest, TheReelTurnsWildAndTheHostIsCalledBackOnceAtItsTimes) {
    struct Case {
        const char* tag;
        bool free;
        double change;
        double end;
    };
    for (const Case& c : {Case{"latino", false, 0.9, 1.5}, Case{"christmas2016", false, 0.9, 1.5},
                          Case{"mad_scatter", true, 1.7, 2.5}}) {
        SCOPED_TRACE(c.tag);
        ASSERT_NE(openOn(c.tag), nullptr);
        ASSERT_TRUE(spin(kWildOnReel2, c.free));
        ASSERT_TRUE(runUntil([this] { return wilds->isFiring(); }));
        EXPECT_TRUE(wilds->isColumnExpanding(2));
        for (int column : {0, 1, 3, 4}) EXPECT_FALSE(wilds->isColumnExpanding(column)) << column;
        const double change = secondsUntil([this] { return results()[2] == W && results()[12] == W; });
        EXPECT_NEAR(change, c.change, 2.5 * kFrame);
        EXPECT_EQ(host->ends, 0) << "the callback comes after the change";
        // Only the tall picture shows: the reel's three pictures are see-through, the middle one carries it.
        const std::vector<SymbolSprite*> grid = host->getResultSymbolSprites();
        for (int cell : {2, 7, 12}) EXPECT_EQ(grid[cell]->getM_sprite()->getOpacity(), 0) << cell;
        EXPECT_NE(grid[7]->getM_sprite()->getChildByTag(ExpandingWildsSideExperience::kHugeItemTag), nullptr);
        const double end = secondsUntil([this] { return host->ends > 0; });
        EXPECT_NEAR(change + end, c.end, 2.5 * kFrame);
        EXPECT_EQ(host->ends, 1);
        const std::vector<int> after = results();
        for (int cell : {2, 7, 12}) EXPECT_EQ(after[cell], W) << "the evaluation reads a wild at " << cell;
        EXPECT_EQ(after[1], 1) << "the other reels keep their symbols";
        // A stray second call changes nothing.
        wilds->endCurrentExperience();
        advanceSeconds(1.0);
        EXPECT_EQ(host->ends, 1);
    }
}

TEST_F(ExpandingWildsSideExperienceTest, EachReelWithWildsMorphsOnceAndMadScatterShinesEveryWild) {
    struct Case {
        std::vector<int> grid;
        std::vector<int> reels;
        size_t transitions;
    };
    const Case cases[] = {
        {{0, W, 2, 3, 4, 5, W, 7, 8, 9, 1, 2, 3, 4, 5}, {1}, 1},
        {{0, W, 2, 3, 4, 5, 6, 7, W, 9, 1, 2, 3, 4, 5}, {1, 3}, 2},
    };
    for (const Case& c : cases) {
        ASSERT_NE(openOn("mad_scatter"), nullptr);
        ASSERT_TRUE(spin(c.grid, true));
        ASSERT_TRUE(runUntil([this] { return wilds->isFiring(); }));
        advance();
        // Each wild's picture carries its shine.
        size_t shines = 0;
        size_t wildCount = 0;
        for (SymbolSprite* symbol : host->getResultSymbolSprites()) {
            if (typeOf(symbol) != W) continue;
            ++wildCount;
            shines += symbol->getM_sprite()->getChildrenCount();
        }
        EXPECT_EQ(shines, wildCount);
        advanceSeconds(0.85);
        size_t transitions = 0;
        for (qx::Node* child : wilds->getChildren()) transitions += child->getZOrder() == 1 ? 1u : 0u;
        EXPECT_EQ(transitions, c.transitions);
        ASSERT_TRUE(runUntil([this] { return host->ends > 0; }));
        const std::vector<int> after = results();
        for (int reel : c.reels) {
            for (int row = 0; row < 3; ++row) EXPECT_EQ(after[row * 5 + reel], W) << reel;
        }
        EXPECT_EQ(after[0], 0);
        EXPECT_EQ(after[4], 4);
    }
}

TEST_F(ExpandingWildsSideExperienceTest, ABuiltSpinKeepsWildsOffSpecialReelsAndOffTheOuterStrips) {
    // Wilds on reels 0 and 4, a wild beside a scatter on reel 2, a lone wild on reel 3.
    const std::vector<int> grid = {0, 1, W, 3, 4, W, 6, 7, W, W, 1, 2, S, 4, 5};
    struct Case {
        const char* tag;
        bool free;
        std::vector<int> wildCells;  // in the window once the reels stop
        bool fires;
    };
    const Case cases[] = {
        {"latino", false, {8}, true},
        {"christmas2016", false, {8}, true},
        {"mad_scatter", true, {5, 8, 9}, true},
        // Outside free spins nothing is removed and nothing fires.
        {"mad_scatter", false, {2, 5, 8, 9}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.free ? " free" : ""));
        ASSERT_NE(openOn(c.tag), nullptr);
        StripWatch* watch = StripWatch::create();
        watch->retain();
        qx::NotificationCenter::getInstance()->addObserver(watch, callfuncO_selector(StripWatch::onBuilt),
                                                           ExpandingWildsSideExperience::kSpinBuiltEvent);
        ASSERT_TRUE(spin(grid, c.free));
        EXPECT_EQ(watch->built, 1);
        const bool outer = std::string(c.tag) != "mad_scatter";
        if (outer) {
            EXPECT_EQ(watch->outerWilds, 0) << "no wild anywhere on the strips of the outer reels";
        }
        ASSERT_TRUE(runUntil([this] { return !host->isReelScheduled(4); }));
        std::vector<int> wildCells;
        const std::vector<int> landed = results();
        for (int cell = 0; cell < 15; ++cell) {
            if (landed[cell] == W) wildCells.push_back(cell);
        }
        EXPECT_EQ(wildCells, c.wildCells);
        EXPECT_EQ(landed[12], S) << "the special symbol stays";
        EXPECT_EQ(wilds->isFiring(), c.fires);
        qx::NotificationCenter::getInstance()->removeAllObservers(watch);
        watch->release();
        advanceSeconds(3.0);
        EXPECT_EQ(host->ends, c.fires ? 1 : 0);
    }
}

}  // namespace
