// The gifts friends sent, collected in the Christmas home: the two-column list and its rows going one every
// 0.5 s, the ornaments and the gift count, and the coins credited in the same store commit that takes the
// gifts out of "facebook_gifts" (so an app stopped right after the press has both or neither), negative
// coins counting nothing, the coin step's total and report, and the close.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "collections/Collection.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/FacebookGift.h"
#include "events/christmas/ChristmasFBGiftReceiveLayer.h"
#include "events/christmas/ChristmasTools.h"
#include "extensions/ScrollView.h"
#include "labels/LabelBMFont.h"
#include "labels/LabelTTF.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "platform/KeyValueStore.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

using Popup = ChristmasFBGiftReceiveLayer;

// An empty item means a gift of coins alone.
struct Gift {
    std::string request;
    std::string first;
    std::string item;
    long long coins;
};

// The texts are pasted in unescaped, so they must hold no quotes. The last name is the same in
// every gift, which the test of long names relies on to tell the two name labels apart.
std::string giftJson(const Gift& g) {
    return R"({"facebook_receiver_id":"me","facebook_request_id":")" + g.request +
           R"(","facebook_sender_id":"s","facebook_gift_id":"g","first_name":")" + g.first +
           R"(","last_name":"Frost","facebook_picture_url":"","collection_item":")" + g.item + R"(","coins":)" +
           std::to_string(g.coins) + "}";
}

void storeGifts(const std::vector<Gift>& gifts) {
    std::string text = R"({"facebook_gifts":[)";
    // The comma goes before every gift but the first, so an empty list still gives valid JSON.
    for (size_t i = 0; i < gifts.size(); ++i) text += (i ? "," : "") + giftJson(gifts[i]);
    AppSettings::addToFacebookGifts(text + "]}");
}

std::vector<std::string> storedRequests() {
    std::vector<std::string> ids;
    for (qx::Ref* gift : *FacebookManager::getInstance()->getFacebookGiftsArray()) {
        ids.push_back(static_cast<FacebookGift*>(gift)->getRequestId());
    }
    return ids;
}

// Stands in for the home that opens the popup and counts how often it is told of the removal.
class Home : public qx::Node {
public:
    static Home* create() { return qx::createWith(new (std::nothrow) Home()); }
    void onGiftReceiveRemove() { ++removals; }
    int removals = 0;
};

class ChristmasFBGiftReceiveTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        scene = runScene();
        g_sCurrentTheme = "christmas_2014";
        qxtest::installThemePackage(g_sCurrentTheme);
        // Collected ornaments are kept in settings, so they are cleared here for the test to begin
        // with none.
        AppSettings::resetCollection(ChristmasTools::kOrnamentCollectionTag);
        home = Home::create();
        scene->addChild(home);
    }
    void TearDown() override {
        // Null in a test that never opened the popup.
        if (popup) popup->release();
        qxtest::GameTest::TearDown();
    }
    // The home's way in: the stored gifts, shown in a popup at z-order 20.
    Popup* open() {
        popup = Popup::create();
        EXPECT_NE(popup, nullptr);
        // The popup takes itself off its parent when it closes; this reference lets a test still
        // question it afterwards. A test that calls open() again must release the earlier popup
        // first, as the pointer is overwritten.
        popup->retain();
        home->addChild(popup, 20);
        popup->showFacebookGifts(FacebookManager::getInstance()->getFacebookGiftsArray());
        popup->registerRemoveCallback(home, callfunc_selector(Home::onGiftReceiveRemove));
        return popup;
    }
    std::vector<qx::Vec2> rowPositions() const {
        std::vector<qx::Vec2> positions;
        for (qx::Ref* row : *popup->getRows()) positions.push_back(static_cast<qx::Node*>(row)->getPosition());
        return positions;
    }
    // What is on screen, as against getRows(), which holds the rows still waiting. A row leaves
    // getRows() first, so the two differ for a moment: 3 against 2 at 0.1 s.
    size_t rowsInList() const { return popup->getListView()->getContainer()->getChildrenCount(); }

    qx::Scene* scene = nullptr;
    Home* home = nullptr;
    Popup* popup = nullptr;
};

TEST_F(ChristmasFBGiftReceiveTest, TheRowsGoOneEveryHalfSecondAndTheRestCloseUp) {
    storeGifts({{"q1", "Ann", "ChristmasHomeOrnament03", 100}, {"q2", "Bo", "", 250}, {"q3", "Cy", "cup_gold", 1000}});
    open();
    ASSERT_NE(popup->getListView(), nullptr);
    EXPECT_FLOAT_EQ(popup->getListView()->getContentSize().height, 325.f);
    EXPECT_FLOAT_EQ(popup->getListTopOffset(), 150.f);
    // Two columns 380 apart and rows 150 apart, filled from the upper left: the third gift starts
    // the second row at (0, 0), 150 below the top offset.
    EXPECT_EQ(rowPositions(), (std::vector<qx::Vec2>{{0, 150}, {380, 150}, {0, 0}}));
    // Only an ornament of the home's collection shows its picture.
    std::vector<bool> items;
    // The child pointer turns into true or false here. "cup_gold" names an item, but none of this
    // collection, so its row shows no picture.
    for (qx::Ref* row : *popup->getRows()) items.push_back(static_cast<qx::Node*>(row)->getChildByTag(Popup::kItemTag));
    EXPECT_EQ(items, (std::vector<bool>{true, false, false}));

    popup->onCollect();
    // The second press must not start a second run, which would take the rows off too fast for the
    // moments below.
    popup->onCollect();
    struct Moment {
        double at;
        size_t rowsShown;
        std::vector<qx::Vec2> rest;
        bool coinStep;
    };
    // With three gifts the rows are done after 3 * 0.5 = 1.5 s, so the coin step is absent at 1.3
    // s and there at 1.6 s. At 0.3 s the remaining two have moved up into the first row.
    const Moment moments[] = {
        {0.1, 3, {{380, 150}, {0, 0}}, false},
        {0.3, 2, {{0, 150}, {380, 150}}, false},
        {0.8, 1, {{0, 150}}, false},
        {1.3, 0, {}, false},
        {1.6, 0, {}, true},
    };
    double clock = 0.0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        advanceSeconds(m.at - clock);
        clock = m.at;
        EXPECT_EQ(rowsInList(), m.rowsShown);
        EXPECT_EQ(rowPositions(), m.rest);
        EXPECT_EQ(popup->getCoinsPanel()->isVisible(), m.coinStep);
        EXPECT_EQ(popup->getCollectAllButton()->isVisible(), m.coinStep);
        EXPECT_EQ(popup->getWindow()->isVisible(), !m.coinStep);
    }
}

TEST_F(ChristmasFBGiftReceiveTest, TheCoinsComeWithTheGiftsLeavingTheStoreInOneStepAndOnlyOnce) {
    // Request q2 comes twice on purpose: both copies are shown, paid and counted, so a request id
    // is not taken as unique.
    storeGifts({{"q1", "Ann", "ChristmasHomeOrnament03", 100},
                {"q2", "Bo", "", 250},
                {"q2", "Bo", "", 250},
                {"q3", "Cy", "ChristmasHomeOrnament09", 1000}});
    open();
    // A gift that arrives after the popup opened is not shown and stays.
    storeGifts({{"q1", "Ann", "ChristmasHomeOrnament03", 100},
                {"q2", "Bo", "", 250},
                {"q2", "Bo", "", 250},
                {"q3", "Cy", "ChristmasHomeOrnament09", 1000},
                {"q4", "Di", "", 7}});
    const double balance = g_rMyBalance;
    const int giftCount = ChristmasTools::getChristmasGiftCount();
    // No frame is advanced between this press and the checks on balance, store, count and
    // ornaments, so none of these may wait for the rows to go.
    popup->onCollect();
    // Before a single frame: had the app stopped here, the coins are saved and the gifts are gone.
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 1600.0);
    qxtest::expectWalletStored();
    EXPECT_EQ(storedRequests(), (std::vector<std::string>{"q4"})) << "both gifts of request q2 were shown";
    EXPECT_EQ(ChristmasTools::getChristmasGiftCount(), giftCount + 4);
    EXPECT_TRUE(ChristmasTools::getChristmasItems()->wasItemCollected("ChristmasHomeOrnament03"));
    EXPECT_TRUE(ChristmasTools::getChristmasItems()->wasItemCollected("ChristmasHomeOrnament09"));

    // Four gifts take 4 * 0.5 = 2 s to leave before the total is shown.
    advanceSeconds(2.1);
    ASSERT_NE(popup->getTotalLabel(), nullptr);
    EXPECT_EQ(popup->getTotalLabel()->getString(), "1,600");
    EXPECT_TRUE(logged("[eventTag: CHRISMTAS_COLLECT_GIFT]  [parameters: parameters={\"coins\":1600}]"));
    popup->getCollectAllButton()->activate();
    // A second press right after the button's. The credit was made in onCollect(), so neither
    // press may add to the balance.
    popup->onCollectCoins();
    advanceSeconds(6.0);
    EXPECT_EQ(popup->getParent(), nullptr) << "the balance popup's end closes it";
    EXPECT_EQ(home->removals, 1);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 1600.0) << "credited once";
    EXPECT_EQ(ChristmasTools::getChristmasGiftCount(), giftCount + 4);
}

// A negative amount counts as 0 by itself and takes nothing from the others: -500 and 200 give
// 200, not -300.
TEST_F(ChristmasFBGiftReceiveTest, CoinsBelowZeroCountNothing) {
    struct Case {
        const char* name;
        std::vector<long long> coins;
        int64_t total;
        const char* label;
    };
    // Two gifts of INT_MAX add up to 4,294,967,294, more than 32 bits with a sign can hold, so the
    // total has to be summed in 64 bits.
    const Case cases[] = {
        {"the example", {100, 250, 1000}, 1350, "1,350"},
        {"one gift takes coins", {-500, 200}, 200, "200"},
        {"the lowest a gift can hold", {INT_MIN, 0}, 0, "0"},
        {"the highest, twice, past 32 bits", {INT_MAX, INT_MAX}, 2LL * INT_MAX, "4,294,967,294"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Gift> gifts;
        for (size_t i = 0; i < c.coins.size(); ++i) gifts.push_back({"r" + std::to_string(i), "Ann", "", c.coins[i]});
        storeGifts(gifts);
        // The popup of the last case is closed but still held by the fixture; open() would
        // overwrite the pointer and lose that reference.
        if (popup) popup->release();
        open();
        // Read anew for each case, since the coins of the earlier ones stay in the balance.
        const double balance = g_rMyBalance;
        popup->onCollect();
        EXPECT_EQ(popup->getCoinTotal(), c.total);
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + static_cast<double>(c.total));
        // Half a second per gift and a little more, after which the total's label exists.
        advanceSeconds(0.5 * static_cast<double>(c.coins.size()) + 0.1);
        ASSERT_NE(popup->getTotalLabel(), nullptr);
        EXPECT_EQ(popup->getTotalLabel()->getString(), c.label);
        popup->close();
    }
}

TEST_F(ChristmasFBGiftReceiveTest, ALongNameIsCutAndGiftsWithoutItemsStillCount) {
    storeGifts({{"q1", "Abcdefghijklmnopqrstu", "", 5}, {"q2", "Abcdefghijklmnopqrst", "", 5}});
    open();
    std::vector<std::string> firstLines;
    for (qx::Ref* row : *popup->getRows()) {
        for (qx::Node* child : static_cast<qx::Node*>(row)->getChildren()) {
            auto* label = dynamic_cast<qx::LabelTTF*>(child);
            // Each row has a label for the last name too; skipping "Frost" leaves the first names.
            if (label && label->getString() != "Frost") firstLines.push_back(label->getString());
        }
    }
    // The limit is 20 characters with the dots included: 21 letters become 17 and "...", while
    // exactly 20 stay whole.
    EXPECT_EQ(firstLines, (std::vector<std::string>{"Abcdefghijklmnopq...", "Abcdefghijklmnopqrst"}));
    const int giftCount = ChristmasTools::getChristmasGiftCount();
    popup->onCollect();
    // Neither gift has an item, yet both raise the count, so it follows gifts and not ornaments.
    EXPECT_EQ(ChristmasTools::getChristmasGiftCount(), giftCount + 2);
    EXPECT_TRUE(storedRequests().empty());
}

}  // namespace
