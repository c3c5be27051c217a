#pragma once
// The VIP lounge's tests: the lobby fixture on the lounge's 1664x640 window, with the "vip_lounge" package
// put on the device as a download leaves it (LoungePackage.h).
//
// The player has been in the lounge before, was last reminded to register a moment ago and has read the VIP
// collection introduction, so the lounge opens without a welcome page or the introduction.
//
//   class MyLoungeTest : public viptest::LoungeFixture {};
//   TEST_F(MyLoungeTest, Something) {
//       VipLounge* lounge = openLounge();       // through the stage factory, its fade ended
//   }

#include <filesystem>
#include <string>
#include <vector>

#include "base/Director.h"
#include "data/AppSettings.h"
#include "lobby/LobbyFixture.h"
#include "menus/MenuItem.h"
#include "net/AccountSyncGlobals.h"
#include "net/LoadingManager.h"
#include "nodes/Scene.h"
#include "platform/jni/JniHelper.h"
#include "tools/TimeMonitoredEventsManager.h"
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
        // A player who has been in the lounge, was reminded to register a moment ago and has read the VIP
        // collection introduction: no page asks anything when the lounge opens (the welcome pages' and
        // the hints' own tests set what they need).
        AppSettings::setDidEnterVIPLounge(true);
        AppSettings::setDidSeeVIPCollectionNewFeatureAvailablePopup(true);
        TimeMonitoredEventsManager::sharedManager()->onEventPerformedFor(TIMER_MONITORED_VIP_REGISTRATION_PROMPT);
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

// The lounge with the device's connection at the test's will (online), an unregistered player who has not
// pressed a social-network connect, and the loading overlay taken down after each case.
class OnlineLoungeFixture : public LoungeFixture {
protected:
    void SetUp() override {
        LoungeFixture::SetUp();
        qx::JniHelper::registerStandIn("com/kestrova/quorvex/utils/Tools", "isConnectedToInternet", "()Z",
                                       [this](const std::vector<qx::JniValue>&) { return qx::JniValue(online); });
        AppSettings::setIsVIPRegistered(false);
        g_fHasUserClickedFacebookConnect = false;
    }
    void TearDown() override {
        LoadingManager::sharedLoadingManager()->stopLoading();
        g_fHasUserClickedFacebookConnect = false;
        LoungeFixture::TearDown();
    }

    // The native messages of that title.
    size_t alerts(const std::string& title) const {
        size_t count = 0;
        for (const qx::JniCall& call : jniCalls()) {
            count += call.methodName == "displayMessage" && !call.args.empty() && call.args[0].asString() == title;
        }
        return count;
    }
    static bool overlayUp() {
        qx::Scene* scene = qx::Director::getInstance()->getRunningScene();
        return scene && scene->getChildByTag(LoadingManager::kOverlayTag);
    }

    bool online = true;
};

}  // namespace viptest
