// What the stage factory asks above the tools, with the hooks replaced: the stage managers in their fixed order
// and the super cards apart.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Director.h"
#include "nodes/Scene.h"
#include "support/GameTest.h"
#include "support/InstalledHooks.h"
#include "tools/StageFactoryTable.h"
#include "tools/Tools.h"
#include "tools/ToolsHooks.h"

namespace {

// Every manager serves every theme; each question and registration is written down.
class RecordingHooks : public NullToolsHooks {
public:
    qx::Scene* buildScreen(StageClass, const std::string&) override { return qx::Scene::create(); }
    bool stageManagerHandlesTheme(StageManagerKind manager, const std::string& theme) override {
        asked.push_back(manager);
        themes.push_back(theme);
        return true;
    }
    void registerStageManager(StageManagerKind manager, qx::Scene* scene) override {
        registered.push_back(manager);
        scenes.push_back(scene);
    }

    std::vector<StageManagerKind> asked;
    std::vector<std::string> themes;
    std::vector<StageManagerKind> registered;
    std::vector<qx::Scene*> scenes;
};

class ToolsHooksTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        runScene();
    }
};

TEST_F(ToolsHooksTest, TheFactoryAsksTheStageManagersInTheirOrderAndTheSuperCardsApart) {
    using K = StageManagerKind;
    const std::vector<K> order = {K::kValentine,        K::kVipSuits,      K::kLotteryDude,
                                  K::kPuzzleExperience, K::kVipCollection, K::kProgressiveJackpot,
                                  K::kRainbowJackpot,   K::kDragonEggs,    K::kPurchaseBar};
    std::vector<K> withSuperCards = order;
    withSuperCards.push_back(K::kSuperCards);
    const struct {
        const char* tag;
        std::vector<K> asked;
    } cases[] = {
        {"casino", withSuperCards},
        // A manager exception gets none of the nine, but the super cards are still asked.
        {"tesla_coil", {K::kSuperCards}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        RecordingHooks hooks;
        qxtest::InstalledHooks<ToolsHooks> installed(hooks);
        Tools::trasitToStage(c.tag);
        EXPECT_EQ(hooks.asked, c.asked);
        EXPECT_EQ(hooks.registered, c.asked);
        for (const std::string& theme : hooks.themes) EXPECT_EQ(theme, c.tag);
        ASSERT_FALSE(hooks.scenes.empty());
        advanceSeconds(0.5);
        qx::Scene* shown = qx::Director::getInstance()->getRunningScene();
        for (qx::Scene* scene : hooks.scenes) EXPECT_EQ(scene, shown) << "the managers attach to the scene shown";
    }
}

}  // namespace
