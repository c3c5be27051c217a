// The stage's hooks as the application fills them: the themed bonus games answer the machines that have one,
// as bonus games the machine can hand its score to.

#include <gtest/gtest.h>

#include <string>

#include "base/Ref.h"
#include "nodes/Node.h"
#include "stage/StageHooks.h"
#include "stage/StageScreens.h"
#include "support/GameTest.h"

namespace {

class StageHooksInstallerTest : public qxtest::GameTest {};

TEST_F(StageHooksInstallerTest, ThemedBonusGamesAnswerTheirMachinesOnly) {
    StageHooks& hooks = StageHooks::get();
    for (const char* theme : {"candy", "dragon", "egytian", "haunted", "ladybug", "flowers", "bluestreef",
                              "pirateslegends", "kronos_mystery"}) {
        qx::RefPtr<qx::Node> game(hooks.createThemedBonus(theme));
        EXPECT_NE(BonusGame::of(game.get()), nullptr) << theme;
    }
    for (const char* theme : {"", "classic", "christmas"}) EXPECT_EQ(hooks.createThemedBonus(theme), nullptr) << theme;
}

}  // namespace
