// The update check, the minimum-bet table, the out-of-coins offer, the forwarding of a machine's odds
// reply and the image-ready notifications.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/ImageParameters.h"
#include "data/LinkedFileNames.h"
#include "data/String.h"
#include "net/MinimumBetService.h"
#include "net/NetFixture.h"
#include "net/TaskExecutor.h"
#include "net/VersionUpdateManager.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "stage/StageFixture.h"
#include "stage/SymbolRatesService.h"
#include "store/DynamicNoMoneyLayer.h"
#include "store/inbox/GiftPromoData.h"
#include "store/inbox/GiftPromoLayer.h"
#include "tools/Tools.h"

using qxtest::LocalGameServer;

namespace {

constexpr const char* kTools = "com/kestrova/quorvex/utils/Tools";
// The script names serve both to register the server's replies and to look up the requests that
// arrived.
constexpr const char* kUpdate = "getupdateavailable.php";
constexpr const char* kMinimumBets = "getminimumbetdata.php";

// The cases come in two kinds. Some let a request travel to the local server and wait for its
// effect; others hand a made-up HttpResponse straight to the handler, which lets many odd replies
// be tried one after another without a server.
class VersionAndPollsTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        auto text = [](const std::string& value) {
            return [value](const std::vector<qx::JniValue>&) { return qx::JniValue(value); };
        };
        qx::JniHelper::registerStandIn("com/kestrova/quorvex/utils/UUIDManager", "getDeviceIdentifier",
                                       "()Ljava/lang/String;", text("device-5"));
        qx::JniHelper::registerStandIn(kTools, "getVersionName", "()Ljava/lang/String;", text("3.1"));
    }
    size_t dialogs() const {
        size_t count = 0;
        for (const qx::JniCall& call : jniCalls()) count += call.methodName == "showUpdateAvailableDialog";
        return count;
    }
    // Goes straight to the handler, so its effect can be checked on the next line. A case passes a
    // status other than 200 to show that a good body alone is not enough.
    static void updateReply(const std::string& body, int status = 200) {
        VersionUpdateManager::sharedManager()->responseUpdateAvailable(
            HttpResponse::create(status, body, "GET_UPDATES_AVAILABLE"));
    }
    static void betsReply(const std::string& body, int status = 200) {
        TaskManager::getTaskManager()->MinimumBetService_responsePollServerForData(
            HttpResponse::create(status, body, "MINIMUM_BET_POLL_DATA"));
    }
    // The default "unset" tells a table that was never saved from one saved as an empty text,
    // which is what a switched-off reply leaves behind.
    static std::string savedBets() {
        return qx::KeyValueStore::getInstance()->getStringForKey("minimumBetsJson", "unset");
    }
    // Waits until the executor holds no task. A case that expects nothing to happen needs this, as
    // there is no effect to wait for.
    bool waitIdle() {
        return advanceUntil([] { return TaskManager::getTaskManager()->getExecutor()->getTaskCount() == 0; });
    }
};

}  // namespace

TEST_F(VersionAndPollsTest, UpdateDialogIsShownOncePerVersion) {
    ASSERT_TRUE(startServer());
    server.on(kUpdate,
              LocalGameServer::Reply::json(
                  R"({"isupdateavailable":true,"message":"A new version","title":"Update","url":"https://store"})"));
    VersionUpdateManager::sharedManager()->trackVersionUpdateAvailable();
    ASSERT_TRUE(advanceUntil([&] { return dialogs() == 1; }));
    // at() throws if no request was recorded, where an index would read past the end.
    const auto request = server.requestsTo(kUpdate).at(0);
    EXPECT_EQ(request.field("deviceid"), Tools::getIMEI());
    EXPECT_EQ(request.field("appVersion"), Tools::getVersionApp());
    EXPECT_EQ(request.fieldCount("model"), 1u);
    // This mark, set once the dialog was shown, is what holds back the second check below.
    EXPECT_TRUE(AppSettings::getSeenUpdateAvailable());
    for (const qx::JniCall& call : jniCalls()) {
        if (call.methodName != "showUpdateAvailableDialog") continue;
        // The dialog gets two arguments, the title first and then the message, though the reply
        // lists them the other way round. The link is not among them.
        ASSERT_EQ(call.args.size(), 2u);
        EXPECT_EQ(call.args[0].asString(), "Update");
        EXPECT_EQ(call.args[1].asString(), "A new version");
    }

    // The second call must send nothing. Waiting for the executor and then running three more
    // frames gives a request sent by mistake time to reach the server, where the count would
    // become 2.
    VersionUpdateManager::sharedManager()->trackVersionUpdateAvailable();
    ASSERT_TRUE(waitIdle());
    runFrames(3);
    EXPECT_EQ(server.requestCount(kUpdate), 1u) << "seen: the lobby asks no more";
}

TEST_F(VersionAndPollsTest, IncompleteUpdateRepliesShowNothingAndAskAgainLater) {
    // Each body fails on one point: an empty link, no link, a flag given as text, a message that
    // is a number, a flag that is off, a list at the top, and text that isn't JSON. The rest of
    // each object is complete, so that point alone decides.
    const char* bodies[] = {
        R"({"isupdateavailable":true,"message":"m","title":"t","url":""})",
        R"({"isupdateavailable":true,"message":"m","title":"t"})",
        R"({"isupdateavailable":"true","message":"m","title":"t","url":"u"})",
        R"({"isupdateavailable":true,"message":5,"title":"t","url":"u"})",
        R"({"isupdateavailable":false,"message":"m","title":"t","url":"u"})",
        "[1]",
        "not json",
    };
    for (const char* body : bodies) updateReply(body);
    // This body is complete and would show the dialog with status 200; only the 500 holds it back.
    updateReply(R"({"isupdateavailable":true,"message":"m","title":"t","url":"u"})", 500);
    EXPECT_EQ(dialogs(), 0u);
    // With the mark still unset, a later visit may ask again.
    EXPECT_FALSE(AppSettings::getSeenUpdateAvailable());
}

TEST_F(VersionAndPollsTest, MinimumBetTableFollowsTheServer) {
    ASSERT_TRUE(startServer());
    // Levels and indexes may come as numbers or as text. Both forms are saved as numbers, under
    // keys that count the entries from "0".
    server.on(
        kMinimumBets,
        LocalGameServer::Reply::json(
            R"({"is_enabled":true,"minimum_bets":[{"starting_level":"10","bet_index":2},{"starting_level":20,"bet_index":"4"}]})"));
    MinimumBetService::pollServerForData();
    // The table is saved only when the reply is handled, so leaving "unset" is the sign that the
    // request has come full circle.
    ASSERT_TRUE(advanceUntil([&] { return savedBets() != "unset"; }));
    EXPECT_EQ(savedBets(), R"({"0":{"starting_level":10,"bet_index":2},"1":{"starting_level":20,"bet_index":4}})");
    // Level 25 has passed both starting levels, 10 and 20, so the later entry applies and gives
    // index 4.
    g_nLevel = 25;
    EXPECT_EQ(Tools::getMinBetIndexFromServer(0), 4) << "the bet functions read the saved table";

    // The second entry has no bet_index. The walk ends there with one entry saved, and the third
    // is left out although it is complete.
    betsReply(R"({"is_enabled":true,"minimum_bets":[{"starting_level":1,"bet_index":1},{"starting_level":5},)"
              R"({"starting_level":9,"bet_index":3}]})");
    EXPECT_EQ(savedBets(), R"({"0":{"starting_level":1,"bet_index":1}})") << "the walk stops at the first gap";

    const std::string kept = savedBets();
    // None of these replies may touch the saved table. A missing member ends the walk and keeps
    // what came before, but an entry that is no object, or an index of 20 or -1, discards the
    // whole reply. The good entries start at level 2 where the saved one starts at 1, so even a
    // partial save would show.
    const char* keep[] = {
        R"({"is_enabled":true})",
        R"({"is_enabled":true,"minimum_bets":{"0":1}})",
        R"({"is_enabled":true,"minimum_bets":[{"starting_level":2,"bet_index":1},7]})",
        R"({"is_enabled":true,"minimum_bets":[{"starting_level":2,"bet_index":20}]})",
        R"({"is_enabled":true,"minimum_bets":[{"starting_level":2,"bet_index":-1}]})",
        "{broken",
    };
    for (const char* body : keep) {
        betsReply(body);
        EXPECT_EQ(savedBets(), kept) << body;
    }
    // The switch is off in this body, which with status 200 would empty the table; the failed
    // status keeps it.
    betsReply(R"({"is_enabled":false})", 503);
    EXPECT_EQ(savedBets(), kept);

    // Switched off, the list is ignored and an empty text is saved over the old table, which also
    // takes the player out of the test group.
    betsReply(R"({"is_enabled":false,"minimum_bets":[{"starting_level":2,"bet_index":1}]})");
    EXPECT_EQ(savedBets(), "");
    EXPECT_FALSE(Tools::isUserInMinimumBetABTest());
    betsReply(R"({"minimum_bets":[{"starting_level":2,"bet_index":1}]})");
    EXPECT_EQ(savedBets(), "") << "a missing switch is off";
}

TEST_F(VersionAndPollsTest, OutOfCoinsOfferStopsAtItsFirstMalformedMember) {
    // Calls the handler directly. The replies below build on one another, so each check depends on
    // the state the earlier offers left.
    auto offer = [](const std::string& body, int status = 200) {
        TaskManager::getTaskManager()->responseDynamicNoMoreCoins(
            HttpResponse::create(status, body, "DYNAMIC_NO_MORE_COINS"));
    };
    // Three forms in one reply: a price count given as text, a null count, and a flag given as the
    // number 1.
    offer(R"({"coinpacks":[{"coins":"1500","packname":"p1"},{"coins":null,"packname":"p2"}],"saleid":"s1",)"
          R"("dynamic_text":1})");
    ASSERT_NE(app()->noMoreCoins().packs.get(), nullptr);
    ASSERT_EQ(app()->noMoreCoins().packs->count(), 2u);
    auto* first = static_cast<qx::Dictionary*>(app()->noMoreCoins().packs->objectAtIndex(0));
    auto* second = static_cast<qx::Dictionary*>(app()->noMoreCoins().packs->objectAtIndex(1));
    // The text "1500" was read as a number and written back with six decimals.
    EXPECT_EQ(static_cast<qx::String*>(first->objectForKey("coins"))->getString(), "1500.000000");
    // A null count is no fault: the pack stays in the list, only without that entry.
    EXPECT_EQ(second->objectForKey("coins"), nullptr);
    EXPECT_EQ(static_cast<qx::String*>(second->objectForKey("packname"))->getString(), "p2");
    EXPECT_EQ(app()->noMoreCoins().saleId, "s1");
    EXPECT_TRUE(app()->noMoreCoins().dynamicText);

    // Members are read in the order packs, sale id, flag. The old packs are replaced by q1, then
    // the pack without a name ends the reading, so the sale id stays s1 and the flag stays true
    // from the first offer.
    offer(R"({"coinpacks":[{"coins":"10","packname":"q1"},{"coins":"20"}],"saleid":"s2","dynamic_text":false})");
    ASSERT_EQ(app()->noMoreCoins().packs->count(), 1u) << "filled up to the pack without a name";
    EXPECT_EQ(app()->noMoreCoins().saleId, "s1");
    EXPECT_TRUE(app()->noMoreCoins().dynamicText);

    // The flag was true before, so false here shows that it was written: 1 switches it on, 2 does
    // not.
    offer(R"({"coinpacks":[],"saleid":"s3","dynamic_text":2})");
    EXPECT_EQ(app()->noMoreCoins().packs->count(), 1u) << "an empty list keeps the packs";
    EXPECT_EQ(app()->noMoreCoins().saleId, "s3");
    EXPECT_FALSE(app()->noMoreCoins().dynamicText);
    offer(R"({"saleid":"s4","dynamic_text":"1"})");
    EXPECT_EQ(app()->noMoreCoins().saleId, "s4");
    EXPECT_FALSE(app()->noMoreCoins().dynamicText) << "a text is another form";
    // The first body breaks at its pack list, before its sale id is reached, so s5 is never taken;
    // the second has a number for its id and the third is no JSON. With the failed status below,
    // all of them leave s4.
    for (const char* body : {R"({"coinpacks":"x","saleid":"s5"})", R"({"saleid":5})", "{x"}) offer(body);
    offer(R"({"saleid":"s6"})", 500);
    EXPECT_EQ(app()->noMoreCoins().saleId, "s4");
}

TEST_F(VersionAndPollsTest, OfferPicturesAreFetchedKeptAndShown) {
    ASSERT_TRUE(startServer());
    runScene();
    // A real picture from the source tree is used. The json() helper only carries its bytes, and
    // the content type is set right afterwards.
    std::ifstream in(qxtest::sourceDir() + "/tests/engine/snapshots/small_scene.png", std::ios::binary);
    LocalGameServer::Reply picture = LocalGameServer::Reply::json(
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    // More than the eight bytes of a PNG signature: a file that could not be opened would give an
    // empty body and make the later steps fail for the wrong reason.
    ASSERT_GT(picture.body.size(), 8u);
    picture.contentType = "image/png";
    server.on("/images/offer_bg.png", picture);
    server.on("/images/gift.png", picture);
    const std::string images = "http://127.0.0.1:" + std::to_string(server.port()) + "/images/";

    TaskManager* hub = TaskManager::getTaskManager();
    EXPECT_FALSE(DynamicNoMoneyLayer::create()->canPresentYourself()) << "no picture yet";
    // The reply has no packs; the background link alone starts the fetch of the picture.
    hub->responseDynamicNoMoreCoins(HttpResponse::create(
        200, R"({"backgroundImage":")" + images + R"(offer_bg.png","saleid":"s"})", "DYNAMIC_NO_MORE_COINS"));
    EXPECT_EQ(app()->noMoreCoins().backgroundImage, images + "offer_bg.png");
    // The parameters stay null until the picture has arrived, so they mark the end of the fetch.
    ASSERT_TRUE(advanceUntil([&] { return hub->getDynamicNoMoreCoinsImageParams() != nullptr; }));
    auto* image = dynamic_cast<ImageParameters*>(hub->getDynamicNoMoreCoinsImageParams());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getFilePath(),
              LinkedFileNames::pathForLink(LinkedFileNames::kOfferPictures, images + "offer_bg.png"));
    EXPECT_TRUE(DynamicNoMoneyLayer::create()->canPresentYourself()) << "the popup shows the kept picture";

    // A null stands for a failed fetch. The same object must still be held afterwards, which
    // comparing the pointer shows.
    hub->saveDynamicNoMoreCoinsImageParams(nullptr);
    EXPECT_EQ(hub->getDynamicNoMoreCoinsImageParams(), image) << "a failed fetch keeps the picture held";

    // The reference held here keeps the layer alive over the frames run while its picture is
    // fetched.
    qx::RefPtr<GiftPromoLayer> gift(
        GiftPromoLayer::create(GiftPromoData::create("g", 5, 0, 0, 0, images + "gift.png", "lobby", false)));
    ASSERT_TRUE(gift);
    gift->loadPromoImage(images + "gift.png");
    ASSERT_TRUE(advanceUntil([&] { return gift->isImageLoaded(); }));
    EXPECT_EQ(postCount("GIFT_PROMO_READY"), 1u) << "the popup's own picture, through its own callback";
    // A null texture does not undo the loaded state.
    gift->setImageTexture(nullptr);
    EXPECT_TRUE(gift->isImageLoaded());
}

// An offer picture whose link ends in the store's own file name goes to the offers' folder like any other:
// the store stays the store, and the next launch finds the wallet the player left.
TEST_F(VersionAndPollsTest, AnOfferPictureNamedLikeTheStoreLeavesTheWalletToTheNextLaunch) {
    ASSERT_TRUE(startServer());
    runScene();
    // These three amounts are the ones expected back at the end, after the store has been read
    // anew.
    qxtest::putWallet(777777.0, 12, 3);
    LocalGameServer::Reply picture = LocalGameServer::Reply::json(pngBytes());
    picture.contentType = "image/png";
    // The last part of this link is the file name under which the store itself is opened further
    // down.
    server.on("/images/UserDefault.sqlite", picture);
    const std::string link = "http://127.0.0.1:" + std::to_string(server.port()) + "/images/UserDefault.sqlite";

    TaskManager* hub = TaskManager::getTaskManager();
    hub->responseDynamicNoMoreCoins(
        HttpResponse::create(200, R"({"backgroundImage":")" + link + R"(","saleid":"s"})", "DYNAMIC_NO_MORE_COINS"));
    ASSERT_TRUE(advanceUntil([&] { return hub->getDynamicNoMoreCoinsImageParams() != nullptr; }));
    auto* image = dynamic_cast<ImageParameters*>(hub->getDynamicNoMoreCoinsImageParams());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getFilePath(), LinkedFileNames::pathForLink(LinkedFileNames::kOfferPictures, link));
    // The fetched bytes arrived whole at the path derived from the link, so the picture was really
    // written and not just skipped to spare the store.
    EXPECT_EQ(qx::FileUtils::getInstance()->getStringFromFile(image->getFilePath()), pngBytes());
    EXPECT_TRUE(DynamicNoMoneyLayer::create()->canPresentYourself());

    // The next launch reads the store back from its file.
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    // The store is closed and opened again so that the amounts come from its file, not from
    // memory. Had the picture been written over that file, they could not be read back.
    store->close();
    ASSERT_TRUE(store->open(writablePath() + "UserDefault.sqlite"));
    qxtest::loadWalletAsTheLaunch();
    EXPECT_EQ(g_rMyBalance, 777777.0);
    EXPECT_EQ(g_rMyGems, 12);
    EXPECT_EQ(g_rMyBlackDiamonds, 3);
}

TEST_F(VersionAndPollsTest, ImageRepliesAreAnnouncedWithTheirObject) {
    TaskManager* hub = TaskManager::getTaskManager();
    // Created with new, so this case owns a reference and gives it back at the end, after the
    // recorded pointer has been compared.
    auto* image = new ImageParameters("path", 0, "key", "");
    // Both handlers get the same object but post under different names, and each name must appear
    // once.
    hub->facebookConnectPromoImageResponse(image);
    hub->giftPromoImageResponse(image);
    ASSERT_EQ(postCount("FACEBOOK_CONNECT_PROMO_IMAGE_READY"), 1u);
    ASSERT_EQ(postCount("giftPromoImage"), 1u);
    for (const auto& notification : posted()) {
        if (notification.name == "giftPromoImage") {
            EXPECT_EQ(notification.object, image);
        }
    }
    image->release();
}

namespace {
// The odds need an open machine, which the fixture above does not provide.
class OddsForwardingTest : public stagetest::StageFixture {};
}  // namespace

TEST_F(OddsForwardingTest, AnOddsReplyReachesOnlyTheOpenMachineOfItsTag) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    SymbolRatesService* odds = stage->getSymbolRatesService();
    ASSERT_NE(odds, nullptr);
    // Lowered first, so that finding it raised later can only mean a reply was handed over.
    odds->setShouldOverrideServerOdds(false);
    TaskManager* hub = TaskManager::getTaskManager();
    // A failed reply puts the compiled-in odds in force: the mark that the reply was handed over.
    auto failed = [](const std::string& tag) { return HttpResponse::create(7, "", tag); };
    // Three replies are dropped here: one tagged for another machine, a null one, and one with the
    // right tag while the page state is 1. The page state is put back afterwards for the last
    // step.
    hub->responseTryLoadingOddsFromServer(failed("medusa"));
    hub->responseTryLoadingOddsFromServer(nullptr);
    const int page = g_nPageState;
    g_nPageState = 1;
    hub->responseTryLoadingOddsFromServer(failed("casino"));
    g_nPageState = page;
    EXPECT_FALSE(odds->getShouldOverrideServerOdds()) << "another machine, no reply or no reel machine on screen";

    // The reply below is the same as the one just refused. Only the page state differs, 3 instead
    // of 1, so that is what lets it through.
    ASSERT_EQ(g_nPageState, 3);
    hub->responseTryLoadingOddsFromServer(failed("casino"));
    EXPECT_TRUE(odds->getShouldOverrideServerOdds());
}
