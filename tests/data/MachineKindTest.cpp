// The machine-kind predicates: the size of every tag set and spot values (a machine missing from its set
// opens as the wrong kind), exact and case-sensitive matching, and the tags that are no slot machine.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/GameConstants.h"
#include "data/MachineKindTable.h"
#include "support/EngineTest.h"

namespace {

class MachineKindTest : public qxtest::EngineTest {};

TEST_F(MachineKindTest, EveryKindHoldsItsMachines) {
    struct KindCase {
        const char* name;
        std::function<bool(const std::string&)> predicate;
        MachineKind kind;
        size_t size;
        std::vector<std::string> members;
    };
    const std::vector<KindCase> cases = {
        {"guaranteed wilds",
         AppSettings::isGuaranteedWilds,
         MachineKind::GuaranteedWilds,
         4,
         {"arabian", "saintpatrick"}},
        {"lounge entry", AppSettings::isVIPLounge, MachineKind::VipLoungeEntry, 1, {"vip_lounge"}},
        {"expanding wilds", AppSettings::isExpandingWilds, MachineKind::ExpandingWilds, 3, {"japan", "texas"}},
        {"tall wilds", AppSettings::isTallWilds, MachineKind::TallWilds, 11, {"glamorous_70", "valhalla"}},
        {"cascading",
         AppSettings::isCascadingReels,
         MachineKind::CascadingReels,
         42,
         {"alien_spinvasion", "bluestreef", "kitties", "pyramid_princess", "witch"}},
        {"constant reels",
         AppSettings::isConstantReelsStage,
         MachineKind::ConstantReels,
         8,
         {"romance_of_three_kingdoms", "three_dragons"}},
        {"cascading with side experiences",
         AppSettings::isCascadingWithSideExperiencesMachine,
         MachineKind::CascadingWithSideExperiences,
         11,
         {"arcade", "tiger_blizzard_2", "wolfpack"}},
        {"spin with side experiences",
         AppSettings::isSpinWithSideExperiencesMachine,
         MachineKind::SpinWithSideExperiences,
         12,
         {"christmas2016", "mermaids_tale", "winner"}},
        {"exploding reels", AppSettings::isExplodingReels, MachineKind::ExplodingReels, 5, {"Africa", "American"}},
        {"super fast", AppSettings::isSuperFastTheme, MachineKind::SuperFast, 2, {"aviator", "heroes"}},
        {"shuffle", AppSettings::isShuffleStage, MachineKind::Shuffle, 1, {"fairytale"}},
        {"match any", AppSettings::isMatchAnyStage, MachineKind::MatchAny, 3, {"christmas_2015_match"}},
        {"diagonal",
         AppSettings::isDiagonalReelSquareMachine,
         MachineKind::DiagonalReelSquare,
         1,
         {"gears_of_fortune"}},
        {"retro reels", AppSettings::isRetroStyleMachineReels, MachineKind::RetroStyleReels, 1, {"red_yellow_blue"}},
        {"re-spin", AppSettings::isReSpinStage, MachineKind::ReSpin, 4, {"christmas_star", "wonderland"}},
        {"instant jackpot", AppSettings::isInstantJackpotMachine, MachineKind::InstantJackpot, 1, {"neon_stars"}},
        {"adventure map",
         AppSettings::isAdventureMap,
         MachineKind::AdventureMap,
         4,
         {"adventure_world", "adventure_halloween"}},
        {"video poker", AppSettings::isVideoPoker, MachineKind::VideoPoker, 1, {"video_poker"}},
        {"haunted house", AppSettings::isHauntedHouseMachine, MachineKind::HauntedHouse, 1, {"haunted"}},
        {"christmas", AppSettings::isChristmasMachine, MachineKind::Christmas, 1, {"christmas_2014"}},
        {"bar", AppSettings::isBarMachine, MachineKind::Bar, 10, {"football_fever", "zombie"}},
    };
    for (const KindCase& c : cases) {
        EXPECT_EQ(MachineKindTable::tagsOfKind(c.kind).size(), c.size) << c.name;
        for (const std::string& tag : c.members) EXPECT_TRUE(c.predicate(tag)) << c.name << " " << tag;
        for (const std::string& tag : MachineKindTable::tagsOfKind(c.kind)) {
            EXPECT_TRUE(c.predicate(tag)) << c.name << " " << tag;
        }
        for (const char* other : {"", "casino", "StageTagNotAvailable"}) {
            EXPECT_FALSE(c.predicate(other)) << c.name << " '" << other << "'";
        }
    }
}

TEST_F(MachineKindTest, TagsMatchWholeAndCaseSensitive) {
    EXPECT_FALSE(AppSettings::isExplodingReels("africa"));
    EXPECT_FALSE(AppSettings::isExplodingReels("Africa "));
    EXPECT_FALSE(AppSettings::isVIPLounge("kitties")) << "a lounge machine is not the lounge's entry";
    EXPECT_TRUE(AppSettings::isVipLoungeTheme("kitties"));
    EXPECT_FALSE(AppSettings::isAllWaysTheme("casino"));
    EXPECT_FALSE(AppSettings::isShuffleStage("fairytale2"));
}

TEST_F(MachineKindTest, OnlyTheElevenNonSlotTagsAreNoMachine) {
    EXPECT_EQ(MachineKindTable::tagsOfKind(MachineKind::NotASlot).size(), 11u);
    int notMachines = 0;
    for (const std::string& tag : GameConstants::getStageTags()) notMachines += !AppSettings::isMachine(tag);
    // "tournaments" and three of the adventure maps are not in the lobby list.
    EXPECT_EQ(notMachines, 7);
    for (const char* tag : {"tournaments", "video_poker", "dragon_match", "adventure_space"}) {
        EXPECT_FALSE(AppSettings::isMachine(tag)) << tag;
    }
    for (const char* tag : {"", "casino", "kitties", "no_such_machine"})
        EXPECT_TRUE(AppSettings::isMachine(tag)) << tag;
}

}  // namespace
