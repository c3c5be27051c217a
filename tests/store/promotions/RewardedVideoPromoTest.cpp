// The rewarded-video offer: how "rewardedvideopromotion" is read (lenient types, defaults, range checks, the
// duplicate test without ageing), which one currency its record pays, when the manager shows it, and that
// only the popup whose own tap played the video is paid, once, for a video watched to the end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "data/ImageParameters.h"
#include "data/ShellGlobals.h"
#include "menus/MenuItem.h"
#include "nodes/Layer.h"
#include "nodes/Scene.h"
#include "renderer/TextureCache.h"
#include "social/AdManager.h"
#include "store/inbox/RewardedVideoAdPromoData.h"
#include "store/inbox/RewardedVideoAdPromoLayer.h"
#include "store/promotions/OfferPopupFixture.h"
#include "store/promotions/PromotionsManager.h"
#include "support/GameTest.h"
#include "support/VideoAdStandIn.h"
#include "tools/Tools.h"

namespace {

AdManager* ads() {
    return AdManager::sharedManager();
}

// Gives each test a layer on the scene, used as the parent handed to dequeuePromotionsUnder, and a
// video that can be played. A test about a missing video has to turn that off itself, after its
// popups are set up.
class RewardedVideoPromoTest : public offertest::OfferPopupFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because the inherited scene is used just below.
        OfferPopupFixture::SetUp();
        // The lobby's layer: the balance display goes on the scene's first child.
        screen = qx::Layer::create();
        scene->addChild(screen);
        qxtest::setVideoAdPlayable(true);
    }
    void TearDown() override {
        // No video is left playing for the next test.
        ads()->onCloseVideoAd(AdManager::kPromoPlacement);
        // The flag is shared test state, so it is put back before the base tear-down whatever the
        // test left it at.
        qxtest::setVideoAdPlayable(false);
        OfferPopupFixture::TearDown();
    }

    // The reply handled; its popup is made once its frame is decoded on the workers.
    void answer(const std::string& body, const std::string& placement = "lobby") {
        // This method hides the base one of the same name, so the qualified call is needed to
        // reach it and not recurse. A test that wants to look before the decodes arrive calls the
        // base version directly.
        OfferPopupFixture::answer(body, placement);
        handOverDecodes();
    }
    // Counts the popups waiting in the manager's list. A popup leaves that list when it is
    // dequeued, whether it was displayed or refused, so this is not the number on screen.
    static size_t held() { return promotions()->getRewardedVideoAdPromoLayers().size(); }

    // A popup of the offer held by the manager with its picture in.
    RewardedVideoAdPromoLayer* listed(const std::string& id, int64_t coins, int gems, int64_t blackDiamonds,
                                      bool dynamicText = true) {
        // The picture's name is built from the id, so popups with different ids ask for different
        // pictures: "r1" asks for r1.png.
        RewardedVideoAdPromoData* record = RewardedVideoAdPromoData::createWithPromoId(
            id, coins, gems, blackDiamonds, "https://cdn/o/" + id + ".png", "lobby", dynamicText);
        RewardedVideoAdPromoLayer* popup = RewardedVideoAdPromoLayer::createWithPromoData(record);
        // Appended straight to the manager without going through a reply, so none of the reader's
        // checks apply here. The returned pointer is plain: a test that looks at the popup after
        // it has left the screen must keep its own reference.
        promotions()->appendRewardedVideoAdPromo(popup);
        deliver(popup, record->imageUrl);
        return popup;
    }
    // The ad network's reports on the video playing now.
    static void videoEnds(bool completed) {
        // Completion is reported before the close, and the close comes in both cases. With
        // completed false the popup hears of a close alone, which stands for a video abandoned
        // early.
        if (completed) ads()->onCompleteVideoAd(AdManager::kPromoPlacement);
        ads()->onCloseVideoAd(AdManager::kPromoPlacement);
    }

    qx::Layer* screen = nullptr;
};

}  // namespace

TEST_F(RewardedVideoPromoTest, TheOfferIsReadLenientlyAndRefusedOutOfRange) {
    struct Case {
        const char* what;
        std::string offer;
        bool kept;
        int64_t coins;
        int gems;
        int64_t blackDiamonds;
        bool dynamicText;
    };
    // In rows with kept false the last four columns are never compared. Two rows show that one bad
    // amount refuses the whole offer: coins of -100 are not made good by 5 gems, and "3000000000"
    // is past 2147483647, the largest value of a 32-bit signed int.
    const std::vector<Case> cases = {
        {"every member",
         R"({"promoid":"r1","image":"https://cdn/r.png","coins":100,"gems":5,"black_diamonds":3,"dynamic_text":false})",
         true, 100, 5, 3, false},
        {"amounts as text, the text drawn by default", R"({"promoid":"r1","image":"https://cdn/r.png","gems":"5"})",
         true, 0, 5, 0, true},
        {"a flag as text", R"({"promoid":"r1","image":"https://cdn/r.png","coins":1,"dynamic_text":"0"})", true, 1, 0,
         0, false},
        {"amounts of the wrong type give nothing: dropped",
         R"({"promoid":"r1","image":"https://cdn/r.png","coins":{},"gems":[5]})", false, 0, 0, 0, false},
        {"no id", R"({"image":"https://cdn/r.png","coins":100})", false, 0, 0, 0, false},
        {"no picture", R"({"promoid":"r1","coins":100})", false, 0, 0, 0, false},
        {"nothing to give", R"({"promoid":"r1","image":"https://cdn/r.png","coins":0})", false, 0, 0, 0, false},
        {"negative coins", R"({"promoid":"r1","image":"https://cdn/r.png","coins":-100,"gems":5})", false, 0, 0, 0,
         false},
        {"gems past 32 bits", R"({"promoid":"r1","image":"https://cdn/r.png","gems":"3000000000"})", false, 0, 0, 0,
         false},
        {"an offer that is not an object", "7", false, 0, 0, 0, false},
        {"an empty group", "", false, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Nearly every row uses the id r1, so without the reset a popup held from an earlier row
        // would make the next one a duplicate.
        promotions()->resetAllPromotions();
        // The row's text becomes the array's content, so the empty string gives an empty array and
        // "7" gives an array with a bare number in it.
        answer(R"({"rewardedvideopromotion":[)" + c.offer + "]}");
        // An ASSERT, because back() below must not be called on an empty list.
        ASSERT_EQ(held(), c.kept ? 1u : 0u);
        if (!c.kept) continue;
        const RewardedVideoAdPromoData* record = promotions()->getRewardedVideoAdPromoLayers().back()->getPromoData();
        EXPECT_EQ(record->promoId, "r1");
        EXPECT_EQ(record->coins, c.coins);
        EXPECT_EQ(record->gems, c.gems);
        EXPECT_EQ(record->blackDiamonds, c.blackDiamonds);
        EXPECT_EQ(record->dynamicText, c.dynamicText);
        // The placement is not in the offer's JSON: it is the default argument of answer().
        EXPECT_EQ(record->placement, "lobby");
    }

    // The same offer is held once, however old the held popup is; another comes beside it.
    promotions()->resetAllPromotions();
    const std::string offer = R"({"rewardedvideopromotion":[{"promoid":"r1","image":"https://cdn/r.png","coins":1}]})";
    answer(offer);
    moveCalendar(600.0);
    answer(offer);
    EXPECT_EQ(held(), 1u);
    // Picture and coins are the same as in r1, so the id alone makes this a different offer.
    answer(R"({"rewardedvideopromotion":[{"promoid":"r2","image":"https://cdn/r.png","coins":1}]})");
    EXPECT_EQ(held(), 2u);
}

TEST_F(RewardedVideoPromoTest, ThePopupIsMadeOnceItsOwnFrameIsDecodedOnTheWorkers) {
    // Pictures that no one uses any more are dropped first, so a frame left in the cache by
    // earlier work cannot stand in for the decode this test waits for.
    qx::TextureCache::getInstance()->removeUnusedTextures();
    // The counter is compared with itself at the end: an unchanged value means that no picture was
    // decoded in place between the two readings.
    const uint64_t inPlace = qx::TextureCache::getInstance()->decodesInPlace();
    const std::string offer = R"({"rewardedvideopromotion":[{"promoid":"r1","image":"https://cdn/r.png","coins":1}]})";
    OfferPopupFixture::answer(offer);
    // The second reply comes while the first has no popup yet, so there is nothing in the held
    // list to compare it with. The single popup after the hand-over shows that the id is still
    // matched for offers that are waiting for their frame.
    OfferPopupFixture::answer(offer);
    EXPECT_EQ(held(), 0u) << "not in the reply's frame";
    handOverDecodes();
    EXPECT_EQ(held(), 1u) << "one popup of the id";
    EXPECT_EQ(qx::TextureCache::getInstance()->decodesInPlace(), inPlace);
}

TEST_F(RewardedVideoPromoTest, TheRewardsIndicatorAndAmountComeWithThePictureDecodedOnTheWorkers) {
    RewardedVideoAdPromoData* record =
        RewardedVideoAdPromoData::createWithPromoId("r1", 0, 5, 0, "https://cdn/o/r1.png", "lobby", true);
    qx::RefPtr<RewardedVideoAdPromoLayer> popup(RewardedVideoAdPromoLayer::createWithPromoData(record));
    // Read after the popup is built, so only the work done on the picture's arrival is measured,
    // not the building of the popup.
    const uint64_t inPlace = qx::TextureCache::getInstance()->decodesInPlace();
    deliver(popup.get(), record->imageUrl);
    ASSERT_TRUE(popup->isImageLoaded());
    EXPECT_EQ(qx::TextureCache::getInstance()->decodesInPlace(), inPlace);
}

TEST_F(RewardedVideoPromoTest, TheRewardIsTheFirstAmountOfAtLeastOne) {
    struct Case {
        int64_t coins;
        int gems;
        int64_t blackDiamonds;
        std::string currency;
        int64_t amount;
        unsigned int flags;
        std::string font;
    };
    // Coins are looked at first, then gems, then black diamonds. With 0, 5 and 3 the coins are
    // passed over, the 5 gems are the reward and the 3 black diamonds are ignored. With nothing to
    // give, the currency is empty and the amount 0, but flags and font still have values: the
    // flags of the black diamonds row and the font of the coins row.
    for (const Case& c : std::vector<Case>{{0, 5, 3, "gems", 5, 0x6FB, "GemsBodegaPink"},
                                           {100, 5, 0, "coins", 100, 0x1FF, "CoinsBodegaYellow"},
                                           {0, 0, 3, "black diamonds", 3, 0x18FB, "BDBodegaBlue"},
                                           {0, 0, 0, "", 0, 0x18FB, "CoinsBodegaYellow"}}) {
        SCOPED_TRACE(c.currency);
        RewardedVideoAdPromoData* record =
            RewardedVideoAdPromoData::createWithPromoId("r", c.coins, c.gems, c.blackDiamonds, "u", "p", true);
        // A static function of the record, so the choice can be checked without building a popup.
        const RewardedVideoAdPromoLayer::Reward reward = RewardedVideoAdPromoLayer::rewardOf(record);
        EXPECT_EQ(reward.currency, c.currency);
        EXPECT_EQ(reward.amount, c.amount);
        EXPECT_EQ(reward.balanceFlags, c.flags);
        EXPECT_EQ(reward.font, c.font);
    }

    // The amount is drawn over the picture only when the record asks for it.
    for (const bool dynamicText : {true, false}) {
        // The amounts are the same in both rounds, so the flag alone decides whether the label and
        // the indicator exist. They come together or not at all.
        RewardedVideoAdPromoLayer* popup = listed(dynamicText ? "drawn" : "plain", 0, 5, 3, dynamicText);
        EXPECT_EQ(popup->getAmountLabel() != nullptr, dynamicText);
        EXPECT_EQ(popup->getIndicator() != nullptr, dynamicText);
    }
}

TEST_F(RewardedVideoPromoTest, EveryHeldPopupIsShownAtOnceOnlyWhileAVideoCanBePlayed) {
    listed("r1", 100, 0, 0);
    listed("r2", 0, 5, 0);
    // Turned off after the popups were listed: whether a video is available matters at the moment
    // of display, not when the offer is received.
    qxtest::setVideoAdPlayable(false);
    promotions()->dequeuePromotionsUnder(screen, 17);
    EXPECT_TRUE(logged("AdManager::cacheVideo - WatchVideoForFreeCoinsFromPromo")) << "one is asked for instead";
    EXPECT_EQ(screen->getChildrenCount(), 0u);
    EXPECT_EQ(held(), 0u) << "a refused popup is not offered again";

    qxtest::setVideoAdPlayable(true);
    // Compared as a difference, so popups counted before this point do not matter.
    const int before = g_nNumOfOpenPopups;
    RewardedVideoAdPromoLayer* first = listed("r3", 100, 0, 0);
    RewardedVideoAdPromoLayer* second = listed("r4", 0, 5, 0);
    EXPECT_TRUE(promotions()->isPromoReady(PromoKind::RewardedVideo));
    // Both popups go up in one call, and 17 is the z-order they are given on the parent.
    promotions()->dequeuePromotionsUnder(screen, 17);
    EXPECT_EQ(first->getParent(), screen);
    EXPECT_EQ(second->getParent(), screen);
    EXPECT_EQ(first->getZOrder(), 17);
    EXPECT_FLOAT_EQ(first->getPositionX(), -Tools::getLeftMargin());
    EXPECT_EQ(g_nNumOfOpenPopups, before + 2) << "counted from their display";
    EXPECT_EQ(held(), 0u);
    EXPECT_FALSE(promotions()->isPromoReady(PromoKind::RewardedVideo));
    EXPECT_TRUE(logged(R"([eventTag: PROMOTION_DISPLAYED]  [parameters: parameters={"promo_id":"r3"}])"));

    // Closing twice starts one slide.
    qx::RefPtr<RewardedVideoAdPromoLayer> kept(first);
    first->onClose();
    first->onClose();
    EXPECT_TRUE(first->isClosing());
    advanceSeconds(0.6);
    EXPECT_EQ(first->getParent(), nullptr);
    // One less than before the close, although onClose ran twice; the second popup is still open
    // and still counted.
    EXPECT_EQ(g_nNumOfOpenPopups, before + 1);
}

TEST_F(RewardedVideoPromoTest, TheWatchTapPlaysAVideoAndItsEndPaysOnceThenThePopupGoes) {
    // Two currencies are on offer, 5 gems and 3 black diamonds, so the wallet check below also
    // proves that the second is not paid along with the first.
    RewardedVideoAdPromoLayer* popup = listed("r1", 0, 5, 3);
    promotions()->dequeuePromotionsUnder(screen, 17);
    ASSERT_EQ(popup->getParent(), screen);
    qx::RefPtr<RewardedVideoAdPromoLayer> kept(popup);
    tap(centreOf(popup->getWatchButton()));
    // Zero means that no video was played from this popup. The value is set by its own tap, which
    // is what later ties the network's report to it.
    EXPECT_NE(popup->getPlayedVideo(), 0);
    EXPECT_FALSE(popup->getWatchButton()->isEnabled()) << "one video per popup";
    EXPECT_TRUE(logged(
        R"([eventTag: PROMOTION_ACTION_PERFORMED]  [parameters: parameters={"promoId":"r1","placement":"lobby"}])"));

    videoEnds(true);
    expectWallet(kBalance, kGems + 5, kBlackDiamonds);  // the gems only
    EXPECT_TRUE(logged("REWARD_VIDEO_ENDED_USER_WON_FREE_COINS"));
    EXPECT_TRUE(logged(R"("currencytype":"gems")"));
    // The amount is logged as text, with quotes, not as a number.
    EXPECT_TRUE(logged(R"("rewardedCoins":"5")"));
    // A full second report and then a lone close: neither may pay again once the reward is given.
    videoEnds(true);
    ads()->onCloseVideoAd(AdManager::kPromoPlacement);
    expectWallet(kBalance, kGems + 5, kBlackDiamonds);  // paid once

    advanceSeconds(2.6);
    EXPECT_FALSE(popup->isVisible()) << "hidden 2.5 s after the reward";
    // Hiding and removal are separate steps: the popup is invisible first and stays on its parent
    // until the balance display is done, hence the long wait.
    advanceSeconds(10.0);
    EXPECT_EQ(popup->getParent(), nullptr) << "gone once the balance display closed";
}

TEST_F(RewardedVideoPromoTest, OnlyThePopupThatPlayedACompletedVideoIsPaid) {
    struct Case {
        const char* what;
        bool cached;          // a video could be played at the tap
        bool completed;       // the network reports it watched to the end
        bool otherPlaysNext;  // the other popup on screen then plays a video watched to the end
        int64_t paid;
    };
    // The three popups offer 100, 200 and 300 coins, so the wallet alone tells which of them was
    // paid. In the last row the sum is 200: the player's abandoned video earns nothing from the
    // completion of the other's.
    const std::vector<Case> cases = {
        {"a completed video", true, true, false, 100},
        {"a video closed early", true, false, false, 0},
        {"no video at the tap", false, true, false, 0},
        {"closed early, then the other popup's video was completed", true, false, true, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The popup named waiting is never shown and would still be in the list in the next round,
        // where it would be displayed with the others.
        promotions()->resetAllPromotions();
        // The wallet is set back so that a reward from the previous row does not add to this row's
        // sum.
        qxtest::putWallet(kBalance, kGems, kBlackDiamonds);
        qxtest::setVideoAdPlayable(true);
        RewardedVideoAdPromoLayer* player = listed("player", 100, 0, 0);
        RewardedVideoAdPromoLayer* other = listed("other", 200, 0, 0);
        promotions()->dequeuePromotionsUnder(screen, 17);
        ASSERT_EQ(player->getParent(), screen);
        qx::RefPtr<RewardedVideoAdPromoLayer> keptPlayer(player);
        qx::RefPtr<RewardedVideoAdPromoLayer> keptOther(other);
        // Listed after the dequeue so that it stays in the list while the videos play.
        RewardedVideoAdPromoLayer* waiting = listed("waiting", 300, 0, 0);
        // Changed only now, since the two popups needed a playable video to be displayed at all.
        qxtest::setVideoAdPlayable(c.cached);
        player->onWatchVideo();
        // In the row without a video the network still reports a completion. The player started
        // nothing, so the report must not pay it.
        videoEnds(c.completed);
        if (c.otherPlaysNext) {
            qxtest::setVideoAdPlayable(true);
            other->onWatchVideo();
            videoEnds(true);
        }
        expectWallet(kBalance + static_cast<double>(c.paid), kGems, kBlackDiamonds);
        EXPECT_EQ(player->isRewardGiven(), c.paid == 100);
        EXPECT_EQ(other->isRewardGiven(), c.otherPlaysNext);
        EXPECT_FALSE(waiting->isRewardGiven()) << "a popup waiting in the list";
        player->removePromo();
        other->removePromo();
        // The balance display of a paid video closes before the next case's offers: none is placed under it.
        advanceSeconds(10.0);
    }
}
