// The informational offer: its reply group read into a record and a popup (the keep and duplicate tests), the
// popup shown by the manager once its picture is in, its two buttons that each report once and close it once,
// the frame styles, and a popup whose screen went away that lets the next one of its kind come.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/Menu.h"
#include "nodes/LayerColor.h"
#include "sprites/Sprite.h"
#include "store/inbox/InformationalPromoData.h"
#include "store/promotions/InformationalPromoLayer.h"
#include "store/promotions/OfferPopupFixture.h"
#include "tools/ModalLayer.h"
#include "tools/Tools.h"

namespace {

// Builds the reply, reads back what the manager holds and brings one popup on screen with either
// frame style.
class InformationalPromoTest : public offertest::OfferPopupFixture {
protected:
    static size_t held() { return promotions()->getInformationalPromoLayers().size(); }
    // Null when nothing is held. The tests assert held() first and then use the result without a
    // check.
    static InformationalPromoData* heldRecord() {
        const auto& list = promotions()->getInformationalPromoLayers();
        return list.empty() ? nullptr : list.back()->getPromoData();
    }
    static std::string reply(const std::string& offer) { return R"({"infopromos":[)" + offer + "]}"; }

    // The held popup with its picture in, shown by the manager on the lobby, its buttons awake.
    InformationalPromoLayer* shownPopup(bool oldBorder = false) {
        // The border goes in as a bare JSON true or false; its other spellings are tested
        // separately through the reader.
        answer(reply(std::string(R"({"promoid":"info1","image":"https://cdn/i/news.png","old_border":)") +
                     (oldBorder ? "true" : "false") + "}"));
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and a null pointer tells the caller to stop.
        EXPECT_EQ(held(), 1u);
        if (held() != 1u) return nullptr;
        InformationalPromoLayer* popup = promotions()->getInformationalPromoLayers().back();
        deliver(popup);
        EXPECT_TRUE(promotions()->isPromoReady(PromoKind::Informational));
        // No time passes in this helper. The buttons wake 0.68 s after the display, so a test that
        // presses one has to advance the clock first.
        promotions()->dequeuePromotionsUnder(scene, 17);
        EXPECT_EQ(popup->getParent(), scene);
        return popup;
    }
};

}  // namespace

// Id and picture are required, and there are no amounts to check. The border is optional and,
// unlike the connect offer's, is off when it is absent or of the wrong type.
TEST_F(InformationalPromoTest, TheOfferIsKeptWithAnIdAndAPicture) {
    struct Case {
        const char* what;
        std::string offer;
        bool kept;
        const char* promoId;
        bool oldBorder;
    };
    // The numeric id 42 is kept as the text "42", and the text "1" reads as true for the border.
    // An object in place of the picture's address refuses the offer just as a missing one does.
    const std::vector<Case> cases = {
        {"id and picture", R"({"promoid":"a","image":"https://cdn/i/a.png"})", true, "a", false},
        {"a numeric id", R"({"promoid":42,"image":"https://cdn/i/b.png","old_border":true})", true, "42", true},
        {"old border as a text", R"({"promoid":"c","image":"https://cdn/i/c.png","old_border":"1"})", true, "c", true},
        {"old border of a wrong type keeps the new style",
         R"({"promoid":"d","image":"https://cdn/i/d.png",)"
         R"("old_border":[1]})",
         true, "d", false},
        {"no picture", R"({"promoid":"e"})", false, "", false},
        {"an empty id", R"({"promoid":"","image":"https://cdn/i/f.png"})", false, "", false},
        {"a picture that is not a text", R"({"promoid":"g","image":{}})", false, "", false},
        {"no id", R"({"image":"https://cdn/i/h.png"})", false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        promotions()->resetAllPromotions();
        // A placement other than the default, so that the record's value must come from the
        // request.
        answer(reply(c.offer), "theme_selection_screen");
        ASSERT_EQ(held(), c.kept ? 1u : 0u);
        if (!c.kept) continue;
        EXPECT_EQ(heldRecord()->promoId, c.promoId);
        EXPECT_EQ(heldRecord()->oldBorder, c.oldBorder);
        EXPECT_EQ(heldRecord()->placement, "theme_selection_screen");
        EXPECT_FALSE(promotions()->getInformationalPromoLayers().back()->isImageLoaded());
    }
}

// The same offer sent again is ignored while its popup is younger than 120 s and replaces that
// popup from then on.
TEST_F(InformationalPromoTest, TheSameOfferIsHeldOnceUntilItsPopupIs120SecondsOld) {
    const std::string body = reply(R"({"promoid":"same","image":"https://cdn/i/same.png"})");
    answer(body);
    InformationalPromoLayer* first = promotions()->getInformationalPromoLayers().back();
    moveCalendar(119.0);
    answer(body);
    ASSERT_EQ(held(), 1u);
    EXPECT_EQ(promotions()->getInformationalPromoLayers().back(), first) << "119 s: still on hand";
    // The clock moves on from the earlier 119 s, so the popup is exactly 120 s old. The limit
    // itself already counts as old.
    moveCalendar(1.0);
    answer(body);
    ASSERT_EQ(held(), 1u);
    // The first popup may have been let go by now, so its pointer is only compared and never
    // followed.
    EXPECT_NE(promotions()->getInformationalPromoLayers().back(), first) << "120 s: the older gives way";
}

TEST_F(InformationalPromoTest, AnOfferWithoutItsPictureIsNeverShown) {
    answer(reply(R"({"promoid":"p","image":"https://cdn/i/p.png"})"));
    ASSERT_EQ(held(), 1u);
    promotions()->getInformationalPromoLayers().back()->setImageTexture(nullptr);
    // Sets the kind's ready flag by hand. The manager then gets as far as looking at the popup,
    // and only the missing picture can stop the display.
    promotions()->setPromoReady(PromoKind::Informational, true);
    promotions()->dequeuePromotionsUnder(scene, 17);
    EXPECT_EQ(held(), 1u);
    EXPECT_FALSE(promotions()->isPromoShown(PromoKind::Informational));
    // A fruitless search also takes the ready flag back, while the offer itself stays in the list.
    EXPECT_FALSE(promotions()->isPromoReady(PromoKind::Informational)) << "nothing it could take";
}

// Both buttons lead to the same report and closing. Each is tried too early, at the right time,
// and again while the popup closes.
TEST_F(InformationalPromoTest, EachButtonReportsOnceAndClosesThePopupOnce) {
    struct Case {
        const char* button;
        int tag;
    };
    for (const Case& c : std::vector<Case>{{"close button", InformationalPromoLayer::kCloseButtonTag},
                                           {"bottom third of the picture", InformationalPromoLayer::kInfoButtonTag}}) {
        SCOPED_TRACE(c.button);
        // Taken anew in each round, since the count is a global and must be back at this value
        // when the popup has gone.
        const int openBefore = g_nNumOfOpenPopups;
        InformationalPromoLayer* popup = shownPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(g_nNumOfOpenPopups, openBefore + 1) << "counted from its display";
        EXPECT_TRUE(promotions()->isPromoShown(PromoKind::Informational));
        qx::MenuItem* button =
            c.tag == InformationalPromoLayer::kCloseButtonTag ? popup->getCloseButton() : popup->getActionButton();
        ASSERT_EQ(button->getTag(), c.tag);
        const size_t reports = actionReports();

        // 0.3 s is before the 0.68 s at which the buttons wake, so this press must neither report
        // nor close. The 0.7 s further down bring the total to 1.0 s.
        advanceSeconds(0.3);
        tapNode(button);
        EXPECT_EQ(actionReports(), reports) << "the buttons wake 0.68 s after the popup shows";
        EXPECT_FALSE(popup->isClosing());

        advanceSeconds(0.7);
        // Taken before the press that closes the popup, whose state is read after it has left the
        // scene; released at the end of the round.
        popup->retain();
        tapNode(button);
        EXPECT_EQ(actionReports(), reports + 1);
        EXPECT_TRUE(logged(R"(parameters={"promoId":"info1","placement":"lobby"})"));
        EXPECT_TRUE(popup->isClosing());
        tapNode(button);
        // Calls the handler directly, past the menu, so the popup itself has to refuse a second
        // close.
        popup->onClose(nullptr);
        EXPECT_EQ(actionReports(), reports + 1) << "a second press while it closes does nothing";

        advanceSeconds(0.4);
        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_TRUE(logged("informational promo removed"));
        EXPECT_FALSE(promotions()->isPromoShown(PromoKind::Informational));
        EXPECT_EQ(g_nNumOfOpenPopups, openBefore) << "its count given back";
        popup->release();
        // The next round sends the same offer again and needs a manager that no longer holds or
        // shows it.
        promotions()->resetAllPromotions();
    }
}

TEST_F(InformationalPromoTest, TheFrameStyleDecidesWhereThePictureAndButtonsLive) {
    for (bool oldBorder : {false, true}) {
        SCOPED_TRACE(oldBorder ? "old border" : "new border");
        InformationalPromoLayer* popup = shownPopup(oldBorder);
        ASSERT_NE(popup, nullptr);
        // The cast gives both branches of the conditional the same pointer type.
        qx::Node* holder = oldBorder ? static_cast<qx::Node*>(popup->getContainer()) : popup->getContentNode();
        EXPECT_EQ(popup->getContainer()->isVisible(), oldBorder) << "no back image nor border in the new style";
        EXPECT_EQ(popup->getPromoPicture()->getParent(), holder);
        EXPECT_EQ(popup->getMenu()->getParent(), holder);
        // Width times scale is the width on screen, so the check holds for whatever size the
        // delivered picture has.
        EXPECT_FLOAT_EQ(popup->getPromoPicture()->getContentSize().width * popup->getPromoPicture()->getScaleX(),
                        popup->getBackImage()->getContentSize().width)
            << "stretched to the back image";
        // Removed without the closing animation, so the second style finds the screen free.
        popup->removePromo();
        promotions()->resetAllPromotions();
    }
}

// A shown flag left standing would block every later offer of this kind, so removal from the scene
// has to clear it even though no button was pressed.
TEST_F(InformationalPromoTest, APopupWhoseScreenWentAwayLetsTheNextOfItsKindCome) {
    InformationalPromoLayer* popup = shownPopup();
    ASSERT_NE(popup, nullptr);
    // The lobby is replaced while the popup is up: it never runs its own close.
    scene->removeChild(popup, true);
    EXPECT_FALSE(promotions()->isPromoShown(PromoKind::Informational));

    // Another id, so that the offer cannot be taken for a repeat of the one just removed.
    answer(reply(R"({"promoid":"next","image":"https://cdn/i/next.png"})"));
    ASSERT_EQ(held(), 1u);
    InformationalPromoLayer* next = promotions()->getInformationalPromoLayers().back();
    deliver(next);
    promotions()->dequeuePromotionsUnder(scene, 17);
    EXPECT_EQ(next->getParent(), scene);
    next->removePromo();
}

// The two ways of dequeuing differ in the horizontal place they give the popup: 0 right after the
// entrance, otherwise shifted left by the margin.
TEST_F(InformationalPromoTest, OnAMachineItSitsAtTheLeftEdgeOnlyRightAfterTheEntrance) {
    g_nPageState = 3;
    for (bool afterTransition : {false, true}) {
        SCOPED_TRACE(afterTransition ? "after the entrance" : "later");
        answer(reply(R"({"promoid":"m","image":"https://cdn/i/m.png"})"));
        InformationalPromoLayer* popup = promotions()->getInformationalPromoLayers().back();
        deliver(popup);
        if (afterTransition) {
            promotions()->dequeuePromotionsUnderAfterTransition(scene, 19);
        } else {
            promotions()->dequeuePromotionsUnder(scene, 19);
        }
        ASSERT_EQ(popup->getParent(), scene);
        // The margin is cut to a whole number before it is negated: a margin of 44.7 would put the
        // popup at -44, not -44.7.
        EXPECT_FLOAT_EQ(popup->getPositionX(),
                        afterTransition ? 0.f : -static_cast<float>(static_cast<int>(Tools::getLeftMargin())));
        // Must be down after either call; left up, it would place a later popup as if the entrance
        // had just ended.
        EXPECT_FALSE(g_isAfterTransition);
        popup->removePromo();
        promotions()->resetAllPromotions();
    }
}

// Tests three picture offers against the same gift to fix their order in the chain: informational
// first, then gift, then open-link and conversion.
TEST_F(InformationalPromoTest, ThePictureOffersTakeTheirTurnInTheChain) {
    // A bare member without braces, so it can be joined to another group within one reply.
    const std::string gift = R"("giftpromos":[{"promoid":"g1","image":"https://cdn/o/gift.png","coins":100}])";
    struct Case {
        const char* group;
        const char* offer;
        // A plain function pointer is enough: the lambdas capture nothing, because promotions()
        // can be reached without a fixture object.
        size_t (*held)();
    };
    const std::vector<Case> cases = {
        {"infopromos", R"({"promoid":"i","image":"https://cdn/i/i.png"})",
         [] { return promotions()->getInformationalPromoLayers().size(); }},
        {"openurlpromos", R"({"url":"https://q.example","image":"https://cdn/u/u.png","promoid":"u"})",
         [] { return promotions()->getOpenUrlPromoLayers().size(); }},
        {"conversionpromos",
         R"({"from_currency":"gems","from_amount":1,"to_currency":"coins","to_amount":10,"url":"https://cdn/c/c.png",)"
         R"("promoid":"c"})",
         [] { return promotions()->getConversionPromoLayers().size(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        const std::string group = std::string("\"") + c.group + "\":";
        struct Body {
            std::string text;
            size_t held, gifts;
        };
        // The gift comes before the open-link and conversion offers in the chain, after the informational one.
        const bool beforeGift = std::string(c.group) == "infopromos";
        // An empty group lets the gift through, and a 7 in place of an offer is held by nobody. In
        // the last body the tested group is written before the gift for all three, yet the gift
        // wins over the open-link and conversion offers, so the chain's own order decides and not
        // the order in the reply.
        for (const Body& body : std::vector<Body>{
                 {"{" + group + "[]," + gift + "}", 0, 1},
                 {"{" + group + "[7]}", 0, 0},
                 {"{" + group + "[" + c.offer + "]}", 1, 0},
                 {"{" + group + "[" + c.offer + "]," + gift + "}", beforeGift ? 1u : 0u, beforeGift ? 0u : 1u},
             }) {
            SCOPED_TRACE(body.text);
            // Starts each body from an empty manager, so the counts below come from this reply
            // alone.
            promotions()->resetAllPromotions();
            answer(body.text);
            handOverDecodes();  // a conversion offer is made once its frame is decoded
            EXPECT_EQ(c.held(), body.held);
            EXPECT_EQ(promotions()->getGiftPromoLayers().size(), body.gifts);
        }
    }
}
