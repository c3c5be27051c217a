// The progressive jackpot: the machines and kinds, the tier a line bet plays for and what a jackpot win pays
// and resets, the growth and the save of the six amounts (in a machine and in the lobby), the stored amounts
// read back, the prize table, the toolbar with its notes and slide, the spin-button frame, the symbol
// pictures and the detachment when the machine is left.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ResourceManager.h"
#include "data/String.h"
#include "features/ProgressiveJackpotManager.h"
#include "features/RainbowJackpotManager.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/CascadingSymbolsStage.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "menus/MenuItemToggle.h"
#include "nodes/Layer.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/StageFixture.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "support/ScreenPictures.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

using Tier = ProgressiveJackpotManager::Tier;

// A stage opened like a real machine whose protected win fields are made public by the using
// lines, so that the tests can read what the manager writes into them. It adds no behaviour of its
// own.
class ProbeStage : public BaseStage {
public:
    static ProbeStage* create() { return qx::createWith(new (std::nothrow) ProbeStage()); }
    using BaseStage::m_bJackpotWinPending;
    using BaseStage::m_dSpinWin;
    using BaseStage::m_sJackpotType;
};

class ProbeCascadingStage : public CascadingSymbolsStage {
public:
    static ProbeCascadingStage* create() { return qx::createWith(new (std::nothrow) ProbeCascadingStage()); }
};

// Seeds: minor, mega, Vellora of the high roller (kind 0), then of the low roller (kind 1).
constexpr double kHighSeeds[3] = {72829923.0, 901260440.0, 12540602080.0};
// Both seed arrays are indexed by tier, 0 for minor, 1 for mega and 2 for Vellora. The jackpot win
// test relies on that order when it picks the seed to which a paid tier returns.
constexpr double kLowSeeds[3] = {1821020.0, 17974640.0, 183998800.0};

// Formats an expected amount with the thousands commas the labels carry, so 1821021 is compared as
// "1,821,021". Use it where the expected number is calculated rather than written out.
std::string shown(double amount) {
    return ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(amount);
}

// The picture's base name ("qualifying_note_progressive_jackpot"); "" for a sprite without one.
std::string pictureOf(const Sprite* sprite) {
    if (!sprite || !sprite->getTexture()) return "";
    std::string name = sprite->getTexture()->getName();
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    // A missing ".png" is harmless too, because substr up to npos also keeps everything.
    name = name.substr(name.find_last_of('/') + 1);
    name = name.substr(0, name.rfind(".png"));
    const std::string hd = "-hd";
    // The size is compared first because name.size() - hd.size() is unsigned and would wrap for a
    // name shorter than the suffix. Removing "-hd" lets one expected name match both resolutions
    // of a picture.
    if (name.size() > hd.size() && name.compare(name.size() - hd.size(), hd.size(), hd) == 0)
        name.resize(name.size() - hd.size());
    return name;
}

// The texts of the labels under a node, in child order.
std::vector<std::string> textsUnder(Node* node) {
    std::vector<std::string> texts;
    if (!node) return texts;
    for (Node* child : node->getChildren()) {
        // Only direct children count: a label nested deeper is not found, and children of other
        // types are skipped without leaving a gap in the list.
        if (auto* label = dynamic_cast<LabelBMFont*>(child)) texts.push_back(label->getString());
    }
    return texts;
}

// Returns the first direct child label whose text matches exactly, or nullptr when there is none
// or the node is null. The callers use it both to test that a text is present and to reach the
// label itself.
LabelBMFont* labelWithText(Node* node, const std::string& text) {
    for (Node* child : node ? node->getChildren() : std::vector<Node*>{}) {
        auto* label = dynamic_cast<LabelBMFont*>(child);
        if (label && label->getString() == text) return label;
    }
    return nullptr;
}

// Each test starts and ends without a shared manager, since the manager outlives the machine it is
// attached to and its amounts would otherwise carry over into the next test.
class ProgressiveJackpotManagerTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        ProgressiveJackpotManager::purgeSharedManager();
    }
    void TearDown() override {
        // The machine is closed while the manager still exists, so the manager can detach from the
        // stage in the normal way before it is purged.
        close();
        ProgressiveJackpotManager::purgeSharedManager();
        StageFixture::TearDown();
    }

    // Fetches the singleton anew on each call. A pointer kept across purgeSharedManager() is
    // stale, which is why the tests that purge in a loop ask for the manager again.
    ProgressiveJackpotManager* manager() { return ProgressiveJackpotManager::sharedManager(); }

    // Nothing saved and no manager yet, as on a first launch.
    void emptyStoreAndPurge() {
        ProgressiveJackpotManager::purgeSharedManager();
        qxtest::emptyStore();
    }

    // The machine opened and the manager attached, as the factory does it; `lines` bet lines when given.
    ProbeStage* attach(const std::string& tag, int lines = 0) {
        ProbeStage* stage = openAs<ProbeStage>(tag);
        if (!stage) return nullptr;
        // The bet lines are set before the manager registers because the prize table is already up
        // when registration returns, and its totals are the line bet times the number of lines.
        if (lines > 0) stage->setNumberOfBetLines(lines);
        manager()->registerStageManager();
        return stage;
    }

    // The prize table's button of jackpot bet i pressed.
    void choose(int i) {
        MenuItemImage* button = manager()->getBetButton(i);
        // A failed ASSERT returns from this helper only, not from the test that called it, so the
        // test goes on with the prize table still open and its later checks may fail as well.
        ASSERT_NE(button, nullptr) << i;
        button->activate();
    }

    // Lists the amounts as high minor, mega, Vellora, then low minor, mega, Vellora, which gives
    // slots 0 to 5. setProgressiveJackpotSavedWinAmounts takes the low roller first, so saving 1
    // to 6 reads back here as 4, 5, 6, 1, 2, 3.
    static std::vector<double> amounts(ProgressiveJackpotManager* m) {
        return {m->getHighRollerMinorAmount(), m->getHighRollerMegaAmount(), m->getHighRollerVelloraAmount(),
                m->getLowRollerMinorAmount(),  m->getLowRollerMegaAmount(),  m->getLowRollerVelloraAmount()};
    }
};

TEST_F(ProgressiveJackpotManagerTest, SixMachinesInTwoKinds) {
    // A tag that is not handled still gets kind 1, so the kind alone does not tell whether a
    // machine has this jackpot; doesStageManagerHandleTheme has to be asked as well.
    const struct {
        const char* tag;
        bool handled;
        int kind;
    } cases[] = {
        {"birds", true, 0},
        {"lucky_ladies", true, 0},
        {"howlingwolves", true, 0},
        {"monster_trucks", true, 0},
        {"jungle_adventure", true, 0},
        {"alien_spinvasion", true, 1},
        {"casino", false, 1},
        {"", false, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProgressiveJackpotManager::doesStageManagerHandleTheme(c.tag), c.handled) << c.tag;
        EXPECT_EQ(ProgressiveJackpotManager::getJackpotTypeForTheme(c.tag), c.kind) << c.tag;
    }
    // The instance's own answer is the base's.
    EXPECT_FALSE(static_cast<StageManager*>(manager())->doesStageManagerHandleTheme("birds"));
    EXPECT_EQ(manager()->getVelloraJackpotPrizeOfType(7), kLowSeeds[2]) << "any other kind reads the low roller";
    EXPECT_EQ(manager()->getVelloraJackpotPrizeOfType(0), kHighSeeds[2]);
}

TEST_F(ProgressiveJackpotManagerTest, TheTierRuleAroundEveryThreshold) {
    // Each threshold belongs to the tier it opens: 50,000 is already minor for kind 0 and 49,999
    // is not. Kind 1 uses 1,000, 10,000 and 100,000, a fiftieth of the kind 0 values. Unlike the
    // prize lookup, the tier rule does not treat an unknown kind as the low roller: kinds 2 and -1
    // get no tier at any of the bets tried.
    const struct {
        int kind;
        float bet;
        Tier tier;
    } cases[] = {
        {0, 2000.f, Tier::None},      {0, 49999.f, Tier::None},   {0, 50000.f, Tier::Minor},
        {0, 100000.f, Tier::Minor},   {0, 499999.f, Tier::Minor}, {0, 500000.f, Tier::Mega},
        {0, 1000000.f, Tier::Mega},   {0, 4999999.f, Tier::Mega}, {0, 5000000.f, Tier::Vellora},
        {0, 5e9f, Tier::Vellora},     {1, 200.f, Tier::None},     {1, 999.f, Tier::None},
        {1, 1000.f, Tier::Minor},     {1, 2000.f, Tier::Minor},   {1, 9999.f, Tier::Minor},
        {1, 10000.f, Tier::Mega},     {1, 50000.f, Tier::Mega},   {1, 99999.f, Tier::Mega},
        {1, 100000.f, Tier::Vellora}, {1, 5e6f, Tier::Vellora},   {2, 5e9f, Tier::None},
        {-1, 5e9f, Tier::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProgressiveJackpotManager::tierForBet(c.kind, c.bet), c.tier) << c.kind << " " << c.bet;
    }
}

// A jackpot match at each bet pays the tier the bet plays for, and only that tier of that kind restarts.
TEST_F(ProgressiveJackpotManagerTest, AJackpotWinPaysTheTierOfTheBetAndResetsOnlyIt) {
    struct Case {
        const char* tag;
        double bet;
        int tier;  // -1 none, else 0 minor, 1 mega, 2 Vellora
        const char* type;
    };
    const Case cases[] = {
        {"birds", 2000, -1, "normal_jackpot"},
        {"birds", 10000, -1, "normal_jackpot"},
        {"birds", 50000, 0, "progressive_minor"},
        {"birds", 100000, 0, "progressive_minor"},
        {"birds", 500000, 1, "progressive_mega"},
        {"birds", 1000000, 1, "progressive_mega"},
        {"birds", 5000000, 2, "progressive_vellora"},
        {"jungle_adventure", 50000000, 2, "progressive_vellora"},
        {"alien_spinvasion", 200, -1, "normal_jackpot"},
        {"alien_spinvasion", 500, -1, "normal_jackpot"},
        {"alien_spinvasion", 1000, 0, "progressive_minor"},
        {"alien_spinvasion", 2000, 0, "progressive_minor"},
        {"alien_spinvasion", 10000, 1, "progressive_mega"},
        {"alien_spinvasion", 50000, 1, "progressive_mega"},
        {"alien_spinvasion", 100000, 2, "progressive_vellora"},
        {"alien_spinvasion", 500000, 2, "progressive_vellora"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.bet));
        ProgressiveJackpotManager::purgeSharedManager();
        // Six different values are saved before the manager is built, since it reads the store
        // when it is created. The low roller gets 11 to 13 and the high roller 21 to 23, so an
        // amount paid or reset in the wrong slot shows up by its number.
        AppSettings::setProgressiveJackpotSavedWinAmounts(11, 12, 13, 21, 22, 23);
        ProbeStage* stage = attach(c.tag);
        ASSERT_NE(stage, nullptr);
        // Any choice would do here: it takes the prize table away so that the bet of the case can
        // be set on the running machine.
        choose(0);
        stage->setBet(static_cast<float>(c.bet));
        // Stops the test if the stage did not take the bet exactly, because a bet moved to a
        // neighbouring step could play for another tier and make the checks below misleading.
        ASSERT_DOUBLE_EQ(stage->getBet(), c.bet);
        EXPECT_EQ(stage->m_sJackpotType, c.type);
        const bool high = ProgressiveJackpotManager::getJackpotTypeForTheme(c.tag) == 0;
        // The amounts are copied after the bet is set and just before the win is posted, so the
        // comparison does not depend on how much they grew while the machine was opening.
        const std::vector<double> before = amounts(manager());

        NotificationCenter::getInstance()->postNotification("BASESTAGE_JACKPOT_WIN_AMOUNT_CALCULATED_EVENT");
        EXPECT_EQ(stage->m_bJackpotWinPending, c.tier >= 0);
        std::vector<double> after = before;
        if (c.tier >= 0) {
            // Maps kind and tier to a slot of amounts(). For "alien_spinvasion" at 10,000 the kind
            // is low and the tier is 1, so the slot is 3 + 1 = 4, the low roller mega, and it must
            // return to kLowSeeds[1].
            const int slot = (high ? 0 : 3) + c.tier;
            // The win is held as a multiple of the bet, so it has to be multiplied back. An amount
            // of 21 won at a bet of 50,000 is stored as 0.00042.
            EXPECT_DOUBLE_EQ(stage->m_dSpinWin * c.bet, before[slot]) << "the tier's amount as it stood";
            after[slot] = (high ? kHighSeeds : kLowSeeds)[c.tier];
        } else {
            EXPECT_EQ(stage->m_dSpinWin, 0.0) << "the stage's own jackpot is not paid either";
        }
        // Comparing all six values at once also proves that the other kind and the other two tiers
        // were left alone. The comparison can be exact because the values are whole numbers.
        EXPECT_EQ(amounts(manager()), after);
        // The store restarted the same tier and kept the other five as saved.
        const auto kind = high ? PROGRESSIVE_JACKPOT_HIGH_ROLLER : PROGRESSIVE_JACKPOT_LOW_ROLLER;
        const double stored[3] = {AppSettings::getProgressiveJackpotMinorOfType(kind),
                                  AppSettings::getProgressiveJackpotMegaOfType(kind),
                                  AppSettings::getProgressiveJackpotVelloraOfType(kind)};
        for (int t = 0; t < 3; ++t) {
            // Rebuilds the value saved at the top of the loop: tier 1 of the high roller is 21 + 1
            // = 22. The store still holds these for the unpaid tiers, as only the paid one is
            // written at the win.
            const double saved = (high ? 21.0 : 11.0) + t;
            EXPECT_EQ(stored[t], t == c.tier ? (high ? kHighSeeds : kLowSeeds)[t] : saved) << t;
        }
        close();
    }
}

TEST_F(ProgressiveJackpotManagerTest, AttachingOpensTheJackpotBetsAndTheOddsAndKeepsThemAfterALevelUp) {
    ProbeStage* stage = attach("birds");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(manager()->getParent(), stage);
    EXPECT_EQ(manager()->getZOrder(), ProgressiveJackpotManager::kStageZOrder);
    EXPECT_FALSE(stage->isJackpotBarShown());
    EXPECT_FALSE(stage->getJackpotParticleEffectEnabled());
    ASSERT_NE(stage->getSymbolRatesService(), nullptr);
    EXPECT_EQ(stage->getSymbolRatesService()->getOddsType(), ODDS_TYPE_PROGRESSIVE_JACKPOT);
    EXPECT_TRUE(stage->getSymbolRatesService()->getShouldOverrideServerOdds());
    EXPECT_EQ(manager()->getJackpotKind(), 0);
    // Index 10 is where the stage's bet list reaches 2,000, the lowest jackpot bet of kind 0. For
    // kind 1 the same role falls to index 7 with its bet of 200.
    EXPECT_EQ(manager()->getMinBetIndex(), 10);
    EXPECT_EQ(stage->getMinBetIndex(), 10);
    EXPECT_DOUBLE_EQ(stage->getBet(), 2000.0) << "the first jackpot bet of the kind";
    EXPECT_EQ(stage->getMaxBetIndex(), 19);
    const double highBets[7] = {2000, 10000, 50000, 100000, 500000, 1000000, 5000000};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(manager()->getJackpotBet(i), highBets[i]) << i;

    // The stage's level rules would close the jackpot bets again.
    g_nLevel = 1;
    stage->calcMinBetIdx();
    stage->calcMaxBetIdx();
    EXPECT_EQ(stage->getMinBetIndex(), 10);
    EXPECT_EQ(stage->getMaxBetIndex(), 19);
    NotificationCenter::getInstance()->postNotification("BASESTAGE_LEVEL_UP_EVENT");
    EXPECT_EQ(stage->getMinBetIndex(), 10);

    close();
    ProbeStage* low = attach("alien_spinvasion");
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(manager()->getJackpotKind(), 1);
    EXPECT_EQ(low->getMinBetIndex(), 7);
    EXPECT_DOUBLE_EQ(low->getBet(), 200.0);
    EXPECT_DOUBLE_EQ(manager()->getMinorLabelInterval(), 1.5);
    EXPECT_DOUBLE_EQ(manager()->getMegaLabelInterval(), 0.3);
    EXPECT_DOUBLE_EQ(manager()->getVelloraLabelInterval(), 0.12);
}

// Nothing saved before: ten seconds of growth, in frames of every length, and the save once a second.
TEST_F(ProgressiveJackpotManagerTest, GrowthAfterTenSecondsInFramesOfAnyLength) {
    // Only whole steps count. In ten seconds the low roller minor makes 6 steps of 1 at 1.5 s, the
    // mega 33 steps of 1 at 0.3 s and the Vellora 83 steps of 2 at 0.12 s; the remainder of a step
    // adds nothing yet. The high roller Vellora grows by 8,700, which is 100 steps of 87.
    const std::vector<double> grown = {kHighSeeds[0] + 50, kHighSeeds[1] + 100 * 6, 12540610780.0,
                                       kLowSeeds[0] + 6,   kLowSeeds[1] + 33,       kLowSeeds[2] + 83 * 2};
    // A frame of 2.5 s spans 20 whole steps of 0.12 s, so the growth must catch up on all the
    // steps a long frame covers and carry the rest over. One step per frame would pass at 1/60 s
    // and fail here.
    for (float frame : {1.f / 60, 0.5f, 2.5f}) {
        SCOPED_TRACE(frame);
        emptyStoreAndPurge();
        ProgressiveJackpotManager* m = manager();
        EXPECT_EQ(amounts(m), std::vector<double>({kHighSeeds[0], kHighSeeds[1], kHighSeeds[2], kLowSeeds[0],
                                                   kLowSeeds[1], kLowSeeds[2]}));
        advanceSeconds(10.0, frame);
        EXPECT_EQ(amounts(m), grown);
        EXPECT_EQ(m->getVelloraJackpotPrizeOfType(0), 12540610780.0);
        // The tenth save falls on the end of the tenth second, so the stored amounts equal the
        // held ones at this moment. With a length that is not a whole number of seconds the store
        // would lag behind.
        EXPECT_EQ(AppSettings::getProgressiveJackpotVelloraOfType(PROGRESSIVE_JACKPOT_HIGH_ROLLER), 12540610780.0);
        EXPECT_EQ(AppSettings::getProgressiveJackpotMegaOfType(PROGRESSIVE_JACKPOT_LOW_ROLLER), kLowSeeds[1] + 33);
    }
}

TEST_F(ProgressiveJackpotManagerTest, TheLobbyTileShowsTheGrowingAmount) {
    Node* tile = Node::create();
    tile->setContentSize(Size(200.f, 100.f));
    scene()->addChild(tile);
    // No machine is open and the test never asks for the manager itself: adding the tile's details
    // is enough to get an amount that grows. The indicator is taken as the tile's first child.
    Tools::addSpecialDetailsToThemeImage(tile, "birds");
    ASSERT_FALSE(tile->getChildren().empty());
    Node* indicator = tile->getChildren()[0];
    ASSERT_EQ(textsUnder(indicator), std::vector<std::string>{"12,540,602,080"});
    advanceSeconds(10.0);
    EXPECT_EQ(textsUnder(indicator), std::vector<std::string>{"12,540,610,780"}) << "grown in the lobby";

    Node* lowTile = Node::create();
    lowTile->setContentSize(Size(200.f, 100.f));
    scene()->addChild(lowTile);
    Tools::addSpecialDetailsToThemeImage(lowTile, "alien_spinvasion");
    ASSERT_FALSE(lowTile->getChildren().empty());
    // This tile is added after the ten seconds, yet its first text already includes 83 steps of 2.
    // Both kinds therefore grow together, whether or not a tile of that kind is on screen.
    EXPECT_EQ(textsUnder(lowTile->getChildren()[0]), std::vector<std::string>{shown(kLowSeeds[2] + 83 * 2)});

    Node* rainbow = Node::create();
    rainbow->setContentSize(Size(200.f, 100.f));
    scene()->addChild(rainbow);
    Tools::addSpecialDetailsToThemeImage(rainbow, "cleopatras_dream");
    ASSERT_FALSE(rainbow->getChildren().empty());
    // The rainbow grand as the rainbow jackpot grows it, in the lobby too.
    RainbowJackpotManager* rainbowJackpot = RainbowJackpotManager::sharedManager();
    ASSERT_NE(rainbowJackpot, nullptr);
    // The label is read every 0.1 s: what it shows lies between the grand of the last read and the grand now.
    const auto shownAmount = [&] {
        const std::vector<std::string> texts = textsUnder(rainbow->getChildren()[0]);
        std::string digits;
        for (char c : texts.empty() ? std::string() : texts.front()) {
            if (c != ',') digits += c;
        }
        // A missing label or an empty text gives -1, which fails the greater-than check below
        // instead of making std::stod throw on an empty string.
        return digits.empty() ? -1.0 : std::stod(digits);
    };
    const double before = rainbowJackpot->getGrandRainbowJackpotPrize();
    advanceSeconds(2.0);
    const double after = rainbowJackpot->getGrandRainbowJackpotPrize();
    EXPECT_GT(after, before);
    EXPECT_GT(shownAmount(), before);
    EXPECT_LE(shownAmount(), after);

    // The reads end with the tile.
    tile->removeFromParentAndCleanup(true);
    // Nothing is asserted after this second. It covers about ten reads of the 0.1 s period, so a
    // read still running for the removed tile would show itself here.
    advanceSeconds(1.0);
}

TEST_F(ProgressiveJackpotManagerTest, StoredAmountsAreReadBackAndBadOnesLoggedAndKept) {
    AppSettings::setProgressiveJackpotSavedWinAmounts(1, 2, 3, 4, 5, 6);
    ProgressiveJackpotManager* m = manager();
    EXPECT_EQ(amounts(m), std::vector<double>({4, 5, 6, 1, 2, 3}));
    advanceSeconds(1.0);
    // One second of growth makes these values differ from the ones saved above, so a case that
    // expects them back cannot pass by reading the older numbers.
    const std::vector<double> held = amounts(m);
    const std::string key = "progressiveJackpotSavedWinAmounts";
    // Text that is no JSON, or has the wrong shape, leaves all six amounts as they were. Inside a
    // valid object each field is judged alone: the string "7" and the null keep the held minor and
    // Vellora, while the 70 between them is taken. Numbers in exponent form are accepted.
    const struct {
        const char* text;
        std::vector<double> read;  // what a reload of both kinds leaves
    } cases[] = {
        {"not json", held},
        {"[1,2]", held},
        {R"({"lowRoller":3})", held},
        {R"({"highRoller":{"minor":"7","mega":70,"vellora":null},"lowRoller":{"minor":8,"mega":9,"vellora":10}})",
         {held[0], 70, held[2], 8, 9, 10}},
        {R"({"highRoller":{"minor":1e3,"mega":2e3,"vellora":3e3},"lowRoller":{"minor":4,"mega":5,"vellora":6}})",
         {1000, 2000, 3000, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ProgressiveJackpotManager::purgeSharedManager();
        AppSettings::setProgressiveJackpotSavedWinAmounts(held[3], held[4], held[5], held[0], held[1], held[2]);
        // The manager is built from the good amounts first and the case's text is stored only
        // afterwards. In the other order the manager would meet the bad text at its creation and
        // have no held amounts to fall back on.
        m = manager();
        KeyValueStore::getInstance()->setStringForKey(key, c.text);
        const size_t before = logCount("an unreadable amount kept");
        m->setJackpotAmounts();
        EXPECT_EQ(amounts(m), c.read);
        // The last case is the only one in which every field can be read, so comparing with its
        // expected result separates it from the four that must log. The count is taken just before
        // the reload because earlier cases have already logged the same line.
        EXPECT_EQ(logCount("an unreadable amount kept") > before, c.read != cases[4].read);
    }
    // A kind that is neither changes nothing.
    const std::vector<double> now = amounts(m);
    m->setJackpotAmountsOfType(2);
    EXPECT_EQ(amounts(m), now);
    // The next save writes what the manager holds, readable again.
    advanceSeconds(1.0);
    EXPECT_EQ(AppSettings::getProgressiveJackpotMinorOfType(PROGRESSIVE_JACKPOT_LOW_ROLLER),
              m->getLowRollerMinorAmount());
}

TEST_F(ProgressiveJackpotManagerTest, ThePrizeTableShowsTheTotalsOfTwentyLinesAndStartsTheMachineAtTheChosenBet) {
    ProbeStage* stage = attach("birds", 20);
    ASSERT_NE(stage, nullptr);
    Node* table = stage->getChildByTag(ProgressiveJackpotManager::kPrizeTableTag);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getZOrder(), ProgressiveJackpotManager::kPrizeTableZOrder);
    EXPECT_FALSE(stage->areButtonsEnabled());
    EXPECT_EQ(stage->getChildByTag(ProgressiveJackpotManager::kToolbarTag), nullptr) << "the toolbar comes later";

    const char* totals[7] = {"40,000", "200,000", "1,000,000", "2,000,000", "10,000,000", "20,000,000", "100,000,000"};
    // Steps up from the button to its menu and from there to the background. The total and amount
    // labels are direct children of that background, which is why labelWithText searches it and
    // not the menu.
    Node* background = manager()->getBetButton(0)->getParent()->getParent();
    auto* menu = dynamic_cast<Menu*>(manager()->getBetButton(0)->getParent());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getTouchPriority(), ProgressiveJackpotManager::kPrizeTableTouchPriority);
    EXPECT_EQ(pictureOf(dynamic_cast<Sprite*>(background)), "prize_table_progressive_jackpot");
    float lastY = -1.f;
    for (int i = 0; i < 7; ++i) {
        MenuItemImage* button = manager()->getBetButton(i);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isEnabled());
        EXPECT_GT(button->getPositionY(), lastY) << "bottom to top";
        lastY = button->getPositionY();
        // The first two bets, 2,000 and 10,000, lie below the 50,000 of the minor tier and get the
        // red button; the other five play for a tier and get the green one.
        EXPECT_EQ(pictureOf(dynamic_cast<Sprite*>(button->getNormalImage())),
                  i < 2 ? "prize_table_btn_red_static_progressive_jackpot"
                        : "prize_table_btn_green_static_progressive_jackpot");
        // With 20 lines the lowest bet of 2,000 shows 40,000 and the highest of 5,000,000 shows
        // 100,000,000.
        EXPECT_NE(labelWithText(background, totals[i]), nullptr) << totals[i];
    }
    // The three amounts, refreshed while the table is up.
    EXPECT_NE(labelWithText(background, "12,540,602,080"), nullptr);
    advanceSeconds(1.0);
    // One second is ten steps of 87, so 12,540,602,080 becomes 12,540,602,950 on the open table.
    EXPECT_NE(labelWithText(background, "12,540,602,950"), nullptr);
    EXPECT_NE(labelWithText(background, shown(kHighSeeds[0] + 5)), nullptr);

    choose(3);
    EXPECT_EQ(stage->getChildByTag(ProgressiveJackpotManager::kPrizeTableTag), nullptr);
    EXPECT_TRUE(stage->areButtonsEnabled());
    EXPECT_DOUBLE_EQ(stage->getBet(), 100000.0);
    EXPECT_NE(stage->getChildByTag(ProgressiveJackpotManager::kToolbarTag), nullptr);
    EXPECT_EQ(stage->m_sJackpotType, "progressive_minor");
    EXPECT_TRUE(logged("[eventTag: JACKPOT_INITIAL_BET_CHOSEN]"));
    EXPECT_TRUE(logged("\"jackpot_feature\":\"progressive_jackpot\""));
    // The event reports the bet per line, 100,000, and not the total of 2,000,000 that stands on
    // the button.
    EXPECT_TRUE(logged("\"initial_bet\":100000"));
}

// The toolbar's pictures and the jackpot symbol's tier pictures are decoded on the workers as the manager
// attaches, so neither the pick of any bet in the prize table, a bet of another tier nor the jackpot symbols of
// a spin's result decode a picture in its frame; leaving the machine lets them go.
TEST_F(ProgressiveJackpotManagerTest, TheToolbarsPicturesAreDecodedAsTheManagerAttaches) {
    TextureCache* textures = TextureCache::getInstance();
    // With a limit of one byte the cache is over it as soon as it holds a picture, so textures
    // nobody uses are dropped at the next trim. Otherwise pictures left by an earlier pick could
    // hide a decode in the current one.
    textures->setByteLimit(1);
    const std::string banner = FileUtils::getInstance()->fullPathForFilename(
        Tools::imageNameForName("Others/ProgressiveJackpot/vellora_jackpot_banner_disabled_progressive_jackpot"));
    for (int pick = 0; pick < ProgressiveJackpotManager::kJackpotBetCount; ++pick) {
        SCOPED_TRACE(pick);
        textures->removeUnusedTextures();
        ProbeStage* stage = attach("birds");
        ASSERT_NE(stage, nullptr);
        // The background loads must be finished before the count is taken below. Any decode
        // counted after that was made in place, in the frame that needed the picture.
        textures->waitForAsyncLoads();
        runFrames(1);
        const uint64_t decoded = textures->decodesInPlace();
        choose(pick);
        // The second bet always belongs to another tier than the pick. Picks 0 to 3 reach at most
        // 100,000, so 500,000 moves them to mega; picks 4 to 6 are mega or Vellora, so 2,000 moves
        // them to none.
        stage->setBet(pick < 4 ? 500000.f : 2000.f);
        SymbolSprite* cell = stage->getSymbolsForReel(0)[3];
        ASSERT_NE(cell, nullptr);
        stage->changeSymbol(cell, 13);
        NotificationCenter::getInstance()->postNotification("BASESTAGE_PROCESS_SPIN_END_EVENT");
        // Makes sure the spin end really put a tier picture on the symbol. Without it the decode
        // count could stay the same simply because nothing was drawn.
        ASSERT_EQ(cell->getM_sprite()->getChildrenCount(), 1u);
        EXPECT_EQ(textures->decodesInPlace(), decoded) << textures->lastDecodedInPlace();
        EXPECT_EQ(
            qxtest::undeclaredPictures(manager()->getToolbarLayer(), ProgressiveJackpotManager::toolbarPictures()),
            std::vector<std::string>());
        close();
        // The cache drops unused textures only at its trim interval, so that many frames have to
        // pass before the banner can be gone.
        runFrames(TextureCache::kTrimIntervalFrames);
        EXPECT_EQ(textures->textureForKey(banner), nullptr) << "let go with the machine";
    }
    // The cache is a singleton, so the tiny limit would stay in force for the tests that follow if
    // the default were not put back.
    textures->setByteLimit(TextureCache::kDefaultByteLimit);
}

TEST_F(ProgressiveJackpotManagerTest, APrizeTableCallFromElsewhereLeavesTheBetAndReportsNoBet) {
    ProbeStage* stage = attach("alien_spinvasion");
    ASSERT_NE(stage, nullptr);
    const double bet = stage->getBet();
    // With no button as sender there is no bet to read. The table still closes and the toolbar
    // still comes, so the machine remains playable at the bet it had, and the event carries 0.
    manager()->onJackpotBetChosen(nullptr);
    EXPECT_EQ(stage->getChildByTag(ProgressiveJackpotManager::kPrizeTableTag), nullptr);
    EXPECT_NE(stage->getChildByTag(ProgressiveJackpotManager::kToolbarTag), nullptr);
    EXPECT_DOUBLE_EQ(stage->getBet(), bet);
    EXPECT_TRUE(logged("[eventTag: JACKPOT_INITIAL_BET_CHOSEN]"));
    EXPECT_TRUE(logged("\"initial_bet\":0"));
}

// The notes under the banners after a bet change, by the tier the bet plays for.
TEST_F(ProgressiveJackpotManagerTest, TheNotesSayWhichTotalBetPlaysForEachTier) {
    ProbeStage* stage = attach("birds", 20);
    ASSERT_NE(stage, nullptr);
    choose(1);  // 10,000 a line: no tier
    ProgressiveJackpotManager* m = manager();
    // An empty picture name stands for a hidden note: expectNotes takes the expected visibility
    // from its first character, so one row describes picture, visibility and texts together.
    struct NoteCase {
        Sprite* note;
        const char* picture;
        std::vector<std::string> texts;
    };
    auto expectNotes = [](const std::vector<NoteCase>& notes) {
        for (const NoteCase& c : notes) {
            ASSERT_NE(c.note, nullptr);
            EXPECT_EQ(pictureOf(c.note), c.picture);
            EXPECT_EQ(c.note->isVisible(), c.picture[0] != '\0');
            EXPECT_EQ(textsUnder(c.note), c.texts);
        }
    };
    // Each total is the tier's threshold times 20 lines: 50,000 gives 1,000,000 for minor, 500,000
    // gives 10,000,000 for mega and 5,000,000 gives 100,000,000 for Vellora.
    expectNotes(
        {{m->getMinorNote(), "non_qualifying_note_progressive_jackpot", {"FOR THE MINOR JACKPOT", "1,000,000"}},
         {m->getMegaNote(), "non_qualifying_note_progressive_jackpot", {"FOR THE MEGA JACKPOT", "10,000,000"}},
         {m->getVelloraNote(), "non_qualifying_note_progressive_jackpot", {"FOR THE VELLORA JACKPOT", "100,000,000"}}});
    LabelBMFont* total = labelWithText(m->getMinorNote(), "1,000,000");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->getColor(), Color3B(0, 255, 0));
    for (Sprite* banner : {m->getMinorBanner(), m->getMegaBanner(), m->getVelloraBanner()}) {
        EXPECT_NE(pictureOf(banner).find("_banner_disabled_"), std::string::npos);
    }
    EXPECT_EQ(m->getMinorAmountLabel()->getColor(), Color3B(166, 166, 166));
    EXPECT_FALSE(m->getSpinButtonFrame()->isVisible()) << "no tier, no frame";

    stage->setBet(50000.f);
    expectNotes(
        {{m->getMinorNote(), "qualifying_note_progressive_jackpot", {"THE MINOR JACKPOT!"}},
         {m->getMegaNote(), "non_qualifying_note_progressive_jackpot", {"FOR THE MEGA JACKPOT", "10,000,000"}},
         {m->getVelloraNote(), "non_qualifying_note_progressive_jackpot", {"FOR THE VELLORA JACKPOT", "100,000,000"}}});
    EXPECT_EQ(pictureOf(m->getMinorBanner()), "minor_jackpot_banner_enabled_progressive_jackpot");
    EXPECT_EQ(m->getMinorAmountLabel()->getColor(), Color3B(255, 255, 255));
    EXPECT_EQ(pictureOf(m->getSpinButtonFrame()), "minor_jackpot_spin_btn_frame_progressive_jackpot");
    EXPECT_TRUE(m->getSpinButtonFrame()->isVisible());
    EXPECT_EQ(stage->getChildByTag(ProgressiveJackpotManager::kSpinButtonFrameTag)->getZOrder(),
              ProgressiveJackpotManager::kSpinButtonFrameDrawnZOrder);

    stage->setBet(500000.f);
    // A tier below the one being played gets no note at all. Only the current tier and those still
    // out of reach have something to tell the player.
    expectNotes(
        {{m->getMinorNote(), "", {}},
         {m->getMegaNote(), "qualifying_note_progressive_jackpot", {"THE MEGA JACKPOT!"}},
         {m->getVelloraNote(), "non_qualifying_note_progressive_jackpot", {"FOR THE VELLORA JACKPOT", "100,000,000"}}});
    EXPECT_EQ(pictureOf(m->getMegaBanner()), "mega_jackpot_banner_enabled_progressive_jackpot");
    EXPECT_EQ(pictureOf(m->getMinorBanner()), "minor_jackpot_banner_disabled_progressive_jackpot");
    EXPECT_EQ(pictureOf(m->getSpinButtonFrame()), "mega_jackpot_spin_btn_frame_progressive_jackpot");

    stage->setBet(50000000.f);
    expectNotes({{m->getMinorNote(), "", {}},
                 {m->getMegaNote(), "", {}},
                 {m->getVelloraNote(), "qualifying_note_progressive_jackpot", {"THE VELLORA JACKPOT!"}}});
    EXPECT_EQ(m->getVelloraAmountLabel()->getColor(), Color3B(255, 255, 255));
    EXPECT_EQ(m->getMegaAmountLabel()->getColor(), Color3B(166, 166, 166));
    EXPECT_EQ(pictureOf(m->getSpinButtonFrame()), "vellora_jackpot_spin_btn_frame_progressive_jackpot");

    // A note lives 3 s: 2.5 s, then a 0.5 s fade, then hidden.
    Sprite* note = m->getVelloraNote();
    // The two waits stand on either side of the 3 s life: at 2.4 s the fade has not begun, and at
    // 3.1 s it is over. The bet change above started the time anew.
    advanceSeconds(2.4);
    EXPECT_TRUE(note->isVisible());
    advanceSeconds(0.7);
    EXPECT_FALSE(note->isVisible());
}

TEST_F(ProgressiveJackpotManagerTest, TheToolbarSlidesAwayAndABetChangeBringsItBack) {
    ProbeStage* stage = attach("birds");
    ASSERT_NE(stage, nullptr);
    choose(2);
    ProgressiveJackpotManager* m = manager();
    Layer* toolbar = m->getToolbarLayer();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->getZOrder(), ProgressiveJackpotManager::kToolbarZOrder);
    EXPECT_TRUE(m->isToolbarOpen());
    // The resting height is read before the first slide, as both later positions are measured
    // against it.
    const float home = m->getToolbarPanel()->getPositionY();
    const float h = m->getToolbarPanel()->getContentSize().height;

    m->getToolbarToggle()->activate();
    EXPECT_TRUE(m->isToolbarAnimating());
    EXPECT_FALSE(m->getToolbarToggle()->isEnabled());
    // Were this second call obeyed, it would turn the slide round and the toolbar would not be
    // found closed below. The disabled toggle blocks a tap, but a direct call has to be refused by
    // the manager itself.
    m->toggleJackpotToolbar();  // ignored during the slide
    advanceSeconds(0.3);
    // The toolbar changes to its hidden order during the slide, before the slide ends, so it is
    // already drawn at the other depth at 0.3 s.
    EXPECT_EQ(toolbar->getZOrder(), ProgressiveJackpotManager::kToolbarHiddenZOrder);
    advanceSeconds(0.5);
    EXPECT_FALSE(m->isToolbarOpen());
    EXPECT_FALSE(m->isToolbarAnimating());
    EXPECT_TRUE(m->getToolbarToggle()->isEnabled());
    EXPECT_NEAR(m->getToolbarPanel()->getPositionY(), home + 0.1f * h, 0.5f);

    stage->setBet(10000.f);
    // The bet change must also set the toggle back to its first picture. If it only moved the
    // panel, the button would show the state opposite to the toolbar's.
    EXPECT_EQ(m->getToolbarToggle()->getSelectedIndex(), 0u);
    advanceSeconds(0.8);
    EXPECT_TRUE(m->isToolbarOpen());
    EXPECT_EQ(toolbar->getZOrder(), ProgressiveJackpotManager::kToolbarZOrder);
    EXPECT_NEAR(m->getToolbarPanel()->getPositionY(), home, 0.5f);
}

TEST_F(ProgressiveJackpotManagerTest, ALowRollerToolbarRefreshesAsItsAmountsGrow) {
    ProbeStage* stage = attach("alien_spinvasion");
    ASSERT_NE(stage, nullptr);
    choose(0);
    ProgressiveJackpotManager* m = manager();
    // 1.5 s is exactly one step of the minor, the slowest of the three low roller amounts, so its
    // label must be one higher. The quicker two are compared with what the manager holds at that
    // moment.
    advanceSeconds(1.5);
    EXPECT_EQ(m->getMinorAmountLabel()->getString(), shown(kLowSeeds[0] + 1));
    EXPECT_EQ(m->getMegaAmountLabel()->getString(), shown(m->getLowRollerMegaAmount()));
    EXPECT_EQ(m->getVelloraAmountLabel()->getString(), shown(m->getLowRollerVelloraAmount()));
}

// Without the prize table (free spins of the server, the minimum-bet test) the toolbar comes at once.
TEST_F(ProgressiveJackpotManagerTest, WithoutThePrizeTableTheToolbarComesAtOnce) {
    // The key must be in the store before the machine is opened, since the choice between table
    // and toolbar is made while the manager attaches.
    KeyValueStore::getInstance()->setStringForKey("minimumBetsJson", "{}");
    ProbeStage* stage = attach("birds");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->getChildByTag(ProgressiveJackpotManager::kPrizeTableTag), nullptr);
    EXPECT_NE(stage->getChildByTag(ProgressiveJackpotManager::kToolbarTag), nullptr);
    EXPECT_NE(manager()->getMinorNote(), nullptr);
    EXPECT_NE(stage->getChildByTag(ProgressiveJackpotManager::kSpinButtonFrameTag), nullptr);
}

TEST_F(ProgressiveJackpotManagerTest, JackpotSymbolsShowTheTierOfTheBet) {
    ProbeStage* stage = attach("birds");
    ASSERT_NE(stage, nullptr);
    choose(4);  // 500,000: mega
    // Cell 3 is the first of the strip that the spin end treats, while cell 0 of the next reel is
    // among the three it leaves. Both get the jackpot symbol 13, so only their place in the strip
    // can make the difference.
    SymbolSprite* cell = stage->getSymbolsForReel(0)[3];
    SymbolSprite* kept = stage->getSymbolsForReel(1)[0];
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(kept, nullptr);
    stage->changeSymbol(cell, 13);
    stage->changeSymbol(kept, 13);
    NotificationCenter::getInstance()->postNotification("BASESTAGE_PROCESS_SPIN_END_EVENT");
    Sprite* inner = cell->getM_sprite();
    ASSERT_EQ(inner->getChildrenCount(), 1u);
    EXPECT_EQ(pictureOf(dynamic_cast<Sprite*>(inner->getChildren()[0])), "jackpot_mega_on_progressive_jackpot");
    // The symbol's own picture is made transparent and the tier picture is its child, so the
    // symbol stays in place for the stage while the player sees the tier.
    EXPECT_EQ(inner->getOpacity(), 0);
    EXPECT_EQ(kept->getM_sprite()->getChildrenCount(), 0u) << "the first three cells of a strip are left";

    // Again at a bet of no tier: one picture, the latest.
    stage->setBet(2000.f);
    // Called directly on a cell that already has a tier picture. The child count of one shows that
    // the old picture is replaced, not covered by a second one; without a tier the picture is the
    // minor one switched off.
    manager()->replaceJackpotSymbol(cell, 2000.f);
    ASSERT_EQ(inner->getChildrenCount(), 1u);
    EXPECT_EQ(pictureOf(dynamic_cast<Sprite*>(inner->getChildren()[0])), "jackpot_minor_off_progressive_jackpot");
}

TEST_F(ProgressiveJackpotManagerTest, OnACascadingStageTheCascadeResultTreatsTheSymbols) {
    ProbeCascadingStage* stage = openAs<ProbeCascadingStage>("birds");
    ASSERT_NE(stage, nullptr);
    // The registration is written out because attach() opens a ProbeStage, and this test needs the
    // cascading kind.
    manager()->registerStageManager();
    manager()->getBetButton(6)->activate();
    std::vector<SymbolSprite*> window = stage->getAllNextResultSymbolsArray();
    ASSERT_FALSE(window.empty());
    stage->changeSymbol(window[0], 13);
    // Both notifications are posted in turn on the same symbol. The first must leave it alone, so
    // the single picture counted after the second can only come from the cascade's own result.
    NotificationCenter::getInstance()->postNotification("BASESTAGE_PROCESS_SPIN_END_EVENT");
    EXPECT_EQ(window[0]->getM_sprite()->getChildrenCount(), 0u) << "not this stage's spin end";
    NotificationCenter::getInstance()->postNotification("CASCADING_PROCESS_SPIN_END_EVENT");
    ASSERT_EQ(window[0]->getM_sprite()->getChildrenCount(), 1u);
    EXPECT_EQ(pictureOf(dynamic_cast<Sprite*>(window[0]->getM_sprite()->getChildren()[0])),
              "jackpot_vellora_on_progressive_jackpot");
}

// Leaving the machine: the toolbar and the frame go, the manager leaves the stage with its own timers, and
// the amounts keep growing and being saved.
TEST_F(ProgressiveJackpotManagerTest, LeavingTheMachineDetachesAndTheAmountsGoOnGrowing) {
    ProbeStage* stage = attach("birds");
    ASSERT_NE(stage, nullptr);
    choose(2);
    ProgressiveJackpotManager* m = manager();
    const int references = m->getReferenceCount();
    EXPECT_TRUE(m->isScheduled(schedule_selector(ProgressiveJackpotManager::updateVelloraJackpotLabel)));
    // Holds the stage beyond close(), so that its children can still be looked up once the machine
    // is gone; the release below gives this extra reference back.
    stage->retain();
    close();
    EXPECT_EQ(m->getParent(), nullptr);
    EXPECT_FALSE(m->isRegistered());
    EXPECT_EQ(m->getReferenceCount(), references - 2) << "the stage's and the registration's";
    EXPECT_EQ(stage->getChildByTag(ProgressiveJackpotManager::kToolbarTag), nullptr);
    EXPECT_EQ(stage->getChildByTag(ProgressiveJackpotManager::kSpinButtonFrameTag), nullptr);
    // The label timer has to stop with the machine because the toolbar it writes to has been
    // removed. The growth runs on its own and is checked separately below.
    EXPECT_FALSE(m->isScheduled(schedule_selector(ProgressiveJackpotManager::updateVelloraJackpotLabel)));
    EXPECT_FALSE(NotificationCenter::getInstance()->isObserving(m, "BASESTAGE_CHANGED_BET_EVENT"));
    stage->release();

    const double vellora = m->getHighRollerVelloraAmount();
    advanceSeconds(1.0);
    // The amount climbs by ten steps of 87, or 870, in one second without any machine, the same
    // pace as while one is open.
    EXPECT_EQ(m->getHighRollerVelloraAmount(), vellora + 10 * 87);
    EXPECT_EQ(AppSettings::getProgressiveJackpotVelloraOfType(PROGRESSIVE_JACKPOT_HIGH_ROLLER), vellora + 10 * 87);

    // Another machine's exit is not this manager's.
    Dictionary* other = Dictionary::create();
    other->setObject(String::create("casino"), "theme");
    ProbeStage* again = attach("birds");
    ASSERT_NE(again, nullptr);
    // The exit notification names its machine in the "theme" entry. With "casino" there, the
    // manager attached to "birds" must stay registered and keep its parent, or it would drop its
    // toolbar in the middle of play.
    NotificationCenter::getInstance()->postNotification("BASESTAGE_EXITED_MACHINE_WITH_THEME_TAG", other);
    EXPECT_EQ(m->getParent(), again);
    EXPECT_TRUE(m->isRegistered());
}

}  // namespace
