// What the offers use of the screens beside them: the out-of-coins popup of the grid machines and video poker,
// the scratch-off card offer's record and manager, and the rewarded videos an offer popup pays for only when
// the closed video was its own and watched to the end, as the ads helper plays and closes them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "casino_games/scratch_off/ScratchOffCardLayer.h"
#include "casino_games/scratch_off/ScratchOffManager.h"
#include "casino_games/video_poker/VideoPokerLayer.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/String.h"
#include "data/Values.h"
#include "machines/grid/DiagonalReelSquareMachine.h"
#include "machines/grid/MatchAnyMachine.h"
#include "menus/MenuItem.h"
#include "nodes/Layer.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "social/AdManager.h"
#include "store/DynamicNoMoneyLayer.h"
#include "store/NoMoneyLayer.h"
#include "store/inbox/InteractiveVideoPromoData.h"
#include "store/inbox/RewardedVideoAdPromoData.h"
#include "store/inbox/RewardedVideoAdPromoLayer.h"
#include "store/promotions/InteractiveVideoPromoLayer.h"
#include "store/promotions/OfferPopupFixture.h"
#include "store/promotions/PromotionsManager.h"
#include "store/promotions/ScratchOffCardPromoData.h"
#include "support/GameTest.h"
#include "support/VideoAdStandIn.h"
#include "tools/Tools.h"

namespace {

// Drives the out-of-coins popups, the scratch-off manager and the ads helper over one running
// scene, on top of the offer fixture's fresh promotions manager. The popup tests put a real game
// node on that scene and compare child counts, scales and pending placements around each step. The
// video tests follow one number: playVideo hands it out, a completion report marks it, a close
// report announces it, and takeCompletedVideo gives it out once. Counts of posted notifications
// run on through a test, so the loops take a baseline first and compare differences.
class OfferScreensTest : public offertest::OfferPopupTest<> {
protected:
    void SetUp() override {
        OfferPopupTest::SetUp();
        // Only the scene is started here. showOffersOverScene is not used, so the fixture itself
        // does not turn the offers' display on.
        scene = runScene();
    }
    void TearDown() override {
        // The purge comes before the base teardown because it clears the scratch-off offer's shown
        // mark in the promotions manager, which the base then releases. It also runs after tests
        // that never asked for the scratch-off manager, or have purged it already.
        ScratchOffManager::purgeSharedScratchOffManager();
        OfferPopupTest::TearDown();
    }
};

// A screen with an out-of-coins popup: the screen node, its show, its popup, the popup's tag and z-order, and
// the nodes the buy answer leaves on the screen (a store over its shading).
struct NoMoneyScreen {
    const char* name;
    // Builds a new node on every call, so the close round and the buy round of a screen never
    // share state.
    std::function<qx::Node*()> make;
    std::function<void(qx::Node*)> noMoreCoins;
    // Gives the popup the screen holds now. It is null once either button has been pressed, and a
    // different popup after a second show.
    std::function<qx::Node*(qx::Node*)> popup;
    int tag;
    int zOrder;
    // Counted on top of the children the screen had before its first popup, with the popup itself
    // already gone.
    size_t leftByBuy;
};

const std::vector<NoMoneyScreen>& noMoneyScreens() {
    // Built once and returned by reference for the whole run. The static casts in a row hold only
    // because its functions receive the node that the same row's make built, so a new row must use
    // one class throughout.
    static const std::vector<NoMoneyScreen> screens = {
        {"match-any machine", [] { return static_cast<qx::Node*>(MatchAnyMachine::create()); },
         [](qx::Node* n) { static_cast<MatchAnyMachine*>(n)->onNoMoreCoins(); },
         [](qx::Node* n) { return static_cast<MatchAnyMachine*>(n)->getNoMoneyLayer(); },
         MatchAnyMachine::kOutOfCoinsTag, MatchAnyMachine::kOutOfCoinsZOrder, 2},
        {"diagonal-reel machine", [] { return static_cast<qx::Node*>(DiagonalReelSquareMachine::create()); },
         [](qx::Node* n) { static_cast<DiagonalReelSquareMachine*>(n)->onNoMoreCoins(); },
         [](qx::Node* n) { return static_cast<DiagonalReelSquareMachine*>(n)->getNoMoneyLayer(); },
         DiagonalReelSquareMachine::kOutOfCoinsTag, DiagonalReelSquareMachine::kOutOfCoinsZOrder, 2},
        {"video poker", [] { return static_cast<qx::Node*>(VideoPokerLayer::create()); },
         [](qx::Node* n) { static_cast<VideoPokerLayer*>(n)->onNoMoreCoins(); },
         [](qx::Node* n) { return static_cast<VideoPokerLayer*>(n)->getNoMoneyLayer(); },
         DynamicNoMoneyLayer::kPlainPopupTag, 21, 2},
    };
    return screens;
}

}  // namespace

TEST_F(OfferScreensTest, OutOfCoinsOpensOnePopupThatEitherButtonTakesAway) {
    for (const NoMoneyScreen& screen : noMoneyScreens()) {
        for (bool buy : {false, true}) {
            SCOPED_TRACE(std::string(screen.name) + (buy ? ", buy" : ", close"));
            // Clears what the round before left pending, so the not_enough_coins check below can
            // only be met by this round's popup.
            promotions()->resetPendingPlacements();
            qx::Node* node = screen.make();
            ASSERT_NE(node, nullptr);
            scene->addChild(node);
            // The screen has children of its own, so later counts are relative. With 5 at this
            // point, the test expects 6 after the second show, then 5 after close or 7 after buy.
            const size_t children = node->getChildrenCount();
            screen.noMoreCoins(node);
            auto* popup = dynamic_cast<NoMoneyLayer*>(screen.popup(node));
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->getParent(), node);
            EXPECT_EQ(popup->getTag(), screen.tag);
            EXPECT_EQ(popup->getZOrder(), screen.zOrder);
            // The popup starts at 0.7 of its size and must have grown to full size 0.2 seconds
            // later, so this has to be read before any time passes.
            EXPECT_FLOAT_EQ(popup->getScale(), 0.7f);
            EXPECT_TRUE(
                PromotionsManager::vectorContainsString(promotions()->getPendingPlacements(), "not_enough_coins"));
            advanceSeconds(0.2);
            EXPECT_FLOAT_EQ(popup->getScale(), 1.0f);

            // A second out-of-coins spin replaces the popup: one on screen.
            screen.noMoreCoins(node);
            // Checked with no time advanced: the old popup must leave within the same call that
            // adds the new one, or the count would be two higher.
            EXPECT_EQ(node->getChildrenCount(), children + 1);
            // The pointer is read again because the earlier popup has been replaced and must not
            // be used any more.
            popup = dynamic_cast<NoMoneyLayer*>(screen.popup(node));
            ASSERT_NE(popup, nullptr);
            ASSERT_NE(buy ? popup->getBuyButton() : popup->getExitButton(), nullptr);
            (buy ? popup->getBuyButton() : popup->getExitButton())->activate();
            // The press must clear the screen's own pointer at once, not only take the node off,
            // since no time is advanced between the press and this check.
            EXPECT_EQ(screen.popup(node), nullptr);
            EXPECT_EQ(node->getChildrenCount(), children + (buy ? screen.leftByBuy : 0));
            node->removeFromParentAndCleanup(true);
            advance();
        }
    }
}

TEST_F(OfferScreensTest, GridAndPokerScreensAnnounceTheirButtonStateAndLeaving) {
    MatchAnyMachine* machine = MatchAnyMachine::create();
    VideoPokerLayer* poker = VideoPokerLayer::create();
    ASSERT_NE(machine, nullptr);
    ASSERT_NE(poker, nullptr);
    scene->addChild(machine);
    scene->addChild(poker);
    // Starts as true so that the first post, which carries false, visibly changes it.
    bool lastState = true;
    size_t posts = 0;
    struct Observer : qx::Ref {
        // Both pointers lead to locals of the test, so the observer must be unregistered before
        // they go out of scope.
        bool* state;
        size_t* count;
        void on(qx::Ref* object) {
            auto* info = dynamic_cast<qx::Dictionary*>(object);
            auto* value = info ? dynamic_cast<qx::Bool*>(info->objectForKey("state")) : nullptr;
            // A failed ASSERT leaves only this callback, not the test. The count then stays
            // behind, and the check on posts fails as well.
            ASSERT_NE(value, nullptr);
            *state = value->getValue();
            ++*count;
        }
    };
    qx::RefPtr<Observer> observer(new Observer());
    // Gives back the reference that new created, leaving the RefPtr as the observer's owner.
    observer->release();
    observer->state = &lastState;
    observer->count = &posts;
    qx::NotificationCenter::getInstance()->addObserver(observer.get(), notification_selector(Observer::on),
                                                       "BASESTAGE_SET_BTN_STATES");
    machine->setButtonsEnabled(false);
    EXPECT_EQ(posts, 1u);
    EXPECT_FALSE(lastState);
    // Both screens post under the same name, so the one observer hears the machine first and poker
    // second, and the count goes from 1 to 2.
    poker->setButtonsEnabled(true);
    EXPECT_EQ(posts, 2u);
    EXPECT_TRUE(lastState);
    // The observer is taken out while it and the two locals it writes to still exist. Later steps
    // on the screens can no longer reach it.
    qx::NotificationCenter::getInstance()->removeAllObservers(observer.get());

    EXPECT_FALSE(poker->isLeaving());
    poker->onBackHome();
    EXPECT_TRUE(poker->isLeaving());
    poker->setBetSum(2000.0);
    EXPECT_DOUBLE_EQ(poker->getBetSum(), 2000.0);

    // A balance label set on the screen is where its currency flies.
    qx::Node* gems = qx::Node::create();
    gems->setPosition(qx::Vec2(30.f, 40.f));
    machine->addChild(gems);
    machine->setGemBalanceLabel(gems);
    // The label is a child of the machine, so its position is in the machine's space and has to be
    // converted through the machine, not through the scene.
    EXPECT_EQ(machine->getGemBalanceLabelGlobalPosition(), machine->convertToWorldSpace(qx::Vec2(30.f, 40.f)));
}

TEST_F(OfferScreensTest, AScratchOffCardOfferRunsOverItsParentAndItsManagerFreesTheKind) {
    ScratchOffCardPromoData::Terms terms;
    terms.promoId = "sc-1";
    terms.placement = "lobby";
    terms.productId = "com.kestrova.quorvex.coinpack3";
    terms.jackpotSymbolOddsRate = 4;
    terms.jackpotMultiplierMin = 2.0;
    terms.jackpotMultiplierMax = 5.0;
    terms.isPrizeGems = true;
    terms.basePrizeMin = 100.0;
    terms.basePrizeMax = 900.0;
    terms.award5thCardPrizeCoins = 5000.0;
    terms.award5thCardPrizeGems = 7;
    ScratchOffCardPromoData* record = ScratchOffCardPromoData::createWithPromoId(terms);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->promoId, "sc-1");
    EXPECT_EQ(record->productId, "com.kestrova.quorvex.coinpack3");
    EXPECT_EQ(record->jackpotSymbolOddsRate, 4);
    EXPECT_TRUE(record->isPrizeGems);
    EXPECT_DOUBLE_EQ(record->basePrizeMax, 900.0);
    EXPECT_EQ(record->award5thCardPrizeGems, 7);
    // The terms above carry no date, so the record must have filled it in while it was being
    // created.
    EXPECT_FALSE(record->creationDate.empty());

    ScratchOffManager* manager = ScratchOffManager::sharedScratchOffManager();
    EXPECT_EQ(manager, ScratchOffManager::sharedScratchOffManager());
    EXPECT_FALSE(manager->startScratchOffWithParentNode(nullptr, 30, record));
    EXPECT_FALSE(manager->startScratchOffWithParentNode(scene, 30, nullptr));
    EXPECT_FALSE(manager->startScratchOffWithParentNode(scene, 30, record)) << "no package: nothing starts";
    // An existing directory for the feature is enough to count as the package. Nothing is put into
    // it, and the same call that was refused just before now succeeds.
    ASSERT_TRUE(
        qx::FileUtils::getInstance()->createDirectory(Tools::getAssetsPathByFeature(ScratchOffManager::kFeatureTag)));
    ASSERT_TRUE(manager->startScratchOffWithParentNode(scene, 30, record));
    ASSERT_NE(manager->getBaseLayer(), nullptr);
    EXPECT_EQ(manager->getBaseLayer()->getParent(), scene);
    EXPECT_EQ(manager->getBaseLayer()->getZOrder(), 30);
    // Compares pointers: the manager hands back the very record it was started with, not a copy.
    EXPECT_EQ(manager->getPromoData(), record);

    // The mark is set by hand so that there is something to clear. The purge must take it back, or
    // the offer would go on counting as shown.
    promotions()->setPromoShown(PromoKind::ScratchOffCard, true);
    ScratchOffManager::purgeSharedScratchOffManager();
    EXPECT_FALSE(promotions()->isPromoShown(PromoKind::ScratchOffCard));
}

TEST_F(OfferScreensTest, OnlyThePopupThatPlayedACompletedVideoIsPaidOnce) {
    struct Case {
        const char* what;
        bool completed;
        bool closeTwice;
        bool paid;
    };
    const Case cases[] = {
        {"watched to the end", true, false, true},
        {"closed early", false, false, false},
        {"a second close report", true, true, true},
    };
    AdManager* ads = AdManager::sharedManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qxtest::setVideoAdPlayable(true);
        const int video = ads->playVideo(AdManager::kPromoPlacement);
        ASSERT_NE(video, 0);
        // The completion is reported before the close, and it alone separates a paid video from an
        // unpaid one. The close report is the same in both cases.
        if (c.completed) ads->onCompleteVideoAd(AdManager::kPromoPlacement);
        // Taken after playing and before closing, so the difference counts close reports only: 1
        // for a single close, 2 when the close is reported twice.
        const size_t shots = postCount(AdManager::kPromoShootCoinsEvent);
        ads->onCloseVideoAd(AdManager::kPromoPlacement);
        if (c.closeTwice) ads->onCloseVideoAd(AdManager::kPromoPlacement);
        // The close is announced either way; the popup asks whether it was its own, completed.
        EXPECT_EQ(postCount(AdManager::kPromoShootCoinsEvent), shots + (c.closeTwice ? 2u : 1u));
        // Another popup's number is not paid, the player's own once.
        EXPECT_FALSE(ads->takeCompletedVideo(video + 1));
        EXPECT_EQ(ads->takeCompletedVideo(video), c.paid);
        // Taking the number consumes it, so a popup that asks again, for example after a second
        // close report, gets nothing.
        EXPECT_FALSE(ads->takeCompletedVideo(video));
    }
    // A video that cannot be played has no number, and no number is ever paid.
    qxtest::setVideoAdPlayable(false);
    EXPECT_EQ(ads->playVideo(AdManager::kPromoPlacement), 0);
    EXPECT_FALSE(ads->takeCompletedVideo(0));
    // The interactive offer's close has its own notification.
    ads->onCloseVideoAd(AdManager::kInteractivePromoPlacement);
    // An absolute count works here because none of the closes above, made under the other
    // placement, may have posted this event.
    EXPECT_EQ(postCount(AdManager::kPromoVideoClosedEvent), 1u);
}

// The whole road of an offer's video: the popup's tap plays it through the ads helper, whose close comes back
// through its drain. It is the offer's own video, never the lobby's: the lobby's run, its coins and its
// summary popup stay as they were, and only a video watched to the end pays the offer.
TEST_F(OfferScreensTest, AnOfferVideoClosedByTheAdsHelperReachesItsOwnOfferOnly) {
    struct Case {
        bool wheel;
        bool watched;
    };
    constexpr double kOfferCoins = 100, kWheelCoins = 250;
    AdManager* ads = AdManager::sharedManager();
    qx::Layer* screen = qx::Layer::create();
    scene->addChild(screen);
    for (const Case& c : {Case{false, true}, Case{false, false}, Case{true, true}, Case{true, false}}) {
        SCOPED_TRACE(std::string(c.wheel ? "the wheel" : "the rewarded video") +
                     (c.watched ? ", watched" : ", closed early"));
        // Every case starts from the same wallet, so the expected balance at the end holds one
        // reward at most and never a sum over cases.
        qxtest::putWallet(kBalance, kGems, kBlackDiamonds);
        const int views = AppSettings::getWatchVideoForFreeCoinsCurrentConsecutiveViews();
        const int gathered = ads->getCurrentAccumulatedCoins();
        const size_t summaries = postCount(AdManager::kSummaryPopupEvent);
        qxtest::setVideoAdPlayable(true);
        // The references keep the popup of this case alive until the end of the round, also after
        // it has been told to leave the screen.
        qx::RefPtr<InteractiveVideoPromoLayer> wheel;
        qx::RefPtr<RewardedVideoAdPromoLayer> offer;
        if (c.wheel) {
            qx::Dictionary* prize = qx::Dictionary::create();
            prize->setObject(qx::String::create("coins"), "currency");
            prize->setObject(qx::Number::create(kWheelCoins), "amount");
            // A single prize makes the draw certain: a watched video can only choose index 0, and
            // the amount to expect is known beforehand.
            prize->setObject(qx::Number::create(1.0), "odds");
            qx::Array* prizes = qx::Array::create();
            prizes->addObject(prize);
            wheel = InteractiveVideoPromoLayer::createWithPromoData(
                InteractiveVideoPromoData::createWithPromoId("77", "lobby", prizes));
            ASSERT_NE(wheel.get(), nullptr);
            screen->addChild(wheel.get(), 17);
            wheel->onWatchAdClicked();
            // The wheel plays its video only after this animation, so a close sent earlier would
            // find no video of the offer. The rewarded popup plays within the press and needs no
            // wait.
            advanceSeconds(1.7);  // the hub's animation before the video
        } else {
            offer = RewardedVideoAdPromoLayer::createWithPromoData(RewardedVideoAdPromoData::createWithPromoId(
                "r1", static_cast<int64_t>(kOfferCoins), 0, 0, "https://cdn/o/r1.png", "lobby", true));
            ASSERT_NE(offer.get(), nullptr);
            screen->addChild(offer.get(), 17);
            offer->onWatchVideo();
            ASSERT_NE(offer->getPlayedVideo(), 0);
        }
        qxtest::helperClosesVideo(c.watched);
        // Gives the helper's drain time to pass the close on to the popup. Everything checked
        // below depends on that delivery.
        advanceSeconds(0.1);

        EXPECT_EQ(AppSettings::getWatchVideoForFreeCoinsCurrentConsecutiveViews(), views);
        EXPECT_EQ(ads->getCurrentAccumulatedCoins(), gathered);
        EXPECT_EQ(postCount(AdManager::kSummaryPopupEvent), summaries) << "no lobby popup over the offer";
        double paid = 0;
        if (c.wheel) {
            // Closed early, the close comes back at once rather than after the wait for a close report.
            EXPECT_EQ(wheel->getCloseButton()->isVisible(), !c.watched);
            // The prize is settled as soon as the close arrives, before the wheel has finished
            // spinning. An index of -1 means none was chosen.
            EXPECT_EQ(wheel->getChosenPrize().index, c.watched ? 0 : -1);
            advanceSeconds(17.0);
            ASSERT_EQ(wheel->getCollectButton() != nullptr, c.watched) << "the win screen after the spin";
            // The wheel pays on collecting, not on the close, whereas the rewarded video has paid
            // by the time its close has been handled.
            if (c.watched) wheel->collectPromoPrize();
            paid = c.watched ? kWheelCoins : 0;
            wheel->onClose();
        } else {
            EXPECT_EQ(offer->isRewardGiven(), c.watched);
            paid = c.watched ? kOfferCoins : 0;
            offer->removePromo();
        }
        // Only coins may move. A watched wheel gives kBalance + 250, a watched rewarded video
        // kBalance + 100, and an early close leaves kBalance as it was.
        expectWallet(kBalance + paid, kGems, kBlackDiamonds);
        advanceSeconds(11.0);
    }
    qxtest::setVideoAdPlayable(false);
}
