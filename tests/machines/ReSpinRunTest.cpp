// A run of re-spins on scripted stops and the engine's clock: symbols of the run's kind stick and stay, a
// re-spin that sticks something waits 1.5 s before the next, a run that won nothing ends at once, the big
// win after a run by its threshold, the award screen (the total counted up in 200 ticks to the exact total,
// the collect answering from 6.7 s, paid once), the popups of each machine, the paytable, and a run the
// player leaves paying what it won. The effect pictures of every machine are in the package.

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "SceneQuery.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "data/OwedPrizes.h"
#include "labels/LabelBMFont.h"
#include "machines/reels/ReSpinEffectsTable.h"
#include "machines/reels/ReSpinMachine.h"
#include "menus/MenuItem.h"
#include "platform/FileUtils.h"
#include "platform/PackageManifest.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/LevelComplete.h"
#include "stage/SpinOptionsLayer.h"
#include "stage/StageFixture.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "support/ScreenPictures.h"
#include "tools/ModalLayer.h"
#include "tools/Tools.h"

namespace {

class RunProbe : public ReSpinMachine {
public:
    static RunProbe* create() { return qx::createWith(new (std::nothrow) RunProbe()); }

    using BaseStage::m_bLevelUpPending;
    using BaseStage::m_dLastWin;
    using BaseStage::m_dSpinWin;
    using BaseStage::m_nReelLength;
    using BaseStage::m_pGambleButton;
    using BaseStage::m_pReelSymbols;
    using ReSpinMachine::m_bHoldBigWinLayer;
    using ReSpinMachine::m_bInReSpin;
    using ReSpinMachine::m_bReSpinTotalPaid;
    using ReSpinMachine::m_dReSpinTotal;
    using ReSpinMachine::m_nReSpinsLeft;

    std::set<int> stuckPositions() const {
        std::set<int> stuck;
        for (int p = 0; p < kStickyPositions; ++p) {
            if (getStickySymbol(p)) stuck.insert(p);
        }
        return stuck;
    }
    int visibleType(int position) {
        SymbolSprite* symbol = getVisibleSymbolAtPosition(position);
        return symbol && symbol->getSymbolInfo() ? symbol->getSymbolInfo()->getNType() : -1;
    }
    // A run as the award leaves it, without its presentation, its total won as a win of the run.
    void enterRun(double total) {
        m_bInReSpin = true;
        m_bReSpinTotalPaid = false;
        m_nReSpinsLeft = 0;
        m_dReSpinTotal = 0.0;
        if (total > 0.0) addToBalanceAndSave(total);
    }
};

const char* const kMachines[] = {"double_dragon", "christmas_star", "wonderland", "street_racer"};

class ReSpinRunTest : public stagetest::StageFixture {
protected:
    RunProbe* openMachine(const std::string& tag) {
        // The spin that triggers a run on a gem machine has had its first-bet confirmation.
        AppSettings::setDidSeeAboutToBetWithGemsPopup(true);
        RunProbe* machine = openAs<RunProbe>(tag);
        if (!machine) return nullptr;
        // No stacks: the scripted stops are what lands.
        machine->responsePollServerForReSpinOdds(HttpResponse::create(
            200,
            R"({"stack_appear_on_reel_odds_array":{"add_stack_on_reel_1_odds":0,"add_stack_on_reel_2_odds":0,
                "add_stack_on_reel_3_odds":0,"add_stack_on_reel_4_odds":0,"add_stack_on_reel_5_odds":0}})",
            tag));
        return machine;
    }

    // The machine's pictures come with its downloaded package; a test lays a small real picture where each
    // named one would be.
    void providePictures(const std::string& tag, const std::vector<std::string>& names) {
        qx::FileUtils* files = qx::FileUtils::getInstance();
        const std::vector<uint8_t> png = files->getFileData(Tools::imageNameForName("Coin"));
        ASSERT_FALSE(png.empty());
        for (const std::string& name : names) {
            const std::string path = Tools::imageNameByStageWithStage(name, tag);
            files->createDirectory(path.substr(0, path.rfind('/') + 1));
            ASSERT_TRUE(files->writeDataToFile(png, path)) << path;
        }
    }

    // The first reel's stopped rows, bottom first.
    void setFirstReel(RunProbe* machine, int type) {
        for (int entry = 0; entry < 3; ++entry) machine->replaceReelSymbol(0, entry, type);
    }

    // The popups the machine shows now, by picture ("popup_respins_left 1": with the label's count).
    std::vector<std::string> popupsShown(RunProbe* machine) {
        std::vector<std::string> shown;
        for (qx::Node* child : machine->getChildren()) {
            auto* sprite = dynamic_cast<qx::Sprite*>(child);
            if (!sprite || sprite->getZOrder() != ReSpinMachine::kPopupZOrder || !sprite->getTexture()) continue;
            const std::string& file = sprite->getTexture()->getName();
            for (const char* name : {"popup_respins_left", "popup_respins_awarded", "popup_respins_last"}) {
                if (file.find(name) == std::string::npos) continue;
                std::string text = name;
                for (qx::Node* inner : sprite->getChildren()) {
                    if (auto* label = dynamic_cast<qx::LabelBMFont*>(inner)) text += " " + label->getString();
                }
                shown.push_back(text);
            }
        }
        return shown;
    }

    // A tap on the award screen's collect once it answers (from 6.7 s); whether there was one to tap.
    bool collectAward(RunProbe* machine) {
        qx::MenuItem* collect =
            machine->getAwardScreen() ? host::SceneQuery::findButton(machine->getAwardScreen()) : nullptr;
        if (collect) tap(host::SceneQuery::worldCentre(collect));
        return collect != nullptr;
    }

    // Row by row, top first: every reel one type of its own, so no line pays; the cells given are changed.
    static std::vector<int> grid(int firstReel, std::vector<std::pair<int, int>> cells = {}) {
        std::vector<int> g;
        for (int row = 0; row < 3; ++row) {
            g.push_back(firstReel);
            for (int reel = 1; reel < 5; ++reel) g.push_back(reel + 1);
        }
        for (auto [position, type] : cells) g[position] = type;
        return g;
    }
};

TEST_F(ReSpinRunTest, ThePackageHoldsEveryEffectPictureOfEveryMachine) {
    ASSERT_EQ(ReSpinEffectsTable::count(), 4);
    const ReSpinEffectFrames* dragon = ReSpinEffectsTable::forTheme("double_dragon");
    ASSERT_NE(dragon, nullptr);
    EXPECT_TRUE(dragon->lightning);
    EXPECT_EQ(dragon->bigSymbolFrames, 41);
    EXPECT_EQ(dragon->hugeSymbolTag, 567890);
    const ReSpinEffectFrames* star = ReSpinEffectsTable::forTheme("christmas_star");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->frameEffectFrames, 30);
    EXPECT_EQ(star->boltFrames, 22);
    const ReSpinEffectFrames* racer = ReSpinEffectsTable::forTheme("street_racer");
    ASSERT_NE(racer, nullptr);
    EXPECT_FALSE(racer->lightning);
    EXPECT_EQ(racer->hugeSymbolTag, 527393);
    EXPECT_EQ(racer->bigSymbolWinFrames, 22);
    EXPECT_STREQ(racer->hugeImage[1], "item_02_0");
    EXPECT_EQ(ReSpinEffectsTable::forTheme("wonderland")->bigSymbolFrames, 26);
    EXPECT_EQ(ReSpinEffectsTable::forTheme("retro"), nullptr);

    qx::PackageManifest* manifest = qx::PackageManifest::getInstance();
    for (int i = 0; i < ReSpinEffectsTable::count(); ++i) {
        const ReSpinEffectFrames& f = ReSpinEffectsTable::entry(i);
        const std::string tag = f.theme;
        std::vector<std::pair<std::string, int>> sets = {
            {f.bigSymbol[0], f.bigSymbolFrames},       {f.bigSymbol[1], f.bigSymbolFrames},
            {f.frameEffect, f.frameEffectFrames},      {f.symbolEffect, f.symbolEffectFrames},
            {ReSpinEffectsTable::kBolt, f.boltFrames}, {ReSpinEffectsTable::kSpark, f.sparkFrames}};
        if (f.bigSymbolWinFrames > 0) {
            sets.push_back({f.bigSymbolWin[0], f.bigSymbolWinFrames});
            sets.push_back({f.bigSymbolWin[1], f.bigSymbolWinFrames});
        }
        std::vector<std::string> names = {f.hugeImage[0],
                                          f.hugeImage[1],
                                          "popup_respins_left",
                                          "popup_respins_awarded",
                                          "popup_respins_last",
                                          "respin_win_scree_bg",
                                          "respin_win_scree_center",
                                          "respin_win_scree_left",
                                          "respin_win_scree_right",
                                          "respin_win_scree_coin",
                                          "respin_win_scree_collect_btn",
                                          "respin_win_scree_collect_text",
                                          "respin_win_scree_text",
                                          "paytable"};
        if (f.lightning) names.push_back("white_lightning_mask");
        for (const auto& [set, frames] : sets) {
            for (int k = 0; k < frames; ++k) names.push_back(set + "_" + std::to_string(k));
            // One past the last frame is not there: an animation runs over exactly its machine's pictures.
            const std::string past = "Images/Big/Stage/" + std::string(1, static_cast<char>(std::toupper(tag[0]))) +
                                     tag.substr(1) + "/" + set + "_" + std::to_string(frames) + "_" + tag + "-hd.png";
            EXPECT_FALSE(manifest->findImage(past, nullptr, nullptr)) << past;
        }
        for (const std::string& name : names) {
            for (const char* resolution : {"-hd", ""}) {
                const std::string file = "Images/Big/Stage/" + std::string(1, static_cast<char>(std::toupper(tag[0]))) +
                                         tag.substr(1) + "/" + name + "_" + tag + resolution + ".png";
                int width = 0;
                int height = 0;
                EXPECT_TRUE(manifest->findImage(file, &width, &height)) << file;
                EXPECT_GT(width, 0) << file;
            }
        }
    }
}

// A run of three re-spins (5 for "NORMAL_SYMBOL2", less 2 from the purchase bar) on scripted stops that win
// nothing, with the player's auto spin off and on before it.
TEST_F(ReSpinRunTest, SymbolsOfTheRunsKindStickToItsEndAndARunOfNoWinsEndsAtOnce) {
    for (const bool autoSpinBefore : {false, true}) {
        SCOPED_TRACE(autoSpinBefore ? "auto spin on" : "auto spin off");
        RunProbe* machine = openMachine("street_racer");
        ASSERT_NE(machine, nullptr);
        machine->setReSpinsAddition(-2);
        ASSERT_NE(machine->getSpinOptionsLayer(), nullptr);
        machine->getSpinOptionsLayer()->setAutoSpin(autoSpinBefore);
        const double balance = g_rMyBalance;
        const double charge = machine->getTotalBet() + machine->getAdditionalTotalBet();
        // The trigger; re-spin 1 lands the run's symbol on positions 7 and 9; re-spin 2 nothing of it (a 3
        // under the stuck 7); re-spin 3 on 13.
        for (const std::vector<int>& stop : {grid(1), grid(2, {{7, 1}, {9, 1}}), grid(2), grid(2, {{13, 1}})}) {
            ASSERT_TRUE(placeNextGrid(machine, stop));
        }
        machine->processSpin();
        ASSERT_TRUE(machine->getSpinFlag());

        std::vector<int> stops;   // frame of each stop
        std::vector<int> starts;  // frame of each spin start after the first
        std::vector<std::set<int>> stuckAtStart;
        std::vector<int> typeAt7;
        bool awardScreenSeen = false;
        bool walletMovedInRun = false;
        bool wasSpinning = true;
        int frame = 0;
        const bool ended = runUntil(
            [&] {
                ++frame;
                const bool spinning = machine->getSpinFlag();
                if (wasSpinning && !spinning) stops.push_back(frame);
                if (!wasSpinning && spinning) {
                    starts.push_back(frame);
                    stuckAtStart.push_back(machine->stuckPositions());
                }
                if (!spinning && !stops.empty() && frame == stops.back() + 10)
                    typeAt7.push_back(machine->visibleType(7));
                wasSpinning = spinning;
                if (machine->getAwardScreen()) awardScreenSeen = true;
                if (machine->isInReSpin() && g_rMyBalance != balance - charge) walletMovedInRun = true;
                // With the player's auto spin on, the next spin may start in the frame the run ends.
                return stops.size() >= 4 && !machine->isInReSpin();
            },
            60 * 120);
        ASSERT_TRUE(ended);
        ASSERT_EQ(stops.size(), 4u) << "the trigger and three re-spins";
        ASSERT_GE(starts.size(), 3u);
        EXPECT_FALSE(walletMovedInRun) << "re-spins charge nothing";

        EXPECT_EQ(stuckAtStart[0], (std::set<int>{0, 5, 10})) << "the first reel sticks with the award";
        EXPECT_EQ(stuckAtStart[1], (std::set<int>{0, 5, 7, 9, 10}));
        EXPECT_EQ(stuckAtStart[2], (std::set<int>{0, 5, 7, 9, 10})) << "a stuck position stays stuck";
        ASSERT_GE(typeAt7.size(), 3u);
        EXPECT_EQ(typeAt7[2], 1) << "the stuck symbol, not the 3 below it, is what the paylines count";

        // Re-spin 1 stuck two symbols and waited 1.5 s more than re-spin 2, which stuck nothing.
        const int afterSticking = starts[1] - stops[1];
        const int afterNothing = starts[2] - stops[2];
        EXPECT_NEAR(afterSticking - afterNothing, 90, 2) << afterSticking << " and " << afterNothing << " frames";

        // The last re-spin won nothing: no award screen, nothing paid, the machine is the player's again.
        EXPECT_FALSE(awardScreenSeen);
        EXPECT_FALSE(machine->isInReSpin());
        EXPECT_TRUE(machine->stuckPositions().empty());
        EXPECT_DOUBLE_EQ(machine->getLastReSpinRunPaid(), 0.0);
        EXPECT_EQ(machine->getSpinOptionsLayer()->areAutoSpinsLeft(), autoSpinBefore) << "auto spin as it was";
        if (!autoSpinBefore) {
            EXPECT_DOUBLE_EQ(g_rMyBalance, balance - charge);
            EXPECT_TRUE(machine->isReSpinsEnded());
            EXPECT_TRUE(machine->isBtnEnabled());
            EXPECT_TRUE(machine->getSpinButton()->isEnabled());
        }
        qxtest::expectWalletStored();
        close();
    }
}

TEST_F(ReSpinRunTest, ARunsTotalShowsTheBigWinByItsThreshold) {
    RunProbe* machine = openMachine("street_racer");
    ASSERT_NE(machine, nullptr);
    const double threshold = 200.0 * machine->getBigWinFactor() * machine->getLineBetInCurrentCurrency();
    ASSERT_GT(threshold, 0.0);
    struct Case {
        double total;
        bool bigWin;
    };
    for (const Case& c : {Case{threshold, true}, Case{threshold - 1.0, false}, Case{4.0 * threshold, true}}) {
        SCOPED_TRACE(c.total);
        machine = openMachine("street_racer");
        ASSERT_NE(machine, nullptr);
        const double balance = g_rMyBalance;
        machine->enterRun(c.total);
        machine->processReSpinEnd();
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + c.total);
        const bool shown =
            machine->returnWinLayer() || machine->returnMegaWinLayer() || machine->returnVelloraWinLayer();
        EXPECT_EQ(shown, c.bigWin);
        if (!c.bigWin) {
            EXPECT_TRUE(machine->isBtnEnabled());
        }
    }

    // A spin of the run that wins a big win shows none and leaves none pending, or the run would wait for
    // a layer that never comes.
    machine = openMachine("street_racer");
    ASSERT_NE(machine, nullptr);
    machine->enterRun(0.0);
    machine->m_bHoldBigWinLayer = true;
    machine->m_dSpinWin = 10.0 * threshold;
    machine->processBigWin();
    EXPECT_TRUE(machine->isContinueFreeSpin());
    EXPECT_EQ(machine->returnVelloraWinLayer(), nullptr);
}

TEST_F(ReSpinRunTest, TheAwardScreenCountsToTheTotalAndPaysItOnceOnCollect) {
    for (const char* tag : {"street_racer", "double_dragon"}) {
        SCOPED_TRACE(tag);
        providePictures(tag, {"respin_win_scree_bg", "respin_win_scree_center", "respin_win_scree_collect_btn"});
        RunProbe* machine = openMachine(tag);
        ASSERT_NE(machine, nullptr);
        const double balance = g_rMyBalance;
        const int64_t gems = g_rMyGems;
        // Not a multiple of 200 of anything a float holds.
        const double total = 12345.67;
        machine->enterRun(total);
        machine->m_dLastWin = 500.0;
        machine->showReSpinAwardWonExperience();
        qx::Node* screen = machine->getAwardScreen();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(host::SceneQuery::className(screen), "ReSpinAwardScreen");
        EXPECT_EQ(screen->getZOrder(), ReSpinMachine::kAwardScreenZOrder);
        ASSERT_NE(machine->getDarkeningLayer(), nullptr);
        auto* label = dynamic_cast<qx::LabelBMFont*>(screen->getChildByTag(ReSpinMachine::AWARD_TOTAL));
        ASSERT_NE(label, nullptr);

        advanceSeconds(2.4);
        EXPECT_EQ(label->getOpacity(), 0) << "the total is hidden for its first 2.5 s";
        EXPECT_EQ(machine->getCountUpTicks(), 0);
        advanceSeconds(0.2);
        EXPECT_EQ(label->getOpacity(), 255);
        advanceSeconds(1.1);
        auto* second = dynamic_cast<qx::Sprite*>(screen->getChildByTag(ReSpinMachine::AWARD_SECOND_BG));
        ASSERT_NE(second, nullptr);
        if (std::string(tag) == "double_dragon") {
            EXPECT_GT(second->getOpacity(), 0) << "the lightning machines fade it in with the first impact";
        } else {
            EXPECT_EQ(second->getOpacity(), 0) << "the frame machines keep it invisible";
        }
        const int midway = machine->getCountUpTicks();
        EXPECT_GT(midway, 50);
        EXPECT_LT(midway, 200);
        advanceSeconds(2.0);  // 5.7 s
        EXPECT_EQ(machine->getCountUpTicks(), ReSpinMachine::kCountUpTicks);
        EXPECT_EQ(label->getString(), "12,346") << "the end shows the total itself";
        EXPECT_NEAR(machine->getCountUpValue(), total, 1e-6) << "counted in double precision";

        advanceSeconds(0.9);  // 6.6 s
        EXPECT_EQ(host::SceneQuery::findButton(screen), nullptr) << "no collect before 6.7 s";
        advanceSeconds(0.15);  // 6.75 s
        qx::MenuItem* collect = host::SceneQuery::findButton(screen);
        ASSERT_NE(collect, nullptr) << "the host's dismiss finds the collect from 6.7 s";
        EXPECT_TRUE(machine->isInReSpin()) << "the run lasts the whole screen";
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance);

        tap(host::SceneQuery::worldCentre(collect));
        EXPECT_TRUE(machine->isCollectPressed());
        machine->onReSpinBonusCollectPressed(nullptr);
        tap(host::SceneQuery::worldCentre(collect));
        advanceSeconds(1.4);
        EXPECT_TRUE(machine->isInReSpin()) << "paid when the screen has faded out";
        advanceSeconds(0.2);
        EXPECT_EQ(machine->getAwardScreen(), nullptr);
        EXPECT_EQ(machine->getDarkeningLayer(), nullptr);
        EXPECT_FALSE(machine->isInReSpin());
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + total) << "paid once";
        EXPECT_EQ(g_rMyGems, gems);
        EXPECT_DOUBLE_EQ(machine->getLastReSpinRunPaid(), total);
        machine->onReSpinBonusCollectPressed(nullptr);
        advanceSeconds(2.0);
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + total);
        // No gamble on the win that ends a run.
        ASSERT_NE(machine->m_pGambleButton, nullptr);
        advanceSeconds(0.2);
        EXPECT_FALSE(machine->m_pGambleButton->isEnabled());
        EXPECT_FALSE(machine->m_pGambleButton->isVisible());
        qxtest::expectWalletStored();
        close();
    }
}

TEST_F(ReSpinRunTest, EachMachineShowsItsPopupsOfTheRun) {
    struct Case {
        const char* tag;
        bool awarded;
    };
    for (const Case& c : {Case{"double_dragon", true}, Case{"christmas_star", true}, Case{"wonderland", false},
                          Case{"street_racer", false}}) {
        SCOPED_TRACE(c.tag);
        providePictures(c.tag, {"popup_respins_left", "popup_respins_awarded", "popup_respins_last",
                                "white_lightning_mask", "item_02_big", "item_02_0"});
        RunProbe* machine = openMachine(c.tag);
        ASSERT_NE(machine, nullptr);
        machine->setReSpinsAddition(-3);
        setFirstReel(machine, 1);
        machine->startReSpinExperience(2);
        ASSERT_NE(machine->getHugeSymbol(), nullptr);
        EXPECT_EQ(machine->getHugeSymbol()->getTag(), ReSpinEffectsTable::forTheme(c.tag)->hugeSymbolTag);
        EXPECT_EQ(machine->stuckPositions(), (std::set<int>{0, 5, 10}));

        const auto awardedShown = [&] {
            const std::vector<std::string> shown = popupsShown(machine);
            return std::find(shown.begin(), shown.end(), "popup_respins_awarded") != shown.end();
        };
        advanceSeconds(1.9);
        EXPECT_FALSE(awardedShown());
        advanceSeconds(0.2);
        EXPECT_EQ(awardedShown(), c.awarded) << "2 s after the award, on the lightning machines only";

        std::set<std::string> seen;
        EXPECT_TRUE(runUntil(
            [&] {
                for (const std::string& popup : popupsShown(machine)) seen.insert(popup);
                return machine->isReSpinsEnded() || machine->getAwardScreen();
            },
            60 * 60));
        EXPECT_EQ(seen.count("popup_respins_left 1"), 1u) << "the first of two re-spins leaves one";
        EXPECT_EQ(seen.count("popup_respins_last 0"), 1u);
        EXPECT_EQ(seen.count("popup_respins_awarded") == 1, c.awarded);
        close();
    }
}

TEST_F(ReSpinRunTest, SymbolsStuckOffTheFirstReelGetTheirEffectAndBoltTheFirstReelNone) {
    providePictures("double_dragon", {"lightning_symbol_0", "lightning_bolt_0", "item_01_big"});
    RunProbe* machine = openMachine("double_dragon");
    ASSERT_NE(machine, nullptr);
    setFirstReel(machine, 0);
    for (int reel = 1; reel < 5; ++reel) {
        for (int entry = 0; entry < 3; ++entry) machine->replaceReelSymbol(reel, entry, reel == 2 ? 0 : 4);
    }
    machine->startReSpinExperience(8);
    advanceSeconds(0.3);
    for (int p : {0, 5, 10}) {
        SCOPED_TRACE(p);
        ASSERT_NE(machine->getStickySymbol(p), nullptr);
        EXPECT_EQ(machine->getStickySymbol(p)->getM_sprite()->getChildByTag(ReSpinMachine::kStickyEffectTag), nullptr);
    }
    // Three symbols of the run's kind on the third reel stick at once, each with its effect and its bolt.
    int boltsBefore = 0;
    const auto bolts = [&] {
        int count = 0;
        for (qx::Node* child : machine->getChildren()) {
            auto* sprite = dynamic_cast<qx::Sprite*>(child);
            if (sprite && sprite->getTexture() &&
                sprite->getTexture()->getName().find("lightning_bolt_0") != std::string::npos) {
                ++count;
            }
        }
        return count;
    };
    boltsBefore = bolts();
    EXPECT_EQ(boltsBefore, 0);
    machine->processStickySymbolsOnReSpin();
    EXPECT_EQ(machine->stuckPositions(), (std::set<int>{0, 2, 5, 7, 10, 12}));
    advanceSeconds(0.26);
    EXPECT_EQ(bolts(), 3) << "within 0.25 s";
    for (int p : {2, 7, 12}) {
        EXPECT_NE(machine->getStickySymbol(p)->getM_sprite()->getChildByTag(ReSpinMachine::kStickyEffectTag), nullptr)
            << p;
    }
    // Sticking again changes nothing.
    machine->processStickySymbolsOnReSpin();
    EXPECT_EQ(machine->stuckPositions().size(), 6u);
}

TEST_F(ReSpinRunTest, LeavingARunPaysWhatItWonOnce) {
    struct Case {
        const char* name;
        bool viaMenu;
    };
    for (const Case& c : {Case{"closed with the scene", false}, Case{"left through the menu", true}}) {
        SCOPED_TRACE(c.name);
        RunProbe* machine = openMachine("street_racer");
        ASSERT_NE(machine, nullptr);
        const double balance = g_rMyBalance;
        machine->enterRun(0.0);
        machine->addToBalanceAndSave(750.0);
        machine->addToBalanceAndSave(-(machine->getTotalBet() + machine->getAdditionalTotalBet()));
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
        if (c.viaMenu) {
            machine->exitScene();
            EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 750.0);
        }
        close();
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 750.0) << "once";
        qxtest::expectWalletStored();
    }
    // A run that ended has nothing left to pay.
    RunProbe* machine = openMachine("street_racer");
    ASSERT_NE(machine, nullptr);
    const double balance = g_rMyBalance;
    machine->enterRun(300.0);
    machine->processReSpinEnd();
    close();
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 300.0);
}

// The award screen that closes a run comes in one frame with eight pictures and its total's font: they are
// decoded as the run is awarded and kept, through the cache's bound, until the run ends.
TEST_F(ReSpinRunTest, TheAwardScreensPicturesAreKeptFromTheAwardToTheRunsEnd) {
    qx::FileUtils* files = qx::FileUtils::getInstance();
    const std::vector<uint8_t> png = files->getFileData(Tools::imageNameForName("Coin"));
    ASSERT_FALSE(png.empty());
    const std::vector<std::string> names = ReSpinMachine::awardScreenPictures("street_racer");
    for (const std::string& path : names) {
        files->createDirectory(path.substr(0, path.rfind('/') + 1));
        ASSERT_TRUE(files->writeDataToFile(png, path)) << path;
    }
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    const auto trim = [this, textures] {
        textures->waitForAsyncLoads();
        runFrames(qx::TextureCache::kTrimIntervalFrames + 1);
    };
    RunProbe* machine = openMachine("street_racer");
    ASSERT_NE(machine, nullptr);
    textures->setByteLimit(1);
    machine->enterRun(0.0);
    machine->startReSpinExperience(2);
    trim();
    for (const std::string& name : names) {
        EXPECT_NE(textures->textureForKey(files->fullPathForFilename(name)), nullptr) << name;
    }
    ASSERT_EQ(machine->getAwardScreen(), nullptr);
    machine->processReSpinEnd();
    trim();
    textures->setByteLimit(qx::TextureCache::kDefaultByteLimit);
    EXPECT_EQ(textures->textureForKey(files->fullPathForFilename(names.front())), nullptr) << "let go at the end";
}

TEST_F(ReSpinRunTest, ThePaytableIsTheMachinesOneImageWithItsClose) {
    providePictures("wonderland", {"paytable", "close_button_static", "close_button_pressed"});
    RunProbe* machine = openMachine("wonderland");
    ASSERT_NE(machine, nullptr);
    int infoPressed = 0;
    struct Observer : qx::Ref {
        int* count = nullptr;
        void onInfo(qx::Ref*) { ++*count; }
    };
    auto* observer = new Observer();
    observer->count = &infoPressed;
    qx::NotificationCenter::getInstance()->addObserver(observer, callfuncO_selector(Observer::onInfo),
                                                       "BASESTAGE_ON_INFO_PRESSED", nullptr);
    // Opened the frame after the press, its pictures decoded on the workers by then.
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    const uint64_t decodes = textures->decodesInPlace();
    machine->dispSymbolLayer();
    machine->dispSymbolLayer();
    EXPECT_EQ(machine->getPaytableLayer(), nullptr) << "not in the press's frame";
    advance();
    EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
    qx::RefPtr<qx::Node> layer = machine->getPaytableLayer();
    ASSERT_NE(dynamic_cast<ModalLayer*>(layer.get()), nullptr);
    EXPECT_EQ(qxtest::undeclaredPictures(layer.get(), machine->paytablePictures()), std::vector<std::string>());
    EXPECT_EQ(layer->getZOrder(), ReSpinMachine::kPaytableZOrder);
    EXPECT_EQ(infoPressed, 1) << "one paytable at a time";
    bool picture = false;
    for (qx::Node* child : layer->getChildren()) {
        auto* sprite = dynamic_cast<qx::Sprite*>(child);
        if (sprite && sprite->getTexture() &&
            sprite->getTexture()->getName().find("paytable_wonderland") != std::string::npos) {
            picture = true;
        }
    }
    EXPECT_TRUE(picture);
    qx::MenuItem* closeButton = host::SceneQuery::findButton(layer.get());
    ASSERT_NE(closeButton, nullptr);
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    const qx::Vec2 at = host::SceneQuery::worldCentre(closeButton);
    EXPECT_NEAR(at.x, 0.95f * window.width, 1.f);
    EXPECT_NEAR(at.y, 0.94f * window.height, 1.f);
    advance();
    tap(at);
    EXPECT_EQ(machine->getPaytableLayer(), nullptr);
    EXPECT_EQ(layer->getParent(), nullptr);
    qx::NotificationCenter::getInstance()->removeAllObservers(observer);
    observer->release();
}

// A level-up popup that opens in a run, on the triggering stop or on a re-spin that won or did not, holds
// the run until a tap on its collect closes it; then the run goes on to its end and pays its total once.
TEST_F(ReSpinRunTest, ALevelUpPopupInARunHoldsItUntilTheTapThatClosesIt) {
    struct Case {
        const char* name;
        int levelUpAtStop;  // 0: the trigger, then the re-spins
        std::vector<std::vector<int>> stops;
    };
    // Type 1 is the run's kind; a middle row of it on the first three reels pays.
    const std::vector<int> win = grid(2, {{6, 1}, {7, 1}});
    const Case cases[] = {
        {"the trigger", 0, {grid(1), grid(2), grid(2), grid(2)}},
        {"a re-spin that won nothing", 1, {grid(1), grid(2), grid(2), grid(2)}},
        {"a re-spin that won", 1, {grid(1), win, grid(2), grid(2)}},
        {"the last re-spin", 3, {grid(1), grid(2), grid(2), win}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunProbe* machine = openMachine("street_racer");
        ASSERT_NE(machine, nullptr);
        machine->setReSpinsAddition(-2);
        for (const std::vector<int>& stop : c.stops) ASSERT_TRUE(placeNextGrid(machine, stop));
        // A level that opens no machine: the popup closes on its collect.
        for (g_nLevel = kLevel + 1; LevelComplete::didUnlockedThemes();) ++g_nLevel;
        const int level = --g_nLevel;
        machine->processSpin();
        ASSERT_TRUE(machine->getSpinFlag());
        const double charged = g_rMyBalance;

        int starts = 1;
        int stops = 0;
        bool wasSpinning = true;
        int popupFrames = 0;
        bool popupSeen = false;
        bool startedUnderPopup = false;
        const bool ended = runUntil(
            [&] {
                const bool spinning = machine->getSpinFlag();
                const bool started = !wasSpinning && spinning;
                if (started) ++starts;
                if (wasSpinning && !spinning) ++stops;
                wasSpinning = spinning;
                // The level is reached with the chosen stop's bet: due when that stop is evaluated.
                if (spinning && starts == c.levelUpAtStop + 1 && !popupSeen) machine->m_bLevelUpPending = true;
                if (machine->isLevelCompletePopupDisplayed()) {
                    popupSeen = true;
                    if (started) startedUnderPopup = true;
                    LevelComplete* popup = machine->getLevelComplete();
                    qx::Node* collect =
                        popup ? host::SceneQuery::findShownNode(popup, LevelComplete::kCollectButtonTag, "") : nullptr;
                    // The player reads it for a while, the run waiting meanwhile.
                    if (collect && ++popupFrames == 240) tap(host::SceneQuery::worldCentre(collect));
                }
                collectAward(machine);
                return stops >= 4 && !machine->isInReSpin() && machine->isContinueProcess();
            },
            60 * 300);
        EXPECT_TRUE(popupSeen);
        ASSERT_TRUE(ended) << "stops " << stops << ", re-spins left " << machine->getReSpinsLeft()
                           << (machine->isLevelCompletePopupDisplayed() ? ", the popup still up" : "");
        EXPECT_FALSE(startedUnderPopup);
        EXPECT_EQ(g_nLevel, level + 1);
        EXPECT_EQ(stops, 4) << "the trigger and three re-spins";
        EXPECT_FALSE(machine->isLevelCompletePopupDisplayed());
        EXPECT_TRUE(machine->isReSpinsEnded());
        EXPECT_TRUE(machine->isBtnEnabled());
        // The run's wallet is its total: the level-up bonus credited mid-run is in it, paid once at the end.
        EXPECT_GE(machine->getLastReSpinRunPaid(), Tools::getLevelUpBonusAmount());
        EXPECT_DOUBLE_EQ(g_rMyBalance, charged + machine->getLastReSpinRunPaid());
        qxtest::expectWalletStored();
        close();
    }
}

// The run's total is owed from each win that adds to it: the app stopped mid-run, or on the award screen
// before its collect, pays it at the next launch, and the run's end afterwards pays nothing a second time.
TEST_F(ReSpinRunTest, ARunsTotalStoppedBeforeItsPaymentIsPaidOnceAtTheNextLaunch) {
    struct Case {
        const char* name;
        bool levelUpInTheRun;   // on the trigger's stop: its bonus is a win of the run
        bool onTheAwardScreen;  // else stopped right after re-spin 1's win
    };
    const std::vector<int> win = grid(2, {{6, 1}, {7, 1}});
    for (const Case& c : {Case{"mid-run", false, false}, Case{"on the award screen", false, true},
                          Case{"a level-up bonus in the run", true, true}}) {
        SCOPED_TRACE(c.name);
        RunProbe* machine = openMachine("street_racer");
        ASSERT_NE(machine, nullptr);
        machine->setReSpinsAddition(-2);
        for (const std::vector<int>& stop : {grid(1), win, grid(2), grid(2)}) ASSERT_TRUE(placeNextGrid(machine, stop));
        for (g_nLevel = kLevel + 1; LevelComplete::didUnlockedThemes();) ++g_nLevel;
        --g_nLevel;
        if (c.levelUpInTheRun) machine->m_bLevelUpPending = true;
        machine->processSpin();
        ASSERT_TRUE(machine->getSpinFlag());
        const double charged = g_rMyBalance;
        int stops = 0;
        bool wasSpinning = true;
        int popupFrames = 0;
        ASSERT_TRUE(runUntil(
            [&] {
                if (wasSpinning && !machine->getSpinFlag()) ++stops;
                wasSpinning = machine->getSpinFlag();
                if (LevelComplete* popup = machine->getLevelComplete()) {
                    qx::Node* collect = host::SceneQuery::findShownNode(popup, LevelComplete::kCollectButtonTag, "");
                    if (collect && ++popupFrames == 120) tap(host::SceneQuery::worldCentre(collect));
                }
                if (c.onTheAwardScreen) return machine->getAwardScreen() != nullptr;
                return stops >= 2 && machine->getReSpinTotal() > 0.0;
            },
            60 * 300));
        ASSERT_TRUE(machine->isInReSpin());
        const double total = machine->getReSpinTotal();
        ASSERT_GT(total, 0.0);
        if (c.levelUpInTheRun) {
            EXPECT_GE(total, Tools::getLevelUpBonusAmount());
        }
        EXPECT_DOUBLE_EQ(g_rMyBalance, charged) << "shown, not paid yet";

        qxtest::relaunchAfterAStop();
        EXPECT_DOUBLE_EQ(g_rMyBalance, charged + total);
        EXPECT_TRUE(OwedPrizes::owed().empty());
        const std::vector<std::string> toasts = toastsShown();
        ASSERT_FALSE(toasts.empty());
        EXPECT_NE(toasts.back().find("Your prize from last time"), std::string::npos);

        // The screen the stopped app still showed pays the owed record, which the launch has paid: its collect,
        // or the leave, credits nothing a second time.
        if (c.onTheAwardScreen) {
            ASSERT_TRUE(runUntil(
                [&] {
                    collectAward(machine);
                    return !machine->isInReSpin();
                },
                60 * 30));
            EXPECT_DOUBLE_EQ(machine->getLastReSpinRunPaid(), 0.0);
        }
        close();
        EXPECT_DOUBLE_EQ(g_rMyBalance, charged + total) << "paid once";
        qxtest::relaunchAfterAStop();
        EXPECT_DOUBLE_EQ(g_rMyBalance, charged + total);
    }
}

// A feature's popup may open after a re-spin's win display is done, while the run waits to go on: the run
// waits for it and goes on when it closes, though the popup's close asks nobody to spin.
TEST_F(ReSpinRunTest, APopupThatOpensWhileTheRunWaitsHoldsItUntilItCloses) {
    RunProbe* machine = openMachine("street_racer");
    ASSERT_NE(machine, nullptr);
    machine->setReSpinsAddition(-3);
    // Re-spin 1 wins and sticks 6 and 7, so the run waits 1.5 s before re-spin 2.
    for (const std::vector<int>& stop : {grid(1), grid(2, {{6, 1}, {7, 1}}), grid(2)}) {
        ASSERT_TRUE(placeNextGrid(machine, stop));
    }
    machine->processSpin();
    ASSERT_TRUE(runUntil([&] { return machine->stuckPositions().count(7) > 0; }, 60 * 60));
    ASSERT_FALSE(machine->getSpinFlag());
    machine->startWaiting();
    advanceSeconds(5.0);
    EXPECT_FALSE(machine->getSpinFlag()) << "nothing spins under the popup";
    EXPECT_EQ(machine->getReSpinsLeft(), 1);
    machine->stopWaiting();
    ASSERT_TRUE(runUntil([&] { return machine->getSpinFlag(); }, 60 * 5)) << "the run goes on";
    ASSERT_TRUE(runUntil(
        [&] {
            collectAward(machine);
            return machine->isReSpinsEnded() && machine->isContinueProcess();
        },
        60 * 60));
    EXPECT_FALSE(machine->isInReSpin());
    EXPECT_TRUE(machine->isBtnEnabled());
}

// The store buttons' inactive twins answer in a run. Pressed while the run waits between re-spins, none may
// open its store nor stop the auto spin that plays the run's re-spins: the run goes on to its end and the
// machine's buttons come back.
TEST_F(ReSpinRunTest, AStoreButtonPressedWhileTheRunWaitsLeavesTheRunToItsEnd) {
    struct Case {
        const char* name;
        void (BaseStage::*press)(qx::Ref*);
    };
    const Case cases[] = {{"coins", &BaseStage::onBuyPressed},
                          {"gems", &BaseStage::onBuyGemsPressed},
                          {"black diamonds", &BaseStage::onBuyBlackDiamonds}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunProbe* machine = openMachine("street_racer");
        ASSERT_NE(machine, nullptr);
        machine->setReSpinsAddition(-3);
        for (const std::vector<int>& stop : {grid(1), grid(2, {{6, 1}, {7, 1}}), grid(2)}) {
            ASSERT_TRUE(placeNextGrid(machine, stop));
        }
        machine->processSpin();
        ASSERT_TRUE(runUntil([&] { return machine->stuckPositions().count(7) > 0; }, 60 * 60));
        ASSERT_FALSE(machine->getSpinFlag());
        (machine->*c.press)(nullptr);
        EXPECT_FALSE(machine->isCoinStoreOpen());
        EXPECT_FALSE(machine->isBlackDiamondStoreOpen());
        ASSERT_TRUE(runUntil(
            [&] {
                collectAward(machine);
                return machine->isReSpinsEnded() && machine->isContinueProcess();
            },
            60 * 60))
            << "re-spins left " << machine->getReSpinsLeft();
        EXPECT_FALSE(machine->isInReSpin());
        EXPECT_TRUE(machine->isBtnEnabled());
        EXPECT_TRUE(machine->getMenuButton()->isVisible());
        close();
    }
}

}  // namespace
