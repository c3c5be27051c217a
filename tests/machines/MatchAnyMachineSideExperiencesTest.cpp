// The match machine's side experiences: on "casino_match" the bomb then the cascade bar, and after the last
// explosion of a spin each asked in turn, the end-of-spin check once after the last (at once with none).

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <typeinfo>
#include <vector>

#include "data/AppSettings.h"
#include "machines/SideExperienceProbe.h"
#include "machines/grid/MatchAnyMachine.h"
#include "nodes/Scene.h"
#include "side_experiences/BombExperienceLayer.h"
#include "side_experiences/CascadeBarExperience.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

using sidetest::ScriptedSideExperience;

class MatchProbe : public MatchAnyMachine {
public:
    static MatchProbe* create() { return qx::createWith(new (std::nothrow) MatchProbe()); }
    std::vector<ScriptedSideExperience*> install(std::vector<std::string>* log, const std::vector<std::string>& names) {
        unregisterSideExperiences();
        std::vector<ScriptedSideExperience*> made;
        for (const std::string& name : names) {
            ScriptedSideExperience* experience = ScriptedSideExperience::create(name, log);
            experience->registerSideExperience(
                this, callfunc_selector(MatchAnyMachine::onNextPostExplosionSideExperienceOver));
            m_vSideExperiences.push_back(experience);
            made.push_back(experience);
        }
        return made;
    }
    void checkIfPreEndOfSpinEventShouldFire() override { ++endChecks; }
    int endChecks = 0;
};

class MatchAnyMachineSideExperiencesTest : public qxtest::GameTest {
protected:
    MatchProbe* open(const std::string& tag) {
        g_sCurrentTheme = tag;
        MatchProbe* machine = MatchProbe::create();
        if (machine) runScene()->addChild(machine);
        return machine;
    }
    std::vector<std::string> log;
};

TEST_F(MatchAnyMachineSideExperiencesTest, CasinoMatchRegistersTheBombThenTheCascadeBar) {
    AppSettings::setDidSeeBombExperienceFirstExperienceOnStage("casino_match", true);
    MatchProbe* machine = open("casino_match");
    ASSERT_NE(machine, nullptr);
    ASSERT_EQ(machine->getSideExperiences().size(), 2u);
    EXPECT_NE(dynamic_cast<BombExperienceLayer*>(machine->getSideExperiences()[0]), nullptr);
    EXPECT_NE(dynamic_cast<CascadeBarExperience*>(machine->getSideExperiences()[1]), nullptr);
    // The bomb opens a turn, and the spin goes on to its end only once Skip ends it (the cascade bar, with no
    // cascade counted, ends at once).
    machine->onPostExplosions();
    EXPECT_EQ(machine->endChecks, 0);
    auto* bomb = dynamic_cast<BombExperienceLayer*>(machine->getSideExperiences()[0]);
    ASSERT_NE(bomb, nullptr);
    bomb->onSkip();
    EXPECT_EQ(machine->endChecks, 1);
    MatchProbe* other = open("casino");
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->getSideExperiences().empty());
    other->onPostExplosions();
    EXPECT_EQ(other->endChecks, 1);
}

TEST_F(MatchAnyMachineSideExperiencesTest, AfterTheExplosionsEachIsAskedInTurnAndTheEndComesOnce) {
    MatchProbe* machine = open("casino_match");
    ASSERT_NE(machine, nullptr);
    auto made = machine->install(&log, {"A", "B", "C"});
    made[0]->yesAt = {0};
    made[0]->completion = ScriptedSideExperience::LATER;
    made[2]->yesAt = {0};
    machine->onPostExplosions();
    EXPECT_EQ(log, (std::vector<std::string>{"A ask 0", "A fire 0", "A fired 0"}));
    EXPECT_EQ(machine->endChecks, 0);
    EXPECT_TRUE(machine->isFiringPostExplosionSideExperiences());
    made[0]->complete();
    EXPECT_EQ(log, (std::vector<std::string>{"A ask 0", "A fire 0", "A fired 0", "B ask 0", "C ask 0", "C fire 0",
                                             "C fired 0"}));
    EXPECT_EQ(machine->endChecks, 1);
    // A stray completion after the loop runs nothing twice.
    made[2]->complete();
    EXPECT_EQ(machine->endChecks, 1);
}

}  // namespace
