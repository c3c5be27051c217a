// The gift offer: how the reply's gift is read and kept, the popup's frame, its own picture, the two buttons
// that both credit the whole gift once through the wallet, the flights that close it, a gift of levels
// only, the shown flag and the open-popup count given back, and a collected gift not offered again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/ImageParameters.h"
#include "data/ShellGlobals.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/LayerColor.h"
#include "nodes/Scene.h"
#include "sprites/Sprite.h"
#include "store/inbox/GiftPromoData.h"
#include "store/inbox/GiftPromoLayer.h"
#include "store/promotions/OfferPopupFixture.h"
#include "tools/RandomSource.h"

namespace {

// Wraps one offer in a well-formed reply. The text goes in as it stands, so cases about the group
// itself, such as an empty list, write their body by hand.
std::string giftReply(const std::string& offer) {
    return R"({"giftpromos":[)" + offer + "]}";
}

// Adds a one-call way to get a gift on screen and clears the scripted random numbers, which are
// shared by the whole process.
class GiftPromoTest : public offertest::OfferPopupFixture {
protected:
    void TearDown() override {
        // One test scripts the random source to fix the icons' flight times. If the script stayed,
        // later tests would draw from it too.
        RandomSource::clearScriptedSequence();
        OfferPopupFixture::TearDown();
    }

    // The reply's gift, its picture in, shown over the scene by the manager.
    GiftPromoLayer* showGift(const std::string& offer) {
        answer(giftReply(offer));
        // A refused gift leaves the list empty, and back() must not be called on it. The caller
        // gets a null pointer and asserts on it.
        if (promotions()->getGiftPromoLayers().empty()) return nullptr;
        GiftPromoLayer* popup = promotions()->getGiftPromoLayers().back();
        deliver(popup);
        promotions()->dequeuePromotionsUnder(scene, 20);
        // Null also when the manager held the popup back, so a non-null result means the gift is
        // on screen.
        return popup->getParent() == scene ? popup : nullptr;
    }
};

}  // namespace

// A gift must have an id, a picture and at least one amount above 0. Amounts are read from numbers
// or texts, but unlike the connect offer a wrong type, here coins as a list, refuses the whole
// gift.
TEST_F(GiftPromoTest, TheReaderKeepsAGiftThatGivesSomethingReadLeniently) {
    // The amounts have defaults because a refused case is never compared with a record; such cases
    // list only their name, body and false.
    struct Case {
        const char* what;
        std::string body;
        bool kept;
        int64_t coins = 0;
        int gems = 0;
        int64_t blackDiamonds = 0;
        int levels = 0;
        bool oldBorder = false;
    };
    // The fraction case also gives 1 coin: 2.5 gems read as 0, and a gift of nothing would be
    // refused for that reason instead. 4294967296 is 2^32, which would become 0 if cut to 32 bits.
    const std::vector<Case> cases = {
        {"everything",
         giftReply(R"({"promoid":"a","image":"g.png","coins":5,"gems":6,"black_diamonds":7,)"
                   R"("levels":8,"old_border":true})"),
         true, 5, 6, 7, 8, true},
        {"amounts as texts", giftReply(R"({"promoid":"a","image":"g.png","coins":"5000","levels":"2"})"), true, 5000, 0,
         0, 2, false},
        {"a fraction of a gem is no gem", giftReply(R"({"promoid":"a","image":"g.png","gems":2.5,"coins":1})"), true, 1,
         0, 0, 0, false},
        {"levels alone", giftReply(R"({"promoid":"a","image":"g.png","levels":1})"), true, 0, 0, 0, 1, false},
        {"nothing given", giftReply(R"({"promoid":"a","image":"g.png"})"), false},
        {"no id", giftReply(R"({"image":"g.png","coins":5})"), false},
        {"no picture", giftReply(R"({"promoid":"a","coins":5})"), false},
        {"an id of the wrong type", giftReply(R"({"promoid":{},"image":"g.png","coins":5})"), false},
        {"coins of the wrong type", giftReply(R"({"promoid":"a","image":"g.png","coins":[5]})"), false},
        {"negative gems", giftReply(R"({"promoid":"a","image":"g.png","coins":5,"gems":-1})"), false},
        {"levels past 32 bits", giftReply(R"({"promoid":"a","image":"g.png","levels":4294967296})"), false},
        {"an empty group", R"({"giftpromos":[]})", false},
        {"a group that is no list", R"({"giftpromos":{"promoid":"a"}})", false},
        {"an offer that is no object", R"({"giftpromos":["a"]})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        promotions()->resetAllPromotions();
        // A placement other than the default shows that the record takes it from the request.
        answer(c.body, "level_up");
        const auto& held = promotions()->getGiftPromoLayers();
        // Stops the test on a wrong count, since the record is read through back() below.
        ASSERT_EQ(held.size(), c.kept ? 1u : 0u);
        if (!c.kept) continue;
        const GiftPromoData* record = held.back()->getPromoData();
        EXPECT_EQ(record->coins, c.coins);
        EXPECT_EQ(record->gems, c.gems);
        EXPECT_EQ(record->blackDiamonds, c.blackDiamonds);
        EXPECT_EQ(record->levels, c.levels);
        EXPECT_EQ(record->oldBorder, c.oldBorder);
        EXPECT_EQ(record->placement, "level_up");
        // Reading the offer only lists the popup. Its picture counts as loaded once it has been
        // delivered, which this test never does.
        EXPECT_FALSE(held.back()->isImageLoaded());
    }
}

// Runs twice, with the buttons in either order. The first press must credit everything and the
// second nothing, whichever button comes first.
TEST_F(GiftPromoTest, EitherButtonCreditsTheWholeGiftOnceAndTheFirstLandedFlightClosesIt) {
    struct Case {
        const char* promoId;
        int first, second;
    };
    // The two rounds need different ids: a gift collected in this run is not offered again, so
    // with one shared id the second round would get no popup.
    for (const Case& c :
         std::vector<Case>{{"by-close", GiftPromoLayer::kCloseButtonTag, GiftPromoLayer::kCollectButtonTag},
                           {"by-collect", GiftPromoLayer::kCollectButtonTag, GiftPromoLayer::kCloseButtonTag}}) {
        SCOPED_TRACE(c.promoId);
        // Known start values for the sums below: 1000 + 5000 coins, 10 + 7 gems, 10 + 2 levels,
        // and black diamonds left at 20 because the gift has none.
        qxtest::putWallet(1000.0, 10, 20);
        g_nLevel = 10;
        // Every icon flies for 1/5 s: the gems' last (launched at 0.9 s) lands first, at 1.1 s.
        RandomSource::setScriptedSequence({4u});
        // The count, like the posted events, carries over from the first round, so both are
        // compared with their values before the popup.
        const int openBefore = g_nNumOfOpenPopups;
        const size_t addedBefore = postCount(GiftPromoLayer::kGiftAddedEvent);
        GiftPromoLayer* popup = showGift(std::string(R"({"promoid":")") + c.promoId +
                                         R"(","image":"https://cdn/g.png","coins":5000,"gems":7,"levels":2})");
        ASSERT_NE(popup, nullptr);
        qx::RefPtr<GiftPromoLayer> kept(popup);
        EXPECT_EQ(g_nNumOfOpenPopups, openBefore + 1) << "counted from its display";
        EXPECT_TRUE(promotions()->isPromoShown(PromoKind::Gift));

        // Counted just before the press. The icons are added straight to the popup, so the growth
        // equals the coin and gem icons; the levels add none.
        const size_t childrenBefore = popup->getChildrenCount();
        tapNode(popup->getMenu()->getChildByTag(c.first));
        EXPECT_EQ(g_rMyBalance, 6000.0) << "credited before anything flies";
        EXPECT_EQ(g_rMyGems, 17);
        EXPECT_EQ(g_rMyBlackDiamonds, 20);
        EXPECT_EQ(g_nLevel, 12);
        // The level in memory and the stored one must move together.
        EXPECT_EQ(AppSettings::getLevel(), 12);
        qxtest::expectWalletStored();
        EXPECT_EQ(postCount(GiftPromoLayer::kGiftAddedEvent), addedBefore + 1);
        EXPECT_EQ(popup->getChildrenCount(), childrenBefore + GiftPromoLayer::kCoinIcons + GiftPromoLayer::kGemIcons);
        const std::string press = PromoPopupLayer::promoActionParameters(c.promoId, "lobby");
        // The list of reports also holds the other round's press. Matching on this round's id and
        // placement leaves exactly one, each match adding 1 to the sum.
        size_t reported = 0;
        for (const std::string& text : reports("PROMOTION_ACTION_PERFORMED"))
            reported += text.find(press) != std::string::npos;
        EXPECT_EQ(reported, 1u);

        // The popup is still open and its other button still there, so the single credit belongs
        // to the popup and not to each button.
        tapNode(popup->getMenu()->getChildByTag(c.second));
        EXPECT_EQ(g_rMyBalance, 6000.0) << "the second press takes nothing";
        EXPECT_EQ(g_nLevel, 12);

        // At 1.0 s the last gem icon is still in the air: launched at 0.9 s, it lands at 1.1 s.
        // The next 0.2 s reach 1.2 s and pass that moment.
        advanceSeconds(1.0);
        EXPECT_FALSE(popup->isClosing());
        advanceSeconds(0.2);
        EXPECT_TRUE(popup->isClosing()) << "the gems' last icon landed";
        advanceSeconds(0.6);
        EXPECT_EQ(popup->getParent(), nullptr) << "slid away, the coins still flying vanish with it";
        // The coins that never landed are not lost, because the credit was made at the press.
        EXPECT_EQ(g_rMyBalance, 6000.0);
        EXPECT_EQ(g_nNumOfOpenPopups, openBefore);
        EXPECT_FALSE(promotions()->isPromoShown(PromoKind::Gift));
    }
}

// Levels have no icons, and a closing that waited for one to land would never come. The popup
// therefore has to close by itself right after the credit.
TEST_F(GiftPromoTest, AGiftOfLevelsOnlyClosesAfterCrediting) {
    g_nLevel = 10;
    GiftPromoLayer* popup = showGift(R"({"promoid":"lv","image":"https://cdn/g.png","levels":3})");
    ASSERT_NE(popup, nullptr);
    qx::RefPtr<GiftPromoLayer> kept(popup);
    tapNode(popup->getMenu()->getChildByTag(GiftPromoLayer::kCollectButtonTag));
    EXPECT_EQ(g_nLevel, 13);
    EXPECT_EQ(g_rMyBalance, kBalance);
    // Checked without advancing time, so the closing starts within the press itself.
    EXPECT_TRUE(popup->isClosing()) << "no flight would ever close it";
    advanceSeconds(0.6);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_FALSE(promotions()->isPromoShown(PromoKind::Gift));
}

// The manager remembers collected gifts by id while the program runs, so a repeated reply does not
// bring the gift back.
TEST_F(GiftPromoTest, AGiftCollectedInThisRunIsNotOfferedAgain) {
    const std::string offer = R"({"promoid":"once","image":"https://cdn/g.png","coins":50})";
    GiftPromoLayer* popup = showGift(offer);
    ASSERT_NE(popup, nullptr);
    tapNode(popup->getMenu()->getChildByTag(GiftPromoLayer::kCollectButtonTag));
    EXPECT_EQ(g_rMyBalance, kBalance + 50);

    answer(giftReply(offer));
    EXPECT_TRUE(promotions()->getGiftPromoLayers().empty()) << "the same gift again";
    // Same picture and same coins under another id. It is kept, so the id alone decides that a
    // gift is a repeat.
    answer(giftReply(R"({"promoid":"other","image":"https://cdn/g.png","coins":50})"));
    EXPECT_EQ(promotions()->getGiftPromoLayers().size(), 1u);
}

// The collect is marked in the commit that credits it: after a stop the next run's offers (from a server
// that had not heard of the collect) leave the gift out, and its levels are not given twice either.
TEST_F(GiftPromoTest, AGiftCollectedBeforeAStopIsNotOfferedAgainAtTheNextLaunch) {
    g_nLevel = 10;
    const std::string offer = R"({"promoid":"stopped","image":"https://cdn/g.png","coins":50,"levels":2})";
    GiftPromoLayer* popup = showGift(offer);
    ASSERT_NE(popup, nullptr);
    // The popup must outlive both the relaunch and the release of its manager, because its button
    // is pressed again at the end.
    qx::RefPtr<GiftPromoLayer> kept(popup);
    tapNode(popup->getMenu()->getChildByTag(GiftPromoLayer::kCollectButtonTag));
    EXPECT_EQ(g_rMyBalance, kBalance + 50);
    qxtest::relaunchAfterAStop();
    // The wallet is the same after the relaunch, so the credit had been stored before the stop.
    EXPECT_EQ(g_rMyBalance, kBalance + 50);
    EXPECT_EQ(AppSettings::getLevel(), 12) << "the levels in the same commit";
    PromotionsManager::releasePromotionsManager();  // the next run's manager knows nothing of this one
    answer(giftReply(offer));
    EXPECT_TRUE(promotions()->getGiftPromoLayers().empty()) << "the same gift again";
    // The old popup is pressed once more after the relaunch. The gift is already marked as
    // collected, so neither the balance nor the stored wallet may change.
    tapNode(popup->getMenu()->getChildByTag(GiftPromoLayer::kCollectButtonTag));
    EXPECT_EQ(g_rMyBalance, kBalance + 50);
    qxtest::expectWalletStored();
}

// Both addresses end in the file name g.png and differ only in their folder, so a popup that went
// by the file name alone would take the other's picture.
TEST_F(GiftPromoTest, EachPopupTakesOnlyItsOwnPicture) {
    // These popups are never given to the manager, so the RefPtr is what keeps them alive.
    qx::RefPtr<GiftPromoLayer> first(
        GiftPromoLayer::create(GiftPromoData::create("p1", 5, 0, 0, 0, "https://cdn/1/g.png", "lobby", false)));
    qx::RefPtr<GiftPromoLayer> second(
        GiftPromoLayer::create(GiftPromoData::create("p2", 5, 0, 0, 0, "https://cdn/2/g.png", "lobby", false)));
    first->loadPromoImage("https://cdn/1/g.png");
    second->loadPromoImage("https://cdn/2/g.png");

    // The hub's shared gift announcement reaches no popup.
    auto* shared = new ImageParameters(writablePath() + "g.png", 0, "", pngBytes());
    // The announced file is named g.png as well, so a matching name must not be enough for a popup
    // to accept it.
    qx::NotificationCenter::getInstance()->postNotification("giftPromoImage", shared);
    // Gives up the reference that came with new; the notification has been delivered by then.
    shared->release();
    EXPECT_FALSE(first->isImageLoaded());
    EXPECT_FALSE(second->isImageLoaded());

    deliver(first.get());
    EXPECT_TRUE(first->isImageLoaded());
    EXPECT_FALSE(second->isImageLoaded());
    EXPECT_EQ(postCount(GiftPromoLayer::kReadyEvent), 1u);
    // The same picture a second time must not announce the popup as ready again.
    deliver(first.get());
    EXPECT_EQ(postCount(GiftPromoLayer::kReadyEvent), 1u) << "ready once";
}

// The old style puts picture and menu into the visible container; the new style hides the
// container and hangs them on the content node. The popups are built directly, without the
// manager.
TEST_F(GiftPromoTest, TheFrameStyleChoosesWhatShows) {
    for (bool oldBorder : {true, false}) {
        SCOPED_TRACE(oldBorder ? "old style" : "new style");
        qx::RefPtr<GiftPromoLayer> popup(
            GiftPromoLayer::create(GiftPromoData::create("f", 5, 0, 0, 0, "https://cdn/g.png", "lobby", oldBorder)));
        // Width and height differ from each other, so a swapped or shared scale would show in the
        // checks below.
        deliver(popup.get(), "https://cdn/g.png", 80, 60);
        EXPECT_EQ(popup->getContainer()->isVisible(), oldBorder) << "back image and border";
        // The cast gives both branches of the conditional the same pointer type.
        qx::Node* holder = oldBorder ? static_cast<qx::Node*>(popup->getContainer()) : popup->getContentNode();
        EXPECT_EQ(popup->getMenu()->getParent(), holder);
        ASSERT_NE(popup->getPromoPicture(), nullptr);
        EXPECT_EQ(popup->getPromoPicture()->getParent(), holder);
        const qx::Size back = popup->getBackImage()->getContentSize();
        // Each axis has its own scale: the back image's width over 80 and its height over 60. The
        // picture fills the back image even if its proportions change.
        EXPECT_FLOAT_EQ(popup->getPromoPicture()->getScaleX() * 80.f, back.width) << "stretched to the back image";
        EXPECT_FLOAT_EQ(popup->getPromoPicture()->getScaleY() * 60.f, back.height);
    }
}

// The shown flag belongs to the popup on screen. It must survive the end of another popup of the
// kind and must fall when the shown one is removed by any route.
TEST_F(GiftPromoTest, TheShownFlagIsGivenBackHoweverTheShownPopupGoes) {
    GiftPromoLayer* popup = showGift(R"({"promoid":"s","image":"https://cdn/g.png","coins":5})");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(promotions()->isPromoShown(PromoKind::Gift));

    // A listed popup let go (its offer came again 120 s on) does not free the kind while the shown one is up.
    const std::string listed = giftReply(R"({"promoid":"listed","image":"https://cdn/g.png","coins":5})");
    answer(listed);
    // Past the 120 s after which a listed popup gives way to the same offer, so the second reply
    // replaces the first popup instead of being ignored.
    moveCalendar(121.0);
    answer(listed);
    ASSERT_EQ(promotions()->getGiftPromoLayers().size(), 1u);
    EXPECT_TRUE(promotions()->isPromoShown(PromoKind::Gift));
    // With its picture in, the listed gift lacks nothing, so only the gift already on screen can
    // hold it back.
    deliver(promotions()->getGiftPromoLayers().back());
    promotions()->dequeuePromotionsUnder(scene, 20);
    EXPECT_EQ(promotions()->getGiftPromoLayers().size(), 1u) << "one gift on screen at a time";

    // The shown one goes with its screen, without its closing.
    popup->removeFromParentAndCleanup(true);
    // The removed popup is not touched here: no reference was kept, so it may already be gone.
    EXPECT_FALSE(promotions()->isPromoShown(PromoKind::Gift));
}
