// The VIP sliding tab: built from its picture at the right edge with only its strip showing, sliding open and
// shut (in time with the distance left), following the machine's button state and the open popups, reporting
// the screen's bets when it opens, and buying its pack once per lock, counting only its own purchase.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "casino_games/video_poker/VideoPokerLayer.h"
#include "data/Dictionary.h"
#include "data/ImageParameters.h"
#include "data/ShellGlobals.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/MatchAnyMachine.h"
#include "menus/MenuItem.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/StageFixture.h"
#include "store/StoreFixture.h"
#include "store/inbox/VipSlidingPromoData.h"
#include "store/promotions/OfferPopupFixture.h"
#include "store/promotions/PromotionsManager.h"
#include "store/promotions/VipSlidingPromoLayer.h"
#include "tools/ModalLayer.h"

namespace {

// The expected geometry follows from this width: with a strip of 50, the tab has 400 - 50 = 350
// points to travel between shut and open.
constexpr float kPictureWidth = 400.f;
constexpr float kPictureHeight = 300.f;

PromotionsManager* promotions() {
    return PromotionsManager::getPromotionsManager();
}

// A node's position is given in its parent's space, so the parent does the conversion and the node
// must have one. The result is the middle only for a node anchored at its middle, as the tab's
// picture and areas are.
qx::Vec2 worldCentre(qx::Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

// Both button events of the machine carry their state this way, as a Bool under "state"; the
// caller picks the event.
void postButtonState(const char* event, bool state) {
    qx::Dictionary* info = qx::Dictionary::create();
    info->setObject(qx::Bool::create(state), "state");
    qx::NotificationCenter::getInstance()->postNotification(event, info);
}

// Only posts the event. g_nNumOfOpenPopups stays as it was, so a test can set the global and the
// announced count apart from each other.
void postPopupCount(int count) {
    qx::Dictionary* info = qx::Dictionary::create();
    info->setObject(qx::Integer::create(count), ModalLayer::kOpenCountKey);
    qx::NotificationCenter::getInstance()->postNotification(ModalLayer::kCountUpdatedEvent, info);
}

// Each test gets a fresh promotions manager and an empty record of Java calls, on page 3, where
// the bets come from the stage. The helpers build an offer record, put its tab on the scene and
// hand it a picture without a download.
class VipSlidingPromoTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        // The base set-up goes first, and the Java calls are cleared after it, so that a test
        // counts only the calls it caused itself.
        StageFixture::SetUp();
        giveEveryBanner();
        PromotionsManager::releasePromotionsManager();
        qx::JniHelper::clearCallRecord();
        g_nPageState = 3;
    }
    void TearDown() override {
        storetest::forgetPurchases();
        // The popup count and the page are globals that outlive the fixture; left as they are,
        // they would change how the next test's tab starts.
        g_nNumOfOpenPopups = 0;
        g_nPageState = 0;
        PromotionsManager::releasePromotionsManager();
        StageFixture::TearDown();
    }

    // Builds the usual untimed offer. The last argument of createWithCoinPack is the animate flag,
    // so these tabs come without particles.
    static VipSlidingPromoData* record(qx::Dictionary* boost = nullptr, int64_t coins = 5000, int gems = 0) {
        PackOfferTerms terms = vipTerms("vip-7", coins);
        terms.gems = gems;
        terms.boostParameters = boost;
        return VipSlidingPromoData::createWithCoinPack(terms, false);
    }
    // The tab's offer as the machine's placement asks for it.
    static PackOfferTerms vipTerms(const std::string& promoId, int64_t coins = 5000) {
        PackOfferTerms terms = offertest::packTerms(promoId, coins);
        terms.imageUrl = "https://cdn.example/o/" + promoId + ".png";
        terms.placement = "entered_machine";
        return terms;
    }

    // A tab on the scene whose picture has come.
    VipSlidingPromoLayer* shownTab(VipSlidingPromoData* data = nullptr) {
        // ASSERT_NE cannot be used in a function that returns a value, so a failure is recorded
        // here and null goes back; callers check the result with ASSERT_NE before using it.
        VipSlidingPromoLayer* tab = VipSlidingPromoLayer::createWithPromoData(data ? data : record());
        EXPECT_NE(tab, nullptr);
        if (!tab) return nullptr;
        // The tab is on the scene before its picture comes, so a picture that fails can be seen to
        // take it off again. Tests of a tab waiting off screen build theirs by hand in the other
        // order.
        scene()->addChild(tab, 19);
        deliver(tab, pngBytes(static_cast<int>(kPictureWidth), static_cast<int>(kPictureHeight)));
        return tab;
    }
    // Plays the part of the finished download: the bytes go straight to the tab, then the decode
    // is waited for and handed over. No frame runs, so a slide or a countdown does not move on
    // meanwhile.
    void deliver(VipSlidingPromoLayer* tab, const std::string& bytes) {
        qx::RefPtr<ImageParameters> picture(new ImageParameters(writablePath() + "vip.png", 0, "", bytes));
        // The new object starts with one reference and the RefPtr adds its own; giving up the
        // first leaves the RefPtr as the owner on this side.
        picture->release();
        tab->onLoadPromoImage(picture.get());
        handOverDecodes();
    }
    // The strip's middle in the window, wherever the tab stands.
    // The requests for the placement made so far (a failing request may already have ended).
    size_t asks(const std::string& placement) const {
        // Counts log lines, and the log runs from the start of the test. A test that loops over
        // cases must therefore compare with the count taken earlier in the same case.
        return logCount("PromotionsManager::getPromoByPlacement - " + placement);
    }
    bool asked(const std::string& placement) const { return asks(placement) > 0; }
    static qx::Vec2 strip(VipSlidingPromoLayer* tab) { return worldCentre(tab->getToggleButton()); }
    // The slide runs at 650 points a second, so a strip of 50 gives 350 / 650, about 0.54 s. Tests
    // wait 0.05 s more so that the last frame of the slide is surely past.
    static float slideSeconds() { return (kPictureWidth - VipSlidingPromoLayer::kStripWidth) / 650.f; }
};

}  // namespace

// Pins the layout that every other test relies on when it taps or measures the tab.
TEST_F(VipSlidingPromoTest, ThePictureBuildsTheTabWithOnlyItsStripShowing) {
    VipSlidingPromoLayer* tab = shownTab();
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(tab->isImageLoaded());
    EXPECT_EQ(postCount(VipSlidingPromoLayer::kReadyEvent), 1u);
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    qx::Sprite* picture = tab->getPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getParent(), tab);
    // The picture is placed by its middle, so its left edge is half a width to the left. That edge
    // stands 50 inside the window, which puts the middle at window width + 150.
    EXPECT_FLOAT_EQ(picture->getPositionX() - kPictureWidth / 2.f, window.width - 50.f);
    EXPECT_FLOAT_EQ(picture->getPositionY() + kPictureHeight / 2.f, window.height / 1.2f);
    EXPECT_EQ(tab->getFoldedPosition(), qx::Vec2(0.f, 0.f));
    // The tab's own position is only an offset from the shut state. Opening moves it by 50 - 400 =
    // -350, so the picture's middle goes from window width + 150 to window width - 200 and its
    // right edge meets the window's.
    EXPECT_EQ(tab->getUnfoldedPosition(), qx::Vec2(50.f - kPictureWidth, 0.f));

    const qx::Rect toggle = tab->getToggleButton()->rect();
    EXPECT_FLOAT_EQ(toggle.origin.x, window.width - 50.f);
    EXPECT_FLOAT_EQ(toggle.size.width, 50.f);
    // The strip's area shares the picture's top edge but is 400 high against the picture's 300, so
    // it reaches 100 below the picture.
    EXPECT_FLOAT_EQ(toggle.origin.y + toggle.size.height, window.height / 1.2f);
    EXPECT_FLOAT_EQ(toggle.size.height, 400.f);
    const qx::Rect buy = tab->getBuyButton()->rect();
    EXPECT_FLOAT_EQ(buy.size.width, kPictureWidth);
    // The buy area is as wide as the picture but sits 75 further right. It begins 75 from the
    // picture's left edge, past the strip's 50, so a tap on the strip cannot buy.
    EXPECT_FLOAT_EQ(buy.getMidX(), picture->getPositionX() + 75.f);
    // While the tab is shut the fold area has no size, which leaves the touches on the rest of the
    // screen to the machine.
    EXPECT_EQ(tab->getFoldButton()->getContentSize(), qx::Size(0.f, 0.f));
    EXPECT_TRUE(tab->getToggleButton()->isEnabled());
    EXPECT_TRUE(tab->getBuyButton()->isEnabled());
    EXPECT_EQ(tab->getParticles(), nullptr) << "only an animated slider has particles";

    // A second answer changes nothing.
    deliver(tab, pngBytes());
    EXPECT_EQ(postCount(VipSlidingPromoLayer::kReadyEvent), 1u);
}

// A failed answer arrives in three forms: null parameters, parameters without bytes, and bytes
// that cannot be decoded. The tab must leave its parent in each of them without announcing itself
// as ready.
TEST_F(VipSlidingPromoTest, APictureThatDoesNotLoadTakesTheTabAwayUnready) {
    struct Case {
        const char* what;
        bool answer;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"the download failed", false, ""},
        {"no bytes", true, ""},
        {"bytes of no picture", true, "not a picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VipSlidingPromoLayer* tab = VipSlidingPromoLayer::createWithPromoData(record());
        ASSERT_NE(tab, nullptr);
        // The tab takes itself off the scene during the answer, which could free it; this
        // reference keeps it alive for the checks that follow.
        qx::RefPtr<VipSlidingPromoLayer> keep(tab);
        scene()->addChild(tab);
        if (c.answer) {
            deliver(tab, c.bytes);
        } else {
            tab->onLoadPromoImage(nullptr);
        }
        EXPECT_EQ(tab->getParent(), nullptr);
        EXPECT_FALSE(tab->isImageLoaded());
        EXPECT_EQ(tab->getToggleButton(), nullptr);
    }
    // Posts are recorded for the whole test, so one check after the loop covers all the cases.
    EXPECT_EQ(postCount(VipSlidingPromoLayer::kReadyEvent), 0u);
}

// Goes through real touches, so it also covers which area receives a tap in each state; most other
// tests call onToggleActive directly.
TEST_F(VipSlidingPromoTest, TheStripSlidesTheTabOpenAndATapElsewhereClosesIt) {
    VipSlidingPromoLayer* tab = shownTab();
    ASSERT_NE(tab, nullptr);
    tap(strip(tab));
    EXPECT_TRUE(tab->isOpen());
    EXPECT_EQ(postCount(VipSlidingPromoLayer::kOpenedEvent), 1u);
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    // Open, the fold area is four windows wide and one high, so the tap at (100, 100) further down
    // lands on it although it is far from the picture.
    EXPECT_EQ(tab->getFoldButton()->getContentSize(), qx::Size(4.f * window.width, window.height));
    advanceSeconds(slideSeconds() + 0.05);
    EXPECT_EQ(tab->getPosition(), tab->getUnfoldedPosition());
    // Open, the picture's right edge is on the window's.
    EXPECT_FLOAT_EQ(worldCentre(tab->getPicture()).x + kPictureWidth / 2.f, window.width);

    tap(qx::Vec2(100.f, 100.f));
    EXPECT_FALSE(tab->isOpen());
    EXPECT_EQ(postCount(VipSlidingPromoLayer::kClosedEvent), 1u);
    // Folding the tab is itself an occasion for an offer: it asks the manager for the
    // "closed_slider" placement.
    EXPECT_TRUE(asked("closed_slider"));
    EXPECT_EQ(tab->getFoldButton()->getContentSize(), qx::Size(0.f, 0.f));
    advanceSeconds(slideSeconds() + 0.05);
    EXPECT_EQ(tab->getPosition(), tab->getFoldedPosition());
    // Closed, a tap beside the strip reaches nothing of the tab.
    tap(qx::Vec2(100.f, 100.f));
    EXPECT_FALSE(tab->isOpen());
    EXPECT_EQ(postCount(VipSlidingPromoLayer::kOpenedEvent), 1u);
}

// Turns the tab round halfway. At an even pace it has gone about 175 of its 350 points, and the
// way back should then take about 0.27 s instead of the full 0.54 s.
TEST_F(VipSlidingPromoTest, ASlideTurnedBackTakesOnlyTheTimeOfTheWayBack) {
    VipSlidingPromoLayer* tab = shownTab();
    ASSERT_NE(tab, nullptr);
    tab->onToggleActive();
    advanceSeconds(slideSeconds() / 2.0);
    const float travelled = -tab->getPositionX();
    // Both bounds make sure the tab is really between its two ends; at either end the times worked
    // out from the distance would prove nothing.
    ASSERT_GT(travelled, 10.f);
    ASSERT_LT(travelled, kPictureWidth - 60.f);
    tab->onToggleActive();
    // Rounding down to whole points changes the time by less than 1 / 650 s, well inside the 0.05
    // s left on either side.
    const double back = std::floor(travelled) / 650.0;
    advanceSeconds(back - 0.05);
    EXPECT_LT(tab->getPositionX(), -0.5f) << "still on the way";
    advanceSeconds(0.1);
    // A slide back that took the full 0.54 s would still be some 70 points away at this moment, so
    // this check tells the two apart.
    EXPECT_EQ(tab->getPosition(), tab->getFoldedPosition());
}

// Two sources switch the areas: the machine's button events, which also tint the picture and can
// shut the tab, and the popup count, which touches the areas alone. The steps build on each other,
// so their order matters.
TEST_F(VipSlidingPromoTest, TheMachineAndThePopupsSwitchTheTabsAreas) {
    VipSlidingPromoLayer* tab = shownTab();
    ASSERT_NE(tab, nullptr);
    const qx::Color3B enabled(255, 255, 255);
    const qx::Color3B disabled(166, 166, 166);
    const auto areas = [tab] { return tab->getToggleButton()->isEnabled() && tab->getBuyButton()->isEnabled(); };

    // The machine turns its buttons off while the tab is open: grey, closed, and "closed_slider".
    tab->onToggleActive();
    postButtonState("BASESTAGE_SET_BTN_STATES", false);
    EXPECT_FALSE(areas());
    EXPECT_EQ(tab->getPicture()->getColor(), disabled);
    EXPECT_FALSE(tab->isOpen());
    EXPECT_TRUE(asked("closed_slider"));

    // On again while a popup is open: ignored.
    g_nNumOfOpenPopups = 1;
    postButtonState("BASESTAGE_SETBTNENABLED", true);
    EXPECT_FALSE(areas());
    // The popup goes: the areas work, the picture stays grey until the machine's next event.
    g_nNumOfOpenPopups = 0;
    postPopupCount(0);
    EXPECT_TRUE(areas());
    EXPECT_EQ(tab->getPicture()->getColor(), disabled);
    postButtonState("BASESTAGE_SET_BTN_STATES", true);
    EXPECT_EQ(tab->getPicture()->getColor(), enabled);

    // A popup over the machine: the areas go off, nothing else changes.
    tab->onToggleActive();
    // The global is still 0 here, so it is the count carried by the event that turns the areas
    // off.
    postPopupCount(1);
    EXPECT_FALSE(areas());
    EXPECT_TRUE(tab->isOpen());
    EXPECT_EQ(tab->getPicture()->getColor(), enabled);

    // A state without its bool changes nothing.
    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_SET_BTN_STATES", qx::Dictionary::create());
    // A missing state read as false would have shut the tab, as the first step showed; that it is
    // still open proves the event was passed over.
    EXPECT_TRUE(tab->isOpen());
}

// The page decides whose bets are reported: 3 is the stage, 5 the grid machine and 6 video poker,
// which gives one sum for both values. Page 1 has none of these and reports zeros.
TEST_F(VipSlidingPromoTest, OpeningReportsTheScreensBetAndTotalBetWithOneDecimal) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    stage->setNumberOfBetLines(20);
    stage->setBet(100.f);
    ASSERT_DOUBLE_EQ(stage->getBet(), 100.0);
    // The total is the bet times the lines: 100 * 20 = 2000.
    ASSERT_DOUBLE_EQ(stage->getTotalBet(), 2000.0);
    MatchAnyMachine* machine = MatchAnyMachine::create();
    ASSERT_NE(machine, nullptr);
    machine->setBets(25.0, 250.5);
    // Neither the machine nor the poker layer is put on a scene here, so no parent holds them and
    // these references have to.
    qx::RefPtr<MatchAnyMachine> keepMachine(machine);
    VideoPokerLayer* poker = VideoPokerLayer::create();
    ASSERT_NE(poker, nullptr);
    // 40.25 is an exact tie for one decimal. The expected 40.2 is what rounding a tie to the even
    // digit gives; rounding half up would print 40.3.
    poker->setBetSum(40.25);
    qx::RefPtr<VideoPokerLayer> keepPoker(poker);

    struct Case {
        int page;
        const char* bets;
    };
    const Case cases[] = {
        {3, R"("bet":"100.0","totalBet":"2000.0")"},
        {5, R"("bet":"25.0","totalBet":"250.5")"},
        {6, R"("bet":"40.2","totalBet":"40.2")"},
        {1, R"("bet":"0.0","totalBet":"0.0")"},
    };
    VipSlidingPromoLayer* tab = shownTab();
    ASSERT_NE(tab, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        g_nPageState = c.page;
        tab->onToggleActive();
        // The second call shuts the tab again, so that the next page's first call is once more an
        // opening and makes a report.
        tab->onToggleActive();
        // The whole log is searched, but the texts differ from page to page, so a line from an
        // earlier page cannot pass for this one.
        EXPECT_TRUE(logged(std::string("[eventTag: VIP_SLIDER_OPENED]  [parameters: parameters={") + c.bets + "}]"))
            << "page " << c.page;
    }
}

// Follows the lock through its three phases: a second press inside it is swallowed, it runs out by
// itself after 2 s, and a cancelled purchase lifts it early.
TEST_F(VipSlidingPromoTest, ABuyPressStartsOnePurchaseALockOf2sOrACancelAllowsTheNext) {
    storetest::javaTakesPurchases();
    qx::Dictionary* boost = qx::Dictionary::create();
    // The boost adds its prize to the currency it names. Both values are strings, so the prize has
    // to be read as a number before it joins the offer's 3 gems, giving 18.
    boost->setObject(qx::String::create("gems"), "currency");
    boost->setObject(qx::String::create("15"), "prize");
    VipSlidingPromoLayer* tab = shownTab(record(boost, 5000, 3));
    ASSERT_NE(tab, nullptr);
    tab->onToggleActive();
    // Shut, the buy area lies beyond the window's right edge, so the tab has to be fully open
    // before a touch can reach it.
    advanceSeconds(slideSeconds() + 0.05);

    tap(worldCentre(tab->getBuyButton()));
    tap(worldCentre(tab->getBuyButton()));
    std::vector<qx::JniCall> calls = storetest::purchaseCalls();
    ASSERT_EQ(calls.size(), 1u) << "a second press inside the lock starts nothing";
    ASSERT_EQ(calls[0].args.size(), 6u);
    EXPECT_EQ(calls[0].args[0].asString(), "com.kestrova.quorvex.coinpack1");
    EXPECT_EQ(calls[0].args[1].asString(), VipSlidingPromoLayer::kSaleType);
    EXPECT_EQ(calls[0].args[2].asString(), "entered_machine");
    EXPECT_EQ(calls[0].args[3].asLong(), 5000);
    EXPECT_EQ(calls[0].args[4].asInt(), 3 + 15) << "the boost's prize joins its currency";
    EXPECT_EQ(calls[0].args[5].asLong(), 0);
    EXPECT_TRUE(logged(R"([eventTag: PROMOTION_ACTION_PERFORMED])"));
    EXPECT_TRUE(logged(R"(parameters={"promoId":"vip-7","placement":"entered_machine"})"));

    advanceSeconds(2.05);
    tab->onBuy();
    EXPECT_EQ(storetest::purchaseCalls().size(), 2u) << "the lock is over after 2 s";
    // No time passes between the second purchase and this event, so only the cancel can have ended
    // the new lock.
    qx::NotificationCenter::getInstance()->postNotification("PURCHASE_CANCELLED_EVENT");
    EXPECT_FALSE(tab->isBuyLocked());
    tab->onBuy();
    EXPECT_EQ(storetest::purchaseCalls().size(), 3u) << "a cancel ends the lock at once";
}

// Without storetest::javaTakesPurchases() there is no Java method to call, so the purchase never
// starts. The tab must not wait for a result, or it would later take another screen's purchase for
// its own, yet the lock still holds for its 2 s.
TEST_F(VipSlidingPromoTest, AMissingJavaMethodIsLoggedAndTheLockStillEnds) {
    VipSlidingPromoLayer* tab = shownTab();
    ASSERT_NE(tab, nullptr);
    tab->onBuy();
    EXPECT_TRUE(logged("JNI Method not found"));
    EXPECT_FALSE(tab->isAwaitingPurchase());
    EXPECT_TRUE(tab->isBuyLocked());
    advanceSeconds(2.05);
    EXPECT_FALSE(tab->isBuyLocked());
}

// A completed purchase is announced to everyone, so the tab has to know whether it was the one
// that asked, and whether it is still on screen. Only an open tab that passes both tests folds and
// makes the two requests.
TEST_F(VipSlidingPromoTest, OnlyTheTabsOwnPurchaseOnScreenClosesItAndAsksForPurchaseSuccess) {
    storetest::javaTakesPurchases();
    struct Case {
        const char* what;
        bool bought;
        bool open;
        bool onScreen;
        bool counts;
    };
    const Case cases[] = {
        {"own purchase, open", true, true, true, true},
        {"own purchase, closed", true, false, true, true},
        {"another screen's purchase", false, true, true, false},
        {"own purchase, tab off screen", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PromotionsManager::releasePromotionsManager();
        VipSlidingPromoLayer* tab = shownTab();
        ASSERT_NE(tab, nullptr);
        qx::RefPtr<VipSlidingPromoLayer> keep(tab);
        // Both counts are taken after the tab is built and before anything is pressed, because the
        // log still holds the requests of the earlier cases.
        const size_t successes = asks("purchase_success");
        const size_t closes = asks("closed_slider");
        if (c.bought) tab->onBuy();
        if (c.open) tab->onToggleActive();
        if (!c.onScreen) tab->removeFromParent();
        qx::NotificationCenter::getInstance()->postNotification("PURCHASE_COMPLETED_SUCCESSFULLY_EVENT",
                                                                qx::String::create("coins,5000"));
        // A tab taken off the screen while open stays open, since nothing folds it there.
        EXPECT_EQ(tab->isOpen(), c.open && !c.counts);
        EXPECT_EQ(asks("purchase_success") - successes, c.counts && c.open ? 1u : 0u);
        EXPECT_EQ(asks("closed_slider") - closes, c.counts && c.open ? 1u : 0u);
        EXPECT_FALSE(tab->isAwaitingPurchase());
        // The tab must be gone before the next case posts its event, or two tabs could answer it.
        if (tab->getParent()) tab->removeFromParent();
        advance();
    }
}

// A tab that arrives after the machine's last button event has missed it. It must take its state
// from the stage when it is displayed, or it would stay live over a machine that is spinning or
// otherwise switched off.
TEST_F(VipSlidingPromoTest, PutOnAMachineWhoseButtonsAreOffTheTabStartsOff) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    for (bool buttonsOn : {true, false}) {
        SCOPED_TRACE(buttonsOn);
        stage->setBtnStates(buttonsOn);
        ASSERT_EQ(stage->areButtonsEnabled(), buttonsOn);
        // Made after the machine's event, as a tab the reply brings later.
        VipSlidingPromoLayer* tab = VipSlidingPromoLayer::createWithPromoData(record());
        ASSERT_NE(tab, nullptr);
        qx::RefPtr<VipSlidingPromoLayer> keep(tab);
        // The picture comes while the tab has no parent, so the machine's state can only be picked
        // up afterwards, when the manager adds the tab to the stage.
        deliver(tab, pngBytes(static_cast<int>(kPictureWidth), static_cast<int>(kPictureHeight)));
        ASSERT_TRUE(promotions()->displayVipSlidingPromo(tab, stage, 19));
        EXPECT_EQ(tab->getParent(), stage);
        EXPECT_EQ(tab->getZOrder(), 19);
        EXPECT_EQ(tab->getBuyButton()->isEnabled(), buttonsOn);
        EXPECT_EQ(tab->getPicture()->getColor(), buttonsOn ? qx::Color3B(255, 255, 255) : qx::Color3B(166, 166, 166));
        tab->removeFromParent();
    }
}

TEST_F(VipSlidingPromoTest, ATimedTabCountsDownOnBothLabelsAndLeavesAfterItsPostDuration) {
    struct Case {
        int duration;
        int post;
        const char* start;
    };
    // 3725 s is 1 h (3600), 2 min (120) and 5 s, hence "1:02:05". The row of zeros is the shortest
    // offer there can be and must still go through the whole ending.
    const Case cases[] = {{3725, 2, "1:02:05"}, {2, 3, "0:00:02"}, {0, 0, "0:00:00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        PackOfferTerms terms = vipTerms("vip-t");
        terms.timed = true;
        terms.timerDuration = c.duration;
        terms.timerPostDuration = c.post;
        VipSlidingPromoData* data = VipSlidingPromoData::createWithCoinPack(terms, false);
        VipSlidingPromoLayer* tab = shownTab(data);
        ASSERT_NE(tab, nullptr);
        qx::RefPtr<VipSlidingPromoLayer> keep(tab);
        ASSERT_NE(tab->getCountdown().getLabel(), nullptr);
        ASSERT_NE(tab->getTabTimerLabel(), nullptr);
        EXPECT_EQ(tab->getCountdown().getLabel()->getString(), c.start);
        EXPECT_EQ(tab->getTabTimerLabel()->getString(), c.start);
        // The second label runs along the narrow strip, so it is turned on its side.
        EXPECT_FLOAT_EQ(tab->getTabTimerLabel()->getRotation(), 90.f);
        // The long case only shows that the labels tick; waiting out more than an hour of frames
        // would gain nothing.
        if (c.duration > 100) {
            advanceSeconds(1.02);
            EXPECT_EQ(tab->getTabTimerLabel()->getString(), "1:02:04");
            tab->removeFromParent();
            continue;
        }
        const size_t asksBefore = asks("entered_machine");
        // The offer ends on tick D + P + 1.
        advanceSeconds(c.duration + c.post + 0.5);
        EXPECT_EQ(tab->getParent(), scene()) << "not yet";
        // During the post duration the clock rests at zero and does not run below it.
        EXPECT_EQ(tab->getTabTimerLabel()->getString(), "0:00:00");
        advanceSeconds(1.0);
        EXPECT_EQ(tab->getParent(), nullptr);
        EXPECT_EQ(asks("entered_machine"), asksBefore) << "a second later";
        advanceSeconds(1.0);
        EXPECT_EQ(asks("entered_machine"), asksBefore + 1) << "asked though the tab is gone";
    }
}

// The offer's texts and the particles are switched on separately, the first by the terms and the
// second by the record's animate flag. The two rows try both off and both on.
TEST_F(VipSlidingPromoTest, TheTabDrawsItsOffersTextsAndParticlesWhenAsked) {
    struct Case {
        bool dynamicText;
        bool animate;
        PackOfferContent::Kind kind;
    };
    const Case cases[] = {
        {false, false, PackOfferContent::Kind::None},
        {true, true, PackOfferContent::Kind::Single},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dynamicText);
        PackOfferTerms terms = vipTerms("vip-d");
        terms.dynamicText = c.dynamicText;
        VipSlidingPromoData* data = VipSlidingPromoData::createWithCoinPack(terms, c.animate);
        VipSlidingPromoLayer* tab = shownTab(data);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->getOfferContent().kind, c.kind);
        EXPECT_EQ(tab->getParticles() != nullptr, c.animate);
        if (tab->getParticles()) {
            EXPECT_EQ(tab->getParticles()->getParent(), tab);
            // The particles stand on the strip, level with the picture's middle, so they can be
            // seen while the tab is shut.
            EXPECT_FLOAT_EQ(tab->getParticles()->getPositionX(), tab->getToggleButton()->getPositionX());
            EXPECT_FLOAT_EQ(tab->getParticles()->getPositionY(), tab->getPicture()->getPositionY());
        }
        if (c.kind == PackOfferContent::Kind::Single) {
            ASSERT_NE(tab->getOfferContent().price, nullptr);
            EXPECT_EQ(tab->getOfferContent().price->getParent(), tab) << "the texts move with the tab";
        }
        tab->removeFromParent();
    }
}

// Two tabs on one stage hear the same events. Only the one whose own purchase went through may
// answer the event that sends the coins flying.
TEST_F(VipSlidingPromoTest, OnlyTheTabThatSoldThePackFliesItToTheMachinesBalance) {
    storetest::javaTakesPurchases();
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    VipSlidingPromoLayer* seller = VipSlidingPromoLayer::createWithPromoData(record());
    VipSlidingPromoLayer* other = VipSlidingPromoLayer::createWithPromoData(record());
    ASSERT_NE(seller, nullptr);
    ASSERT_NE(other, nullptr);
    for (VipSlidingPromoLayer* tab : {seller, other}) {
        deliver(tab, pngBytes(static_cast<int>(kPictureWidth), static_cast<int>(kPictureHeight)));
        stage->addChild(tab, 19);
    }
    seller->onBuy();
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    centre->postNotification("PURCHASE_COMPLETED_SUCCESSFULLY_EVENT", qx::String::create("coins,5000"));
    // Counted after the purchase event, so that whatever that event adds to the stage is not taken
    // for flying coins.
    const size_t children = stage->getChildrenCount();
    centre->postNotification("VIP_SLIDER_SHOOT_COINS", qx::String::create("paramString"));
    advance();
    EXPECT_GT(stage->getChildrenCount(), children) << "the seller's coins fly";
    EXPECT_EQ(logCount("VIP promo slider is shooting coins after a successfull purchase"), 1u)
        << "the other tab flies nothing";

    // On the match-any page a machine on its way back gets nothing.
    MatchAnyMachine* machine = MatchAnyMachine::create();
    ASSERT_NE(machine, nullptr);
    qx::RefPtr<MatchAnyMachine> keep(machine);
    machine->setLeaving(true);
    // The page picks which screen's balance is the target, so moving to 5 brings in the grid
    // machine that is on its way out.
    g_nPageState = 5;
    centre->postNotification("VIP_SLIDER_SHOOT_COINS", qx::String::create("paramString"));
    EXPECT_TRUE(logged("VipSlidingPromoLayer::shootCoinsAtBalance - MatchAnyMachine is exiting before shooting coins"));
}

// Checks the lookup behind the flights on its own: a page and a currency give the place of one
// balance label in the window, or false when that screen is leaving.
TEST_F(VipSlidingPromoTest, FlightsFindEveryBalanceLabelOfTheGridMachineAndVideoPoker) {
    MatchAnyMachine* machine = MatchAnyMachine::create();
    VideoPokerLayer* poker = VideoPokerLayer::create();
    ASSERT_NE(machine, nullptr);
    ASSERT_NE(poker, nullptr);
    scene()->addChild(machine);
    scene()->addChild(poker);
    std::vector<qx::Node*> labels;
    for (int i = 0; i < 6; ++i) {
        qx::Node* label = qx::Node::create();
        // Every label has its own x, from 100 to 150, so a mix-up of currency or screen would give
        // a wrong target.
        label->setPosition(qx::Vec2(100.f + 10.f * i, 200.f));
        (i < 3 ? static_cast<qx::Node*>(machine) : poker)->addChild(label);
        labels.push_back(label);
    }
    machine->setBalanceLabel(labels[0]);
    machine->setGemBalanceLabel(labels[1]);
    machine->setBlackDiamondsBalanceLabel(labels[2]);
    poker->setBalanceLabels(labels[3], labels[4], labels[5]);
    const OfferCurrency currencies[] = {OfferCurrency::Coins, OfferCurrency::Gems, OfferCurrency::BlackDiamonds};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        qx::Vec2 target;
        ASSERT_TRUE(PackOfferElements::balanceTargetOfPage(5, currencies[i], target));
        EXPECT_EQ(target, worldCentre(labels[static_cast<size_t>(i)]));
        ASSERT_TRUE(PackOfferElements::balanceTargetOfPage(6, currencies[i], target));
        EXPECT_EQ(target, worldCentre(labels[static_cast<size_t>(i) + 3]));
    }
    // Both screens are still on the scene with their labels in place, so only their leaving state
    // can make the lookups fail.
    machine->setLeaving(true);
    poker->onBackHome();
    qx::Vec2 target;
    EXPECT_FALSE(PackOfferElements::balanceTargetOfPage(5, OfferCurrency::Coins, target));
    EXPECT_FALSE(PackOfferElements::balanceTargetOfPage(6, OfferCurrency::Gems, target));
}

// A tab can be built and get its picture well before it is displayed. Its time must not run out
// unseen, so the countdown starts from the full 10 s once the tab is on the scene.
TEST_F(VipSlidingPromoTest, AListedTabsCountdownWaitsUntilItIsOnScreen) {
    PackOfferTerms terms = vipTerms("vip-w");
    terms.timed = true;
    terms.timerDuration = 10;
    VipSlidingPromoData* data = VipSlidingPromoData::createWithCoinPack(terms, false);
    VipSlidingPromoLayer* tab = VipSlidingPromoLayer::createWithPromoData(data);
    ASSERT_NE(tab, nullptr);
    qx::RefPtr<VipSlidingPromoLayer> keep(tab);
    deliver(tab, pngBytes(static_cast<int>(kPictureWidth), static_cast<int>(kPictureHeight)));
    ASSERT_TRUE(tab->isImageLoaded());
    advanceSeconds(3.0);
    EXPECT_EQ(tab->getCountdown().getSecondsLeft(), 10) << "held in the manager's list, off screen";
    scene()->addChild(tab, 19);
    // The extra 0.02 s makes sure that the third tick has passed: 10 - 3 = 7.
    advanceSeconds(3.02);
    EXPECT_EQ(tab->getCountdown().getSecondsLeft(), 7);
    EXPECT_EQ(tab->getTabTimerLabel()->getString(), "0:00:07");
}

// When the picture comes, it is the visible popups that decide whether the areas start on. One
// that is open but not visible leaves them on, whereas the machine's button event goes by the
// number of open ones.
TEST_F(VipSlidingPromoTest, APictureArrivingUnderAPopupLeavesTheAreasToTheVisiblePopups) {
    struct Case {
        int open;
        int visible;
        bool areas;
    };
    const Case cases[] = {{0, 0, true}, {1, 1, false}, {1, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.open << " open, " << c.visible << " visible");
        g_nNumOfOpenPopups = c.open;
        // Both counts must stand before the tab is made, because they are looked at while its
        // picture is handed over.
        g_visibleModalLayers = c.visible;
        VipSlidingPromoLayer* tab = shownTab();
        // Put back before the first ASSERT can leave the test, so that a failure does not carry
        // the counts into later tests.
        g_nNumOfOpenPopups = g_visibleModalLayers = 0;
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->getToggleButton()->isEnabled(), c.areas);
        EXPECT_EQ(tab->getBuyButton()->isEnabled(), c.areas);
        tab->removeFromParent();
    }
}
