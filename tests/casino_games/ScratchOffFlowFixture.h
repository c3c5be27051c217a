#pragma once
// The scratch-off flow over a running scene with its package installed: an offer record, the shared manager
// started on it, a purchaseItem stand-in that answers nothing (the completion is posted by the case), and the
// steps a player takes: to the purchase screen, buy, the store's completion, the card scratched by itself;
// where the card's offer is kept: asked for, or bought.

#include <gtest/gtest.h>

#include <string>

#include "base/NotificationCenter.h"
#include "bonus/FeaturePackage.h"
#include "casino_games/scratch_off/ScratchOffCardLayer.h"
#include "casino_games/scratch_off/ScratchOffManager.h"
#include "data/AppSettings.h"
#include "data/String.h"
#include "nodes/Scene.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "store/promotions/ScratchOffCardPromoData.h"
#include "support/GameTest.h"
#include "tools/ModalLayer.h"

namespace scratchofftest {

constexpr const char* kProduct = "com.kestrova.quorvex.coinpack3";

class ScratchOffFlowTest : public qxtest::GameTest {
protected:
    using Manager = ScratchOffManager;

    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(package.install(Manager::kFeatureTag, "Scratch_off_card"));
        scene = runScene();
        qx::JniHelper::registerStandIn(Manager::kJavaClass, Manager::kPurchaseMethod, Manager::kPurchaseSignature,
                                       [](const std::vector<qx::JniValue>&) { return qx::JniValue(); });
    }
    void TearDown() override {
        qx::JniHelper::unregisterStandIn(Manager::kJavaClass, Manager::kPurchaseMethod, Manager::kPurchaseSignature);
        Manager::purgeSharedScratchOffManager();
        package.remove();
        GameTest::TearDown();
    }

    // An offer whose cards always carry the jackpot symbol (rate 1), so that every scratched card wins.
    static ScratchOffCardPromoData* offer(const std::string& promoId = "sc-1", bool gems = false, int oddsRate = 1) {
        ScratchOffCardPromoData::Terms terms;
        terms.promoId = promoId;
        terms.placement = "lobby";
        terms.productId = kProduct;
        terms.jackpotSymbolOddsRate = oddsRate;
        terms.jackpotMultiplierMin = 2.0;
        terms.jackpotMultiplierMax = 5.0;
        terms.isPrizeGems = gems;
        terms.basePrizeMin = 100.0;
        terms.basePrizeMax = 200.0;
        terms.award5thCardPrizeCoins = 5000.0;
        terms.award5thCardPrizeGems = 7;
        return ScratchOffCardPromoData::createWithPromoId(terms);
    }
    static Manager* manager() { return Manager::sharedScratchOffManager(); }

    void start(ScratchOffCardPromoData* record, int zOrder = 17) {
        ASSERT_TRUE(manager()->startScratchOffWithParentNode(scene, zOrder, record));
        advanceSeconds(0.3);
    }
    void buy() {
        manager()->removeIntroductionScreenAndDisplayPurchaseScreen();
        manager()->purchaseAScratchOffCard();
    }
    void complete(const std::string& promoId) {
        qx::NotificationCenter::getInstance()->postNotification(Manager::kCompletedEvent, qx::String::create(promoId));
    }
    // From the bought card to the win screen: the card scratches itself and wins.
    void scratchToWin() {
        manager()->removePreScratchCardScreenAndDisplayScratchCardScreenWithAutoScratch();
        // Each square is revealed in turn until a set of three is complete; the winning squares then pulse and
        // tell their end, and the win screen comes.
        for (int step = 0; step < 600 && !manager()->isShowingWin(); ++step) advanceSeconds(0.05);
        ASSERT_TRUE(manager()->isShowingWin());
    }
    // A whole bought card up to its win screen.
    void buyAndWin(ScratchOffCardPromoData* record) {
        start(record);
        buy();
        complete(record->promoId);
        ASSERT_TRUE(manager()->isShowingPreScratch());
        scratchToWin();
    }
    // A bought card is kept (to be reopened until its prize is credited).
    static bool kept() {
        return !qx::KeyValueStore::getInstance()->getStringForKey(Manager::kKeptOfferKey, "").empty();
    }
    // A card is asked for: its purchase started, the store has not answered.
    static bool asked() {
        return !qx::KeyValueStore::getInstance()->getStringForKey(Manager::kAskedOfferKey, "").empty();
    }

    bonustest::FeaturePackage package;
    qx::Scene* scene = nullptr;
};

}  // namespace scratchofftest
