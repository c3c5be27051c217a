// The popups of a locked machine: where their parts sit, what their buttons do to the gem wallet and the
// bought mark, and which screen (if any) shows them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameConstants.h"
#include "data/ResourceManager.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "renderer/TextureCache.h"
#include "support/ScreenPictures.h"
#include "tools/CShadowLayer.h"
#include "tools/MachineEntryFixture.h"
#include "vip/LoungePackage.h"
#include "vip/VIPLockedMessageLayer.h"
#include "vip/VipLounge.h"

namespace {

using tooltest::Alert;

// Asks Tools to answer a tap on a locked machine and inspects the LockedMachinePopup that appears
// on the lobby or the lounge. A popup is built in the frame after the request, so the tests call
// advance() before they look for it with popupsOn. They then press its pay or dismiss button and
// read the outcome from g_rMyGems, from the bought mark in AppSettings and from the log. Answers
// that are plain alerts are compared through the alerts list instead.
class LockedMachinePopupTest : public tooltest::MachineEntryFixture {
protected:
    // Only direct children are searched, so a label that sits on a button is found by passing the
    // button itself.
    static std::vector<qx::LabelBMFont*> labelsOn(qx::Node* node) {
        std::vector<qx::LabelBMFont*> labels;
        for (qx::Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<qx::LabelBMFont*>(child)) labels.push_back(label);
        }
        return labels;
    }
    // Returns the first label with exactly this text, or null, which expectAt reports as a
    // failure.
    static qx::LabelBMFont* labelWithText(qx::Node* node, const std::string& text) {
        for (qx::LabelBMFont* label : labelsOn(node)) {
            if (label->getString() == text) return label;
        }
        return nullptr;
    }
    // The tolerance absorbs float rounding, since the expected places are products of picture
    // sizes and fractions.
    static void expectAt(qx::Node* node, float x, float y) {
        ASSERT_NE(node, nullptr);
        EXPECT_NEAR(node->getPositionX(), x, 0.01f);
        EXPECT_NEAR(node->getPositionY(), y, 0.01f);
    }
};

TEST_F(LockedMachinePopupTest, TheLevelPopupIsLaidOutForTheContentArea) {
    StageSelectLayer* lobby = openBand({"casino"});
    ASSERT_NE(lobby, nullptr);
    // A fixed price gives the popup a known text, by which its price label is found below.
    setUnlockGemPrice("irish", 120);
    Tools::dispStageLockedAlertViewByStage("irish", lobby);
    advance();
    ASSERT_EQ(popupsOn(lobby).size(), 1u);
    LockedMachinePopup* popup = popupsOn(lobby)[0];
    EXPECT_EQ(popup->getTag(), kUnlockPopupTag);
    EXPECT_EQ(popup->getZOrder(), 17);
    // A 1136 wide window: the popup 88 to the left, its overlay 88 back to the right.
    EXPECT_FLOAT_EQ(popup->getPositionX(), -88.f);
    auto* overlay = dynamic_cast<CShadowLayer*>(popup->getChildByTag(231144));
    ASSERT_NE(overlay, nullptr);
    EXPECT_FLOAT_EQ(overlay->getPositionX(), 0.f);

    // Background 600 x 400 at the window's centre (568, 320).
    expectAt(popup->getPayButton(), 568.f, 320.f - 400.f * 0.49f);
    // Offsets are fractions of the background's size: 568 + 214.8 = 782.8 across and 320 + 102 =
    // 422 up.
    expectAt(popup->getDismissButton(), 568.f + 600.f * 0.358f, 320.f + 400.f * 0.255f);
    // The level is read from the game's own table, so the test follows a change of the unlock
    // level.
    const int level = GameConstants::sharedGameConstants()->returnLevelNumForStageUnlockByTag("irish");
    qx::LabelBMFont* levelLabel = labelWithText(popup, std::to_string(level));
    expectAt(levelLabel, 568.f + 600.f * 0.141f, 320.f - 400.f * 0.038f);
    EXPECT_FLOAT_EQ(levelLabel->getScale(), 0.66f);
    qx::LabelBMFont* priceLabel = labelWithText(popup, "120");
    // 124 is the pay button's height from above, 320 - 196, so the price moves with the button:
    // 124 - 1.6 = 122.4.
    expectAt(priceLabel, 568.f + 600.f * 0.13f, 124.f - 80.f * 0.02f);
    EXPECT_FLOAT_EQ(priceLabel->getScale(), 0.72f);
}

TEST_F(LockedMachinePopupTest, ALoungeMachineNamesItsBalanceInYellowAndKeepsItsPlace) {
    StageSelectLayer* lobby = openBand({"casino"});
    ASSERT_NE(lobby, nullptr);
    // The popup names a balance only for a lounge theme. If this machine stopped being one, the
    // label sought below would not be the right one to expect.
    ASSERT_TRUE(AppSettings::isVipLoungeTheme("kitties"));
    Tools::dispStageLockedAlertViewByStage("kitties", lobby);
    advance();
    ASSERT_EQ(popupsOn(lobby).size(), 1u);
    LockedMachinePopup* popup = popupsOn(lobby)[0];
    // Unlike the level popup, which is moved by -88, this one stays at 0.
    EXPECT_FLOAT_EQ(popup->getPositionX(), 0.f);
    // The expected text comes from the same thousands formatting that the label shows, because the
    // label is found by its full text.
    const std::string balance = ResourceManager::sharedResourceManager()->returnIntegerThousandCommaStringNotCurrency(
        AppSettings::getStageBalanceUnlockByStage("kitties"));
    qx::LabelBMFont* label = labelWithText(popup, balance);
    expectAt(label, 568.f, 320.f - 400.f * 0.09f);
    EXPECT_EQ(label->getColor(), qx::Color3B(255, 255, 0));
}

TEST_F(LockedMachinePopupTest, UnlockingWithGemsChecksTheWalletAtTheTapAndPaysOnce) {
    StageSelectLayer* lobby = openBand({"casino", "irish"});
    ASSERT_NE(lobby, nullptr);
    setUnlockGemPrice("irish", 120);
    Tools::dispStageLockedAlertViewByStage("irish", lobby);
    advance();
    ASSERT_EQ(popupsOn(lobby).size(), 1u);
    LockedMachinePopup* popup = popupsOn(lobby)[0];

    // 50 gems: the gem store opens, the popup stays.
    ASSERT_EQ(g_rMyGems, 50);
    popup->getPayButton()->activate();
    EXPECT_TRUE(lobby->isStoreOpen());
    EXPECT_TRUE(lobby->isGemStoreChosen());
    EXPECT_EQ(g_rMyGems, 50);
    EXPECT_FALSE(AppSettings::getIsStageGemUnlocked("irish"));
    EXPECT_EQ(popup->getParent(), lobby);

    // Exactly the price buys it: gems and the bought mark are stored, the machine is asked to open.
    Wallet::putGems(120, "test");
    // This popup was opened while the wallet held 50 gems, yet it now sells, so the balance is
    // read at the tap and not when the popup is built.
    popup->getPayButton()->activate();
    // A second tap in the same frame must not pay or report again; the log counts of 1 below
    // depend on that.
    popup->getPayButton()->activate();
    // The running balance and the stored one are checked separately, as a purchase has to change
    // both.
    EXPECT_EQ(g_rMyGems, 0);
    EXPECT_EQ(AppSettings::getGems(), 0);
    EXPECT_TRUE(AppSettings::getIsStageGemUnlocked("irish"));
    EXPECT_EQ(logCount("user unlocked irish machine with 120 Gems"), 1u);
    EXPECT_EQ(logCount("[eventTag: UNLOCKED_MACHINE_WITH_GEMS]"), 1u);
    EXPECT_TRUE(logged("\"themeTag\":\"irish\""));
    EXPECT_TRUE(logged("\"gemPrice\":120"));
    EXPECT_TRUE(logged("user clicked open theme: irish"));
    // The popup has left the lobby before the next frame runs.
    EXPECT_TRUE(popupsOn(lobby).empty());
    advance();
}

TEST_F(LockedMachinePopupTest, CloseAndNoLeaveTheWalletAlone) {
    StageSelectLayer* lobby = openBand({"casino"});
    ASSERT_NE(lobby, nullptr);
    // The price of 10 is within the 50 gems held, so an unchanged wallet shows that closing does
    // not pay, not that the price was out of reach.
    setUnlockGemPrice("irish", 10);
    Tools::dispStageLockedAlertViewByStage("irish", lobby);
    Tools::dispGemLockedAlertViewByStage("irish");
    advance();
    // The level popup and the gem-locked popup for one machine can be open together, and each is
    // closed by its own button.
    ASSERT_EQ(popupsOn(lobby).size(), 2u);
    for (LockedMachinePopup* popup : popupsOn(lobby)) popup->getDismissButton()->activate();
    advance();
    EXPECT_TRUE(popupsOn(lobby).empty());
    EXPECT_EQ(g_rMyGems, 50);
    EXPECT_FALSE(AppSettings::getIsStageGemUnlocked("irish"));
}

TEST_F(LockedMachinePopupTest, TheGemLockedPopupShowsOnTheLobbyAndBuys) {
    StageSelectLayer* lobby = openBand({"casino", "irish"});
    ASSERT_NE(lobby, nullptr);
    // The price is taken from the game's table. The white label and the purchase below need it to
    // be no more than the 50 gems held.
    const int price = GameConstants::sharedGameConstants()->returnGemPriceForStageByStage("irish");
    Tools::dispGemLockedAlertViewByStage("irish");
    advance();
    ASSERT_EQ(popupsOn(lobby).size(), 1u);
    LockedMachinePopup* popup = popupsOn(lobby)[0];
    EXPECT_EQ(popup->getZOrder(), 17);
    // Background 500 x 300, no button 150 wide, buy button 180 x 70.
    expectAt(popup->getPayButton(), 568.f - 150.f * 0.6f, 320.f - 300.f * 0.47f);
    // The two buttons mirror each other about the centre, 90 to either side: 478 and 658, both at
    // height 179.
    expectAt(popup->getDismissButton(), 568.f + 150.f * 0.6f, 320.f - 300.f * 0.47f);
    // The price is a child of the pay button, so its height of 31.5 is measured inside the button
    // and not on the screen.
    qx::LabelBMFont* priceLabel = labelsOn(popup->getPayButton()).at(0);
    EXPECT_EQ(priceLabel->getString(), std::to_string(price));
    EXPECT_FLOAT_EQ(priceLabel->getScale(), 0.75f);
    EXPECT_NEAR(priceLabel->getPositionY(), 70.f * 0.45f, 0.01f);
    EXPECT_EQ(priceLabel->getColor(), qx::Color3B(255, 255, 255)) << "the wallet covers the price";

    popup->getPayButton()->activate();
    popup->getPayButton()->activate();
    // Two taps, one charge: a second payment would take the price off twice.
    EXPECT_EQ(g_rMyGems, 50 - price);
    EXPECT_TRUE(AppSettings::getIsStageGemUnlocked("irish"));
    EXPECT_EQ(logCount("user unlocked irish machine with"), 1u);
    EXPECT_TRUE(popupsOn(lobby).empty());
    EXPECT_TRUE(logged("user clicked open theme: irish"));
    advance();

    // A lounge machine's popup goes over the lounge, not the lobby.
    {
        viptest::installLoungePackage();
        qx::RefPtr<VipLounge> lounge(VipLounge::create());
        ASSERT_NE(VipLounge::Instance(), nullptr);
        // The lounge joins the lobby under the same parent, so both are present and the popup has
        // to go to the right one.
        lobby->getParent()->addChild(lounge.get());
        Tools::dispGemLockedAlertViewByStage("kitties");
        advance();
        EXPECT_EQ(popupsOn(lounge.get()).size(), 1u);
        EXPECT_TRUE(popupsOn(lobby).empty());
        lounge->removeFromParent();
    }

    // Neither a lounge nor a lobby on screen: nothing is shown.
    closeLobby();
    Tools::dispGemLockedAlertViewByStage("irish");
    Tools::dispGemLockedAlertViewByStage("kitties");
    // One line for each of the two calls: the lobby machine and the lounge machine both end here.
    EXPECT_EQ(logCount("Tools::dispGemLockedAlertViewByStage - no screen to show"), 2u);
}

// A tap's popups open the frame after their pictures are decoded on the workers, decoding none themselves.
TEST_F(LockedMachinePopupTest, ThePopupsOpenTheFrameAfterTheirPicturesAreDecoded) {
    StageSelectLayer* lobby = openBand({"casino"});
    ASSERT_NE(lobby, nullptr);
    struct Case {
        const char* tag;
        bool gemLocked;
        std::vector<std::string> pictures;
    };
    // Each row pairs a request with the picture list the popup declares for it. Those are the
    // pictures decoded ahead, so the list must match what is really shown.
    const Case cases[] = {{"irish", false, LockedMachinePopup::unlockPictures(false)},
                          {"kitties", false, LockedMachinePopup::unlockPictures(true)},
                          {"irish", true, LockedMachinePopup::gemLockedPictures()}};
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.gemLocked ? " gem-locked" : " unlock"));
        // Pictures left in the cache by an earlier case would hide a missing preload, so unused
        // ones are dropped before the request.
        textures->removeUnusedTextures();
        // Taken before the request, so that a picture decoded in place while the popup is
        // requested or built raises the counter and fails the check below.
        const uint64_t decoded = textures->decodesInPlace();
        if (c.gemLocked) {
            Tools::dispGemLockedAlertViewByStage(c.tag);
        } else {
            Tools::dispStageLockedAlertViewByStage(c.tag, lobby);
        }
        EXPECT_TRUE(popupsOn(lobby).empty()) << "the frame after";
        advance();
        EXPECT_EQ(textures->decodesInPlace(), decoded) << textures->lastDecodedInPlace();
        ASSERT_EQ(popupsOn(lobby).size(), 1u);
        LockedMachinePopup* popup = popupsOn(lobby)[0];
        size_t shown = 0;
        EXPECT_EQ(qxtest::undeclaredPictures(popup, c.pictures, &shown), std::vector<std::string>());
        // An empty list of undeclared pictures would also come from a popup that shows none, so a
        // minimum number is required.
        EXPECT_GE(shown, 3u);
        // Closing the popup gives the next case a lobby without popups and lets go of this one's
        // pictures.
        popup->getDismissButton()->activate();
        advance();
        ASSERT_TRUE(popupsOn(lobby).empty());
    }

    // The screen gone before the pictures are in: nothing is built on it.
    qx::RefPtr<StageSelectLayer> kept(lobby);
    Tools::dispStageLockedAlertViewByStage("irish", lobby);
    Tools::dispGemLockedAlertViewByStage("irish");
    // Both requests are still waiting when the lobby leaves the screen. The reference held in kept
    // keeps the layer alive, so its children can still be examined afterwards.
    lobby->removeFromParent();
    advance();
    EXPECT_TRUE(popupsOn(lobby).empty());
}

TEST_F(LockedMachinePopupTest, TheAnswerByIndex) {
    StageSelectLayer* lobby = openBand({"casino"});
    ASSERT_NE(lobby, nullptr);
    // 200 and -1 lie just outside the accepted indexes 0 to 199 and are ignored without a popup.
    Tools::dispLockedAlertViewByStage(200, lobby);
    Tools::dispLockedAlertViewByStage(-1, lobby);
    advance();
    EXPECT_TRUE(popupsOn(lobby).empty());
    Tools::dispLockedAlertViewByStage(199, lobby);
    advance();
    EXPECT_EQ(popupsOn(lobby).size(), 1u) << "199 is still an index";

    // "vip_lounge" without a layer falls through to the unlock popup, built but not shown.
    const int lounge = AppSettings::getStageIndex("vip_lounge");
    // A negative index would be ignored like -1 above, and the checks after the call would then
    // pass without testing anything.
    ASSERT_GE(lounge, 0);
    Tools::dispLockedAlertViewByStage(lounge, nullptr);
    EXPECT_FALSE(logged("QXANALYTIC_VIP_ACCESS_DENIED"));
    // The one popup is still that of index 199; the call without a layer added none.
    EXPECT_EQ(popupsOn(lobby).size(), 1u);
    advance();

    const int irish = AppSettings::getStageIndex("irish");
    // A machine on the server's locked list gets the maintenance alert in place of an unlock
    // popup, so the popup count stays at 1.
    AppSettings::setServerLockedMachines({ServerMachineData("irish", "UNKNOWN_DATE")});
    Tools::dispLockedAlertViewByStage(irish, lobby);
    // The whole list is compared, so the earlier calls in this test must not have raised an alert
    // either.
    EXPECT_EQ(alerts, (std::vector<Alert>{{"Our team is refilling the machine with coins and fixing some issues, "
                                           "check back soon!",
                                           "Down For Maintenance\u2026"}}));
    EXPECT_EQ(popupsOn(lobby).size(), 1u);
}

TEST_F(LockedMachinePopupTest, BalanceAlertNamesTheUnlockingBalance) {
    // A bare scene is enough here, as these alerts need neither a lobby nor a lounge.
    runScene();
    Tools::dispBalanceLockedAlertViewByStage("kitties");
    // Each machine has its own balance, so the second alert must name 1,000,000 and not repeat the
    // first one's figure.
    Tools::dispBalanceLockedAlertViewByStage("tiger");
    EXPECT_EQ(alerts, (std::vector<Alert>{{"Unlocks when reaching a balance of 1,000,000,000", "VIP Game"},
                                          {"Unlocks when reaching a balance of 1,000,000", "VIP Game"}}));
}

}  // namespace
