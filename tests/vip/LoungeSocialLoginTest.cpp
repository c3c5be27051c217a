// The lounge's social-network connect: the connect button, the loading overlay while the Java half logs in
// and the three answers (a login swaps the button and offers the registration bonus, a refusal only takes
// the overlay down, a logout gives the connect button back), offline and after the lounge has gone; and the
// text entry block's hooks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "extensions/EditBox.h"
#include "net/AccountSyncGlobals.h"
#include "net/LoadingManager.h"
#include "nodes/Scene.h"
#include "platform/jni/JniHelper.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "vip/ComponentFBLogin.h"
#include "vip/ComponentInputText.h"
#include "vip/LoungeFixture.h"
#include "vip/VipRegistrationBonus.h"

namespace {

class LoungeSocialLoginTest : public viptest::OnlineLoungeFixture {
protected:
    static void post(const char* name) { qx::NotificationCenter::getInstance()->postNotification(name); }
    static bool connectedLook(VipLounge* lounge) {
        return lounge->getConnectedButton()->isVisible() && !lounge->getConnectButton()->isVisible() &&
               !lounge->getConnectButton()->isEnabled();
    }
    static bool bonusShown(VipLounge* lounge) { return lounge->getChildByTag(VipRegistrationBonus::kScreenTag); }
};

// The stand-in social network refuses every login at once, before the overlay's turn has come: the refusal
// takes it down all the same, so no overlay is left up for its whole time-out.
TEST_F(LoungeSocialLoginTest, TheConnectButtonLogsInUnderTheOverlayAndARefusalOnlyTakesItDown) {
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    ASSERT_FALSE(connectedLook(lounge));
    tapItem(lounge->getConnectButton());
    EXPECT_TRUE(g_fHasUserClickedFacebookConnect);
    EXPECT_EQ(FacebookManager::getInstance()->getLoginSource(), ComponentFBLogin::kLoginSource);
    advanceSeconds(0.5);
    EXPECT_FALSE(overlayUp());
    EXPECT_FALSE(connectedLook(lounge));
    EXPECT_FALSE(bonusShown(lounge));
    EXPECT_FALSE(lounge->isBusy());
}

TEST_F(LoungeSocialLoginTest, EachAnswerTakesTheOverlayDownAndCallsOnlyItsOwnHandler) {
    const struct {
        const char* answer;
        bool registered;
        bool connected;
        bool bonus;
    } answers[] = {
        {ComponentFBLogin::kLoginEvent, false, true, true},
        {ComponentFBLogin::kLoginEvent, true, true, false},  // registered already: no second bonus
        {ComponentFBLogin::kNotLoggedInEvent, false, false, false},
        {ComponentFBLogin::kLogoutEvent, false, false, false},
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(std::string(a.answer) + (a.registered ? " registered" : ""));
        AppSettings::setIsVIPRegistered(a.registered);
        VipLounge* lounge = openLounge();
        ASSERT_NE(lounge, nullptr);
        LoadingManager::sharedLoadingManager()->displayLoadingWithText(ComponentFBLogin::kLoadingText, 60.f);
        advanceSeconds(0.1);
        ASSERT_TRUE(overlayUp());
        post(a.answer);
        EXPECT_EQ(overlayUp(), a.answer == std::string(ComponentFBLogin::kLogoutEvent))
            << "a logout leaves an overlay it did not put up";
        EXPECT_EQ(connectedLook(lounge), a.connected);
        EXPECT_EQ(bonusShown(lounge), a.bonus);
        LoadingManager::sharedLoadingManager()->stopLoading();
    }
}

TEST_F(LoungeSocialLoginTest, ALogoutAfterALoginGivesTheConnectButtonBack) {
    AppSettings::setIsVIPRegistered(true);
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    post(ComponentFBLogin::kLoginEvent);
    ASSERT_TRUE(connectedLook(lounge));
    post(ComponentFBLogin::kLogoutEvent);
    EXPECT_TRUE(lounge->getConnectButton()->isVisible());
    EXPECT_TRUE(lounge->getConnectButton()->isEnabled());
    EXPECT_FALSE(lounge->getConnectedButton()->isVisible());
}

TEST_F(LoungeSocialLoginTest, OfflineNoOverlayAndNoLogin) {
    online = false;
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    FacebookManager::getInstance()->loginFB("before");
    tapItem(lounge->getConnectButton());
    EXPECT_EQ(alerts("No Internet Connection"), 1u);
    lounge->getFBLogin()->connectToFacebook();
    EXPECT_EQ(alerts("Connection Failed"), 1u);
    advanceSeconds(0.5);
    EXPECT_FALSE(overlayUp());
    EXPECT_EQ(FacebookManager::getInstance()->getLoginSource(), "before");
}

TEST_F(LoungeSocialLoginTest, AnswersAfterTheLoungeHasGoneReachNothing) {
    ComponentFBLogin* login = ComponentFBLogin::initWithLobby(COMPONENT_FB_VIP_LOBBY);
    ASSERT_NE(login, nullptr);
    qx::Scene* scene = runScene();
    scene->addChild(login);
    login->destroy();
    EXPECT_EQ(login->getParent(), nullptr);
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    lounge->onHome(nullptr);
    advanceSeconds(3.0);
    ASSERT_EQ(VipLounge::Instance(), nullptr);
    for (const char* answer :
         {ComponentFBLogin::kLoginEvent, ComponentFBLogin::kLogoutEvent, ComponentFBLogin::kNotLoggedInEvent}) {
        post(answer);
    }
    SUCCEED() << "no handler of a freed lounge ran";
}

// The other way to register: the e-mail registration's end opens the same screen on the lounge, whose claim
// button pays through the lounge's own balance and collect button.
TEST_F(LoungeSocialLoginTest, TheEmailRegistrationsEndOffersTheBonusAndItsClaimPays) {
    g_nLevel = 120;
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    const double before = g_rMyBalance;
    post(VipLounge::kEmailRegisteredEvent);
    advance();  // the screen opens the frame after its pictures are decoded
    ASSERT_TRUE(bonusShown(lounge));
    EXPECT_TRUE(lounge->isBusy());
    VipRegistrationBonus* bonus = lounge->getRegistrationBonus();
    ASSERT_NE(bonus, nullptr);
    qx::Node* menu = bonus->getBoard()->getChildByTag(VipRegistrationBonus::kMenuTag);
    ASSERT_NE(menu, nullptr);
    tapItem(dynamic_cast<qx::MenuItem*>(menu->getChildByTag(VipRegistrationBonus::kClaimTag)));
    EXPECT_DOUBLE_EQ(g_rMyBalance, before + 500000);
    EXPECT_TRUE(AppSettings::getIsVIPRegistered());
    advanceSeconds(VipRegistrationBonus::kShowSeconds + 0.1);
    EXPECT_FALSE(bonusShown(lounge));
    EXPECT_FALSE(lounge->isBusy());
}

TEST_F(LoungeSocialLoginTest, TheTextEntryKeepsItsBoxOffScreenAndItsHooksChangeNothing) {
    ComponentInputText* input = ComponentInputText::initWithContentSize(qx::Size(300.f, 40.f), qx::Vec2(500.f, 200.f),
                                                                        qx::Vec2(1.f, 2.f), nullptr, nullptr, nullptr);
    ASSERT_NE(input, nullptr);
    qx::EditBox* box = input->getEditBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getPosition(), qx::Vec2(350.f, 220.f));
    EXPECT_EQ(box->getReturnType(), qx::EditBox::KeyboardReturnType::DONE);
    EXPECT_EQ(box->getParent(), nullptr);
    for (bool visible : {true, false}) {
        input->setTextFieldVisible(visible);
        input->destroy();
        EXPECT_EQ(input->getEditBox(), box);
        EXPECT_EQ(box->getParent(), nullptr);
        EXPECT_EQ(box->getPosition(), qx::Vec2(350.f, 220.f));
    }
    input->release();
}

}  // namespace
