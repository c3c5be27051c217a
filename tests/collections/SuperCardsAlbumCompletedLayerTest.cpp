// The album completed popup: the prize as shown, a collect tap paying it once through the wallet (black
// diamonds on a black-diamond machine, coins elsewhere, also over an open machine without the package's
// pictures), and the hand-back 2 s later to the opener's callback or, without one, the popup removing itself.

#include <gtest/gtest.h>

#include <string>

#include "SuperCardsFixture.h"
#include "collections/SuperCardsAlbumCompletedLayer.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "stage/BaseStage.h"
#include "stage/StageFixture.h"
#include "tools/Tools.h"

namespace {

// The machine that opened the popup: it takes the popup off when called back.
class Opener : public qx::Node {
public:
    // The new node is left to the autorelease pool, so the caller has to give it a parent before
    // the frame ends.
    static Opener* create() {
        auto* opener = new Opener();
        opener->init();
        opener->autorelease();
        return opener;
    }
    // The popup is found by its tag among this node's own children, so it has to be opened with
    // the opener as its parent. The counter shows whether the popup calls back more than once.
    void onAlbumPopupClosed() {
        ++calls;
        removeChildByTag(SuperCardsAlbumCompletedLayer::kTag, true);
    }
    int calls = 0;
};

class SuperCardsAlbumCompletedLayerTest : public cardstest::SuperCardsFixture {
protected:
    // The base fixture is set up first, then the popup's own font and pictures are added. The
    // machine test at the end of the file does without them.
    void SetUp() override {
        cardstest::SuperCardsFixture::SetUp();
        installFont("super_cards_album_completed_font_lovelo_super_big");
        for (const char* picture :
             {"super_cards_album_completed_bg", "super_cards_album_completed_win_box",
              "super_cards_album_completed_btn_collect_static", "super_cards_album_completed_btn_collect_pressed"}) {
            installPicture(picture, 280, 90);
        }
    }
    // Without an opener the callback is null too, which leaves the popup to remove itself. The
    // null check is an EXPECT because a gtest ASSERT cannot be used in a function that returns a
    // value. When this returns, the entrance is over and the button is at rest.
    SuperCardsAlbumCompletedLayer* open(qx::Node* parent, double prize, Opener* opener) {
        SuperCardsAlbumCompletedLayer* popup = SuperCardsAlbumCompletedLayer::createWithWinningAmount(
            prize, "sport", opener, opener ? callfunc_selector(Opener::onAlbumPopupClosed) : nullptr);
        EXPECT_NE(popup, nullptr);
        parent->addChild(popup, 17, SuperCardsAlbumCompletedLayer::kTag);
        advanceSeconds(1.0);  // the entrance
        return popup;
    }
    void tapCollect(SuperCardsAlbumCompletedLayer* popup) {
        qx::MenuItem* button = popup->getCollectButton();
        tapCentreOf(button);
    }
};

TEST_F(SuperCardsAlbumCompletedLayerTest, ShowsThePrizeWithThousandsCommas) {
    // The theme is a global and is set before the popup is made, because it decides the currency
    // of the prize.
    g_sCurrentTheme = "farm";
    SuperCardsAlbumCompletedLayer* popup = open(runScene(), 1000000, nullptr);
    ASSERT_NE(popup->getAmountLabel(), nullptr);
    EXPECT_EQ(popup->getAmountLabel()->getString(), "1,000,000");
    EXPECT_EQ(popup->getCollectButton()->getTag(), SuperCardsAlbumCompletedLayer::kCollectButtonTag);
    EXPECT_FLOAT_EQ(popup->getCollectButton()->getScale(), 1.f);
}

TEST_F(SuperCardsAlbumCompletedLayerTest, CollectPaysOnceInTheMachinesBetCurrency) {
    struct Case {
        const char* theme;
        double prize;
        double coins;
        int64_t blackDiamonds;
    };
    // Each row gives the whole wallet expected afterwards. On "winner" the prize of 20 goes to the
    // black diamonds and the coins stay at kBalance; on the other two it is the other way round.
    const Case cases[] = {{"farm", 1000000, kBalance + 1000000, kBlackDiamonds},
                          {"aztec", 1000000, kBalance + 1000000, kBlackDiamonds},
                          {"winner", 20, kBalance, kBlackDiamonds + 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        // The wallet is put back for each row, so that the payment of one machine does not add to
        // the next.
        qxtest::putWallet(kBalance, kGems, kBlackDiamonds);
        g_sCurrentTheme = c.theme;
        qx::Scene* scene = runScene();
        SuperCardsAlbumCompletedLayer* popup = open(scene, c.prize, nullptr);
        // A row pays in black diamonds exactly when its expected number of them differs from the
        // starting one.
        EXPECT_EQ(popup->paysBlackDiamonds(), c.blackDiamonds != kBlackDiamonds);
        // Three requests come in a row: two taps and a direct close. The first one pays, sets the
        // winning amount to 0 and disables the button, so the others find nothing left to pay.
        tapCollect(popup);
        tapCollect(popup);
        popup->onClose();
        EXPECT_FALSE(popup->getCollectButton()->isEnabled());
        EXPECT_EQ(popup->getWinningAmount(), 0.0);
        EXPECT_DOUBLE_EQ(g_rMyBalance, c.coins);
        EXPECT_EQ(g_rMyBlackDiamonds, c.blackDiamonds);
        EXPECT_EQ(g_rMyGems, kGems);
        // The stored wallet is checked before the 2 s wait, so the payment must not depend on the
        // popup's closing.
        qxtest::expectWalletStored();
        advanceSeconds(2.5);
        EXPECT_EQ(scene->getChildByTag(SuperCardsAlbumCompletedLayer::kTag), nullptr)
            << "without a callback the popup removes itself";
        EXPECT_DOUBLE_EQ(g_rMyBalance, c.coins) << "paid once";
    }
}

TEST_F(SuperCardsAlbumCompletedLayerTest, HandsBackToTheOpenerTwoSecondsAfterTheCollect) {
    g_sCurrentTheme = "farm";
    Opener* opener = Opener::create();
    runScene()->addChild(opener);
    SuperCardsAlbumCompletedLayer* popup = open(opener, 5000, opener);
    tapCollect(popup);
    EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + 5000);
    // The two waits stand on either side of the 2 s: at 1.9 s nothing has been called, at 2.1 s
    // the callback has come.
    advanceSeconds(1.9);
    EXPECT_EQ(opener->calls, 0);
    EXPECT_NE(opener->getChildByTag(SuperCardsAlbumCompletedLayer::kTag), nullptr);
    advanceSeconds(0.2);
    EXPECT_EQ(opener->calls, 1);
    EXPECT_EQ(opener->getChildByTag(SuperCardsAlbumCompletedLayer::kTag), nullptr);
    // More time passes to show that the popup, once removed, does not call its opener again.
    advanceSeconds(3.0);
    EXPECT_EQ(opener->calls, 1);
}

}  // namespace

namespace {

// These tests open a whole machine, which takes the stage's fixture and not the cards' one.
class AlbumPrizeOnAMachineTest : public stagetest::StageFixture {};

// On an open black-diamond machine, with the package's pictures missing (the collect button must still be
// there): the prize of 20 is 20 black diamonds, flown to the machine's balance.
TEST_F(AlbumPrizeOnAMachineTest, ABlackDiamondMachinePaysItsPrizeInBlackDiamonds) {
    BaseStage* stage = open("winner");
    ASSERT_NE(stage, nullptr);
    // The starting amounts are read from the wallet, so the checks compare against whatever this
    // fixture put there.
    const double coins = g_rMyBalance;
    const int64_t blackDiamonds = g_rMyBlackDiamonds;
    SuperCardsAlbumCompletedLayer* popup =
        SuperCardsAlbumCompletedLayer::createWithWinningAmount(20, "sport", nullptr, nullptr);
    stage->addChild(popup, 17, SuperCardsAlbumCompletedLayer::kTag);
    advanceSeconds(1.0);
    qx::MenuItem* button = popup->getCollectButton();
    ASSERT_NE(button, nullptr);
    tapCentreOf(button);
    // The wallet is checked straight after the tap, without a wait for the flight to the balance.
    EXPECT_EQ(g_rMyBlackDiamonds, blackDiamonds + 20);
    EXPECT_DOUBLE_EQ(g_rMyBalance, coins);
    advanceSeconds(2.5);
    EXPECT_EQ(stage->getChildByTag(SuperCardsAlbumCompletedLayer::kTag), nullptr);
}

}  // namespace
