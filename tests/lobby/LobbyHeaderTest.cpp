// The lobby's header and bottom bar: the label boxes, the menus' priorities over the scroller, the buttons
// as a group, the inbox and settings buttons and the level-progress picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "lobby/LobbyFixture.h"
#include "lobby/SettingLayer.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "support/PackageWithoutPictures.h"
#include "support/ScreenPictures.h"
#include "tools/Tools.h"

namespace {

using lobbytest::LobbyFixture;

// Each case opens a lobby of its own through the fixture; this class adds just a size helper. A
// wallet, level or tab value is set before openLobby() where the case checks what the lobby's
// build made of it.
class LobbyHeaderTest : public LobbyFixture {
protected:
    // Content size times the node's own scale, so a 200 x 50 node scaled by 0.5 measures 100 x 25.
    // The scale of its parents is not counted, which suits nodes placed directly in an unscaled
    // lobby.
    static qx::Size scaledSize(const qx::Node* node) {
        return {node->getContentSize().width * node->getScaleX(), node->getContentSize().height * node->getScaleY()};
    }
};

TEST_F(LobbyHeaderTest, HeaderLabelsShowTheWalletWithCommasAndFitTheirBoxes) {
    Wallet::putBalance(1234567.0, "test");
    Wallet::putGems(98765, "test");
    Wallet::putBlackDiamonds(4321, "test");
    g_nLevel = 7;
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    qx::Sprite* header = lobby->getHeaderSprite();
    ASSERT_NE(header, nullptr);
    const qx::Size box = scaledSize(header);
    // 640 is the height of the frame chosen in SetUp: the header's centre lies half its drawn
    // height below that edge.
    EXPECT_FLOAT_EQ(header->getPositionY(), 640.f - box.height * 0.5f);

    // The label's box is given as fractions of the header's drawn size, and enlarge tells whether
    // a short text may grow past its natural size to fill that box.
    struct Case {
        const char* what;
        qx::LabelBMFont* label;
        std::string text;
        float width;
        float height;
        bool enlarge;
    };
    // The gems box, for instance, is 0.055 * 0.6826923, or about 0.0375, of the header's width,
    // against 0.087 for the balance. The level alone may be enlarged.
    const Case cases[] = {
        {"balance", lobby->getBalanceLabel(), "1,234,567", 0.087f, 0.45f, false},
        {"gems", lobby->getGemsLabel(), "98,765", 0.055f * 0.6826923f, 0.42f, false},
        {"black diamonds", lobby->getBlackDiamondLabel(), "4,321", 0.056f * 0.6826923f, 0.43f, false},
        {"level", lobby->getLevelLabel(), "7", 0.051f * 0.6826923f, 0.43f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.label, nullptr);
        EXPECT_EQ(c.label->getString(), c.text);
        const qx::Size size = c.label->getContentSize();
        // The width is a divisor below, so an unmeasured label has to stop the case here.
        ASSERT_GT(size.width, 0.f);
        // The smaller ratio keeps the text inside both sides of the box. A 200 x 50 text in a 100
        // x 40 box gives 0.5 and 0.8, so 0.5 is used. A 50 x 20 text gives 2: the level label
        // takes 2, the others stay at 1.
        const float fit = std::min(c.width * box.width / size.width, c.height * box.height / size.height);
        EXPECT_NEAR(c.label->getScale(), c.enlarge ? fit : std::min(1.f, fit), 1e-4);
        if (!c.enlarge) {
            EXPECT_LE(c.label->getScale(), 1.f);
        }
        EXPECT_TRUE(c.label->getTexture()->isAntiAlias());
    }
}

TEST_F(LobbyHeaderTest, TheHeaderAndBottomMenusSitAboveTheScrollerAndBelowPopups) {
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    // The priority belongs to the menu, not to the item, hence the step to the parent. A missing
    // item, or one whose parent is no menu, yields 0 and shows up as a mismatch instead of a
    // crash.
    auto priorityOf = [](qx::Node* item) {
        auto* menu = item ? dynamic_cast<qx::Menu*>(item->getParent()) : nullptr;
        return menu ? menu->getTouchPriority() : 0;
    };
    EXPECT_EQ(priorityOf(lobby->getSettingsButton()), StageSelectLayer::kHeaderMenuPriority);
    EXPECT_EQ(priorityOf(lobby->getCoinBuyButton()), StageSelectLayer::kHeaderMenuPriority);
    EXPECT_EQ(priorityOf(lobby->getStoreButton()), StageSelectLayer::kHeaderMenuPriority);
    EXPECT_EQ(priorityOf(lobby->getFacebookConnectButton()), StageSelectLayer::kHeaderMenuPriority);
    // A tap on the bottom bar between its buttons stops at the bar's blocker.
    bool blocked = false;
    for (qx::Node* child : lobby->getChildren()) {
        auto* menu = dynamic_cast<qx::Menu*>(child);
        if (!menu || menu->getTouchPriority() != StageSelectLayer::kBottomBlockerPriority) continue;
        for (qx::Node* item : menu->getChildren()) {
            // No tap is sent: an item exactly as wide as the drawn bar, in a menu of the blocker's
            // priority, is taken as proof. The running "or" keeps an earlier hit when later items
            // differ.
            blocked = blocked || item->getContentSize().width == scaledSize(lobby->getBottomBarSprite()).width;
        }
    }
    EXPECT_TRUE(blocked);

    ASSERT_NE(lobby->getInboxBtn(), nullptr);
    ASSERT_NE(lobby->getStoreButton(), nullptr);
    ASSERT_NE(lobby->getFacebookConnectButton(), nullptr);
    // The inbox button scales just its offset from 480, while the next two scale their whole
    // position: 90 for the store and 390 for the social button, before g_rX is applied.
    EXPECT_FLOAT_EQ(lobby->getInboxBtn()->getPositionX(), 480.f + 50.f * g_rX);
    EXPECT_FLOAT_EQ(lobby->getStoreButton()->getPositionX(), g_rX * (480.f - 150.f - 240.f));
    EXPECT_FLOAT_EQ(lobby->getFacebookConnectButton()->getPositionX(), g_rX * (480.f + 150.f - 240.f));
    // The area is built even though SetUp turned video ads off, so it has to exist yet be neither
    // seen nor pressed.
    ASSERT_NE(lobby->getWatchVideoArea(), nullptr);
    EXPECT_FALSE(lobby->getWatchVideoArea()->isVisible());
    EXPECT_FALSE(lobby->getWatchVideoArea()->isEnabled());
}

TEST_F(LobbyHeaderTest, TheButtonsAreEnabledAndDisabledAsAGroup) {
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    // The inbox button is left out on purpose of this list, since the group call treats it
    // differently, as checked further down.
    const std::vector<qx::MenuItem*> group = {lobby->getCoinBuyButton(), lobby->getGemBuyButton(),
                                              lobby->getBlackDiamondBuyButton(), lobby->getSettingsButton(),
                                              lobby->getFacebookConnectButton()};
    for (qx::MenuItem* item : group) ASSERT_NE(item, nullptr);
    lobby->setBtnEnable(false);
    for (qx::MenuItem* item : group) EXPECT_FALSE(item->isEnabled());
    EXPECT_TRUE(logged("Set Btn Enable: 0"));
    lobby->setBtnEnable(true);
    for (qx::MenuItem* item : group) EXPECT_TRUE(item->isEnabled());
    // The "inbox" package is still to download here: the group leaves the inbox button as it was.
    lobby->getInboxBtn()->setEnabled(false);
    // Both directions are tried: enabling the group must not switch the inbox button on, and
    // disabling it must not switch the button off.
    lobby->setBtnEnable(true);
    EXPECT_FALSE(lobby->getInboxBtn()->isEnabled());
    lobby->getInboxBtn()->setEnabled(true);
    lobby->setBtnEnable(false);
    EXPECT_TRUE(lobby->getInboxBtn()->isEnabled());
    lobby->setBtnEnable(true);
    // The whole group was enabled just before, so a disabled social button can come only from
    // setBtnState(), which leaves the settings button alone.
    lobby->setBtnState(false);
    EXPECT_FALSE(lobby->getFacebookConnectButton()->isEnabled());
    EXPECT_TRUE(lobby->getSettingsButton()->isEnabled());
}

TEST_F(LobbyHeaderTest, TheInboxButtonOpensTheInboxOnlineAndExplainsOffline) {
    // The inbox's package on the device: without it the lobby keeps its inbox button off.
    ASSERT_TRUE(qx::FileUtils::getInstance()->createDirectory(Tools::getAssetsPathByFeature("inbox")));
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    advanceSeconds(1.0);
    tap(centreOf(lobby->getInboxBtn()));
    EXPECT_EQ(postCount("STAGE_SELECT_INBOX_PRESSED"), 1u);

    online = false;
    lobby->onInboxPress(nullptr);
    // The count stays at the 1 of the online tap: offline, the press posts no second notification.
    EXPECT_EQ(postCount("STAGE_SELECT_INBOX_PRESSED"), 1u);
    bool alerted = false;
    for (const qx::JniCall& call : jniCalls()) {
        if (call.methodName != "displayMessage") continue;
        alerted = true;
        ASSERT_EQ(call.args.size(), 2u);
    }
    // Either trace of the explanation is enough: the call to the Java half or the logged text.
    EXPECT_TRUE(alerted || logged("Please connect to the internet to access the inbox"));

    lobby->setInboxButtonState(false);
    EXPECT_FALSE(lobby->getInboxBtn()->isEnabled());
    // The enabled flag changes at once, but the colour is compared after some frames, 0.2 s for
    // the grey and 0.6 s for the way back to white.
    advanceSeconds(0.2);
    EXPECT_EQ(lobby->getInboxBtn()->getColor(), qx::Color3B(100, 100, 100));
    lobby->setInboxButtonState(true);
    advanceSeconds(0.6);
    EXPECT_EQ(lobby->getInboxBtn()->getColor(), qx::Color3B(255, 255, 255));
}

TEST_F(LobbyHeaderTest, TheSettingsButtonOpensTheSettingsPopupAboveTheLobby) {
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    advanceSeconds(1.0);
    tap(centreOf(lobby->getSettingsButton()));
    advance();  // built once its pictures are decoded
    auto* settings = dynamic_cast<SettingLayer*>(lobby->getSettingLayer());
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(lobby->isSettingsOpen());
    // An empty list means that the popup uses no picture missing from the list
    // SettingLayer::pictures() declares.
    EXPECT_EQ(qxtest::undeclaredPictures(settings, SettingLayer::pictures()), std::vector<std::string>());
    EXPECT_EQ(settings->getZOrder(), StageSelectLayer::kSettingsZOrder);
    advanceSeconds(0.3);
    EXPECT_FLOAT_EQ(settings->getScale(), 1.f);
    // Removal takes effect within the call: the open flag and the pointer are both cleared before
    // another frame runs.
    lobby->removeSettingLayer();
    EXPECT_FALSE(lobby->isSettingsOpen());
    EXPECT_EQ(lobby->getSettingLayer(), nullptr);
}

TEST_F(LobbyHeaderTest, TheLevelProgressNeverExceedsItsPicture) {
    // The width the set-up registers for the picture, not the package's own.
    qxtest::usePackageWithoutPictures(writablePath());
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    // These globals change after the lobby was built, so each dispLevelSprite() call has to work
    // from their current values.
    g_nLevel = 2;
    g_rSumTotalBet = 1e12f;
    qx::Sprite* progress = lobby->dispLevelSprite();
    ASSERT_NE(progress, nullptr);
    // A huge total bet is capped at 200, the width addLobbyPictures() registers for ThemeLevelPro;
    // a total of 0 gives an empty strip.
    EXPECT_FLOAT_EQ(progress->getTextureRect().size.width, 200.f);
    g_rSumTotalBet = 0.f;
    progress = lobby->dispLevelSprite();
    ASSERT_NE(progress, nullptr);
    EXPECT_FLOAT_EQ(progress->getTextureRect().size.width, 0.f);
    EXPECT_EQ(progress->getParent(), nullptr) << "not added by this operation";
}

TEST_F(LobbyHeaderTest, ARememberedTabOutsideTheFourOpensNone) {
    // Set after SetUp put the tab to 0 and before the build reads it. The value 7 must end as
    // SCROLLER_NONE and not be used as a tab.
    app()->lobbyPlace().tab = 7;
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_NONE);
}

}  // namespace
