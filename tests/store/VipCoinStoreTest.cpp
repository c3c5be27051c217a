// The VIP coin store as the player uses it: it sells the catalogue's VIP packs for their coins and extra
// coins, writes prices as dollars and a small cents label, lays its rows and labels out at its own pitch,
// and closes without "STORE_CLOSED"; Instance() names only the store loaded now, and a purchase reports the
// source its store recorded.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/Array.h"
#include "data/CoinPackSaleData.h"
#include "data/DailySale.h"
#include "data/PurchaseLedger.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "net/CoinStoreService.h"
#include "net/TaskManager.h"
#include "renderer/Image.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "store/StoreFixture.h"
#include "store/VipCoinStoreLayer.h"

namespace {

using Store = VipCoinStoreLayer;
using storetest::Responder;

// Adds the VIP catalogue to the store fixture. A test sets the packs or keeps the built-in ones,
// opens the store, presses its buttons through direct calls and reads the result from the labels,
// the recorded Java calls and the log.
class VipCoinStoreTest : public storetest::StoreTest {
protected:
    // The extra coins come on top of the coins: a pack of 1,000,000 with 400,000 extra is sold as
    // 1,400,000.
    struct Pack {
        std::string productId;
        int64_t coins;
        int64_t extra;
    };
    // Replaces the whole VIP list, and position in the list decides the row. It is called before
    // open(), and an empty list hands over an empty array, not null. The fixture puts the built-in
    // packs back around each test.
    static void setVipPacks(const std::vector<Pack>& packs) {
        qx::Array* list = qx::Array::create();
        for (const Pack& pack : packs) {
            list->addObject(CoinPackSaleData::coinPackWithIdentifier(pack.productId, pack.coins, pack.extra, "USD"));
        }
        CoinStoreService::sharedCoinStoreService()->setVipCoinPacks(list);
    }
    // Hides the base class's template of the same name, so a test that wants another kind of store
    // has to write StoreTest::open with the class, as the layout test does.
    Store* open(Responder* responder = nullptr) { return StoreTest::open<Store>(responder); }

    // Asks for the report a finished VIP purchase of this item would send and gives back its
    // source. A missing report fails the test but does not stop it; the source is then whatever
    // the report started with.
    static std::string reportedSource(const std::string& itemId) {
        PurchaseReport report;
        EXPECT_TRUE(TaskManager::purchaseReportOf(itemId, 1, Store::kVipSaleType, "", "p", report));
        return report.purchaseSource;
    }
};

TEST_F(VipCoinStoreTest, SellsTheVipPackForItsCoinsAndExtraCoins) {
    // The ordinary list and default pack are not the VIP store's.
    CoinStoreService* catalogue = CoinStoreService::sharedCoinStoreService();
    // Five packs of other amounts and another default pack, so that a mix-up would show: taking
    // the ordinary default would select row 0 in place of row 2.
    catalogue->setCoinPacks(coinPacks({5, 6, 7, 8, 9}));
    catalogue->setDefaultPackId("com.kestrova.quorvex.coinpack1");
    catalogue->setVipDefaultPackId("com.kestrova.quorvex.coinpack3");
    setVipPacks({{"com.kestrova.quorvex.coinpack1", 100, 0},
                 {"com.kestrova.quorvex.coinpack2", 200, 0},
                 {"com.kestrova.quorvex.coinpack3", 1000000, 400000}});
    javaTakesPurchases();
    Store* store = open();
    EXPECT_EQ(store->getSelectedRow(), 2);
    // The columns are coins, extra coins and their sum.
    EXPECT_EQ(store->getAmountLabel(2, 0)->getString(), "1,000,000");
    EXPECT_EQ(store->getAmountLabel(2, 1)->getString(), "400,000");
    EXPECT_EQ(store->getAmountLabel(2, 2)->getString(), "1,400,000");
    store->setOpenedFromSource("lobby_vip_button");

    // Two quick presses start one purchase.
    store->onBuy(store->getBuyButton());
    store->onBuy(store->getBuyButton());
    // The call to the Java half is looked for half a second after the press, not straight away.
    advanceSeconds(0.5);
    EXPECT_EQ(purchases(), (std::vector<storetest::PurchaseCall>{{"com.kestrova.quorvex.coinpack3", "VIP_COIN_STORE",
                                                                  "lobby_vip_button", 1400000, 0, 0}}));
    EXPECT_TRUE(store->isBuying());

    // The offer on sale is recorded before the call, with the store's purchase source.
    PurchaseOffer offer;
    ASSERT_TRUE(PurchaseLedger::findOffer("com.kestrova.quorvex.coinpack3", "VIP_COIN_STORE", offer));
    EXPECT_EQ(offer.coins, 1400000);
    // The two sources differ on purpose: the recorded offer carries the store's own "COIN_STORE",
    // while the report made for the VIP sale type says "VIP_COIN_STORE".
    EXPECT_EQ(offer.purchaseSource, "COIN_STORE");
    EXPECT_EQ(reportedSource("com.kestrova.quorvex.coinpack3"), "VIP_COIN_STORE");

    // A purchase that ends frees the buy button.
    qx::NotificationCenter::getInstance()->postNotification(Store::kCompletedEvent, qx::String::create("coins,5"));
    EXPECT_FALSE(store->isBuying());
    store->onBuy(nullptr);
    advanceSeconds(0.5);
    // The record is not cleared between purchases, so the first call is counted here too.
    EXPECT_EQ(purchaseCalls().size(), 2u);
    store->onClose();
}

TEST_F(VipCoinStoreTest, APurchaseTheJavaHalfCannotTakeLeavesTheBuyingStateAndShortListsHideRows) {
    setVipPacks({{"com.kestrova.quorvex.coinpack1", 100, 10}, {"com.kestrova.quorvex.coinpack2", 200, 20}});
    Store* store = open();
    EXPECT_FALSE(logged("cannot be sold"));
    // Two packs fill rows 0 and 1. The rows after them are hidden and disabled and have no price
    // label, so code that reads a price label must allow for null.
    for (int row = 0; row < Store::kRows; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(store->getRow(row)->isVisible(), row < 2);
        EXPECT_EQ(store->getRow(row)->isEnabled(), row < 2);
        EXPECT_EQ(store->getPriceLabel(row) != nullptr, row < 2);
    }
    store->onBuy(nullptr);
    advanceSeconds(0.5);
    ASSERT_EQ(purchaseCalls().size(), 1u);
    EXPECT_FALSE(purchaseCalls()[0].found);
    EXPECT_FALSE(store->isBuying());
    EXPECT_TRUE(logged("---JNI METHOD NOT FOUND---"));
    store->onBuy(nullptr);
    advanceSeconds(0.5);
    EXPECT_EQ(purchaseCalls().size(), 2u);
    store->onClose();

    // With no pack at all nothing is offered to the Java half.
    setVipPacks({});
    // The Java half could take a purchase now, so the unchanged count of 2 means that the store
    // made no call, not that the call failed.
    javaTakesPurchases();
    store = open();
    store->onBuy(nullptr);
    advanceSeconds(0.5);
    EXPECT_EQ(purchaseCalls().size(), 2u);
    EXPECT_FALSE(store->isBuying());
    store->onClose();
}

// A pack is sold when its coins are above zero, its extra coins are not negative and the sum fits
// in 64 bits. The third pack is one too many for that, the fourth adds up to exactly the maximum,
// and the last shows that one coin without extras is enough.
TEST_F(VipCoinStoreTest, APackOfAmountsTheStoreCannotSellIsHidden) {
    const int64_t most = std::numeric_limits<int64_t>::max();
    setVipPacks({{"com.kestrova.quorvex.coinpack1", 0, 5},
                 {"com.kestrova.quorvex.coinpack2", 100, -1},
                 {"com.kestrova.quorvex.coinpack3", most, 1},
                 {"com.kestrova.quorvex.coinpack4", most - 1, 1},
                 {"com.kestrova.quorvex.coinpack5", 1, 0}});
    // Names the pack whose sum overflows, to see what is selected when the default cannot be sold.
    CoinStoreService::sharedCoinStoreService()->setVipDefaultPackId("com.kestrova.quorvex.coinpack3");
    javaTakesPurchases();
    Store* store = open();
    for (int row = 0; row < Store::kRows; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(store->getRow(row)->isVisible(), row >= 3);
        EXPECT_EQ(store->getPriceLabel(row) != nullptr, row >= 3);
    }
    EXPECT_TRUE(logged("row 2: the catalogue's pack cannot be sold"));
    // The default pack is not on sale: row 0 is selected, and nothing is bought from it.
    EXPECT_EQ(store->getSelectedRow(), 0);
    // Row 0 is selected but hidden, since its pack has no coins. The buy must check the pack and
    // not only that a row is selected.
    store->onBuy(nullptr);
    advanceSeconds(0.5);
    EXPECT_TRUE(purchaseCalls().empty());
    // The tapped row itself is passed in, and the store works out the pack from it. The purchase
    // must then carry the largest amount unchanged.
    store->onCoinPack(store->getRow(3));
    store->onBuy(nullptr);
    advanceSeconds(0.5);
    ASSERT_EQ(purchases().size(), 1u);
    EXPECT_EQ(purchases()[0].coins, most);
    store->onClose();
}

TEST_F(VipCoinStoreTest, PricesSplitAtThePointIntoDollarsAndASmallCentsLabel) {
    // coinpack3 costs 19.99 and coinpack5 0.99; an id without a fixed price has a price without a point.
    setVipPacks({{"com.kestrova.quorvex.coinpack3", 1, 0},
                 {"com.kestrova.quorvex.coinpack5", 1, 0},
                 {"com.kestrova.quorvex.vip_lounge_pack", 1, 0}});
    // The point divides the price: 19.99 becomes "$19" in the large label and "99" in the small
    // one. Without a point there is nothing for the second label, so getCentsLabel() gives null
    // for that row.
    Store* store = open();
    EXPECT_EQ(store->getPriceLabel(0)->getString(), "$19");
    ASSERT_NE(store->getCentsLabel(0), nullptr);
    EXPECT_EQ(store->getCentsLabel(0)->getString(), "99");
    EXPECT_FLOAT_EQ(store->getCentsLabel(0)->getScale(), 0.7f);
    EXPECT_GT(store->getCentsLabel(0)->getPositionX(), store->getPriceLabel(0)->getPositionX());
    EXPECT_EQ(store->getPriceLabel(1)->getString(), "$0");
    EXPECT_EQ(store->getCentsLabel(1)->getString(), "99");
    EXPECT_EQ(store->getPriceLabel(2)->getString(), "$");
    EXPECT_EQ(store->getCentsLabel(2), nullptr);
    store->onClose();

    struct Case {
        std::string text;
        std::vector<std::string> pieces;
    };
    // A text with n points gives n + 1 pieces, and empty ones are kept: "1.2.3" gives three, "$4."
    // ends with an empty piece and ".5" begins with one. The separator itself is dropped.
    for (const Case& c : std::vector<Case>{{"$19.99", {"$19", "99"}},
                                           {"$20", {"$20"}},
                                           {"", {""}},
                                           {"$4.", {"$4", ""}},
                                           {".5", {"", "5"}},
                                           {"1.2.3", {"1", "2", "3"}}}) {
        SCOPED_TRACE(c.text);
        // The pieces are appended to what the list holds.
        std::vector<std::string> pieces{"kept"};
        Store::split(pieces, c.text, '.');
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(pieces, expected);
    }
}

// Off high-res the cents label has the same half scale as the others. The two factors are not
// multiplied, which would give 0.35.
TEST_F(VipCoinStoreTest, LabelsAreDrawnAtHalfScaleOffHighRes) {
    struct Case {
        bool highRes;
        float labelScale;
        float centsScale;
    };
    for (const Case& c : std::vector<Case>{{true, 1.f, 0.7f}, {false, 0.5f, 0.5f}}) {
        SCOPED_TRACE(c.highRes);
        // Set before the store is built. The built-in packs are used here, and each row needs a
        // price with a point, because the cents labels are read without a null check.
        app()->launch().highResolutionAssets = c.highRes;
        Store* store = open();
        for (int row = 0; row < Store::kRows; ++row) {
            SCOPED_TRACE(row);
            for (int column = 0; column < 3; ++column) {
                EXPECT_FLOAT_EQ(store->getAmountLabel(row, column)->getScale(), c.labelScale);
            }
            EXPECT_FLOAT_EQ(store->getPriceLabel(row)->getScale(), c.labelScale);
            EXPECT_FLOAT_EQ(store->getCentsLabel(row)->getScale(), c.centsScale);
        }
        store->onClose();
    }
}

// Rows and labels use different steps. Over two rows the rows move 2 x 75 = 150 pixels but the
// labels 2 x 37 x 2 = 148, so a label sits one pixel higher on its row with each row down.
// Changing one step to match the other breaks these numbers.
TEST_F(VipCoinStoreTest, RowsStepByTheirPitchWhileLabelsStepBy37Units) {
    Store* store = open();
    // 37.5 layout units of 2 design pixels: 75 pixels a row.
    EXPECT_FLOAT_EQ(store->getRowPitch(), 75.f);
    EXPECT_FLOAT_EQ(store->getRow(0)->getPositionY() - store->getRow(2)->getPositionY(), 150.f);
    // The select box's home is one pitch above the position of row 0. The same offset holds
    // further down: with row 3 selected the box is 225 below its home, while the row itself is 300
    // below it.
    EXPECT_FLOAT_EQ(store->getRow(0)->getPositionY(), store->getSelectBoxHome().y - 75.f);
    EXPECT_FLOAT_EQ(store->getRow(0)->getContentSize().width, 860.f);
    for (int column = 0; column < 3; ++column) {
        EXPECT_FLOAT_EQ(
            store->getAmountLabel(0, column)->getPositionY() - store->getAmountLabel(2, column)->getPositionY(), 148.f);
    }
    EXPECT_FLOAT_EQ(store->getPriceLabel(0)->getPositionY() - store->getPriceLabel(2)->getPositionY(), 148.f);

    // A tap on row 3 moves the select box three pitches down, heard since the store is open.
    const size_t soundsBefore = selectSounds();
    store->onCoinPack(store->getRow(3));
    // The box is given time to finish its move before its position is read.
    advanceSeconds(0.2);
    EXPECT_EQ(selectSounds(), soundsBefore + 1);
    EXPECT_EQ(store->getSelectedRow(), 3);
    EXPECT_FLOAT_EQ(store->getSelectBox()->getPositionY(), store->getSelectBoxHome().y - 225.f);
    EXPECT_TRUE(logged("User selected coin pack 3"));
    store->onClose();
}

TEST_F(VipCoinStoreTest, BothCoinStoresLayTheirScreenInsideTheWindowWithEachRowsLabelsOnIt) {
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    const auto inside = [&window](const qx::Node* node) {
        const qx::Rect box = node->getBoundingBox();
        return box.getMinX() >= 0.f && box.getMinY() >= 0.f && box.getMaxX() <= window.width &&
               box.getMaxY() <= window.height;
    };
    for (bool vip : {false, true}) {
        SCOPED_TRACE(vip ? "VIP coin store" : "coin store");
        // Both branches are brought to the shared base class, so one set of checks serves the two
        // stores. The plain store is opened through the base fixture because open() here makes
        // only VIP stores.
        SimpleCoinStoreLayer* store =
            vip ? static_cast<SimpleCoinStoreLayer*>(open()) : StoreTest::open<SimpleCoinStoreLayer>();
        for (const qx::Node* node : std::vector<const qx::Node*>{store->getSelectBox(), store->getExitButton(),
                                                                 store->getBuyButton(), store->getGemTab()}) {
            EXPECT_TRUE(inside(node));
        }
        for (int row = 0; row < Store::kRows; ++row) {
            SCOPED_TRACE(row);
            const qx::Rect rowBox = store->getRow(row)->getBoundingBox();
            EXPECT_TRUE(inside(store->getRow(row)));
            // Y grows upwards, so this says that the bottom edge of each row lies above the top
            // edge of the buy button.
            EXPECT_GT(rowBox.getMinY(), store->getBuyButton()->getBoundingBox().getMaxY());
            for (const qx::Node* label : std::vector<const qx::Node*>{
                     store->getAmountLabel(row, 0), store->getAmountLabel(row, 1), store->getAmountLabel(row, 2),
                     store->getPriceLabel(row), store->getCentsLabel(row)}) {
                const qx::Rect box = label->getBoundingBox();
                // The left and right ends are tested at the label's middle height. A label may
                // therefore be taller than its row, but it may not stick out sideways or have its
                // middle off the row.
                EXPECT_TRUE(rowBox.containsPoint(qx::Vec2(box.getMinX(), box.getMidY())));
                EXPECT_TRUE(rowBox.containsPoint(qx::Vec2(box.getMaxX(), box.getMidY())));
            }
        }
        store->onClose();
    }
}

// What happened to the purchase decides the placement asked for at the close: none, cancelled or
// completed. The responder hears of each close through its callback, but the closed event must
// never be posted.
TEST_F(VipCoinStoreTest, OpeningIsAnnouncedAndClosingIsNot) {
    struct Case {
        const char* name;
        const char* event;  // posted before the close, or none
        const char* placement;
        const char* line;
    };
    for (const Case& c : std::vector<Case>{
             {"nothing bought", nullptr, "store_close_without_buying", "VipCoinStoreLayer::STORE_CLOSE_WITHOUT_BUYING"},
             {"cancelled", Store::kCancelledEvent, "store_close_cancelled_buy",
              "VipCoinStoreLayer::STORE_CLOSE_CANCELLED_BUY"},
             {"bought", Store::kCompletedEvent, "purchase_success", "vipCoinStore - user closed store"}}) {
        SCOPED_TRACE(c.name);
        Responder* responder = new Responder();
        std::vector<std::string> posts;
        qx::NotificationCenter* center = qx::NotificationCenter::getInstance();
        // The observers write to a list that lives for one pass of the loop, so they have to be
        // removed before the pass ends.
        center->addObserver(responder, Store::kOpenedEvent, [&posts](qx::Ref*) { posts.push_back("opened"); });
        center->addObserver(responder, Store::kClosedEvent, [&posts](qx::Ref*) { posts.push_back("closed"); });
        Store* store = open(responder);
        advance();
        EXPECT_TRUE(GameApplication::actionNode->stores().storeOpen);
        // The log keeps the lines of earlier rows and tests, so the new line is counted as a
        // difference.
        const size_t linesBefore = logCount(c.line);
        if (c.event) center->postNotification(c.event, qx::String::create("coins,5"));
        store->onClose();
        EXPECT_EQ(placement(), c.placement);
        EXPECT_EQ(logCount(c.line), linesBefore + 1);
        EXPECT_EQ(responder->calls, std::vector<std::string>{"closed:false"});
        EXPECT_EQ(posts, std::vector<std::string>{"opened"});
        EXPECT_FALSE(GameApplication::actionNode->stores().storeOpen);
        center->removeAllObservers(responder);
        // Gives up the reference from new. It comes last because the observers are registered on
        // this object and its calls are read above.
        responder->release();
    }
}

// The saved picture is used only when it is marked ready and can be loaded. Not ready, the file is
// ignored though it exists; ready but missing, the plain background stays and the failure is
// logged once.
TEST_F(VipCoinStoreTest, TheDailySalesSavedBackgroundReplacesThePlainOneOnceReady) {
    // Four bytes for each of the 40 x 20 pixels, as the image is read as RGBA.
    std::vector<uint8_t> rgba(40 * 20 * 4, 180);
    qx::Image* image = qx::Image::create();
    ASSERT_TRUE(image->initWithRawData(rgba.data(), 40, 20));
    ASSERT_TRUE(image->saveToFile(writablePath() + "vip_sale.png"));
    struct Case {
        bool ready;
        const char* file;
        const char* texture;  // a part of the background's texture name
        bool notOk;
    };
    for (const Case& c : std::vector<Case>{{false, "vip_sale.png", "bg_coin_vip_vip_lounge", false},
                                           {true, "vip_sale.png", "vip_sale.png", false},
                                           {true, "gone.png", "bg_coin_vip_vip_lounge", true}}) {
        SCOPED_TRACE(c.file + std::string(c.ready ? " ready" : ""));
        // The flag and the file name are both set before the store opens, and the background is
        // checked as soon as open() returns.
        app()->stores().vipCoinStoreImageReady = c.ready;
        DailySale::getInstance()->setVipCoinStoreSaleImageName(c.file);
        const size_t notOkBefore = logCount("result NOT OK");
        Store* store = open();
        ASSERT_NE(store->getBackground()->getTexture(), nullptr);
        EXPECT_NE(store->getBackground()->getTexture()->getName().find(c.texture), std::string::npos)
            << store->getBackground()->getTexture()->getName();
        EXPECT_EQ(logCount("result NOT OK"), notOkBefore + (c.notOk ? 1 : 0));
        store->onClose();
    }
    // The name is kept in a shared object that outlives this test, so it is cleared for the ones
    // that follow.
    DailySale::getInstance()->setVipCoinStoreSaleImageName("");
}

// Without the VIP catalogue the gem tab shows an alert and leaves the store open, as the responder
// hears nothing. Once that catalogue is loaded the same press closes the store as switching and
// then asks for the gem store, in that order.
TEST_F(VipCoinStoreTest, TheGemTabWaitsForTheVipCatalogue) {
    Responder* responder = new Responder();
    Store* store = open(responder);
    CoinStoreService::sharedCoinStoreService()->setCoinStoreLoaded(true);
    store->onGem();
    EXPECT_TRUE(responder->calls.empty()) << "the ordinary catalogue does not open the VIP gem store";
    const std::vector<qx::JniCall> alerts = javaCalls("displayMessage");
    ASSERT_EQ(alerts.size(), 1u);
    // The Java half takes the title first.
    EXPECT_EQ(alerts[0].args.at(0).asString(), "Not Connected");
    EXPECT_EQ(alerts[0].args.at(1).asString(), "Please connect to the internet to access the VIP gem store");

    CoinStoreService::sharedCoinStoreService()->setVipCoinStoreLoaded(true);
    store->onGem();
    EXPECT_EQ(responder->calls, (std::vector<std::string>{"closed:true", "gems"}));
    responder->release();
}

// Closing the store ends its time as the instance, not its destruction, and what it recorded for a
// purchase must outlast it, because the purchase can finish later.
TEST_F(VipCoinStoreTest, InstanceIsOnlyTheStoreLoadedNow) {
    EXPECT_EQ(Store::Instance(), nullptr) << "asking builds no store";
    javaTakesPurchases();
    Store* store = open();
    EXPECT_EQ(Store::Instance(), store);
    store->onBuy(nullptr);
    advanceSeconds(0.5);
    // The extra reference keeps the store alive through onClose(), so the null instance that
    // follows can only come from the closing.
    store->retain();
    store->onClose();
    EXPECT_EQ(Store::Instance(), nullptr) << "closed, though not yet gone";
    store->release();
    advance();
    EXPECT_EQ(Store::Instance(), nullptr);
    // The purchase it started still reports the source it recorded.
    EXPECT_EQ(reportedSource("com.kestrova.quorvex.coinpack1"), "VIP_COIN_STORE");

    Store* next = open();
    EXPECT_EQ(Store::Instance(), next);
    // A new store starts from its own purchase source; the one reported for the earlier purchase
    // is not carried over.
    EXPECT_EQ(next->getPurchaseSource(), "COIN_STORE");
    next->onClose();
}

}  // namespace
