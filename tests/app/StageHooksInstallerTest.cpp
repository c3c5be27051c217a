// The stage's hooks as the application fills them: every entry is there once the application is made (an
// empty one would leave a bonus, a celebration or a surprise silently missing from every machine), and the
// themed bonus games answer the machines that have one.

#include <gtest/gtest.h>

#include <string>

#include "base/Ref.h"
#include "nodes/Node.h"
#include "stage/StageHooks.h"
#include "support/GameTest.h"

namespace {

class StageHooksInstallerTest : public qxtest::GameTest {};

TEST_F(StageHooksInstallerTest, EveryEntryIsFilledOnceTheApplicationIsMade) {
    const StageHooks& hooks = StageHooks::get();
    const struct {
        const char* name;
        bool filled;
    } entries[] = {
        {"createThemedBonus", bool(hooks.createThemedBonus)},
        {"createBonusGame", bool(hooks.createBonusGame)},
        {"attachBonusResponder", bool(hooks.attachBonusResponder)},
        {"createBonusChooser", bool(hooks.createBonusChooser)},
        {"openChristmasBonus", bool(hooks.openChristmasBonus)},
        {"christmasMachine", bool(hooks.christmasMachine)},
        {"createBonusWinLayer", bool(hooks.createBonusWinLayer)},
        {"setBonusWinLabel", bool(hooks.setBonusWinLabel)},
        {"createDoubleOrNothing", bool(hooks.createDoubleOrNothing)},
        {"setGambleInitialWin", bool(hooks.setGambleInitialWin)},
        {"createVelloraWinLayer", bool(hooks.createVelloraWinLayer)},
        {"createJackpotWinLayer", bool(hooks.createJackpotWinLayer)},
        {"createMiniJackpotInstructions", bool(hooks.createMiniJackpotInstructions)},
        {"createDailyLeprechaunPopup", bool(hooks.createDailyLeprechaunPopup)},
        {"createMoneyTrain", bool(hooks.createMoneyTrain)},
        {"createTeleportingSack", bool(hooks.createTeleportingSack)},
        {"setTeleportingSackRange", bool(hooks.setTeleportingSackRange)},
        {"startTeleportingSack", bool(hooks.startTeleportingSack)},
        {"createFlyingDiamond", bool(hooks.createFlyingDiamond)},
        {"matchAnyMachine", bool(hooks.matchAnyMachine)},
        {"createVipLoungeScene", bool(hooks.createVipLoungeScene)},
        {"createVipLevelUp", bool(hooks.createVipLevelUp)},
        {"startVipLevelUp", bool(hooks.startVipLevelUp)},
        {"shownVipSuitMarkers", bool(hooks.shownVipSuitMarkers)},
        {"challengeMinBetIndex", bool(hooks.challengeMinBetIndex)},
        {"useFlyingSanta", bool(hooks.useFlyingSanta)},
    };
    for (const auto& entry : entries) EXPECT_TRUE(entry.filled) << entry.name;
}

TEST_F(StageHooksInstallerTest, ThemedBonusGamesAnswerTheirMachinesOnly) {
    const StageHooks& hooks = StageHooks::get();
    ASSERT_TRUE(hooks.createThemedBonus);
    for (const char* theme : {"candy", "dragon", "egytian", "haunted", "ladybug", "flowers", "bluestreef",
                              "pirateslegends", "kronos_mystery"}) {
        qx::RefPtr<qx::Node> game(hooks.createThemedBonus(theme));
        EXPECT_NE(game.get(), nullptr) << theme;
        if (game) {
            EXPECT_TRUE(hooks.attachBonusResponder(game.get(), nullptr, nullptr)) << theme;
        }
    }
    for (const char* theme : {"", "classic", "christmas"}) EXPECT_EQ(hooks.createThemedBonus(theme), nullptr) << theme;
}

}  // namespace
