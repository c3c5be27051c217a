#pragma once
// The VIP lounge's tests: the lobby fixture on the lounge's 1664x640 window, with the "vip_lounge" package
// put on the device as a download leaves it (LoungePackage.h).
//
//   class MyLoungeTest : public viptest::LoungeFixture {};
//   TEST_F(MyLoungeTest, Something) {
//       VipLounge* lounge = openLounge();       // through the stage factory, its fade ended
//   }

#include <filesystem>
#include <string>

#include "data/AppSettings.h"
#include "lobby/LobbyFixture.h"
#include "menus/MenuItem.h"
#include "tools/Tools.h"
#include "vip/LoungePackage.h"
#include "vip/VipLounge.h"

namespace viptest {

class LoungeFixture : public lobbytest::LobbyFixture {
protected:
    void SetUp() override {
        lobbytest::LobbyFixture::SetUp();
        setFrame(1664.f, 640.f);
        installLoungePackage();
    }

    // A machine's package on the device (an empty folder of its version is enough for the entry checks).
    static void giveMachine(const std::string& tag) {
        std::filesystem::create_directories(Tools::getAssetsPathByStage(tag));
    }

    // The lounge opened through the stage factory, once its fade has ended.
    VipLounge* openLounge() {
        Tools::trasitToStage(VipLounge::kStage);
        advanceSeconds(0.5);
        VipLounge* lounge = VipLounge::Instance();
        EXPECT_NE(lounge, nullptr);
        return lounge;
    }

    // A tap in the middle of a menu item.
    void tapItem(qx::MenuItem* item) {
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->getParent(), nullptr);
        tap(item->getParent()->convertToWorldSpace(item->getPosition()));
    }
};

}  // namespace viptest
