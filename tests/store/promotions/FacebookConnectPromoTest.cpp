// The social-connect offer: how "fbconnectpromos" is read (lenient types, defaults, the range checks, the
// group skipped while one is held), how its popup is shown, what the connect press does online and offline,
// and that the reward is paid once, only for the login the shown popup's own press started.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "data/ImageParameters.h"
#include "data/ShellGlobals.h"
#include "menus/MenuItem.h"
#include "net/AccountSyncGlobals.h"
#include "net/LoadingManager.h"
#include "nodes/Layer.h"
#include "nodes/Scene.h"
#include "platform/jni/JniHelper.h"
#include "social/FacebookManager.h"
#include "store/inbox/FacebookConnectPromoData.h"
#include "store/inbox/GiftPromoLayer.h"
#include "store/promotions/FacebookConnectPromoLayer.h"
#include "store/promotions/OfferPopupFixture.h"
#include "store/promotions/PromotionsManager.h"
#include "support/GameTest.h"
#include "tools/ModalLayer.h"
#include "tools/Tools.h"

namespace {

// The tests post this name themselves to play a successful login at a moment they choose; the
// popups under test react to it.
constexpr const char* kDidLogin = "FACEBOOK_DID_LOGIN";
// A complete gift that the gift reader would keep if its turn came. A count of 0 gifts in the
// chain test therefore means the chain ended before the gift group, not that the gift was refused.
const std::string kGift = R"({"promoid":"g1","image":"https://cdn/o/gift.png","coins":100})";

// Adds a switchable internet answer, builders for a popup at two stages (listed, shown) and
// counters over the recorded JNI calls. The connect flag and the loading overlay are globals that
// outlive a test, so SetUp and TearDown reset them.
class FacebookConnectPromoTest : public offertest::OfferPopupFixture {
protected:
    void SetUp() override {
        OfferPopupFixture::SetUp();
        g_fHasUserClickedFacebookConnect = false;
        // The lambda reads the member at each call instead of copying it, so a test may change
        // online after SetUp and the next connectivity check sees the new value.
        qx::JniHelper::registerStandIn("com/kestrova/quorvex/utils/Tools", "isConnectedToInternet", "()Z",
                                       [this](const std::vector<qx::JniValue>&) { return qx::JniValue(online); });
    }
    void TearDown() override {
        // A connect press can leave the overlay up when a test ends. Without this the next test
        // would start with isLoading() already true.
        LoadingManager::sharedLoadingManager()->stopLoading();
        g_fHasUserClickedFacebookConnect = false;
        OfferPopupFixture::TearDown();
    }

    static size_t held() { return promotions()->getFacebookConnectPromoLayers().size(); }

    // A popup of the offer held by the manager with its picture in.
    FacebookConnectPromoLayer* listed(int64_t coins, int gems, int64_t blackDiamonds, const std::string& id = "fb1") {
        // The picture address is built from the id, so popups with different ids wait for
        // different pictures and a delivery can be aimed at one of them.
        FacebookConnectPromoData* record = FacebookConnectPromoData::create(
            id, coins, gems, blackDiamonds, "https://cdn/o/" + id + ".png", "lobby", true);
        FacebookConnectPromoLayer* popup = FacebookConnectPromoLayer::create(record);
        // The popup joins the manager's list before its picture is delivered. After these two
        // steps the kind is expected to be ready, which the display test checks with isPromoReady.
        promotions()->appendFacebookConnectPromo(popup);
        deliver(popup, record->imageUrl);
        return popup;
    }
    // The same, shown over the lobby by the manager.
    FacebookConnectPromoLayer* shown(int64_t coins, int gems, int64_t blackDiamonds) {
        FacebookConnectPromoLayer* popup = listed(coins, gems, blackDiamonds);
        // The 17 is the z-order the popup gets in the scene. The popup is returned whether or not
        // the manager showed it, so callers first assert that its parent is the scene.
        promotions()->dequeuePromotionsUnder(scene, 17);
        return popup;
    }
    static void post(const char* name) { qx::NotificationCenter::getInstance()->postNotification(name); }
    // Counts over the whole recorded list, not since the last question. A test with several rounds
    // takes the count before the press and compares the difference.
    size_t callsTo(const std::string& method) const {
        size_t n = 0;
        for (const qx::JniCall& call : jniCalls()) n += call.methodName == method ? 1 : 0;
        return n;
    }
    // The first argument of the method's last call.
    std::string lastArgumentOf(const std::string& method) const {
        // Each match overwrites the one before, so the last call wins. Calls without arguments are
        // passed over, and the result is an empty text when no call had any.
        std::string argument;
        for (const qx::JniCall& call : jniCalls()) {
            if (call.methodName == method && !call.args.empty()) argument = call.args.at(0).asString();
        }
        return argument;
    }

    // Connected unless a test says otherwise, so a plain press on the connect button starts a
    // login.
    bool online = true;
};

}  // namespace

// Each case sends one offer through the manager and compares the record it leaves. Leniency and
// refusal are separate rules: an amount of the wrong type falls back to 0 and the offer is kept,
// while a readable amount outside its range drops the whole offer.
TEST_F(FacebookConnectPromoTest, TheOfferIsReadLenientlyAndRefusedOutOfRange) {
    struct Case {
        const char* what;
        std::string offer;
        bool kept;
        std::string promoId;
        int64_t coins;
        int gems;
        int64_t blackDiamonds;
        bool oldBorder;
    };
    // The range cases sit past the limits of their types. 4294967297 is 2^32 + 1 and would turn
    // into 1 gem if it were cut to 32 bits, so the check has to come before the narrowing. The
    // 20-digit text is above the largest int64_t, 9223372036854775807, so amounts written as text
    // are range-checked too.
    const std::vector<Case> cases = {
        {"every member", R"({"promoid":"f1","image":"https://cdn/f.png","coins":5000,"gems":3,"black_diamonds":2,
           "old_border":false})",
         true, "f1", 5000, 3, 2, false},
        {"amounts as text, the border as a default", R"({"promoid":"f1","image":"https://cdn/f.png","coins":"5000"})",
         true, "f1", 5000, 0, 0, true},
        {"no id reads NO-SALE", R"({"image":"https://cdn/f.png","gems":4})", true, "NO-SALE", 0, 4, 0, true},
        {"an offer of nothing is kept", R"({"promoid":"f1","image":"https://cdn/f.png","coins":0})", true, "f1", 0, 0,
         0, true},
        {"a fraction of gems reads 0", R"({"promoid":"f1","image":"https://cdn/f.png","gems":2.5})", true, "f1", 0, 0,
         0, true},
        {"amounts of the wrong type keep 0",
         R"({"promoid":"f1","image":"https://cdn/f.png","coins":{},"gems":[1],"black_diamonds":true})", true, "f1", 0,
         0, 0, true},
        {"no picture", R"({"promoid":"f1","coins":5})", false, "", 0, 0, 0, false},
        {"an empty id", R"({"promoid":"","image":"https://cdn/f.png","coins":5})", false, "", 0, 0, 0, false},
        {"negative coins", R"({"promoid":"f1","image":"https://cdn/f.png","coins":-5,"gems":3})", false, "", 0, 0, 0,
         false},
        {"gems past 32 bits", R"({"promoid":"f1","image":"https://cdn/f.png","gems":4294967297})", false, "", 0, 0, 0,
         false},
        {"black diamonds past 64 bits",
         R"({"promoid":"f1","image":"https://cdn/f.png","black_diamonds":"99999999999999999999"})", false, "", 0, 0, 0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A held offer makes the manager skip the group, so without the reset every case after the
        // first kept one would be ignored.
        promotions()->resetAllPromotions();
        answer(R"({"fbconnectpromos":[)" + c.offer + "]}");
        // Fatal on purpose: the lines below call back() on the list, which must not be empty.
        ASSERT_EQ(held(), c.kept ? 1u : 0u);
        if (!c.kept) continue;
        const FacebookConnectPromoData* record = promotions()->getFacebookConnectPromoLayers().back()->getPromoData();
        EXPECT_EQ(record->promoId, c.promoId);
        EXPECT_EQ(record->coins, c.coins);
        EXPECT_EQ(record->gems, c.gems);
        EXPECT_EQ(record->blackDiamonds, c.blackDiamonds);
        EXPECT_EQ(record->oldBorder, c.oldBorder);
        // The offer text carries no placement. It comes from the request that answer() plays, here
        // with its default.
        EXPECT_EQ(record->placement, "lobby");
        // The border choice must reach the popup as well as the record.
        EXPECT_EQ(promotions()->getFacebookConnectPromoLayers().back()->hasBorder(), c.oldBorder);
    }
}

// The manager reads the offer groups as a chain in which one group's turn can end the reading. A
// group with any entry ends it, even if the entry is refused or skipped; an empty list passes the
// turn on to the gifts.
TEST_F(FacebookConnectPromoTest, TheGroupEndsTheChainEvenWhenItIsNotRead) {
    struct Case {
        const char* what;
        std::string body;
        // When true, a popup is already in the list before the reply arrives.
        bool holdOne;
        size_t offers, gifts;
    };
    const std::string offer = R"({"promoid":"f2","image":"https://cdn/f.png","coins":5})";
    // In the last case the count of 1 is the popup that was there before, not the new offer. The
    // refused offer has an id but no picture, and the 7 is not an object; both leave 0 offers and
    // still 0 gifts.
    const std::vector<Case> cases = {
        {"the offer over a gift", R"({"fbconnectpromos":[)" + offer + R"(],"giftpromos":[)" + kGift + "]}", false, 1,
         0},
        {"an empty group gives the turn on", R"({"fbconnectpromos":[],"giftpromos":[)" + kGift + "]}", false, 0, 1},
        {"a refused offer ends it", R"({"fbconnectpromos":[{"promoid":"f2"}],"giftpromos":[)" + kGift + "]}", false, 0,
         0},
        {"an offer that is not an object", R"({"fbconnectpromos":[7],"giftpromos":[)" + kGift + "]}", false, 0, 0},
        {"one held: the new one is ignored, and the gift too",
         R"({"fbconnectpromos":[)" + offer + R"(],"giftpromos":[)" + kGift + "]}", true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        promotions()->resetAllPromotions();
        // The id differs from the reply's "f2". The count would be 1 even if the new offer had
        // replaced the old one, so the id check below is what tells the two apart.
        if (c.holdOne) listed(5, 0, 0, "held");
        answer(c.body);
        EXPECT_EQ(held(), c.offers);
        EXPECT_EQ(promotions()->getGiftPromoLayers().size(), c.gifts);
        if (c.holdOne) {
            EXPECT_EQ(promotions()->getFacebookConnectPromoLayers().back()->getPromoData()->promoId, "held");
        }
    }
}

TEST_F(FacebookConnectPromoTest, ThePopupIsShownOnceItsPictureIsInAndCountsFromThen) {
    // The open-popup count is a global, so the test compares against its starting value instead of
    // 0.
    const int before = g_nNumOfOpenPopups;
    FacebookConnectPromoData* record =
        FacebookConnectPromoData::create("fb1", 5, 0, 0, "https://cdn/o/fb1.png", "lobby", false);
    FacebookConnectPromoLayer* waiting = FacebookConnectPromoLayer::create(record);
    promotions()->appendFacebookConnectPromo(waiting);
    // Hands over a null texture in place of a picture. The dequeue that follows must then leave
    // the popup without a parent and the count unchanged.
    waiting->setImageTexture(nullptr);
    promotions()->dequeuePromotionsUnder(scene, 17);
    EXPECT_EQ(waiting->getParent(), nullptr) << "no picture, never shown";
    EXPECT_EQ(g_nNumOfOpenPopups, before) << "a listed popup is not counted";

    // The earlier popup without a picture must not keep this one from being shown.
    FacebookConnectPromoLayer* popup = listed(5, 0, 0, "fb2");
    EXPECT_TRUE(promotions()->isPromoReady(PromoKind::FacebookConnect));
    promotions()->dequeuePromotionsUnder(scene, 17);
    ASSERT_EQ(popup->getParent(), scene);
    EXPECT_EQ(popup->getZOrder(), 17);
    EXPECT_FLOAT_EQ(popup->getPositionX(), -Tools::getLeftMargin());
    EXPECT_TRUE(promotions()->isPromoShown(PromoKind::FacebookConnect));
    EXPECT_EQ(g_nNumOfOpenPopups, before + 1);
    EXPECT_TRUE(logged(R"([eventTag: PROMOTION_DISPLAYED]  [parameters: parameters={"promo_id":"fb2"}])"));
    EXPECT_EQ(popup->getConnectButton()->getTag(), FacebookConnectPromoLayer::kConnectButtonTag);

    // The close takes the popup out of the scene. This reference keeps the object alive so that
    // its parent can still be read afterwards.
    qx::RefPtr<FacebookConnectPromoLayer> kept(popup);
    tap(centreOf(popup->getCloseButton()));
    advanceSeconds(1.0);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_FALSE(promotions()->isPromoShown(PromoKind::FacebookConnect));
    EXPECT_EQ(g_nNumOfOpenPopups, before);

    // A shown popup whose screen goes away without closing it does not hold the kind back.
    qx::Layer* screen = qx::Layer::create();
    // The popup will be a child of this layer instead of the scene, so removing the layer takes
    // the popup along without a press on its close button.
    scene->addChild(screen);
    FacebookConnectPromoLayer* next = listed(5, 0, 0, "fb3");
    promotions()->dequeuePromotionsUnder(screen, 17);
    ASSERT_EQ(next->getParent(), screen);
    // No reference to the popup is kept, so it must not be used after this line. Only the
    // manager's flag and the global count are checked, and both have to be given back without the
    // popup's own closing.
    screen->removeFromParentAndCleanup(true);
    EXPECT_FALSE(promotions()->isPromoShown(PromoKind::FacebookConnect));
    EXPECT_EQ(g_nNumOfOpenPopups, before);
    // Shows that the kind is really free again: a further popup can take the screen.
    FacebookConnectPromoLayer* last = listed(5, 0, 0, "fb4");
    promotions()->dequeuePromotionsUnder(scene, 17);
    EXPECT_EQ(last->getParent(), scene);
}

TEST_F(FacebookConnectPromoTest, TheConnectPressLogsInOnlineAndExplainsOffline) {
    // Both rounds share one scene and one log, so each round resets the manager first and removes
    // its popup last.
    for (const bool isOnline : {false, true}) {
        SCOPED_TRACE(isOnline ? "online" : "offline");
        online = isOnline;
        promotions()->resetAllPromotions();
        FacebookConnectPromoLayer* popup = shown(5, 0, 0);
        ASSERT_EQ(popup->getParent(), scene);
        // Reports and messages pile up over the rounds, so both counts are taken just before the
        // press and compared with one more afterwards.
        const size_t reports = logCount("[eventTag: PROMOTION_ACTION_PERFORMED]");
        const size_t messages = callsTo("displayMessage");
        tap(centreOf(popup->getConnectButton()));
        EXPECT_TRUE(logged(
            R"([eventTag: PROMOTION_ACTION_PERFORMED]  [parameters: parameters={"promoId":"fb1","placement":"lobby"}])"));
        EXPECT_EQ(logCount("[eventTag: PROMOTION_ACTION_PERFORMED]"), reports + 1);
        // Expected in both rounds: the press is noted even when there is no connection to log in
        // with.
        EXPECT_TRUE(g_fHasUserClickedFacebookConnect);
        // Offline, the press must not count as a started login, because a later login from
        // elsewhere would then look like the popup's own.
        EXPECT_EQ(popup->isLoginStarted(), isOnline);
        if (isOnline) {
            EXPECT_EQ(LoadingManager::sharedLoadingManager()->getText(), "Connecting...");
            EXPECT_FLOAT_EQ(LoadingManager::sharedLoadingManager()->getTimeout(), 60.f);
            EXPECT_EQ(FacebookManager::getInstance()->getLoginSource(), FacebookConnectPromoLayer::kLoginSource);
        } else {
            ASSERT_EQ(callsTo("displayMessage"), messages + 1);
            EXPECT_EQ(lastArgumentOf("displayMessage"), "Connection Failed");
        }
        EXPECT_EQ(popup->getParent(), scene) << "the popup stays";
        LoadingManager::sharedLoadingManager()->stopLoading();
        // Takes the popup off the screen at once. While it was up, the manager would not show the
        // next round's popup of the same kind.
        popup->removePromo();
    }
}

// Posts the login success three times, the last after a second press, and expects a single credit
// of 2500 coins, 7 gems and 3 black diamonds.
TEST_F(FacebookConnectPromoTest, ItsOwnLoginPaysOnceAndTheFlightsCloseIt) {
    FacebookConnectPromoLayer* popup = shown(2500, 7, 3);
    ASSERT_EQ(popup->getParent(), scene);
    // Balanced by the release at the end. The popup is still questioned after its closing has
    // taken it out of the scene.
    popup->retain();
    tap(centreOf(popup->getConnectButton()));
    ASSERT_TRUE(popup->isLoginStarted());
    advanceSeconds(0.5);
    EXPECT_TRUE(LoadingManager::sharedLoadingManager()->isLoading()) << "connecting";
    post(kDidLogin);
    EXPECT_FALSE(LoadingManager::sharedLoadingManager()->isLoading()) << "the login's answer ends the wait";
    // No time passes between the login and this check, so the credit cannot depend on the icons
    // landing.
    expectWallet(kBalance + 2500, kGems + 7, kBlackDiamonds + 3);
    EXPECT_TRUE(popup->isRewardGiven());
    post(kDidLogin);
    expectWallet(kBalance + 2500, kGems + 7, kBlackDiamonds + 3);

    // A new press followed by a new login would satisfy the popup's-own-login rule, so here only
    // the record that the reward was given can stop a second payment.
    tap(centreOf(popup->getConnectButton()));
    post(kDidLogin);
    expectWallet(kBalance + 2500, kGems + 7, kBlackDiamonds + 3);
    // Long enough for the icons to land and for the closing they start to finish.
    advanceSeconds(3.5);
    EXPECT_EQ(popup->getParent(), nullptr) << "the last icon of a flight closes it";
    EXPECT_FALSE(promotions()->isPromoShown(PromoKind::FacebookConnect));
    popup->release();
}

// Every case ends in the same successful login, and none of them may pay. The popup still closes
// each time, so closing and paying are separate reactions to the login.
TEST_F(FacebookConnectPromoTest, OnlyTheShownPopupsOwnLoginPays) {
    struct Case {
        const char* what;
        // What happens between the popup being shown and the successful login.
        std::function<void(FacebookConnectPromoLayer*)> before;
        // Whether the popup has left the scene one second after the login.
        bool closes;
    };
    const std::vector<Case> cases = {
        {"no press: a login from elsewhere", [](FacebookConnectPromoLayer*) {}, true},
        {"pressed, then the settings started a login",
         [this](FacebookConnectPromoLayer* popup) {
             tap(centreOf(popup->getConnectButton()));
             // A second login with another source takes the place of the popup's. The success that
             // follows answers the settings, although the popup was pressed first.
             FacebookManager::getInstance()->loginFB("settings_connect");
         },
         true},
        {"pressed, the login was cancelled",
         [this](FacebookConnectPromoLayer* popup) {
             tap(centreOf(popup->getConnectButton()));
             advanceSeconds(0.5);
             // A failed ASSERT inside a lambda leaves only the lambda; the test body goes on with
             // the login and its checks.
             ASSERT_TRUE(LoadingManager::sharedLoadingManager()->isLoading());
             post("FACEBOOK_DID_LOGIN_CANCELLED_NOTIF");
             EXPECT_FALSE(LoadingManager::sharedLoadingManager()->isLoading()) << "no wait for the time-out";
         },
         true},
        {"pressed, the login failed",
         [this](FacebookConnectPromoLayer* popup) {
             tap(centreOf(popup->getConnectButton()));
             post("FACEBOOK_DID_NOT_LOGIN_NOTIF");
         },
         true},
        {"pressed, no answer within the login's wait: the late one pays nothing",
         [this](FacebookConnectPromoLayer* popup) {
             qx::JniHelper::registerStandIn(FacebookManager::kJavaClass, "loginFB", "()V",
                                            [](const std::vector<qx::JniValue>&) { return qx::JniValue(); });
             tap(centreOf(popup->getConnectButton()));
             ASSERT_TRUE(popup->isLoginStarted());
             // Half a second past the limit, so the login posted after this lambda arrives when
             // the wait is already over.
             advanceSeconds(FacebookManager::kLoginWaitSeconds + 0.5);
             EXPECT_FALSE(popup->isLoginStarted());
             EXPECT_FALSE(LoadingManager::sharedLoadingManager()->isLoading()) << "the overlay goes with the wait";
             qx::JniHelper::unregisterStandIn(FacebookManager::kJavaClass, "loginFB", "()V");
         },
         true},
        {"pressed, then closed before the answer",
         [this](FacebookConnectPromoLayer* popup) {
             tap(centreOf(popup->getConnectButton()));
             // The popup is closing when the login arrives, and it is kept alive by the retain in
             // the loop. It must not pay even though its own press started the login.
             popup->closePromo();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        promotions()->resetAllPromotions();
        // Each round starts from the same amounts, so a wrong payment in one case cannot hide or
        // cause a failure in another.
        qxtest::putWallet(kBalance, kGems, kBlackDiamonds);
        FacebookConnectPromoLayer* popup = shown(2500, 7, 3);
        ASSERT_EQ(popup->getParent(), scene);
        popup->retain();
        // Another offer waiting in the list hears the same login.
        FacebookConnectPromoLayer* waiting = listed(900, 0, 0, "waiting");
        // Runs with the pressed popup on screen and the other one only listed, before the login
        // reaches both.
        c.before(popup);
        post(kDidLogin);
        // Neither the shown popup's 2500, 7 and 3 nor the waiting one's 900 coins may appear.
        expectWallet(kBalance, kGems, kBlackDiamonds);
        EXPECT_FALSE(popup->isRewardGiven());
        EXPECT_FALSE(waiting->isRewardGiven());
        advanceSeconds(1.0);
        EXPECT_EQ(popup->getParent() == nullptr, c.closes) << "a connected player has nothing left to connect";
        popup->release();
        LoadingManager::sharedLoadingManager()->stopLoading();
    }
}

// With all amounts 0 there are no icons whose landing could close the popup, so even its own login
// leaves it on screen and the close has to be called.
TEST_F(FacebookConnectPromoTest, AnOfferOfNothingCreditsNothingAndStaysUntilClosed) {
    FacebookConnectPromoLayer* popup = shown(0, 0, 0);
    ASSERT_EQ(popup->getParent(), scene);
    qx::RefPtr<FacebookConnectPromoLayer> kept(popup);
    tap(centreOf(popup->getConnectButton()));
    post(kDidLogin);
    // Time enough for a closing to have finished if the login had started one.
    advanceSeconds(3.0);
    expectWallet(kBalance, kGems, kBlackDiamonds);
    EXPECT_EQ(popup->getParent(), scene);
    popup->onClose();
    advanceSeconds(1.0);
    EXPECT_EQ(popup->getParent(), nullptr);
}
