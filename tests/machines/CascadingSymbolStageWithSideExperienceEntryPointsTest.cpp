// The cascading host of side experiences: the side experiences of each theme in their fixed order, the three
// points of a spin (after the drop, after each cascade, after the last) with side experiences that call back
// at once, later and never, the hold while one runs (its own wait only, given back once; no spin, no end of
// the spin), the cells side experiences ask to vanish, and the spin report of a balance they added.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "machines/ScriptedCascadeProbe.h"
#include "machines/SideExperienceProbe.h"
#include "machines/hosts/CascadingSymbolSprite.h"
#include "machines/hosts/CascadingSymbolStageWithSideExperienceEntryPoints.h"
#include "renderer/TextureCache.h"
#include "stage/EvaluationStage.h"
#include "stage/SpinOptionsLayer.h"
#include "stage/StageFixture.h"
#include "stage/SymbolInfo.h"
#include "support/ScreenPictures.h"
#include "tools/ModalLayer.h"
#include "tools/RandomSource.h"

namespace {

using sidetest::ScriptedSideExperience;

using cascadetest::kCodes;
using cascadetest::typeOfCode;

class HostProbe : public cascadetest::ScriptedCascade<CascadingSymbolStageWithSideExperienceEntryPoints> {
public:
    static HostProbe* create() { return qx::createWith(new (std::nothrow) HostProbe()); }
    using CascadingSymbolStageWithSideExperienceEntryPoints::m_bLevelUpPending;
    using CascadingSymbolStageWithSideExperienceEntryPoints::m_pSpecialPaytableLayer;

    void collapseSymbols() override {
        ++collapses;
        CascadingSymbolStageWithSideExperienceEntryPoints::collapseSymbols();
    }

    // The theme's own side experiences give way to these, registered as the host registers its own.
    void install(const std::vector<ScriptedSideExperience*>& experiences) {
        unregisterSideExperiences();
        for (ScriptedSideExperience* experience : experiences) {
            m_sideExperienceRunner.add(
                experience,
                callfunc_selector(CascadingSymbolStageWithSideExperienceEntryPoints::onNextSideExperienceEnded));
        }
    }

    int collapses = 0;
};

// A side experience that, when fired, asks for cells of the window to vanish and calls back at once.
class CellPicker : public ScriptedSideExperience {
public:
    static CellPicker* create(HostProbe* host, std::vector<int> cells) {
        auto* made = qx::createWith(new (std::nothrow) CellPicker());
        if (made) {
            made->name = "picker";
            made->host = host;
            made->cells = std::move(cells);
        }
        return made;
    }
    void fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) override {
        std::vector<SymbolSprite*> symbols;
        for (int g : cells) symbols.push_back(g < 0 ? nullptr : host->windowSymbol(g));
        host->cascadeSpecificSymbols(symbols);
        ScriptedSideExperience::fireExperience(point);
    }
    HostProbe* host = nullptr;
    std::vector<int> cells;
};

constexpr const char* kMiddleRowWin =
    "12345"
    "00000"
    "67892";
constexpr const char* kNoLine =
    "12345"
    "67890"
    "34567";
const std::vector<int> kQuietRefill = {9, 8, 7, 6, 9};

std::vector<std::string> kindsOf(CascadingSymbolStageWithSideExperienceEntryPoints* host) {
    std::vector<std::string> kinds;
    for (SideExperience* experience : host->getSideExperiences()) {
        std::string name = typeid(*experience).name();
        name.erase(0, name.find_first_not_of("0123456789"));
        kinds.push_back(name);
    }
    return kinds;
}

class CascadingSymbolStageWithSideExperienceEntryPointsTest : public stagetest::StageFixture {
protected:
    HostProbe* openHost(const std::string& tag = "cavemen") {
        HostProbe* host = openAs<HostProbe>(tag);
        if (!host) return nullptr;
        drainRequests();
        advance();
        qxtest::putWallet(1e9, 0, 0);
        host->callLineSystem(host->getMaxLines());
        return host;
    }

    ScriptedSideExperience* scripted(const std::string& name, std::set<int> yesAt,
                                     ScriptedSideExperience::Completion completion) {
        ScriptedSideExperience* experience = ScriptedSideExperience::create(name, &log);
        experience->yesAt = std::move(yesAt);
        experience->completion = completion;
        return experience;
    }

    // The drop replaced by the window and stopped at once; refill draws from `refill` from then on.
    void spinWith(HostProbe* host, const std::string& window, const std::vector<int>& refill) {
        host->drawn.clear();
        host->processSpin();
        ASSERT_TRUE(host->getSpinFlag());
        host->setWindow(window);
        host->drawn = refill;
        host->drawIndex = 0;
        host->immediateStopReels();
    }

    std::vector<std::string> firings() const {
        std::vector<std::string> out;
        for (const std::string& line : log) {
            if (line.find(" fire ") != std::string::npos) out.push_back(line);
        }
        return out;
    }

    size_t spinEnds() const { return postCount(CascadingSymbolsStage::kEndOfSpinEvent); }

    std::vector<std::string> log;
};

TEST_F(CascadingSymbolStageWithSideExperienceEntryPointsTest, EachThemeOpensTheHostWithItsSideExperiencesInOrder) {
    struct Case {
        const char* tag;
        std::vector<std::string> kinds;
    };
    const Case cases[] = {
        {"elemental", {"SymbolCollectionSideExperience", "CascadeColsRowsCrossSideExperience"}},
        {"mushroom_story",
         {"SymbolCollectionSideExperience", "SymbolTransfersNeighborsToWildSideExperience",
          "SymbolExplodesAllLowerSymbolsOnReelsSideExperience"}},
        {"tiger_blizzard_2",
         {"SymbolCollectionSideExperience", "SymbolTransfersNeighborsToWildSideExperience",
          "SymbolExplodesAllLowerSymbolsOnReelsSideExperience"}},
        {"cavemen", {"CascadeCountBarSideExperience"}},
        {"wolfpack", {"CascadeCountBarSideExperience"}},
        {"jungle_fever", {"CascadeCountBarSideExperience"}},
        {"arcade", {"RedemptionGameSideExperience"}},
        {"lady_claus", {"RedemptionGameSideExperience"}},
        {"valor_and_glory", {"FactionCombatSideExperience", "ConstWildOnReelSideExperience"}},
        {"tesla_coil", {"ElectrifiedSymbolsSideExperience"}},
        {"chess", {"CascadeChessSideExperience"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        HostProbe* host = openHost(c.tag);
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(kindsOf(host), c.kinds);
        EXPECT_EQ(host->getCurrentEntryPoint(), ENTRY_POINT_CASCADING_SPIN_STARTED);
        for (SideExperience* experience : host->getSideExperiences()) EXPECT_EQ(experience->getParent(), host);
        close();
    }
}

// One cascade: point 2 once after the drop, point 3 after the cascade, point 4 once at the end; each asks in
// registration order, and a completion from inside fireExperience asks the next one before it returns.
TEST_F(CascadingSymbolStageWithSideExperienceEntryPointsTest, ThePointsComeInSpinOrderAndAskInRegistrationOrder) {
    HostProbe* host = openHost();
    ASSERT_NE(host, nullptr);
    host->install({scripted("a", {2, 3, 4}, ScriptedSideExperience::AT_ONCE),
                   scripted("b", {3, 4}, ScriptedSideExperience::AT_ONCE)});
    spinWith(host, kMiddleRowWin, kQuietRefill);
    ASSERT_TRUE(runUntil([this] { return spinEnds() >= 1; }));
    const std::vector<std::string> expected = {"a fire 2", "a fire 3", "b fire 3", "a fire 4", "b fire 4"};
    EXPECT_EQ(firings(), expected);
    // a's completion of point 2 asked b (which says no) before a's fireExperience returned.
    const auto fired = std::find(log.begin(), log.end(), "a fired 2");
    EXPECT_NE(std::find(log.begin(), fired, "b ask 2"), fired);
    EXPECT_EQ(host->collapses, 1);
    EXPECT_EQ(spinEnds(), 1u);
    EXPECT_EQ(host->getCurrentEntryPoint(), ENTRY_POINT_CASCADING_SPIN_STARTED);
    EXPECT_FALSE(host->isHoldingWait());
    EXPECT_EQ(host->getWaitCount(), 0);
    EXPECT_FALSE(host->isBusy());
    EXPECT_FALSE(host->isSpinInProgress());
}

// A side experience that calls back later holds the step after its point; one that never calls back holds it
// for good. The host holds one wait meanwhile and releases only its own, once.
TEST_F(CascadingSymbolStageWithSideExperienceEntryPointsTest, AStepWaitsForTheSideExperienceOfItsPoint) {
    struct Case {
        int point;
        const char* window;
        // Posted by the step after the point.
        const char* next;
    };
    const Case cases[] = {
        {2, kNoLine, CascadingSymbolsStage::kInitialResultEvent},
        {3, kMiddleRowWin, CascadingSymbolsStage::kAdditionalResultEvent},
        {4, kNoLine, CascadingSymbolsStage::kEndOfSpinEvent},
    };
    for (const Case& c : cases) {
        for (auto completion : {ScriptedSideExperience::LATER, ScriptedSideExperience::NEVER}) {
            SCOPED_TRACE(std::to_string(c.point) + (completion == ScriptedSideExperience::LATER ? " later" : " never"));
            const size_t nextBefore = postCount(c.next);
            const size_t endsBefore = spinEnds();
            HostProbe* host = openHost();
            ASSERT_NE(host, nullptr);
            ScriptedSideExperience* waiter = scripted("w", {c.point}, completion);
            host->install({waiter, scripted("next", {}, ScriptedSideExperience::AT_ONCE)});
            spinWith(host, c.window, kQuietRefill);
            ASSERT_TRUE(runUntil([waiter] { return waiter->fired == 1; }));
            advanceSeconds(3.0);
            EXPECT_EQ(postCount(c.next), nextBefore);
            EXPECT_TRUE(host->isBusy());
            EXPECT_TRUE(host->isHoldingWait());
            EXPECT_EQ(host->getWaitCount(), 1);
            EXPECT_TRUE(host->isDuringSpin());
            EXPECT_FALSE(host->isContinueProcess());
            // A press starts nothing and only ends auto spin.
            host->getSpinOptionsLayer()->setAutoSpin(true);
            const size_t drops = postCount(CascadingSymbolsStage::kProcessSpinEndEvent);
            host->onSpin();
            EXPECT_EQ(postCount(CascadingSymbolsStage::kProcessSpinEndEvent), drops);
            EXPECT_FALSE(host->getSpinOptionsLayer()->areAutoSpinsLeft());
            if (completion == ScriptedSideExperience::NEVER) {
                close();
                continue;
            }
            // Another feature's wait taken meanwhile stays held.
            host->startWaiting();
            waiter->complete();
            EXPECT_TRUE(runUntil([&] { return spinEnds() > endsBefore; }));
            EXPECT_GT(postCount(c.next), nextBefore);
            EXPECT_FALSE(host->isHoldingWait());
            EXPECT_EQ(host->getWaitCount(), 1);
            // A second call back finds no run and changes nothing.
            waiter->complete();
            EXPECT_EQ(spinEnds(), endsBefore + 1);
            EXPECT_EQ(host->getWaitCount(), 1);
            host->stopWaiting();
            close();
        }
    }
}

// Without side experiences the host plays as the plain cascading machine: one end of the spin, no wait.
TEST_F(CascadingSymbolStageWithSideExperienceEntryPointsTest, WithoutSideExperiencesTheSpinRunsAsOnThePlainMachine) {
    HostProbe* host = openHost();
    ASSERT_NE(host, nullptr);
    host->install({});
    spinWith(host, kMiddleRowWin, kQuietRefill);
    ASSERT_TRUE(runUntil([this] { return spinEnds() >= 1; }));
    advanceSeconds(2.0);
    EXPECT_EQ(spinEnds(), 1u);
    EXPECT_EQ(host->collapses, 1);
    EXPECT_EQ(host->getWaitCount(), 0);
    EXPECT_FALSE(host->isSpinInProgress());
}

// The big win of the spin waits for the side experiences of the last point and comes once, after them.
TEST_F(CascadingSymbolStageWithSideExperienceEntryPointsTest, TheBigWinWaitsForTheLastPoint) {
    HostProbe* host = openHost();
    ASSERT_NE(host, nullptr);
    host->m_fBigWinFactor = 0.0001f;
    ScriptedSideExperience* waiter = scripted("w", {4}, ScriptedSideExperience::LATER);
    host->install({waiter});
    spinWith(host, kMiddleRowWin, kQuietRefill);
    ASSERT_TRUE(runUntil([waiter] { return waiter->fired == 1; }));
    advanceSeconds(2.0);
    EXPECT_FALSE(host->getM_fBigWin());
    waiter->complete();
    EXPECT_TRUE(host->getM_fBigWin());
    EXPECT_EQ(spinEnds(), 1u);
}

// Cells asked for at point 2 vanish in the next cascade, once each, also in a window without a line; a cell
// that is not in the window is skipped, and the list is empty after the collapse.
TEST_F(CascadingSymbolStageWithSideExperienceEntryPointsTest, CellsTheSideExperiencesAskForVanishInTheNextCascade) {
    HostProbe* host = openHost();
    ASSERT_NE(host, nullptr);
    CellPicker* picker = CellPicker::create(host, {0, 7, 0, -1});
    picker->yesAt = {2};
    host->install({picker});
    spinWith(host, kNoLine, kQuietRefill);
    ASSERT_TRUE(runUntil([this] { return spinEnds() >= 1; }));
    EXPECT_EQ(host->collapses, 1);
    EXPECT_EQ(postCount(CascadingSymbolsStage::kSymbolPoofEvent), 2u);
    EXPECT_TRUE(host->getRequestedCascadePositions().empty());
    // Reel 0 lost its top cell, reel 2 its middle one: the cells above fell and the refill came in on top.
    // The refill's first row is 9 8 7 6 9.
    EXPECT_EQ(host->windowText(),
              "92745"
              "67390"
              "34567");
    EXPECT_DOUBLE_EQ(host->getLastWin(), 0.0);
}

// At a point where no side experience says yes the base goes on within the same call; point 2 runs once per
// spin, also when the drop's end comes a second time.
TEST_F(CascadingSymbolStageWithSideExperienceEntryPointsTest, APointNobodyWantsResumesTheBaseInTheSameCall) {
    HostProbe* host = openHost();
    ASSERT_NE(host, nullptr);
    host->install(
        {scripted("a", {}, ScriptedSideExperience::AT_ONCE), scripted("b", {}, ScriptedSideExperience::AT_ONCE)});
    const size_t landed = postCount(CascadingSymbolsStage::kInitialResultEvent);
    spinWith(host, kNoLine, kQuietRefill);
    // immediateStopReels ended the drop: both were asked at 2, and the base reported the window before returning.
    EXPECT_EQ(postCount(CascadingSymbolsStage::kInitialResultEvent), landed + 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a ask 2"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b ask 2"), 1);
    EXPECT_FALSE(host->isBusy());
    EXPECT_EQ(host->getCurrentEntryPoint(), ENTRY_POINT_CASCADING_SPIN_STARTED);
    host->spinStopped();
    EXPECT_EQ(std::count(log.begin(), log.end(), "a ask 2"), 1);
    EXPECT_EQ(postCount(CascadingSymbolsStage::kInitialResultEvent), landed + 2);
}

// One call back per firing: a second call of one that has finished, a call of one that was never fired, and a
// call outside any run change nothing; only the running one's call goes on.
TEST_F(CascadingSymbolStageWithSideExperienceEntryPointsTest, AStrayCallBackChangesNothing) {
    HostProbe* host = openHost();
    ASSERT_NE(host, nullptr);
    ScriptedSideExperience* a = scripted("a", {2}, ScriptedSideExperience::LATER);
    ScriptedSideExperience* b = scripted("b", {2}, ScriptedSideExperience::LATER);
    ScriptedSideExperience* quiet = scripted("quiet", {}, ScriptedSideExperience::LATER);
    host->install({a, b, quiet});
    // Outside a run.
    a->complete();
    host->onNextSideExperienceEnded();
    EXPECT_FALSE(host->isBusy());
    EXPECT_EQ(host->getCurrentEntryPoint(), ENTRY_POINT_CASCADING_SPIN_STARTED);

    const size_t landed = postCount(CascadingSymbolsStage::kInitialResultEvent);
    spinWith(host, kNoLine, kQuietRefill);
    ASSERT_EQ(host->getCurrentSideExperience(), a);
    a->complete();
    ASSERT_EQ(host->getCurrentSideExperience(), b);
    ASSERT_EQ(b->fired, 1);
    struct Stray {
        const char* name;
        ScriptedSideExperience* caller;
    };
    for (const Stray& stray : {Stray{"the finished one again", a}, Stray{"one never fired", quiet}}) {
        SCOPED_TRACE(stray.name);
        stray.caller->complete();
        EXPECT_EQ(host->getCurrentSideExperience(), b);
        EXPECT_TRUE(host->isBusy());
        EXPECT_EQ(host->getCurrentEntryPoint(), ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED);
        EXPECT_EQ(postCount(CascadingSymbolsStage::kInitialResultEvent), landed);
    }
    b->complete();
    EXPECT_EQ(postCount(CascadingSymbolsStage::kInitialResultEvent), landed + 1);
    ASSERT_TRUE(runUntil([this] { return spinEnds() >= 1; }));
    b->complete();
    a->complete();
    advanceSeconds(1.0);
    EXPECT_EQ(spinEnds(), 1u);
    EXPECT_EQ(postCount(CascadingSymbolsStage::kInitialResultEvent), landed + 1);
    EXPECT_EQ(host->getWaitCount(), 0);
    EXPECT_EQ(a->fired, 1);
    EXPECT_EQ(b->fired, 1);
}

// From the spin start until the win display runs the reels are not idle: a press starts nothing; the level-up
// reached meanwhile, or while a point-4 side experience runs, opens only at the end of the spin.
TEST_F(CascadingSymbolStageWithSideExperienceEntryPointsTest, TheHostHoldsWhileItsReelsOrASideExperienceRun) {
    HostProbe* host = openHost();
    ASSERT_NE(host, nullptr);
    ScriptedSideExperience* waiter = scripted("w", {4}, ScriptedSideExperience::LATER);
    host->install({waiter});
    host->drawn.clear();
    host->processSpin();
    ASSERT_TRUE(host->getSpinFlag());
    EXPECT_FALSE(host->isReelsIdle());
    EXPECT_TRUE(host->isBusy());
    const size_t drops = postCount(CascadingSymbolsStage::kProcessSpinEndEvent);
    host->onSpin();
    EXPECT_EQ(postCount(CascadingSymbolsStage::kProcessSpinEndEvent), drops);
    host->m_bLevelUpPending = true;
    host->processlevelComplete();
    EXPECT_TRUE(host->isLevelUpPending());

    host->setWindow(kNoLine);
    host->drawn = kQuietRefill;
    host->drawIndex = 0;
    host->immediateStopReels();
    ASSERT_EQ(waiter->fired, 1);
    advanceSeconds(2.0);
    host->processlevelComplete();
    EXPECT_TRUE(host->isLevelUpPending());
    EXPECT_EQ(spinEnds(), 0u);
    waiter->complete();
    EXPECT_FALSE(host->isLevelUpPending());
    EXPECT_EQ(spinEnds(), 1u);
    EXPECT_TRUE(host->isReelsIdle());
    EXPECT_FALSE(host->isBusy());
}

// A window that cascades only the cells a side experience asked for counts as winning and shows no line win.
TEST_F(CascadingSymbolStageWithSideExperienceEntryPointsTest, AskedCellsWithoutALineWinShowNoLine) {
    HostProbe* host = openHost();
    ASSERT_NE(host, nullptr);
    CellPicker* picker = CellPicker::create(host, {3});
    picker->yesAt = {2};
    host->install({picker});
    spinWith(host, kNoLine, kQuietRefill);
    EXPECT_TRUE(host->isWinningSpin());
    EXPECT_TRUE(host->getShouldCascade());
    ASSERT_NE(host->getWinInfoArray(), nullptr);
    EXPECT_EQ(host->getWinInfoArray()->count(), 0u);
    // Nothing to show: no line is drawn and the symbols go at the first display step.
    host->displaySpecialWin();
    ASSERT_TRUE(runUntil([this] { return spinEnds() >= 1; }));
    EXPECT_EQ(host->collapses, 1);
    EXPECT_DOUBLE_EQ(host->getLastWin(), 0.0);
}

// The window's text for the logs: bottom row first, letters for the specials and the wild.
TEST_F(CascadingSymbolStageWithSideExperienceEntryPointsTest, TheSpinResultTextOfTheWindow) {
    HostProbe* host = openHost();
    ASSERT_NE(host, nullptr);
    host->setWindow(
        "SBJMW"
        "01234"
        "56789");
    EXPECT_EQ(host->getSpinResuls(),
              "\n-------------------------\n"
              "  6  7  8  9  10\n"
              "  1  2  3  4  5\n"
              "  S  B  J  M  W\n"
              "=======================\n");
}

// The information button by theme: the paytable, the theme's information picture (whose paytable button takes
// its place), or the base's symbol screen. Each opens the frame after the press, its pictures decoded on the
// workers by then: none in the frame that shows it.
TEST_F(CascadingSymbolStageWithSideExperienceEntryPointsTest, TheInformationButtonByTheme) {
    enum Shows { PAYTABLE, INFO, BASE };
    struct Case {
        const char* tag;
        Shows shows;
    };
    const Case cases[] = {
        {"chess", PAYTABLE},           {"elemental", PAYTABLE}, {"tesla_coil", PAYTABLE}, {"lady_claus", PAYTABLE},
        {"valor_and_glory", PAYTABLE}, {"cavemen", INFO},       {"jungle_fever", INFO},   {"mushroom_story", INFO},
        {"tiger_blizzard_2", INFO},    {"arcade", BASE},        {"wolfpack", BASE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        HostProbe* host = openHost(c.tag);
        ASSERT_NE(host, nullptr);
        host->install({});
        if (c.shows != BASE) qxtest::layMissingPictures(BaseStage::specialPaytablePictures());
        if (c.shows == INFO) qxtest::layMissingPictures(HostProbe::infoPictures());
        const size_t pressed = postCount(CascadingSymbolsStage::kInfoPressedEvent);
        qx::TextureCache* textures = qx::TextureCache::getInstance();
        const uint64_t decodes = textures->decodesInPlace();
        host->dispSymbolLayer();
        EXPECT_EQ(host->m_pSpecialPaytableLayer, nullptr) << "not in the press's frame";
        EXPECT_EQ(host->getInfoLayer(), nullptr) << "not in the press's frame";
        advance();
        EXPECT_EQ(host->m_pSpecialPaytableLayer != nullptr, c.shows == PAYTABLE);
        EXPECT_EQ(host->getInfoLayer() != nullptr, c.shows == INFO);
        if (c.shows != BASE) {
            EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
            EXPECT_EQ(postCount(CascadingSymbolsStage::kInfoPressedEvent), pressed + 1);
        }
        if (c.shows == PAYTABLE) {
            EXPECT_EQ(qxtest::undeclaredPictures(host->m_pSpecialPaytableLayer, BaseStage::specialPaytablePictures()),
                      std::vector<std::string>());
        }
        if (c.shows == INFO) {
            ModalLayer* info = host->getInfoLayer();
            EXPECT_EQ(info->getParent(), host);
            EXPECT_EQ(qxtest::undeclaredPictures(info, HostProbe::infoPictures()), std::vector<std::string>());
            info->retain();
            const uint64_t before = textures->decodesInPlace();
            host->onPaytableButton();
            EXPECT_EQ(host->getInfoLayer(), info) << "until the paytable takes its place";
            advance();
            EXPECT_EQ(textures->decodesInPlace(), before) << "the last: " << textures->lastDecodedInPlace();
            EXPECT_EQ(host->getInfoLayer(), nullptr);
            EXPECT_EQ(info->getParent(), nullptr);
            info->release();
            EXPECT_NE(host->m_pSpecialPaytableLayer, nullptr);
            host->dispSymbolLayer();
            advance();
            host->onInfoClosed();
            EXPECT_EQ(host->getInfoLayer(), nullptr);
        }
        close();
    }
}

// The information screen of a host whose package is not on the device yet: without its pictures the paytable
// button is gone, the close button stays as a stand-in and takes the player out.
TEST_F(CascadingSymbolStageWithSideExperienceEntryPointsTest, TheInformationScreenClosesWithoutTheMachinesPictures) {
    HostProbe* host = openHost("cavemen");
    ASSERT_NE(host, nullptr);
    host->dispSymbolLayer();
    advance();
    ASSERT_NE(host->getInfoLayer(), nullptr);
    EXPECT_TRUE(closesByItsOnlyButton(host->getInfoLayer()));
    EXPECT_EQ(host->getInfoLayer(), nullptr);
}

// The flying sack and diamond on every host theme but "wolfpack": there they draw nothing.
TEST_F(CascadingSymbolStageWithSideExperienceEntryPointsTest, NoFlyingSurpriseOnWolfpack) {
    for (const char* tag : {"wolfpack", "chess", "tiger_blizzard_2"}) {
        SCOPED_TRACE(tag);
        HostProbe* host = openHost(tag);
        ASSERT_NE(host, nullptr);
        RandomSource::setScriptedSequence({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        host->processFlyingSack();
        host->processFlyingDiamond();
        // The first value not drawn by the two.
        const uint32_t next = RandomSource::next();
        RandomSource::clearScriptedSequence();
        EXPECT_EQ(next == 0u, std::string(tag) == "wolfpack") << next;
        close();
    }
}

// The spin report of a balance a side experience added: read from the local test server.
class SpecialBalanceReportTest : public stagetest::MachineTest<HostProbe> {};

TEST_F(SpecialBalanceReportTest, ABalanceAdditionIsReportedAsASpinResultWithoutABet) {
    struct Case {
        const char* name;
        // Puts the case's fields into the dictionary handed over.
        void (*fill)(qx::Dictionary*);
        const char* winamount;
        const char* resultsymbols;
    };
    const Case cases[] = {
        {"both given",
         [](qx::Dictionary* d) {
             d->setObject(qx::String::create("1250.5"), "additional_win");
             d->setObject(qx::String::create("0W3"), "result_symbol");
         },
         "1250.500000", "0W3"},
        {"nothing given", [](qx::Dictionary*) {}, "0.000000", ""},
        {"a whole win as text", [](qx::Dictionary* d) { d->setObject(qx::String::create("250"), "additional_win"); },
         "250.000000", ""},
        {"a win given as a number, not as text",
         [](qx::Dictionary* d) { d->setObject(qx::Integer::create(250), "additional_win"); }, "0.000000", ""},
        {"a win that is no number",
         [](qx::Dictionary* d) {
             d->setObject(qx::String::create("lots"), "additional_win");
             d->setObject(qx::String::create("7"), "result_symbol");
         },
         "0.000000", "7"},
        {"fields of the wrong type",
         [](qx::Dictionary* d) {
             d->setObject(qx::Dictionary::create(), "additional_win");
             d->setObject(qx::Dictionary::create(), "result_symbol");
         },
         "0.000000", ""},
    };
    stage->callLineSystem(stage->getMaxLines());
    size_t reports = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qx::Dictionary* values = qx::Dictionary::create();
        c.fill(values);
        stage->specialBalanceAdditionSpinReport(values);
        ++reports;
        ASSERT_TRUE(advanceUntil([&] { return server.requestCount("reportlastspinresult.php") >= reports; }, 10.0));
        const auto request = server.requestsTo("reportlastspinresult.php").at(reports - 1);
        EXPECT_EQ(request.field("winamount"), c.winamount);
        EXPECT_EQ(request.field("resultsymbols"), c.resultsymbols);
        EXPECT_EQ(request.field("bet"), "0.000000");
        EXPECT_EQ(request.field("original_bet"), std::to_string(stage->getTotalBet()));
        EXPECT_EQ(request.field("lines"), std::to_string(stage->getNumberOfBetLines()));
        EXPECT_EQ(request.field("bet_index"), std::to_string(stage->getBetIndex()));
        EXPECT_EQ(request.field("relative_bet_index"),
                  std::to_string(stage->getBetIndex() - stage->getMinBetIndex() + 1));
        EXPECT_EQ(request.field("odds_id"), stage->getSpinResultOddsID());
    }
}

}  // namespace
