// Opening the Christmas home's gifts: from Christmas day on a tap pays every gift and the workshop's saved
// wins at once, and the count goes to 0 in the same commit, so leaving with the win popup open cannot pay the
// same gifts again; the collect plays the gifts leaving the pile, one a second, and pays nothing more.
// Before Christmas day, or with no gift, a tap pays nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "events/ChristmasHomeLayerFixture.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "support/ScreenPictures.h"
#include "tools/ModalLayer.h"

#if __has_include("events/christmas/ChristmasNoPeekingLayer.h")
#include "events/christmas/ChristmasNoPeekingLayer.h"
#define QX_TEST_NO_PEEKING 1
#endif

namespace {

using christmashometest::ChristmasHomeLayerFixture;

class ChristmasHomeLayerGiftsTest : public ChristmasHomeLayerFixture {
protected:
    void giveGifts(int level, int gifts, int64_t savedWins) {
        g_nLevel = level;
        AppSettings::setNumberOfChristmasGifts(gifts);
        AppSettings::setChristmasSavedWins(savedWins);
    }

    // The popup's own menu, added after the blocker every popup has.
    qx::MenuItem* collectButton() const {
        qx::Menu* menu = nullptr;
        for (qx::Node* child : home->getGiftWinPopup()->getChildren()) {
            if (auto* found = dynamic_cast<qx::Menu*>(child)) menu = found;
        }
        return menu && !menu->getChildren().empty() ? dynamic_cast<qx::MenuItem*>(menu->getChildren()[0]) : nullptr;
    }
};

TEST_F(ChristmasHomeLayerGiftsTest, ATapPaysEveryGiftAtOnceAndCollectPlaysThemLeaving) {
    const struct {
        const char* name;
        int level;
        int gifts;
        int64_t savedWins;
        double paid;
        const char* shown;
        int leaving;  // gifts the animation takes from the pile
    } cases[] = {
        {"five gifts at level 1", 1, 5, 0, 2500.0, "2,500", 5},
        {"three gifts and saved wins at level 10", 10, 3, 1000, 3040.0, "3,040", 3},
        {"twenty gifts: all paid, thirteen shown", 1, 20, 0, 10000.0, "10,000", 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qxtest::putWallet(kBalance, kGems, kBlackDiamonds);
        giveGifts(c.level, c.gifts, c.savedWins);
        ASSERT_NE(openHome(), nullptr);
        tapItem(home->getOpenGiftItem());

        EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + c.paid);
        qxtest::expectWalletStored();
        EXPECT_EQ(ChristmasTools::getChristmasGiftCount(), 0) << "the count goes with the credit";
        EXPECT_EQ(AppSettings::getChristmasSavedWins(), 0);
        ASSERT_NE(home->getGiftWinPopup(), nullptr);
        EXPECT_EQ(home->getGiftWinPopup()->getZOrder(), ChristmasHomeLayer::kPopupZOrder);
        auto* amount = findFirst<qx::LabelBMFont>(home->getGiftWinPopup());
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(amount->getString(), c.shown);
        EXPECT_FALSE(home->getOpenGiftPlate()->isVisible());
        EXPECT_DOUBLE_EQ(home->getBalanceBeforeOpening(), kBalance);

        tapItem(collectButton());
        EXPECT_EQ(home->getGiftWinPopup(), nullptr);
        ASSERT_NE(home->getTakeGiftsOverlay(), nullptr);
        EXPECT_EQ(home->getTakeGiftsOverlay()->getZOrder(), ChristmasHomeLayer::kOverlayZOrder);
        EXPECT_EQ(home->getGiftPile(), nullptr) << "the pile lifts out of the scene";
        advanceSeconds(0.5);
        EXPECT_EQ(home->getGiftsInAnimation(), c.leaving - 1) << "one gift leaves each second";
        advanceSeconds(c.leaving + 2.0 - 0.6);
        EXPECT_NE(home->getTakeGiftsOverlay(), nullptr) << "the overlay stays gifts + 2 s";
        advanceSeconds(0.2);
        EXPECT_EQ(home->getTakeGiftsOverlay(), nullptr);
        EXPECT_EQ(home->getGiftsInAnimation(), 0);
        EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + c.paid) << "collect pays nothing more";
        EXPECT_FALSE(home->getOpenGiftPlate()->isVisible());
        EXPECT_FALSE(home->getFirstLabel()->isVisible());
    }
}

// The app closed with the win popup open: the gifts were paid and counted out together, so the next home has
// nothing left to open and pays nothing again.
TEST_F(ChristmasHomeLayerGiftsTest, LeavingWithTheWinPopupOpenDoesNotPayTheGiftsAgain) {
    giveGifts(1, 5, 400);
    ASSERT_NE(openHome(), nullptr);
    home->onOpenGifts();
    ASSERT_NE(home->getGiftWinPopup(), nullptr);
    const double paid = g_rMyBalance;
    EXPECT_DOUBLE_EQ(paid, kBalance + 2900.0);
    home->onOpenGifts();
    EXPECT_DOUBLE_EQ(g_rMyBalance, paid) << "a second tap under the popup";

    ASSERT_NE(openHome(), nullptr);
    advanceSeconds(1.1);
    EXPECT_FALSE(home->getOpenGiftPlate()->isVisible());
    EXPECT_EQ(home->getGiftPile(), nullptr);
    home->onOpenGifts();
    EXPECT_DOUBLE_EQ(g_rMyBalance, paid);
    EXPECT_EQ(home->getGiftWinPopup(), nullptr);
    qxtest::expectWalletStored();
}

// Before Christmas day the tap shows the no-peeking popup; with no gift it does nothing on any day; after the
// season's end the gifts still open.
TEST_F(ChristmasHomeLayerGiftsTest, TheTapFollowsTheDayAndTheGifts) {
    const struct {
        int day;
        int gifts;
        bool pays;
        bool noPeeking;
    } cases[] = {
        {24, 5, false, true}, {24, 0, false, false}, {25, 0, false, false}, {29, 1, true, false}, {30, 2, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("December " + std::to_string(c.day) + ", " + std::to_string(c.gifts) + " gifts");
        qxtest::putWallet(kBalance, kGems, kBlackDiamonds);
        setDay(c.day);
        giveGifts(1, c.gifts, 700);
        ASSERT_NE(openHome(), nullptr);
        tapItem(home->getOpenGiftItem());
        EXPECT_DOUBLE_EQ(g_rMyBalance, c.pays ? kBalance + 700.0 + 500.0 * c.gifts : kBalance);
        EXPECT_EQ(ChristmasTools::getChristmasGiftCount(), c.pays ? 0 : c.gifts);
        EXPECT_EQ(AppSettings::getChristmasSavedWins(), c.pays ? 0 : 700);
        EXPECT_EQ(home->getGiftWinPopup() != nullptr, c.pays);
#ifdef QX_TEST_NO_PEEKING
        advance();
        EXPECT_EQ(findFirst<ChristmasNoPeekingLayer>(home) != nullptr, c.noPeeking);
#endif
    }
}

// The gifts' tap shows its popup without decoding pictures in its frame: the no-peeking popup opens the frame
// after its pictures are decoded, and the win popup, built in the tap's frame, has its pictures decoded as the
// home opens with gifts to open. Each shows only the pictures it declares.
TEST_F(ChristmasHomeLayerGiftsTest, TheTapsPopupsHaveTheirPicturesDecodedAhead) {
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    setDay(24);
    giveGifts(1, 5, 700);
    ASSERT_NE(openHome(), nullptr);
    tapItem(home->getOpenGiftItem());
    advance();
    ChristmasNoPeekingLayer* peeking = findFirst<ChristmasNoPeekingLayer>(home);
    ASSERT_NE(peeking, nullptr);
    EXPECT_EQ(qxtest::undeclaredPictures(peeking, ChristmasNoPeekingLayer::pictures()), std::vector<std::string>());

    setDay(29);
    giveGifts(1, 2, 700);
    ASSERT_NE(openHome(), nullptr);
    textures->waitForAsyncLoads();
    advance();
    for (const std::string& picture : ChristmasHomeLayer::giftWinPictures())
        EXPECT_NE(textures->loadedImage(picture), nullptr) << picture;
    // Held while the home is open, through the game's purge too.
    textures->removeUnusedTextures();
    const uint64_t decodes = textures->decodesInPlace();
    tapItem(home->getOpenGiftItem());
    ASSERT_NE(home->getGiftWinPopup(), nullptr);
    EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
    EXPECT_EQ(qxtest::undeclaredPictures(home->getGiftWinPopup(), ChristmasHomeLayer::giftWinPictures()),
              std::vector<std::string>());
}

}  // namespace
