// The coin-store catalogue against the local server: the packs, the sale ids and default pack, the order in
// which a wrongly typed member stops the reading, and the sale images (fetched once per file name, only a
// picture is saved, a failed fetch is retried by the next catalogue).

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/AppServerFixture.h"
#include "data/Array.h"
#include "data/BlackDiamondPackSaleData.h"
#include "data/CoinPackSaleData.h"
#include "data/DailySale.h"
#include "data/GemPackSaleData.h"
#include "net/CoinStoreService.h"
#include "net/StoreCatalogueFixture.h"
#include "platform/FileUtils.h"
#include "store/promotions/PromotionsManager.h"

using apptest::AppServerTest;
using qxtest::LocalGameServer;

namespace {

constexpr const char* kCatalogue = "getcoinstore.php";
// The PNG signature followed by filler, enough for the check that a fetched sale image is a
// picture.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "pixels";

// Serves a catalogue reply and runs the store service's fetch on it. The cases then compare three
// places that the reply feeds: the service's pack lists, the application's store state and the
// DailySale singleton, with the image files on disk as a fourth.
class CoinStoreCatalogueTest : public nettest::StoreCatalogueTest {
protected:
    void fetch(const nlohmann::json& reply, int status = 200) { fetchText(reply.dump(), status); }
    // Takes raw text so that bodies which are not JSON can be served too; fetch passes its dumped
    // JSON through here. The cases read the results right after this call, without a wait of their
    // own.
    void fetchText(const std::string& body, int status = 200) {
        ask(
            kCatalogue, body, [] { service()->fetchCoinStore(); }, status);
    }

    std::string image(const std::string& name) const { return g_baseApiUrl + "img/" + name; }
    // The content type says PNG even when the bytes are an error page or the status is 404, so a
    // refusal in these cases cannot come from the header; it has to rest on the status or the
    // bytes.
    void serveImage(const std::string& name, const std::string& bytes, int status = 200) {
        LocalGameServer::Reply reply = LocalGameServer::Reply::json(bytes, status);
        reply.contentType = "image/png";
        server.on("img/" + name, reply);
    }
    // The name a sale picture served as img/<name> is kept under, in the writable folder.
    std::string saved(const std::string& name) const { return DailySale::pictureNameForLink(image(name)); }
    // The kept name may contain a folder, as SalePicturesAreNamedByTheirWholeLink shows, so this
    // is a path below the writable folder and not simply a file in it.
    std::string savedPath(const std::string& name) const {
        return qx::FileUtils::getInstance()->getWritablePath() + saved(name);
    }
    std::string fileAt(const std::string& name) const {
        return qx::FileUtils::getInstance()->getStringFromFile(savedPath(name));
    }
    // A size of 0 counts as existing, so the case with an empty body also proves that no
    // zero-length file is left behind.
    bool fileExists(const std::string& name) const {
        return qx::FileUtils::getInstance()->getFileSize(savedPath(name)) >= 0;
    }

    // A complete valid sale reply, built anew on each call so a case can spoil its own copy. The
    // first pack's 5000000000 coins do not fit in 32 bits. The braces matter: nlohmann::json turns
    // a list of pairs that start with a string into an object, and the extra outer pair makes the
    // one-element array around it.
    static nlohmann::json sale() {
        return {
            {"issale", true},
            {"saleid", "S7"},
            {"coinpacks",
             {{{"coins", 5000000000LL}, {"freecoins", 100}, {"coinpack", "com.kestrova.quorvex.coinpack4"}},
              {{"coins", 10}, {"freecoins", 0}, {"coinpack", "com.kestrova.quorvex.coinpack5"}}}},
            {"gempacks", {{{"gems", 120}, {"gempack", "com.kestrova.quorvex.gempack2"}}}},
            {"blackdiamondpacks", {{{"blackdiamonds", 40}, {"blackdiamondpack", "com.kestrova.quorvex.bd1"}}}},
        };
    }
};

// Writes each id followed by a semicolon, so one comparison covers count, order and content; a
// pack with an empty id shows as a bare semicolon. The cast is unchecked, so the list must hold
// coin pack records.
std::string coinIds(qx::Array* packs) {
    std::string ids;
    for (size_t i = 0; i < packs->count(); ++i)
        ids += static_cast<CoinPackSaleData*>(packs->objectAtIndex(i))->getProductId() + ";";
    return ids;
}

// The same form as coinIds, for a list that must hold gem pack records.
std::string gemIds(qx::Array* packs) {
    std::string ids;
    for (size_t i = 0; i < packs->count(); ++i)
        ids += static_cast<GemPackSaleData*>(packs->objectAtIndex(i))->getProductId() + ";";
    return ids;
}

// Needs no fixture, since the functions are static and work on their arguments alone.
TEST(StoreNames, FileNameFromAddressAndPromotionPackTags) {
    // The name is what follows the last slash. Text without a slash gives no name, so "sale.png"
    // yields an empty string while "/a" yields "a".
    const std::vector<std::pair<std::string, std::string>> files = {
        {"http://cdn/x/sale.png", "sale.png"}, {"http://cdn/x/", ""}, {"sale.png", ""}, {"", ""}, {"/a", "a"}};
    for (const auto& c : files) EXPECT_EQ(TaskManager::getFileNameFromURL(c.first), c.second) << c.first;
    // A tag has to match a known pack exactly. gempack15 is known and gempack16 is not, and a
    // leading zero as in coinpack03 or a trailing letter as in coinpack3x is refused with an empty
    // id instead of being read as pack 3.
    const std::vector<std::pair<std::string, std::string>> tags = {{"coinpack3", "com.kestrova.quorvex.coinpack3"},
                                                                   {"coinpack26", "com.kestrova.quorvex.coinpack26"},
                                                                   {"gempack15", "com.kestrova.quorvex.gempack15"},
                                                                   {"gempack16", ""},
                                                                   {"coinpack0", ""},
                                                                   {"coinpack03", ""},
                                                                   {"coinpack", ""},
                                                                   {"coinpack3x", ""},
                                                                   {"", ""}};
    for (const auto& c : tags) EXPECT_EQ(PromotionsManager::getConsumableIdByPromoTag(c.first), c.second) << c.first;
    // The results are not the digits of the id: gempack5 gives 4 and coinpack2 gives 1. coinpack1
    // and coinpack6 both give 0, so a caller cannot tell those two apart by this number.
    EXPECT_EQ(TaskManager::getNumberOfPurchaseItem("com.kestrova.quorvex.gempack5"), 4);
    EXPECT_EQ(TaskManager::getNumberOfPurchaseItem("com.kestrova.quorvex.coinpack2"), 1);
    EXPECT_EQ(TaskManager::getNumberOfPurchaseItem("com.kestrova.quorvex.coinpack1"), 0);
    EXPECT_EQ(TaskManager::getNumberOfPurchaseItem("com.kestrova.quorvex.coinpack6"), 0);
}

TEST_F(CoinStoreCatalogueTest, SaleReplyFillsTheCatalogue) {
    // The request carries the total bet as a rounded whole number: 1234.6 goes out as "1235",
    // where cutting off the fraction would send "1234".
    g_rSumTotalBet = 1234.6f;
    nlohmann::json reply = sale();
    reply["isSalePromoOpensGemStore"] = true;
    // Named by its short tag here; the service hands it back as the full product id.
    reply["defaultpack"] = "coinpack3";
    fetch(reply);
    const LocalGameServer::Request request = server.requestsTo(kCatalogue).at(0);
    EXPECT_EQ(request.field("score"), "1235");
    EXPECT_EQ(request.field("openid"), "device-1");
    EXPECT_EQ(request.field("level"), "12");

    EXPECT_TRUE(service()->isCoinStoreLoaded());
    // The normal and the VIP catalogue keep separate flags and sale ids, and this reply must leave
    // the VIP side alone.
    EXPECT_FALSE(service()->isVipCoinStoreLoaded());
    EXPECT_EQ(coinIds(service()->getCoinPacks()), "com.kestrova.quorvex.coinpack4;com.kestrova.quorvex.coinpack5;");
    auto* first = static_cast<CoinPackSaleData*>(service()->getCoinPacks()->objectAtIndex(0));
    // Would come out wrong if the coins passed through a 32-bit integer anywhere on the way.
    EXPECT_EQ(first->getCoins(), 5000000000LL);
    EXPECT_EQ(first->getFreeCoins(), 100);
    // The reply names no currency, so this is the value a record has without one.
    EXPECT_EQ(first->getCurrencyTag(), "USD");
    EXPECT_EQ(gemIds(service()->getGemPacks()), "com.kestrova.quorvex.gempack2;");
    // Fatal, because the next check takes the first element.
    ASSERT_EQ(service()->getBlackDiamondPacks()->count(), 1u);
    EXPECT_EQ(
        static_cast<BlackDiamondPackSaleData*>(service()->getBlackDiamondPacks()->objectAtIndex(0))->getBlackDiamonds(),
        40);
    EXPECT_EQ(service()->getSaleId(), "S7");
    EXPECT_EQ(app->stores().saleId, "S7");
    EXPECT_TRUE(app->stores().vipSaleId.empty());
    EXPECT_EQ(service()->getDefaultPackId(), "com.kestrova.quorvex.coinpack3");
    EXPECT_TRUE(DailySale::getInstance()->getIsSalePromoOpensGemStore());
    // The reply lacks should_display_sale_promo, and a missing flag means no popup.
    EXPECT_FALSE(DailySale::getInstance()->getIsSaleDisplayed());
    EXPECT_TRUE(logged("responseCoinStore - ended"));

    // A numeric sale id is the application's as text; the catalogue's must be a string.
    reply["saleid"] = 42;
    reply["defaultpack"] = nullptr;
    fetch(reply);
    // The application's id is stored before the reading stops, so the two copies now differ: "42"
    // here, while the service still holds "S7" from the first reply.
    EXPECT_EQ(app->stores().saleId, "42");
    EXPECT_EQ(service()->getSaleId(), "S7");
    EXPECT_TRUE(logged("TaskManager::responseCoinStore - Parse Error"));
}

// Covers replies that must leave the built-in packs on sale: no sale, a missing flag, a bad
// status, text that is not JSON, JSON that is not an object, and an empty body.
TEST_F(CoinStoreCatalogueTest, RepliesThatChangeNothing) {
    // Remembered from the service instead of written out, so the case holds whatever packs are
    // built in.
    const std::string defaults = coinIds(service()->getCoinPacks());
    const std::string defaultGems = gemIds(service()->getGemPacks());
    nlohmann::json notSale = sale();
    notSale["issale"] = false;
    nlohmann::json noFlag = sale();
    noFlag.erase("issale");
    struct Case {
        std::string body;
        int status;
    };
    // The reply with status 500 is a fully valid sale, so the status alone is what refuses it.
    const std::vector<Case> cases = {{notSale.dump(), 200},      {noFlag.dump(), 200}, {sale().dump(), 500},
                                     {"<html>busy</html>", 200}, {"[1,2]", 200},       {"", 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        fetchText(c.body, c.status);
        EXPECT_EQ(coinIds(service()->getCoinPacks()), defaults);
        EXPECT_EQ(gemIds(service()->getGemPacks()), defaultGems);
        // Checked in each round on the same service, so a reply that did get through would also
        // show in the rounds after it.
        EXPECT_FALSE(service()->isCoinStoreLoaded());
        EXPECT_TRUE(app->stores().saleId.empty());
    }
    EXPECT_EQ(postCount("FETCHED_COIN_STORE"), 0u);

    // On this platform a reply without a sale still announces the catalogue, while the same body
    // posted nothing before the switch.
    setPlatform("AMAZON");
    fetch(notSale);
    EXPECT_EQ(postCount("FETCHED_COIN_STORE"), 1u);
    ASSERT_EQ(posted().back().name, "FETCHED_COIN_STORE");
}

// The lists do not share one rule. A missing coin list empties the coin packs, but a missing gem
// list or a null black diamond list leaves what was there.
TEST_F(CoinStoreCatalogueTest, PackListRules) {
    const std::string defaultGems = gemIds(service()->getGemPacks());
    nlohmann::json reply = sale();
    reply.erase("coinpacks");
    reply.erase("gempacks");
    fetch(reply);
    EXPECT_EQ(service()->getCoinPacks()->count(), 0u) << "no coin list empties the coin packs";
    EXPECT_TRUE(service()->isCoinStoreLoaded());
    EXPECT_EQ(gemIds(service()->getGemPacks()), defaultGems) << "no gem list keeps the gem packs";

    reply = sale();
    // The first gem pack of the reply stays valid. Since the default ids remain afterwards, the
    // list is taken whole or not at all.
    reply["gempacks"].push_back({{"gems", 5}, {"gempack", ""}});
    reply["blackdiamondpacks"] = nullptr;
    fetch(reply);
    EXPECT_EQ(gemIds(service()->getGemPacks()), defaultGems) << "an empty product id keeps the whole list";
    // The one pack here was loaded by the first reply of this case.
    EXPECT_EQ(service()->getBlackDiamondPacks()->count(), 1u) << "a null list keeps the packs";
    EXPECT_EQ(service()->getCoinPacks()->count(), 2u);

    // A pack that would sell nothing or overflow the credit refuses the whole coin list: the packs on sale stay.
    const std::vector<std::pair<int64_t, int64_t>> refused = {
        {0, 10}, {-5, 10}, {100, -1}, {std::numeric_limits<int64_t>::max(), 1}};
    for (const auto& [coins, freeCoins] : refused) {
        SCOPED_TRACE(std::to_string(coins) + " + " + std::to_string(freeCoins));
        // Back to the built-in packs first, since the previous fetch put two packs on sale and the
        // count below would otherwise be measured on those.
        service()->resetToDefaults();
        const unsigned int builtIn = service()->getCoinPacks()->count();
        reply = sale();
        // Spoils the second pack and leaves the first valid, so the refusal has to cover the good
        // pack too.
        reply["coinpacks"][1]["coins"] = coins;
        reply["coinpacks"][1]["freecoins"] = freeCoins;
        fetch(reply);
        EXPECT_EQ(service()->getCoinPacks()->count(), builtIn);
        // A refused amount still ends with the catalogue loaded, unlike a member of the wrong type
        // in the coin list, which stops the reading before that point.
        EXPECT_TRUE(service()->isCoinStoreLoaded());
    }
    EXPECT_TRUE(logged("TaskManager::loadCoinPacks - "));
}

// The server names a pack by its tag or by its product id in full; a tag of no store product still makes a
// record, which no purchase matches and which has no price.
TEST_F(CoinStoreCatalogueTest, PacksAreNamedByTagOrProductId) {
    nlohmann::json reply = sale();
    // One pack by tag, one by full product id, and one whose tag matches no product.
    reply["coinpacks"] = {{{"coins", 1000}, {"freecoins", 0}, {"coinpack", "coinpack3"}},
                          {{"coins", 2000}, {"freecoins", 5}, {"coinpack", "com.kestrova.quorvex.coinpack4"}},
                          {{"coins", 3000}, {"freecoins", 0}, {"coinpack", "coinpack40"}}};
    // GEMPACK9 differs from a known tag by its case and is not matched. It makes a record with an
    // empty id and the list is still accepted, whereas an empty text sent as the product id
    // refuses the whole list, as PackListRules shows.
    reply["gempacks"] = {{{"gems", 40}, {"gempack", "gempack14"}}, {{"gems", 9}, {"gempack", "GEMPACK9"}}};
    reply["defaultpack"] = "com.kestrova.quorvex.coinpack4";
    fetch(reply);
    // The second of the two final semicolons is the third pack, whose id is empty.
    EXPECT_EQ(coinIds(service()->getCoinPacks()), "com.kestrova.quorvex.coinpack3;com.kestrova.quorvex.coinpack4;;");
    EXPECT_EQ(gemIds(service()->getGemPacks()), "com.kestrova.quorvex.gempack14;;");
    EXPECT_EQ(service()->getDefaultPackId(), "com.kestrova.quorvex.coinpack4");
    // Asks with the empty id of the unmatched pack: no price is an empty text, not an error.
    EXPECT_EQ(CoinStoreService::getPriceForCoinPack(
                  static_cast<CoinPackSaleData*>(service()->getCoinPacks()->objectAtIndex(2))->getProductId()),
              "");
}

// Shows the reading order by what survives a fault: first the sale id and the sale image, then the
// coin packs, then the gem packs and the default pack. Nothing already taken over is undone.
TEST_F(CoinStoreCatalogueTest, WrongTypeStopsTheReadingWhereItStands) {
    serveImage("c1.png", kPng);
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> spoil;
        bool coinPacksRead;
    };
    // The flag tells whether the fault lies behind the coin packs. With text in place of the
    // second pack's coins, the first pack is valid but the list still does not take effect; with a
    // bad gem count, both coin packs are already in.
    const std::vector<Case> cases = {
        {"coins as text", [](nlohmann::json& r) { r["coinpacks"][1]["coins"] = "10"; }, false},
        {"coins with a fraction", [](nlohmann::json& r) { r["coinpacks"][0]["coins"] = 1.5; }, false},
        {"missing product id", [](nlohmann::json& r) { r["coinpacks"][0].erase("coinpack"); }, false},
        {"element not an object", [](nlohmann::json& r) { r["coinpacks"][1] = 3; }, false},
        {"list not an array",
         [](nlohmann::json& r) {
             // nlohmann::json reads this single pair as an object, not as an array.
             r["coinpacks"] = {{"coins", 1}};
         },
         false},
        {"gems beyond 32 bits", [](nlohmann::json& r) { r["gempacks"][0]["gems"] = 5000000000LL; }, true},
        {"default pack a number", [](nlohmann::json& r) { r["defaultpack"] = 3; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The service, the application state and DailySale all outlive a round; each is cleared so
        // that a value checked below must come from this round's reply.
        service()->resetToDefaults();
        app->stores().saleId.clear();
        app->stores().coinStoreImageReady = false;
        DailySale::getInstance()->reset();
        nlohmann::json reply = sale();
        reply["coinsStoreSaleImage"] = image("c1.png");
        c.spoil(reply);
        fetch(reply);
        // What comes before the faulty member stays handled.
        EXPECT_EQ(app->stores().saleId, "S7");
        EXPECT_EQ(DailySale::getInstance()->getCoinStoreSaleImageName(), saved("c1.png"));
        // From the second round on the picture is already on disk, and the flag has to come up
        // again for that stored file.
        EXPECT_TRUE(app->stores().coinStoreImageReady);
        EXPECT_EQ(service()->isCoinStoreLoaded(), c.coinPacksRead);
        // Works because the built-in list does not have two packs, so a count of two can only come
        // from the reply.
        EXPECT_EQ(service()->getCoinPacks()->count() == 2u, c.coinPacksRead);
        // Empty in each case, since every fault stands before the default pack or in it.
        EXPECT_TRUE(service()->getDefaultPackId().empty());
    }
    // Asked once after the loop, so it shows that at least one of the rounds logged the error.
    EXPECT_TRUE(logged("TaskManager::responseCoinStore - Parse Error"));
}

TEST_F(CoinStoreCatalogueTest, SaleImagesAreFetchedOncePerFileName) {
    serveImage("coins.png", kPng);
    // Begins with the first bytes of a JPEG file; both picture formats have to be accepted.
    serveImage("gems.jpg", std::string("\xFF\xD8\xFF\xE0jpeg", 8));
    serveImage("bd.png", kPng);
    serveImage("promo.png", kPng);
    nlohmann::json reply = sale();
    reply["coinsStoreSaleImage"] = image("coins.png");
    reply["gemStoreSaleImage"] = image("gems.jpg");
    reply["blackDiamondStoreSaleImage"] = image("bd.png");
    // Sent without should_display_sale_promo at first, so that this image alone is expected to
    // stay unfetched.
    reply["saleImage1136"] = image("promo.png");
    fetch(reply);
    EXPECT_EQ(fileAt("coins.png"), kPng);
    EXPECT_TRUE(fileExists("gems.jpg"));
    EXPECT_TRUE(fileExists("bd.png"));
    EXPECT_FALSE(fileExists("promo.png")) << "the popup image only when the sale popup is on";
    EXPECT_TRUE(app->stores().coinStoreImageReady);
    EXPECT_TRUE(app->stores().gemStoreImageReady);
    EXPECT_TRUE(app->stores().blackDiamondStoreImageReady);
    // The popup image has its own flag in DailySale, apart from the ready flags of the stores.
    EXPECT_FALSE(DailySale::getInstance()->getSaleBackgroundImageSaved());
    EXPECT_FALSE(app->stores().vipCoinStoreImageReady);

    // The same catalogue again with the popup switched on: the store images keep their names and
    // only the popup image is new.
    reply["should_display_sale_promo"] = true;
    fetch(reply);
    // The first fetch did download this file, so the 0 stands for the requests since then.
    EXPECT_EQ(server.requestCount("img/coins.png"), 0u) << "same name: not fetched again";
    EXPECT_EQ(server.requestCount("img/promo.png"), 1u);
    EXPECT_TRUE(DailySale::getInstance()->getSaleBackgroundImageSaved());
    EXPECT_EQ(DailySale::getInstance()->getSalePromoImageName(), saved("promo.png"));

    // A new address whose file is already there is ready without a fetch.
    qx::FileUtils::getInstance()->createDirectory(savedPath("kept.png").substr(0, savedPath("kept.png").rfind('/')));
    // Written by hand before the catalogue names it, so a ready flag can only come from finding
    // the file.
    qx::FileUtils::getInstance()->writeStringToFile(kPng, savedPath("kept.png"));
    reply["coinsStoreSaleImage"] = image("kept.png");
    fetch(reply);
    EXPECT_EQ(server.requestCount("img/kept.png"), 0u);
    EXPECT_EQ(DailySale::getInstance()->getCoinStoreSaleImageName(), saved("kept.png"));
    EXPECT_TRUE(app->stores().coinStoreImageReady);

    // No file name, an empty text or a name that leaves the folder: the image stays as it was.
    for (const std::string& address : {std::string(), image(""), g_baseApiUrl + "img/.."}) {
        SCOPED_TRACE(address);
        // Of the three addresses the first is empty, the second ends in "img/" and so has no last
        // part, and the third ends in "..", which would point out of the folder. The ready flag
        // must also stay up, because the kept image is still usable.
        reply["coinsStoreSaleImage"] = address;
        reply["blackDiamondStoreSaleImage"] = "";
        fetch(reply);
        EXPECT_EQ(DailySale::getInstance()->getCoinStoreSaleImageName(), saved("kept.png"));
        EXPECT_TRUE(app->stores().coinStoreImageReady);
        EXPECT_EQ(DailySale::getInstance()->getBlackDiamondsStoreSaleImageName(), saved("bd.png"));
        EXPECT_TRUE(app->stores().blackDiamondStoreImageReady);
    }
}

// The stored name comes from the full address, not from its last part, which keeps server-chosen
// names away from other files in the writable folder.
TEST_F(CoinStoreCatalogueTest, SalePicturesAreNamedByTheirWholeLink) {
    // A link named like a file of the player's data leaves that file alone; two links with the same last
    // part are two files.
    qx::FileUtils* files = qx::FileUtils::getInstance();
    // Lies directly in the writable folder, where a picture stored under its bare last part would
    // overwrite it.
    const std::string playerFile = files->getWritablePath() + "player.dat";
    files->writeStringToFile("wallet", playerFile);
    serveImage("player.dat", kPng);
    serveImage("a/sale.png", kPng);
    // Other bytes than a/sale.png, so a mix-up of the two files would show in their contents.
    serveImage("b/sale.png", std::string("\xFF\xD8\xFF\xE0jpeg", 8));
    nlohmann::json reply = sale();
    reply["should_display_sale_promo"] = true;
    reply["saleImage1136"] = image("player.dat");
    reply["coinsStoreSaleImage"] = image("a/sale.png");
    reply["gemStoreSaleImage"] = image("b/sale.png");
    fetch(reply);
    EXPECT_EQ(files->getStringFromFile(playerFile), "wallet");
    EXPECT_EQ(fileAt("player.dat"), kPng);
    // rfind with position 0 tests for a prefix: the name must start with the folder.
    EXPECT_EQ(saved("player.dat").rfind("promoImages/", 0), 0u);
    EXPECT_TRUE(DailySale::getInstance()->isSaleBackgroundImageSaved());
    EXPECT_NE(saved("a/sale.png"), saved("b/sale.png"));
    EXPECT_EQ(fileAt("a/sale.png"), kPng);
    // The first three bytes are enough to tell the JPEG from the PNG.
    EXPECT_EQ(fileAt("b/sale.png").substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_TRUE(app->stores().coinStoreImageReady);
    EXPECT_TRUE(app->stores().gemStoreImageReady);
}

// Runs each failure twice over, for the popup image and for a store image, because the two report
// success through different flags.
TEST_F(CoinStoreCatalogueTest, FailedImageIsNotSavedAndIsFetchedAgain) {
    struct Case {
        const char* what;
        std::string bytes;
        int status;
    };
    // One case fails by status, one by content under a good status, and one has no bytes at all.
    const std::vector<Case> cases = {{"not found", "<html>404</html>", 404},
                                     {"error page with 200", "<html>maintenance</html>", 200},
                                     {"empty", "", 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        serveImage("popup.png", c.bytes, c.status);
        serveImage("gem.png", c.bytes, c.status);
        nlohmann::json reply = sale();
        reply["should_display_sale_promo"] = true;
        reply["saleImage1136"] = image("popup.png");
        reply["gemStoreSaleImage"] = image("gem.png");
        fetch(reply);
        EXPECT_FALSE(fileExists("popup.png"));
        EXPECT_FALSE(fileExists("gem.png"));
        EXPECT_FALSE(DailySale::getInstance()->getSaleBackgroundImageSaved());
        EXPECT_FALSE(app->stores().gemStoreImageReady);
        // The names must be empty again. An image whose name is unchanged is not fetched a second
        // time, so a name kept after a failure would block the retry below.
        EXPECT_TRUE(DailySale::getInstance()->getSalePromoImageName().empty());
        EXPECT_TRUE(DailySale::getInstance()->getGemStoreSaleImageName().empty());

        // The next catalogue tries again.
        serveImage("popup.png", kPng);
        serveImage("gem.png", kPng);
        fetch(reply);
        EXPECT_EQ(fileAt("popup.png"), kPng);
        EXPECT_TRUE(DailySale::getInstance()->getSaleBackgroundImageSaved());
        EXPECT_TRUE(app->stores().gemStoreImageReady);
        // With the files left on disk, the next round would find its images ready without a fetch
        // and the failure would never be seen.
        qx::FileUtils::getInstance()->removeFile(savedPath("popup.png"));
        qx::FileUtils::getInstance()->removeFile(savedPath("gem.png"));
        // Clears the remembered names as well, for the same reason as the files.
        DailySale::getInstance()->reset();
        app->stores().gemStoreImageReady = false;
    }
}

// Makes two catalogues overlap: the second replaces the image while the first one's download is
// still waiting for its answer.
TEST_F(CoinStoreCatalogueTest, ALateAnswerForAReplacedImageChangesNothing) {
    LocalGameServer::Reply slowFailure = LocalGameServer::Reply::json("<html>busy</html>", 503);
    // Holds back the failure for 200 ms, long enough for the second catalogue to be asked for in
    // between.
    slowFailure.delayMs = 200;
    server.on("img/old.png", slowFailure);
    serveImage("new.png", kPng);
    nlohmann::json reply = sale();
    reply["coinsStoreSaleImage"] = image("old.png");
    // Sets the reply and starts the fetch directly instead of through the fetch helper, so that
    // the case can step in before the old image is answered.
    server.on(kCatalogue, LocalGameServer::Reply::json(reply.dump()));
    service()->fetchCoinStore();
    // The old download must really be under way before the catalogue changes, or there would be no
    // late answer to test.
    ASSERT_TRUE(advanceUntil([&] { return server.requestCount("img/old.png") == 1u; }));
    reply["coinsStoreSaleImage"] = image("new.png");
    server.on(kCatalogue, LocalGameServer::Reply::json(reply.dump()));
    service()->fetchCoinStore();
    // Runs on until the outstanding work is done, the late failure included.
    settle();
    // A failed fetch clears the image's name and leaves it not ready, so the late 503 must be
    // matched to the old image and not applied to the new one.
    EXPECT_EQ(DailySale::getInstance()->getCoinStoreSaleImageName(), saved("new.png"));
    EXPECT_TRUE(app->stores().coinStoreImageReady);
    EXPECT_FALSE(fileExists("old.png"));
}

}  // namespace
