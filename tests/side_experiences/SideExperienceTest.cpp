// The side-experience base and the kinds the hosts register before their mechanics exist: the base answers no
// at every point and to every theme and attaches to nothing; each kind serves exactly its themes, answers no
// at every point, stays on its host's layer while registered and leaves it when unregistered.

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "nodes/Layer.h"
#include "side_experiences/BombExperienceLayer.h"
#include "side_experiences/CascadeBarExperience.h"
#include "side_experiences/ChallengeSideExperience.h"
#include "side_experiences/DxballSideExperience.h"
#include "side_experiences/ExpandingWildsSideExperience.h"
#include "side_experiences/GambleFormSideExperience.h"
#include "side_experiences/MigratingTallWildsSideExperience.h"
#include "side_experiences/MultiStepCentralStickyWildSideExperience.h"
#include "side_experiences/RotatingTimedSymbolCollectionSideExperience.h"
#include "side_experiences/RotatingWheelSideExperience.h"
#include "side_experiences/ScatterReTriggerSideExperience.h"
#include "side_experiences/ScrabbleSideExperience.h"
#include "side_experiences/SideExperience.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

// Stands in for a machine that waits on a side experience: `calls` counts the completion
// callbacks, so a zero after a notification shows that no target was reached.
class Host : public qx::Layer {
public:
    static Host* create() { return qx::createWith(new (std::nothrow) Host()); }
    void onDone() { ++calls; }
    int calls = 0;
};

// The base itself, made as a kind would make it.
class Bare : public SideExperience {
public:
    static Bare* create() { return qx::createWith(new (std::nothrow) Bare()); }
    using SideExperience::notifyTarget;
};

// Kept by hand in enumerator order, so the position of an entry is its value, such as
// `ENTRY_POINT_SPIN_STARTED` at 5. An entry point added to the enum has to be added here too, or
// the loops below never ask about it.
const SIDE_EXPERIENCE_ENTRY_POINTS kPoints[] = {
    ENTRY_POINT_MATCH_POST_EXPLOSIONS, ENTRY_POINT_CASCADING_SPIN_STARTED,  ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED,
    ENTRY_POINT_CASCADE_END,           ENTRY_POINT_ALL_CASCADES_END,        ENTRY_POINT_SPIN_STARTED,
    ENTRY_POINT_PRE_SPIN_STOPPED,      ENTRY_POINT_PRE_LINE_WIN_CALCULATED,
};

// Adds nothing to `GameTest`; it only gives these cases a suite name of their own.
class SideExperienceTest : public qxtest::GameTest {};

TEST_F(SideExperienceTest, TheBaseAnswersNoAndAttachesToNothing) {
    // Pins the values by the first, sixth and last point. A new enumerator placed before
    // `ENTRY_POINT_SPIN_STARTED` would push it to 6 and fail here.
    EXPECT_EQ(ENTRY_POINT_MATCH_POST_EXPLOSIONS, 0);
    EXPECT_EQ(ENTRY_POINT_SPIN_STARTED, 5);
    EXPECT_EQ(ENTRY_POINT_PRE_LINE_WIN_CALCULATED, 7);
    // "casino_match" and "mad_scatter" belong to kinds tested below, yet the base still refuses
    // them. The function is static, so a kind hides it rather than overriding it, and a call
    // through the base's name gets the base's answer.
    for (const char* tag : {"", "casino", "mad_scatter", "medusa", "casino_match"}) {
        EXPECT_FALSE(SideExperience::doesSideExperienceAppearsOnTheme(tag)) << tag;
    }
    Bare* bare = Bare::create();
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->isRunInSimulationMode());
    for (SIDE_EXPERIENCE_ENTRY_POINTS point : kPoints) EXPECT_FALSE(bare->shouldFireNow(point)) << point;
    EXPECT_FALSE(bare->shouldApplyLineWinFactor());
    // 1 is the neutral factor: multiplying a line win by it changes nothing, which agrees with the
    // refusal to apply one.
    EXPECT_FLOAT_EQ(bare->getLineWinFactor(), 1.f);
    Host* host = Host::create();
    // Host and selector are both real here, so the nulls read back next show that the base drops
    // what it is given, not that it was given nothing.
    bare->registerSideExperience(host, callfunc_selector(Host::onDone));
    EXPECT_EQ(bare->getTarget(), nullptr);
    EXPECT_EQ(bare->getSelector(), nullptr);
    EXPECT_EQ(bare->getParent(), nullptr);
    // With no target stored, notifying has to return quietly; a call through the null target or
    // selector would crash instead of leaving the count at 0.
    bare->notifyTarget();
    EXPECT_EQ(host->calls, 0);
    bare->setRunInSimulationMode(true);
    EXPECT_TRUE(bare->isRunInSimulationMode());
}

TEST_F(SideExperienceTest, EachKindServesItsThemesAndAnswersNoUntilItsMechanicsCome) {
    // One row for each kind. The theme check is static and fits a plain function pointer. The
    // `create` functions return different types, so `make` is a `std::function`, which converts
    // the result of each lambda to the base pointer.
    struct Kind {
        const char* name;
        bool (*appears)(const std::string&);
        std::function<SideExperience*()> make;
        std::vector<const char*> themes;
    };
    // Themes are not exclusive: the last two rows both serve "casino_match", so a machine can have
    // more than one side experience. A new kind is covered by all the checks below once it has a
    // row here.
    const Kind kinds[] = {
        {"ExpandingWilds",
         ExpandingWildsSideExperience::doesSideExperienceAppearsOnTheme,
         [] { return ExpandingWildsSideExperience::create(); },
         {"latino", "mad_scatter", "christmas2016"}},
        {"MultiStepCentralStickyWild",
         MultiStepCentralStickyWildSideExperience::doesSideExperienceAppearsOnTheme,
         [] { return MultiStepCentralStickyWildSideExperience::create(); },
         {"underwater_mystery"}},
        {"RotatingWheel",
         RotatingWheelSideExperience::doesSideExperienceAppearsOnTheme,
         [] { return RotatingWheelSideExperience::create(); },
         {"spin_of_fortune"}},
        {"Challenge",
         ChallengeSideExperience::doesSideExperienceAppearsOnTheme,
         [] { return ChallengeSideExperience::create(); },
         {"mermaids_tale"}},
        {"Scrabble",
         ScrabbleSideExperience::doesSideExperienceAppearsOnTheme,
         [] { return ScrabbleSideExperience::create(); },
         {"scrabble"}},
        {"GambleForm",
         GambleFormSideExperience::doesSideExperienceAppearsOnTheme,
         [] { return GambleFormSideExperience::create(); },
         {"winner"}},
        {"RotatingTimedSymbolCollection",
         RotatingTimedSymbolCollectionSideExperience::doesSideExperienceAppearsOnTheme,
         [] { return RotatingTimedSymbolCollectionSideExperience::create(); },
         {"sushi_machine"}},
        {"Dxball",
         DxballSideExperience::doesSideExperienceAppearsOnTheme,
         [] { return DxballSideExperience::create(); },
         {"dxball"}},
        {"MigratingTallWilds",
         MigratingTallWildsSideExperience::doesSideExperienceAppearsOnTheme,
         [] { return MigratingTallWildsSideExperience::create(); },
         {"luxurious_ladies"}},
        {"BombExperienceLayer",
         BombExperienceLayer::doesSideExperienceAppearsOnTheme,
         [] { return BombExperienceLayer::create(); },
         {"casino_match"}},
        {"CascadeBarExperience",
         CascadeBarExperience::doesSideExperienceAppearsOnTheme,
         [] { return CascadeBarExperience::create(); },
         {"casino_match"}},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        for (const char* theme : kind.themes) EXPECT_TRUE(kind.appears(theme)) << theme;
        // Near misses that call for an exact match: "mad_scatter_2" would pass a prefix test on
        // the ExpandingWilds row, and "winner " would pass the GambleForm row if spaces were
        // trimmed.
        for (const char* other : {"", "casino", "Medusa", "mad_scatter_2", "winner "}) {
            EXPECT_FALSE(kind.appears(other)) << other;
        }
        SideExperience* experience = kind.make();
        ASSERT_NE(experience, nullptr);
        // Asked before registration, so the answer has to hold with no target set.
        for (SIDE_EXPERIENCE_ENTRY_POINTS point : kPoints) EXPECT_FALSE(experience->shouldFireNow(point)) << point;
        Host* host = Host::create();
        // The case holds its own reference to the host, so the host outlives the register and
        // unregister steps whatever else lets go of it. The release at the end of the loop
        // balances it.
        host->retain();
        experience->registerSideExperience(host, callfunc_selector(Host::onDone));
        EXPECT_EQ(experience->getTarget(), host);
        EXPECT_EQ(experience->getParent(), host) << "the host's layer keeps it alive";
        // Leaving the layer gives up the reference the layer held. Without this one the object
        // could be destroyed inside `unregisterSideExperience`, and the two checks after it would
        // read freed memory.
        experience->retain();
        experience->unregisterSideExperience();
        EXPECT_EQ(experience->getTarget(), nullptr);
        EXPECT_EQ(experience->getParent(), nullptr);
        experience->release();
        host->release();
    }
}

TEST_F(SideExperienceTest, TheScatterReTriggerFollowsTheOpenMachine) {
    // Argument and open theme contradict each other on purpose: "casino" is accepted while
    // "mad_scatter" is open, and the reverse is refused. The answer comes from the global and not
    // from the parameter, which is why this kind has no row in the table above.
    g_sCurrentTheme = "mad_scatter";
    EXPECT_TRUE(ScatterReTriggerSideExperience::doesSideExperienceAppearsOnTheme("casino"));
    g_sCurrentTheme = "casino";
    EXPECT_FALSE(ScatterReTriggerSideExperience::doesSideExperienceAppearsOnTheme("mad_scatter"));
}

}  // namespace
