// The bonus games the factory makes, and how each ends while its own play is not in: shown on a screen
// with a responder, it hands its score back once, by a tap or by itself after the shared play's time.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "base/Director.h"
#include "base/Ref.h"
#include "bonus/BonusGameFixture.h"
#include "bonus/FeaturePackage.h"
#include "bonus/action/CutTheRopeLayer.h"
#include "bonus/action/DivingUnderwaterBonus.h"
#include "bonus/action/GemMinerLayer.h"
#include "bonus/action/MoneyGrabbersLayer.h"
#include "bonus/action/SackHuntBonus.h"
#include "bonus/action/TntNuggetsBonus.h"
#include "bonus/action/VelloraBlocksBonus.h"
#include "bonus/arcade/BonusGameLayer.h"
#include "bonus/arcade/BubblesCannon.h"
#include "bonus/arcade/CatchTheDwarfBonus.h"
#include "bonus/arcade/ClawCrane.h"
#include "bonus/arcade/CoinFlow.h"
#include "bonus/arcade/DragonHunt.h"
#include "bonus/arcade/EgyptMatchBonusLayer.h"
#include "bonus/arcade/KronosFireBonus.h"
#include "bonus/arcade/PiratesCannon.h"
#include "bonus/arcade/SnailRace.h"
#include "bonus/arcade/TrickOrTreatTrampoline.h"
#include "bonus/common/Bonus.h"
#include "bonus/common/BonusBallLayer.h"
#include "bonus/common/BonusFactory.h"
#include "bonus/common/BonusVaultLayer.h"
#include "bonus/common/BonusWheelLayer.h"
#include "bonus/common/BonusWinLayer.h"
#include "bonus/common/Bubbles.h"
#include "bonus/common/DiamondCutter.h"
#include "bonus/common/HiLoGame.h"
#include "bonus/common/HomeWorldPortalBonus.h"
#include "bonus/common/MatchBonus.h"
#include "bonus/common/MoneyCount.h"
#include "bonus/common/RoyalJackpotBonus.h"
#include "bonus/common/ThemeBonusTable.h"
#include "bonus/common/WishingWell.h"
#include "data/AssetNames.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "side_experiences/PackageHostFixture.h"
#include "stage/BaseStage.h"
#include "store/promotions/PromotionsManager.h"
#include "support/EngineTest.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

using bonustest::Opener;

// Fixture for games made by number. Tests reach a game through open(), then read what it handed
// back from the inherited opener's scores. That list keeps growing while a test opens several
// games, so the looping tests compare its size before and after, or look at its last entry.
class BonusFactoryTest : public bonustest::BonusGameTest<Bonus> {
protected:
    // The factory gets no parent here, so kind 13 is opened with a null one too. A kind without a
    // game yields null, which is why the tests assert the result before using it.
    Bonus* open(int kind) { return adopt(BonusFactory::GenerateBonus(kind, nullptr)); }
    qx::Vec2 windowCentre() const {
        const qx::Size window = qx::Director::getInstance()->getWinSize();
        return qx::Vec2(window.width * 0.5f, window.height * 0.5f);
    }
};

TEST_F(BonusFactoryTest, KindsWithoutAGameGiveNothing) {
    // The numbers sit on the edges of the factory's range: -1 and 29 lie just outside 0 to 28, and
    // 1000 far outside. 15 lies inside the range but has no game by number alone; its games come
    // from ThemeBonusTable::create with a machine's tag.
    for (int kind : {15, -1, 29, 1000}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(BonusFactory::GenerateBonus(kind, nullptr), nullptr);
    }
}

// Each number makes the game of its class, on no node, without a responder; only 13 is given the parent.
TEST_F(BonusFactoryTest, EveryNumberMakesTheGameOfItsClass) {
    using Is = bool (*)(Bonus*);
    // Each row pairs a number with a type check. The lambdas capture nothing, so they convert to
    // plain function pointers. dynamic_cast also accepts a subclass, so a row proves "is a", not
    // the exact class. 15 has no row because it gives null.
    const std::pair<int, Is> table[] = {
        {0, [](Bonus* b) { return dynamic_cast<Bubbles*>(b) != nullptr; }},
        {1, [](Bonus* b) { return dynamic_cast<BonusWheelLayer*>(b) != nullptr; }},
        {2, [](Bonus* b) { return dynamic_cast<BonusBallLayer*>(b) != nullptr; }},
        {3, [](Bonus* b) { return dynamic_cast<BonusVaultLayer*>(b) != nullptr; }},
        {4, [](Bonus* b) { return dynamic_cast<GemMinerLayer*>(b) != nullptr; }},
        {5, [](Bonus* b) { return dynamic_cast<MoneyGrabbersLayer*>(b) != nullptr; }},
        {6, [](Bonus* b) { return dynamic_cast<CutTheRopeLayer*>(b) != nullptr; }},
        {7, [](Bonus* b) { return dynamic_cast<CoinFlow*>(b) != nullptr; }},
        {8, [](Bonus* b) { return dynamic_cast<DiamondCutter*>(b) != nullptr; }},
        {9, [](Bonus* b) { return dynamic_cast<MoneyCount*>(b) != nullptr; }},
        {10, [](Bonus* b) { return dynamic_cast<TntNuggetsBonus*>(b) != nullptr; }},
        {11, [](Bonus* b) { return dynamic_cast<SackHuntBonus*>(b) != nullptr; }},
        {12, [](Bonus* b) { return dynamic_cast<CatchTheDwarfBonus*>(b) != nullptr; }},
        {13, [](Bonus* b) { return dynamic_cast<VelloraBlocksBonus*>(b) != nullptr; }},
        {14, [](Bonus* b) { return dynamic_cast<WishingWell*>(b) != nullptr; }},
        {16, [](Bonus* b) { return dynamic_cast<SnailRace*>(b) != nullptr; }},
        {17, [](Bonus* b) { return dynamic_cast<TrickOrTreatTrampoline*>(b) != nullptr; }},
        {18, [](Bonus* b) { return dynamic_cast<EgyptMatchBonusLayer*>(b) != nullptr; }},
        {19, [](Bonus* b) { return dynamic_cast<PiratesCannon*>(b) != nullptr; }},
        {20, [](Bonus* b) { return dynamic_cast<DragonHunt*>(b) != nullptr; }},
        {21, [](Bonus* b) { return dynamic_cast<ClawCrane*>(b) != nullptr; }},
        {22, [](Bonus* b) { return dynamic_cast<MatchBonus*>(b) != nullptr; }},
        {23, [](Bonus* b) { return dynamic_cast<KronosFireBonus*>(b) != nullptr; }},
        {24, [](Bonus* b) { return dynamic_cast<RoyalJackpotBonus*>(b) != nullptr; }},
        {25, [](Bonus* b) { return dynamic_cast<BubblesCannon*>(b) != nullptr; }},
        {26, [](Bonus* b) { return dynamic_cast<HiLoGame*>(b) != nullptr; }},
        {27, [](Bonus* b) { return dynamic_cast<DivingUnderwaterBonus*>(b) != nullptr; }},
        {28, [](Bonus* b) { return dynamic_cast<HomeWorldPortalBonus*>(b) != nullptr; }},
    };
    BaseStage* stage = BaseStage::create();
    ASSERT_NE(stage, nullptr);
    // Held for the whole loop, because each call below is given this stage as a raw pointer and
    // kind 13 hands the same pointer back through getParentNode().
    qx::RefPtr<BaseStage> keep(stage);
    for (const auto& row : table) {
        SCOPED_TRACE(row.first);
        Bonus* game = BonusFactory::GenerateBonus(row.first, stage);
        ASSERT_NE(game, nullptr);
        EXPECT_TRUE(row.second(game));
        EXPECT_EQ(game->getParent(), nullptr);
        EXPECT_FALSE(game->hasResponder());
        // The single reference is the autorelease pool's. No frame runs inside the loop, so the
        // game is still there for the checks that follow. A count of 2 would mean that something
        // kept a reference the opener knows nothing of.
        EXPECT_EQ(game->getReferenceCount(), 1u) << "autoreleased: the opener's node takes it";
        if (auto* blocks = dynamic_cast<VelloraBlocksBonus*>(game)) {
            EXPECT_EQ(blocks->getParentNode(), stage);
        }
    }
}

TEST_F(BonusFactoryTest, EveryGameEndsByItselfWithItsScoreOnce) {
    for (int kind = 0; kind <= 28; ++kind) {
        // 15 needs an open machine; the games with a play of their own are tested in their own files.
        if (kind == 15) continue;
        SCOPED_TRACE(kind);
        // The draw is scripted before the game opens, because the score can be read as soon as
        // open() returns. The draw equals the kind, so kind 3 must score the minimum plus 3 %
        // kSharedPlayScoreRange, which ties each expected score to its own pass of the loop.
        RandomSource::setScriptedSequence({static_cast<uint32_t>(kind)});
        Bonus* game = open(kind);
        ASSERT_NE(game, nullptr);
        // A game with a play of its own has no shared score or collect time to check, so it is
        // only taken away. The opener's pointer is cleared first, so that it does not refer to a
        // game the removal may destroy.
        if (!game->isSharedPlayRunning()) {
            opener.game = nullptr;
            game->removeFromParentAndCleanup(true);
            continue;
        }
        EXPECT_DOUBLE_EQ(game->getSharedPlayScore(), Bonus::kSharedPlayMinScore + kind % Bonus::kSharedPlayScoreRange);
        // Scores of earlier kinds are still in the list, so the checks count from this size
        // instead of from zero.
        const size_t before = opener.scores.size();
        // The two steps close in on the moment of collecting: 0.1 s before it nothing may have
        // arrived, and 0.2 s later, 0.1 s past it, exactly one score must be there.
        advanceSeconds(Bonus::kSharedPlayAutoCollectTime - 0.1);
        EXPECT_EQ(opener.scores.size(), before) << "not before its time";
        advanceSeconds(0.2);
        ASSERT_EQ(opener.scores.size(), before + 1);
        EXPECT_DOUBLE_EQ(opener.scores.back(), Bonus::kSharedPlayMinScore + kind % Bonus::kSharedPlayScoreRange);
        // Another full collect time passes with no second score, which a repeating timer or a
        // second close would add.
        advanceSeconds(Bonus::kSharedPlayAutoCollectTime);
        EXPECT_EQ(opener.scores.size(), before + 1);
    }
}

// An arcade game whose own play is not in: the arcade base with the shared play.
class SharedPlayArcade : public BonusGameLayer {
public:
    // Two-step creation: an object whose init() fails is deleted and null is returned, while a
    // good one goes to the autorelease pool, so the caller must adopt or retain it to keep it.
    // Nothing of the base is overridden, so the shared play stays in force.
    static SharedPlayArcade* create() {
        auto* game = new SharedPlayArcade();
        if (game->init()) {
            game->autorelease();
            return game;
        }
        delete game;
        return nullptr;
    }
};

TEST_F(BonusFactoryTest, ATapCollectsOnPlainAndArcadeGames) {
    // A bare bonus stands for the plain games, the arcade base for the arcade ones.
    for (bool arcade : {false, true}) {
        SCOPED_TRACE(arcade);
        // The two create() calls return different pointer types; the conditional converts both to
        // Bonus*. The dynamic_cast below then confirms that each pass really tests the kind of
        // game it names.
        Bonus* game = adopt(arcade ? SharedPlayArcade::create() : Bonus::create());
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(dynamic_cast<BonusGameLayer*>(game) != nullptr, arcade);
        // Read before the tap, since the tap closes the game and nothing below touches the pointer
        // again.
        const double score = game->getSharedPlayScore();
        const size_t before = opener.scores.size();
        tap(windowCentre());
        ASSERT_EQ(opener.scores.size(), before + 1);
        EXPECT_DOUBLE_EQ(opener.scores.back(), score);
        // The same spot is tapped again after the close. It must add nothing, whether or not the
        // game is still on the scene.
        tap(windowCentre());
        EXPECT_EQ(opener.scores.size(), before + 1);
    }
}

// The way out when nobody registered: the game has to close itself, log the lost score, leave its
// node and give the promotions back, all without an opener's help.
TEST_F(BonusFactoryTest, ClosedWithoutResponderTheScoreIsDroppedLoggedAndTheGameLeaves) {
    PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
    Bonus* game = Bonus::create();
    ASSERT_NE(game, nullptr);
    // Checked before the game is on any node: creating it is already enough to hold the promotions
    // back.
    EXPECT_FALSE(promotions->isDisplayEnabled()) << "held back while a bonus is open";
    // The game takes itself off the scene when it closes. Without this reference it could be
    // destroyed then, and isClosed() and getParent() below would read a dead object.
    qx::RefPtr<Bonus> keep(game);
    // Added directly instead of through adopt(), so that no responder is registered.
    scene->addChild(game);
    advanceSeconds(Bonus::kSharedPlayAutoCollectTime + 0.1);
    EXPECT_TRUE(game->isClosed());
    EXPECT_TRUE(logged("bonus opened without registering a close method at the opening node"));
    EXPECT_EQ(game->getParent(), nullptr) << "nobody else removes it, and it would swallow every touch";
    EXPECT_TRUE(promotions->isDisplayEnabled());
}

TEST_F(BonusFactoryTest, AGameRemovedUnclosedShowsThePromotionsAgain) {
    PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
    Bonus* game = open(1);
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(promotions->isDisplayEnabled());
    // This path never goes through a close, so the promotions must come back through the removal
    // itself. If they depended on the close alone, leaving a game early would keep them held back.
    game->removeFromParentAndCleanup(true);
    EXPECT_TRUE(promotions->isDisplayEnabled());
    EXPECT_TRUE(opener.scores.empty()) << "leaving is no close: nothing is handed back";
}

TEST_F(BonusFactoryTest, TheResponderIsHeldWhileRegistered) {
    // Both openers start with the one reference this test owns and gives up at the end, so every
    // count above 1 is a reference held by the game.
    auto* first = new Opener();
    auto* second = new Opener();
    Bonus* game = BonusFactory::GenerateBonus(1, nullptr);
    ASSERT_NE(game, nullptr);
    // The factory's result belongs to the autorelease pool. This extra reference keeps the game
    // alive until the test chooses to let it go.
    game->retain();
    game->registerResponder(first, callfuncO_selector(Opener::onBonusEnded));
    game->registerResponder(first, callfuncO_selector(Opener::onBonusEnded));
    EXPECT_EQ(first->getReferenceCount(), 2u) << "registered twice, held once";
    // Registering another responder replaces the first: the first falls from 2 to 1, the second
    // rises from 1 to 2. A game that forgot to release the old one would leak it.
    game->registerResponder(second, callfuncO_selector(Opener::onBonusEnded));
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(second->getReferenceCount(), 2u);
    // This drops the test's own reference, and the frame after it lets the pool drop the last one.
    // Only then is the game destroyed and its hold on the second opener released, so the count
    // can't be checked before that frame.
    game->release();
    runFrames(1);
    EXPECT_EQ(second->getReferenceCount(), 1u) << "let go when the game goes";
    first->release();
    second->release();
}

TEST_F(BonusFactoryTest, TheScoreIsClampedAndAnUncappedOneMustBeAnAmount) {
    struct Case {
        double score;
        bool uncapped;
        double handed;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Capped scores are brought into 0 to 8000: 8000.5 and infinity become 8000, -5 becomes 0.
    // Uncapped ones pass unchanged if finite, as 9000 does, but infinity gives 0 there instead of
    // the cap. NaN gives 0 both ways; it fails every ordered comparison, so a clamp built on
    // comparisons alone has to be written with it in mind.
    const Case cases[] = {{9000, false, 8000}, {inf, false, 8000},    {-5, false, 0},     {std::nan(""), false, 0},
                          {8000, false, 8000}, {8000.5, false, 8000}, {1e9, false, 8000}, {1e9, true, 1e9},
                          {9000, true, 9000},  {inf, true, 0},        {-inf, true, 0},    {std::nan(""), true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.score << (c.uncapped ? " uncapped" : ""));
        Bonus* game = open(24);
        ASSERT_NE(game, nullptr);
        // Closing directly skips the game's play, so the handed score depends only on these two
        // arguments.
        game->onClose(c.score, c.uncapped);
        ASSERT_FALSE(opener.scores.empty());
        EXPECT_DOUBLE_EQ(opener.scores.back(), c.handed);
    }
}

// The pictures a game declares are what it makes sprites of as it opens: with them decoded, its building decodes
// none on the game thread (a name that drifted from the building code shows here). The money count's background,
// read in 16 bits, is the one its building still decodes.
TEST_F(BonusFactoryTest, AGameBuiltAfterItsPicturesAreInDecodesNoneOfItsOwn) {
    // The packages are declared outside the loop so that they last through every case, and each
    // install is asserted so that missing art fails here and not later as a wrong decode count.
    bonustest::FeaturePackage well;
    bonustest::FeaturePackage tnt;
    bonustest::FeaturePackage sacks;
    bonustest::FeaturePackage dwarves;
    bonustest::FeaturePackage bubbles;
    bonustest::FeaturePackage portal;
    bonustest::FeaturePackage balls;
    ASSERT_TRUE(balls.install(BonusBallLayer::kFeature, "Mega_ball"));
    bonustest::FeaturePackage cards;
    ASSERT_TRUE(cards.install(HiLoGame::kFeature, "Hilogame"));
    ASSERT_TRUE(well.install(WishingWell::kFeature, "Wishing_well"));
    ASSERT_TRUE(tnt.install(TntNuggetsBonus::kFeature, "Bonus_tnt"));
    ASSERT_TRUE(sacks.install(SackHuntBonus::kFeature, "Sack_hunt_bonus"));
    ASSERT_TRUE(dwarves.install(CatchTheDwarfBonus::kFeature, "Bonus_catch_the_dwarf"));
    ASSERT_TRUE(bubbles.install(BubblesCannon::kFeature, "Bubbles_cannon_bonus"));
    ASSERT_TRUE(portal.install(HomeWorldPortalBonus::kFeatureTag, "Home_world_portal"));
    bonustest::FeaturePackage royal;
    ASSERT_TRUE(royal.install(RoyalJackpotBonus::kFeatureTag, "Royal_jackpot_bonus"));
    bonustest::FeaturePackage diving;
    ASSERT_TRUE(diving.install(DivingUnderwaterBonus::kFeature, "Diving_underwater"));
    bonustest::FeaturePackage blocks;
    ASSERT_TRUE(blocks.install(VelloraBlocksBonus::kFeature, "Bonus_vellora_blocks"));
    struct Case {
        int kind;
        // Pictures the building is still expected to decode itself. The size is compared with the
        // rise of the cache's counter, and the last entry with the last picture decoded.
        std::vector<std::string> decodedInPlace;
        const char* machine = nullptr;  // the machine whose package holds the game's art
    };
    // Kinds 16 to 20 and 22 have no row under their own number. The order of the rows matters,
    // because the cache is shared by all cases and is not emptied between them.
    const Case cases[] = {{0, {}},
                          {1, {}},
                          {2, {}},
                          {3, {}},
                          {4, {}},
                          {5, {}},
                          {6, {}},
                          {7, {}},
                          {8, {}, DiamondCutter::kStageTag},
                          {9, {"Others/MoneyCount/bg"}},
                          {10, {}},
                          {11, {}},
                          {12, {}},
                          {13, {}},
                          {14, {}},
                          {21, {}, "candy"},
                          {23, {}, KronosFireBonus::kStageTag},
                          {24, {}},
                          {25, {}},
                          {26, {}},
                          {27, {}},
                          {28, {}},
                          // last: a game's teardown lets go of its pictures, which a second claw would decode
                          {15, {}, "candy"},
                          // the other machines' own games, as the themed chest opens them
                          {15, {}, "dragon"},
                          {15, {}, "egytian"},
                          {15, {}, "haunted"},
                          {15, {}, "ladybug"},
                          {15, {}, "flowers"},
                          {15, {}, "bluestreef"},
                          {15, {}, "pirateslegends"}};
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The package and the current theme are set before the list is asked for and the game is
        // built. The theme is a global and stays set for later rows that name no machine.
        if (c.machine) {
            sidetest::installPackage(c.machine);
            g_sCurrentTheme = c.machine;
        }
        const std::vector<std::string> pictures = BonusFactory::pictures(c.kind);
        // Guards the list itself: if it came back empty, pictures still cached from an earlier
        // case could hide that from the decode count.
        EXPECT_GE(pictures.size(), 5u);
        cache->preloadImages(pictures);
        cache->waitForAsyncLoads();
        advance();
        // Read only after the worker loads have finished and a frame has run, so the difference
        // taken below covers the building of the game and nothing before it.
        const uint64_t before = cache->decodesInPlace();
        // The machine's own game (the themed chest's) comes from its machine's table.
        Bonus* game = c.kind == 15 ? adopt(ThemeBonusTable::create(c.machine)) : open(c.kind);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(cache->decodesInPlace() - before, c.decodedInPlace.size())
            << "the last: " << cache->lastDecodedInPlace();
        if (!c.decodedInPlace.empty()) {
            // A substring search, because the cache reports a longer path while the row holds only
            // the picture's name.
            EXPECT_NE(cache->lastDecodedInPlace().find(c.decodedInPlace.back()), std::string::npos);
        }
        opener.removeGame();
    }
}

// What a game shows later in its play (a stage's art, a result, an animation's frame: here the one each game used
// to decode in a frame of its play) is decoded on the workers as the game opens and held while it lives: a cache
// that lets go of every picture no node shows keeps it in, and lets it go once the game is gone.
TEST_F(BonusFactoryTest, EveryGameHoldsWhatItShowsLaterWhileItLives) {
    struct Case {
        int kind;
        const char* feature;  // the feature package's tag and folder, or the machine's tag
        const char* folder;
        // A function and not a string, because the path has to be looked up after the loop has
        // installed the row's package or set its theme; the table is built before either.
        std::function<std::string()> later;
    };
    // The returned lambdas copy only the pointers, so the names passed in must outlive the table.
    // String literals and the classes' constants do.
    auto feature = [](const char* name, const char* tag) {
        return [name, tag] { return Tools::imageNameByFeatureTag(name, tag); };
    };
    auto app = [](const char* name) { return [name] { return Tools::imageNameForName(name); }; };
    auto machine = [](const char* name) { return [name] { return Tools::imageNameByStage(name); }; };
    // The two middle fields choose the set-up: both null for art in the app itself, tag and folder
    // for a feature package, a tag alone for a machine. A kind listed more than once is opened
    // afresh for each picture.
    const Case cases[] = {
        {0, nullptr, nullptr, app("Others/Bubbles/bubblebig-1")},
        {2, BonusBallLayer::kFeature, "Mega_ball", feature("fireBall", BonusBallLayer::kFeature)},
        {3, nullptr, nullptr, app("Others/BonusVaultScreen/coinbag-25")},
        {4, nullptr, nullptr, app("Others/SpaceGems/asteroids9")},
        {6, nullptr, nullptr, app("Others/CutTheRope/CutTheRope-score")},
        {7, nullptr, nullptr, app("Others/CoinFlow/glass-3")},
        {9, nullptr, nullptr, app("Others/MoneyCount/red-line")},
        {10, TntNuggetsBonus::kFeature, "Bonus_tnt",
         feature("tnt_bonus_detonated_mountain_4", TntNuggetsBonus::kFeature)},
        {11, SackHuntBonus::kFeature, "Sack_hunt_bonus",
         feature("sack_hunt_bonus_gem_wing_right", SackHuntBonus::kFeature)},
        {12, CatchTheDwarfBonus::kFeature, "Bonus_catch_the_dwarf",
         feature("dwarf_6_tap_3", CatchTheDwarfBonus::kFeature)},
        {13, VelloraBlocksBonus::kFeature, "Bonus_vellora_blocks", feature("Block_04", VelloraBlocksBonus::kFeature)},
        {16, "ladybug", nullptr, [] { return Tools::imageBonusNameByStage("continue_btn-1_snailracemain"); }},
        {17, TrickOrTreatTrampoline::kStage, nullptr, machine("item_Trick_Clock")},
        {18, "egytian", nullptr, machine("egypt_match_green_gem")},
        {19, PiratesCannon::kStage, nullptr, machine("nessie")},
        {20, "dragon", nullptr, machine("treasure-box2")},
        {21, "candy", nullptr, [] { return Tools::imageBonusNameByStage("close-clip"); }},
        {21, "candy", nullptr, [] { return Tools::imageBonusNameByStage("vacuum-big"); }},
        {22, "flowers", nullptr, machine("MatchBonus/Match/item_wild")},
        {22, "flowers", nullptr, machine("MatchBonus/ExtraBonus/bad_item1")},
        {22, "flowers", nullptr, machine("MatchBonus/WinScreen/win")},
        {25, BubblesCannon::kFeature, "Bubbles_cannon_bonus",
         feature("bubbles_cannon_title_extra_reward", BubblesCannon::kFeature)},
        {26, HiLoGame::kFeature, "Hilogame", feature("hilogame_particle_glow", HiLoGame::kFeature)},
        {27, DivingUnderwaterBonus::kFeature, "Diving_underwater", feature("boat_4", DivingUnderwaterBonus::kFeature)},
        {8, DiamondCutter::kStageTag, nullptr, machine("diamonds_cutter_diamond_pink2")},
        {8, DiamondCutter::kStageTag, nullptr, machine("diamonds_cutter_sack")},
        {24, RoyalJackpotBonus::kFeatureTag, "Royal_jackpot_bonus",
         feature("royal_jackpot_bonus_game_jackpot_anim_25", RoyalJackpotBonus::kFeatureTag)},
        {24, RoyalJackpotBonus::kFeatureTag, "Royal_jackpot_bonus",
         feature("royal_jackpot_bonus_popup_btn_ok_pressed", RoyalJackpotBonus::kFeatureTag)},
    };
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Declared inside the loop, so each case gets a package object of its own.
        bonustest::FeaturePackage package;
        if (c.folder) {
            ASSERT_TRUE(package.install(c.feature, c.folder));
        } else if (c.feature) {
            sidetest::installPackage(c.feature);
            g_sCurrentTheme = c.feature;
        }
        const std::string later = c.later();
        // Catches a wrong name at once. The last check of the loop wants the picture absent from
        // the cache, which would also hold for a name that was never loaded.
        ASSERT_TRUE(qx::FileUtils::getInstance()->isFileExist(later)) << later;
        ASSERT_NE(open(c.kind), nullptr);
        cache->waitForAsyncLoads();
        advance();
        // The purge is what makes the next check mean something: a picture that was merely loaded
        // and that nobody holds would be dropped here, so one that remains is held by something.
        cache->removeUnusedTextures();
        EXPECT_NE(cache->loadedImage(later), nullptr) << later;
        opener.removeGame();
        // A frame passes after the removal so that references waiting in the autorelease pool are
        // gone before the second purge. A picture still cached after that is held by something
        // that outlives the game.
        advance();
        cache->removeUnusedTextures();
        EXPECT_EQ(cache->loadedImage(later), nullptr) << later;
    }
}

// The claw crane's claw opens again after a catch closed it: the open picture, held with the closed one,
// decodes nothing then, however long the closed one showed.
TEST_F(BonusFactoryTest, TheClawOpensAgainWithoutADecode) {
    sidetest::installPackage("candy");
    g_sCurrentTheme = "candy";
    auto* crane = dynamic_cast<ClawCrane*>(open(21));
    // One assert covers both failures, since dynamic_cast turns a null game into null as well.
    ASSERT_NE(crane, nullptr);
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    cache->waitForAsyncLoads();
    advance();
    // With the claw closed no sprite needs to show the open picture, so the purge that follows
    // would drop it unless the crane itself holds it.
    crane->closeCrane();
    cache->removeUnusedTextures();
    // Taken after the first close and the purge, so only the reopening and the second close are
    // measured; neither may add a decode.
    const uint64_t decoded = cache->decodesInPlace();
    crane->openCrane();
    crane->closeCrane();
    EXPECT_EQ(cache->decodesInPlace(), decoded) << cache->lastDecodedInPlace();
}

class BonusWinLayerTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = runScene();
    }
    qx::Scene* scene = nullptr;
};

// Counts how often the popup reports OK. It derives from Ref because the popup's responder and its
// selector work on that type.
class OkCounter : public qx::Ref {
public:
    int presses = 0;
    void onOk() { ++presses; }
};

TEST_F(BonusWinLayerTest, ShowsTheAmountAndReportsOkOnce) {
    BonusWinLayer* popup = BonusWinLayer::createWithBonusType(BonusWinLayer::kRoyalJackpotBonusKind);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isRoyalLook()) << "the royal look needs its package";
    // The label rounds to a whole number and groups the thousands, so 1234.6 shows as "1,235",
    // while getShownWin() keeps the exact 1234.6.
    popup->setLabel(1234.6);
    ASSERT_NE(popup->getWinLabel(), nullptr);
    EXPECT_EQ(popup->getWinLabel()->getString(), "1,235");
    EXPECT_DOUBLE_EQ(popup->getShownWin(), 1234.6);
    // Lives on the stack, so the popup is taken off the scene at the end of the test, before this
    // object goes out of scope.
    OkCounter counter;
    popup->registerResponder(&counter, callfunc_selector(OkCounter::onOk));
    scene->addChild(popup);
    ASSERT_NE(popup->getOkItem(), nullptr);
    // The button's position is given in its parent's space, so the parent converts it to the world
    // point that tap() needs. It is worked out once, before the first tap, and both taps land on
    // the same spot.
    const qx::Vec2 ok = popup->getOkItem()->getParent()->convertToWorldSpace(popup->getOkItem()->getPosition());
    tap(ok);
    tap(ok);
    EXPECT_EQ(counter.presses, 1);
    EXPECT_EQ(popup->getParent(), scene) << "the popup does not remove itself";
    popup->removeFromParentAndCleanup(true);
}

}  // namespace
