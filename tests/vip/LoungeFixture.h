#pragma once
// The VIP lounge's tests: the lobby fixture on the lounge's 1664x640 window, with the "vip_lounge" package
// (and any other package of the app's data folder) put on the device as a download leaves it.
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
#include "vip/VipLounge.h"

namespace viptest {

class LoungeFixture : public lobbytest::LobbyFixture {
protected:
    void SetUp() override {
        lobbytest::LobbyFixture::SetUp();
        setFrame(1664.f, 640.f);
        installPackage("Images/Big/Stage/Vip_lounge", Tools::getAssetsPathByStage(VipLounge::kStage));
    }

    // Copies a package folder of the app's data into the folder the game reads the package from.
    static void installPackage(const std::string& packageFolder, const std::string& target) {
        namespace fs = std::filesystem;
        fs::create_directories(target);
        for (const fs::directory_entry& entry :
             fs::directory_iterator(fs::path(qxtest::packageDir()) / packageFolder)) {
            if (entry.is_regular_file()) {
                fs::copy_file(entry.path(), fs::path(target) / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
            }
        }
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
