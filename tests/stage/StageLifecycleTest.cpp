// The machine's life: what opening it sets up and announces, in which order; what leaving it announces and
// releases; the machine that must not open; the win-tier factor; the odds after a failed request; the
// collect-bonus countdown while a machine is open; the first-run guidance on the guided machine; the spin
// button's highlight.

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "base/NotificationCenter.h"
#include "data/Dictionary.h"
#include "data/GameConstants.h"
#include "data/HttpResponse.h"
#include "data/LastSpinResultData.h"
#include "data/String.h"
#include "menus/MenuItem.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Sprite.h"
#include "stage/StageFixture.h"
#include "stage/SymbolRatesService.h"
#include "tools/FirstExperienceFilterLobbyNewUsers.h"
#include "tools/Tools.h"

namespace {

class JackpotBarProbe : public BaseStage {
public:
    static JackpotBarProbe* create() { return qx::createWith(new (std::nothrow) JackpotBarProbe()); }
    using BaseStage::m_pJackpotHeader;
    using BaseStage::m_pJackpotHeaderButton;
};

class StageLifecycleTest : public stagetest::StageFixture {
protected:
    // Index of the first notification of that name posted at or after `from`; -1 when none.
    int postedAt(const std::string& name, size_t from = 0) const {
        const auto& all = posted();
        for (size_t i = from; i < all.size(); ++i) {
            if (all[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }

    static FirstExperienceFilterLobbyNewUsers* guidanceOn(BaseStage* stage) {
        for (qx::Node* child : stage->getChildren()) {
            if (auto* found = dynamic_cast<FirstExperienceFilterLobbyNewUsers*>(child)) return found;
        }
        return nullptr;
    }

    int loggedAt(const std::string& text) const {
        const auto& lines = logLines();
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
        }
        return -1;
    }
};

TEST_F(StageLifecycleTest, OpeningSetsUpTheMachineInOrder) {
    g_nPageState = 1;
    const size_t before = posted().size();
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);

    EXPECT_EQ(BaseStage::Instance(), stage);
    EXPECT_EQ(BaseStage::getpinstance(), stage);
    EXPECT_EQ(stage->getThemeTag(), "casino");
    EXPECT_EQ(g_nPageState, 3);
    EXPECT_FALSE(g_isInTournament);
    EXPECT_EQ(stage->getCurrentBetCurrencyType(), 0);
    EXPECT_EQ(g_eBetCurrencyType, 0);
    ASSERT_NE(stage->getSymbolRatesService(), nullptr);
    EXPECT_NE(stage->getExperienceFactorService(), nullptr);
    EXPECT_NE(stage->getLastSpinResultData(), nullptr);
    EXPECT_GT(stage->getMaxLines(), 0);
    EXPECT_EQ(stage->getNumberOfBetLines(), stage->getMaxLines());
    EXPECT_FLOAT_EQ(stage->getBigWinFactor(), 1.f);

    // The odds are asked for while the stage initialises, the machine is announced at its end.
    const int poll = postedAt("BASESTAGE_POLL_SERVER_ODDS_EVENT", before);
    const int entered = postedAt("BASESTAGE_ENTERED_MACHINE", before);
    ASSERT_GE(poll, 0);
    ASSERT_GE(entered, 0);
    EXPECT_LT(poll, entered);
    EXPECT_EQ(postCount("BASESTAGE_ENTERED_MACHINE"), 1u);

    const std::vector<std::string> order = {"BaseStage::init 1",       "BaseStage::init 4",
                                            "BaseStage::init 5",       "BaseStage::init 6 - END",
                                            "entered machine: casino", "BaseStage init time:"};
    int last = -1;
    for (const std::string& line : order) {
        const int at = loggedAt(line);
        EXPECT_GT(at, last) << line;
        last = at;
    }
    EXPECT_TRUE(logged("[ User level: 10 - Balance: 100000.00 - Gems: 50 - Black Diamonds: 100]"));

    qx::NotificationCenter* center = qx::NotificationCenter::getInstance();
    for (const char* name : {"GIFT_ADDED_EVENT", "ADVENTURE_MAP_FIRST_TIME_EXPERIENCE_SCREEN_7",
                             "BASESTAGE_CHANGED_BET_EVENT", "VIP_CLOSE_INFO_SCREEN"}) {
        EXPECT_TRUE(center->isObserving(stage, name)) << name;
    }
    // Every reel shows a drawn result before the first spin.
    for (int reel = 0; reel < kReelCount; ++reel) EXPECT_EQ(stage->getReelLength(reel), 4) << reel;
}

TEST_F(StageLifecycleTest, LeavingAnnouncesTheExitAndFreesTheStage) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    qx::NotificationCenter* center = qx::NotificationCenter::getInstance();

    std::string exitedTheme;
    center->addObserver(scene(), "BASESTAGE_EXITED_MACHINE_WITH_THEME_TAG", [&exitedTheme](qx::Ref* object) {
        auto* info = dynamic_cast<qx::Dictionary*>(object);
        if (info) exitedTheme = info->valueForKey("theme")->getString();
    });
    // Compared while the stage is still alive: the exit names the stage that leaves.
    bool exitNamedItsStage = false;
    center->addObserver(scene(), "BASESTAGE_EXITED_MACHINE",
                        [&exitNamedItsStage, stage](qx::Ref* object) { exitNamedItsStage = object == stage; });
    const size_t before = posted().size();
    close();
    center->removeAllObservers(scene());

    EXPECT_EQ(exitedTheme, "casino");
    const int withTag = postedAt("BASESTAGE_EXITED_MACHINE_WITH_THEME_TAG", before);
    const int exited = postedAt("BASESTAGE_EXITED_MACHINE", before);
    ASSERT_GE(withTag, 0);
    ASSERT_GE(exited, 0);
    EXPECT_LT(withTag, exited);
    EXPECT_TRUE(exitNamedItsStage);

    // The last reference went with the exit: nothing reaches the machine any more.
    advance();
    EXPECT_EQ(BaseStage::Instance(), nullptr);
    EXPECT_EQ(center->getObserverCount("BASESTAGE_CHANGED_BET_EVENT"), 0);
    EXPECT_EQ(center->getObserverCount("casino"), 0) << "the odds reply finds no stage";
}

TEST_F(StageLifecycleTest, AMachineWithoutDefinitionRefusesToOpen) {
    // A downloaded machine whose definition is no property list.
    std::string tag;
    for (const char* candidate : {"dragon", "birds", "cats", "farm", "jungle"}) {
        const std::string folder = Tools::getAssetsPathByStage(candidate);
        if (folder.rfind(writablePath(), 0) != 0) continue;
        writeFile(folder.substr(writablePath().size()) + candidate + "_info.plist", "this is not a property list");
        if (Tools::getMachineInfoPlistByStage(candidate).rfind(writablePath(), 0) == 0) {
            tag = candidate;
            break;
        }
    }
    if (tag.empty()) GTEST_SKIP() << "no machine is downloaded into the writable folder";

    g_nPageState = 1;
    EXPECT_EQ(open(tag), nullptr);
    EXPECT_EQ(g_nPageState, 1) << "the lobby stays the page";
    EXPECT_EQ(BaseStage::Instance(), nullptr);
    EXPECT_TRUE(logged("BaseStage::init - " + tag + " cannot open: its machine definition did not load"));
    EXPECT_EQ(postCount("BASESTAGE_ENTERED_MACHINE"), 0u);

    // The factory stays where it was instead of showing an empty screen.
    EXPECT_EQ(BaseStage::scene(), nullptr);
    EXPECT_TRUE(logged("BaseStage::scene - the stage of " + tag + " cannot open"));
}

TEST_F(StageLifecycleTest, WinTierFactorByMachine) {
    struct Case {
        const char* tag;
        float factor;
    };
    // 100-line machines first: the first row that applies wins.
    const Case cases[] = {{"electric", 5.f},    {"arcade", 7.f}, {"lady_claus", 7.f}, {"elemental", 10.f},
                          {"reel_sweet", 10.f}, {"casino", 1.f}, {"dragon", 1.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        BaseStage* stage = open(c.tag);
        ASSERT_NE(stage, nullptr);
        EXPECT_FLOAT_EQ(stage->getBigWinFactor(), c.factor);
        close();
        advance();
    }
}

// The jackpot bar is the header with its toggle button: hidden (and the button off) on a black-diamond
// machine, shown elsewhere; the two operations switch both.
TEST_F(StageLifecycleTest, BlackDiamondMachineHasNoJackpotBar) {
    auto barShows = [](JackpotBarProbe* stage, bool shown) {
        ASSERT_NE(stage->m_pJackpotHeader, nullptr);
        ASSERT_NE(stage->m_pJackpotHeaderButton, nullptr);
        EXPECT_EQ(stage->isJackpotBarShown(), shown);
        EXPECT_EQ(stage->m_pJackpotHeader->isVisible(), shown);
        EXPECT_EQ(stage->m_pJackpotHeaderButton->isVisible(), shown);
        EXPECT_EQ(stage->m_pJackpotHeaderButton->isEnabled(), shown);
    };
    JackpotBarProbe* stage = openAs<JackpotBarProbe>("wolfpack");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->getCurrentBetCurrencyType(), 2);
    barShows(stage, false);
    stage->displayJackpotBar();
    barShows(stage, true);
    close();
    stage = openAs<JackpotBarProbe>("casino");
    ASSERT_NE(stage, nullptr);
    barShows(stage, true);
    stage->removeJackpotBar();
    barShows(stage, false);
}

// The new player's guidance continues on the first machine: an arrow at the spin button whose tap spins, then
// the tooltips while the machine plays; once only.
TEST_F(StageLifecycleTest, FirstRunGuidanceShowsOnceOnRetro) {
    app()->launch().fireFirstExperienceInMachine = true;
    BaseStage* stage = open("retro");
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->getIsFirstTimeExperienceDisplayed());
    EXPECT_FALSE(app()->launch().fireFirstExperienceInMachine) << "spent at once";
    FirstExperienceFilterLobbyNewUsers* guidance = guidanceOn(stage);
    ASSERT_NE(guidance, nullptr);
    EXPECT_EQ(guidance->getZOrder(), 21);
    EXPECT_EQ(guidance->getPosition(), qx::Vec2(0.f, 0.f));
    advance();
    ASSERT_TRUE(guidance->isInputArmed()) << "the machine screen is built a tick later";
    ASSERT_NE(guidance->getTapTarget(), nullptr);

    guidance->onSpin();
    EXPECT_FALSE(stage->getIsFirstTimeExperienceDisplayed());
    EXPECT_TRUE(logged("User clicked btnSpin")) << "its tap presses spin";
    EXPECT_FALSE(stage->isContinueProcess());
    EXPECT_EQ(guidance->getStep(), FirstExperienceFilterLobbyNewUsers::kTooltipsStep);
    EXPECT_EQ(guidance->getBlockerItem(), nullptr) << "the machine plays under the tooltips";
    advanceSeconds(FirstExperienceFilterLobbyNewUsers::kTooltipsDuration + 0.1);
    EXPECT_EQ(guidanceOn(stage), nullptr);
    EXPECT_TRUE(runUntil([&] { return stage->isContinueProcess(); }));

    close();
    stage = open("retro");
    ASSERT_NE(stage, nullptr);
    EXPECT_FALSE(stage->getIsFirstTimeExperienceDisplayed());
    EXPECT_EQ(guidanceOn(stage), nullptr);
}

TEST_F(StageLifecycleTest, GuidanceOnlyOnRetro) {
    app()->launch().fireFirstExperienceInMachine = true;
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    EXPECT_FALSE(stage->getIsFirstTimeExperienceDisplayed());
    EXPECT_EQ(guidanceOn(stage), nullptr);
    EXPECT_TRUE(app()->launch().fireFirstExperienceInMachine) << "kept for the guided machine";
}

// The auto-spin highlight exists from the start, stopped, centred on the spin button.
TEST_F(StageLifecycleTest, SpinButtonHighlightWaitsStopped) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    qx::ParticleSystemQuad* emitter = stage->getEmitter();
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->getParent(), stage);
    EXPECT_EQ(emitter->getZOrder(), 10);
    EXPECT_FALSE(emitter->isActive());
    qx::MenuItem* spin = stage->getSpinButton();
    ASSERT_NE(spin, nullptr);
    const qx::Size size = spin->getContentSize();
    EXPECT_FLOAT_EQ(emitter->getPosition().x, spin->getPosition().x + size.width * 0.5f);
    EXPECT_FLOAT_EQ(emitter->getPosition().y, spin->getPosition().y - size.height * 0.5f);
    EXPECT_FLOAT_EQ(emitter->getStartRadius(), size.height * 0.5f);
    EXPECT_FLOAT_EQ(emitter->getEndRadius(), size.height * 0.5f);
}

// A failed odds request puts the compiled-in odds in force; a reply of another status or another machine
// changes nothing.
TEST_F(StageLifecycleTest, FailedOddsRequestFallsBackToCompiledInOdds) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    SymbolRatesService* odds = stage->getSymbolRatesService();
    ASSERT_NE(odds, nullptr);
    const std::string oddsBefore = odds->getOddsID();

    odds->setShouldOverrideServerOdds(false);
    const int total = odds->returnRateTotalNum();
    // Replies of status 200, whatever they hold, are for the server-odds reading: the odds in force stay.
    for (const char* body : {"{}", "", "not json", "[1, 2]", "{\"probabilities\": [1, 2]}",
                             "{\"probabilities\": \"many\", \"odds_id\": 5}"}) {
        stage->responseLoadSymbolRates(HttpResponse::create(200, body, "casino"));
        EXPECT_FALSE(odds->getShouldOverrideServerOdds()) << body;
        EXPECT_EQ(odds->getOddsID(), oddsBefore) << body;
        EXPECT_EQ(odds->returnRateTotalNum(), total) << body;
    }
    stage->responseLoadSymbolRates(nullptr);
    EXPECT_FALSE(odds->getShouldOverrideServerOdds());
    EXPECT_EQ(postCount("SYMBOL_RATES_LOADED_FROM_SERVER_FAILURE"), 0u);

    const size_t failures = postCount("SYMBOL_RATES_LOADED_FROM_SERVER_FAILURE");
    stage->responseLoadSymbolRates(HttpResponse::create(7, "An error occurred doing the CURL request", "casino"));
    EXPECT_TRUE(odds->getShouldOverrideServerOdds());
    EXPECT_EQ(postCount("SYMBOL_RATES_LOADED_FROM_SERVER_FAILURE"), failures + 1);
    EXPECT_EQ(odds->getOddsID(), oddsBefore) << "more than nine lines keep their odds id";
    EXPECT_GT(odds->returnRateTotalNum(), 0);

    // Nine lines or fewer: the low-lines odds and the odds id "DEFAULT-E".
    odds->setOddsRequestLines(9);
    stage->responseLoadSymbolRates(HttpResponse::create(500, "", "casino"));
    EXPECT_EQ(odds->getOddsID(), "DEFAULT-E");
    EXPECT_EQ(stage->getCurrentOddsID(), "DEFAULT-E");
    EXPECT_EQ(postCount("EVENT_SET_SYMBOL_ODDS_FOR_MACHINE") > 0, true);
}

TEST_F(StageLifecycleTest, OddsAreAskedForWithTheBetAndLines) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(qx::NotificationCenter::getInstance()->isObserving(stage, "casino"));
    EXPECT_EQ(stage->getSymbolRatesService()->getOddsRequestLines(), stage->getNumberOfBetLines());
    const size_t polls = postCount("BASESTAGE_POLL_SERVER_ODDS_EVENT");
    stage->loadSymbolRatesFromServer();
    EXPECT_EQ(postCount("BASESTAGE_POLL_SERVER_ODDS_EVENT"), polls + 1);
}

// The catalogue ticks the collect-bonus countdown once a second for the whole process; an open machine does
// not tick it a second time.
TEST_F(StageLifecycleTest, CollectCountdownFallsOncePerSecondWithAMachineOpen) {
    GameConstants* constants = GameConstants::sharedGameConstants();
    ASSERT_NE(constants, nullptr);
    constants->startBonusTimer();
    g_nBonusTimeSec = 1000;
    advanceSeconds(3.0);
    const int withoutMachine = 1000 - g_nBonusTimeSec;
    ASSERT_GE(withoutMachine, 2);

    ASSERT_NE(open("casino"), nullptr);
    g_nBonusTimeSec = 1000;
    advanceSeconds(3.0);
    EXPECT_EQ(1000 - g_nBonusTimeSec, withoutMachine);
}

}  // namespace
