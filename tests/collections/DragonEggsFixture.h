#pragma once
// The dragon-eggs gallery's tests (here and with the adventure map): the game fixture on a 1664x640 window,
// the "adventure_world" package put on the device as a download leaves it, no egg held and the reward not
// taken.
//
//   class MyTest : public eggstest::DragonEggsFixture {};
//   TEST_F(MyTest, Something) {
//       scene->addChild(DragonEggsGallery::create(), 17);
//       EXPECT_EQ(played(qx::AudioEventKind::PLAY_MUSIC, "dragon_eggs_background_music.mp3"), 1u);
//   }

#include <gtest/gtest.h>

#include <string>

#include "adventure/DragonEggsCollectionManager.h"
#include "adventure/DragonEggsGallery.h"
#include "data/AppSettings.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "support/GameTest.h"
#include "tools/Tools.h"
#include "vip/LoungePackage.h"

namespace eggstest {

class DragonEggsFixture : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        setFrame(1664.f, 640.f);
        scene = runScene();
        viptest::installPackage("Images/Big/Stage/Adventure_world",
                                Tools::getAssetsPathByStage(DragonEggsGallery::kStage));
        AppSettings::resetCollection(DragonEggsCollectionManager::kCollectionTag);
        AppSettings::setDidGetDragonEggsReward(false);
    }

    // The audio calls of that kind whose path ends so (the package's folder stands before the name).
    size_t played(qx::AudioEventKind kind, const std::string& ending = std::string()) const {
        size_t count = 0;
        for (const qx::AudioEvent& event : audioRecord()) {
            if (event.kind == kind && event.path.size() >= ending.size() &&
                event.path.compare(event.path.size() - ending.size(), ending.size(), ending) == 0)
                ++count;
        }
        return count;
    }
    void tapItem(qx::MenuItem* item) {
        ASSERT_NE(item, nullptr);
        tap(item->getParent()->convertToWorldSpace(item->getPosition()));
    }

    qx::Scene* scene = nullptr;
};

}  // namespace eggstest
