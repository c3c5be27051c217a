// The VIP store catalogue against the local server: it fills only the VIP lists, ids and images, logs a
// failed reply, and never touches the ordinary catalogue (nor the ordinary one the VIP lists).

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/AppServerFixture.h"
#include "data/Array.h"
#include "data/CoinPackSaleData.h"
#include "data/DailySale.h"
#include "data/GemPackSaleData.h"
#include "net/CoinStoreService.h"
#include "net/StoreCatalogueFixture.h"
#include "platform/FileUtils.h"

using apptest::AppServerTest;
using qxtest::LocalGameServer;

namespace {

constexpr const char* kVipCatalogue = "getvipcoinstore.php";
constexpr const char* kCatalogue = "getcoinstore.php";
// The eight bytes of the PNG signature followed by three more: it starts like a PNG but holds no
// picture. The explicit length takes exactly the signature.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "vip";

// Cases start from the reply vipSale() builds, change or remove a member, and pass it through
// fetchVip. They then compare the VIP state with the ordinary state, which the service and the app
// each keep separately.
class VipStoreCatalogueTest : public nettest::StoreCatalogueTest {
protected:
    // Registers the body for the VIP script and starts the fetch in one step, so a case can check
    // the results on its next line.
    void fetchVip(const std::string& body, int status = 200) {
        ask(
            kVipCatalogue, body, [] { service()->fetchVipCoinStore(); }, status);
    }
    // Images go through the json() helper too, which here just carries bytes and a status.
    void serveImage(const std::string& name, const std::string& bytes, int status = 200) {
        server.on("img/" + name, LocalGameServer::Reply::json(bytes, status));
    }
    std::string image(const std::string& name) const { return g_baseApiUrl + "img/" + name; }
    static std::string inWritable(const std::string& name) {
        return qx::FileUtils::getInstance()->getWritablePath() + name;
    }

    // The smallest complete sale: one pack in each of the three lists, so a pack that lands in a
    // wrong list shows up at once. The extra braces around each pack make its list an array
    // holding one object. The default pack is given without its prefix.
    static nlohmann::json vipSale() {
        return {
            {"issale", true},
            {"saleid", "V1"},
            {"defaultpack", "gempack15"},
            {"coinpacks", {{{"coins", 900}, {"freecoins", 9}, {"coinpack", "com.kestrova.quorvex.coinpack9"}}}},
            {"gempacks", {{{"gems", 77}, {"gempack", "com.kestrova.quorvex.gempack9"}}}},
            {"blackdiamondpacks", {{{"blackdiamonds", 1}, {"blackdiamondpack", "bd"}}}},
        };
    }
};

// Joins the product ids in list order, each followed by a semicolon, so two lists can be compared
// as text; an empty list gives an empty text. The flag must fit the list, because the casts are
// not checked at run time.
std::string ids(qx::Array* packs, bool gems) {
    std::string text;
    for (size_t i = 0; i < packs->count(); ++i) {
        qx::Ref* pack = packs->objectAtIndex(i);
        text += (gems ? static_cast<GemPackSaleData*>(pack)->getProductId()
                      : static_cast<CoinPackSaleData*>(pack)->getProductId()) +
                ";";
    }
    return text;
}

TEST_F(VipStoreCatalogueTest, VipReplyFillsOnlyTheVipCatalogue) {
    // The ordinary lists are noted before the fetch and compared after it, so the case doesn't
    // depend on which packs they start with.
    const std::string coins = ids(service()->getCoinPacks(), false);
    const std::string gems = ids(service()->getGemPacks(), true);
    const size_t blackDiamonds = service()->getBlackDiamondPacks()->count();
    // A marker of the case's own: if the VIP reply wrote the ordinary sale id, this text would be
    // gone.
    app->stores().saleId = "ORDINARY";
    serveImage("vc.png", kPng);
    serveImage("vg.png", kPng);
    serveImage("vp.png", kPng);
    nlohmann::json reply = vipSale();
    reply["isSalePromoOpensGemStore"] = true;
    reply["should_display_sale_promo"] = true;
    reply["coinsStoreSaleImage"] = image("vc.png");
    reply["gemStoreSaleImage"] = image("vg.png");
    reply["saleImage1136"] = image("vp.png");
    // This link is given although no such image is served. The VIP store has no use for it, and
    // the request count of zero further down shows it was never asked for.
    reply["blackDiamondStoreSaleImage"] = image("bd.png");
    fetchVip(reply.dump());
    const LocalGameServer::Request request = server.requestsTo(kVipCatalogue).at(0);
    EXPECT_EQ(request.field("openid"), "device-1");
    EXPECT_FALSE(request.field("score").empty());

    DailySale* sale = DailySale::getInstance();
    EXPECT_TRUE(sale->getIsSalePromoOpensGemStore()) << "the sale's popup opens the gem store";
    EXPECT_FALSE(sale->getIsSaleDisplayed()) << "a reply puts no popup on screen";
    EXPECT_EQ(app->stores().vipSaleId, "V1");
    // The sale id is held twice, by the app and by the service, and each keeps the VIP and the
    // ordinary one apart. All four are checked.
    EXPECT_EQ(app->stores().saleId, "ORDINARY");
    EXPECT_EQ(service()->getVipSaleId(), "V1");
    EXPECT_TRUE(service()->getSaleId().empty());
    // The reply said just "gempack15"; the service put the product prefix in front of it.
    EXPECT_EQ(service()->getVipDefaultPackId(), "com.kestrova.quorvex.gempack15");
    EXPECT_TRUE(service()->getDefaultPackId().empty());
    EXPECT_TRUE(service()->isVipCoinStoreLoaded());
    EXPECT_FALSE(service()->isCoinStoreLoaded());
    EXPECT_EQ(ids(service()->getVipCoinPacks(), false), "com.kestrova.quorvex.coinpack9;");
    EXPECT_EQ(ids(service()->getVipGemPacks(), true), "com.kestrova.quorvex.gempack9;");
    EXPECT_EQ(ids(service()->getCoinPacks(), false), coins);
    EXPECT_EQ(ids(service()->getGemPacks(), true), gems);
    EXPECT_EQ(service()->getBlackDiamondPacks()->count(), blackDiamonds);

    EXPECT_TRUE(app->stores().vipCoinStoreImageReady);
    EXPECT_TRUE(app->stores().vipGemStoreImageReady);
    EXPECT_TRUE(sale->getVipSaleBackgroundImageSaved());
    // The picture's name is derived from its whole link, not taken from the reply.
    EXPECT_EQ(sale->getVipGemStoreSaleImageName(), DailySale::pictureNameForLink(image("vg.png")));
    EXPECT_FALSE(app->stores().coinStoreImageReady);
    EXPECT_FALSE(app->stores().blackDiamondStoreImageReady);
    EXPECT_TRUE(sale->getCoinStoreSaleImageName().empty());
    EXPECT_TRUE(sale->getBlackDiamondsStoreSaleImageName().empty());
    EXPECT_EQ(server.requestCount("img/bd.png"), 0u);
    EXPECT_TRUE(logged("responseVipCoinStore - loaded coins and gems packs for vip"));
    EXPECT_TRUE(logged("responseVipCoinStore - end"));

    // The ordinary catalogue in turn leaves the VIP lists alone.
    nlohmann::json ordinary = vipSale();
    // The ordinary reply gets a coin pack of its own, so coinpack1 and coinpack9 tell the two
    // lists apart below.
    ordinary["coinpacks"][0]["coinpack"] = "com.kestrova.quorvex.coinpack1";
    ask(kCatalogue, ordinary.dump(), [] { service()->fetchCoinStore(); });
    EXPECT_EQ(ids(service()->getVipCoinPacks(), false), "com.kestrova.quorvex.coinpack9;");
    EXPECT_EQ(ids(service()->getCoinPacks(), false), "com.kestrova.quorvex.coinpack1;");
    EXPECT_EQ(app->stores().vipSaleId, "V1");
}

TEST_F(VipStoreCatalogueTest, TheSalesFlagChoosesTheStoreItsPopupOpens) {
    struct Case {
        const char* what;
        const char* flag;  // the member's JSON, "" for none
        bool opensGemStore;
    };
    // The order matters. The flag starts each fetch as the one before left it, so the reply
    // without the member comes after a true one: it must write false, not just leave the value
    // alone.
    const Case cases[] = {
        {"the gem store", "true", true},
        {"the coin store", "false", false},
        {"a gem store again", "true", true},
        {"no member: the coin store", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json reply = vipSale();
        // Parsing turns the text into a JSON boolean. An empty text starts with its end mark, so
        // the member is left out.
        if (*c.flag) reply["isSalePromoOpensGemStore"] = nlohmann::json::parse(c.flag);
        fetchVip(reply.dump());
        EXPECT_EQ(DailySale::getInstance()->getIsSalePromoOpensGemStore(), c.opensGemStore);
        EXPECT_FALSE(DailySale::getInstance()->getIsSaleDisplayed());
    }
}

TEST_F(VipStoreCatalogueTest, FailedOrOddRepliesChangeNothing) {
    const std::string vipCoins = ids(service()->getVipCoinPacks(), false);
    fetchVip(vipSale().dump(), 503);
    // The log entry holds the body as received, followed by the status.
    EXPECT_TRUE(logged("TaskManager::responseVipCoinStore error - " + vipSale().dump() + ": 503"));
    nlohmann::json spoilt = vipSale();
    spoilt["gempacks"] = "none";
    // One body can't be parsed, the other is valid but says there is no sale; its id X must not be
    // stored either.
    for (const std::string& body : {std::string("not json"), std::string(R"({"issale":false,"saleid":"X"})")}) {
        fetchVip(body);
    }
    EXPECT_EQ(ids(service()->getVipCoinPacks(), false), vipCoins);
    EXPECT_FALSE(service()->isVipCoinStoreLoaded());
    EXPECT_TRUE(app->stores().vipSaleId.empty());
    EXPECT_FALSE(DailySale::getInstance()->getIsSaleDisplayed());

    // A wrongly typed gem list: what came before it stays, the catalogue's own ids are not read.
    fetchVip(spoilt.dump());
    // The app's copy of the sale id was written before the gem list was reached, while the
    // service's copy stays empty. After a good reply both hold V1.
    EXPECT_EQ(app->stores().vipSaleId, "V1");
    EXPECT_TRUE(service()->isVipCoinStoreLoaded());
    EXPECT_TRUE(service()->getVipSaleId().empty());
    EXPECT_TRUE(logged("TaskManager::responseVipCoinStore - Parse Error"));
}

TEST_F(VipStoreCatalogueTest, NoCoinListEmptiesTheVipCoinPacksAndAmazonIsTold) {
    setPlatform("AMAZON");
    nlohmann::json reply = vipSale();
    // Only the coin list is missing. Its absence empties the VIP coin packs instead of keeping the
    // former ones, and the store still counts as loaded.
    reply.erase("coinpacks");
    fetchVip(reply.dump());
    EXPECT_EQ(service()->getVipCoinPacks()->count(), 0u);
    EXPECT_TRUE(service()->isVipCoinStoreLoaded());
    // The notification carries the VIP store's own name, so those waiting for the ordinary store
    // are not told.
    EXPECT_EQ(postCount("FETCHED_VIP_COIN_STORE"), 1u);
    EXPECT_EQ(postCount("FETCHED_COIN_STORE"), 0u);
}

TEST_F(VipStoreCatalogueTest, FailedPopupImageIsDeletedAndForgotten) {
    // A name is set beforehand, so finding it empty later shows that the failed fetch cleared it.
    DailySale::getInstance()->setVipSalePromoImageName("other.png");
    // The server answers with a page of text and status 410. That body must not stay on disk as if
    // it were the picture.
    serveImage("stale.png", "<html>gone</html>", 410);
    nlohmann::json reply = vipSale();
    reply["should_display_sale_promo"] = true;
    reply["saleImage1136"] = image("stale.png");
    fetchVip(reply.dump());
    EXPECT_TRUE(DailySale::getInstance()->getVipSalePromoImageName().empty());
    EXPECT_FALSE(DailySale::getInstance()->getVipSaleBackgroundImageSaved());
    // A negative size means there is no such file; an empty file would give 0 and fail this check.
    EXPECT_LT(qx::FileUtils::getInstance()->getFileSize(inWritable(DailySale::pictureNameForLink(image("stale.png")))),
              0);
    EXPECT_TRUE(logged("VipSaleBackgroundImage not fetched (status 410"));
}

}  // namespace
