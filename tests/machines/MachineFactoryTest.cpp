// The factory's screen of each machine with a class of its own: the class name the catalogue lists for the
// tag, and the scene its builder makes holds one stage of that class (a lobby tap opens nothing else).

#include <gtest/gtest.h>

#include <string>

#include "events/ValentineBaseStage.h"
#include "events/WorldCupStage.h"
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
#include "stage/StageFixture.h"
#include "tools/StageFactoryTable.h"

namespace {

// The check goes through dynamic_cast, so it holds for the class itself and for anything derived
// from it, and a null node gives false. Each instantiation is an ordinary function, so its address
// fits the function pointers of a case row whatever stage class it tests.
template <typename Stage>
bool isA(qx::Node* node) {
    return dynamic_cast<Stage*>(node) != nullptr;
}

// One row is an aggregate: a row with three values leaves the last pointer at its nullptr default,
// so only a row that needs the exclusion has to name a fourth. The text pointers refer to string
// literals, which live for the whole run.
struct FactoryCase {
    // The same text serves as lookup key, current theme, builder argument and test name suffix, so
    // it has to be right for all four uses.
    const char* tag;
    // This is compared as text with the catalogue's entry, apart from the cast on the built node.
    // A row can therefore fail on a wrong listing while the builder is right, or the other way
    // round.
    const char* className;
    // A function pointer hides the stage type, which lets rows for unrelated classes share one
    // array and one test body.
    bool (*builtClass)(qx::Node*);
    // A class the built stage must not be (the plain bar machine is no bet-dependent one); nullptr: none.
    bool (*notClass)(qx::Node*) = nullptr;
};

// WithParamInterface adds only the parameter access. The testing::Test base that TEST_P requires
// comes in through StageFixture; TestWithParam here would bring in a second one.
class MachineFactoryTest : public stagetest::StageFixture, public ::testing::WithParamInterface<FactoryCase> {};

// Runs once for each row of both tables. It first compares the listed name, then makes the scene
// for real and inspects its single child, so the listing and the builder are held to the same row.
TEST_P(MachineFactoryTest, TheTagsScreenBuildsOneStageOfItsClass) {
    const FactoryCase& c = GetParam();
    const StageScreen& screen = StageFactoryTable::screenForTheme(c.tag);
    // STREQ compares the characters, not the two pointers. As an EXPECT it lets the test go on, so
    // a wrong name and a wrong built class are both reported in one run.
    EXPECT_STREQ(screen.className, c.className);
    // Set before the build, so that code reading the current theme during construction finds the
    // same tag that the builder gets as its argument.
    g_sCurrentTheme = c.tag;
    qx::Scene* built = screen.build(c.tag);
    // An ASSERT, because the next lines dereference the scene; a null one ends this case here
    // instead of crashing the whole run.
    ASSERT_NE(built, nullptr);
    // Exactly one child is demanded, and the same check guards the index 0 below: an empty scene
    // stops here before its first child is read.
    ASSERT_EQ(built->getChildrenCount(), 1u);
    qx::Node* stage = built->getChildren()[0];
    EXPECT_TRUE(c.builtClass(stage));
    // Needed where a subclass would pass the first check too. For "german" the cast to BarStage
    // alone could not tell a plain bar stage from a type derived from it, so the row also rules
    // out BetDependentBarStage.
    if (c.notClass) {
        EXPECT_FALSE(c.notClass(stage));
    }
}

// Each row becomes a test of its own, so one broken tag does not hide the others. Several tags may
// share a class, but a tag may stand only once in the table because it names the test. The row for
// "dragon", for example, runs as
// Machines/MachineFactoryTest.TheTagsScreenBuildsOneStageOfItsClass/dragon.
const FactoryCase kMachines[] = {
    {"fairytale", "ShuffleStage", isA<ShuffleStage>},
    {"reel_sweet", "WeldingSymbolStage", isA<WeldingSymbolStage>},
    {"Africa", "WeldingSymbolStage", isA<WeldingSymbolStage>},
    {"American", "WeldingSymbolStage", isA<WeldingSymbolStage>},
    {"medieval", "WeldingSymbolStage", isA<WeldingSymbolStage>},
    {"treasure", "WeldingSymbolStage", isA<WeldingSymbolStage>},
    {"firefighter", "FirefighterStage", isA<FirefighterStage>},
    {"golden_bat", "GameBoardWithoutCollectionStage", isA<GameBoardWithoutCollectionStage>},
    {"easter", "GameBoardStage", isA<GameBoardStage>},
    {"mighty_zeus", "ConstantReelsStage", isA<ConstantReelsStage>},
    {"four_pandas", "ConstantReelsStage", isA<ConstantReelsStage>},
    {"purple_magic", "ConstantReelsStage", isA<ConstantReelsStage>},
    {"space_adventures", "ConstantReelsStage", isA<ConstantReelsStage>},
    {"romance_of_three_kingdoms", "ConstantReelsStage", isA<ConstantReelsStage>},
    {"lucky_leprechauns", "ConstantReelsStage", isA<ConstantReelsStage>},
    {"three_dragons", "ConstantReelsStage", isA<ConstantReelsStage>},
    {"phoenix_synergy", "ConstantReelsStage", isA<ConstantReelsStage>},
    {"ladybug", "ExpandingWildsStage", isA<ExpandingWildsStage>},
    {"japan", "ExpandingWildsStage", isA<ExpandingWildsStage>},
    {"texas", "ExpandingWildsStage", isA<ExpandingWildsStage>},
    {"dragon", "TallWildsStage", isA<TallWildsStage>},
    {"mermaid", "TallWildsStage", isA<TallWildsStage>},
    {"valhalla", "TallWildsStage", isA<TallWildsStage>},
    {"gladiator", "TallWildsStage", isA<TallWildsStage>},
    {"ski_style", "TallWildsStage", isA<TallWildsStage>},
    {"richaliens", "TallWildsStage", isA<TallWildsStage>},
    {"new_orleans", "TallWildsStage", isA<TallWildsStage>},
    {"divinebattle", "TallWildsStage", isA<TallWildsStage>},
    {"glamorous_70", "TallWildsStage", isA<TallWildsStage>},
    {"royal_garden", "TallWildsStage", isA<TallWildsStage>},
    {"tsars_wealth", "TallWildsStage", isA<TallWildsStage>},
    {"circus", "GuaranteedWildColumnStage", isA<GuaranteedWildColumnStage>},
    {"french", "GuaranteedWildColumnStage", isA<GuaranteedWildColumnStage>},
    {"arabian", "GuaranteedWildColumnStage", isA<GuaranteedWildColumnStage>},
    {"saintpatrick", "GuaranteedWildColumnStage", isA<GuaranteedWildColumnStage>},
    {"haunted", "HauntedHouseStage", isA<HauntedHouseStage>},
    {"wonderland", "ReSpinMachine", isA<ReSpinMachine>},
    {"street_racer", "ReSpinMachine", isA<ReSpinMachine>},
    {"double_dragon", "ReSpinMachine", isA<ReSpinMachine>},
    {"christmas_star", "ReSpinMachine", isA<ReSpinMachine>},
    {"atlantis", "CascadingSymbolsStage", isA<CascadingSymbolsStage>},
    {"lostinca", "CascadingSymbolsStage", isA<CascadingSymbolsStage>},
    {"dogs", "CascadingSymbolsStage", isA<CascadingSymbolsStage>},
    {"german", "BarStage", isA<BarStage>, isA<BetDependentBarStage>},
    {"cats", "BetDependentBarStage", isA<BetDependentBarStage>},
    {"auction", "BetDependentBarStage", isA<BetDependentBarStage>},
    {"zombie", "BetDependentBarStage", isA<BetDependentBarStage>},
    {"jolly_easter", "BetDependentBarStage", isA<BetDependentBarStage>},
    {"golden_totem", "BetDependentBarStage", isA<BetDependentBarStage>},
    {"spooky_treats", "BetDependentBarStage", isA<BetDependentBarStage>},
    {"football_fever", "BetDependentBarStage", isA<BetDependentBarStage>},
    {"floating_islands", "BetDependentBarStage", isA<BetDependentBarStage>},
    {"ultras_fantastic", "BetDependentBarStage", isA<BetDependentBarStage>},
    {"heroes", "SuperFastStage", isA<SuperFastStage>},
    {"aviator", "SuperFastStage", isA<SuperFastStage>},
    {"neon_stars", "InstantJackpotStage", isA<InstantJackpotStage>},
    {"red_yellow_blue", "RetroStyleSlotMachine", isA<RetroStyleSlotMachine>},
    {"goaltime", "WorldCupStage", isA<WorldCupStage>},
    {"valentine", "ValentineBaseStage", isA<ValentineBaseStage>},
};

// The hosts of side experiences: the plain one and the cascading one.
const FactoryCase kHosts[] = {
    {"winner", "BaseStageWithSideExperienceEntryPoints", isA<BaseStageWithSideExperienceEntryPoints>},
    {"dxball", "BaseStageWithSideExperienceEntryPoints", isA<BaseStageWithSideExperienceEntryPoints>},
    {"medusa", "BaseStageWithSideExperienceEntryPoints", isA<BaseStageWithSideExperienceEntryPoints>},
    {"latino", "BaseStageWithSideExperienceEntryPoints", isA<BaseStageWithSideExperienceEntryPoints>},
    {"scrabble", "BaseStageWithSideExperienceEntryPoints", isA<BaseStageWithSideExperienceEntryPoints>},
    {"mad_scatter", "BaseStageWithSideExperienceEntryPoints", isA<BaseStageWithSideExperienceEntryPoints>},
    {"mermaids_tale", "BaseStageWithSideExperienceEntryPoints", isA<BaseStageWithSideExperienceEntryPoints>},
    {"sushi_machine", "BaseStageWithSideExperienceEntryPoints", isA<BaseStageWithSideExperienceEntryPoints>},
    {"christmas2016", "BaseStageWithSideExperienceEntryPoints", isA<BaseStageWithSideExperienceEntryPoints>},
    {"spin_of_fortune", "BaseStageWithSideExperienceEntryPoints", isA<BaseStageWithSideExperienceEntryPoints>},
    {"luxurious_ladies", "BaseStageWithSideExperienceEntryPoints", isA<BaseStageWithSideExperienceEntryPoints>},
    {"underwater_mystery", "BaseStageWithSideExperienceEntryPoints", isA<BaseStageWithSideExperienceEntryPoints>},
    {"elemental", "CascadingSymbolStageWithSideExperienceEntryPoints",
     isA<CascadingSymbolStageWithSideExperienceEntryPoints>},
    {"mushroom_story", "CascadingSymbolStageWithSideExperienceEntryPoints",
     isA<CascadingSymbolStageWithSideExperienceEntryPoints>},
    {"tiger_blizzard_2", "CascadingSymbolStageWithSideExperienceEntryPoints",
     isA<CascadingSymbolStageWithSideExperienceEntryPoints>},
    {"cavemen", "CascadingSymbolStageWithSideExperienceEntryPoints",
     isA<CascadingSymbolStageWithSideExperienceEntryPoints>},
    {"wolfpack", "CascadingSymbolStageWithSideExperienceEntryPoints",
     isA<CascadingSymbolStageWithSideExperienceEntryPoints>},
    {"jungle_fever", "CascadingSymbolStageWithSideExperienceEntryPoints",
     isA<CascadingSymbolStageWithSideExperienceEntryPoints>},
    {"arcade", "CascadingSymbolStageWithSideExperienceEntryPoints",
     isA<CascadingSymbolStageWithSideExperienceEntryPoints>},
    {"lady_claus", "CascadingSymbolStageWithSideExperienceEntryPoints",
     isA<CascadingSymbolStageWithSideExperienceEntryPoints>},
    {"valor_and_glory", "CascadingSymbolStageWithSideExperienceEntryPoints",
     isA<CascadingSymbolStageWithSideExperienceEntryPoints>},
    {"tesla_coil", "CascadingSymbolStageWithSideExperienceEntryPoints",
     isA<CascadingSymbolStageWithSideExperienceEntryPoints>},
    {"chess", "CascadingSymbolStageWithSideExperienceEntryPoints",
     isA<CascadingSymbolStageWithSideExperienceEntryPoints>},
};

// GoogleTest calls this for each row and puts the result after the slash, in place of a bare
// index. It accepts only letters, digits and underscores, without repeats inside one
// instantiation, so a tag with a space or a hyphen could not be used unchanged.
std::string tagName(const ::testing::TestParamInfo<FactoryCase>& info) {
    return info.param.tag;
}

// ValuesIn takes the whole array, so a new row needs no change here.
INSTANTIATE_TEST_SUITE_P(Machines, MachineFactoryTest, ::testing::ValuesIn(kMachines), tagName);
INSTANTIATE_TEST_SUITE_P(SideExperienceHosts, MachineFactoryTest, ::testing::ValuesIn(kHosts), tagName);

}  // namespace
