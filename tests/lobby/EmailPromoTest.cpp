// The e-mail offer popup against a local game server: the dialog's answers (cancel, nothing, an invalid
// address), the "registeremail.php" replies (replayed cases, a missing or wrongly typed status among them),
// a reward credited once however many submissions succeed, a close that acts once, where its picture is
// written, and how the promotions manager holds and shows it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/GameConstants.h"
#include "data/HttpResponse.h"
#include "data/ImageParameters.h"
#include "data/LinkedFileNames.h"
#include "data/ShellGlobals.h"
#include "menus/Menu.h"
#include "net/NetFixture.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "renderer/Image.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "store/promotions/EmailPromoLayer.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/EmailPromoData.h"
#include "tools/Tools.h"

using qxtest::LocalGameServer;

namespace {

// Both the stub replies and the request counts are keyed by this path. Of the two alert texts
// below, the first must come up without a request being sent, the second answers a reply whose
// status is not the expected text.
constexpr const char* kEndpoint = "registeremail.php";
constexpr const char* kInvalid = "The email address you have entered is invalid, please try again";
constexpr const char* kFailed = "There was a problem processing your email, please try again";

}  // namespace

// The promotions manager is reached through a static getter and outlives a single test, so its
// queue and its shown flag are cleared on both sides of every test. Popups are driven directly
// through their callbacks or through taps, while replies come from the stub server.
class EmailPromoTest : public nettest::NetTest {
protected:
    // The base fixture goes first because the server and the banners are set up on top of it. A
    // failed ASSERT here ends SetUp, and gtest then skips the test body but still runs TearDown.
    void SetUp() override {
        nettest::NetTest::SetUp();
        ASSERT_TRUE(startServer());
        giveEveryBanner();
        AppSettings::setSeenFirstExperienceOnStageSelectLobby(true);
        promotions()->enableDisplay();
        // Page 1 counts as the lobby: the manager tests below see the offer come up on 1 and stay
        // hidden on 3 and 7.
        g_nPageState = 1;
        scene = runScene();
        // Cleared once the scene is running, so a test starts with no held popup and with nothing
        // marked as shown, whatever was queued before this point.
        promotions()->resetReceivedPromotionsQueue();
        promotions()->setEmailPromoShown(false);
    }
    // Runs in the reverse order of SetUp: the manager lets go of its popups and the page goes back
    // to 0 before the base fixture takes its part down.
    void TearDown() override {
        promotions()->resetReceivedPromotionsQueue();
        promotions()->setEmailPromoShown(false);
        g_nPageState = 0;
        nettest::NetTest::TearDown();
    }

    static PromotionsManager* promotions() { return PromotionsManager::getPromotionsManager(); }

    // Id, picture link and placement are the same for every record made here, so tests differ in
    // the amounts and the border alone. Records sharing "email7" can still be held side by side
    // when they go straight into addEmailPromo.
    static EmailPromoData* record(int64_t coins, int gems, int64_t blackDiamonds, bool oldBorder = false) {
        return EmailPromoData::promoDataWithPromoId("email7", coins, gems, blackDiamonds, "https://cdn/e/offer.png",
                                                    "theme_selection_screen", oldBorder);
    }

    // A popup shown on the scene as the manager shows it, its entrance played out.
    EmailPromoLayer* shownPopup(EmailPromoData* data) {
        EmailPromoLayer* popup = EmailPromoLayer::createWithPromoData(data);
        EXPECT_NE(popup, nullptr);
        // 17 is also the z-order the manager tests hand to dequeuePromotionsUnder for the lobby.
        // The scene's reference keeps the popup alive from here on, so a test that looks at it
        // after its removal needs a RefPtr of its own.
        scene->addChild(popup, 17);
        popup->show();
        advanceSeconds(1.0);
        return popup;
    }

    // Counts over the whole test so far, which is why looping tests compare against an earlier
    // count. The size check stands before args[1], so a displayMessage call with another number of
    // arguments is passed over instead of read out of range.
    size_t alerts(const std::string& message) const {
        size_t count = 0;
        for (const qx::JniCall& call : jniCalls()) {
            if (call.methodName == "displayMessage" && call.args.size() == 2 && call.args[1].asString() == message)
                ++count;
        }
        return count;
    }

    // The nodes flying on the scene at the popup's flight z-order, by picture.
    size_t flying(const std::string& picture) const {
        size_t count = 0;
        for (qx::Node* child : scene->getChildren()) {
            auto* sprite = dynamic_cast<qx::Sprite*>(child);
            // Just the scene's direct children at z-order 100 are looked at, so the popup at 17
            // and the sprites inside it are left out. The cast gives null for nodes that are no
            // sprites, and a sprite without a texture is skipped before its name is read.
            if (sprite && child->getZOrder() == 100 && sprite->getTexture() &&
                sprite->getTexture()->getName().find(picture) != std::string::npos) {
                ++count;
            }
        }
        return count;
    }

    // Not owned here, and set again by each SetUp.
    qx::Scene* scene = nullptr;
};

TEST_F(EmailPromoTest, TheDialogsCancelRemovesAtOnceNothingChangesNothingAndABadAddressStaysLocal) {
    EmailPromoLayer* popup = shownPopup(record(5000, 0, 0));
    // The popup was put on the scene by hand, not by the manager, so the flag is raised here to
    // let the cancel below prove that it lowers it.
    promotions()->setEmailPromoShown(true);

    popup->onEmailEntered("");
    EXPECT_EQ(popup->getParent(), scene) << "an empty answer changes nothing";
    EXPECT_FALSE(logged("Email promo send pressed"));

    popup->onEmailEntered("not-an-address");
    EXPECT_EQ(popup->getParent(), scene) << "the player may tap again";
    EXPECT_EQ(logCount("[eventTag: PROMOTION_ACTION_PERFORMED]"), 2u);
    EXPECT_EQ(alerts(kInvalid), 1u);
    // An absent request cannot be waited for, so ten frames give a wrongly sent one the time to
    // show up before the count is read.
    runFrames(10);
    EXPECT_EQ(server.requestCount(kEndpoint), 0u) << "an invalid address never reaches the server";

    const size_t reports = logCount("[eventTag: PROMOTION_ACTION_PERFORMED]");
    // The cancel takes the popup off the scene, which may drop the last reference. Without this
    // one, asking for its parent afterwards could read freed memory.
    qx::RefPtr<EmailPromoLayer> kept(popup);
    popup->onEmailEntered(EmailPromoLayer::kCancelAnswer);
    EXPECT_EQ(popup->getParent(), nullptr) << "removed at once, without animation";
    EXPECT_FALSE(promotions()->isEmailPromoShown());
    EXPECT_EQ(logCount("[eventTag: PROMOTION_ACTION_PERFORMED]"), reports) << "a cancel reports nothing";
    EXPECT_EQ(g_rMyBalance, kBalance);
}

// The cases fall into two groups. A 500 or a broken transfer gives no alert, even though the 500
// carries a success body, so the HTTP result counts before the text. A delivered reply whose
// "status" is not the text "success" brings the failure alert.
TEST_F(EmailPromoTest, OnlyASuccessStatusCreditsAndClosesEveryOtherReplyKeepsThePopup) {
    struct Case {
        const char* what;
        LocalGameServer::Reply reply;
        bool alert;
    };
    const std::vector<Case> cases = {
        {"status 500", LocalGameServer::Reply::json(R"({"status":"success"})", 500), false},
        {"a transfer cut short", LocalGameServer::Reply::dropped(), false},
        {"not JSON", LocalGameServer::Reply::json("ok"), true},
        {"no status", LocalGameServer::Reply::json(R"({"result":"success"})"), true},
        {"a status of the wrong type", LocalGameServer::Reply::json(R"({"status":1})"), true},
        {"a status in an array", LocalGameServer::Reply::json(R"({"status":["success"]})"), true},
        {"an array for a reply", LocalGameServer::Reply::json(R"(["success"])"), true},
        {"an empty array", LocalGameServer::Reply::json("[]"), true},
        {"another status", LocalGameServer::Reply::json(R"({"status":"email_taken"})"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmailPromoLayer* popup = shownPopup(record(5000, 3, 2));
        // Replaces the endpoint's reply from the case before. The server's requests and the log
        // keep growing through the loop, so the counts below are taken afresh for each case.
        server.on(kEndpoint, c.reply);
        const size_t before = server.requestCount(kEndpoint);
        const size_t alertsBefore = alerts(kFailed);
        const size_t handled = logCount("EmailPromoLayer::responseSendEmailToServer - status");
        popup->onEmailEntered("player@example.com");
        // Two waits are needed: the request reaching the server comes earlier than the popup
        // handling the reply. Checking the wallet after the first wait alone would pass before a
        // wrong credit could happen.
        ASSERT_TRUE(advanceUntil([&] { return server.requestCount(kEndpoint) == before + 1; }));
        ASSERT_TRUE(
            advanceUntil([&] { return logCount("EmailPromoLayer::responseSendEmailToServer - status") > handled; }));
        // A difference of counts, so an alert from an earlier case does not hide a missing one
        // here.
        EXPECT_EQ(alerts(kFailed) - alertsBefore, c.alert ? 1u : 0u);
        EXPECT_EQ(popup->getParent(), scene);
        EXPECT_FALSE(popup->isClosing());
        EXPECT_EQ(g_rMyBalance, kBalance);
        EXPECT_EQ(g_rMyGems, kGems);
        EXPECT_EQ(g_rMyBlackDiamonds, kBlackDiamonds);
        EXPECT_EQ(server.requestsTo(kEndpoint).back().field("email"), "player@example.com");
        // The popup is expected to stay after these replies, so it is removed by hand, or the next
        // case would open a second one over it.
        popup->removeFromParent();
    }
    // Asked after the loop, so it covers the log of all the cases, failures included.
    EXPECT_FALSE(logged("player@example.com")) << "the address is the player's";
}

TEST_F(EmailPromoTest, TwoSubmissionsAnsweredSuccessCreditTheRecordOnceAndCloseOnce) {
    // The delay keeps the first reply from closing the popup before the second submission is made.
    // The 999999 coins are bait: a wallet grown by that amount would mean the reply's figure was
    // credited instead of the record's 5000.
    server.on(kEndpoint, LocalGameServer::Reply::delayed(R"({"status":"success","coins":999999})", 50));
    EmailPromoLayer* popup = shownPopup(record(5000, 3, 2));
    // Both replies end in a popup that has left the scene, and its parent is still read at the
    // end.
    qx::RefPtr<EmailPromoLayer> kept(popup);
    popup->onEmailEntered("first@example.com");
    popup->onEmailEntered("second@example.com");
    ASSERT_TRUE(advanceUntil([&] { return server.requestCount(kEndpoint) == 2; }));
    // This line is logged for the reply that comes after the reward. Without waiting for it, the
    // single credit below could pass just because the second reply was not in yet.
    ASSERT_TRUE(advanceUntil([&] { return logged("the reward was given, reply ignored"); }));
    // Leaves time for the closing animation, at whose end the popup leaves its parent.
    advanceSeconds(1.0);
    EXPECT_EQ(g_rMyBalance, kBalance + 5000) << "the record's amounts, not the reply's, once";
    EXPECT_EQ(g_rMyGems, kGems + 3);
    EXPECT_EQ(g_rMyBlackDiamonds, kBlackDiamonds + 2);
    qxtest::expectWalletStored();
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(logCount("Email promo removed"), 1u);
    EXPECT_EQ(alerts(kFailed), 0u);
}

TEST_F(EmailPromoTest, EachCurrencyWithAnAmountFliesItsOwnPictures) {
    struct Case {
        int64_t coins;
        int gems;
        int64_t blackDiamonds;
        size_t coinPictures, gemPictures, diamondPictures;
    };
    // The number of pictures does not follow the amount: 5000 coins fly 15, while 4 gems and 6
    // black diamonds fly 10 each. The last row mixes signs to show that a negative amount of one
    // currency does not stop another from being paid.
    const Case cases[] = {
        {5000, 0, 0, 15, 0, 0},
        {0, 4, 0, 0, 10, 0},
        {0, 0, 6, 0, 0, 10},
        {5000, 4, 6, 15, 10, 10},
        // Amounts below 1 take nothing from the wallet.
        {-5000, -4, -6, 0, 0, 0},
        {5000, -4, 0, 15, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coins << " " << c.gems << " " << c.blackDiamonds);
        EmailPromoLayer* popup = shownPopup(record(c.coins, c.gems, c.blackDiamonds));
        // Read anew for each case because the wallet keeps what earlier cases paid: the fourth
        // case starts with the 5000 coins, 4 gems and 6 diamonds of the first three.
        const double balance = g_rMyBalance;
        const int64_t gems = g_rMyGems;
        const int64_t diamonds = g_rMyBlackDiamonds;
        popup->giveReward();
        EXPECT_EQ(flying("Coin"), c.coinPictures);
        EXPECT_EQ(flying("CurrencySymbols/gem"), c.gemPictures);
        EXPECT_EQ(flying("generic_ui_blackDiamond"), c.diamondPictures);
        // The second call must add nothing. The pictures were counted before it, and the wallet is
        // compared after it, so a repeated credit would show as 10000 coins instead of 5000.
        popup->giveReward();
        // The clamp mirrors the rule for amounts below 1: -5000 is expected to add 0, so the
        // balance stays as it was.
        EXPECT_EQ(g_rMyBalance, balance + static_cast<double>(std::max<int64_t>(c.coins, 0)));
        EXPECT_EQ(g_rMyGems, gems + std::max(c.gems, 0));
        EXPECT_EQ(g_rMyBlackDiamonds, diamonds + std::max<int64_t>(c.blackDiamonds, 0));
        popup->removeFromParent();
        // The flying pictures are children of the scene and not of the popup, so removing the
        // popup does not take them along. Three seconds let them finish before the next case
        // counts its own.
        advanceSeconds(3.0);
    }
}

TEST_F(EmailPromoTest, TheCloseActsOnceAndWhileClosingTapsAndAnswersDoNothing) {
    EmailPromoLayer* popup = shownPopup(record(5000, 0, 0));
    qx::RefPtr<EmailPromoLayer> kept(popup);
    promotions()->setEmailPromoShown(true);
    // The button's centre is worked out in its own coordinates and then turned into world
    // coordinates, which is what tap takes. This holds wherever the popup's nodes put the button.
    const qx::Vec2 close = popup->getCloseButton()->convertToWorldSpace(qx::Vec2(
        popup->getCloseButton()->getContentSize().width / 2, popup->getCloseButton()->getContentSize().height / 2));
    tap(close);
    EXPECT_TRUE(popup->isClosing()) << "the close button wins over the tap areas it overlaps";
    tap(close);
    // The same point opens the e-mail dialog in the test below when the popup is not closing, so a
    // tap here that does nothing is down to the closing state.
    tap(qx::Vec2(300, 100));
    EXPECT_EQ(logCount("[eventTag: Email promo close button pressed]"), 1u) << "the menu is off once closing";
    // These calls go past the switched-off menu straight into the popup, so they test the closing
    // check inside the callbacks. The cancel matters most: on an open popup it removes at once,
    // which here would cut the animation short.
    popup->onClose();
    popup->onEmailEntered("late@example.com");
    popup->onEmailEntered(EmailPromoLayer::kCancelAnswer);
    EXPECT_EQ(popup->getParent(), scene) << "the animation still runs";
    advanceSeconds(1.0);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(logCount("Email promo removed"), 1u);
    EXPECT_FALSE(promotions()->isEmailPromoShown());
    size_t dialogs = 0;
    // The comparison is added as 0 or 1.
    for (const qx::JniCall& call : jniCalls()) dialogs += call.methodName == "showEmailDialog";
    EXPECT_EQ(dialogs, 0u) << "no tap reached a tap area";
    // Gives a request for the late address time to arrive before the count of zero is trusted.
    runFrames(10);
    EXPECT_EQ(server.requestCount(kEndpoint), 0u);
}

TEST_F(EmailPromoTest, ATapOnTheOfferOpensTheDialogOfKindOne) {
    EmailPromoLayer* popup = shownPopup(record(5000, 0, 0));
    // A point in the offer picture's tap area, clear of the close button.
    tap(qx::Vec2(300, 100));
    std::vector<qx::JniCall> dialogs;
    for (const qx::JniCall& call : jniCalls())
        if (call.methodName == "showEmailDialog") dialogs.push_back(call);
    ASSERT_EQ(dialogs.size(), 1u);
    // The dialog's first argument is its kind, which must match the popup's constant. Opening the
    // dialog leaves the popup open, since the answer comes back to it later.
    EXPECT_EQ(dialogs[0].args.at(0).asInt(), EmailPromoLayer::kDialogKind);
    EXPECT_FALSE(popup->isClosing());
}

TEST_F(EmailPromoTest, ThePictureGoesIntoItsOwnFolderSoNoLinkReplacesPlayerData) {
    qx::FileUtils* files = qx::FileUtils::getInstance();
    // Two files that stand for the player's own data directly in the writable folder. A picture
    // saved under one of these names in that folder would overwrite it.
    for (const char* name : {"UserDefault.sqlite", "gemUnlockedThemes.json"}) {
        SCOPED_TRACE(name);
        const std::string playerFile = writablePath() + name;
        writeFile(name, "player data");
        EmailPromoData* data = record(5000, 0, 0, true);
        EmailPromoLayer* popup = EmailPromoLayer::createWithPromoData(data);
        ASSERT_NE(popup, nullptr);
        // The event count carries over from the first name to the second, so one more post is
        // expected per round, not one in total.
        const size_t ready = postCount(EmailPromoLayer::kReadyEvent);
        popup->loadPromoImage(data->getImageUrl());
        // The download names the file after the link's last part, which may be a file of the player's.
        qx::RefPtr<ImageParameters> picture(new ImageParameters(playerFile, 0, "", pngBytes()));
        // The RefPtr has taken a reference of its own, so the one that came with new is given
        // back. The picture then goes away with the RefPtr unless the popup keeps it.
        picture->release();
        popup->setImageTexture(picture.get());
        // The decoded picture reaches the popup here, so the checks on the loaded state, the ready
        // event and the shown sprite have to come after it.
        handOverDecodes();
        EXPECT_EQ(files->getStringFromFile(playerFile), "player data");
        const std::string saved = LinkedFileNames::pathForLink(LinkedFileNames::kOfferPictures, data->getImageUrl());
        // rfind with start position 0 can match at the very beginning alone, so a result of 0
        // means that the path starts with the offer pictures' folder.
        EXPECT_EQ(saved.rfind(writablePath() + LinkedFileNames::kOfferPictures + "/", 0), 0u);
        EXPECT_EQ(files->getStringFromFile(saved), pngBytes());
        ASSERT_TRUE(popup->isImageLoaded());
        EXPECT_EQ(postCount(EmailPromoLayer::kReadyEvent), ready + 1);
        // Stretched to the back image's size, in the framed holder with the old border.
        qx::Sprite* shown = popup->getPromoPicture();
        EXPECT_EQ(shown->getParent(), popup->getContainer());
        EXPECT_TRUE(popup->getContainer()->isVisible());
        EXPECT_EQ(popup->getMenu()->getParent(), popup->getContainer());
        // When the back image has no size, the picture is expected to fill 1136 by 640 instead.
        // Size times scale is compared, since stretching changes the scale and not the content
        // size: a picture 2 wide on a back 1136 wide needs a scaleX of 568.
        const qx::Size back = popup->getBackImage()->getContentSize();
        EXPECT_FLOAT_EQ(shown->getContentSize().width * shown->getScaleX(), back.width > 0 ? back.width : 1136.f);
        EXPECT_FLOAT_EQ(shown->getContentSize().height * shown->getScaleY(), back.height > 0 ? back.height : 640.f);
        // The picture sits on its frame: both moved left by the screen's margin alike.
        const qx::Vec2 pictureAt = shown->getParent()->convertToWorldSpace(shown->getPosition());
        // Compared in world coordinates because the two sprites may hang under different parents,
        // where equal positions would not mean the same place.
        const qx::Vec2 backAt =
            popup->getBackImage()->getParent()->convertToWorldSpace(popup->getBackImage()->getPosition());
        EXPECT_FLOAT_EQ(pictureAt.x, backAt.x);
        EXPECT_FLOAT_EQ(pictureAt.y, backAt.y);
        EXPECT_FLOAT_EQ(pictureAt.x, qx::Director::getInstance()->getWinSize().width / 2.f - Tools::getLeftMargin());
    }

    // Without the border only the frameless holder shows; a failed download leaves the popup not ready.
    EmailPromoLayer* frameless = EmailPromoLayer::createWithPromoData(record(5000, 0, 0, false));
    EXPECT_FALSE(frameless->getContainer()->isVisible());
    EXPECT_EQ(frameless->getMenu()->getParent(), frameless->getContentNode());
    // A null picture must be accepted without a crash, and so must bytes that decode to no image,
    // as when a server sends a page in place of the file.
    frameless->setImageTexture(nullptr);
    qx::RefPtr<ImageParameters> notAPicture(new ImageParameters(writablePath() + "x.png", 0, "", "<html>"));
    notAPicture->release();
    frameless->setImageTexture(notAPicture.get());
    handOverDecodes();
    EXPECT_FALSE(frameless->isImageLoaded());
}

TEST_F(EmailPromoTest, TheManagerShowsTheNewestLoadedOfferOnlyOverTheLobby) {
    // The picture's link answers 404, so no download can make a popup ready. Pictures come from
    // the setImageTexture calls below alone, which keeps the third popup unloaded.
    server.on("e/offer.png", LocalGameServer::Reply::json("missing", 404));
    EmailPromoLayer* older = promotions()->addEmailPromo(record(100, 0, 0));
    EmailPromoLayer* newer = promotions()->addEmailPromo(record(200, 0, 0));
    EmailPromoLayer* unloaded = promotions()->addEmailPromo(record(300, 0, 0));
    ASSERT_TRUE(older && newer && unloaded);
    EXPECT_EQ(promotions()->addEmailPromo(nullptr), nullptr);
    EXPECT_EQ(promotions()->getEmailPromoLayers().size(), 3u);
    EXPECT_FALSE(promotions()->isAnyPromoReady()) << "no picture is in yet";
    // The third popup is left out on purpose. It is the newest of all, so getting the second one
    // back shows that the choice is made among loaded popups.
    for (EmailPromoLayer* popup : {older, newer}) {
        qx::RefPtr<ImageParameters> picture(new ImageParameters(writablePath() + "offer.png", 0, "", pngBytes()));
        picture->release();
        popup->setImageTexture(picture.get());
    }
    handOverDecodes();
    EXPECT_TRUE(promotions()->isEmailPromoReady());
    EXPECT_EQ(promotions()->getReadyEmailPromo(), newer);

    // Tried away from the lobby first, with a loaded offer in hand: it must stay held and not be
    // lost, because the same popup is expected on page 1 right after.
    for (int page : {3, 7}) {
        g_nPageState = page;
        promotions()->dequeuePromotionsUnder(scene, 17);
        EXPECT_EQ(newer->getParent(), nullptr) << "page " << page;
    }
    g_nPageState = 1;
    promotions()->dequeuePromotionsUnder(scene, 17);
    EXPECT_EQ(newer->getParent(), scene);
    EXPECT_EQ(newer->getZOrder(), 17);
    EXPECT_TRUE(newer->isCounted());
    EXPECT_TRUE(promotions()->isEmailPromoShown());
    EXPECT_TRUE(logged(R"([eventTag: PROMOTION_DISPLAYED]  [parameters: {"parameters":{"promo_id":"email7"}}])") ||
                logged("[eventTag: PROMOTION_DISPLAYED]"));
    EXPECT_EQ(promotions()->getEmailPromoLayers().size(), 2u) << "the scene holds the shown one";

    // The older popup is loaded and the page is right, so the raised shown flag is what holds it
    // back. The cancel two lines down lowers that flag and frees the place.
    promotions()->dequeuePromotionsUnder(scene, 17);
    EXPECT_EQ(older->getParent(), nullptr) << "one offer popup at a time";
    newer->onEmailEntered(EmailPromoLayer::kCancelAnswer);
    promotions()->dequeuePromotionsUnder(scene, 17);
    EXPECT_EQ(older->getParent(), scene) << "then the older loaded one";
}

TEST_F(EmailPromoTest, AnOfferWaitingForTheLobbyLetsTheLaterOffersThrough) {
    server.on("e/offer.png", LocalGameServer::Reply::json("missing", 404));
    EmailPromoLayer* email = promotions()->addEmailPromo(record(100, 0, 0));
    ASSERT_NE(email, nullptr);
    qx::RefPtr<ImageParameters> picture(new ImageParameters(writablePath() + "offer.png", 0, "", pngBytes()));
    picture->release();
    email->setImageTexture(picture.get());
    handOverDecodes();
    ASSERT_TRUE(promotions()->isEmailPromoReady());

    g_nPageState = 3;
    qx::Node* later = qx::Node::create();
    // Queued after the e-mail offer is already ready. If a waiting e-mail offer blocked the queue,
    // this plain node would not get onto the scene while page 3 is open.
    promotions()->queueReadyPromotion(later);
    promotions()->dequeuePromotionsUnder(scene, 28);
    EXPECT_EQ(later->getParent(), scene) << "the machine shows what comes after the e-mail offer";
    EXPECT_EQ(email->getParent(), nullptr);
    EXPECT_EQ(promotions()->getEmailPromoLayers().size(), 1u) << "the e-mail offer is still held";
    EXPECT_TRUE(promotions()->isEmailPromoReady());

    g_nPageState = 1;
    promotions()->dequeuePromotionsUnder(scene, 17);
    EXPECT_EQ(email->getParent(), scene) << "and comes up over the lobby";
}

// The promotions reply's e-mail group, as the server sends it for a placement.
TEST_F(EmailPromoTest, ThePromotionsReplysEmailOfferBecomesAHeldPopupOnlyWhenItIsWhole) {
    // The fields after "held" are the expected record and are compared for held offers alone; a
    // refused case stops at the unchanged number of popups.
    struct Case {
        const char* what;
        const char* body;
        bool held;
        const char* promoId;
        int64_t coins;
        int gems;
        int64_t blackDiamonds;
        bool oldBorder;
    };
    const char* const image = R"("image":"https://cdn/e/offer.png")";
    auto offer = [image](const std::string& members) {
        return std::string(R"({"emailpromos":[{)") + image + "," + members + "}]}";
    };
    // Matched to the cases below by position, so a new entry must go into both lists at the same
    // place. The last body repeats "e1" and needs the first one to have been held before it. In
    // "e5" the gems exceed 2147483647, the top of a 32-bit int, and the valid 100 coins do not
    // save the offer.
    const std::vector<std::string> bodies = {
        offer(R"("promoid":"e1","coins":20000,"gems":10,"black_diamonds":0,"old_border":false,"coinpack":"coinpack2")"),
        offer(R"("promoid":"e2","coins":"5000","gems":"3","black_diamonds":"1")"),
        offer(R"("promoid":7,"coins":100)"),
        offer(R"("promoid":"e4","coins":2.5,"gems":-1,"black_diamonds":[4],"old_border":"yes")"),
        offer(R"("promoid":"e5","coins":100,"gems":99999999999)"),
        offer(R"("promoid":"e5b","coins":100,"black_diamonds":"-2")"),
        offer(R"("promoid":"e6")"),
        R"({"emailpromos":[{"promoid":"e7","coins":100}]})",
        R"({"emailpromos":[]})",
        R"({"emailpromos":{"promoid":"e9","coins":100}})",
        R"({"emailpromos":["e10"]})",
        R"({"emailpromos":null})",
        R"({"singlepackpromos":[{"promoid":"s1"}]})",
        R"([{"emailpromos":[]}])",
        "not json",
        offer(R"("promoid":"e1","coins":999)"),
    };
    // Where the reply leaves out "old_border", the record is expected to have the old border on,
    // as for "e2" and the id 7. The first body turns it off explicitly.
    const std::vector<Case> cases = {
        {"a whole offer", "", true, "e1", 20000, 10, 0, false},
        {"amounts as texts of digits", "", true, "e2", 5000, 3, 1, true},
        {"an id as a number is read as its digits", "", true, "7", 100, 0, 0, true},
        {"amounts and border of the wrong type keep their defaults: nothing to give", "", false, "", 0, 0, 0, true},
        {"gems beyond their width refuse the offer", "", false, "", 0, 0, 0, true},
        {"a negative amount refuses the offer", "", false, "", 0, 0, 0, true},
        {"nothing to give", "", false, "", 0, 0, 0, true},
        {"no picture", "", false, "", 0, 0, 0, true},
        {"an empty group", "", false, "", 0, 0, 0, true},
        {"a group that is not a list", "", false, "", 0, 0, 0, true},
        {"an offer that is not an object", "", false, "", 0, 0, 0, true},
        {"a null group", "", false, "", 0, 0, 0, true},
        {"another kind's group only", "", false, "", 0, 0, 0, true},
        {"a reply that is a list", "", false, "", 0, 0, 0, true},
        {"not JSON", "", false, "", 0, 0, 0, true},
        {"an id already held", "", false, "", 0, 0, 0, true},
    };
    // Stops before the loop if the two lists differ in length, as bodies[i] would otherwise read
    // past the end.
    ASSERT_EQ(bodies.size(), cases.size());
    server.on("e/offer.png", LocalGameServer::Reply::json("missing", 404));
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        server.on(PromotionsManager::kPromotionsEndpoint, LocalGameServer::Reply::json(bodies[i]));
        // Held popups pile up over the loop, three after the first three cases, so each case is
        // judged by the change from its own start.
        const size_t held = promotions()->getEmailPromoLayers().size();
        const size_t read = logCount("PromotionsManager::responseGetPromo - theme_selection_screen read");
        const size_t errors = logCount("PromotionsManager::responseGetPromo - Parse Error");
        promotions()->getPromoByPlacement("theme_selection_screen");
        // A refused offer leaves no popup to wait for, so the wait is on the log: either the
        // placement was read or the reply failed to parse. Both counts are compared with those
        // from before the request.
        ASSERT_TRUE(advanceUntil([&] {
            return logCount("PromotionsManager::responseGetPromo - theme_selection_screen read") > read ||
                   logCount("PromotionsManager::responseGetPromo - Parse Error") > errors;
        }));
        ASSERT_EQ(promotions()->getEmailPromoLayers().size(), held + (c.held ? 1 : 0));
        if (!c.held) continue;
        // The newest popup sits at the back of the list, so this is the record made from the
        // current body.
        EmailPromoData* data = promotions()->getEmailPromoLayers().back()->getPromoData();
        EXPECT_EQ(data->getPromoId(), c.promoId);
        EXPECT_EQ(data->getCoins(), c.coins);
        EXPECT_EQ(data->getGems(), c.gems);
        EXPECT_EQ(data->getBlackDiamonds(), c.blackDiamonds);
        EXPECT_EQ(data->isOldBorder(), c.oldBorder);
        EXPECT_EQ(data->getPlacement(), "theme_selection_screen");
        EXPECT_EQ(data->getImageUrl(), "https://cdn/e/offer.png");
    }
    // The first of the sixteen requests stands for the rest; at() throws if none was recorded.
    const LocalGameServer::Request request = server.requestsTo(PromotionsManager::kPromotionsEndpoint).at(0);
    EXPECT_EQ(request.field("placement"), "theme_selection_screen");
    EXPECT_EQ(request.fieldCount("deviceid"), 1u);
    EXPECT_EQ(request.field("theme"), "NO-THEME") << "asked over the lobby";
    EXPECT_EQ(g_rMyBalance, kBalance) << "an offer arriving credits nothing";
}

TEST_F(EmailPromoTest, TheSameEmailOfferIsHeldOnceUntilItsPopupIs120SecondsOldAndItsPackIsNoted) {
    // Feeds the reply into the manager's handler directly after asking, so its effect can be
    // checked at once without waiting for the server. The coins change from call to call to tell
    // which reply was taken.
    auto answer = [](const std::string& coinpack, int coins) {
        const std::string body = R"({"emailpromos":[{"promoid":"e1","image":"https://cdn/e/offer.png","coinpack":")" +
                                 coinpack + R"(","coins":)" + std::to_string(coins) + "}]}";
        promotions()->getPromoByPlacement("theme_selection_screen");
        promotions()->responseGetPromo(HttpResponse::create(200, body, "theme_selection_screen"));
    };
    server.on("e/offer.png", LocalGameServer::Reply::json("missing", 404));
    answer("coinpack2", 100);
    ASSERT_EQ(promotions()->getEmailPromoLayers().size(), 1u);
    EmailPromoLayer* first = promotions()->getEmailPromoLayers()[0];
    // The reply names the pack "coinpack2", while the amount is looked up under the full store
    // item name.
    EXPECT_EQ(GameConstants::sharedGameConstants()->getCoinsFromPromoItem("com.kestrova.quorvex.coinpack2"), 100);
    moveCalendar(119.0);
    answer("coinpack2", 300);
    ASSERT_EQ(promotions()->getEmailPromoLayers().size(), 1u);
    EXPECT_EQ(promotions()->getEmailPromoLayers()[0], first) << "119 s: still on hand";
    EXPECT_EQ(GameConstants::sharedGameConstants()->getCoinsFromPromoItem("com.kestrova.quorvex.coinpack2"), 300)
        << "noted for a dropped offer too";
    // Together with the 119 seconds before it, this makes exactly 120, so the limit itself already
    // counts as old enough.
    moveCalendar(1.0);
    answer("coinpack2", 500);
    // Still one popup: the new offer takes the place of the old one instead of joining it. The
    // pointer kept in "first" is not used past this point, as its popup may be gone.
    ASSERT_EQ(promotions()->getEmailPromoLayers().size(), 1u);
    EXPECT_EQ(promotions()->getEmailPromoLayers()[0]->getPromoData()->getCoins(), 500)
        << "120 s: the older gives way to the new popup";
}
