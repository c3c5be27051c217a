// The interactive-video offer: the wheel's weights and stop angles, the prize it draws after a completed
// video, and the ways out when no prize comes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/String.h"
#include "menus/MenuItem.h"
#include "platform/FileUtils.h"
#include "social/AdManager.h"
#include "store/inbox/InteractiveVideoPromoData.h"
#include "store/promotions/InteractiveVideoPromoLayer.h"
#include "store/promotions/OfferPopupFixture.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

struct PrizeRow {
    const char* currency;
    double amount;
    double odds;
};

float turn(float degrees) {
    const float rest = std::fmod(degrees, 360.f);
    return rest < 0.f ? rest + 360.f : rest;
}

qx::Array* prizeList(std::initializer_list<PrizeRow> rows) {
    qx::Array* prizes = qx::Array::create();
    for (const PrizeRow& row : rows) {
        qx::Dictionary* entry = qx::Dictionary::create();
        entry->setObject(qx::String::create(row.currency), "currency");
        entry->setObject(qx::Number::create(row.amount), "amount");
        entry->setObject(qx::Number::create(row.odds), "odds");
        prizes->addObject(entry);
    }
    return prizes;
}

class InteractiveVideoPromoTest : public offertest::OfferPopupFixture {
protected:
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        AdManager::sharedManager()->setVideoCached(false);
        OfferPopupFixture::TearDown();
    }
    InteractiveVideoPromoLayer* popupOf(qx::Array* prizes) {
        auto* popup = InteractiveVideoPromoLayer::createWithPromoData(
            InteractiveVideoPromoData::createWithPromoId("77", "lobby", prizes));
        if (popup) scene->addChild(popup, 17);
        return popup;
    }
    // The hub's tap and the 1.6 s before the video starts.
    void tapHub(InteractiveVideoPromoLayer* popup) {
        popup->onWatchAdClicked();
        advanceSeconds(1.7);
    }
};

TEST_F(InteractiveVideoPromoTest, WeightsStopAnglesAndCreditedAmounts) {
    struct Weight {
        double odds;
        int weight;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Weight& w : {Weight{50, 5000}, Weight{30, 3000}, Weight{20, 2000}, Weight{0.004, 0}, Weight{-3, 0},
                            Weight{nan, 0}, Weight{1e12, 0}}) {
        SCOPED_TRACE(w.odds);
        EXPECT_EQ(InteractiveVideoPromoLayer::prizeWeight(w.odds), w.weight);
    }
    struct Angle {
        int k;
        float degrees;
    };
    for (const Angle& a : {Angle{0, 90.f}, Angle{2, 0.f}, Angle{7, -225.f}}) {
        EXPECT_FLOAT_EQ(InteractiveVideoPromoLayer::stopAngleFor(a.k), a.degrees) << a.k;
    }
    struct Amount {
        double amount;
        int64_t credited;
    };
    for (const Amount& a : {Amount{250.7, 250}, Amount{-5, 0}, Amount{nan, 0}, Amount{1e30, 0}}) {
        EXPECT_EQ(InteractiveVideoPromoLayer::creditedAmount(a.amount), a.credited) << a.amount;
    }
}

TEST_F(InteractiveVideoPromoTest, ACompletedVideoSpinsTheDrawnPrizeUnderThePointerAndPaysIt) {
    struct Case {
        uint32_t draw;  // below the weights' total 10000
        int index;
        const char* currency;
    };
    // Odds 0.004 weigh nothing: the draw walks 5000, 0, 3000, 2000.
    for (const Case& c : {Case{0, 0, "coins"}, Case{5000, 2, "gems"}, Case{9999, 3, "black_diamonds"}}) {
        SCOPED_TRACE(c.index);
        qxtest::putWallet(1000, 10, 5);
        InteractiveVideoPromoLayer* popup = popupOf(
            prizeList({{"coins", 250.7, 50}, {"coins", 9e6, 0.004}, {"gems", 12, 30}, {"black_diamonds", 3, 20}}));
        ASSERT_NE(popup, nullptr);
        AdManager* ads = AdManager::sharedManager();
        ads->setVideoCached(true);
        RandomSource::setScriptedSequence({c.draw});
        tapHub(popup);
        EXPECT_FALSE(popup->getCloseButton()->isVisible());
        EXPECT_EQ(popup->getChosenPrize().index, -1) << "nothing is drawn before the video";
        ads->onCompleteVideoAd(AdManager::kInteractivePromoPlacement);
        ads->onCloseVideoAd(AdManager::kInteractivePromoPlacement);
        EXPECT_EQ(popup->getChosenPrize().index, c.index);
        EXPECT_EQ(popup->getChosenPrize().currency, c.currency);
        advanceSeconds(10.0);
        // The wheel rests at the prize's angle (whole turns aside).
        EXPECT_FLOAT_EQ(turn(popup->getWheel()->getRotation()),
                        turn(InteractiveVideoPromoLayer::stopAngleFor(c.index)));
        EXPECT_EQ(popup->getCollectButton(), nullptr);
        advanceSeconds(6.6);
        ASSERT_NE(popup->getCollectButton(), nullptr);
        popup->collectPromoPrize();
        popup->collectPromoPrize();
        EXPECT_TRUE(popup->isPrizeCollected());
        const bool coins = c.index == 0, gems = c.index == 2;
        expectWallet(coins ? 1250 : 1000, gems ? 22 : 10, coins || gems ? 5 : 8);
        advanceSeconds(1.0);
    }
}

TEST_F(InteractiveVideoPromoTest, NoPrizeComesWithoutACompletedVideoOrSomethingToDraw) {
    struct Case {
        const char* what;
        bool playable;
        bool completed;
        bool closeReported;
        bool zeroOdds;
    };
    const Case cases[] = {
        {"no video to play", false, false, false, false},
        {"a video closed early", true, false, true, false},
        {"a video that never reports its close", true, false, false, false},
        {"all odds zero", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qxtest::putWallet(1000, 10, 5);
        InteractiveVideoPromoLayer* popup =
            popupOf(c.zeroOdds ? prizeList({{"coins", 100, 0.001}, {"gems", 4, 0}}) : prizeList({{"coins", 100, 1}}));
        ASSERT_NE(popup, nullptr);
        AdManager* ads = AdManager::sharedManager();
        ads->setVideoCached(c.playable);
        tapHub(popup);
        if (c.completed) ads->onCompleteVideoAd(AdManager::kInteractivePromoPlacement);
        if (c.closeReported) ads->onCloseVideoAd(AdManager::kInteractivePromoPlacement);
        if (c.playable && !c.closeReported) {
            advanceSeconds(29.0);
            EXPECT_FALSE(popup->getCloseButton()->isVisible());
            advanceSeconds(1.5);
        }
        EXPECT_TRUE(popup->getCloseButton()->isVisible());
        EXPECT_TRUE(popup->getCloseButton()->isEnabled());
        EXPECT_FLOAT_EQ(popup->getWheel()->getRotation(), 0.f) << "the wheel does not spin";
        advanceSeconds(17.0);
        EXPECT_EQ(popup->getCollectButton(), nullptr);
        expectWallet(1000, 10, 5);
        popup->retain();
        popup->onClose();
        advanceSeconds(1.0);
        EXPECT_EQ(popup->getParent(), nullptr);
        popup->release();
    }
}

TEST_F(InteractiveVideoPromoTest, TheManagerShowsTheOfferOnlyWhileAVideoCanPlay) {
    qx::FileUtils::getInstance()->createDirectory(Tools::getAssetsPathByFeature(InteractiveVideoPromoLayer::kFeature));
    answer(R"({"interactivevideopromotion":[{"promoid":"iv9","prizes":[{"currency":"gems","amount":2,"odds":1}]}]})");
    ASSERT_EQ(promotions()->getInteractiveVideoPromoLayers().size(), 1u);
    InteractiveVideoPromoLayer* popup = promotions()->getInteractiveVideoPromoLayers()[0];
    AdManager::sharedManager()->setVideoCached(false);
    popup->retain();
    promotions()->dequeuePromotionsUnder(scene, 17);
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
    EXPECT_TRUE(reports("PROMOTION_DISPLAYED").empty());

    AdManager::sharedManager()->setVideoCached(true);
    answer(R"({"interactivevideopromotion":[{"promoid":"iv9","prizes":[{"currency":"gems","amount":2,"odds":1}]}]})");
    ASSERT_EQ(promotions()->getInteractiveVideoPromoLayers().size(), 1u);
    popup = promotions()->getInteractiveVideoPromoLayers()[0];
    promotions()->dequeuePromotionsUnder(scene, 17);
    ASSERT_EQ(popup->getParent(), scene);
    EXPECT_EQ(popup->getZOrder(), 17);
    ASSERT_EQ(reports("PROMOTION_DISPLAYED").size(), 1u);
    EXPECT_NE(reports("PROMOTION_DISPLAYED")[0].find("interactive_watch_video_promo"), std::string::npos);
    EXPECT_TRUE(promotions()->getInteractiveVideoPromoLayers().empty());
}

class InteractiveVideoReplyTest : public offertest::OfferPopupTest<> {
protected:
    static void putPackage() {
        qx::FileUtils::getInstance()->createDirectory(
            Tools::getAssetsPathByFeature(InteractiveVideoPromoLayer::kFeature));
    }
    static size_t held() { return promotions()->getInteractiveVideoPromoLayers().size(); }
};

TEST_F(InteractiveVideoReplyTest, TheOfferIsReadOnlyWithItsPackageAndReadablePrizes) {
    const std::string good = R"({"currency":"coins","amount":250.7,"odds":50})";
    struct Case {
        const char* what;
        std::string offer;
        size_t prizes;  // the popup's; 0: no popup
    };
    const std::vector<Case> cases = {
        {"two prizes", R"({"promoid":"iv1","prizes":[)" + good + R"(,{"currency":"gems","amount":3,"odds":0.5}]})", 2},
        {"no promo id", R"({"prizes":[)" + good + "]}", 0},
        {"promo id an object", R"({"promoid":{},"prizes":[)" + good + "]}", 0},
        {"no prize list", R"({"promoid":"iv1"})", 0},
        {"prize list a text", R"({"promoid":"iv1","prizes":"many"})", 0},
        {"empty prize list", R"({"promoid":"iv1","prizes":[]})", 0},
        {"a prize not an object", R"({"promoid":"iv1","prizes":[3,)" + good + "]}", 1},
        {"odds as text", R"({"promoid":"iv1","prizes":[{"currency":"coins","amount":5,"odds":"50"},)" + good + "]}", 1},
        {"amount missing", R"({"promoid":"iv1","prizes":[{"currency":"coins","odds":50}]})", 0},
        {"currency a number", R"({"promoid":"iv1","prizes":[{"currency":1,"amount":5,"odds":50}]})", 0},
    };
    putPackage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        promotions()->resetAllPromotions();
        answer(R"({"interactivevideopromotion":[)" + c.offer + "]}");
        ASSERT_EQ(held(), c.prizes ? 1u : 0u);
        if (!c.prizes) continue;
        EXPECT_TRUE(promotions()->isPromoReady(PromoKind::InteractiveVideo));
        InteractiveVideoPromoData* record = promotions()->getInteractiveVideoPromoLayers()[0]->getPromoData();
        EXPECT_EQ(record->promoId, "iv1");
        EXPECT_EQ(record->placement, "lobby");
        EXPECT_EQ(record->prizes->count(), c.prizes);
        // The same offer again is not held twice.
        answer(R"({"interactivevideopromotion":[)" + c.offer + "]}");
        EXPECT_EQ(held(), 1u);
    }
}

TEST_F(InteractiveVideoReplyTest, WithoutItsPackageTheOfferIsSkippedAndTheTwoPackOfferRead) {
    const std::string body =
        R"({"interactivevideopromotion":[{"promoid":"iv1","prizes":[{"currency":"coins","amount":5,"odds":1}]}],)"
        R"("doublepackpromos":[{"coin_pack_id_right":"coinpack5","coin_pack_id_left":"gempack2",)"
        R"("image":"https://cdn/o/double.png","promoid":"dp1","right_pack_amount":5000,"left_pack_amount":40,)"
        R"("right_currency_type":"coins","left_currency_type":"gems"}]})";
    answer(body);
    EXPECT_EQ(held(), 0u);
    EXPECT_TRUE(logged("interactiveVideoPromo not downloaded yet. skipping."));
    EXPECT_EQ(promotions()->getDoublePackPromoLayers().size(), 1u);
    promotions()->resetAllPromotions();
    putPackage();
    answer(body);
    EXPECT_EQ(held(), 1u);
    EXPECT_TRUE(promotions()->getDoublePackPromoLayers().empty()) << "the offer ends the reply";
}

}  // namespace
