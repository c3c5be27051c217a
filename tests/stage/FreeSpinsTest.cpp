// Free spins won by scatters: the count a scatter win gives by machine, the popup's count, the counter and the
// spins actually played, re-triggers during a run, unexpected scatter counts, and the popup's single close.

#include <string>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/TouchDispatcher.h"
#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "data/ImageParameters.h"
#include "data/ShellGlobals.h"
#include "stage/FreeSpinWonLayer.h"
#include "stage/HandOffStage.h"
#include "stage/RemaininFreeSpinLayer.h"
#include "stage/SpinOptionsLayer.h"
#include "store/inbox/GiftPromoLayer.h"
#include "store/inbox/VipSlidingPromoData.h"
#include "store/promotions/OfferPopupFixture.h"
#include "store/promotions/PromotionsManager.h"
#include "store/promotions/VipSlidingPromoLayer.h"

namespace {

using stagetest::HandOffTest;

int counterShows(stagetest::HandOffStage* stage) {
    auto* counter = dynamic_cast<RemaininFreeSpinLayer*>(stage->returnRemainFreeSpinLayer());
    return counter ? counter->getRemainSpinNum() : -1;
}

class FreeSpinsTest : public HandOffTest {
protected:
    // A gift offer ready to show over the machine, as the server's reply and its picture leave it.
    qx::RefPtr<GiftPromoLayer> readyGift() {
        g_nPageState = 3;
        giveEveryBanner();
        AppSettings::setSeenFirstExperienceOnStageSelectLobby(true);
        PromotionsManager::releasePromotionsManager();
        PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
        promotions->getPromoByPlacement("level_up");
        promotions->responseGetPromo(HttpResponse::create(
            200, R"({"giftpromos":[{"promoid":"g1","image":"https://cdn/o/g1.png","coins":5}]})", "level_up"));
        if (promotions->getGiftPromoLayers().size() != 1u) return nullptr;
        qx::RefPtr<GiftPromoLayer> gift(promotions->getGiftPromoLayers().back());
        gift->loadPromoImage("https://cdn/o/g1.png");
        picture =
            qx::RefPtr<ImageParameters>(new ImageParameters(writablePath() + "g1.png", 0, "", pngBytes(200, 100)));
        picture->release();
        gift->setImageTexture(picture.get());
        handOverDecodes();
        return promotions->isPromoReady(PromoKind::Gift) ? gift : nullptr;
    }

    qx::RefPtr<ImageParameters> picture;
};

struct AwardCase {
    const char* theme;
    int scatters;
    int externalAddition;
    int popupShows;
};

TEST_F(FreeSpinsTest, PopupCountByScattersMachineAndAddition) {
    const AwardCase cases[] = {
        {"casino", 3, 0, 5},
        {"casino", 4, 0, 10},
        {"casino", 5, 0, 15},
        {"leopards_secret", 3, 0, 20},
        {"leopards_secret", 4, 0, 40},
        {"frozen_christmas", 5, 0, 60},
        {"casino", 3, 2, 7},
        // An unexpected count shows itself plus the addition.
        {"casino", 6, 0, 6},
        {"casino", 6, 2, 8},
    };
    for (const AwardCase& c : cases) {
        SCOPED_TRACE(std::string(c.theme) + " " + std::to_string(c.scatters));
        stage->m_sThemeTag = c.theme;
        stage->m_nExternalFreeSpinsAddition = c.externalAddition;
        stage->dispFreeSpinWonLayer(c.scatters);
        auto* popup = dynamic_cast<FreeSpinWonLayer*>(stage->returnFreeSpinWonLayer());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getFreeSpins(), c.popupShows);
        EXPECT_TRUE(stage->isFreeSpinWonDisplayed());
        // Dropped while one is shown.
        stage->dispFreeSpinWonLayer(3);
        EXPECT_EQ(stage->returnFreeSpinWonLayer(), popup);
        popup->removeFromParentAndCleanup(true);
        stage->m_bFreeSpinWonDisplayed = false;
    }
}

TEST_F(FreeSpinsTest, ThreeScattersPlayExactlyFiveFreeSpins) {
    evaluate("S0123|45S67|8901S");
    stage->m_bWillDispFreeSpinsWon = true;
    stage->dispFreeSpinWonLayer(3);
    auto* popup = dynamic_cast<FreeSpinWonLayer*>(stage->returnFreeSpinWonLayer());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getFreeSpins(), 5);
    const size_t removed = postCount("BASESTAGE_FREE_SPINS_WON_LAYER_REMOVED");

    stage->forceGrid("01234|56789|01234");
    // A touch and the start button: the popup closes once.
    popup->close();
    popup->close();
    EXPECT_EQ(postCount("BASESTAGE_FREE_SPINS_WON_LAYER_REMOVED"), removed + 1);
    EXPECT_EQ(stage->freeWonSpinsStarted, 1);
    EXPECT_TRUE(stage->isFreeSpinMode());
    EXPECT_EQ(counterShows(stage), 5) << "the counter during the first free spin";
    EXPECT_EQ(stage->getFreeSpinsStarted(), 1);

    ASSERT_TRUE(advanceUntil([&] { return !stage->isFreeSpinMode() && stage->isContinueProcess(); }, 120.0));
    EXPECT_EQ(stage->getFreeSpinsStarted(), 5);
    EXPECT_EQ(stage->getFreeSpinNum(), 0);
    EXPECT_FALSE(stage->isRemainFreeSpinLayerShown());
}

TEST_F(FreeSpinsTest, ASpinWithThreeScattersOpensThePopupAndItsRunFollows) {
    stage->forceGrid("S0123|45S67|8901S");
    stage->onSpin();
    ASSERT_TRUE(advanceUntil([&] { return stage->returnFreeSpinWonLayer() != nullptr; }, 60.0));
    auto* popup = dynamic_cast<FreeSpinWonLayer*>(stage->returnFreeSpinWonLayer());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getFreeSpins(), 5);
    EXPECT_EQ(postCount("BASESTAGE_FREE_SPINS_WON_LAYER_ADDED"), 1u);
    stage->forceGrid("01234|56789|01234");
    advanceSeconds(1.0);
    EXPECT_FALSE(stage->isFreeSpinMode()) << "the run waits for the popup";
    // A touch anywhere, far from its start button, closes it.
    tap({100.f, 560.f});
    EXPECT_EQ(stage->returnFreeSpinWonLayer(), nullptr);
    ASSERT_TRUE(advanceUntil([&] { return !stage->isFreeSpinMode() && stage->isContinueProcess(); }, 120.0));
    EXPECT_EQ(stage->getFreeSpinsStarted(), 5);
    EXPECT_EQ(postCount("BASESTAGE_FREE_SPINS_START_END_EVENT"), 1u);
}

// A run of free spins goes on by itself under whatever is on screen, and its spins open what they win (a money
// train behind the reels, a level-up popup) under an offer placed meanwhile or over it, where the offer takes
// their taps: an offer ready during the run waits for the run's end.
TEST_F(FreeSpinsTest, AnOfferReadyDuringARunWaitsForItsEnd) {
    qx::RefPtr<GiftPromoLayer> gift = readyGift();
    ASSERT_NE(gift.get(), nullptr);
    PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
    // The VIP tab is no popup: it comes during the run, and the player may buy from it there.
    PackOfferTerms terms = offertest::packTerms("vip");
    terms.imageUrl = "https://cdn/o/v.png";
    VipSlidingPromoLayer* tab =
        VipSlidingPromoLayer::createWithPromoData(VipSlidingPromoData::createWithCoinPack(terms, false));
    promotions->appendVipSlidingPromo(tab);
    tab->onLoadPromoImage(picture.get());
    handOverDecodes();

    evaluate("S0123|45S67|8901S");
    stage->m_bWillDispFreeSpinsWon = true;
    stage->dispFreeSpinWonLayer(3);
    auto* popup = dynamic_cast<FreeSpinWonLayer*>(stage->returnFreeSpinWonLayer());
    ASSERT_NE(popup, nullptr);
    stage->forceGrid("01234|56789|01234");
    popup->close();
    ASSERT_TRUE(stage->isFreeSpinMode());
    bool shownDuringRun = false;
    bool tabDuringRun = false;
    ASSERT_TRUE(advanceUntil(
        [&] {
            shownDuringRun = shownDuringRun || gift->getParent() != nullptr;
            tabDuringRun = tabDuringRun || (stage->isFreeSpinMode() && tab->getParent() == stage);
            return !stage->isFreeSpinMode() && stage->isContinueProcess();
        },
        120.0));
    EXPECT_FALSE(shownDuringRun) << "no offer over the run";
    EXPECT_TRUE(tabDuringRun) << "the VIP tab comes during the run";
    EXPECT_EQ(stage->getFreeSpinsStarted(), 5);
    runFrames(2);
    EXPECT_EQ(gift->getParent(), stage) << "the offer comes once the run has ended";
    gift->removeFromParentAndCleanup(true);
    PromotionsManager::releasePromotionsManager();
    g_nPageState = 0;
}

// Automatic spins go on under an offer as free spins do, and a money train one of them brings came over the
// offer, which took its taps: an offer waits for the automatic spins' end too.
TEST_F(FreeSpinsTest, AnOfferReadyDuringAutomaticSpinsWaitsForTheirEnd) {
    qx::RefPtr<GiftPromoLayer> gift = readyGift();
    ASSERT_NE(gift.get(), nullptr);
    PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
    ASSERT_NE(stage->getSpinOptionsLayer(), nullptr);
    stage->getSpinOptionsLayer()->setAutoSpin(true);
    ASSERT_TRUE(stage->isDuringAutoSpin());
    promotions->enableDisplay();  // between two of the spins
    promotions->dequeuePromotionsUnder(stage, 19);
    EXPECT_EQ(gift->getParent(), nullptr) << "no offer during automatic spins";
    stage->getSpinOptionsLayer()->setAutoSpin(false);
    promotions->dequeuePromotionsUnder(stage, 19);
    EXPECT_EQ(gift->getParent(), stage) << "the offer comes once they have ended";
    gift->removeFromParentAndCleanup(true);
    PromotionsManager::releasePromotionsManager();
    g_nPageState = 0;
}

// A spin's level-up popup is built in the frame after the level-up, and the end of the spin's offer came in
// between, drawn over the popup's place: the popup, the newer of the two, then took the taps of the offer the
// player saw on top. An offer waits for a screen on its way (the level-up popup, a screen whose pictures are
// being decoded while the touches are held) and then for it to close.
TEST_F(FreeSpinsTest, AnOfferWaitsForAScreenOnItsWayAndThenForItToClose) {
    qx::RefPtr<GiftPromoLayer> gift = readyGift();
    ASSERT_NE(gift.get(), nullptr);
    PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
    promotions->enableDisplay();
    g_rSumTotalBet = 2.0 * stage->getLevelPointTh();
    stage->updateLevelProgress();
    ASSERT_TRUE(stage->isLevelUpPending());
    stage->processlevelComplete();
    ASSERT_TRUE(stage->isLevelCompletePopupDue());
    promotions->dequeuePromotionsUnder(stage, 28);  // the spin's end, in the level-up's frame
    EXPECT_EQ(gift->getParent(), nullptr) << "no offer before the level-up popup it would lie over";
    advance();
    ASSERT_FALSE(stage->isLevelCompletePopupDue());
    promotions->dequeuePromotionsUnder(stage, 19);  // the machine's check of every frame
    EXPECT_EQ(gift->getParent(), nullptr) << "nor under the popup";
    stage->removeLevelComplete();
    promotions->dequeuePromotionsUnder(stage, 19);
    EXPECT_EQ(gift->getParent(), stage) << "the offer comes once the popup has closed";
    gift->removeFromParentAndCleanup(true);

    gift = readyGift();
    ASSERT_NE(gift.get(), nullptr);
    promotions = PromotionsManager::getPromotionsManager();
    promotions->enableDisplay();
    qx::TouchDispatcher* touches = qx::Director::getInstance()->getTouchDispatcher();
    const uint64_t hold = touches->holdTouches();
    promotions->dequeuePromotionsUnder(stage, 19);
    EXPECT_EQ(gift->getParent(), nullptr) << "no offer while a screen opens";
    touches->releaseTouches(hold);
    promotions->dequeuePromotionsUnder(stage, 19);
    EXPECT_EQ(gift->getParent(), stage) << "the offer comes once the screen is open";
    gift->removeFromParentAndCleanup(true);
    PromotionsManager::releasePromotionsManager();
    g_nPageState = 0;
}

struct RetriggerCase {
    const char* theme;
    int counterAfter;
};

TEST_F(FreeSpinsTest, RetriggerDuringARunAddsTheWonSpins) {
    // Four scatters (10 free spins) while 3 remain, the spin in progress included.
    const RetriggerCase cases[] = {{"casino", 13}, {"spin_of_fortune", 12}, {"luxurious_ladies", 12}};
    for (const RetriggerCase& c : cases) {
        SCOPED_TRACE(c.theme);
        stage->m_sThemeTag = c.theme;
        evaluate("S0S23|45S67|8901S");
        stage->m_bFreeSpinMode = true;
        stage->m_bFreeSpinReelsStarted = true;
        stage->m_nFreeSpinsLeft = 3;
        stage->dispRemainFreeSpinLayer();
        ASSERT_EQ(counterShows(stage), 3);
        stage->processRemainFreeSpin();
        EXPECT_EQ(stage->getFreeSpinNum(), c.counterAfter);
        EXPECT_EQ(counterShows(stage), c.counterAfter);
        stage->removeRemainFreeSpinLayer();
        stage->m_bRemainFreeSpinLayerShown = false;
    }
}

TEST_F(FreeSpinsTest, FirstAwardOfARunCountsTheWonSpinsOnly) {
    for (const char* theme : {"casino", "spin_of_fortune"}) {
        SCOPED_TRACE(theme);
        stage->m_sThemeTag = theme;
        evaluate("S0S23|45S67|89S1S");
        stage->m_bFreeSpinMode = true;
        stage->m_bFreeSpinReelsStarted = false;
        stage->m_nFreeSpinsLeft = 0;
        stage->processRemainFreeSpin();
        EXPECT_EQ(stage->getFreeSpinNum(), 15);
        EXPECT_EQ(counterShows(stage), 15);
        stage->removeRemainFreeSpinLayer();
        stage->m_bRemainFreeSpinLayerShown = false;
    }
}

TEST_F(FreeSpinsTest, ScatterReportsAndUnexpectedCounts) {
    evaluate("S0123|45S67|8901S");
    stage->m_bFreeSpinMode = true;
    stage->processRemainFreeSpin();
    EXPECT_TRUE(logged("\"freeSpins\":5"));
    EXPECT_FALSE(logged("Error in scatter event"));
    stage->removeRemainFreeSpinLayer();
    stage->m_bRemainFreeSpinLayerShown = false;

    // Six scatters: the base count for an unexpected count, reported as an error first.
    evaluate("SS0S1|S2S34|S5678");
    ASSERT_EQ(stage->wins().substr(0, 5), "11x6@");
    stage->m_bFreeSpinMode = true;
    stage->m_bFreeSpinReelsStarted = false;
    stage->m_nFreeSpinsLeft = 0;
    stage->processRemainFreeSpin();
    EXPECT_EQ(stage->getFreeSpinNum(), 5);
    EXPECT_TRUE(logged("Error in scatter event - the number of matching symbols is 6"));
    stage->removeRemainFreeSpinLayer();
}

TEST_F(FreeSpinsTest, FreeSpinSourcesOfTheSpinAreTakenOff) {
    evaluate("S0123|45S67|8901S");
    stage->m_spin.freeSpinSources.resize(2);
    stage->m_bFreeSpinMode = true;
    stage->processRemainFreeSpin();
    EXPECT_EQ(stage->getFreeSpinNum(), 3);
    stage->removeRemainFreeSpinLayer();
}

TEST_F(FreeSpinsTest, PopupClosedWhileABonusWaitsHoldsTheRun) {
    evaluate("S0123|45S67|8901S");
    stage->m_bWillDispFreeSpinsWon = true;
    stage->m_bBonusPending = true;
    stage->dispFreeSpinWonLayer(3);
    auto* popup = dynamic_cast<FreeSpinWonLayer*>(stage->returnFreeSpinWonLayer());
    ASSERT_NE(popup, nullptr);
    popup->close();
    EXPECT_FALSE(stage->isContinueFreeSpin());
    EXPECT_EQ(stage->freeWonSpinsStarted, 0);
    EXPECT_FALSE(stage->isFreeSpinWonDisplayed());
}

}  // namespace
