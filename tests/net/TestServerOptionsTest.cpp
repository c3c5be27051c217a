// The test game server's replies behind its options for the game's remaining screens (--more-promos, --sale,
// --dynamic-no-money, --rotating-events, --kill-switch, --facebook-login-splash, --bundle-boost), read by the
// game's own handlers: each is taken without a parse error and gives the screen its state.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CannedReplies.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/DailySale.h"
#include "data/HttpResponse.h"
#include "data/ShellGlobals.h"
#include "net/StoreCatalogueFixture.h"
#include "net/TaskManager.h"
#include "platform/FileUtils.h"
#include "renderer/Image.h"
#include "social/FacebookLoginService.h"
#include "stage/RotatingEventsService.h"
#include "store/inbox/SinglePackPromoData.h"
#include "store/inbox/VipSlidingPromoData.h"
#include "store/promotions/InteractiveVideoPromoLayer.h"
#include "store/promotions/PromotionsManager.h"
#include "store/promotions/SinglePackPromoLayer.h"
#include "store/promotions/VipSlidingPromoLayer.h"
#include "tools/Tools.h"

namespace {

const std::string kBase = "http://127.0.0.1:8080/mobile/";

std::string bodyIn(const std::vector<testserver::CannedReply>& replies, const std::string& endpoint) {
    for (const testserver::CannedReply& reply : replies) {
        if (reply.endpoint == endpoint) return reply.body;
    }
    ADD_FAILURE() << "no canned reply for " << endpoint;
    return std::string();
}

class TestServerOptionsTest : public nettest::StoreCatalogueTest {};

}  // namespace

// Each turn of --more-promos is one kind the promotions manager keeps with its popup (the informational message's
// turn a double pack too), and a second round is new offers, not the held ones again (but the social-connect
// offer, made one at a time).
TEST_F(TestServerOptionsTest, EveryTurnOfTheOtherPromotionsIsKeptWithItsPopup) {
    giveEveryBanner();
    qxtest::putWallet(100000.0, 10, 0);
    qx::FileUtils::getInstance()->createDirectory(Tools::getAssetsPathByFeature(InteractiveVideoPromoLayer::kFeature));
    PromotionsManager::releasePromotionsManager();
    PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
    const std::vector<std::pair<const char*, std::function<size_t()>>> kinds = {
        {"conversion", [&] { return promotions->getConversionPromoLayers().size(); }},
        {"social connect", [&] { return promotions->getFacebookConnectPromoLayers().size(); }},
        {"gift", [&] { return promotions->getGiftPromoLayers().size(); }},
        {"informational", [&] { return promotions->getInformationalPromoLayers().size(); }},
        {"open machine", [&] { return promotions->getOpenMachinePromoLayers().size(); }},
        {"open url", [&] { return promotions->getOpenUrlPromoLayers().size(); }},
        {"rewarded video", [&] { return promotions->getRewardedVideoAdPromoLayers().size(); }},
        {"interactive video", [&] { return promotions->getInteractiveVideoPromoLayers().size(); }},
    };
    ASSERT_EQ(kinds.size(), testserver::kMorePromoKinds);
    for (size_t turn = 0; turn < 2 * testserver::kMorePromoKinds; ++turn) {
        const auto& kind = kinds[turn % kinds.size()];
        SCOPED_TRACE(kind.first);
        const size_t before = kind.second();
        promotions->getPromoByPlacement("theme_selection_screen");
        promotions->responseGetPromo(
            HttpResponse::create(200, testserver::morePromotions(turn, kBase), "theme_selection_screen"));
        handOverDecodes();  // some kinds are made once their pictures are decoded
        // The social-connect offer is made one at a time: the second round's waits for the first to go.
        const bool oneAtATime = turn >= kinds.size() && std::string(kind.first) == "social connect";
        EXPECT_EQ(kind.second(), oneAtATime ? before : before + 1);
    }
    EXPECT_EQ(promotions->getDoublePackPromoLayers().size(), 2u);
    EXPECT_FALSE(logged("is not kept"));
    EXPECT_FALSE(logged("not read"));

    // Every picture a turn names is served, and each is one the engine reads.
    std::vector<std::string> served;
    for (const testserver::ServedPicture& entry : testserver::morePromoPictures()) {
        SCOPED_TRACE(entry.path);
        served.push_back(kBase + entry.path);
        qx::Image* picture = new qx::Image();
        EXPECT_TRUE(
            picture->initWithImageData(reinterpret_cast<const uint8_t*>(entry.bytes.data()), entry.bytes.size()));
        picture->release();
    }
    for (size_t turn = 0; turn < testserver::kMorePromoKinds; ++turn) {
        const nlohmann::json reply = nlohmann::json::parse(testserver::morePromotions(turn, kBase));
        for (const auto& group : reply.items()) {
            // The conversion names its picture "url"; the link's "url" is the page it opens.
            const char* key = group.key() == "conversionpromos" ? "url" : "image";
            if (!group.value()[0].contains(key)) continue;
            EXPECT_NE(std::find(served.begin(), served.end(), group.value()[0][key]), served.end()) << group.key();
        }
    }
    PromotionsManager::releasePromotionsManager();
}

// --bundle-boost puts the scratch-card boost on both pack offers; the promotions manager keeps them.
TEST_F(TestServerOptionsTest, ThePackOffersCarryTheScratchCardBoost) {
    giveEveryBanner();
    PromotionsManager::releasePromotionsManager();
    PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
    for (const char* placement : {"collected_hourly_bonus", "entered_machine"}) {
        promotions->getPromoByPlacement(placement);
        promotions->responseGetPromo(
            HttpResponse::create(200, testserver::promotionsForPlacement(placement, kBase, true), placement));
    }
    EXPECT_FALSE(logged("is not kept"));
    ASSERT_EQ(promotions->getSinglePackPromoLayers().size(), 1u);
    ASSERT_EQ(promotions->getVipSlidingPromoLayers().size(), 1u);
    EXPECT_NE(promotions->getSinglePackPromoLayers()[0]->getPromoData()->boostParameters, nullptr);
    EXPECT_NE(promotions->getVipSlidingPromoLayers()[0]->getPromoData()->boostParameters, nullptr);
    PromotionsManager::releasePromotionsManager();
}

// --sale: the coin store's sale asks for its popup and fetches its picture; --dynamic-no-money: the out-of-coins
// offer names its picture and takes both deals.
TEST_F(TestServerOptionsTest, TheSaleAndTheOutOfCoinsOfferNameTheirPictures) {
    TaskManager* hub = TaskManager::getTaskManager();
    hub->responseCoinStore(HttpResponse::create(200, testserver::salePromoCoinStoreReply(kBase), "TAG"));
    EXPECT_EQ(DailySale::getInstance()->getSalePromoImageName(),
              DailySale::pictureNameForLink(kBase + testserver::kSalePromoPicture));
    hub->responseVipCoinStore(HttpResponse::create(200, testserver::salePromoVipCoinStoreReply(kBase), "TAG"));
    EXPECT_EQ(DailySale::getInstance()->getVipSalePromoImageName(),
              DailySale::pictureNameForLink(kBase + testserver::kVipSalePromoPicture));
    hub->responseDynamicNoMoreCoins(HttpResponse::create(200, testserver::dynamicNoMoreCoinsReply(kBase), "TAG"));
    EXPECT_FALSE(logged("Parse Error"));
    const NoMoreCoinsOffer& offer = AppServices::get().noMoreCoins();
    EXPECT_EQ(offer.backgroundImage, kBase + testserver::kNoMoreCoinsPicture);
    ASSERT_NE(offer.packs.get(), nullptr);
    EXPECT_EQ(offer.packs->count(), 2u);
}

// --rotating-events: the hot machine on casino and the mini jackpot on the first lounge machine the game offers,
// both taken by the game; the leprechaun stays on retro with the offers day.
TEST_F(TestServerOptionsTest, TheRotatingEventsNameMachinesTheGameOffers) {
    RotatingEventsService* events = RotatingEventsService::sharedRotatingEventsService();
    events->loadDefaultValues();
    auto list = [](const std::vector<std::string>& tags) { return nlohmann::json(tags).dump(); };
    const std::vector<std::string> lounge = AppSettings::getStagesAvailableForRotatingJackpot();
    ASSERT_FALSE(lounge.empty());
    events->responseFetchRotatingEventsData(HttpResponse::create(
        200, testserver::rotatingEventsReply(list(AppSettings::getStagesAvailableForHotMachine()), list(lounge), true),
        RotatingEventsService::kReplyTag));
    EXPECT_EQ(events->getHotMachineThemeTag(), "casino");
    EXPECT_EQ(events->getMiniJackpotThemeTag(), lounge.front());
    EXPECT_EQ(events->getLeprechaunThemeTag(), "retro");
    // Lists that are not JSON lists leave their events out.
    EXPECT_EQ(testserver::rotatingEventsReply("casino", "", false), R"({"events":[]})");
    events->loadDefaultValues();
    g_nLeprechaunThemeTag.clear();
    g_nHotMachineThemeTag.clear();
}

// --kill-switch stops the game; --facebook-login-splash asks for the social login's splash.
TEST_F(TestServerOptionsTest, TheKillSwitchAndTheLoginSplashAreTaken) {
    TaskManager::getTaskManager()->responseKillSwitch(
        HttpResponse::create(200, bodyIn(testserver::killSwitchReplies(), "shouldkillapp.php"), "TAG"));
    EXPECT_TRUE(AppServices::get().launch().killApp);
    AppServices::get().launch().killApp = false;

    qx::RefPtr<FacebookLoginService> login(FacebookLoginService::create());
    ASSERT_TRUE(login);
    login->responsePollServer(
        HttpResponse::create(200, bodyIn(testserver::facebookLoginSplashReplies(), "facebookloginservice.php"), "TAG"));
    EXPECT_FALSE(logged("Parse Error"));
    EXPECT_TRUE(login->getDisplayLogin());
}
