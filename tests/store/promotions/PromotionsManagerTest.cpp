// The promotions manager: what it asks the server for a placement (the banner gate, the theme, the extras,
// the lounge and rating-prompt holds), and how it shows what is ready (the gates, the fixed order of kinds,
// one popup of a kind at a time, the newest first, a refused display that does not hold its kind back).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ImageParameters.h"
#include "data/ShellGlobals.h"
#include "data/String.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "net/NetFixture.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "platform/KeyValueStore.h"
#include "stage/BaseStage.h"
#include "store/inbox/GiftPromoData.h"
#include "store/inbox/GiftPromoLayer.h"
#include "store/inbox/SinglePackPromoData.h"
#include "store/inbox/VipSlidingPromoData.h"
#include "store/promotions/OfferPopupFixture.h"
#include "store/promotions/PromotionsManager.h"
#include "store/promotions/SinglePackPromoLayer.h"
#include "store/promotions/VipSlidingPromoLayer.h"
#include "support/GameTest.h"
#include "tools/ModalLayer.h"
#include "tools/Tools.h"

using qxtest::LocalGameServer;

namespace {

// Asks for the manager anew on each call. The request tests release it between cases, so a pointer
// kept from before would be stale.
PromotionsManager* promotions() {
    return PromotionsManager::getPromotionsManager();
}

// Requests go to a local server, so the tests read the fields that were really sent and not the
// manager's own idea of them.
class PromotionRequestTest : public nettest::NetTest {
protected:
    void SetUp() override {
        nettest::NetTest::SetUp();
        ASSERT_TRUE(startServer());
        // An empty object holds no group of offers, so the reply does nothing but take its
        // placement off the pending list.
        server.on(PromotionsManager::kPromotionsEndpoint, LocalGameServer::Reply::json("{}"));
        // The manager is shared by the whole process; releasing it drops placements left pending
        // by an earlier test.
        PromotionsManager::releasePromotionsManager();
    }
    void TearDown() override {
        PromotionsManager::releasePromotionsManager();
        // The page and the two mode flags are globals that outlive the test and would change the
        // theme sent by whichever test runs next.
        g_nPageState = 0;
        g_isInTournament = g_isInChallenge = false;
        nettest::NetTest::TearDown();
    }
};

// A popup of the screen with one button in its middle (a machine's level-up popup and its collect).
class ButtonPopup : public ModalLayer {
public:
    // Two-step creation: a popup whose init() fails is deleted at once, and a good one is
    // autoreleased, so the caller has to add it to a parent or retain it.
    static ButtonPopup* create() {
        auto* popup = new ButtonPopup();
        if (popup->init()) {
            popup->autorelease();
            return popup;
        }
        delete popup;
        return nullptr;
    }
    bool init() override {
        if (!ModalLayer::init()) return false;
        // The handler captures the popup itself. The button is the popup's descendant, so in these
        // tests the two go away together.
        button = qx::MenuItem::create([this](qx::Ref*) { ++presses; });
        button->setContentSize(qx::Size(120.f, 80.f));
        button->setPosition(qx::Vec2(400.f, 300.f));
        qx::Menu* menu = qx::Menu::createWithItem(button);
        // With the menu at the origin, the button's position of (400, 300) is also its position in
        // the popup.
        menu->setPosition(qx::Vec2(0.f, 0.f));
        menu->setTouchPriority(kTouchPriority);
        addChild(menu, 1);
        return true;
    }
    // Not owned here: the menu holds the button, and the pointer is valid only while the popup
    // keeps its children.
    qx::MenuItem* button = nullptr;
    int presses = 0;
};

class PromotionDisplayTest : public offertest::OfferPopupFixture {
protected:
    // A gift offer in the manager's list with its picture in.
    GiftPromoLayer* gift(const std::string& id) {
        // The id also names the picture, so gift("g1") asks for "g1.png" and no two gifts share an
        // image.
        answer(R"({"giftpromos":[{"promoid":")" + id + R"(","image":"https://cdn/o/)" + id + R"(.png","coins":5}]})");
        // Null means the manager did not keep the offer. Callers assert on the result before they
        // use it.
        if (promotions()->getGiftPromoLayers().empty()) return nullptr;
        GiftPromoLayer* popup = promotions()->getGiftPromoLayers().back();
        deliver(popup);
        return popup;
    }
    // A single-pack popup in the manager's list; its picture is in when loaded.
    static SinglePackPromoLayer* singlePack(const std::string& id, bool loaded) {
        // Builds the record and the popup directly, without a reply, so the duplicate test and the
        // range checks play no part.
        SinglePackPromoData* record = SinglePackPromoData::createWithCoinPack(offertest::packTerms(id), false);
        SinglePackPromoLayer* popup = SinglePackPromoLayer::createWithPromoData(record);
        promotions()->appendSinglePackPromo(popup);
        // This call announces the popup as ready. Without it the popup sits in the list but its
        // kind does not count as ready.
        if (loaded) popup->onPromoImageLoaded();
        return popup;
    }
    VipSlidingPromoLayer* vipTab(const std::string& id) {
        PackOfferTerms terms = offertest::packTerms(id);
        terms.imageUrl = "https://cdn/o/v.png";
        VipSlidingPromoData* record = VipSlidingPromoData::createWithCoinPack(terms, false);
        VipSlidingPromoLayer* tab = VipSlidingPromoLayer::createWithPromoData(record);
        promotions()->appendVipSlidingPromo(tab);
        // A new object starts with one reference and the smart pointer adds its own. The release()
        // below drops the first, which leaves the smart pointer as the only owner in this
        // function.
        qx::RefPtr<ImageParameters> picture(new ImageParameters(writablePath() + "v.png", 0, "", pngBytes()));
        picture->release();
        tab->onLoadPromoImage(picture.get());
        // The picture is decoded apart from the call above. Handing the result over here means the
        // tab is already ready when it is returned.
        handOverDecodes();
        return tab;
    }
};

}  // namespace

// A placement can be pending without having been sent: that is how the two holds differ from the
// banner gate, which records nothing.
TEST_F(PromotionRequestTest, TheRequestOfAPlacement) {
    // The expected theme is compared only when a request is sent; the other rows leave it empty.
    struct Case {
        const char* what;
        int page;
        std::string theme;
        bool tournament, challenge, vipRegistered, ratePromptDue, banners;
        std::string extraTheme;
        bool sent;
        std::string sentTheme;
        bool pending;
    };
    // Banners once given stay on the device: the case without them comes first.
    const std::vector<Case> cases = {
        {"banners still to download", 1, "", false, false, false, false, false, "", false, "", false},
        {"over the lobby", 1, "retro", false, false, false, false, true, "", true, "NO-THEME", true},
        {"in a machine", 3, "retro", false, false, false, false, true, "", true, "retro", true},
        {"in a tournament", 3, "retro", true, true, false, false, true, "", true, "retro-tournament", true},
        {"in a challenge", 5, "retro", false, true, false, false, true, "", true, "retro-challenge", true},
        {"in video poker", 6, "poker", false, false, false, false, true, "", true, "poker", true},
        {"an extra theme replaces it", 3, "retro", false, false, false, false, true, "locked_one", true, "locked_one",
         true},
        {"the lounge of an unregistered player", 2, "vip_lounge", false, false, false, false, true, "", false, "",
         true},
        {"the lounge of a registered player", 2, "vip_lounge", false, false, true, false, true, "", true, "NO-THEME",
         true},
        {"a rating prompt is due", 1, "", false, false, false, true, true, "", false, "", true},
    };
    // With the theme "retro", the lobby sends "NO-THEME", a plain machine "retro", and a challenge
    // "retro-challenge". When both mode flags are set the tournament wins and "retro-tournament"
    // is sent. A theme given in the extras replaces all of this.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh manager for each case, so that the count of pending placements is 0 or 1 and not
        // a sum over the rows.
        PromotionsManager::releasePromotionsManager();
        if (c.banners) giveEveryBanner();
        g_nPageState = c.page;
        g_sCurrentTheme = c.theme;
        g_isInTournament = c.tournament;
        g_isInChallenge = c.challenge;
        AppSettings::setIsVIPRegistered(c.vipRegistered);
        // The setting is a text: "1" means the prompt is due and an empty text means it is not. It
        // is written in each case, because the store keeps the value from the case before.
        qx::KeyValueStore::getInstance()->setStringForKey("shouldPromptForRateUsKey", c.ratePromptDue ? "1" : "");
        qx::Dictionary* extras = nullptr;
        if (!c.extraTheme.empty()) {
            extras = qx::Dictionary::create();
            extras->setObject(qx::String::create(c.extraTheme), "theme");
        }
        // The server keeps the requests of all cases, so a new one shows only as growth over this
        // count.
        const size_t before = server.requestsTo(PromotionsManager::kPromotionsEndpoint).size();
        promotions()->getPromoByPlacement("pressed_on_locked_machine", extras);
        // Checked straight after the call, before the reply can be processed and take the
        // placement off again.
        EXPECT_EQ(promotions()->getPendingPlacements().size(), c.pending ? 1u : 0u);
        if (c.sent) {
            // The request travels outside this thread of control, so the test waits for it to
            // arrive before it reads the last one.
            ASSERT_TRUE(
                waitFor([&] { return server.requestsTo(PromotionsManager::kPromotionsEndpoint).size() > before; }));
            const LocalGameServer::Request request = server.requestsTo(PromotionsManager::kPromotionsEndpoint).back();
            EXPECT_EQ(request.field("placement"), "pressed_on_locked_machine");
            EXPECT_EQ(request.field("theme"), c.sentTheme);
            // An extra theme must take the place of the computed one; sending both would leave two
            // fields of the same name.
            EXPECT_EQ(request.fieldCount("theme"), 1u);
            EXPECT_EQ(request.field("deviceid"), Tools::getIMEI());
            ASSERT_TRUE(advanceUntil([] { return promotions()->getPendingPlacements().empty(); }))
                << "the reply takes its placement off";
        } else {
            // That nothing was sent can only be shown by letting time pass, here half a second,
            // and counting again.
            advanceSeconds(0.5);
            EXPECT_EQ(server.requestsTo(PromotionsManager::kPromotionsEndpoint).size(), before);
        }
    }
    // The key-value store outlives the test, and a prompt left due would hold back the requests of
    // later tests.
    qx::KeyValueStore::getInstance()->setStringForKey("shouldPromptForRateUsKey", "");
}

// One loaded popup is offered three times. A closed gate must leave it in the list and ready, or
// the last attempt, with both gates open, would have nothing to show.
TEST_F(PromotionDisplayTest, NothingIsShownWhileAGateIsClosed) {
    SinglePackPromoLayer* popup = singlePack("sp", true);
    promotions()->disableDisplay();
    promotions()->dequeuePromotionsUnder(scene, 17);
    EXPECT_EQ(popup->getParent(), nullptr) << "display disabled";
    promotions()->enableDisplay();
    AppSettings::setSeenFirstExperienceOnStageSelectLobby(false);
    promotions()->dequeuePromotionsUnder(scene, 17);
    EXPECT_EQ(popup->getParent(), nullptr) << "before the lobby's first-run guidance";
    AppSettings::setSeenFirstExperienceOnStageSelectLobby(true);
    promotions()->dequeuePromotionsUnder(scene, 17);
    EXPECT_EQ(popup->getParent(), scene);
}

// Follows the list through several calls, so the steps depend on each other: what one call leaves
// waiting is what the next one finds.
TEST_F(PromotionDisplayTest, OneKindAtATimeInTheFixedOrderTheNewestFirst) {
    SinglePackPromoLayer* unloaded = singlePack("waiting", false);
    VipSlidingPromoLayer* tab = vipTab("vip");
    EXPECT_TRUE(promotions()->isPromoReady(PromoKind::VipSliding));
    EXPECT_FALSE(promotions()->isPromoReady(PromoKind::SinglePack)) << "its picture is not in";
    // Page 3 is a machine, the place where a VIP tab is really put on the scene.
    g_nPageState = 3;
    promotions()->dequeuePromotionsUnder(scene, 28);
    EXPECT_EQ(tab->getParent(), scene) << "a later kind while the first is not ready";
    // The call asked for 28, but the tab goes to its own z-order in a machine.
    EXPECT_EQ(tab->getZOrder(), 19);
    EXPECT_TRUE(promotions()->getVipSlidingPromoLayers().empty());
    EXPECT_FALSE(promotions()->isPromoReady(PromoKind::VipSliding));
    EXPECT_EQ(unloaded->getParent(), nullptr);

    // Back to the lobby, where the requested z-order of 99 is likewise not used.
    g_nPageState = 1;
    SinglePackPromoLayer* older = singlePack("older", true);
    SinglePackPromoLayer* newer = singlePack("newer", true);
    promotions()->dequeuePromotionsUnder(scene, 99);
    EXPECT_EQ(newer->getParent(), scene);
    EXPECT_EQ(newer->getZOrder(), 17) << "over the lobby at its own z-order";
    EXPECT_FLOAT_EQ(newer->getPositionX(), -Tools::getLeftMargin());
    EXPECT_TRUE(promotions()->isPromoShown(PromoKind::SinglePack));
    // Three single packs were in the list and the newest has left it, which makes two.
    EXPECT_EQ(promotions()->getSinglePackPromoLayers().size(), 2u) << "the older and the unloaded wait";

    promotions()->dequeuePromotionsUnder(scene, 17);
    EXPECT_EQ(older->getParent(), nullptr) << "one single pack on screen at a time";
    EXPECT_FALSE(promotions()->isPromoReady(PromoKind::SinglePack)) << "the kind waits for its next notification";

    // Nothing tells the manager directly; taking the popup off its parent is enough to free the
    // kind.
    newer->removeFromParentAndCleanup(true);
    EXPECT_FALSE(promotions()->isPromoShown(PromoKind::SinglePack)) << "the popup going lets the next come";
    older->onPromoImageLoaded();  // already loaded: no second notification
    // Readiness belongs to the kind, not to the single popup, and it was used up by the earlier
    // call. The notification is posted by hand because a picture that is already in does not
    // announce itself twice.
    qx::NotificationCenter::getInstance()->postNotification(SinglePackPromoLayer::kReadyEvent);
    promotions()->dequeuePromotionsUnder(scene, 17);
    EXPECT_EQ(older->getParent(), scene);
}

// A scene in transition does not take a popup. The refused one is gone for good, but its kind must
// not stay marked as shown, or no later single pack could ever come.
TEST_F(PromotionDisplayTest, ARefusedDisplayDoesNotHoldItsKindBack) {
    singlePack("refused", true);
    qx::TransitionScene* transition = qx::TransitionScene::create(0.5f, qx::Scene::create());
    ASSERT_NE(transition, nullptr);
    // The popup is loaded and no gate is closed, so the transition scene as parent is the only
    // reason for the refusal.
    promotions()->dequeuePromotionsUnder(transition, 17);
    EXPECT_TRUE(promotions()->getSinglePackPromoLayers().empty()) << "a refused popup has left the list";
    EXPECT_FALSE(promotions()->isPromoShown(PromoKind::SinglePack));

    SinglePackPromoLayer* next = singlePack("next", true);
    promotions()->dequeuePromotionsUnder(scene, 17);
    EXPECT_EQ(next->getParent(), scene) << "the next offer of the kind still comes";
}

TEST_F(PromotionDisplayTest, AnOfferWaitsWhileAPopupIsShownAboveItsPlace) {
    // A machine places its offers at 19 and its level-up popup at 22: an offer placed under the popup would be
    // served the taps first, and the player could press nothing on the popup they see.
    ButtonPopup* levelUp = ButtonPopup::create();
    scene->addChild(levelUp, 22);
    // Keeps the popup alive after it leaves the manager's list, so its parent can still be read
    // while it is off the scene.
    qx::RefPtr<GiftPromoLayer> waiting(gift("g1"));
    ASSERT_TRUE(waiting);
    promotions()->dequeuePromotionsUnder(scene, 19);
    EXPECT_EQ(waiting->getParent(), nullptr) << "not under the popup on top";
    tapCentreOf(levelUp->button);
    EXPECT_EQ(levelUp->presses, 1) << "the popup on top takes the player's tap";
    levelUp->removeFromParentAndCleanup(true);
    promotions()->dequeuePromotionsUnder(scene, 19);
    ASSERT_EQ(waiting->getParent(), scene) << "the offer comes once the popup has closed";
    EXPECT_EQ(waiting->getZOrder(), 19);
    // The offer has to go before the table starts: while it is shown, no other gift could be.
    waiting->removeFromParentAndCleanup(true);

    // The popup's z-order is that of its holder when it has one, because the holder is then the
    // scene's child. Rows without a holder leave the last member out.
    struct Case {
        const char* what;
        int popupZ;
        bool hidden;
        int offerZ;
        bool shown;
        bool inHolder = false;  // in a plain node of its own at that z-order
    };
    // An offer waits only for a visible popup whose place is strictly higher. 22 against 19 holds
    // it back, while 19 against 19 does not, as a child added later is drawn over an equal one.
    // The rows with a holder show that a popup deeper in the scene counts too, at the z-order of
    // the holder.
    const std::vector<Case> cases = {
        {"a popup above the place", 22, false, 19, false},
        {"a popup at the same place: the offer goes over it", 19, false, 19, true},
        {"a popup below the place", 17, false, 19, true},
        {"a hidden popup above the place", 22, true, 19, true},
        {"the place over the popup (the end of a spin's)", 22, false, 28, true},
        {"a popup in a holder above the place (a scratch card's boost)", 28, false, 19, false, true},
        {"a hidden popup in a holder above the place", 28, true, 19, true, true},
    };
    int offers = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        promotions()->resetAllPromotions();
        ButtonPopup* popup = ButtonPopup::create();
        popup->setVisible(!c.hidden);
        // Without a holder the popup stands in for it, so one line adds and one line removes
        // either arrangement.
        qx::Node* holder = c.inHolder ? qx::Node::create() : popup;
        if (c.inHolder) holder->addChild(popup);
        scene->addChild(holder, c.popupZ);
        // The counter gives each case an id of its own, "case1", "case2" and so on, so every row
        // has a distinct offer.
        qx::RefPtr<GiftPromoLayer> offer(gift("case" + std::to_string(++offers)));
        ASSERT_TRUE(offer);
        promotions()->dequeuePromotionsUnder(scene, c.offerZ);
        EXPECT_EQ(offer->getParent() == scene, c.shown);
        if (c.shown) {
            // Whatever is drawn on top takes the tap.
            tapCentreOf(offer->getMenu()->getChildByTag(GiftPromoLayer::kCollectButtonTag));
            // The popup's button must stay untouched, as the offer now lies over it or the popup
            // is hidden.
            EXPECT_EQ(popup->presses, 0);
        }
        offer->removeFromParentAndCleanup(true);
        // Takes the popup away with its holder, so that it cannot hold back the offer of the next
        // case.
        holder->removeFromParentAndCleanup(true);
    }
}

// The page is not a machine here, so there is no place for a tab. It counts as displayed and
// leaves the list without ever getting a parent.
TEST_F(PromotionDisplayTest, AVipTabAwayFromAMachineIsNotPlacedButAnnounced) {
    std::vector<std::string> displayed;
    qx::Node* listener = qx::Node::create();
    qx::NotificationCenter::getInstance()->addObserver(
        listener, PromotionsManager::kPromoDisplayedEvent, [&](qx::Ref* object) {
            auto* info = dynamic_cast<qx::Dictionary*>(object);
            // An announcement without a dictionary or without a text id is recorded as "?", so it
            // fails the comparison below instead of going unnoticed.
            const auto* id = info ? dynamic_cast<qx::String*>(info->objectForKey("promoid")) : nullptr;
            displayed.push_back(id ? id->getCString() : "?");
        });
    VipSlidingPromoLayer* first = vipTab("vip1");
    VipSlidingPromoLayer* second = vipTab("vip2");
    promotions()->dequeuePromotionsUnder(scene, 17);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), nullptr);
    // The ids come in the order the tabs were added, unlike popups put on the scene, where the
    // newest goes first and one call shows one of a kind.
    EXPECT_EQ(displayed, (std::vector<std::string>{"vip1", "vip2"})) << "every tab of the list in one call";
    EXPECT_TRUE(promotions()->getVipSlidingPromoLayers().empty());
    // The observer writes to a local vector by reference and has to be removed before that vector
    // goes.
    qx::NotificationCenter::getInstance()->removeAllObservers(listener);
}
