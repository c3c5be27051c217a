// The conversion offer: its reply group read into a record and a popup (known currencies only, amounts above 0,
// a popup only while the player holds what it asks), the amounts drawn on the picture, the prompt, the deal in
// one wallet step that runs once and never takes the wallet below zero, and the manager holding a loaded offer
// the player cannot afford.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "nodes/Layer.h"
#include "nodes/LayerColor.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "store/inbox/ConversionPromoData.h"
#include "store/promotions/ConversionPromoLayer.h"
#include "store/promotions/OfferPopupFixture.h"
#include "support/ScreenPictures.h"
#include "tools/BalanceTool.h"

namespace {

// The offer most tests use: 10 diamonds for 50000 coins. Later checks rest on these numbers, such
// as a wallet of 10 that just covers it, one of 9 that does not, and the label text 50,000.
const std::string kDiamondsForCoins =
    R"({"from_currency":"diamonds","from_amount":10,"to_currency":"coins","to_amount":50000,)"
    R"("url":"https://cdn/c/bd.png","promoid":"conv1"})";

// The helpers follow an offer's life: answer makes the popup, loadedOffer also brings its picture
// in, and shownPopup lets the manager put it on the scene. A test enters at the stage it needs.
class ConversionPromoTest : public offertest::OfferPopupFixture {
protected:
    void SetUp() override {
        OfferPopupFixture::SetUp();
        // The lobby's own layer, first on the scene: the balance panel goes there.
        screen = qx::Layer::create();
        // The base set-up has to run first, since the scene this layer joins comes from it.
        scene->addChild(screen, 0);
    }

    // The reply handled; its popup is made once its frame is decoded on the workers.
    void answer(const std::string& body, const std::string& placement = "lobby") {
        // This hides the base method of the same name, which stops before the decoded pictures are
        // handed over. Tests that look at the moment in between call the base version by its full
        // name.
        OfferPopupFixture::answer(body, placement);
        handOverDecodes();
    }
    // Counts the offers that wait in the manager. A popup put on display leaves this list, so the
    // count drops to 0 once it shows.
    static size_t held() { return promotions()->getConversionPromoLayers().size(); }
    // The record of the newest waiting offer, or null when none waits.
    static ConversionPromoData* heldRecord() {
        const auto& list = promotions()->getConversionPromoLayers();
        return list.empty() ? nullptr : list.back()->getPromoData();
    }
    static std::string reply(const std::string& offer) { return R"({"conversionpromos":[)" + offer + "]}"; }

    // The offer held with its picture in.
    ConversionPromoLayer* loadedOffer(const std::string& offer = kDiamondsForCoins) {
        answer(reply(offer));
        EXPECT_EQ(held(), 1u);
        // An ASSERT macro cannot be used in a function that returns a value, so the failure is
        // recorded above and null is returned for the caller to assert on.
        if (held() != 1u) return nullptr;
        ConversionPromoLayer* popup = promotions()->getConversionPromoLayers().back();
        deliver(popup);
        return popup;
    }
    ConversionPromoLayer* shownPopup(const std::string& offer = kDiamondsForCoins) {
        ConversionPromoLayer* popup = loadedOffer(offer);
        if (!popup) return nullptr;
        // The manager decides whether the popup may show, so this works only while the wallet
        // covers the offer. The last test uses the same call to see it held back.
        promotions()->dequeuePromotionsUnder(scene, 17);
        EXPECT_EQ(popup->getParent(), scene);
        return popup;
    }
    // Looks by type among the direct children of the lobby's layer; null means no panel is up.
    BalanceTool* balancePanel() const {
        for (qx::Node* child : screen->getChildren()) {
            if (auto* tool = dynamic_cast<BalanceTool*>(child)) return tool;
        }
        return nullptr;
    }

    qx::Layer* screen = nullptr;
};

}  // namespace

TEST_F(ConversionPromoTest, AnOfferIsKeptWithKnownCurrenciesAmountsAboveZeroAndWhatItAsksHeld) {
    struct Case {
        const char* what;
        std::string offer;
        bool kept;
        int64_t fromAmount;
    };
    // Names must match exactly: Coins with a capital and black_diamonds are both refused. Amounts
    // may be numbers or texts, so "20" reads as 20, while 99999999999999999999 is above the 64-bit
    // limit of 9223372036854775807 and refuses the offer rather than being cut down. The amount
    // column matters only for kept offers.
    const std::vector<Case> cases = {
        {"black diamonds for coins", kDiamondsForCoins, true, 10},
        {"amounts as texts",
         R"({"from_currency":"gems","from_amount":"20","to_currency":"coins","to_amount":"900",)"
         R"("url":"https://cdn/c/g.png","promoid":"c2"})",
         true, 20},
        {"coins for gems",
         R"({"from_currency":"coins","from_amount":1000,"to_currency":"gems","to_amount":5,)"
         R"("url":"https://cdn/c/c.png","promoid":"c3","old_border":true})",
         true, 1000},
        {"a currency outside the three",
         R"({"from_currency":"rubies","from_amount":10,"to_currency":"coins",)"
         R"("to_amount":50000,"url":"https://cdn/c/r.png","promoid":"c4"})",
         false, 0},
        {"black diamonds under their store name",
         R"({"from_currency":"black_diamonds","from_amount":10,)"
         R"("to_currency":"coins","to_amount":50000,)"
         R"("url":"https://cdn/c/b.png","promoid":"c5"})",
         false, 0},
        {"a received currency outside the three",
         R"({"from_currency":"diamonds","from_amount":10,)"
         R"("to_currency":"Coins","to_amount":50000,)"
         R"("url":"https://cdn/c/d.png","promoid":"c6"})",
         false, 0},
        {"a negative amount received",
         R"({"from_currency":"diamonds","from_amount":10,"to_currency":"coins",)"
         R"("to_amount":-50000,"url":"https://cdn/c/e.png","promoid":"c7"})",
         false, 0},
        {"a negative amount given up",
         R"({"from_currency":"diamonds","from_amount":"-10","to_currency":"coins",)"
         R"("to_amount":50000,"url":"https://cdn/c/f.png","promoid":"c8"})",
         false, 0},
        {"nothing given up",
         R"({"from_currency":"diamonds","from_amount":0,"to_currency":"coins",)"
         R"("to_amount":50000,"url":"https://cdn/c/g.png","promoid":"c9"})",
         false, 0},
        {"an amount past 64 bits",
         R"({"from_currency":"diamonds","from_amount":1,"to_currency":"coins",)"
         R"("to_amount":"99999999999999999999","url":"https://cdn/c/h.png","promoid":"c10"})",
         false, 0},
        {"no picture",
         R"({"from_currency":"diamonds","from_amount":1,"to_currency":"coins","to_amount":5,)"
         R"("image":"https://cdn/c/i.png","promoid":"c11"})",
         false, 0},
        {"no id",
         R"({"from_currency":"diamonds","from_amount":1,"to_currency":"coins","to_amount":5,)"
         R"("url":"https://cdn/c/j.png"})",
         false, 0},
        {"more than the player holds",
         R"({"from_currency":"diamonds","from_amount":101,"to_currency":"coins",)"
         R"("to_amount":5,"url":"https://cdn/c/k.png","promoid":"c12"})",
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the manager first, so the count below belongs to this case alone.
        promotions()->resetAllPromotions();
        // A placement other than the helper's default, so finding it in the record shows that it
        // was carried over from the reply.
        answer(reply(c.offer), "level_up");
        // Asserted because heldRecord would be null below if a kept offer were missing.
        ASSERT_EQ(held(), c.kept ? 1u : 0u);
        if (!c.kept) continue;
        EXPECT_EQ(heldRecord()->fromAmount, c.fromAmount);
        EXPECT_EQ(heldRecord()->placement, "level_up");
    }
    // The factory is called directly, with no reply in between: the checks belong to the record
    // too, not only to the code that reads replies.
    EXPECT_EQ(ConversionPromoData::createWithCurrency("rubies", 1, "coins", 1, "x", "u", "p", false), nullptr)
        << "the record itself refuses a currency it cannot move";
    // Zero received, which the table does not cover; its received amounts go wrong only by being
    // negative or too large.
    EXPECT_EQ(ConversionPromoData::createWithCurrency("gems", 1, "coins", 0, "x", "u", "p", false), nullptr);
}

TEST_F(ConversionPromoTest, ThePopupIsMadeOnceItsOwnFrameIsDecodedOnTheWorkers) {
    // A frame left in the cache by an earlier test would need no decoding, and the count below
    // would then prove nothing.
    qx::TextureCache::getInstance()->removeUnusedTextures();
    const uint64_t inPlace = qx::TextureCache::getInstance()->decodesInPlace();
    // The base version handles the reply but does not hand over the decoded frame, so the popup
    // must not exist yet.
    OfferPopupFixture::answer(reply(kDiamondsForCoins));
    EXPECT_EQ(held(), 0u) << "not in the reply's frame";
    handOverDecodes();
    ASSERT_EQ(held(), 1u);
    EXPECT_EQ(qx::TextureCache::getInstance()->decodesInPlace(), inPlace);
    // The same offer again meanwhile is held once.
    OfferPopupFixture::answer(reply(kDiamondsForCoins));
    OfferPopupFixture::answer(reply(kDiamondsForCoins));
    handOverDecodes();
    EXPECT_EQ(held(), 1u);
}

TEST_F(ConversionPromoTest, TheCurrencyIconsAndAmountsComeWithThePictureDecodedOnTheWorkers) {
    answer(reply(kDiamondsForCoins));
    ASSERT_EQ(held(), 1u);
    // Read after the popup was made, so only decodes caused by the picture's arrival can change
    // it.
    const uint64_t inPlace = qx::TextureCache::getInstance()->decodesInPlace();
    deliver(promotions()->getConversionPromoLayers().back());
    // The label exists only once the amounts have been built, so the equal count below is not
    // simply a sign that nothing happened.
    ASSERT_NE(promotions()->getConversionPromoLayers().back()->getFromLabel(), nullptr);
    EXPECT_EQ(qx::TextureCache::getInstance()->decodesInPlace(), inPlace);
}

TEST_F(ConversionPromoTest, ACoinBalanceCountsItsWholeCoinsOnly) {
    struct Case {
        double balance;
        int64_t counted;
        bool offered;
    };
    // 99.9 counts as 99, so an offer asking 100 stays away. Rounding up to 100 would offer a deal
    // the coins cannot cover.
    for (const Case& c : std::vector<Case>{{99.9, 99, false}, {100.0, 100, true}, {0.0, 0, false}}) {
        SCOPED_TRACE(c.balance);
        // Only the coins change from case to case; the other two currencies keep the fixture's
        // amounts for the checks after the loop.
        qxtest::putWallet(c.balance, kGems, kBlackDiamonds);
        EXPECT_EQ(ConversionPromoLayer::getBalanceForCurrency("coins"), c.counted);
        promotions()->resetAllPromotions();
        answer(reply(R"({"from_currency":"coins","from_amount":100,"to_currency":"gems","to_amount":1,)"
                     R"("url":"https://cdn/c/x.png","promoid":"coins100"})"));
        EXPECT_EQ(held(), c.offered ? 1u : 0u);
    }
    // The offer's word diamonds reads the black diamond balance, while the name black_diamonds is
    // unknown here and counts as 0.
    EXPECT_EQ(ConversionPromoLayer::getBalanceForCurrency("gems"), kGems);
    EXPECT_EQ(ConversionPromoLayer::getBalanceForCurrency("diamonds"), kBlackDiamonds);
    EXPECT_EQ(ConversionPromoLayer::getBalanceForCurrency("black_diamonds"), 0);
}

TEST_F(ConversionPromoTest, ThePictureCarriesBothAmountsAndTheOpeningIsReported) {
    ConversionPromoLayer* popup = loadedOffer();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isImageLoaded());
    EXPECT_TRUE(promotions()->isPromoReady(PromoKind::Conversion));
    ASSERT_NE(popup->getFromLabel(), nullptr);
    ASSERT_NE(popup->getToLabel(), nullptr);
    EXPECT_EQ(popup->getFromLabel()->getString(), "10");
    // The label groups the digits, 50,000, while the report below carries the plain 50000.
    EXPECT_EQ(popup->getToLabel()->getString(), "50,000");
    // The amounts are children of the picture, so they move and scale with it.
    EXPECT_EQ(popup->getFromLabel()->getParent(), popup->getPromoPicture());
    EXPECT_EQ(logCount("[eventTag: BDCONVERSION_OPENED]"), 1u) << "when the picture arrives, before it shows";
    EXPECT_TRUE(logged(R"("amountbefore":"10")"));
    EXPECT_TRUE(logged(R"("collect_amount":"50000")"));
}

TEST_F(ConversionPromoTest, AcceptingMovesBothCurrenciesInOneStepOnce) {
    // Exactly what the offer asks, so the deal ends at 0, the lowest balance allowed.
    qxtest::putWallet(kBalance, kGems, 10);
    // Taken before the popup exists; the last check compares against it after both the popup and
    // the balance panel have gone.
    const int openBefore = g_nNumOfOpenPopups;
    ConversionPromoLayer* popup = shownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(promotions()->isPromoShown(PromoKind::Conversion));
    EXPECT_EQ(g_nNumOfOpenPopups, openBefore + 1) << "counted from its display";
    tapNode(popup->getActionButton());
    ASSERT_TRUE(popup->isPromptOpen());
    // The offer button is off while the prompt is open, so a second prompt cannot be opened over
    // the first.
    EXPECT_FALSE(popup->getActionButton()->isEnabled());

    // The popup is still used after it has left the scene, so the test holds it until the matching
    // release at the end.
    popup->retain();
    tapNode(popup->getPromptAcceptButton());
    EXPECT_EQ(logCount("[eventTag: BDCONVERSION_ACCEPTED]"), 1u);
    // 10 - 10 leaves 0 black diamonds, the coins rise by 50000 and the gems are not touched.
    EXPECT_EQ(g_rMyBlackDiamonds, 0);
    EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + 50000.0);
    EXPECT_EQ(g_rMyGems, kGems);
    qxtest::expectWalletStored();
    EXPECT_TRUE(popup->isClosing());
    BalanceTool* panel = balancePanel();
    ASSERT_NE(panel, nullptr);
    // The panel follows the currency received, not the one given up, so neither the gem nor the
    // black diamond mode may be set.
    EXPECT_EQ(panel->getOptions(), ConversionPromoLayer::balanceToolOptionsFor("coins"));
    EXPECT_EQ(panel->getOptions() & (BalanceTool::GEM_MODE | BalanceTool::BLACK_DIAMOND_MODE), 0u)
        << "the panel shows the coins received";

    // The accept still answers while the popup slides out: nothing moves again.
    qxtest::putWallet(kBalance, kGems, 10);
    // The wallet has just been refilled to 10, so a second deal would be affordable and only the
    // run-once rule can stop it. Three ways in are tried: the button, its handler and the deal
    // itself.
    tapNode(popup->getPromptAcceptButton());
    popup->onAccept(nullptr);
    popup->performConversionDeal();
    EXPECT_EQ(g_rMyBlackDiamonds, 10);
    EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance);
    EXPECT_EQ(logCount("[eventTag: BDCONVERSION_ACCEPTED]"), 1u);

    advanceSeconds(0.6);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_FALSE(promotions()->isPromoShown(PromoKind::Conversion));
    // The balance panel outlives the popup and leaves by itself within this time, giving its own
    // count back.
    advanceSeconds(4.0);
    EXPECT_EQ(balancePanel(), nullptr);
    EXPECT_EQ(g_nNumOfOpenPopups, openBefore) << "its count given back, and the balance panel's";
    popup->release();
}

// The shown popup holds its prompt's picture and close button decoded: the offer button decodes nothing in its
// frame, however long the popup has been up.
TEST_F(ConversionPromoTest, TheOfferButtonOpensThePromptWithoutDecodingAPicture) {
    qxtest::putWallet(kBalance, kGems, 10);
    ConversionPromoLayer* popup = shownPopup();
    ASSERT_NE(popup, nullptr);
    advance();
    // Empties the cache of everything no node uses, so only pictures the popup itself holds are
    // still decoded when its button is tapped.
    dropPicturesNoNodeHolds();
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    const uint64_t decodes = textures->decodesInPlace();
    tapNode(popup->getActionButton());
    ASSERT_TRUE(popup->isPromptOpen());
    EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
    // The prompt may use only its declared pictures and the two currency icons. A picture added to
    // the prompt has to be added to promptPictures as well, or it shows up in the undeclared list.
    std::vector<std::string> declared = ConversionPromoLayer::promptPictures();
    for (const char* currency : {"diamonds", "coins"})
        declared.push_back(ConversionPromoLayer::getCurrencyImageName(currency));
    EXPECT_EQ(qxtest::undeclaredPictures(popup->getPrompt(), declared), std::vector<std::string>());
}

TEST_F(ConversionPromoTest, ADealTheBalanceNoLongerCoversMovesNothingAndCloses) {
    qxtest::putWallet(kBalance, kGems, 10);
    ConversionPromoLayer* popup = shownPopup();
    ASSERT_NE(popup, nullptr);
    // The balance falls from 10 to 9 after the popup is up, so the check made when the offer was
    // shown no longer holds and the deal has to look again.
    qxtest::putWallet(kBalance, kGems, 9);
    popup->retain();
    // The handlers are called directly, so what is tested is the check inside the deal and not the
    // state of any button.
    popup->promtUserForAccept();
    popup->onAccept(nullptr);
    EXPECT_EQ(g_rMyBlackDiamonds, 9) << "never below zero";
    // Neither side moves: no coins arrive when the diamonds cannot be taken, and no balance panel
    // appears.
    EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance);
    EXPECT_TRUE(logged("nothing moved"));
    EXPECT_EQ(balancePanel(), nullptr);
    // A failed deal still closes the popup, so the player is not left in front of an offer that
    // cannot go through.
    EXPECT_TRUE(popup->isClosing());
    advanceSeconds(0.6);
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
}

TEST_F(ConversionPromoTest, ThePromptClosesAndOpensAgainInTheHolderOfItsFrameStyle) {
    for (bool oldBorder : {false, true}) {
        SCOPED_TRACE(oldBorder ? "old border" : "new border");
        promotions()->resetAllPromotions();
        ConversionPromoLayer* popup =
            shownPopup(std::string(R"({"from_currency":"gems","from_amount":5,"to_currency":"diamonds",)"
                                   R"("to_amount":1,"url":"https://cdn/c/p.png","promoid":"p","old_border":)") +
                       (oldBorder ? "true" : "false") + "}");
        ASSERT_NE(popup, nullptr);
        // With the old border the prompt sits inside the container, which stays visible. With the
        // new one it sits in the content node and the container is hidden meanwhile.
        qx::Node* holder = oldBorder ? static_cast<qx::Node*>(popup->getContainer()) : popup->getContentNode();
        // The second round shows that closing put everything back: the prompt is gone, the offer
        // button works and a new prompt opens in the same holder.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            tapNode(popup->getActionButton());
            ASSERT_TRUE(popup->isPromptOpen());
            EXPECT_EQ(popup->getPrompt()->getParent(), holder);
            EXPECT_EQ(popup->getContainer()->isVisible(), oldBorder);
            EXPECT_EQ(popup->getPromptCloseButton()->getTag(), ConversionPromoLayer::kPromptCloseButtonTag);
            tapNode(popup->getPromptCloseButton());
            EXPECT_FALSE(popup->isPromptOpen());
            EXPECT_EQ(holder->getChildByTag(ConversionPromoLayer::kPromptTag), nullptr);
            EXPECT_TRUE(popup->getActionButton()->isEnabled());
        }
        EXPECT_EQ(g_rMyGems, kGems) << "no deal without the accept";
        // Takes the popup away before the other frame style gets its turn.
        popup->removePromo();
    }
}

TEST_F(ConversionPromoTest, ALoadedOfferThePlayerCannotAffordWaitsAndHoldsLaterKindsBack) {
    qxtest::putWallet(kBalance, kGems, 10);
    // The offer arrives while the wallet covers it, because an offer beyond the player's means
    // would not be kept at all. The balance drops only afterwards.
    ConversionPromoLayer* popup = loadedOffer();
    ASSERT_NE(popup, nullptr);
    qxtest::putWallet(kBalance, kGems, 9);
    // A bare node stands in for a later kind of promotion that is ready to show.
    qx::Node* queued = qx::Node::create();
    promotions()->queueReadyPromotion(queued);

    promotions()->dequeuePromotionsUnder(scene, 17);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(held(), 1u);
    // The offer stays ready while it cannot be afforded; it is neither dropped nor passed over,
    // which is why the queued node gets no parent either.
    EXPECT_TRUE(promotions()->isPromoReady(PromoKind::Conversion));
    EXPECT_EQ(queued->getParent(), nullptr) << "later kinds wait behind it";

    qxtest::putWallet(kBalance, kGems, 10);
    // The same call now shows it. Nothing was loaded again; only the balance went back to 10.
    promotions()->dequeuePromotionsUnder(scene, 17);
    EXPECT_EQ(popup->getParent(), scene);
    EXPECT_EQ(held(), 0u);
    popup->removePromo();
    // Empties the received queue, so the bare node does not stay behind in the manager.
    promotions()->resetReceivedPromotionsQueue();
}
