// The constant-reels stage on scripted draws: the window laid from the drawn stops of each family's strips,
// the server's odds in force, nine scatters and their pay, the free-spin choice with its strips, disguised
// wilds and their reveal, re-triggers, the odds id of a series, refused spins, and the family rules.

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "SceneQuery.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/LastSpinResultData.h"
#include "data/String.h"
#include "machines/reels/ConstantReelsStage.h"
#include "machines/reels/ConstantReelsTable.h"
#include "menus/MenuItem.h"
#include "net/NetFixture.h"
#include "platform/FileUtils.h"
#include "side_experiences/SymbolCollectionBar.h"
#include "sprites/Sprite.h"
#include "stage/StageFixture.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "stage/WinInfo.h"
#include "tools/RandomSource.h"
#include "tools/StageFactoryTable.h"
#include "tools/Tools.h"

namespace {

using Window = std::vector<std::vector<int>>;  // per reel: top, middle, bottom

// The choice machines' packages as the device has them: the pictures of the popup, the backgrounds, the
// disguises and the reveal (one small real picture under every name).
void installChoiceMachinePictures() {
    // A failed ASSERT here leaves this helper alone, not its caller. Both fixtures call it from
    // SetUp, though, and gtest does not run a test body once SetUp has recorded a fatal failure,
    // so no test starts on half-installed pictures.
    qx::FileUtils* files = qx::FileUtils::getInstance();
    const std::string picture = files->getStringFromFile(std::string(QX_SOURCE_DIR) + "/data/Images/Big/Coin-hd.png");
    ASSERT_FALSE(picture.empty());
    const std::vector<std::string> shared = {"choose_your_free_spins_title",
                                             "Bg_table2",
                                             "Bg_board2",
                                             "wild",
                                             "item_01",
                                             "item_02",
                                             "item_03",
                                             "paytable",
                                             "btn_x_static",
                                             "btn_x_pressed"};
    const std::vector<std::pair<std::string, std::vector<std::string>>> themes = {
        {"three_dragons", {"green_dragon_15_free_spins", "red_dragon_10_free_spins", "blue_dragon_5_free_spins"}},
        {"phoenix_synergy",
         {"purple_phoenix_15_free_spins", "blue_phoenix_10_free_spins", "yellow_phoenix_5_free_spins"}},
    };
    for (const auto& theme : themes) {
        // Each theme starts from a fresh copy of the shared names. Appending to one common list
        // would carry the first theme's button names over into the second.
        std::vector<std::string> names = shared;
        names.insert(names.end(), theme.second.begin(), theme.second.end());
        for (const std::string& name : names) {
            const std::string path = Tools::imageNameByStageWithStage(name, theme.first);
            // The directory is the path up to its last slash. It has to be there before the write,
            // since the themes' folders need not exist yet.
            ASSERT_TRUE(files->createDirectory(path.substr(0, path.rfind('/'))));
            ASSERT_TRUE(files->writeStringToFile(picture, path));
        }
    }
}

// The player sees the node: it is shown, and it or one of its shown children draws a picture (the picture or
// its stand-in) of a size.
bool showsAPicture(qx::Node* node) {
    // A hidden node ends the search before its children are looked at, because children of a
    // hidden parent are not drawn even if their own visible flag is set.
    if (!node || !node->isVisible()) return false;
    auto* sprite = dynamic_cast<qx::Sprite*>(node);
    if (sprite && sprite->getTexture() && sprite->getContentSize().width > 0.f &&
        sprite->getContentSize().height > 0.f) {
        return true;
    }
    // A button or container need not be a sprite itself, so its pictures are looked for further
    // down. The first one found settles the answer.
    for (qx::Node* child : node->getChildren()) {
        if (showsAPicture(child)) return true;
    }
    return false;
}

// The pictures a window shows of its own (its shown sprites, not its buttons').
int shownPictures(qx::Node* window) {
    int pictures = 0;
    // Each child adds 0 or 1, as the whole AND expression is converted to a number. Only direct
    // children that are sprites count, so a menu and the buttons below it add nothing: a popup
    // with one title and three buttons gives 1.
    for (qx::Node* child : window->getChildren()) pictures += dynamic_cast<qx::Sprite*>(child) && showsAPicture(child);
    return pictures;
}

// The stage under test with some base-class state made public and its strip draws scripted. Tests
// set stripDraws, start a spin, and read the laid cells before the reels stop or the result grid
// after it.
class ProbeConstantReelsStage : public ConstantReelsStage {
public:
    static ProbeConstantReelsStage* create() { return qx::createWith(new (std::nothrow) ProbeConstantReelsStage()); }

    using BaseStage::m_bFreeSpinMode;
    using BaseStage::m_nReelLength;
    using BaseStage::m_nScatterCount;
    using BaseStage::m_pReelSymbols;
    using BaseStage::m_pWinInfoArray;

    // The draws of the strips (variable positions, stops, disguises) start after the base's fill, which draws
    // from the fixture's seed.
    void fillReel(int reel) override {
        // The base fill runs first on every reel, and the script goes in after the last one. Set
        // any earlier, the fill would use up the scripted numbers and the stops would be drawn
        // from whatever remained. With stripDraws empty the random source is left as it is.
        ConstantReelsStage::fillReel(reel);
        if (reel == kReelCount - 1 && !stripDraws.empty()) RandomSource::setScriptedSequence(stripDraws);
    }

    int typeAt(int reel, int cell) {
        // An empty cell or a symbol without info gives -1, which is no symbol type, so a missing
        // symbol fails a window comparison instead of crashing the test.
        SymbolSprite* symbol = m_pReelSymbols[reel][cell];
        return symbol && symbol->getSymbolInfo() ? symbol->getSymbolInfo()->getNType() : -1;
    }
    int tagAt(int reel, int cell) {
        SymbolSprite* symbol = m_pReelSymbols[reel][cell];
        // The tag belongs to the sprite inside the symbol, not to the symbol. That is where a
        // disguise shows: the symbol's type stays 15 while its sprite carries the disguise tag.
        return symbol && symbol->getM_sprite() ? symbol->getM_sprite()->getTag() : -1;
    }
    // The window of the strips just laid: cells length - 2 (top) to length - 4 (bottom).
    Window builtWindow() {
        Window window;
        for (int reel = 0; reel < kReelCount; ++reel) {
            // The length is read for each reel, so reels of different lengths work. On a reel of
            // 20 cells the window is cells 18, 17 and 16, from top to bottom. This holds only
            // until the reels stop; use stoppedWindow after that.
            const int length = m_nReelLength[reel];
            window.push_back({typeAt(reel, length - 2), typeAt(reel, length - 3), typeAt(reel, length - 4)});
        }
        return window;
    }
    // The window after the stop, from the result grid.
    Window stoppedWindow() {
        // The grid runs row by row while a Window runs reel by reel, so the indices are swapped.
        // With five reels, the middle cell of the third reel is 1 * 5 + 2 = 7.
        const std::vector<int> cells = getResultSymbols();
        Window window(kReelCount);
        for (int reel = 0; reel < kReelCount; ++reel) {
            for (int row = 0; row < 3; ++row) window[reel].push_back(cells[row * kReelCount + reel]);
        }
        return window;
    }
    qx::MenuItem* choiceButton(int tag) {
        // The buttons are grandchildren of the popup, so each child is asked for the tag in turn.
        // The result is null when no popup is up, when no child has the tag, or when the tagged
        // node is not a menu item.
        qx::Node* popup = getChildByTag(kChoicePopupTag);
        if (!popup) return nullptr;
        for (qx::Node* child : popup->getChildren()) {
            if (qx::Node* item = child->getChildByTag(tag)) return dynamic_cast<qx::MenuItem*>(item);
        }
        return nullptr;
    }

    // Installed again from its first number on each spin, so it stays in force until a test
    // changes it. A single entry such as {0} serves for all the draws of a spin.
    std::vector<uint32_t> stripDraws;
};

// Opens machines as probes with a full wallet and the choice pictures in place. Its helpers cover
// one spin, and the whole way from an ordinary spin to the first spin of a chosen series.
class ConstantReelsStageTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        // The base fixture is set up before the settings, the wallet and the files are touched;
        // TearDown undoes things in the opposite order.
        stagetest::StageFixture::SetUp();
        // "phoenix_synergy" bets black diamonds: its one-time confirmation is behind the player.
        AppSettings::setDidSeeAboutToBetWithBlackDiamondsPopupForStage("phoenix_synergy", true);
        qxtest::putWallet(kBalance, kGems, 100000);
        installChoiceMachinePictures();
    }

    void TearDown() override {
        // The script lives in a static random source, not in the stage, so it would outlast this
        // test and steer the draws of the next one.
        RandomSource::clearScriptedSequence();
        stagetest::StageFixture::TearDown();
    }

    ProbeConstantReelsStage* openMachine(const std::string& tag) { return openAs<ProbeConstantReelsStage>(tag); }

    // One spin from start to the end of its evaluation.
    bool spin(ProbeConstantReelsStage* stage) {
        // The spin flag goes up inside processSpin and falls when the evaluation is over. A
        // refused spin never raises it, so the wait is satisfied at once; a true result alone does
        // not prove that reels turned.
        stage->processSpin();
        return runUntil([stage] { return !stage->getSpinFlag(); });
    }

    // The player wins free spins on a choice machine (three scatters on reels 1 to 3 of the ordinary strips),
    // the popup opens from the win display, and the player picks a button (twice, as a double tap would);
    // the series' first spin then draws `seriesDraws`.
    void choose(ProbeConstantReelsStage* stage, int buttonTag, const std::vector<uint32_t>& seriesDraws) {
        // This machine family draws just the five stops here: 9, 0, 4, 0 and 0 for reels 1 to 5.
        // Those windows hold the three scatters that open the popup.
        stage->stripDraws = {9, 0, 4, 0, 0};
        ASSERT_TRUE(spin(stage));
        // The ASSERTs in this helper return from the helper alone. The calling test carries on
        // after a failure, so its own checks must not rely on a series having started.
        ASSERT_EQ(stage->getScatterCount(), 3);
        ASSERT_TRUE(runUntil([stage] { return stage->isChoicePopupShowing(); }));
        qx::MenuItem* button = stage->choiceButton(buttonTag);
        ASSERT_NE(button, nullptr);
        // Must be set before the button is pressed: the choice starts the first spin of the series
        // within the call, and its strips are drawn there and then.
        stage->stripDraws = seriesDraws;
        // The first call takes down the popup that owns the button. The extra reference keeps the
        // pointer valid for the second call, which must find nothing left to choose.
        button->retain();
        stage->on3DragonsFreeGamesChosen(button);
        stage->on3DragonsFreeGamesChosen(button);
        button->release();
    }

    static Window stripWindow(const std::vector<std::vector<int>>& strips, const std::vector<int>& stops) {
        Window window;
        for (size_t reel = 0; reel < strips.size(); ++reel) {
            const std::vector<int>& strip = strips[reel];
            std::vector<int> cells;
            // Reads three cells downwards from the stop and wraps round the end of the strip: with
            // 58 cells, stop 57 gives cells 57, 0 and 1. There must be one non-negative stop per
            // strip, and no strip may be empty.
            for (int i = 0; i < 3; ++i) cells.push_back(strip[(stops[reel] + i) % strip.size()]);
            window.push_back(cells);
        }
        return window;
    }
};

TEST_F(ConstantReelsStageTest, TheFactorysStageHasNoReelConfigurationJackpotBarOrSideBarAndItsOwnOdds) {
    // The theme is set globally as well as passed to the factory, so the stage is built with both
    // naming the same machine.
    g_sCurrentTheme = "three_dragons";
    qx::Scene* built = StageFactoryTable::screenForTheme("three_dragons").build("three_dragons");
    ASSERT_NE(built, nullptr);
    // The scene must hold the stage and nothing else, as the next line takes the first child for
    // it.
    ASSERT_EQ(built->getChildrenCount(), 1u);
    auto* stage = dynamic_cast<ConstantReelsStage*>(built->getChildren()[0]);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->getReelConfiguration(), REEL_CONFIGURATION_NONE);
    EXPECT_FALSE(stage->isJackpotBarShown());
    EXPECT_EQ(stage->getSideBar(), nullptr);
    EXPECT_EQ(stage->getSymbolRatesService()->getOddsType(), ODDS_TYPE_CONSTANT_REELS);
    // The override is on from the start, so the stage spins on its own strips. Another test below
    // switches it off to bring the weighted reels back.
    EXPECT_TRUE(stage->getSymbolRatesService()->getShouldOverrideServerOdds());
}

TEST_F(ConstantReelsStageTest, ASpinLaysTheWindowOfTheDrawnStops) {
    // The draws are the raw numbers handed out, including those taken before the stops. The stops
    // are what must come of the last five, and the window lists top, middle and bottom for each
    // reel.
    struct Case {
        const char* tag;
        std::vector<uint32_t> draws;
        std::vector<int> stops;
        Window window;
    };
    // The families take different numbers of draws: eleven for the first (one table, five
    // replacements, five stops), six for the second (one symbol, five stops) and five for the
    // third (stops only). A script with one number too many or too few would shift all the stops
    // after it.
    const Case cases[] = {
        // Table 0 and every reel's replacement 0, then the stops.
        {"mighty_zeus",
         {0, 0, 0, 0, 0, 0, 32, 0, 33, 40, 40},
         {32, 0, 33, 40, 40},
         {{8, 6, 2}, {0, 0, 0}, {5, 7, 6}, {6, 7, 3}, {3, 4, 15}}},
        // Symbol 9 for every variable position, then the stops.
        {"lucky_leprechauns",
         {39, 18, 19, 17, 3, 4},
         {18, 19, 17, 3, 4},
         {{6, 5, 9}, {4, 1, 9}, {2, 8, 9}, {3, 8, 9}, {4, 9, 9}}},
        // Reel 1 wraps past its end; a stop is the draw modulo the strip's length (60 + 20 on reel 3).
        {"three_dragons",
         {57, 20, 90, 40, 50},
         {57, 20, 30, 40, 50},
         {{3, 8, 2}, {0, 0, 0}, {7, 3, 13}, {0, 0, 0}, {4, 3, 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        ProbeConstantReelsStage* stage = openMachine(c.tag);
        ASSERT_NE(stage, nullptr);
        stage->stripDraws = c.draws;
        stage->processSpin();
        ASSERT_TRUE(stage->getSpinFlag());
        // These checks run before any time passes, while the strips are laid and the reels have
        // not stopped. builtWindow reads the right cells only in that state.
        EXPECT_EQ(stage->getStopPositions(), c.stops);
        EXPECT_EQ(stage->builtWindow(), c.window);
        // Works the window out again from the strips the stage reports, so the strips, the stops
        // and the symbols on the reels are tied together and not just each compared with a
        // constant.
        EXPECT_EQ(stripWindow(stage->getSpinStrips(), c.stops), c.window);
        for (int reel = 0; reel < 5; ++reel) EXPECT_TRUE(stage->isReelScheduled(reel)) << reel;
        ASSERT_TRUE(runUntil([stage] { return !stage->getSpinFlag(); }));
        EXPECT_EQ(stage->stoppedWindow(), c.window) << "the reels stop on the window laid";
        close();
    }
}

// With the override off, an ordinary spin uses no strips. A series the player has chosen keeps its
// strips all the same, because the choice promised those reels.
TEST_F(ConstantReelsStageTest, TheServersOddsLeaveTheWeightedReelsButInsideAChosenSeries) {
    struct Case {
        const char* tag;
        bool series;
        bool strips;
    };
    const Case cases[] = {{"purple_magic", false, false},
                          {"lucky_leprechauns", false, false},
                          {"phoenix_synergy", false, false},
                          {"phoenix_synergy", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.series ? " in a series" : ""));
        ProbeConstantReelsStage* stage = openMachine(c.tag);
        ASSERT_NE(stage, nullptr);
        stage->stripDraws = {0};
        if (c.series) {
            // The first spin of the series is run to its end before the override is switched off,
            // so the spin checked below is a later one of the same series, started under the
            // server's odds.
            choose(stage, ConstantReelsStage::kChoice15Tag, {0});
            ASSERT_TRUE(runUntil([stage] { return !stage->getSpinFlag(); }));
        }
        stage->getSymbolRatesService()->setShouldOverrideServerOdds(false);
        stage->processSpin();
        ASSERT_TRUE(stage->getSpinFlag());
        // With the script {0} a spin on strips must stop at 0 on all five reels. The comparison is
        // also false when strips were laid with other stops, so the rows that expect none check
        // below that the strips are really empty.
        EXPECT_EQ(!stage->getSpinStrips().empty() && stage->getStopPositions() == std::vector<int>(5, 0), c.strips);
        if (!c.strips) {
            EXPECT_TRUE(stage->getSpinStrips().empty());
        }
        ASSERT_TRUE(runUntil([stage] { return !stage->getSpinFlag(); }));
        close();
    }
}

// The pair differs in one stop. Reel 4 at stop 0 completes the nine scatters, while stop 38 leaves
// eight, and eight must bring neither a pay nor free spins.
TEST_F(ConstantReelsStageTest, NineScattersStartSevenFreeSpinsAndPayTheThreeScatterEntry) {
    struct Case {
        int reel4Stop;
        int scatters;
    };
    for (const Case& c : {Case{0, 9}, Case{38, 8}}) {
        SCOPED_TRACE(c.scatters);
        ProbeConstantReelsStage* stage = openMachine("mighty_zeus");
        ASSERT_NE(stage, nullptr);
        // Table 11 (scatters on the middle reels); reel 1's replacement 8, reel 5's 0; stops on variable
        // positions but reel 4's.
        stage->stripDraws = {9503, 643, 0, 0, 0, 0, 0, 0, 0, static_cast<uint32_t>(c.reel4Stop), 0};
        // The opening's odds requests fail first (the compiled-in pays are put back then).
        advanceSeconds(0.5);
        SymbolInfo* scatter = stage->getSymbolInfoAt(11);
        ASSERT_NE(scatter, nullptr);
        // The compiled-in table pays nothing for scatters on these machines: entries of their own show
        // which one is paid.
        for (int entry = 0; entry < 4; ++entry) scatter->setScoreInfoAtIndex(entry, 10.f * (entry + 1));
        // Taken before the spin, since the spin takes the total bet from the balance as it starts.
        const double balance = g_rMyBalance;
        ASSERT_TRUE(spin(stage));
        EXPECT_EQ(stage->getScatterCount(), c.scatters);
        // Entry 2 is the one for three scatters, and nine scatters pay it too. It is multiplied by
        // the bet, whereas the balance check below takes off the total bet.
        const double pay = stage->getBet() * scatter->returnScoreInfo(2);
        if (c.scatters == 9) {
            // A single win is expected however many scatters are in view: it carries type 11 and a
            // match number of 9.
            ASSERT_EQ(stage->getWinInfoArray()->count(), 1u);
            auto* win = static_cast<WinInfo*>(stage->getWinInfoArray()->objectAtIndex(0));
            EXPECT_EQ(win->getSymInfo()->getNType(), 11);
            EXPECT_EQ(win->getNMatchNum(), 9);
            EXPECT_DOUBLE_EQ(stage->getSpinWin(), pay);
            EXPECT_GT(pay, 0.0);
            EXPECT_DOUBLE_EQ(g_rMyBalance, balance - stage->getTotalBet() + pay);
            ASSERT_TRUE(runUntil([stage] { return stage->isFreeSpinWonDisplayed(); }));
            // Set before the layer goes, because removing it starts the first free spin at once,
            // and that spin draws the symbol for the whole run.
            stage->stripDraws = {6};
            stage->removeFreeSpinWonLayer();
            EXPECT_EQ(stage->getFreeSpinsLeft(), 7);
            ASSERT_TRUE(stage->isFreeSpinMode());
            // The run's symbol (6 AND 3) on every variable position of every reel.
            const auto& set = ConstantReelsTable::variableReelStrips();
            for (int reel = 0; reel < 5; ++reel) {
                for (size_t i = 0; i < set[reel].size(); ++i) {
                    // In the table, 17 marks a variable position. The laid strips must show 2 in
                    // each such place, as 6 AND 3 is binary 110 AND 011 = 010. The other positions
                    // are not looked at here.
                    if (set[reel][i] == 17) {
                        ASSERT_EQ(stage->getSpinStrips()[reel][i], 2) << reel << " " << i;
                    }
                }
            }
        } else {
            EXPECT_EQ(stage->getWinInfoArray()->count(), 0u);
            EXPECT_DOUBLE_EQ(stage->getSpinWin(), 0.0);
            // Nothing signals that a layer will not come, so the test lets three seconds pass and
            // then checks that it is still absent.
            advanceSeconds(3.0);
            EXPECT_FALSE(stage->isFreeSpinWonDisplayed());
            EXPECT_FALSE(stage->isFreeSpinMode());
        }
        close();
    }
}

// Goes through the choice step by step instead of using choose(), so the popup can be examined
// while it is up and the stage can be compared before, during and after the series.
TEST_F(ConstantReelsStageTest, TheChoiceSetsItsStripsSpinsAndBackgroundsOnce) {
    struct Case {
        const char* tag;
        int button;
        int configuration;
        int spins;
    };
    const Case cases[] = {
        {"three_dragons", ConstantReelsStage::kChoice15Tag, REEL_CONFIGURATION_15_FREE_SPINS, 15},
        {"three_dragons", ConstantReelsStage::kChoice10Tag, REEL_CONFIGURATION_10_FREE_SPINS, 10},
        {"phoenix_synergy", ConstantReelsStage::kChoice5Tag, REEL_CONFIGURATION_5_FREE_SPINS, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.spins));
        ProbeConstantReelsStage* stage = openMachine(c.tag);
        ASSERT_NE(stage, nullptr);
        const bool phoenix = std::string(c.tag) == "phoenix_synergy";
        // Of the two machines used here only the phoenix one has a side bar. The checks on it are
        // kept behind this flag, since the other machine returns null.
        ASSERT_EQ(stage->getSideBar() != nullptr, phoenix);
        if (phoenix) {
            EXPECT_EQ(stage->getSideBar()->getParent(), stage);
        }

        stage->stripDraws = {9, 0, 4, 0, 0};
        ASSERT_TRUE(spin(stage));
        ASSERT_TRUE(runUntil([stage] { return stage->isChoicePopupShowing(); }));
        qx::Node* popup = stage->getChildByTag(ConstantReelsStage::kChoicePopupTag);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getZOrder(), ConstantReelsStage::kPopupZOrder);
        EXPECT_TRUE(stage->isChoicePopupShowing());
        // Asks for the display again while the popup is up. A second popup on top would leave one
        // behind after the choice, so the children with the popup's tag are counted rather than
        // looked up once.
        stage->dispFreeSpinWonLayer(3);
        int popups = 0;
        for (qx::Node* child : stage->getChildren()) popups += child->getTag() == ConstantReelsStage::kChoicePopupTag;
        EXPECT_EQ(popups, 1) << "one popup however often the win display asks";
        qx::MenuItem* fifteen = stage->choiceButton(ConstantReelsStage::kChoice15Tag);
        qx::MenuItem* ten = stage->choiceButton(ConstantReelsStage::kChoice10Tag);
        qx::MenuItem* five = stage->choiceButton(ConstantReelsStage::kChoice5Tag);
        // All three must exist before their positions are read. They stand from left to right as
        // 15, 10 and 5 spins, at one height.
        ASSERT_TRUE(fifteen && ten && five);
        EXPECT_LT(fifteen->getPositionX(), ten->getPositionX());
        EXPECT_LT(ten->getPositionX(), five->getPositionX());
        EXPECT_FLOAT_EQ(fifteen->getPositionY(), ten->getPositionY());

        stage->stripDraws = {0};
        qx::MenuItem* pressed = stage->choiceButton(c.button);
        // Held across both presses, because the first one removes the popup and the button with
        // it.
        pressed->retain();
        stage->on3DragonsFreeGamesChosen(pressed);
        stage->on3DragonsFreeGamesChosen(pressed);
        pressed->release();
        EXPECT_EQ(stage->getReelConfiguration(), c.configuration);
        EXPECT_EQ(stage->getFreeSpinsToAward(), c.spins);
        EXPECT_FALSE(stage->isChoicePopupShowing());
        EXPECT_EQ(stage->getChildByTag(ConstantReelsStage::kChoicePopupTag), nullptr);
        // The second press must change nothing: were it to award again, the count would be above
        // the number chosen.
        EXPECT_EQ(stage->getFreeSpinsLeft(), c.spins) << "the choice applies once";
        EXPECT_TRUE(stage->isFreeSpinMode());
        const auto& set = *ConstantReelsTable::choiceStrips(c.configuration);
        // The table and the reels keep their strips in different container types, so the table's
        // set is copied into the reels' type before the two are compared.
        EXPECT_EQ(stage->getConstantReels()->getReels(), ConstantReelsConsts::ReelStrips(set.begin(), set.end()));
        ASSERT_NE(stage->getTableSprite(), nullptr);
        // The free-spin look is an extra child on the table and on the board, each found by its
        // tag. Ending the series has to remove both, or they would stay over the ordinary
        // pictures.
        EXPECT_NE(stage->getTableSprite()->getChildByTag(ConstantReelsStage::kFreeSpinTableTag), nullptr);
        EXPECT_NE(stage->getBoardSprite()->getChildByTag(ConstantReelsStage::kFreeSpinBoardTag), nullptr);
        if (phoenix) {
            // During a series the bar is off the screen and its button disabled; both are undone
            // when the series ends.
            EXPECT_TRUE(stage->getSideBar()->isAway());
            EXPECT_FALSE(stage->getSideBar()->isButtonEnabled());
        }
        // Lets the running spin finish before the series is ended by hand, so the strips are not
        // exchanged under turning reels.
        ASSERT_TRUE(runUntil([stage] { return !stage->getSpinFlag(); }));

        stage->onFreeSpinsEnd();
        EXPECT_EQ(stage->getReelConfiguration(), REEL_CONFIGURATION_NONE);
        // No choice in force has a set of strips of its own in the table, so ending a series means
        // putting that set back, not clearing the strips.
        const auto& none = *ConstantReelsTable::choiceStrips(REEL_CONFIGURATION_NONE);
        EXPECT_EQ(stage->getConstantReels()->getReels(), ConstantReelsConsts::ReelStrips(none.begin(), none.end()));
        EXPECT_EQ(stage->getTableSprite()->getChildByTag(ConstantReelsStage::kFreeSpinTableTag), nullptr);
        EXPECT_EQ(stage->getBoardSprite()->getChildByTag(ConstantReelsStage::kFreeSpinBoardTag), nullptr);
        if (phoenix) {
            EXPECT_FALSE(stage->getSideBar()->isAway());
            EXPECT_TRUE(stage->getSideBar()->isButtonEnabled());
        }
        close();
    }
}

// While a configuration is in force, three more scatters go straight to an award of five spins.
// Asking again would let the player change strips in the middle of a series.
TEST_F(ConstantReelsStageTest, ARetriggerInASeriesAddsFiveSpinsWithoutAskingAgain) {
    ProbeConstantReelsStage* stage = openMachine("three_dragons");
    ASSERT_NE(stage, nullptr);
    choose(stage, ConstantReelsStage::kChoice10Tag, {0});
    ASSERT_TRUE(runUntil([stage] { return !stage->getSpinFlag(); }));
    // Read after the first spin has ended and before the award, so the difference at the end is
    // due to the re-trigger alone.
    const int left = stage->getFreeSpinsLeft();
    stage->dispFreeSpinWonLayer(3);
    EXPECT_EQ(stage->getChildByTag(ConstantReelsStage::kChoicePopupTag), nullptr);
    EXPECT_EQ(stage->getFreeSpinsToAward(), 5);
    EXPECT_EQ(stage->getReelConfiguration(), REEL_CONFIGURATION_10_FREE_SPINS);
    const auto& ten = *ConstantReelsTable::choiceStrips(REEL_CONFIGURATION_10_FREE_SPINS);
    EXPECT_EQ(stage->getConstantReels()->getReels(), ConstantReelsConsts::ReelStrips(ten.begin(), ten.end()));
    // Five more; the spin the re-trigger starts is counted off.
    EXPECT_EQ(stage->getFreeSpinsLeft(), left + 5);
}

TEST_F(ConstantReelsStageTest, DisguisedWildsAreRevealedInViewAndTheEvaluationWaitsForThem) {
    ProbeConstantReelsStage* stage = openMachine("phoenix_synergy");
    ASSERT_NE(stage, nullptr);
    // Every stop 0 and every disguise draw 0 (symbol 2): wilds in view on reels 2 to 5.
    choose(stage, ConstantReelsStage::kChoice5Tag, {0});
    ASSERT_TRUE(stage->getSpinFlag());
    // The spin that won the series has already posted both events, so the counts are taken now and
    // the checks compare against them instead of against zero.
    const size_t stops = postCount("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT");
    const size_t ended = postCount("BASESTAGE_SYMBOL_ANIMATION_ENDED");
    const Window expected = {{4, 0, 0}, {15, 15, 15}, {15, 6, 3}, {8, 15, 4}, {13, 15, 15}};
    EXPECT_EQ(stage->builtWindow(), expected);
    // Each symbol has its own disguise tag, the base tag plus its type. All disguise draws are 0,
    // which gives symbol 2, so a single tag is enough for the whole test.
    const int disguised = ConstantReelsStage::kDisguisedWildTag + 2;
    for (int reel = 0; reel < 5; ++reel) {
        // Looks through the laid strip from cell 3 up, beyond the window itself. A wild carries
        // the disguise on reels 2 to 5 but never on the first reel, and no other symbol may carry
        // it.
        for (int cell = 3; cell < stage->m_nReelLength[reel]; ++cell) {
            const bool wild = stage->typeAt(reel, cell) == 15;
            EXPECT_EQ(stage->tagAt(reel, cell) == disguised, wild && reel > 0) << reel << " " << cell;
        }
    }

    // This event marks the reels at rest. At that moment the disguises in view must already be
    // gone, while the stop that leads to the evaluation has not been announced.
    ASSERT_TRUE(runUntil([&] { return postCount("BASESTAGE_SYMBOL_ANIMATION_ENDED") > ended; }));
    EXPECT_EQ(postCount("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT"), stops) << "the reveal comes first";
    EXPECT_EQ(stage->stoppedWindow(), expected);
    for (int reel = 1; reel < 5; ++reel) {
        // Once the reels have stopped the window lies in cells 0 to 2, no longer near the top of
        // the strip where builtWindow reads it.
        for (int cell = 0; cell < 3; ++cell) EXPECT_NE(stage->tagAt(reel, cell), disguised) << reel << " " << cell;
    }
    // Together the two steps bracket the delay: nothing may be announced 0.9 seconds after the
    // reels rest, and the announcement must have come by 1.1 seconds. The spin flag stays up in
    // between, so no new spin can start during the reveal.
    advanceSeconds(0.9);
    EXPECT_EQ(postCount("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT"), stops);
    EXPECT_TRUE(stage->getSpinFlag());
    advanceSeconds(0.2);
    EXPECT_EQ(postCount("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT"), stops + 1) << "the stop announced once";
    EXPECT_FALSE(stage->getSpinFlag());
    EXPECT_GT(stage->getWinInfoArray()->count(), 0u) << "the wilds pay as wilds";
}

TEST_F(ConstantReelsStageTest, AStopWithoutADisguisedWildInViewEvaluatesAtOnce) {
    ProbeConstantReelsStage* stage = openMachine("three_dragons");
    ASSERT_NE(stage, nullptr);
    // The 15-spin disguise draws nothing: the five stops alone.
    choose(stage, ConstantReelsStage::kChoice15Tag, {0, 0, 1, 2, 6});
    // None of the fifteen cells is type 15, so there is nothing to reveal in view and no reason to
    // hold back the evaluation.
    EXPECT_EQ(stage->builtWindow(), (Window{{4, 0, 0}, {1, 1, 1}, {6, 3, 7}, {4, 6, 8}, {7, 3, 8}}));
    const size_t stops = postCount("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT");
    const size_t ended = postCount("BASESTAGE_SYMBOL_ANIMATION_ENDED");
    ASSERT_TRUE(runUntil([&] { return postCount("BASESTAGE_SYMBOL_ANIMATION_ENDED") > ended; }));
    // By the time the reels report their rest the stop has been announced as well, with no waiting
    // in between, unlike in the test above.
    EXPECT_EQ(postCount("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT"), stops + 1);
    EXPECT_FALSE(stage->getSpinFlag());
}

TEST_F(ConstantReelsStageTest, ASeriesSpinsUnderTheConstantOddsIdAndTheAnnouncedOneComesBack) {
    // The first field is the odds id the server announces, or null for none. The second is the id
    // the first ordinary spin after the series must carry. Without an announcement that is again
    // the constant id, which the service names for itself.
    struct Case {
        const char* announced;
        const char* after;
    };
    for (const Case& c : {Case{"SERVER_ODDS_7", "SERVER_ODDS_7"}, Case{nullptr, "CONSTANT_REELS_ODDS"}}) {
        SCOPED_TRACE(c.announced ? c.announced : "none announced");
        ProbeConstantReelsStage* stage = openMachine("phoenix_synergy");
        ASSERT_NE(stage, nullptr);
        // The odds requests of the opening fail and the service names its own odds first.
        advanceSeconds(0.5);
        if (c.announced) {
            qx::Dictionary* announcement = qx::Dictionary::create();
            announcement->setObject(qx::String::create(c.announced), "oddsID");
            // Posted by hand in place of a server reply, with the id under the key the service
            // reads. It comes after the wait above, so the failed requests cannot replace it.
            qx::NotificationCenter::getInstance()->postNotification(SymbolRatesService::kSetSymbolOddsEvent,
                                                                    announcement);
            EXPECT_EQ(stage->getServerOddsID(), c.announced);
        }
        choose(stage, ConstantReelsStage::kChoice15Tag, {0, 0, 1, 2, 6});
        ASSERT_NE(stage->getLastSpinResultData(), nullptr);
        // The result data already belongs to the running first spin, so the id must have been
        // switched before that spin started and not merely by its end.
        EXPECT_EQ(stage->getLastSpinResultData()->getOddsID(), "CONSTANT_REELS_ODDS") << "the series' first spin";
        ASSERT_TRUE(runUntil([stage] { return !stage->getSpinFlag(); }));
        stage->onFreeSpinsEnd();
        // The series is ended by hand here with spins still left, so the mode is cleared as well;
        // the next spin is then an ordinary one and takes its id from the announced odds.
        stage->m_bFreeSpinMode = false;
        ASSERT_TRUE(spin(stage));
        EXPECT_EQ(stage->getLastSpinResultData()->getOddsID(), c.after);
        close();
    }
}

TEST_F(ConstantReelsStageTest, ARefusedSpinDrawsNoStrips) {
    ProbeConstantReelsStage* stage = openMachine("four_pandas");
    ASSERT_NE(stage, nullptr);
    // The wallet is emptied after the machine has opened, so the opening itself is not affected
    // and the spin is what gets refused.
    qxtest::putWallet(0.0, 0, 0);
    stage->stripDraws = {0};
    stage->processSpin();
    EXPECT_FALSE(stage->getSpinFlag());
    // This stage has not spun before, so empty strips and stops show that the refusal comes before
    // anything is drawn. A draw made first would have left five stops of 0.
    EXPECT_TRUE(stage->getSpinStrips().empty());
    EXPECT_TRUE(stage->getStopPositions().empty());
}

TEST_F(ConstantReelsStageTest, ScatterWinsPayTheEntryOfTheirCount) {
    ProbeConstantReelsStage* stage = openMachine("lucky_leprechauns");
    ASSERT_NE(stage, nullptr);
    SymbolInfo* scatter = stage->getSymbolInfoAt(11);
    ASSERT_NE(scatter, nullptr);
    WinInfo* win = WinInfo::create();
    win->setSymInfo(scatter);
    // Counts 2 to 5 map to entry 5 minus the count, so 5 scatters use entry 0 and 2 use entry 3.
    // The other counts above zero, here 1, 6 and 9, use entry 2, and a count of zero pays nothing.
    struct Case {
        int count;
        int entry;  // -1: nothing
    };
    const Case cases[] = {{0, -1}, {1, 2}, {2, 3}, {3, 2}, {4, 1}, {5, 0}, {6, 2}, {9, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // The win list and the scatter count are set directly, without a spin. The list is cleared
        // each time so that it holds exactly one win for every count.
        stage->m_pWinInfoArray->removeAllObjects();
        stage->m_pWinInfoArray->addObject(win);
        stage->m_nScatterCount = c.count;
        const double expected = c.entry < 0 ? 0.0 : stage->getBet() * scatter->returnScoreInfo(c.entry);
        EXPECT_DOUBLE_EQ(stage->getAdditionalWinsFromExternalSources(), expected);
    }
    stage->m_pWinInfoArray->removeAllObjects();
    // A count by itself is not enough: the pay also needs a scatter win in the list.
    stage->m_nScatterCount = 3;
    EXPECT_DOUBLE_EQ(stage->getAdditionalWinsFromExternalSources(), 0.0) << "no scatter win, no pay";
}

TEST_F(ConstantReelsStageTest, EachFamilyKeepsItsRules) {
    struct Case {
        const char* tag;
        int freeSpins;
        bool multiplierOne;
        bool jackpotIsNormal;
        std::string jackpotMatches;
        // Minimum match counts of types 0, 11, 13, 15.
        int matches[4];
        bool nineOnly;
    };
    // The choice machine gives 0 free spins for a match because the number comes from the player's
    // choice. The jackpot string and the minimum for type 13 are separate values: the first row
    // has "2" for one and 0 for the other.
    const Case cases[] = {
        {"space_adventures", 7, true, false, "2", {4, 3, 0, 4}, true},
        {"lucky_leprechauns", 15, false, false, "2", {4, 4, 2, 4}, false},
        {"three_dragons", 0, true, true, "3", {4, 3, 3, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        ProbeConstantReelsStage* stage = openMachine(c.tag);
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->getNumberOfFreeSpinsFromMatchNumber(3), c.freeSpins);
        EXPECT_EQ(stage->freeSpinWinMultiplier() == 1.f, c.multiplierOne);
        EXPECT_EQ(stage->isNormalSymbol(13), c.jackpotIsNormal);
        EXPECT_TRUE(stage->isNormalSymbol(4));
        EXPECT_EQ(stage->getMatchingJackpotAsString(), c.jackpotMatches);
        const int types[4] = {0, 11, 13, 15};
        // The array is indexed by symbol type, 0 to 15, and holds numbers as strings. The size is
        // checked first so that index 15 is within range.
        qx::Array* matches = stage->getSymbolsMatchesArray();
        ASSERT_EQ(matches->count(), 16u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(static_cast<qx::String*>(matches->objectAtIndex(types[i]))->getCString(),
                      std::to_string(c.matches[i]))
                << types[i];
        }
        EXPECT_EQ(stage->isScattersReceivedAreEnoughToTriggerFreeSpins(3), !c.nineOnly);
        EXPECT_TRUE(stage->isScattersReceivedAreEnoughToTriggerFreeSpins(9));
        // Eight scatters tell the two rules apart. A family that needs nine refuses them, while
        // one that accepts three must accept every count tried here.
        EXPECT_EQ(stage->isScattersReceivedAreEnoughToTriggerFreeSpins(8), !c.nineOnly);
        EXPECT_EQ(stage->symbolBehavesLikeJackpot(stage->getSymbolInfoAt(13)), !c.jackpotIsNormal);
        EXPECT_FALSE(stage->isJackpotBarShown());

        // Opens the paytable and closes it through the popup's own callback. The tag lookup
        // afterwards shows that it is really removed and not just hidden.
        stage->dispSymbolLayer();
        qx::Node* paytable = stage->getChildByTag(ConstantReelsStage::kPaytableTag);
        ASSERT_NE(paytable, nullptr);
        EXPECT_EQ(paytable->getZOrder(), ConstantReelsStage::kPopupZOrder);
        stage->onInfoPopupClosed();
        EXPECT_EQ(stage->getChildByTag(ConstantReelsStage::kPaytableTag), nullptr);
        close();
    }
}

// A machine whose package is not on the device yet (its paytable and close pictures missing) still lets the
// player out of its paytable: the paytable and its close button show as stand-ins where the pictures would be.
TEST_F(ConstantReelsStageTest, ThePaytableClosesWithoutTheMachinesPictures) {
    // This theme is not one of the two whose pictures the fixture installs, so the machine opens
    // without a package of its own.
    ProbeConstantReelsStage* stage = openMachine("four_pandas");
    ASSERT_NE(stage, nullptr);
    stage->dispSymbolLayer();
    qx::Node* paytable = stage->getChildByTag(ConstantReelsStage::kPaytableTag);
    ASSERT_NE(paytable, nullptr);
    const std::vector<qx::MenuItem*> buttons = host::SceneQuery::findButtons(paytable);
    // Exactly one button is expected, as it is the only way out. The list must not be empty before
    // its front is read.
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_TRUE(showsAPicture(buttons.front())) << "the close button is seen";
    // The close button is not a sprite child of the paytable itself, so the count of 1 is the
    // paytable's picture alone.
    EXPECT_EQ(shownPictures(paytable), 1) << "the paytable's picture shows";
    EXPECT_TRUE(closesByItsOnlyButton(paytable));
    EXPECT_EQ(stage->getChildByTag(ConstantReelsStage::kPaytableTag), nullptr);
}

// The phoenix machine played before its package is on the device (the app package holds none of its choice
// popup's pictures): the won free spins still ask their choice, its title and its three buttons shown as
// stand-ins, and the player's tap on one starts that many spins, once.
TEST_F(ConstantReelsStageTest, TheChoiceIsShownAndMadeWithoutTheMachinesPictures) {
    qx::FileUtils* files = qx::FileUtils::getInstance();
    // Takes away just the title and the three buttons of the popup; the backgrounds, disguises and
    // reveal pictures installed by the fixture stay.
    for (const char* name : {"choose_your_free_spins_title", "purple_phoenix_15_free_spins",
                             "blue_phoenix_10_free_spins", "yellow_phoenix_5_free_spins"}) {
        ASSERT_TRUE(files->removeFile(Tools::imageNameByStageWithStage(name, "phoenix_synergy")));
    }
    // Done after the files are removed, so that nothing the file utilities remember about them
    // outlives them.
    files->purgeCachedEntries();
    ProbeConstantReelsStage* stage = openMachine("phoenix_synergy");
    ASSERT_NE(stage, nullptr);
    stage->stripDraws = {9, 0, 4, 0, 0};
    ASSERT_TRUE(spin(stage));
    ASSERT_EQ(stage->getScatterCount(), 3);
    ASSERT_TRUE(runUntil([stage] { return stage->isChoicePopupShowing(); }));
    qx::Node* popup = stage->getChildByTag(ConstantReelsStage::kChoicePopupTag);
    ASSERT_NE(popup, nullptr);
    const std::vector<qx::MenuItem*> buttons = host::SceneQuery::findButtons(popup);
    ASSERT_EQ(buttons.size(), 3u) << "a way on from the popup";
    for (qx::MenuItem* button : buttons) EXPECT_TRUE(showsAPicture(button)) << button->getTag();
    EXPECT_EQ(shownPictures(popup), 1) << "the title shows";
    qx::MenuItem* fifteen = stage->choiceButton(ConstantReelsStage::kChoice15Tag);
    qx::MenuItem* five = stage->choiceButton(ConstantReelsStage::kChoice5Tag);
    ASSERT_TRUE(fifteen && five);
    // Compares the right edge of the leftmost button with the left edge of the rightmost one. The
    // centre is the position, so half a width goes on each side; overlapping buttons could take
    // each other's taps.
    EXPECT_LT(fifteen->getPositionX() + fifteen->getContentSize().width / 2.f,
              five->getPositionX() - five->getContentSize().width / 2.f)
        << "the buttons lie apart";

    stage->stripDraws = {0};
    // Worked out before the first tap, because that tap removes the button. The second tap then
    // lands on the same spot with the popup gone and must not award again.
    const qx::Vec2 point = host::SceneQuery::worldCentre(fifteen);
    tap(point);
    tap(point);
    EXPECT_FALSE(stage->isChoicePopupShowing());
    EXPECT_EQ(stage->getChildByTag(ConstantReelsStage::kChoicePopupTag), nullptr);
    EXPECT_EQ(stage->getReelConfiguration(), REEL_CONFIGURATION_15_FREE_SPINS);
    EXPECT_EQ(stage->getFreeSpinsLeft(), 15) << "the choice applies once";
    EXPECT_TRUE(stage->isFreeSpinMode());
}

TEST_F(ConstantReelsStageTest, TheSideBarSlidesAwayAndBack) {
    EXPECT_TRUE(SymbolCollectionBar::doesThemeHaveSideBar("phoenix_synergy"));
    EXPECT_FALSE(SymbolCollectionBar::doesThemeHaveSideBar("three_dragons"));
    // The theme name is compared with its exact case, so a capital letter is enough to find no
    // side bar.
    EXPECT_FALSE(SymbolCollectionBar::doesThemeHaveSideBar("Phoenix_synergy"));
    EXPECT_EQ(SymbolCollectionBar::createWithStage(nullptr), nullptr);
    ProbeConstantReelsStage* stage = openMachine("phoenix_synergy");
    ASSERT_NE(stage, nullptr);
    SymbolCollectionBar* bar = stage->getSideBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getZOrder(), ConstantReelsStage::kSideBarZOrder);
    qx::Sprite* sprite = bar->getBarSprite();
    ASSERT_NE(sprite, nullptr);
    // The resting place is noted before anything moves, as both slides are measured against it.
    const qx::Vec2 home = sprite->getPosition();
    bar->moveSideBarAway();
    // The second call must not add a second slide. The bar ends four of its own widths to the left
    // of its place, not eight.
    bar->moveSideBarAway();
    // Checked before any time passes: the button is disabled as the slide starts, not when it
    // ends, so it cannot be pressed on the way out.
    EXPECT_FALSE(bar->isButtonEnabled());
    // The small extra time carries the clock past the end of the slide, so the final position is
    // read and not one just short of it.
    advanceSeconds(SymbolCollectionBar::kSlideDuration + 0.05);
    EXPECT_FLOAT_EQ(sprite->getPositionX(), home.x - 4.f * sprite->getContentSize().width);
    bar->moveSideBarBackIn();
    advanceSeconds(SymbolCollectionBar::kSlideDuration + 0.05);
    EXPECT_FLOAT_EQ(sprite->getPositionX(), home.x);
    EXPECT_TRUE(bar->isButtonEnabled());
}

// The events the choice machines report, to the local game server.
class ConstantReelsReportsTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        // If the server does not start, the rest of SetUp is skipped and the body is not run.
        // TearDown still runs, and the null stage pointer tells it there is nothing to release.
        ASSERT_TRUE(startServer());
        installChoiceMachinePictures();
        scene = runScene();
    }
    void TearDown() override {
        // Set only when a test stopped early, since a finished row clears it. The stage first
        // leaves the scene, then the reference taken in open() is given up.
        if (stage) {
            stage->removeFromParentAndCleanup(true);
            stage->release();
        }
        RandomSource::clearScriptedSequence();
        NetTest::TearDown();
    }
    ProbeConstantReelsStage* open(const std::string& tag) {
        // The theme must be set before the stage is created, because create() takes no theme and
        // this global is the only place it is named.
        g_sCurrentTheme = tag;
        stage = ProbeConstantReelsStage::create();
        if (!stage) return nullptr;
        // A reference of the fixture's own, besides the scene's, so the pointer stays valid after
        // the stage is removed. The caller must release it and clear the pointer before opening
        // another machine, or the earlier one would be lost.
        stage->retain();
        scene->addChild(stage);
        // The odds request finds no odds on the local server: the compiled-in odds and the strips stay.
        return stage;
    }
    qx::Scene* scene = nullptr;
    ProbeConstantReelsStage* stage = nullptr;
};

TEST_F(ConstantReelsReportsTest, TheChoiceReportsItsSpinsOnceAndTheSeriesEndReportsThem) {
    struct Case {
        int button;  // 0: no choice in force at the end
        int spins;
    };
    const Case cases[] = {{ConstantReelsStage::kChoice15Tag, 15},
                          {ConstantReelsStage::kChoice10Tag, 10},
                          {ConstantReelsStage::kChoice5Tag, 5},
                          {0, 0}};
    // The server keeps the reports of all rows, so the expected counts grow from row to row. The
    // scatter count grows only in rows with a choice, the series-end count in each row.
    size_t scatters = 0;
    size_t ends = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spins);
        ProbeConstantReelsStage* machine = open("three_dragons");
        ASSERT_NE(machine, nullptr);
        if (c.button) {
            machine->stripDraws = {9, 0, 4, 0, 0};
            machine->processSpin();
            ASSERT_TRUE(advanceUntil([machine] { return machine->isChoicePopupShowing(); }, 20.0));
            EXPECT_EQ(machine->getScatterCount(), 3);
            qx::MenuItem* button = machine->choiceButton(c.button);
            ASSERT_NE(button, nullptr);
            machine->stripDraws = {0};
            button->retain();
            machine->on3DragonsFreeGamesChosen(button);
            machine->on3DragonsFreeGamesChosen(button);
            button->release();
            // The newest report is the last in the list, so the exact size is checked before
            // back() is read. A second report from the double press would make the list one too
            // long.
            const std::vector<std::string> reports = reportedEvents("SCATTER", scatters + 1);
            ASSERT_EQ(reports.size(), scatters + 1) << "one report per choice";
            EXPECT_NE(reports.back().find("\"freeSpins\":" + std::to_string(c.spins)), std::string::npos)
                << reports.back();
            ++scatters;
        }
        // Ends the series while its choice is still in force, which is where the reported number
        // comes from. The last row made no choice and so reports 0 spins.
        machine->onFreeSpinsEnd();
        const std::vector<std::string> reports =
            reportedEvents("FREE_SPINS_WITH_EXTRA_WILDS_EXPERIENCE_ENDED", ends + 1);
        ASSERT_EQ(reports.size(), ends + 1);
        // The comma after the number closes it off, so an expected 5 is not satisfied by a longer
        // number that begins with 5.
        EXPECT_NE(reports.back().find("\"free_spins\":" + std::to_string(c.spins) + ","), std::string::npos)
            << reports.back();
        EXPECT_NE(reports.back().find("\"win_amount\""), std::string::npos) << reports.back();
        EXPECT_NE(reports.back().find("\"winSource\":\"BASESTAGE_WIN_SOURCE\""), std::string::npos) << reports.back();
        ++ends;
        stage->removeFromParentAndCleanup(true);
        stage->release();
        // Cleared after the release, or TearDown would remove and release the same stage a second
        // time.
        stage = nullptr;
    }
    advanceSeconds(0.5);
    // Asks for one report more than there should be, so that a late duplicate would be collected
    // and make the size differ.
    EXPECT_EQ(reportedEvents("SCATTER", scatters + 1, 1.0).size(), scatters) << "never twice for one choice";
}

}  // namespace
