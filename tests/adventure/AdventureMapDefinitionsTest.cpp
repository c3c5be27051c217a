// The package's challenge definitions of the four adventure maps, read as the game reads them: whole maps of
// chapters of seven stages with a bronze, a silver and a gold challenge each, identities unique over every
// map, targets a player can reach, the world map's first stage on "retro" and its dragon eggs in the lair's
// chapter, and a machine that opens behind every challenge.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "adventure/AdventureModeBonusScoreChallenge.h"
#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeCollection.h"
#include "adventure/AdventureModeChapter.h"
#include "adventure/AdventureModeEventCountChallenge.h"
#include "adventure/AdventureModeFindItemChallenge.h"
#include "adventure/AdventureModeStage.h"
#include "adventure/AdventureModeSymbolCountChallenge.h"
#include "base/Director.h"
#include "bonus/common/Bonus.h"
#include "bonus/common/BonusFactory.h"
#include "collections/Collections.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "stage/BaseStage.h"
#include "support/GameTest.h"
#include "tools/StageFactoryTable.h"
#include "tools/Tools.h"

namespace {

constexpr int kStagesPerChapter = 7;
// The symbol index of a name the machines do not have.
constexpr int kUnknownSymbol = 17;
// The coin bets of a machine.
constexpr int kCoinBets = 20;
// The least time a timed spin count leaves for each spin, its reels and its win shows.
constexpr int kSecondsPerTimedSpin = 6;
// The chapter of the world map's dragon lair, and so of its eggs.
constexpr int kDragonLairChapter = 7;

const struct MapCase {
    const char* tag;
    int chapters;
} kMaps[] = {
    {"adventure_world", 9},
    {"adventure_easter", 1},
    {"adventure_halloween", 3},
    {"adventure_space", 3},
};

// The bonus names the maps' bonus-score challenges play, with the bonus game's number.
const std::map<std::string, int> kBonusNumbers = {
    {"BONUS_WHEEL", 1},
    {"BONUS_BALL", 2},
    {"BONUS_VAULT", 3},
    {"BONUS_GEM", 4},
    {"BONUS_MONEY", 5},
    {"BONUS_CUTTHEROPE", 6},
    {"BONUS_COINFLOW", 7},
    {"BONUS_MONEY_COUNT", 9},
    {"BONUS_TNT", 10},
    {"BONUS_SACK_HUNT", 11},
    {"BONUS_WISHING_WELL", 14},
    {"BONUS_HILO", 26},
    {"BONUS_DIVING_UNDERWATER", 27},
    {"BONUS_HOME_WORLD_PORTAL", 28},
};

using ChallengeVisit =
    std::function<void(const AdventureModeChapter*, const AdventureModeStage*, const AdventureModeChallenge*)>;

class AdventureMapDefinitionsTest : public qxtest::GameTest {
protected:
    // The map as the manager reads it (autoreleased).
    AdventureModeChallengeCollection* read(const std::string& tag) {
        AdventureModeChallengeCollection* collection = AdventureModeChallengeCollection::create();
        EXPECT_NE(collection, nullptr);
        if (collection) collection->parseChallengeDefinitionsFileForMap(tag);
        return collection;
    }

    // Every challenge of the map, in chapter, stage and challenge order.
    static void forEachChallenge(const AdventureModeChallengeCollection* collection, const ChallengeVisit& visit) {
        for (int c = 0; c < collection->getNumOfChapters(); ++c) {
            const AdventureModeChapter* chapter = collection->getChapterFromChapterIndex(c);
            if (!chapter) continue;
            for (qx::Ref* stageRef : *chapter->getStages()) {
                auto* stage = static_cast<AdventureModeStage*>(stageRef);
                for (qx::Ref* challenge : *stage->getChallenges()) {
                    visit(chapter, stage, static_cast<AdventureModeChallenge*>(challenge));
                }
            }
        }
    }
};

TEST_F(AdventureMapDefinitionsTest, EveryMapReadsWholeWithABronzeSilverAndGoldChallengePerStage) {
    for (const MapCase& map : kMaps) {
        SCOPED_TRACE(map.tag);
        AdventureModeChallengeCollection* collection = read(map.tag);
        ASSERT_NE(collection, nullptr);
        EXPECT_FALSE(logged("Challenge definitions parsing failed"));
        EXPECT_FALSE(logged("is not supported!"));
        EXPECT_FALSE(logged("is duplicate"));
        ASSERT_EQ(collection->getNumOfChapters(), map.chapters);
        ASSERT_EQ(collection->getNumOfStages(), map.chapters * kStagesPerChapter);
        EXPECT_EQ(collection->getChapterUnlockInfo(0), AdventureModeMedals{}) << "the first chapter is open";
        for (int c = 0; c < map.chapters; ++c) {
            SCOPED_TRACE("chapter " + std::to_string(c));
            const AdventureModeChapter* chapter = collection->getChapterFromChapterIndex(c);
            ASSERT_NE(chapter, nullptr);
            EXPECT_FALSE(chapter->getChapterTitle().empty());
            const AdventureModeMedals required = chapter->getUnlockInfo();
            EXPECT_LE(required.bronze, kStagesPerChapter) << "the previous chapter can earn what this one asks";
            EXPECT_LE(required.silver, required.bronze);
            EXPECT_LE(required.gold, required.silver);
            ASSERT_EQ(chapter->getNumOfStages(), kStagesPerChapter);
            for (int s = 0; s < kStagesPerChapter; ++s) {
                const int global = c * kStagesPerChapter + s;
                const AdventureModeStage* stage = chapter->getStageAtIndex(s);
                ASSERT_NE(stage, nullptr);
                EXPECT_EQ(stage->getStageIndex(), global) << "stages run on without gaps";
                EXPECT_EQ(collection->getStageFromGlobalStageIndex(global), stage);
                ASSERT_EQ(stage->getNumOfChallenges(), 3) << "stage " << global;
                const std::string theme = stage->getChallengeAtIndex(0)->getThemeTag();
                for (int i = 0; i < 3; ++i) {
                    const AdventureModeChallenge* challenge = stage->getChallengeAtIndex(i);
                    EXPECT_EQ(challenge->getMark(), i) << "bronze, silver, gold in order, stage " << global;
                    EXPECT_EQ(challenge->getChapterIndex(), c);
                    EXPECT_EQ(challenge->getThemeTag(), theme) << "one machine per stage, stage " << global;
                    EXPECT_FALSE(challenge->getObjectiveDescription().empty());
                }
            }
        }
    }
}

// What each kind asks is something a machine can give: a known event or symbol, a bonus the manager can
// open, a positive target, a clock for the timed ones and a minimum bet inside the machine's table.
TEST_F(AdventureMapDefinitionsTest, EveryChallengeAsksForWhatItsMachineCanGive) {
    for (const MapCase& map : kMaps) {
        SCOPED_TRACE(map.tag);
        AdventureModeChallengeCollection* collection = read(map.tag);
        ASSERT_NE(collection, nullptr);
        forEachChallenge(collection, [](const AdventureModeChapter*, const AdventureModeStage*,
                                        const AdventureModeChallenge* challenge) {
            SCOPED_TRACE(challenge->getUUID());
            EXPECT_EQ(challenge->getTimeLimited(), challenge->getTimeLimitInSeconds() > 0);
            EXPECT_GE(challenge->getMinBetIndex(), 0);
            EXPECT_LT(challenge->getMinBetIndex(), kCoinBets);
            switch (challenge->getChallengeType()) {
                case AdventureModeChallengeTypeEventCount: {
                    auto* events = static_cast<const AdventureModeEventCountChallenge*>(challenge);
                    EXPECT_NE(events->getEventType(), AdventureModeChallengeEventTypeNone);
                    EXPECT_GT(events->getTargetEventCount(), 0);
                    if (challenge->getTimeLimited() &&
                        events->getEventType() == AdventureModeChallengeEventTypeSpinEnded) {
                        EXPECT_GE(challenge->getTimeLimitInSeconds(),
                                  kSecondsPerTimedSpin * events->getTargetEventCount())
                            << "the clock leaves time for every spin and its wins";
                    }
                    break;
                }
                case AdventureModeChallengeTypeSymbolCount: {
                    auto* symbols = static_cast<const AdventureModeSymbolCountChallenge*>(challenge);
                    EXPECT_NE(symbols->getSymbol(), kUnknownSymbol);
                    EXPECT_GT(symbols->getTargetSymbolCount(), 0);
                    break;
                }
                case AdventureModeChallengeTypeBonusScore: {
                    auto* bonus = static_cast<const AdventureModeBonusScoreChallenge*>(challenge);
                    const auto number = kBonusNumbers.find(bonus->getBonusGameTag());
                    EXPECT_NE(number, kBonusNumbers.end()) << bonus->getBonusGameTag() << " is not a bonus name";
                    EXPECT_GT(bonus->getScoreToBeat(), 0);
                    break;
                }
                case AdventureModeChallengeTypeFindItem: {
                    auto* find = static_cast<const AdventureModeFindItemChallenge*>(challenge);
                    EXPECT_GT(find->getItemsFound()->count(), 0u);
                    EXPECT_GT(find->getCollectionItemAppearanceOdds(), 0);
                    break;
                }
                default:
                    ADD_FAILURE() << "kind " << challenge->getChallengeType();
            }
        });
    }
}

TEST_F(AdventureMapDefinitionsTest, EveryChallengeHasItsOwnIdentityOverTheFourMaps) {
    std::map<std::string, std::string> mapOfUUID;
    for (const MapCase& map : kMaps) {
        AdventureModeChallengeCollection* collection = read(map.tag);
        ASSERT_NE(collection, nullptr);
        forEachChallenge(collection, [&](const AdventureModeChapter*, const AdventureModeStage*,
                                         const AdventureModeChallenge* challenge) {
            EXPECT_FALSE(challenge->getUUID().empty()) << map.tag;
            EXPECT_EQ(collection->getChallengeByUUID(challenge->getUUID()), challenge);
            const auto placed = mapOfUUID.emplace(challenge->getUUID(), map.tag);
            EXPECT_TRUE(placed.second) << challenge->getUUID() << " is in " << placed.first->second << " and "
                                       << map.tag;
        });
    }
}

// Every kind is played on the world map; its first stage is on "retro", and the seven find-item challenges
// of the dragon lair's chapter hide the seven eggs of the collection, one each, and no other chapter hides any.
TEST_F(AdventureMapDefinitionsTest, TheWorldMapHasEveryKindAndTheSevenEggsInTheLairsChapter) {
    AdventureModeChallengeCollection* world = read("adventure_world");
    ASSERT_NE(world, nullptr);
    std::set<int> kinds;
    std::multiset<std::string> eggs;
    forEachChallenge(world, [&](const AdventureModeChapter* chapter, const AdventureModeStage*,
                                const AdventureModeChallenge* challenge) {
        kinds.insert(challenge->getChallengeType());
        if (challenge->getChallengeType() != AdventureModeChallengeTypeFindItem) return;
        EXPECT_EQ(chapter->getChapterIndex(), kDragonLairChapter) << challenge->getUUID();
        auto* find = static_cast<const AdventureModeFindItemChallenge*>(challenge);
        EXPECT_EQ(find->getCollectionTag(), "dragonEggsCollection");
        for (const std::string& key : find->getItemsFound()->keys()) eggs.insert(key);
    });
    EXPECT_EQ(kinds, (std::set<int>{AdventureModeChallengeTypeEventCount, AdventureModeChallengeTypeBonusScore,
                                    AdventureModeChallengeTypeSymbolCount, AdventureModeChallengeTypeFindItem}));
    const std::vector<std::string> catalogue = Collections::getCollectionItemsList("dragonEggsCollection");
    ASSERT_EQ(catalogue.size(), 7u);
    EXPECT_EQ(eggs, std::multiset<std::string>(catalogue.begin(), catalogue.end()));
    const AdventureModeStage* first = world->getStageFromGlobalStageIndex(0);
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < first->getNumOfChallenges(); ++i) {
        EXPECT_EQ(first->getChallengeAtIndex(i)->getThemeTag(), "retro");
    }
}

// A bonus-score challenge opens its bonus game alone, without a machine: every one the names above give does.
TEST_F(AdventureMapDefinitionsTest, EveryBonusOfTheMapsOpensWithoutAMachine) {
    runScene();
    for (const auto& bonus : kBonusNumbers) {
        SCOPED_TRACE(bonus.first);
        EXPECT_NE(BonusFactory::GenerateBonus(bonus.second, nullptr), nullptr);
    }
}

// Every machine a challenge names is a reel machine of this build: the factory opens it as itself, not as a
// stand-in for a screen still to come.
TEST_F(AdventureMapDefinitionsTest, EveryChallengesMachineOpens) {
    std::set<std::string> machines;
    for (const MapCase& map : kMaps) {
        AdventureModeChallengeCollection* collection = read(map.tag);
        ASSERT_NE(collection, nullptr);
        forEachChallenge(collection,
                         [&](const AdventureModeChapter*, const AdventureModeStage*,
                             const AdventureModeChallenge* challenge) { machines.insert(challenge->getThemeTag()); });
    }
    ASSERT_FALSE(machines.empty());
    runScene();
    for (const std::string& tag : machines) {
        SCOPED_TRACE(tag);
        ASSERT_TRUE(StageFactoryTable::isKnownTag(tag));
        const StageScreen& screen = StageFactoryTable::screenForTheme(tag);
        EXPECT_TRUE(screen.reelStage) << screen.className;
        Tools::trasitToStage(tag);
        advance();
        auto* fade = dynamic_cast<qx::TransitionFade*>(qx::Director::getInstance()->getRunningScene());
        ASSERT_NE(fade, nullptr);
        const qx::Scene* shown = fade->getInScene();
        advanceSeconds(0.5);
        ASSERT_EQ(qx::Director::getInstance()->getRunningScene(), shown);
        BaseStage* stage = BaseStage::Instance();
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->getThemeTag(), tag);
        const qx::Node* top = stage;
        while (top->getParent()) top = top->getParent();
        EXPECT_EQ(top, shown) << "the new machine is the screen shown";
    }
}

}  // namespace
