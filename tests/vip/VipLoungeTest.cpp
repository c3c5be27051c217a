// The VIP lounge screen: reached through its machine tag, drawn from the package's pictures, and left for
// the lobby through its home button (once, however often it is pressed) or asked to leave by the back key.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "base/Director.h"
#include "data/AdminFreeSpins.h"
#include "data/AppSettings.h"
#include "lobby/LobbyFixture.h"
#include "menus/MenuItem.h"
#include "net/HttpResponse.h"
#include "net/TaskManager.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "platform/FileUtils.h"
#include "platform/PackageManifest.h"
#include "sprites/Sprite.h"
#include "support/PackageWithoutPictures.h"
#include "tools/Tools.h"
#include "vip/VipLounge.h"

namespace {

class VipLoungeTest : public lobbytest::LobbyFixture {
protected:
    // The lounge opened through the stage factory, once its fade has ended.
    VipLounge* openLounge() {
        Tools::trasitToStage("vip_lounge");
        advanceSeconds(0.5);
        VipLounge* lounge = VipLounge::Instance();
        EXPECT_NE(lounge, nullptr);
        if (lounge) {
            EXPECT_EQ(lounge->getParent(), qx::Director::getInstance()->getRunningScene());
        }
        return lounge;
    }

    void tapHome(VipLounge* lounge) {
        qx::MenuItem* home = lounge->getHomeButton();
        tap(home->getParent()->convertToWorldSpace(home->getPosition()));
    }

    // The listed size of a lounge picture; false when the manifest does not hold it.
    static bool listedSize(const std::string& baseName, qx::Size& size) {
        int width = 0, height = 0;
        const std::string path = qx::FileUtils::getInstance()->fullPathForFilename(VipLounge::imageName(baseName));
        if (!qx::PackageManifest::getInstance()->findImageForPath(path, &width, &height)) return false;
        size = qx::Size(static_cast<float>(width), static_cast<float>(height));
        return true;
    }
};

TEST_F(VipLoungeTest, TheLoungeTagOpensTheLoungeScreen) {
    openLobby();
    advance();
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    EXPECT_EQ(g_sCurrentTheme, "vip_lounge");
    EXPECT_EQ(g_nPageState, VipLounge::kPageState);
    EXPECT_EQ(BaseStage::Instance(), nullptr) << "no reel stage stands in for the lounge";
    EXPECT_EQ(StageSelectLayer::Instance(), nullptr) << "the lobby it was opened from is gone";
    EXPECT_TRUE(logged("user entered VIP Lounge"));
}

TEST_F(VipLoungeTest, EveryPictureOfTheLoungeIsListedWithItsSize) {
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    const struct {
        const char* baseName;
        const qx::Node* node;
    } pictures[] = {
        {"bg", lounge->getBackground()},
        {"top_bar", lounge->getTopBar()},
        {"btn_home_static", lounge->getHomeButton()},
        {"btn_home_pressed", nullptr},
    };
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.baseName);
        qx::Size size;
        ASSERT_TRUE(listedSize(picture.baseName, size));
        if (picture.node) {
            EXPECT_EQ(picture.node->getContentSize(), size);
        }
    }
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    EXPECT_EQ(lounge->getTopBar()->getTag(), VipLounge::kTopBarTag);
    EXPECT_FLOAT_EQ(lounge->getTopBar()->getPositionY() + lounge->getTopBar()->getContentSize().height * 0.5f,
                    win.height)
        << "the top bar sits at the top of the window";
}

TEST_F(VipLoungeTest, TheHomeButtonLeadsBackToTheLobbyOnce) {
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    tapHome(lounge);
    EXPECT_TRUE(lounge->isBusy());
    tapHome(lounge);  // a second press while leaving
    EXPECT_EQ(logCount("VipLounge::exitTo - the lobby"), 1u);

    // The transition layer for 0.3 s, then the lobby behind a 0.4 s fade.
    advanceSeconds(0.2);
    EXPECT_EQ(runningLobby(), nullptr);
    ASSERT_TRUE(runUntil([&] { return runningLobby() != nullptr; }, 90));
    EXPECT_EQ(VipLounge::Instance(), nullptr) << "the lounge went with its scene";
    EXPECT_EQ(logCount("StageSelectLayer::scene()"), 1u);
}

TEST_F(VipLoungeTest, TheBackKeyAsksThePlatformsLeaveDialog) {
    ASSERT_NE(openLounge(), nullptr);
    pressBack();
    bool asked = false;
    for (const qx::JniCall& call : jniCalls()) asked = asked || call.methodName == "showBackDialog";
    EXPECT_TRUE(asked);
}

TEST_F(VipLoungeTest, WithoutItsHomeButtonTheLoungeIsNotOpened) {
    qxtest::usePackageWithoutPictures(writablePath());
    qx::FileUtils::getInstance()->setPlaceholderMode(false);  // no picture of the package is on the device
    EXPECT_EQ(VipLounge::scene(), nullptr);
    EXPECT_TRUE(logged("VipLounge::init - no home button: the lounge is not opened"));
    EXPECT_EQ(VipLounge::Instance(), nullptr);
}

}  // namespace

// The lounge keeps the machines of a VIP grant of free spins, the saved one when it is built; a grant of the
// lobby's machines, or none, keeps nothing.
TEST_F(VipLoungeTest, TheLoungeKeepsTheMachinesOfAVipGrant) {
    auto grant = [](const std::string& tags, const std::string& isVip) {
        AppSettings::removeAdminFreeSpins();
        TaskManager::getTaskManager()->getAdminFreeSpinsResponse(
            HttpResponse::create(200,
                                 R"([{"message":"Enjoy","bet":"1000","free_spins":"5","themetags":")" + tags +
                                     R"(","is_vip":")" + isVip + R"("}])",
                                 "ADMIN_FREE_SPINS_DATA"));
        return AppSettings::getAdminFreeSpins();
    };
    ASSERT_NE(grant("kitties,epic_zeus", "1"), nullptr);
    openLobby();
    advance();
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    EXPECT_EQ(lounge->getAdminFreeSpinsMachines(), (std::vector<std::string>{"kitties", "epic_zeus"}));

    AdminFreeSpins* lobbyGrant = grant("Africa", "0");
    ASSERT_NE(lobbyGrant, nullptr);
    lounge->showAdminFreeSpinsIndicators(lobbyGrant);
    EXPECT_TRUE(lounge->getAdminFreeSpinsMachines().empty());
    lounge->showAdminFreeSpinsIndicators(grant("epic_zeus", "1"));
    EXPECT_EQ(lounge->getAdminFreeSpinsMachines(), std::vector<std::string>{"epic_zeus"});
    lounge->showAdminFreeSpinsIndicators(nullptr);
    EXPECT_TRUE(lounge->getAdminFreeSpinsMachines().empty());
    AppSettings::removeAdminFreeSpins();
}
