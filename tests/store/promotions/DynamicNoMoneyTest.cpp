// The server's out-of-coins offer: its columns per pack, its purchase through the platform store and the
// settlement, its labels and its buttons.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/GameApplication.h"
#include "data/AppSettings.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "store/DynamicNoMoneyLayer.h"
#include "store/NoMoneyOffer.h"
#include "store/NoMoneyPicturesAhead.h"
#include "store/StoreFixture.h"
#include "store/promotions/OfferPopupFixture.h"
#include "tools/Tools.h"

namespace {

using Packs = storetest::NoMoneyPacks;

// Counts the callbacks a screen gets from the popup.
struct Screen : qx::Ref {
    // One counter per callback, so a test can tell which way the popup reported and that it did so
    // just once. Tests create a new Screen for each case, which starts the counts from zero.
    int removed = 0;
    int closed = 0;
    int store = 0;
    void onRemove() { ++removed; }
    void onClosed() { ++closed; }
    void onStore() { ++store; }
};

// The tests give the application an offer, open the popup on it and read the outcome from the
// recorded JNI calls, the application's pending pack index and the balance. Java accepts purchases
// throughout, so a missing call means the popup itself refused.
class DynamicNoMoneyTest : public offertest::OfferPopupFixture {
protected:
    void SetUp() override {
        OfferPopupFixture::SetUp();
        storetest::javaTakesPurchases();
    }
    void TearDown() override {
        // Done before the base fixture goes down, so that no recorded purchase is carried into the
        // next test.
        storetest::forgetPurchases();
        OfferPopupFixture::TearDown();
    }

    // The application's offer as the server's reply leaves it ("coins" written with "%f"), its picture
    // downloaded when picture is set.
    void offer(const Packs& packs, bool dynamicText = false, bool picture = true) {
        storetest::giveNoMoneyOffer(app(), packs, dynamicText, picture ? writablePath() + "nmc.png" : "",
                                    pngBytes(300, 200));
    }

    // The scene owns the popup, so the plain pointer is good until the popup is removed. Null
    // comes back when the creation failed, which is why the callers assert it.
    DynamicNoMoneyLayer* show() {
        DynamicNoMoneyLayer* popup = DynamicNoMoneyLayer::create();
        if (popup) scene->addChild(popup);
        return popup;
    }

    // Counts over the whole record of the test, not since the last tap, so a test with several
    // purchases expects a growing total.
    size_t purchaseCalls() const {
        size_t n = 0;
        for (const qx::JniCall& call : jniCalls()) n += call.methodName == "purchaseItem" ? 1 : 0;
        return n;
    }
    // The latest "purchaseItem" call (no method name when there was none).
    qx::JniCall lastPurchase() const {
        qx::JniCall found;
        for (const qx::JniCall& call : jniCalls()) {
            if (call.methodName == "purchaseItem") found = call;
        }
        return found;
    }
    // Walks the tree depth first, with a label's text before those of its children. The order is
    // the order of the children, so comparing against a list also checks which column each text
    // was added for.
    static std::vector<std::string> labelTexts(const qx::Node* node) {
        std::vector<std::string> texts;
        for (const qx::Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<const qx::LabelBMFont*>(child)) texts.push_back(label->getString());
            for (const std::string& inner : labelTexts(child)) texts.push_back(inner);
        }
        return texts;
    }
};

TEST_F(DynamicNoMoneyTest, ThePictureSplitsIntoOneColumnPerPackUpToThree) {
    // Two packs more than the popup can show, so the case proves that the surplus is cut off and
    // the width is divided by three, not by five.
    const Packs five = {
        {"coinpack5", "150000"}, {"coinpack6", "2"}, {"coinpack7", "3"}, {"coinpack8", "4"}, {"coinpack9", "5"}};
    struct Case {
        const char* name;
        Packs packs;
        int deals;
    };
    const Case cases[] = {
        {"five packs: the first three", five, 3},
        {"one pack: the whole width", {{"coinpack5", "150000"}}, 1},
        {"two packs: halves", {{"coinpack5", "1"}, {"coinpack6", "2"}}, 2},
        {"no packs: the strip and the close only", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        offer(c.packs);
        DynamicNoMoneyLayer* popup = show();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->canPresentYourself());
        EXPECT_TRUE(popup->isVisible());
        ASSERT_EQ(popup->getDealCount(), c.deals);
        // The 300x200 picture is shown at the reference background's size, centred.
        const qx::Sprite* picture = popup->getPicture();
        const qx::Rect shown = picture->getBoundingBox();
        // The size is taken from the reference sprite at run time rather than written as numbers,
        // because it depends on the artwork chosen for the device.
        const qx::Size reference =
            qx::Sprite::create(Tools::imageNameForName("Others/NoMoneyScreen/Bg_06"))->getContentSize();
        EXPECT_FLOAT_EQ(shown.size.width, reference.width);
        EXPECT_FLOAT_EQ(shown.size.height, reference.height);
        // Columns lie side by side from the left edge of the picture: with three packs, column 1
        // starts at one third of the width and column 2 at two thirds. Each is two thirds of the
        // height tall, which leaves room for the store strip at the bottom.
        for (int i = 0; i < c.deals; ++i) {
            const qx::Rect area = popup->getDealArea(i)->getBoundingBox();
            EXPECT_NEAR(area.size.width, shown.size.width / c.deals, 0.01f) << i;
            EXPECT_NEAR(area.getMinX(), shown.getMinX() + i * shown.size.width / c.deals, 0.01f) << i;
            EXPECT_NEAR(area.size.height, shown.size.height * 2.f / 3.f, 0.01f) << i;
        }
        // The index equal to the count is the first one past the end and must give null. With no
        // packs this is index 0.
        EXPECT_EQ(popup->getDealArea(c.deals), nullptr);
        const qx::Rect strip = popup->getStoreArea()->getBoundingBox();
        EXPECT_NEAR(strip.size.width, shown.size.width, 0.01f);
        EXPECT_NEAR(strip.getMinY(), shown.getMinY(), 0.01f);
        popup->removeFromParentAndCleanup(true);
    }
}

TEST_F(DynamicNoMoneyTest, WithoutItsPictureThePopupDoesNotPresentItself) {
    offer({{"coinpack5", "150000"}}, false, false);
    // The popup is still created and merely stays invisible, so a caller has to ask
    // canPresentYourself and cannot rely on a null result.
    DynamicNoMoneyLayer* popup = DynamicNoMoneyLayer::create();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->canPresentYourself()) << "no address: no offer";
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(popup->getDealCount(), 0);
}

TEST_F(DynamicNoMoneyTest, TwoTapsWithinHalfASecondBuyOnceAndTheResultCreditsThePack) {
    // The position in this list is the column and also the pack index: 0 is coinpack4 with 1000
    // coins, 1 is coinpack5 with 150000.
    offer({{"coinpack4", "1000"}, {"coinpack5", "150000"}});
    DynamicNoMoneyLayer* popup = show();
    ASSERT_NE(popup, nullptr);
    qx::RefPtr<Screen> screen(new Screen());
    screen->release();
    popup->setSelectorRemoveNoMoneyLayer(screen.get(), callfunc_selector(Screen::onRemove));
    advanceSeconds(0.2);

    // The first tap buys. The second comes 0.3 s later and is ignored; the third comes 0.6 s after
    // the first and buys again; the fourth follows at once and falls into the new half second, so
    // the total stays at two.
    tapNode(popup->getDealArea(1));
    advanceSeconds(0.3);
    tapNode(popup->getDealArea(1));
    EXPECT_EQ(purchaseCalls(), 1u) << "the second tap came within 0.5 s";
    const qx::JniCall purchase = lastPurchase();
    const qx::JniCall* call = &purchase;
    ASSERT_EQ(call->args.size(), 6u);
    EXPECT_EQ(call->args[0].asString(), "com.kestrova.quorvex.coinpack5");
    EXPECT_EQ(call->args[1].asString(), "NO_MORE_MONEY");
    EXPECT_EQ(call->args[2].asString(), "Dynamic-No-More-Coins");
    EXPECT_EQ(call->args[3].asLong(), 150000);
    EXPECT_EQ(call->args[4].asInt(), 0);
    EXPECT_EQ(call->args[5].asLong(), 0);
    // The index is kept with the application and not in the popup, so the settlement can find the
    // pack when the store's answer arrives.
    EXPECT_EQ(app()->offerPurchase().noMoneyPackIndex, 1);
    EXPECT_EQ(screen->removed, 0) << "the popup waits for the store's answer";

    advanceSeconds(0.3);
    tapNode(popup->getDealArea(0));
    EXPECT_EQ(purchaseCalls(), 2u) << "the columns take taps again after 0.5 s";
    EXPECT_EQ(lastPurchase().args[0].asString(), "com.kestrova.quorvex.coinpack4");
    tapNode(popup->getDealArea(1));
    EXPECT_EQ(purchaseCalls(), 2u);

    const double before = g_rMyBalance;
    // The last accepted tap was on column 0, so the index is set back to 1, the place of
    // coinpack5, to match the product whose result is settled next.
    app()->offerPurchase().noMoneyPackIndex = 1;
    // The amounts in the result are all zero, so the 150000 coins credited can only come from the
    // pack the index points to.
    ASSERT_TRUE(promotions()->resultOfPurchaseOperation("com.kestrova.quorvex.coinpack5", "balance=", "NO_MORE_MONEY",
                                                        0, 0, 0, "nmc-receipt-1"));
    advanceSeconds(0.1);
    EXPECT_EQ(g_rMyBalance, before + 150000);
    // A settled purchase puts the index back to -1, which stands for no pending pack, so a later
    // result cannot credit the same pack through it.
    EXPECT_EQ(app()->offerPurchase().noMoneyPackIndex, -1);
    EXPECT_EQ(screen->removed, 1) << "a successful purchase removes the popup";
}

TEST_F(DynamicNoMoneyTest, APackThatCannotBeBoughtStartsNoPurchase) {
    struct Case {
        const char* name;
        Packs packs;
    };
    // Each case breaks one condition: a tag without a product, coins that are no number, and coins
    // of zero in the "%f" form the server's reply leaves.
    const Case cases[] = {
        {"no product for the tag", {{"silverpack2", "5000"}}},
        {"coins no number", {{"coinpack5", "many"}}},
        {"no coins", {{"coinpack5", "0.000000"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        offer(c.packs);
        DynamicNoMoneyLayer* popup = show();
        ASSERT_NE(popup, nullptr);
        // Set before the calls so that the check after them can tell that a refused purchase left
        // the index alone, instead of marking a pack as pending with no store call behind it.
        app()->offerPurchase().noMoneyPackIndex = -1;
        EXPECT_FALSE(popup->purchaseItemNumber(0));
        // Index 3 is past a list of one pack; the method must check the range before it looks the
        // pack up.
        EXPECT_FALSE(popup->purchaseItemNumber(3)) << "past the list";
        EXPECT_EQ(purchaseCalls(), 0u);
        EXPECT_EQ(app()->offerPurchase().noMoneyPackIndex, -1);
        popup->removeFromParentAndCleanup(true);
    }
}

TEST_F(DynamicNoMoneyTest, PricesAndCoinsAreDrawnOnlyForThePacksThatCame) {
    struct Case {
        const char* name;
        Packs packs;
        bool dynamicText;
        std::vector<std::string> texts;
    };
    // Each column gives three labels in turn: the dollars, the cents and the coins with thousands
    // separators. The price follows the pack tag and not the coins, so coinpack4 reads "$4", "99"
    // in either case that draws labels.
    const Case cases[] = {
        {"three packs",
         {{"coinpack4", "150000"}, {"coinpack3", "2500000"}, {"coinpack5", "1000"}},
         true,
         {"$4", "99", "150,000", "$19", "99", "2,500,000", "$0", "99", "1,000"}},
        {"one pack: one column's labels", {{"coinpack4", "150000"}}, true, {"$4", "99", "150,000"}},
        {"off: the picture alone", {{"coinpack4", "150000"}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        offer(c.packs, c.dynamicText);
        DynamicNoMoneyLayer* popup = show();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(labelTexts(popup->getPicture()), c.texts);
        popup->removeFromParentAndCleanup(true);
    }
}

// Within a few bets of running out the popup that would show has its pictures held, through the game's purge:
// the offer (with its drawn labels' fonts and coin icons, or without) or the plain popup opens without decoding
// any in its frame. Comfortably above, or betting no coins, nothing stays held.
TEST_F(DynamicNoMoneyTest, ThePopupsPicturesAreHeldOnlyWhileTheBalanceRunsLow) {
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    struct Case {
        const char* name;
        bool offerPicture, dynamicText;
        // The pairs go to one and the same object, so the result depends on the steps before. A
        // balance of 10000 with a bet of 100 is 100 bets; raising the bet to 5000 leaves 2, which
        // makes running out likely.
        std::vector<std::pair<double, double>> balanceAndBet;  // followed in turn
        bool held;
    };
    // The cases are written in terms of the two limits, so they move along when the limits change.
    // The "between the two" case uses one bet more than the lower limit and needs the upper limit
    // to lie above that.
    const double likely = NoMoneyPicturesAhead::kBetsLeftWhenLikely;
    const double comfortable = NoMoneyPicturesAhead::kBetsLeftWhenComfortable;
    // Holding starts strictly below the lower limit and ends at the upper one: exactly at the
    // lower limit nothing is taken, and exactly at the upper limit the pictures are let go. In
    // between, what is held stays held, so a balance that swings around one limit does not load
    // and drop pictures at every bet.
    const Case cases[] = {
        {"offer with labels, two bets left", true, true, {{2000.0, 1000.0}}, true},
        {"offer without labels, just under the threshold", true, false, {{likely * 1000.0 - 1.0, 1000.0}}, true},
        {"plain popup, less than a bet left", false, false, {{500.0, 1000.0}}, true},
        {"a raised bet makes it likely", true, true, {{10000.0, 100.0}, {10000.0, 5000.0}}, true},
        {"between the two: kept", true, true, {{2000.0, 1000.0}, {(likely + 1.0) * 1000.0, 1000.0}}, true},
        {"an offer that comes later is asked for too", false, false, {{2000.0, 1000.0}, {1000.0, 1000.0}}, true},
        {"at the threshold: not likely", true, true, {{likely * 1000.0, 1000.0}}, false},
        {"comfortable again: let go", true, true, {{2000.0, 1000.0}, {comfortable * 1000.0, 1000.0}}, false},
        {"no coin bet: let go", false, false, {{500.0, 1000.0}, {500.0, 0.0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This case is recognised by the word "later" in its name; renaming it, or using the word
        // in another name, changes which cases get an offer halfway.
        const bool offerLater = std::string(c.name).find("later") != std::string::npos;
        offer({{"coinpack4", "150000"}, {"coinpack3", "2500000"}, {"coinpack5", "1000"}}, c.dynamicText,
              c.offerPicture);
        // Clears what earlier cases left in the cache, so a picture found below was loaded by this
        // case's steps.
        dropPicturesNoNodeHolds();
        {
            // Lives only as long as this case, so no case starts with the history of the one
            // before.
            NoMoneyPicturesAhead ahead;
            for (size_t i = 0; i < c.balanceAndBet.size(); ++i) {
                // The first step ran with no offer and asked for the plain popup's pictures. The
                // offer arrives before the second step, which must notice it and ask for the
                // offer's pictures as well.
                if (offerLater && i == 1) offer({{"coinpack4", "150000"}}, true, true);
                ahead.follow(c.balanceAndBet[i].first, c.balanceAndBet[i].second);
                handOverDecodes();
            }
            EXPECT_EQ(ahead.isHolding(), c.held);
            // The cache's bound or the game's purge between the asking and the popup.
            dropPicturesNoNodeHolds();
            const std::vector<std::string> pictures = DynamicNoMoneyLayer::pictures();
            ASSERT_FALSE(pictures.empty());
            for (const std::string& picture : pictures) {
                EXPECT_EQ(textures->loadedImage(picture) != nullptr, c.held) << picture;
            }
            if (c.held) {
                // The count of decodes done on the spot is taken before the popup is created and
                // compared after it joined the scene, so pictures needed at either point are
                // covered.
                const uint64_t decodes = textures->decodesInPlace();
                qx::RefPtr<qx::Node> popup(DynamicNoMoneyLayer::createOfferOrPlain(nullptr, nullptr));
                ASSERT_NE(popup.get(), nullptr);
                // Confirms that the right kind of popup was opened; otherwise a plain popup could
                // pass the decode check in place of the offer.
                EXPECT_EQ(dynamic_cast<DynamicNoMoneyLayer*>(popup.get()) != nullptr, c.offerPicture || offerLater);
                scene->addChild(popup.get());
                EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
                popup->removeFromParentAndCleanup(true);
            }
        }
    }
}

TEST_F(DynamicNoMoneyTest, TheButtonsReachTheResponderOrTheRemoveCallback) {
    struct Case {
        const char* name;
        bool responder;
        bool store;  // the store strip, else the close button
        int removed, closed, openedStore;
        bool popupStays;
    };
    // The remove callback is set in every row, but a registered responder comes first, so removed
    // stays 0 there. With a responder or the remove callback the popup leaves its own removal to
    // them; only the store strip without a responder takes the popup off directly.
    const Case cases[] = {
        {"close with a responder", true, false, 0, 1, 0, true},
        {"store with a responder", true, true, 0, 0, 1, true},
        {"close without one: the remove callback", false, false, 1, 0, 0, true},
        {"store off a machine without one: the popup goes", false, true, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        offer({{"coinpack5", "150000"}});
        // In the last case the popup leaves the scene during the tap, and its parent is still
        // asked for afterwards, so the test needs its own reference.
        qx::RefPtr<DynamicNoMoneyLayer> popup(show());
        ASSERT_NE(popup.get(), nullptr);
        qx::RefPtr<Screen> screen(new Screen());
        screen->release();
        popup->setSelectorRemoveNoMoneyLayer(screen.get(), callfunc_selector(Screen::onRemove));
        if (c.responder) {
            popup->registerResponder(screen.get(), callfunc_selector(Screen::onClosed),
                                     callfunc_selector(Screen::onStore));
        }
        advanceSeconds(0.2);
        tapNode(c.store ? popup->getStoreArea() : popup->getExitButton());
        EXPECT_EQ(screen->removed, c.removed);
        EXPECT_EQ(screen->closed, c.closed);
        EXPECT_EQ(screen->store, c.openedStore);
        EXPECT_EQ(popup->getParent() != nullptr, c.popupStays);
        EXPECT_EQ(purchaseCalls(), 0u);
        popup->removeFromParentAndCleanup(true);
    }
}

}  // namespace
