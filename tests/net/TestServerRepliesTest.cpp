// The test game server's canned replies, read by the game's own handlers: every one is taken without a
// parse error, and the launch is the quiet one (not locked, not killed, the wallet as it was), so the main
// job's session against the test server meets the same road as offline.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "CannedReplies.h"
#include "adventure/AdventureModeChallengeOddsService.h"
#include "adventure/AdventureModeChallengeSupportService.h"
#include "adventure/AdventureModeSyncUpdateService.h"
#include "app/AppServerFixture.h"
#include "app/GameApplication.h"
#include "base/NotificationCenter.h"
#include "collections/SuperCardsMetaDataService.h"
#include "collections/SuperCardsTools.h"
#include "data/AdminFreeSpins.h"
#include "data/Array.h"
#include "data/BlackDiamondPackSaleData.h"
#include "data/Dictionary.h"
#include "data/GameConstants.h"
#include "data/HttpResponse.h"
#include "data/ObjectWrapper.h"
#include "data/ParseUtils.h"
#include "data/String.h"
#include "data/SymbolType.h"
#include "data/Values.h"
#include "events/EasterEgg2018.h"
#include "events/EasterEgg2018Service.h"
#include "features/LotteryDudeManagerService.h"
#include "machines/grid/MatchAnyMachine.h"
#include "machines/hosts/HauntedHouseOddsService.h"
#include "machines/reels/ReSpinMachine.h"
#include "net/CoinStoreService.h"
#include "net/PendingGift.h"
#include "net/StoreCatalogueFixture.h"
#include "net/VipStatusService.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "renderer/Image.h"
#include "side_experiences/BombExperienceLayer.h"
#include "side_experiences/DxballSideExperienceRatesService.h"
#include "side_experiences/MigratingTallWildsSideExperienceRatesService.h"
#include "side_experiences/RotatingWheelSideExperienceRatesService.h"
#include "social/FacebookLoginService.h"
#include "stage/ExperienceFactorService.h"
#include "stage/PuzzleRatesService.h"
#include "stage/RotatingEventsService.h"
#include "stage/SymbolRatesService.h"
#include "stage/VipCollectionRatesService.h"
#include "stage/WeightedSymbolDraw.h"
#include "store/BundleBoostsService.h"
#include "store/GiftInStoreService.h"
#include "store/HourlyCollectBundleBoost.h"
#include "store/inbox/InboxMessageData.h"
#include "store/inbox/InboxService.h"
#include "store/inbox/SinglePackPromoData.h"
#include "store/inbox/VipSlidingPromoData.h"
#include "store/promotions/EmailPromoLayer.h"
#include "store/promotions/PromotionsManager.h"
#include "store/promotions/ScratchOffCardPromoData.h"
#include "store/promotions/SinglePackPromoLayer.h"
#include "store/promotions/VipSlidingPromoLayer.h"
#include "tools/EmailPromoData.h"
#include "tools/RandomSource.h"
#include "tools/SpecialTimedEvent.h"
#include "tools/SpecialTimedEventManager.h"
#include "tools/Tools.h"
#include "vip/VIPSuitsStageManagerService.h"

namespace {

std::string bodyIn(const std::vector<testserver::CannedReply>& replies, const std::string& endpoint) {
    for (const testserver::CannedReply& reply : replies) {
        if (reply.endpoint == endpoint) return reply.body;
    }
    ADD_FAILURE() << "no canned reply for " << endpoint;
    return std::string();
}

std::string cannedBody(const std::string& endpoint) {
    return bodyIn(testserver::cannedReplies(), endpoint);
}

using Handler = void (TaskManager::*)(qx::Ref*);

class TestServerRepliesTest : public nettest::StoreCatalogueTest {
protected:
    void deliver(const std::string& endpoint, Handler handler) {
        (TaskManager::getTaskManager()->*handler)(HttpResponse::create(200, cannedBody(endpoint), "TAG"));
    }
    void deliverOffer(const std::string& endpoint, Handler handler) {
        (TaskManager::getTaskManager()->*handler)(
            HttpResponse::create(200, bodyIn(testserver::offerReplies(), endpoint), "TAG"));
    }
};

}  // namespace

TEST_F(TestServerRepliesTest, EndpointsAreNamedOnce) {
    std::set<std::string> seen;
    for (const testserver::CannedReply& reply : testserver::cannedReplies()) {
        EXPECT_TRUE(seen.insert(reply.endpoint).second) << reply.endpoint;
        EXPECT_EQ(reply.endpoint.find('/'), reply.endpoint.rfind('/')) << reply.endpoint;
        EXPECT_NE(reply.endpoint.front(), '/') << reply.endpoint;
    }
}

TEST_F(TestServerRepliesTest, HandlersTakeEveryReplyAndTheLaunchStaysQuiet) {
    const struct {
        const char* endpoint;
        Handler handler;
    } cases[] = {
        {"getvelloragamelocked.php", &TaskManager::responseCheckIsVelloraGameLock},
        {"getplayerinfo.php", &TaskManager::responseCheckIfToRestorePlayerInfoAfterCheat},
        {"shouldkillapp.php", &TaskManager::responseKillSwitch},
        {"specialgift.php", &TaskManager::responseSpecialGift},
        {"getadminfreespins.php", &TaskManager::getAdminFreeSpinsResponse},
        {"getminimumbetdata.php", &TaskManager::MinimumBetService_responsePollServerForData},
        {"getdynamicnomorecoins.php", &TaskManager::responseDynamicNoMoreCoins},
        {"servermachines/getopenmachines.php", &TaskManager::openMachinesResponse},
        {"servermachines/getlockedmachines.php", &TaskManager::responseLockedMachinesRequest},
        {"getcollectionupdate.php", &TaskManager::responseCollectionService},
        {"getcoinstore.php", &TaskManager::responseCoinStore},
        {"getvipcoinstore.php", &TaskManager::responseVipCoinStore},
        {"reportpurchase.php", &TaskManager::responseVerify},
    };
    for (const auto& c : cases) deliver(c.endpoint, c.handler);
    settle();
    EXPECT_FALSE(logged("Parse Error"));
    EXPECT_FALSE(logged("wrong type"));

    EXPECT_FALSE(qx::KeyValueStore::getInstance()->getBoolForKey("is_game_locked", true));
    EXPECT_FALSE(app->launch().killApp);
    qx::Dictionary* killSwitch = AppSettings::getDictionaryForKey("app_kill_switch");
    ASSERT_NE(killSwitch, nullptr);
    auto* kill = dynamic_cast<qx::Bool*>(killSwitch->objectForKey("should_kill_app"));
    ASSERT_NE(kill, nullptr);
    EXPECT_FALSE(kill->getValue());
    EXPECT_EQ(g_rMyBalance, 2500.0);
    EXPECT_EQ(g_nLevel, 12);
    EXPECT_EQ(postCount("ADMIN_FREE_SPINS_AVAILABLE"), 0u);
    EXPECT_TRUE(service()->isCoinStoreLoaded());
    EXPECT_EQ(service()->getSaleId(), "test-daily-sale");
    EXPECT_EQ(postCount("VALID_PURCHASE_COMPLETED_SUCCESSFULLY_EVENT"), 1u);
}

TEST_F(TestServerRepliesTest, TheLoginServiceReplyOffersNoSplash) {
    qx::RefPtr<FacebookLoginService> service(FacebookLoginService::create());
    service->responsePollServer(
        HttpResponse::create(200, cannedBody("facebookloginservice.php"), FacebookLoginService::kReplyTag));
    EXPECT_FALSE(logged("Parse Error"));
    EXPECT_FALSE(service->getDisplayLogin());
    EXPECT_EQ(qx::KeyValueStore::getInstance()->getLongForKey(FacebookLoginService::kPrizeKey, -1), 0);
}

// The day with offers (quorvex_test_server --offers), read by the game's handlers: a gift of all three
// currencies waits for the lobby's popup, and the free spins are stored for their two machines and announced.
TEST_F(TestServerRepliesTest, TheOffersDayGrantsAGiftAndFreeSpins) {
    for (const testserver::CannedReply& reply : testserver::offerReplies()) {
        EXPECT_NE(reply.endpoint.front(), '/') << reply.endpoint;
    }
    g_CoinGiftValue = g_GemGiftValue = g_BlackDiamondsGiftValue = 0;
    g_fSpecialGift = false;
    deliverOffer("specialgift.php", &TaskManager::responseSpecialGift);
    deliverOffer("getadminfreespins.php", &TaskManager::getAdminFreeSpinsResponse);
    settle();
    EXPECT_FALSE(logged("Parse Error"));
    EXPECT_FALSE(logged("element skipped"));

    EXPECT_TRUE(g_fSpecialGift);
    EXPECT_EQ(g_CoinGiftValue, 25000);
    EXPECT_EQ(g_GemGiftValue, 15) << "a string of digits counts";
    EXPECT_EQ(g_BlackDiamondsGiftValue, 40);
    EXPECT_FALSE(GameConstants::sharedGameConstants()->getSpecialGift().empty());
    EXPECT_EQ(g_nLevel, 12) << "no levels given";

    AdminFreeSpins* granted = AppSettings::getAdminFreeSpins();
    ASSERT_NE(granted, nullptr);
    EXPECT_EQ(granted->getThemeTags(), std::vector<std::string>{"retro"});
    EXPECT_EQ(granted->getFreeSpins(), 10);
    EXPECT_DOUBLE_EQ(granted->getBet(), 500.0);
    EXPECT_FALSE(granted->isVip());
    EXPECT_EQ(postCount("ADMIN_FREE_SPINS_AVAILABLE"), 1u);
}

// The VIP device's day (quorvex_test_server --device-id): VIP free spins on its VIP machine, the VIP
// collection's first item due on every spin while the others wait, and the suits' odds.
TEST_F(TestServerRepliesTest, TheVipDeviceGetsVipFreeSpinsAndTheFirstItemAtOnce) {
    TaskManager::getTaskManager()->getAdminFreeSpinsResponse(
        HttpResponse::create(200, bodyIn(testserver::vipDeviceReplies(), "getadminfreespins.php"), "TAG"));
    settle();
    EXPECT_FALSE(logged("element skipped"));
    AdminFreeSpins* granted = AppSettings::getAdminFreeSpins();
    ASSERT_NE(granted, nullptr);
    EXPECT_EQ(granted->getThemeTags(), std::vector<std::string>{testserver::kVipMachine});
    EXPECT_TRUE(granted->isVip());
    EXPECT_TRUE(AppSettings::isVipLoungeTheme(testserver::kVipMachine));

    qx::RefPtr<VipCollectionRatesService> rates(VipCollectionRatesService::create());
    rates->pollServerResponse(HttpResponse::create(200,
                                                   bodyIn(testserver::vipDeviceReplies(), "getvipcollectionrates.php"),
                                                   VipCollectionRatesService::kReplyTag));
    EXPECT_FALSE(logged("rates kept"));
    EXPECT_EQ(rates->getVipCollectionItemRateForApperanceOnReels("VipItem01"), 1);
    EXPECT_EQ(rates->getVipCollectionItemRateForApperanceOnReels("VipItem02"), 2147483647);

    // The VIP suits' numbers are taken whole: each suit one spin in four, and only coins as the set's prize.
    qx::RefPtr<VIPSuitsStageManagerService> suits(VIPSuitsStageManagerService::create());
    suits->responseServer(
        HttpResponse::create(200, bodyIn(testserver::vipDeviceReplies(), VIPSuitsStageManagerService::kEndpoint),
                             VIPSuitsStageManagerService::kReplyTag));
    EXPECT_EQ(suits->getWinFactor(), 20);
    // (The server writes its members in name order: the order of the draw does not matter with one weight.)
    std::map<int, int> odds, weights;
    for (const qx::DictElement& element : *suits->getSuitOdds()) {
        auto* value = dynamic_cast<qx::Integer*>(element.getObject());
        odds[element.getIntKey()] = value ? value->getValue() : -1;
    }
    for (const qx::DictElement& element : *suits->getPrizeWeights()) {
        auto* value = dynamic_cast<qx::Integer*>(element.getObject());
        if (!value || value->getValue() != 0) weights[element.getIntKey()] = value ? value->getValue() : -1;
    }
    EXPECT_EQ(odds, (std::map<int, int>{{0, 4}, {1, 4}, {2, 4}, {3, 4}}));
    EXPECT_EQ(weights, (std::map<int, int>{{VIP_SUIT_PRIZE_FREE_COINS, 1}}));
}

// The VIP status: only the VIP device is a VIP player (the lounge's VIP service shows for it alone), and the
// super-card albums stay as the package has them (an empty change, read without a word of complaint).
TEST_F(TestServerRepliesTest, OnlyTheVipDeviceIsAVipPlayerAndTheAlbumsStayAsPackaged) {
    const struct {
        const std::vector<testserver::CannedReply>& replies;
        bool vip;
    } statuses[] = {{testserver::cannedReplies(), false}, {testserver::vipDeviceReplies(), true}};
    VipStatusService* service = VipStatusService::sharedVipStatusService();
    for (const auto& status : statuses) {
        // From the other flag, so that the reply is seen to set it.
        service->reset();
        if (!status.vip) service->responseFetchVipStatus(HttpResponse::create(200, R"({"isvip":true})", "TAG"));
        service->responseFetchVipStatus(HttpResponse::create(200, bodyIn(status.replies, "getvipstatus.php"), "TAG"));
        EXPECT_EQ(service->isVip(), status.vip) << (status.vip ? "the VIP device" : "any other device");
    }
    service->reset();
    EXPECT_FALSE(logged("no bool"));

    const std::vector<std::string> albums = SuperCardsTools::getAlbumList();
    ASSERT_FALSE(albums.empty()) << "the package's catalogue";
    const std::string description = SuperCardsTools::getAlbumsDescription(albums.front());
    SuperCardsMetaDataService::sharedService()->responseSuperCardsUpdates(HttpResponse::create(
        200, cannedBody(SuperCardsMetaDataService::kEndpoint), SuperCardsMetaDataService::kReplyTag));
    EXPECT_FALSE(logged("SuperCardsMetaDataService::responseSuperCardsUpdates"));
    EXPECT_EQ(SuperCardsTools::getAlbumList(), albums);
    EXPECT_EQ(SuperCardsTools::getAlbumsDescription(albums.front()), description);
}

TEST_F(TestServerRepliesTest, TheAdventureAndVipUnlockRepliesChangeNothing) {
    AdventureModeChallengeOddsService* odds = AdventureModeChallengeOddsService::create();
    odds->responsePollServer(
        HttpResponse::create(200, cannedBody(AdventureModeChallengeOddsService::kEndpoint), "TAG"));
    EXPECT_EQ(odds->getBaseValue(), AdventureModeChallengeOddsService::kDefaultBaseValue);
    EXPECT_FLOAT_EQ(odds->getFactorForPosition(0), AdventureModeChallengeOddsService::kDefaultBronzeFactor);
    EXPECT_FLOAT_EQ(odds->getFactorForPosition(1), AdventureModeChallengeOddsService::kDefaultSilverFactor);
    EXPECT_FLOAT_EQ(odds->getFactorForPosition(2), AdventureModeChallengeOddsService::kDefaultGoldFactor);
    EXPECT_EQ(odds->getChallengeUpdatesDictionary()->count(), 0u);
    AdventureModeChallengeSupportService::Instance()->pollServerResponse(
        HttpResponse::create(200, cannedBody(AdventureModeChallengeSupportService::kEndpoint), "TAG"));
    AdventureModeSyncUpdateService::create()->responseUpdateServerSyncData(
        HttpResponse::create(200, cannedBody(AdventureModeSyncUpdateService::kEndpoint), "TAG"));
    VipStatusService::sharedVipStatusService()->responseFetchIsVipUnlockedByServer(
        HttpResponse::create(200, cannedBody("getisvipunlocked.php"), "TAG"));
    EXPECT_EQ(postCount(VipStatusService::kUnlockedByServerEvent), 0u);
    EXPECT_EQ(postCount("ADVENTURE_MODE_CHALLENGE_MANAGER_COMPLETE_CHALLENGES"), 0u);
    EXPECT_FALSE(logged("Parse Error"));
    EXPECT_FALSE(logged("the reading ends"));
}

// The VIP device's puzzles: each puzzle's first piece on every spin, the other nine never (so a session's first
// spin on a puzzle machine brings a piece, and the next ones none), the prize factor the compiled-in one.
TEST_F(TestServerRepliesTest, TheVipDevicesPuzzlesBringTheirFirstPieceOnEverySpin) {
    qx::RefPtr<PuzzleRatesService> rates(PuzzleRatesService::create());
    ASSERT_TRUE(rates);
    rates->responseServer(HttpResponse::create(200, bodyIn(testserver::vipDeviceReplies(), "getpuzzlerates.php"),
                                               PuzzleRatesService::kReplyTag));
    EXPECT_FALSE(logged("PuzzleRatesService::responseServer"));
    for (PUZZLE puzzle : {PUZZLE_VELLORA, PUZZLE_LADYBUG, PUZZLE_TEXASDRILL}) {
        EXPECT_EQ(rates->getPuzzleItemRateForAppearanceForPuzzle(puzzle, 0), 1.f) << puzzle;
        for (int piece = 1; piece < kPuzzleItemsPerPuzzle; ++piece) {
            EXPECT_EQ(rates->getPuzzleItemRateForAppearanceForPuzzle(puzzle, piece),
                      static_cast<float>(PuzzleRatesService::kNeverRate))
                << puzzle << " piece " << piece;
        }
    }
    EXPECT_FLOAT_EQ(rates->getPuzzleTotalBetFactorForCompletionReward(), PuzzleRatesService::kMaxTotalBetFactor);
}

// The quiet day lists no bundle boost; the day with offers an active hourly collect boost, x2 for 7200 s.
TEST_F(TestServerRepliesTest, TheOffersDayHasAnActiveHourlyCollectBoost) {
    qx::RefPtr<BundleBoostsService> boosts(BundleBoostsService::create());
    boosts->responseGetBundleBoostStatus(
        HttpResponse::create(200, cannedBody("getbundlebooststatus.php"), BundleBoostsService::kRequestTag));
    EXPECT_TRUE(boosts->getBoosts().empty());
    boosts->responseGetBundleBoostStatus(HttpResponse::create(
        200, bodyIn(testserver::offerReplies(), "getbundlebooststatus.php"), BundleBoostsService::kRequestTag));
    EXPECT_FALSE(logged("Parse Error"));
    HourlyCollectBundleBoost* boost = boosts->getActiveHourlyCollectBundleBoost();
    ASSERT_NE(boost, nullptr);
    EXPECT_TRUE(boost->isActive());
    EXPECT_EQ(boost->getMultiplier(), 2);
    EXPECT_EQ(boost->getRemainingSeconds(), 7200);
    EXPECT_TRUE(g_fIsHourlyCollectBoosted);
    boost->deactivate();
}

// The day's e-mail registration is taken: the offer's own handler reads the reply as a success and pays the
// record's reward.
TEST_F(TestServerRepliesTest, TheOffersDayTakesTheEmailRegistration) {
    qx::Scene* scene = runScene();
    EmailPromoLayer* offer = EmailPromoLayer::createWithPromoData(EmailPromoData::promoDataWithPromoId(
        "test-email-offer", 20000, 10, 0, "http://127.0.0.1/mobile/promo/offer.png", "theme_selection_screen", true));
    ASSERT_NE(offer, nullptr);
    scene->addChild(offer, 17);
    const double balance = g_rMyBalance;
    offer->responseSendEmailToServer(HttpResponse::create(200, bodyIn(testserver::offerReplies(), "registeremail.php"),
                                                          EmailPromoLayer::kRequestTag));
    EXPECT_FALSE(logged("Parse Error"));
    EXPECT_EQ(g_rMyBalance, balance + 20000.0);
}

// Promotions by placement: the lobby's entry gets the e-mail offer, the hourly collect a single-pack sale, a
// machine's entry a VIP tab, each with its own picture served by the server (a PNG the engine reads); other
// placements, the launch among them, get no offer.
TEST_F(TestServerRepliesTest, PromotionsComeByPlacementWithTheServersPicture) {
    const std::string base = "http://127.0.0.1:8080/mobile/";
    const struct {
        const char* placement;
        const char* group;
        const char* promoId;
        const char* picture;
    } cases[] = {
        {"theme_selection_screen", "emailpromos", "test-email-offer", testserver::kOfferPicture},
        {"collected_hourly_bonus", "singlepackpromos", "test-single-pack-sale", testserver::kSinglePackPicture},
        {"entered_machine", "vipslidingpromos", "test-vip-tab", testserver::kVipTabPicture},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placement);
        const nlohmann::json reply = nlohmann::json::parse(testserver::promotionsForPlacement(c.placement, base));
        ASSERT_TRUE(reply.contains(c.group));
        EXPECT_EQ(reply.size(), 1u) << "one group: the reply's chain honours the first";
        const nlohmann::json& offer = reply[c.group].at(0);
        EXPECT_EQ(offer.at("promoid"), c.promoId);
        EXPECT_EQ(offer.at("image"), base + c.picture);
        EXPECT_GT(offer.at("coins").get<long long>(), 0);
    }
    for (const char* placement : {"level_up", "did_finish_launching", "exited_machine"}) {
        EXPECT_EQ(testserver::promotionsForPlacement(placement, base), "{}") << placement;
    }

    // Every picture an offer names is served, and each is a picture the engine reads.
    std::set<std::string> served;
    for (const testserver::ServedPicture& entry : testserver::offerPictures()) {
        SCOPED_TRACE(entry.path);
        served.insert(entry.path);
        qx::Image* picture = new qx::Image();
        EXPECT_TRUE(
            picture->initWithImageData(reinterpret_cast<const uint8_t*>(entry.bytes.data()), entry.bytes.size()));
        EXPECT_GT(picture->getWidth(), 0);
        picture->release();
    }
    for (const auto& c : cases) EXPECT_TRUE(served.count(c.picture)) << c.picture;
    const std::string png = testserver::offerPictureBytes();
    qx::Image* picture = new qx::Image();
    ASSERT_TRUE(picture->initWithImageData(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
    EXPECT_EQ(picture->getWidth(), 520);
    EXPECT_EQ(picture->getHeight(), 340);
    picture->release();
}

// The offers of the hourly collect and of a machine's entry, read by the promotions manager: each is filed
// with its popup, the single pack as a pack of the store's catalogue with its price.
TEST_F(TestServerRepliesTest, TheCollectsAndTheMachinesOffersAreFiledWithTheirPopups) {
    giveEveryBanner();
    PromotionsManager::releasePromotionsManager();
    PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
    const std::string base = "http://127.0.0.1:8080/mobile/";
    for (const char* placement : {"collected_hourly_bonus", "entered_machine"}) {
        promotions->getPromoByPlacement(placement);
        promotions->responseGetPromo(
            HttpResponse::create(200, testserver::promotionsForPlacement(placement, base), placement));
    }
    EXPECT_FALSE(logged("is not kept"));
    ASSERT_EQ(promotions->getSinglePackPromoLayers().size(), 1u);
    const SinglePackPromoData* pack = promotions->getSinglePackPromoLayers()[0]->getPromoData();
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->promoId, "test-single-pack-sale");
    EXPECT_EQ(pack->coins, 180000);
    EXPECT_EQ(pack->imageUrl, base + testserver::kSinglePackPicture);
    EXPECT_EQ(pack->placement, "collected_hourly_bonus");
    EXPECT_FALSE(CoinStoreService::getPriceForCoinPack(pack->productId).empty()) << pack->productId;
    ASSERT_EQ(promotions->getVipSlidingPromoLayers().size(), 1u);
    const VipSlidingPromoData* tab = promotions->getVipSlidingPromoLayers()[0]->getPromoData();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->promoId, "test-vip-tab");
    EXPECT_EQ(tab->imageUrl, base + testserver::kVipTabPicture);
    EXPECT_FALSE(CoinStoreService::getPriceForCoinPack(tab->productId).empty()) << tab->productId;
    PromotionsManager::releasePromotionsManager();
}

// The inbox on the offers day: one message of each kind, every one kept by the reply and by the inbox service,
// each with a picture the server serves; a verification lets every message be claimed and the open-machine
// poll opens retro.
TEST_F(TestServerRepliesTest, TheInboxHoldsOneMessageOfEachKindWithItsPicture) {
    giveEveryBanner();
    ASSERT_TRUE(qx::FileUtils::getInstance()->createDirectory(Tools::getAssetsPathByFeature("inbox")));
    PromotionsManager::releasePromotionsManager();
    PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
    // The fixture's own server: the pictures the intake asks for are not served there.
    const std::string base = server.baseUrl();
    struct Listener : qx::Ref {
    } listener;
    std::vector<std::pair<std::string, std::string>> kinds;  // promoid, type
    qx::NotificationCenter::getInstance()->addObserver(
        &listener, PromotionsManager::kInboxReceivedEvent, [&kinds](qx::Ref* object) {
            auto* wrapper = dynamic_cast<ObjectWrapper*>(object);
            if (!wrapper) return;
            for (qx::Ref* entry : wrapper->getObjects()) {
                auto* message = dynamic_cast<qx::Dictionary*>(entry);
                kinds.emplace_back(InboxMessageData::textOf(message, "promoid"),
                                   InboxMessageData::textOf(message, "promo_type"));
            }
        });
    InboxService::sharedService();  // listening from here on
    promotions->getPromoByPlacement("inbox");
    promotions->responseGetPromo(HttpResponse::create(200, testserver::promotionsForPlacement("inbox", base), "inbox"));
    qx::NotificationCenter::getInstance()->removeAllObservers(&listener);
    EXPECT_FALSE(logged("left out"));
    EXPECT_EQ(kinds, (std::vector<std::pair<std::string, std::string>>{{"test-inbox-gift", "GIFT"},
                                                                       {"test-inbox-pack", "SINGLE"},
                                                                       {"test-inbox-peek", "SNEAK_PEEK"},
                                                                       {"test-inbox-open", "OPEN_MACHINE"},
                                                                       {"test-inbox-news", "INFO"}}));
    EXPECT_EQ(InboxService::sharedService()->getMessageDictionaries().size(), 5u) << "the service keeps them all";

    std::set<std::string> served;
    for (const testserver::ServedPicture& entry : testserver::offerPictures()) served.insert(base + entry.path);
    const nlohmann::json reply = nlohmann::json::parse(testserver::promotionsForPlacement("inbox", base));
    for (const nlohmann::json& message : reply.at("inboxpromos")) {
        SCOPED_TRACE(message.at("promoid").get<std::string>());
        EXPECT_TRUE(served.count(message.at("image_url").get<std::string>()));
        const std::string machine = message.at("machinetag");
        if (!machine.empty()) {
            EXPECT_TRUE(PromotionsManager::isKnownMachineTag(machine));
        }
        if (message.at("promo_type") == "SINGLE") {
            EXPECT_FALSE(CoinStoreService::getPriceForCoinPack(
                             PromotionsManager::getConsumableIdByPromoTag(message.at("coinpack")))
                             .empty());
        }
    }
    PromotionsManager::releasePromotionsManager();

    qx::Dictionary* verified = nullptr;
    qx::NotificationCenter::getInstance()->addObserver(&listener, "INBOX_MESSAGE_VERIFICATION_RESPONSE",
                                                       [&verified](qx::Ref* object) {
                                                           verified = dynamic_cast<qx::Dictionary*>(object);
                                                           if (verified) verified->retain();
                                                       });
    InboxService::sharedService()->responseVerifyInboxMessage(
        HttpResponse::create(200, cannedBody("verifyinboxmessage.php"), "test-inbox-gift"));
    qx::NotificationCenter::getInstance()->removeAllObservers(&listener);
    ASSERT_NE(verified, nullptr);
    EXPECT_TRUE(ParseUtils::parseBool(verified, "status"));
    EXPECT_EQ(ParseUtils::parseString(verified, "promoid"), "test-inbox-gift");
    verified->release();

    InboxService::sharedService()->responsePollCurrentOpenMachines(
        HttpResponse::create(200, bodyIn(testserver::offerReplies(), "getactivetimedmessages.php"), "TAG"));
    EXPECT_EQ(InboxService::sharedService()->getOpenMachineTags(), std::vector<std::string>{"retro"});
    InboxService::sharedService()->responsePollCurrentOpenMachines(
        HttpResponse::create(200, cannedBody("getactivetimedmessages.php"), "TAG"));
    EXPECT_TRUE(InboxService::sharedService()->getOpenMachineTags().empty()) << "the quiet day opens none";
}

// The lottery call's odds: a call on every spin, the prize range and cap of the defaults.
TEST_F(TestServerRepliesTest, TheLotteryOddsCallOnEverySpin) {
    LotteryDudeManagerService* odds = LotteryDudeManagerService::create();
    ASSERT_NE(odds, nullptr);
    odds->responsePollServer(
        HttpResponse::create(200, cannedBody("getlotteryloriprizesandodds.php"), LotteryDudeManagerService::kReplyTag));
    EXPECT_FALSE(logged("Parse Error"));
    EXPECT_EQ(odds->getSpinsToWin(), 1);
    EXPECT_DOUBLE_EQ(odds->getPrizeMinValue(), LotteryDudeManagerService::kDefaultPrizeMinValue);
    EXPECT_DOUBLE_EQ(odds->getPrizeMaxValue(), LotteryDudeManagerService::kDefaultPrizeMaxValue);
    EXPECT_DOUBLE_EQ(odds->getPrizeMaxPossibleCoins(), LotteryDudeManagerService::kDefaultPrizeMaxPossibleCoins);
}

// An offers day's events place the leprechaun on retro, a machine the game offers for it.
TEST_F(TestServerRepliesTest, TheRotatingEventsPlaceTheLeprechaunOnRetro) {
    RotatingEventsService* events = RotatingEventsService::sharedRotatingEventsService();
    events->loadDefaultValues();
    events->responseFetchRotatingEventsData(HttpResponse::create(
        200, bodyIn(testserver::offerReplies(), "getrotatingeventsbythemetags.php"), RotatingEventsService::kReplyTag));
    EXPECT_EQ(events->getLeprechaunThemeTag(), "retro");
    EXPECT_EQ(g_nLeprechaunThemeTag, "retro");
    EXPECT_EQ(events->getHotMachineThemeTag(), "");
    events->loadDefaultValues();
    g_nLeprechaunThemeTag.clear();
}

// The wheel's table as the server sends it is taken whole: the game's own 30 segments and multipliers.
TEST_F(TestServerRepliesTest, TheRotatingWheelTableIsTakenWhole) {
    RotatingWheelSideExperienceRatesService* rates = RotatingWheelSideExperienceRatesService::create();
    ASSERT_NE(rates, nullptr);
    rates->responsePollServer(
        HttpResponse::create(200, cannedBody(RotatingWheelSideExperienceRatesService::kEndpoint), "spin_of_fortune"));
    EXPECT_FALSE(logged("Parse Error"));
    EXPECT_FALSE(logged("RotatingWheelSideExperienceRatesService::responsePollServer"));
    ASSERT_EQ(rates->prizesOddsArray->count(), 30u);
    auto* second = dynamic_cast<qx::Dictionary*>(rates->prizesOddsArray->objectAtIndex(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(dynamic_cast<qx::Integer*>(second->objectForKey("rate"))->getValue(), 1800);
    EXPECT_EQ(rates->innerWheelMultipliers->count(), 3u);
}

// The tall wilds of "luxurious_ladies" come on every other spin and always in the window, so a session sees
// them soon, and the free spins they win come to an end.
TEST_F(TestServerRepliesTest, TheBombPrizeFactorIsWrittenAsAFloatingPointNumber) {
    BombExperienceLayer* bomb = BombExperienceLayer::create();
    ASSERT_NE(bomb, nullptr);
    bomb->responsePollServerForBombPrizeFactor(HttpResponse::create(200, "{\"bomb_price_factor\": 4.5}", "x"));
    ASSERT_FLOAT_EQ(bomb->getPrizeFactor(), 4.5f);
    // The layer takes the factor only with a fraction or an exponent: "3" would be passed over.
    bomb->responsePollServerForBombPrizeFactor(
        HttpResponse::create(200, cannedBody(BombExperienceLayer::kEndpoint), "POLL_SERVER_FOR_BOMB_PRIZE_FACTOR"));
    EXPECT_FALSE(logged("Parse Error"));
    EXPECT_FLOAT_EQ(bomb->getPrizeFactor(), 3.f);
}

// The machines' features for a session: the money train on a losing spin five spins after the last, the
// magical chest on every spin, and with the flying sack's server the sack on every other spin.
TEST_F(TestServerRepliesTest, TheMachineFeaturesAndTheFlyingSackComeAsOftenAsTheirSessionsNeed) {
    SymbolRatesService* odds = SymbolRatesService::createWithOddsType(ODDS_TYPE_DEFAULT);
    ASSERT_NE(odds, nullptr);
    const std::vector<testserver::CannedReply>& features = testserver::machineFeatureReplies();
    odds->responsePollServerForBehindReelsParams(
        HttpResponse::create(200, bodyIn(features, "getbehindreelsparams.php"), "retro"));
    odds->responsePollServerForMagicalChestParams(
        HttpResponse::create(200, bodyIn(features, "getmagicalchestparams.php"), "double_dragon"));
    odds->responseTryLoadingOddsFromServer(200, bodyIn(testserver::flyingSackReplies(), "getgameconstants.php"));
    EXPECT_FALSE(logged("Parse Error"));
    EXPECT_FALSE(logged("refused"));
    EXPECT_EQ(odds->returnBehindReelsProbability(), 1);
    EXPECT_EQ(odds->returnSpinsWithoutBehindReels(), 5);
    EXPECT_EQ(odds->returnMoneyTrainAppearanceOdds(), 1);
    EXPECT_TRUE(odds->returnMagicalChestIsEnabled());
    EXPECT_EQ(odds->returnMagicalChestAppearanceOdds(), 1);
    EXPECT_EQ(odds->returnFlyingSackProbability(), 1);
    EXPECT_EQ(odds->returnSpinsWithoutFlyingSack(), 1);
    EXPECT_EQ(odds->returnFlyingSackMaxWin(), 8);
    odds->release();
}

// The frequent odds (quorvex_test_server --frequent-features) as the reel draw takes them, one draw for each of
// its hundred values: about a third to the five special symbols, each of them on several, the rest to the eight
// normal symbols, none to symbols 9 and 10 (most machines have no such picture) nor to "no symbol". The
// guaranteed-wild machines take them too (they read no odds without their wild columns); the retro-style
// machines keep their own six weights.
TEST_F(TestServerRepliesTest, TheFrequentOddsGiveTheSpecialSymbolsAThirdOfTheDraw) {
    const struct {
        OddsType type;
        const char* theme;
    } kMachines[] = {{ODDS_TYPE_DEFAULT, "retro"}, {ODDS_TYPE_GUARANTEED_WILD_COLUMN, "arabian"}};
    std::vector<int> types;
    for (int type = 0; type < SYMBOL_RATE_COUNT; ++type) types.push_back(type);
    std::vector<uint32_t> everyValue;
    for (uint32_t value = 0; value < 100; ++value) everyValue.push_back(value);
    for (const auto& machine : kMachines) {
        g_sCurrentTheme = machine.theme;
        qx::RefPtr<SymbolRatesService> odds(SymbolRatesService::createWithOddsType(machine.type));
        odds->release();  // createWithOddsType's reference, now the RefPtr's
        const size_t loaded = postCount(SymbolRatesService::kLoadedFromServerSuccessEvent);
        odds->responseTryLoadingOddsFromServer(200, testserver::frequentOddsReply(machine.theme));
        EXPECT_EQ(postCount(SymbolRatesService::kLoadedFromServerSuccessEvent), loaded + 1) << machine.theme;
        EXPECT_FALSE(odds->getShouldOverrideServerOdds()) << machine.theme;

        const std::vector<int> weights = WeightedSymbolDraw::weightsForSymbolTypes(odds.get(), types);
        std::map<int, int> drawn;
        RandomSource::setScriptedSequence(everyValue);
        for (size_t i = 0; i < everyValue.size(); ++i)
            ++drawn[WeightedSymbolDraw::drawClassic(weights, odds->returnRateTotalNum())];
        RandomSource::setScriptedSequence({});
        int specials = 0;
        for (int type = SCATTER_SYMBOL; type <= WILD_SYMBOL; ++type) {
            EXPECT_GE(drawn[type], 5) << machine.theme << " symbol " << type;
            specials += drawn[type];
        }
        EXPECT_GE(specials, 25) << machine.theme;
        EXPECT_LE(specials, 40) << machine.theme;
        for (int type : {NORMAL_SYMBOL9, NORMAL_SYMBOL10, RANDOM_SYMBOL}) {
            EXPECT_EQ(drawn[type], 0) << machine.theme << " symbol " << type;
        }
    }
    EXPECT_FALSE(logged("refused"));

    g_sCurrentTheme = "red_yellow_blue";
    qx::RefPtr<SymbolRatesService> retro(SymbolRatesService::createWithOddsType(ODDS_TYPE_RETRO));
    retro->release();
    std::vector<int> before;
    for (int position = 0; position < SYMBOL_RATE_COUNT; ++position)
        before.push_back(retro->returnNormalSymbolRate(position));
    retro->responseTryLoadingOddsFromServer(200, testserver::frequentOddsReply("red_yellow_blue"));
    for (int position = 0; position < SYMBOL_RATE_COUNT; ++position) {
        EXPECT_EQ(retro->returnNormalSymbolRate(position), before[static_cast<size_t>(position)]) << position;
    }
}

// The other replies of --frequent-features, each read by the game's own reader and in force afterwards: levels
// five times as fast, the re-spin stacks (a run needs three rows of one big symbol on the first reel), the money
// train, the chest and the gamble, the match-any wilds and the haunted house's ghosts.
TEST_F(TestServerRepliesTest, TheFrequentFeatureRepliesAreTakenByTheirReaders) {
    const std::vector<testserver::CannedReply>& replies = testserver::frequentFeatureReplies();
    std::set<std::string> endpoints;
    for (const testserver::CannedReply& reply : replies) {
        EXPECT_TRUE(endpoints.insert(reply.endpoint).second) << reply.endpoint;
        EXPECT_TRUE(nlohmann::json::accept(reply.body)) << reply.endpoint;
    }

    qx::RefPtr<ExperienceFactorService> experience(ExperienceFactorService::create());
    experience->release();
    experience->responseExperienceFactor(HttpResponse::create(200, bodyIn(replies, "getexperiencefactor.php"),
                                                              ExperienceFactorService::kReplyNotification));
    EXPECT_EQ(experience->getExperienceFactor(), ExperienceFactorService::kMaxFactor);

    g_sCurrentTheme = "street_racer";
    qx::RefPtr<ReSpinMachine> respin(ReSpinMachine::create());
    ASSERT_TRUE(respin);
    respin->responsePollServerForReSpinOdds(
        HttpResponse::create(200, bodyIn(replies, "getrespinodds.php"), "street_racer"));
    EXPECT_EQ(respin->getStackSymbolWeights(), (std::vector<int>{40, 40, 0, 0, 0, 0, 0, 0, 0, 0, 20}));
    EXPECT_EQ(respin->getStackInResultOdds(0), 3);
    EXPECT_EQ(respin->getStackMinLength(0), 3);
    for (int reel = 0; reel < 5; ++reel) {
        EXPECT_EQ(respin->getStackOnReelOdds(reel), 1) << reel;
        EXPECT_LE(respin->getStackInResultOdds(reel), 3) << reel;
        EXPECT_LE(respin->getStackMinLength(reel), respin->getStackMaxLength(reel)) << reel;
    }

    g_sCurrentTheme = "retro";
    qx::RefPtr<SymbolRatesService> odds(SymbolRatesService::createWithOddsType(ODDS_TYPE_DEFAULT));
    odds->release();
    odds->responsePollServerForBehindReelsParams(
        HttpResponse::create(200, bodyIn(replies, "getbehindreelsparams.php"), "retro"));
    odds->responsePollServerForMagicalChestParams(
        HttpResponse::create(200, bodyIn(replies, "getmagicalchestparams.php"), "retro"));
    odds->responsePollServerForCardDrawProbability(
        HttpResponse::create(200, bodyIn(replies, "getcarddrawodds.php"), "retro"));
    EXPECT_EQ(odds->returnBehindReelsProbability(), 6);
    EXPECT_EQ(odds->returnSpinsWithoutBehindReels(), 10);
    EXPECT_GT(odds->returnMoneyTrainAppearanceOdds(), 0);
    EXPECT_TRUE(odds->returnMagicalChestIsEnabled());
    EXPECT_EQ(odds->returnMagicalChestAppearanceOdds(), 3);
    EXPECT_EQ(odds->returnCardDrawProbability(), 50);

    g_sCurrentTheme = "dragon_match";
    qx::RefPtr<MatchAnyMachine> match(MatchAnyMachine::create());
    ASSERT_TRUE(match);
    match->getGameOddsResponse(
        HttpResponse::create(200, bodyIn(replies, MatchAnyMachine::kOddsEndpoint), MatchAnyMachine::kOddsNotification));
    EXPECT_DOUBLE_EQ(match->getNonWinDropRate(), 25.0);
    EXPECT_TRUE(match->getShouldGenerateWilds());
    EXPECT_EQ(match->getWildDropRate(), 2u);
    EXPECT_EQ(match->getWildOdds().size(), MatchAnyMachine::defaultWildOdds().size());

    qx::RefPtr<HauntedHouseOddsService> haunted(HauntedHouseOddsService::create());
    haunted->release();
    haunted->pollServerSuccess(qx::String::create(bodyIn(replies, HauntedHouseOddsService::kEndpoint)));
    EXPECT_EQ(haunted->getGhostWeight(BONUS_GHOST), 40);
    for (int count = 0; count < HauntedHouseOddsService::kOddsCount; ++count) {
        EXPECT_LE(haunted->getMinGhostForXSpins(count), 4) << count;
        EXPECT_LE(haunted->getMaxGhostForXSpins(count), 8) << count;
    }
    EXPECT_FALSE(logged("Parse Error"));
    EXPECT_FALSE(logged("refused"));
    EXPECT_FALSE(logged("kept"));
}

TEST_F(TestServerRepliesTest, TheTallWildOddsBringOneOnEveryOtherSpin) {
    MigratingTallWildsSideExperienceRatesService* rates = MigratingTallWildsSideExperienceRatesService::create();
    ASSERT_NE(rates, nullptr);
    rates->responsePollServer(HttpResponse::create(
        200, cannedBody(MigratingTallWildsSideExperienceRatesService::kEndpoint), "luxurious_ladies"));
    EXPECT_FALSE(logged("Parse Error"));
    EXPECT_FALSE(logged("MigratingTallWildsSideExperienceRatesService::responsePollServer"));
    EXPECT_EQ(rates->getOddsForTallWildAppearence(), 2);
    EXPECT_EQ(rates->getOddsForTallWildAppearenceOnResultSet(), 1);
}

// The brick game's rates are the game's own and are taken whole (one bad member would keep all four).
TEST_F(TestServerRepliesTest, TheBrickGameRatesAreTakenWhole) {
    DxballSideExperienceRatesService* rates = DxballSideExperienceRatesService::create();
    ASSERT_NE(rates, nullptr);
    rates->gameLimitSeconds = 1;
    rates->responsePollServer(
        HttpResponse::create(200, cannedBody(DxballSideExperienceRatesService::kEndpoint), "dxball"));
    EXPECT_FALSE(logged("Parse Error"));
    EXPECT_FALSE(logged("DxballSideExperienceRatesService::responsePollServer"));
    EXPECT_EQ(rates->blockHitPoints, 1);
    EXPECT_EQ(rates->finishAllBlocksPoints, 20);
    EXPECT_EQ(rates->gameLimitSeconds, 45);
    EXPECT_EQ(rates->gamePrizeFactor, 0.15f);
}

// The quiet server has no gift in the store; the day with offers has 5 gems waiting in it.
TEST_F(TestServerRepliesTest, TheOffersDayHasGemsWaitingInTheStore) {
    GiftInStoreService* gift = GiftInStoreService::Instance();
    gift->forgetAll();
    gift->responseGiftInStoreData(
        HttpResponse::create(200, cannedBody(GiftInStoreService::kDataEndpoint), GiftInStoreService::kDataTag));
    EXPECT_FALSE(gift->isAvailable());
    gift->responseGiftInStoreData(HttpResponse::create(
        200, bodyIn(testserver::offerReplies(), GiftInStoreService::kDataEndpoint), GiftInStoreService::kDataTag));
    EXPECT_FALSE(logged("Parse Error"));
    EXPECT_TRUE(gift->isAvailable());
    EXPECT_EQ(gift->getCurrency(), CURRENCY_GEMS);
    EXPECT_EQ(gift->getAmount(), 5.0);
    EXPECT_FALSE(cannedBody(GiftInStoreService::kReportEndpoint).empty());
    gift->forgetAll();
}

// The coin store's catalogue sells three black-diamond packs, the big one first, each under a store product
// the billing knows: a pack the game cannot map to one shows "$0" and sells nothing.
TEST_F(TestServerRepliesTest, TheCoinStoreSellsThreeBlackDiamondPacks) {
    deliver("getcoinstore.php", &TaskManager::responseCoinStore);
    const struct {
        const char* product;
        int64_t blackDiamonds;
    } kPacks[] = {{"com.kestrova.quorvex.coinpack3", 1200},
                  {"com.kestrova.quorvex.coinpack4", 300},
                  {"com.kestrova.quorvex.coinpack5", 40}};
    qx::Array* packs = service()->getBlackDiamondPacks();
    ASSERT_NE(packs, nullptr);
    ASSERT_EQ(packs->count(), 3u);
    for (size_t i = 0; i < packs->count(); ++i) {
        auto* pack = dynamic_cast<BlackDiamondPackSaleData*>(packs->objectAtIndex(i));
        ASSERT_NE(pack, nullptr) << i;
        EXPECT_EQ(pack->getBlackDiamondPackIdentifier(), kPacks[i].product) << i;
        EXPECT_EQ(pack->getBlackDiamonds(), kPacks[i].blackDiamonds) << i;
    }
}

TEST_F(TestServerRepliesTest, TheMatchAnyOddsAreTheCompiledInOnes) {
    g_sCurrentTheme = "dragon_match";
    MatchAnyMachine* machine = MatchAnyMachine::create();
    ASSERT_NE(machine, nullptr);
    qx::RefPtr<MatchAnyMachine> keep(machine);
    machine->getGameOddsResponse(HttpResponse::create(
        200,
        R"({"non_win_drop_rate":9,"should_generate_wilds":false,"wild_drop_rate":3,"wild_amount_drop_odds":[1],"odds_id":"X"})",
        MatchAnyMachine::kOddsNotification));
    machine->getGameOddsResponse(
        HttpResponse::create(200, cannedBody(MatchAnyMachine::kOddsEndpoint), MatchAnyMachine::kOddsNotification));
    EXPECT_DOUBLE_EQ(machine->getNonWinDropRate(), MatchAnyMachine::kDefaultNonWinDropRate);
    EXPECT_TRUE(machine->getShouldGenerateWilds());
    EXPECT_EQ(machine->getWildDropRate(), MatchAnyMachine::kDefaultWildDropRate);
    EXPECT_EQ(machine->getWildOdds(), MatchAnyMachine::defaultWildOdds());
    EXPECT_EQ(machine->getCurrentOddsID(), MatchAnyMachine::kDefaultOddsId);
}

// A locked machine's tap brings the scratch-off card offer, which the promotions keep as its record.
TEST_F(TestServerRepliesTest, ALockedMachinesTapBringsAScratchOffCardOffer) {
    giveEveryBanner();
    PromotionsManager::releasePromotionsManager();
    PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
    const std::string placement = "pressed_on_locked_machine";
    promotions->getPromoByPlacement(placement);
    promotions->responseGetPromo(HttpResponse::create(
        200, testserver::promotionsForPlacement(placement, "http://127.0.0.1:8080/mobile/"), placement));
    EXPECT_FALSE(logged("is not kept"));
    ASSERT_EQ(promotions->getScratchOffCardPromos().size(), 1u);
    const ScratchOffCardPromoData* record = promotions->getScratchOffCardPromos()[0];
    EXPECT_EQ(record->promoId, "test-scratch-off-card");
    EXPECT_EQ(record->placement, placement);
    EXPECT_FALSE(CoinStoreService::getPriceForCoinPack(record->productId).empty()) << record->productId;
}

// The Easter hunt's season (quorvex_test_server --easter-2018): the hunt on with one unclaimed lobby egg.
TEST_F(TestServerRepliesTest, TheEasterSeasonHidesOneEggInTheLobby) {
    const std::vector<testserver::CannedReply>& replies = testserver::easter2018Replies();
    qx::RefPtr<EasterEgg2018Service> service(EasterEgg2018Service::create());
    service->responsePollServerForData(
        HttpResponse::create(200, bodyIn(replies, EasterEgg2018Service::kPollEndpoint), "TAG"));
    EXPECT_TRUE(service->m_isEnabled);
    EXPECT_EQ(service->m_scheduleId, "easter-2018-1");
    ASSERT_EQ(service->m_itemsData.size(), 1u);
    qx::RefPtr<EasterEgg2018> egg(EasterEgg2018::createWithParameters(service->m_itemsData.front()));
    EXPECT_EQ(egg->m_placement, EASTER_EGG_2018_PLACEMENT_LOBBY);
    EXPECT_FALSE(egg->m_isClaimed);
    EXPECT_DOUBLE_EQ(egg->m_rewardValue, 5000.0);
    EXPECT_FALSE(bodyIn(replies, EasterEgg2018Service::kReportEndpoint).empty());
}

// One special timed event (quorvex_test_server --special-event), its pictures served by the server.
TEST_F(TestServerRepliesTest, TheSpecialEventIsReadWithItsTwoPictures) {
    const std::string base = "http://127.0.0.1:9/mobile/";
    SpecialTimedEventManager* manager = SpecialTimedEventManager::sharedManager();
    manager->removeAllEvents();
    manager->onPollReply(HttpResponse::create(200, testserver::specialEventReply(base), "TAG"));
    ASSERT_EQ(manager->getLoadingEvents().size(), 1u);
    EXPECT_EQ(manager->getLoadingEvents().front()->getUniqueID(), testserver::kSpecialEventId);
    std::set<std::string> served;
    for (const testserver::ServedPicture& entry : testserver::specialEventPictures()) {
        served.insert(entry.path);
        qx::Image* picture = new qx::Image();
        EXPECT_TRUE(
            picture->initWithImageData(reinterpret_cast<const uint8_t*>(entry.bytes.data()), entry.bytes.size()))
            << entry.path;
        picture->release();
    }
    EXPECT_EQ(served,
              (std::set<std::string>{testserver::kSpecialEventPopupPicture, testserver::kSpecialEventIconPicture}));
    manager->removeAllEvents();
}
