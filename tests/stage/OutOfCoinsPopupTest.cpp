// The out-of-coins popup of a machine: once a spin's bet or a raised bet leaves the balance a few bets from
// running out, the popup's pictures are decoded on the workers and held, so that the spin the coins cannot pay
// opens it, the server's offer or the plain popup, without decoding any in its frame.

#include <gtest/gtest.h>

#include "data/Wallet.h"
#include "renderer/TextureCache.h"
#include "stage/ControlsFixture.h"
#include "store/DynamicNoMoneyLayer.h"
#include "store/NoMoneyLayer.h"
#include "store/NoMoneyOffer.h"

namespace {

using stagetest::ControlsStage;

class OutOfCoinsPopupTest : public stagetest::ControlsFixture {};

TEST_F(OutOfCoinsPopupTest, TheSpinTheCoinsCannotPayOpensThePopupWithoutDecodingInItsFrame) {
    struct Case {
        const char* name;
        bool offer;
        bool raise;  // the bet is raised over the balance, else a spin leaves less than a bet
    };
    const Case cases[] = {
        {"a spin leaves half a bet: the plain popup", false, false},
        {"a spin leaves half a bet: the offer", true, false},
        {"a raised bet over the balance: the plain popup", false, true},
        {"a raised bet over the balance: the offer", true, true},
    };
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storetest::giveNoMoneyOffer(app(), {{"coinpack4", "150000"}, {"coinpack3", "2500000"}}, true,
                                    c.offer ? writablePath() + "nmc.png" : "", pngBytes(300, 200));
        ControlsStage* stage = openControls("casino");
        ASSERT_NE(stage, nullptr);
        ASSERT_TRUE(runUntilIdle(stage));
        const double bet = stage->getTotalBetByCurrency();
        if (c.raise) {
            const int index = stage->getBetIndex();
            stage->setBetIndex(index + 1);
            const double raised = stage->getTotalBetByCurrency();
            ASSERT_GT(raised, bet);
            stage->setBetIndex(index);
            Wallet::putBalance(raised * 0.5, "test");
            stage->setBetIndex(index + 1);
        } else {
            Wallet::putBalance(bet * 1.5, "test");
            stage->onSpinPressed();
            ASSERT_TRUE(runUntilIdle(stage));
            ASSERT_DOUBLE_EQ(Wallet::balanceOf(0), bet * 0.5) << "the spin lost its bet";
        }
        dropPicturesNoNodeHolds();
        const uint64_t decodes = textures->decodesInPlace();
        stage->onSpinPressed();
        qx::Node* popup = stage->returnNoMoneyLayer();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(dynamic_cast<DynamicNoMoneyLayer*>(popup) != nullptr, c.offer);
        EXPECT_EQ(dynamic_cast<NoMoneyLayer*>(popup) != nullptr, !c.offer);
        EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
        close();
        advance();
    }
}

}  // namespace
