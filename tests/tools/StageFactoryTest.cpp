// The stage factory: which screen every known tag opens, the current theme, the fade, the stage managers it
// attaches and the server-granted free spins it hands to the new machine.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "adventure/AdventureMapEasterLayer.h"
#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "app/GameApplication.h"
#include "base/Director.h"
#include "casino_games/video_poker/VideoPokerLayer.h"
#include "collections/PuzzleExperienceManager.h"
#include "data/AppSettings.h"
#include "events/ValentineBaseStage.h"
#include "events/WorldCupStage.h"
#include "events/christmas/ChristmasBaseStage.h"
#include "events/christmas/ChristmasHomeLayer.h"
#include "features/ProgressiveJackpotManager.h"
#include "features/RainbowJackpotManager.h"
#include "machines/grid/DiagonalReelSquareMachine.h"
#include "machines/grid/MatchAnyMachine.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "machines/hosts/CascadingSymbolStageWithSideExperienceEntryPoints.h"
#include "machines/hosts/CascadingSymbolsStage.h"
#include "machines/hosts/GameBoardStage.h"
#include "machines/hosts/GameBoardWithoutCollectionStage.h"
#include "machines/hosts/HauntedHouseStage.h"
#include "machines/hosts/WeldingSymbolStage.h"
#include "machines/reels/BarStage.h"
#include "machines/reels/BetDependentBarStage.h"
#include "machines/reels/ConstantReelsStage.h"
#include "machines/reels/ExpandingWildsStage.h"
#include "machines/reels/FirefighterStage.h"
#include "machines/reels/GuaranteedWildColumnStage.h"
#include "machines/reels/InstantJackpotStage.h"
#include "machines/reels/ReSpinMachine.h"
#include "machines/reels/RetroStyleSlotMachine.h"
#include "machines/reels/ShuffleStage.h"
#include "machines/reels/SuperFastStage.h"
#include "machines/reels/TallWildsStage.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "stage/BaseStage.h"
#include "support/GameTest.h"
#include "tools/StageFactoryTable.h"
#include "tools/Tools.h"
#include "vip/LoungePackage.h"
#include "vip/VipLounge.h"

namespace {

// The screens of the 179 known tags, as the machine kinds send them.
std::map<std::string, std::string> expectedScreens() {
    // Listed by screen for easy reading and turned round below into tag to screen. A new tag needs
    // an entry here and a change of the 179 that the dispatch test expects.
    const std::map<std::string, std::vector<std::string>> byScreen = {
        {"BaseStage",
         {"alien",
          "aroundworld",
          "bingo",
          "candy",
          "casino",
          "christmas_nights",
          "classic_slot",
          "cleopatra",
          "cleopatras_dream",
          "comic",
          "crafting",
          "custom",
          "diamonds",
          "diner",
          "dino_den",
          "egytian",
          "fairy",
          "farm",
          "forestanimals",
          "frozen_christmas",
          "halloween",
          "irish",
          "jungle",
          "leopards_secret",
          "mafia",
          "magic",
          "monkey",
          "mythology",
          "northpole",
          "panda",
          "peking_opera",
          "pets",
          "pirates",
          "prehistoric",
          "retro",
          "rich",
          "richdogs",
          "rocknroll",
          "scientist",
          "surfing",
          "tournaments",
          "tropical",
          "underwater",
          "vampires",
          "vegas_victory",
          "wildwest"}},
        {"CascadingSymbolsStage",
         {"alien_spinvasion",
          "atlantis",
          "australia",
          "aztec",
          "baseball",
          "birds",
          "bluestreef",
          "cabaret",
          "classroom",
          "desert_night",
          "dogs",
          "electric",
          "enchanted_india",
          "epic_zeus",
          "everest",
          "fishbowl",
          "fishing",
          "flowers",
          "football",
          "four_seasons",
          "goblins",
          "golf",
          "hidden_forest",
          "howlingwolves",
          "jungle_adventure",
          "kitties",
          "kronos_mystery",
          "lostinca",
          "lucky_ladies",
          "luxury_cruise",
          "monster_trucks",
          "mysterymanor",
          "pirateslegends",
          "primal_age",
          "pyramid_princess",
          "robinson_crusoe",
          "spy",
          "super_heroes",
          "themepark",
          "tiger",
          "winning_spell",
          "witch"}},
        {"BaseStageWithSideExperienceEntryPoints",
         {"christmas2016", "dxball", "latino", "luxurious_ladies", "mad_scatter", "medusa", "mermaids_tale", "scrabble",
          "spin_of_fortune", "sushi_machine", "underwater_mystery", "winner"}},
        {"CascadingSymbolStageWithSideExperienceEntryPoints",
         {"arcade", "cavemen", "chess", "elemental", "jungle_fever", "lady_claus", "mushroom_story", "tesla_coil",
          "tiger_blizzard_2", "valor_and_glory", "wolfpack"}},
        {"TallWildsStage",
         {"divinebattle", "dragon", "gladiator", "glamorous_70", "mermaid", "new_orleans", "richaliens", "royal_garden",
          "ski_style", "tsars_wealth", "valhalla"}},
        {"BetDependentBarStage",
         {"cats", "zombie", "auction", "jolly_easter", "golden_totem", "spooky_treats", "football_fever",
          "floating_islands", "ultras_fantastic"}},
        {"ConstantReelsStage",
         {"four_pandas", "lucky_leprechauns", "mighty_zeus", "phoenix_synergy", "purple_magic",
          "romance_of_three_kingdoms", "space_adventures", "three_dragons"}},
        {"WeldingSymbolStage", {"Africa", "American", "medieval", "reel_sweet", "treasure"}},
        {"GuaranteedWildColumnStage", {"arabian", "circus", "french", "saintpatrick"}},
        {"ReSpinMachine", {"christmas_star", "double_dragon", "street_racer", "wonderland"}},
        {"ExpandingWildsStage", {"japan", "ladybug", "texas"}},
        {"MatchAnyMachine", {"casino_match", "christmas_2015_match", "dragon_match"}},
        {"AdventureMapLayer", {"adventure_halloween", "adventure_space", "adventure_world"}},
        {"SuperFastStage", {"aviator", "heroes"}},
        {"AdventureMapEasterLayer", {"adventure_easter"}},
        {"BarStage", {"german"}},
        {"ChristmasBaseStage", {"christmas"}},
        {"ChristmasWorkShopCascadingStage", {"christmas_2014"}},
        {"DiagonalReelSquareMachine", {"gears_of_fortune"}},
        {"FirefighterStage", {"firefighter"}},
        {"GameBoardStage", {"easter"}},
        {"GameBoardWithoutCollectionStage", {"golden_bat"}},
        {"HauntedHouseStage", {"haunted"}},
        {"InstantJackpotStage", {"neon_stars"}},
        {"RetroStyleSlotMachine", {"red_yellow_blue"}},
        {"ShuffleStage", {"fairytale"}},
        {"ValentineBaseStage", {"valentine"}},
        {"VideoPokerLayer", {"video_poker"}},
        {"VipLounge", {"vip_lounge"}},
        {"WorldCupStage", {"goaltime"}},
    };
    std::map<std::string, std::string> screens;
    for (const auto& entry : byScreen) {
        // A tag listed under two screens would keep only the later one in the map's order. The
        // total would then fall short of 179, which the dispatch test checks.
        for (const std::string& tag : entry.second) screens[tag] = entry.first;
    }
    return screens;
}

}  // namespace

// Runs the factory against the real shared objects: the director, the key-value store and the
// challenge manager. Each test starts with a running scene, "casino" as the current theme and no
// active challenge, and opens screens either through openAndFinish() or by calling Tools directly
// when it must look before the fade has played.
class StageFactoryTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        runScene();
        g_sCurrentTheme = "casino";
        // A challenge left active would change what the factory does: a challenge's machine gets
        // neither the puzzle nor the admin free spins.
        AdventureModeChallengeManager::sharedManager()->clearActiveChallenge();
    }

    void TearDown() override {
        // The shared manager outlives the test: the run a challenge opened ends, and the world map is current.
        AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
        // The run is stopped first, while the manager still knows its challenge, and only then is
        // the challenge cleared.
        manager->stopActiveChallenge();
        manager->clearActiveChallenge();
        // Opening an adventure map makes its tag the current map, so a test that opened one would
        // otherwise pass that map on to the next test. The progress is loaded again only if the
        // map did change.
        if (manager->getCurrentActiveMap() != AdventureModeChallengeManager::kDefaultMap) {
            manager->loadProgressForCurrentMap(AdventureModeChallengeManager::kDefaultMap);
        }
        qxtest::GameTest::TearDown();
    }

    // Opens the tag and plays the fade to its end; returns the scene that is then running.
    qx::Scene* openAndFinish(const std::string& tag) {
        // The request alone does not switch scenes. The single frame after it lets the director
        // take up the fade as the running scene, so the fade can be examined before it has played.
        Tools::trasitToStage(tag);
        advance();
        auto* fade = dynamic_cast<qx::TransitionFade*>(qx::Director::getInstance()->getRunningScene());
        EXPECT_NE(fade, nullptr) << tag << ": the new screen comes in behind a fade";
        // The failure is already recorded by the expectation above. Returning the running scene
        // spares the caller a null pointer.
        if (!fade) return qx::Director::getInstance()->getRunningScene();
        EXPECT_FLOAT_EQ(fade->getDuration(), 0.4f);
        EXPECT_EQ(fade->getFadeColor(), qx::Color3B::BLACK);
        // The incoming scene is fetched while the fade is still running, because the fade gives
        // way to it when it ends. Half a second is enough for the 0.4 s fade, after which the
        // incoming scene itself must be the running one.
        qx::Scene* scene = fade->getInScene();
        advanceSeconds(0.5);
        EXPECT_EQ(qx::Director::getInstance()->getRunningScene(), scene) << tag;
        return scene;
    }

    // The package's pictures, drawn as placeholders, and the lounge's own package on the device: the lounge
    // is not opened without its home button.
    static void usePackagePictures() {
        // Must be called before the screen is opened, because the pictures are looked up while it
        // is being built. It replaces the search paths and does not add to them.
        qx::FileUtils::getInstance()->setSearchPaths({"Images/Big", "Fonts/Big"});
        qx::FileUtils::getInstance()->setPlaceholderMode(true);
        viptest::installLoungePackage();
    }

    // Looks at the scene's direct children only and returns the first reel stage. Null is a normal
    // answer: the tests use it to show that a screen has no reels.
    static BaseStage* stageIn(qx::Scene* scene) {
        for (qx::Node* child : scene->getChildren()) {
            if (auto* stage = dynamic_cast<BaseStage*>(child)) return stage;
        }
        return nullptr;
    }

    // Writes the grant as the JSON text the game reads back. The tags form one comma-separated
    // list, such as "dragon,casino", and are inserted without escaping, so they must not contain
    // quotes. The bet is written with six decimals, 2000.000000 for 2000.
    void storeAdminFreeSpins(const std::string& tags, int freeSpins, double bet) {
        qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
        store->setStringForKey("admin_free_spins", "{\"message\":\"Enjoy\",\"themetags\":\"" + tags +
                                                       "\",\"free_spins\":" + std::to_string(freeSpins) +
                                                       ",\"bet\":" + std::to_string(bet) + ",\"is_vip\":false}");
        store->flush();
    }

    // Returns the raw text, so a test can tell an untouched grant from one that was rewritten, and
    // not merely from one that was removed.
    static std::string storedAdminFreeSpins() {
        return qx::KeyValueStore::getInstance()->getStringForKey("admin_free_spins", "");
    }

private:
};

TEST_F(StageFactoryTest, EveryKnownTagDispatchesToItsScreen) {
    const std::map<std::string, std::string> expected = expectedScreens();
    const std::vector<std::string>& known = StageFactoryTable::getKnownTags();
    ASSERT_EQ(known.size(), 179u);
    // A set drops duplicates, so an equal size proves that the 179 tags are distinct.
    ASSERT_EQ(std::set<std::string>(known.begin(), known.end()).size(), 179u) << "no tag twice";
    ASSERT_EQ(expected.size(), 179u);
    // Both sides hold 179 distinct tags, so finding each known tag in the catalogue also proves
    // that the catalogue holds no tag the factory does not know. Only the table is asked here; no
    // screen is opened.
    for (const std::string& tag : known) {
        // This has to be an ASSERT: expected.at() below would throw for a tag that is missing.
        ASSERT_TRUE(expected.count(tag)) << tag << " is accepted but has no screen in the catalogue";
        EXPECT_TRUE(StageFactoryTable::isKnownTag(tag));
        EXPECT_EQ(StageFactoryTable::screenForTheme(tag).className, expected.at(tag)) << tag;
    }
    // Tags match exactly: a capital letter or a trailing space makes a tag unknown, and nothing is
    // trimmed or folded to lower case.
    EXPECT_FALSE(StageFactoryTable::isKnownTag("Casino"));
    EXPECT_FALSE(StageFactoryTable::isKnownTag("casino "));
    EXPECT_FALSE(StageFactoryTable::isKnownTag(""));
}

TEST_F(StageFactoryTest, ScreensWithoutReelsAreNotReelStages) {
    for (const char* tag :
         {"gears_of_fortune", "casino_match", "video_poker", "vip_lounge", "adventure_world", "adventure_easter"}) {
        EXPECT_FALSE(StageFactoryTable::screenForTheme(tag).reelStage) << tag;
    }
    // The flag belongs to the table's entry, not to what first appears: "christmas_2014" counts as
    // a reel stage although opening it shows the Christmas home, which has no reels.
    for (const char* tag : {"casino", "birds", "german", "cats", "easter", "firefighter", "christmas_2014"}) {
        EXPECT_TRUE(StageFactoryTable::screenForTheme(tag).reelStage) << tag;
    }
}

TEST_F(StageFactoryTest, ManagerExceptionsAndBetDependentBars) {
    const std::vector<std::string> exceptions = {"vip_lounge",
                                                 "tesla_coil",
                                                 "video_poker",
                                                 "tournaments",
                                                 "mighty_zeus",
                                                 "four_pandas",
                                                 "dragon_match",
                                                 "casino_match",
                                                 "purple_magic",
                                                 "three_dragons",
                                                 "christmas_2014",
                                                 "mushroom_story",
                                                 "adventure_world",
                                                 "adventure_space",
                                                 "phoenix_synergy",
                                                 "valor_and_glory",
                                                 "tiger_blizzard_2",
                                                 "space_adventures",
                                                 "gears_of_fortune",
                                                 "lucky_leprechauns",
                                                 "adventure_halloween",
                                                 "christmas_2015_match",
                                                 "romance_of_three_kingdoms"};
    // The equal count and the membership checks work together. The count alone would accept a
    // wrong tag in place of a right one, and the membership checks alone would miss an additional
    // exception.
    size_t count = 0;
    for (const std::string& tag : StageFactoryTable::getKnownTags()) {
        if (StageFactoryTable::isManagerException(tag)) ++count;
    }
    EXPECT_EQ(count, exceptions.size());
    for (const std::string& tag : exceptions) EXPECT_TRUE(StageFactoryTable::isManagerException(tag)) << tag;
    // The other three adventure maps are exceptions and the Easter map is not, so the rule cannot
    // be reduced to a test for the "adventure_" prefix.
    EXPECT_FALSE(StageFactoryTable::isManagerException("adventure_easter"));
    // "german" opens the plain BarStage, so it must not be taken for a bar that depends on the
    // bet.
    EXPECT_FALSE(StageFactoryTable::isBetDependentBarMachine("german"));
    EXPECT_TRUE(StageFactoryTable::isBetDependentBarMachine("ultras_fantastic"));
}

// The screens that open as a class of their own, each with the test of its class.
static const std::map<std::string, std::function<bool(BaseStage*)>>& ownStages() {
    // Built on the first call and shared afterwards. The screens absent from it are the plain
    // BaseStage and those that OneTagOfEveryScreenOpens checks by hand before it comes to this
    // table. A cast also accepts derived classes, so an entry proves "this class or one built on
    // it".
    static const std::map<std::string, std::function<bool(BaseStage*)>> kStages = {
        {"RetroStyleSlotMachine", [](BaseStage* s) { return dynamic_cast<RetroStyleSlotMachine*>(s) != nullptr; }},
        {"ReSpinMachine", [](BaseStage* s) { return dynamic_cast<ReSpinMachine*>(s) != nullptr; }},
        {"TallWildsStage", [](BaseStage* s) { return dynamic_cast<TallWildsStage*>(s) != nullptr; }},
        {"GuaranteedWildColumnStage",
         [](BaseStage* s) { return dynamic_cast<GuaranteedWildColumnStage*>(s) != nullptr; }},
        {"ExpandingWildsStage", [](BaseStage* s) { return dynamic_cast<ExpandingWildsStage*>(s) != nullptr; }},
        {"BarStage",
         [](BaseStage* s) {
             // The second cast is needed because the first would also accept a bet-dependent bar
             // that is derived from BarStage, and "german" must not open as one.
             return dynamic_cast<BarStage*>(s) != nullptr && dynamic_cast<BetDependentBarStage*>(s) == nullptr;
         }},
        {"BetDependentBarStage", [](BaseStage* s) { return dynamic_cast<BetDependentBarStage*>(s) != nullptr; }},
        {"ConstantReelsStage", [](BaseStage* s) { return dynamic_cast<ConstantReelsStage*>(s) != nullptr; }},
        {"CascadingSymbolsStage", [](BaseStage* s) { return dynamic_cast<CascadingSymbolsStage*>(s) != nullptr; }},
        {"WeldingSymbolStage", [](BaseStage* s) { return dynamic_cast<WeldingSymbolStage*>(s) != nullptr; }},
        {"SuperFastStage", [](BaseStage* s) { return dynamic_cast<SuperFastStage*>(s) != nullptr; }},
        {"InstantJackpotStage", [](BaseStage* s) { return dynamic_cast<InstantJackpotStage*>(s) != nullptr; }},
        {"ShuffleStage", [](BaseStage* s) { return dynamic_cast<ShuffleStage*>(s) != nullptr; }},
        {"FirefighterStage", [](BaseStage* s) { return dynamic_cast<FirefighterStage*>(s) != nullptr; }},
        {"HauntedHouseStage", [](BaseStage* s) { return dynamic_cast<HauntedHouseStage*>(s) != nullptr; }},
        {"ChristmasBaseStage", [](BaseStage* s) { return dynamic_cast<ChristmasBaseStage*>(s) != nullptr; }},
        {"WorldCupStage", [](BaseStage* s) { return dynamic_cast<WorldCupStage*>(s) != nullptr; }},
        {"ValentineBaseStage", [](BaseStage* s) { return dynamic_cast<ValentineBaseStage*>(s) != nullptr; }},
        {"BaseStageWithSideExperienceEntryPoints",
         [](BaseStage* s) { return dynamic_cast<BaseStageWithSideExperienceEntryPoints*>(s) != nullptr; }},
        {"GameBoardWithoutCollectionStage",
         [](BaseStage* s) { return dynamic_cast<GameBoardWithoutCollectionStage*>(s) != nullptr; }},
        {"GameBoardStage", [](BaseStage* s) { return dynamic_cast<GameBoardStage*>(s) != nullptr; }},
        {"CascadingSymbolStageWithSideExperienceEntryPoints",
         [](BaseStage* s) { return dynamic_cast<CascadingSymbolStageWithSideExperienceEntryPoints*>(s) != nullptr; }},
    };
    return kStages;
}

// One tag of every screen: the tag becomes the current theme, the screen is shown after the fade, and a
// screen whose class is still to come stands in as the plain stage and says which class it stands for.
TEST_F(StageFactoryTest, OneTagOfEveryScreenOpens) {
    std::map<std::string, std::string> oneTagPerScreen;
    // emplace() keeps the first tag it meets for a screen, and the tags come in sorted order.
    // BaseStage is therefore represented by "alien" and ConstantReelsStage by "four_pandas".
    // Capitals sort before small letters, so WeldingSymbolStage gets "Africa".
    for (const auto& entry : expectedScreens()) oneTagPerScreen.emplace(entry.second, entry.first);
    // One entry for each screen in the catalogue. A new screen changes this number and needs
    // either an entry in ownStages() or a branch of its own below.
    ASSERT_EQ(oneTagPerScreen.size(), 30u);
    usePackagePictures();
    for (const auto& entry : oneTagPerScreen) {
        const std::string& screen = entry.first;
        const std::string& tag = entry.second;
        SCOPED_TRACE(tag + " -> " + screen);
        const size_t standIns = logCount("opens the plain stage until");
        qx::Scene* scene = openAndFinish(tag);
        EXPECT_EQ(g_sCurrentTheme, tag);
        if (screen == "VipLounge") {
            // The lounge is a screen of its own, without reels.
            EXPECT_NE(VipLounge::Instance(), nullptr);
            // The parent check ties the shared instance to the scene just opened, so a lounge left
            // from elsewhere would not pass.
            EXPECT_EQ(VipLounge::Instance()->getParent(), scene);
            EXPECT_EQ(stageIn(scene), nullptr);
            EXPECT_EQ(logCount("opens the plain stage until"), standIns);
            continue;
        }
        if (screen == "AdventureMapLayer" || screen == "AdventureMapEasterLayer") {
            // A map is a screen of its own, without reels, and its tag becomes the challenges' current map.
            ASSERT_EQ(scene->getChildrenCount(), 1u);
            // The cast to the common map class accepts both kinds of map. The comparison of two
            // booleans below then works both ways: the Easter tag must give the Easter map and the
            // other tag must not.
            auto* map = dynamic_cast<AdventureMapLayer*>(scene->getChildren()[0]);
            ASSERT_NE(map, nullptr);
            EXPECT_EQ(screen == "AdventureMapEasterLayer", dynamic_cast<AdventureMapEasterLayer*>(map) != nullptr);
            EXPECT_EQ(map->getMapTag(), tag);
            EXPECT_EQ(AdventureModeChallengeManager::sharedManager()->getCurrentActiveMap(), tag);
            EXPECT_EQ(stageIn(scene), nullptr);
            EXPECT_EQ(logCount("opens the plain stage until"), standIns);
            continue;
        }
        if (screen == "MatchAnyMachine") {
            // The match-any machine is a screen of its own, without reels.
            ASSERT_EQ(scene->getChildrenCount(), 1u);
            // The only child must be the very object the shared accessor returns, not merely some
            // object of the same class.
            EXPECT_EQ(scene->getChildren()[0], MatchAnyMachine::Instance());
            EXPECT_NE(MatchAnyMachine::Instance(), nullptr);
            EXPECT_EQ(stageIn(scene), nullptr);
            EXPECT_EQ(logCount("opens the plain stage until"), standIns);
            continue;
        }
        if (screen == "VideoPokerLayer") {
            // Video poker is a table of its own, without reels.
            ASSERT_EQ(scene->getChildrenCount(), 1u);
            EXPECT_EQ(scene->getChildren()[0], VideoPokerLayer::Instance());
            EXPECT_NE(VideoPokerLayer::Instance(), nullptr);
            EXPECT_EQ(stageIn(scene), nullptr);
            EXPECT_EQ(logCount("opens the plain stage until"), standIns);
            continue;
        }
        if (screen == "DiagonalReelSquareMachine" || screen == "ChristmasWorkShopCascadingStage") {
            // The diagonal machine is a screen of its own, without a stage's reels; the workshop is opened from
            // the Christmas home, which the factory opens.
            ASSERT_EQ(scene->getChildrenCount(), 1u);
            qx::Node* shown = scene->getChildren()[0];
            // The two tags share the same checks and differ only in the class expected: the
            // machine itself for one, and the home that leads to the workshop for the other.
            EXPECT_TRUE(screen == "DiagonalReelSquareMachine"
                            ? dynamic_cast<DiagonalReelSquareMachine*>(shown) != nullptr
                            : dynamic_cast<ChristmasHomeLayer*>(shown) != nullptr);
            EXPECT_EQ(stageIn(scene), nullptr);
            EXPECT_EQ(logCount("opens the plain stage until"), standIns);
            continue;
        }
        // From here on the screen has to be a reel stage, found among the scene's children,
        // carrying the tag it was opened with and registered as the one open machine.
        BaseStage* stage = stageIn(scene);
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->getThemeTag(), tag);
        EXPECT_EQ(BaseStage::Instance(), stage);
        const auto own = ownStages().find(screen);
        if (own != ownStages().end()) {
            EXPECT_TRUE(own->second(stage)) << "opens as its own class";
            EXPECT_EQ(logCount("opens the plain stage until"), standIns);
        } else if (screen == "BaseStage") {
            EXPECT_EQ(logCount("opens the plain stage until"), standIns);
        } else {
            EXPECT_TRUE(logged(tag + " opens the plain stage until " + screen + " exists"));
        }
    }
}

TEST_F(StageFactoryTest, UnknownTagReopensTheCurrentTheme) {
    // The current theme is first moved away from the fixture's "casino". Otherwise reopening it
    // for "Casino" would look the same as a match that ignores case.
    openAndFinish("haunted");
    qx::Scene* scene = openAndFinish("Casino");
    EXPECT_TRUE(logged("onStage: theme selected is not indexed"));
    EXPECT_EQ(g_sCurrentTheme, "haunted");
    ASSERT_NE(stageIn(scene), nullptr);
    EXPECT_EQ(stageIn(scene)->getThemeTag(), "haunted");
    // The tag alone would also be right on a plain stage, so the class is checked as well: the
    // fallback goes through the same dispatch as a normal opening.
    EXPECT_NE(dynamic_cast<HauntedHouseStage*>(stageIn(scene)), nullptr) << "the current theme's own class";
}

// The lounge without its package is not built: the screen that stays up keeps its page, which the lounge
// named while it was being built.
TEST_F(StageFactoryTest, AScreenThatIsNotBuiltLeavesThePageUp) {
    // The scene and the page are noted beforehand because the failed opening must leave both as
    // they were. This test does not call usePackagePictures(), so the lounge's package is not
    // installed.
    qx::Scene* running = qx::Director::getInstance()->getRunningScene();
    g_nPageState = 1;
    Tools::trasitToStage("vip_lounge");
    // openAndFinish() would be wrong here because no fade is expected. Half a second is as long as
    // it waits for a normal fade, so a late switch of scene would show.
    advanceSeconds(0.5);
    EXPECT_TRUE(logged("Tools::trasitToStage - vip_lounge: no scene could be built"));
    EXPECT_EQ(qx::Director::getInstance()->getRunningScene(), running);
    EXPECT_EQ(g_nPageState, 1);
}

TEST_F(StageFactoryTest, VipLoungeOpensOnItsFirstPage) {
    usePackagePictures();
    // A page other than the first is stored so that the reset to 0 can be seen. The fallback of -1
    // in the next check tells a stored 0 from a missing entry.
    qx::KeyValueStore::getInstance()->setIntegerForKey("LastVIPPageVisited", 3);
    qx::Scene* scene = openAndFinish("vip_lounge");
    EXPECT_EQ(qx::KeyValueStore::getInstance()->getIntegerForKey("LastVIPPageVisited", -1), 0);
    ASSERT_NE(VipLounge::Instance(), nullptr);
    EXPECT_EQ(VipLounge::Instance()->getParent(), scene);
    EXPECT_EQ(g_nPageState, VipLounge::kPageState);
}

TEST_F(StageFactoryTest, FeatureManagersAttachToTheirMachines) {
    ProgressiveJackpotManager* progressive = ProgressiveJackpotManager::sharedManager();
    RainbowJackpotManager* rainbow = RainbowJackpotManager::sharedManager();
    // The managers are shared and may already have counted registrations, so the checks compare
    // with the count at the start and not with fixed numbers.
    const int progressiveBefore = progressive->getRegistrationCount();
    const int rainbowBefore = rainbow->getRegistrationCount();

    openAndFinish("birds");
    EXPECT_EQ(progressive->getRegistrationCount(), progressiveBefore + 1);
    EXPECT_EQ(progressive->getRegisteredTheme(), "birds");
    EXPECT_TRUE(progressive->isRegistered());

    // One opening answers two questions: the rainbow manager counts one more, and the progressive
    // manager stays at the count that "birds" left.
    openAndFinish("cleopatras_dream");
    EXPECT_EQ(rainbow->getRegistrationCount(), rainbowBefore + 1);
    EXPECT_EQ(progressive->getRegistrationCount(), progressiveBefore + 1) << "not a progressive machine";

    // A machine that belongs to neither feature must leave both counts alone.
    openAndFinish("casino");
    EXPECT_EQ(progressive->getRegistrationCount(), progressiveBefore + 1);
    EXPECT_EQ(rainbow->getRegistrationCount(), rainbowBefore + 1);
}

TEST_F(StageFactoryTest, PuzzleIsNotAttachedDuringAChallenge) {
    // The feature's package on the device: the puzzle attaches only with its art.
    viptest::installPackage("Images/Big/Feature/Puzzle_experience",
                            qx::FileUtils::getInstance()->getWritablePath() + "featureAssets" +
                                Tools::getDeviceSuffix() + "/puzzle_experience/" +
                                AppSettings::getRequiredVersionOfFeatureAssets("puzzle_experience") + "/");
    PuzzleExperienceManager* puzzle = PuzzleExperienceManager::sharedManager();
    // Taken after the package is installed and before the first opening, so the ladybug machine
    // accounts for exactly one registration.
    const int before = puzzle->getRegistrationCount();
    openAndFinish("ladybug");
    EXPECT_EQ(puzzle->getRegistrationCount(), before + 1);

    // "texas" opens the same kind of screen as "ladybug", an ExpandingWildsStage, but is entered
    // here through a challenge. The count must stay where the ladybug machine left it.
    AdventureModeChallenge* challenge = AdventureModeChallenge::create("challenge-1", "texas");
    EXPECT_TRUE(Tools::openChallenge(challenge));
    advanceSeconds(0.5);
    EXPECT_EQ(g_sCurrentTheme, "texas");
    EXPECT_TRUE(g_isInChallenge);
    // The manager is in its opening state only while the machine is being entered. Once the fade
    // has played that state must be over, while g_isInChallenge stays set for the run.
    EXPECT_FALSE(AdventureModeChallengeManager::sharedManager()->isCurrentlyOpeningChallenge());
    EXPECT_EQ(puzzle->getRegistrationCount(), before + 1);
    EXPECT_FALSE(Tools::openChallenge(nullptr));
}

TEST_F(StageFactoryTest, AdminFreeSpinsGoToTheNewMachineAndStartAfterTwoSeconds) {
    // A level-up on the way shows as a tooltip, so no popup waits for a touch between the free spins.
    AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
    // The machine is the second name in the list, so the grant is found only if the list is split
    // at the comma.
    storeAdminFreeSpins("dragon,casino", 10, 2000.0);
    // Called directly instead of through openAndFinish(), because the stage is built inside this
    // call and the grant has to be seen before any time has passed. Playing the fade first would
    // use up part of the two-second wait.
    Tools::trasitToStage("casino");
    BaseStage* stage = BaseStage::Instance();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->getThemeTag(), "casino");
    EXPECT_EQ(stage->getFreeSpinsLeft(), 10);
    EXPECT_FLOAT_EQ(stage->getBet(), 2000.f);
    EXPECT_TRUE(stage->isShowingAdminFreeSpins());
    // The buttons stay off so that the player cannot start a spin of their own during the wait.
    EXPECT_FALSE(stage->areButtonsEnabled());
    EXPECT_EQ(storedAdminFreeSpins(), "") << "used up";
    EXPECT_EQ(AppSettings::getAdminFreeSpins(), nullptr);

    // The checks enclose the start: nothing at 1.9 s, and exactly one free spin at 2.1 s.
    advanceSeconds(1.9);
    EXPECT_EQ(stage->getFreeSpinsStarted(), 0);
    advanceSeconds(0.2);
    EXPECT_EQ(stage->getFreeSpinsStarted(), 1);
    // Long enough for the first free spin to end and start another without a touch. The exact
    // number depends on how long a spin lasts, so only lower and upper bounds are checked.
    advanceSeconds(5.0);
    EXPECT_GE(stage->getFreeSpinsStarted(), 2) << "each free spin starts the next when it ends";
    EXPECT_LT(stage->getFreeSpinsLeft(), 10);
}

// A grant that cannot be used must neither be lost nor get in the way: the stored text stays the
// same, the machine gets no free spins and the player can spin at once.
TEST_F(StageFactoryTest, AdminFreeSpinsThatGrantNothingStayStored) {
    struct Case {
        const char* name;
        const char* tags;
        int freeSpins;
        double bet;
        const char* open;
    };
    const Case cases[] = {
        {"no free spins", "casino", 0, 5000.0, "casino"},
        {"no bet", "casino", 10, 0.0, "casino"},
        {"a bet the coin table lacks", "casino", 10, 5000.0, "casino"},
        {"another machine", "dragon", 10, 5000.0, "casino"},
        {"screen without reels", "gears_of_fortune", 10, 5000.0, "gears_of_fortune"},
        {"not a slot machine", "tournaments", 10, 5000.0, "tournaments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeAdminFreeSpins(c.tags, c.freeSpins, c.bet);
        // Noted after storing and compared as a whole after the opening, so even a rewrite with
        // the same meaning would be noticed.
        const std::string stored = storedAdminFreeSpins();
        // A first visit of a machine that bets gems or black diamonds explains its bet first, the buttons off.
        AppSettings::setDidSeeBetWithGemWinCoinsPopupForStage(c.open, true);
        // Both notes are marked as seen for the machine about to be opened. Otherwise the buttons
        // could be off for a reason that has nothing to do with the grant, and the last check
        // would fail.
        AppSettings::setDidSeeBetWithBlackDiamondsWinCoinsPopupForStage(c.open, true);
        qx::Scene* scene = openAndFinish(c.open);
        EXPECT_EQ(storedAdminFreeSpins(), stored);
        // This machine is not a BaseStage, so stageIn() would return null. It is checked through
        // its own counters instead.
        if (AppSettings::isDiagonalReelSquareMachine(c.open)) {
            // A grid machine of its own: no admin free spins either, and the player may spin.
            ASSERT_EQ(scene->getChildrenCount(), 1u);
            auto* machine = dynamic_cast<DiagonalReelSquareMachine*>(scene->getChildren()[0]);
            ASSERT_NE(machine, nullptr);
            EXPECT_EQ(machine->getFreeSpinsRemaining(), 0);
            EXPECT_TRUE(machine->isTouchEnabledForPlay());
            continue;
        }
        // "tournaments" comes this way too: the table opens it as a plain BaseStage, although it
        // is not treated as a slot machine when the grant is handed out.
        BaseStage* stage = stageIn(scene);
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->getFreeSpinsLeft(), 0);
        EXPECT_TRUE(stage->areButtonsEnabled());
    }
}

TEST_F(StageFactoryTest, ChallengeMachineGetsNoAdminFreeSpins) {
    storeAdminFreeSpins("casino", 10, 5000.0);
    AdventureModeChallenge* challenge = AdventureModeChallenge::create("challenge-2", "casino");
    ASSERT_TRUE(Tools::openChallenge(challenge));
    // The challenge's machine is already built when openChallenge() returns, so it can be examined
    // without playing a frame.
    BaseStage* stage = BaseStage::Instance();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->getFreeSpinsLeft(), 0);
    // The grant is still stored after the challenge's machine has opened.
    EXPECT_NE(storedAdminFreeSpins(), "");
}

TEST_F(StageFactoryTest, OpenStageRecordsTheEntryAndOpensTheMachine) {
    // An enterable machine: open by level and its package on the device.
    struct LevelGuard {
        // The level is global. The guard copies it when it is constructed, before the test changes
        // it, and puts it back on every way out, including the early return of a failed ASSERT.
        int saved = g_nLevel;
        ~LevelGuard() { g_nLevel = saved; }
    } level;
    g_nLevel = 220;
    // The empty folder is enough for the machine to count as downloaded; no file has to be in it.
    std::filesystem::create_directories(Tools::getAssetsPathByStage("dragon"));
    // Checks the precondition by itself, so that a refused entry is not mistaken for a fault in
    // openStage().
    ASSERT_TRUE(Tools::canEnterTheme("dragon"));
    Tools::openStage("dragon", nullptr);
    EXPECT_TRUE(logged("user clicked open theme: dragon"));
    EXPECT_EQ(g_sCurrentTheme, "dragon");
    const std::string history = qx::KeyValueStore::getInstance()->getStringForKey("StagesEntryHistory", "");
    // The quotes are part of the search, so a longer tag that ends the same way, such as
    // "double_dragon", would not match.
    EXPECT_NE(history.find("\"dragon\""), std::string::npos) << history;

    // Lets the director take up the switch to "dragon" first. Otherwise that switch would still be
    // pending and the check below could not tell whether the empty tag had caused one.
    advance();
    Tools::openStage("", nullptr);
    EXPECT_FALSE(qx::Director::getInstance()->isSceneSwitchPending());
    // An empty tag adds nothing to the history either; the text is the same as after the first
    // opening.
    EXPECT_EQ(qx::KeyValueStore::getInstance()->getStringForKey("StagesEntryHistory", ""), history);
}

// A freed stage is no longer the open machine: nothing can reach it through Instance().
TEST_F(StageFactoryTest, FreedStageIsNoLongerTheInstance) {
    qx::Scene* first = openAndFinish("casino");
    BaseStage* old = stageIn(first);
    ASSERT_EQ(BaseStage::Instance(), old);
    // Creating a stage is enough to make it the instance; it does not have to be in a scene. It
    // takes the place of the machine that is still on screen.
    BaseStage* loose = BaseStage::create();
    loose->retain();
    EXPECT_EQ(BaseStage::Instance(), loose);
    // This gives back only the reference taken above. The one held by the autorelease pool goes
    // when the next frame is played, so the stage is freed during advance() and not here.
    loose->release();
    advance();
    // The accessor does not return to the older stage, although that one is still in the running
    // scene. After the newest stage is freed it gives null until another is created.
    EXPECT_EQ(BaseStage::Instance(), nullptr);
}
