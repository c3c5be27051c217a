// The open-link offer: its reply group (every member a JSON string) read into a record and a popup, the open
// area that reports once, hands only web links to the browser and closes once, the close button, and the
// lobby-only display.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/MenuItem.h"
#include "store/inbox/OpenUrlPromoData.h"
#include "store/promotions/OfferPopupFixture.h"
#include "store/promotions/OpenUrlPromoLayer.h"

namespace {

// Drives open-link offers from a reply or a hand-made record to the popup's removal, and reads the
// recorded JNI calls to see what reached the browser. The parsing test answers a placement request
// and inspects the manager's list. The popup tests go through shownPopup, which queues a popup,
// delivers its picture and lets the manager dequeue it over the scene. Report and call counts grow
// during a test, so the press cases compare them with values taken just before the tap.
class OpenUrlPromoTest : public offertest::OfferPopupFixture {
protected:
    void TearDown() override {
        // Dropped ahead of the base teardown, so this member keeps no popup alive past the
        // fixture.
        lastPopup.reset();
        OfferPopupFixture::TearDown();
    }
    static size_t held() { return promotions()->getOpenUrlPromoLayers().size(); }
    static OpenUrlPromoData* heldRecord() {
        const auto& list = promotions()->getOpenUrlPromoLayers();
        // The newest entry is read, and null stands for an empty list, so callers check held()
        // first.
        return list.empty() ? nullptr : list.back()->getPromoData();
    }
    static std::string reply(const std::string& offer) { return R"({"openurlpromos":[)" + offer + "]}"; }

    size_t browserCalls() const {
        size_t count = 0;
        for (const qx::JniCall& call : jniCalls()) {
            if (call.methodName == "openURLDefaultBrowser") ++count;
        }
        return count;
    }
    std::string lastBrowserLink() const {
        std::string link;
        for (const qx::JniCall& call : jniCalls()) {
            // Later matches overwrite earlier ones, so the last call wins and no call gives an
            // empty string. The size test comes before args[0] is read.
            if (call.methodName == "openURLDefaultBrowser" && call.args.size() == 1) link = call.args[0].asString();
        }
        return link;
    }

    // The popup last made, held so that a refused one can still be looked at.
    qx::RefPtr<OpenUrlPromoLayer> lastPopup;

    // A popup of that link with its picture in, taken by the manager's dequeue (shown over the lobby).
    OpenUrlPromoLayer* shownPopup(const std::string& link, bool expectShown = true) {
        OpenUrlPromoLayer* popup =
            OpenUrlPromoLayer::create(OpenUrlPromoData::create("url1", link, "https://cdn/u/u.png", "lobby", false));
        promotions()->appendOpenUrlPromo(popup);
        popup->loadPromoImage("https://cdn/u/u.png");
        deliver(popup);
        // This reference is taken before the dequeue, which removes the popup from the manager's
        // list even when it refuses to show it. Without it the parent check below could read a
        // freed popup.
        lastPopup = popup;
        promotions()->dequeuePromotionsUnder(scene, 17);
        EXPECT_EQ(popup->getParent(), expectShown ? scene : nullptr);
        return popup;
    }
};

}  // namespace

TEST_F(OpenUrlPromoTest, EveryMemberIsTakenOnlyAsAText) {
    struct Case {
        const char* what;
        std::string offer;
        bool kept;
        bool oldBorder;
    };
    const std::vector<Case> cases = {
        {"all texts", R"({"url":"https://quorvex.example/news","image":"https://cdn/u/a.png","promoid":"a"})", true,
         false},
        {"old border text 1",
         R"({"url":"https://q.example","image":"https://cdn/u/b.png","promoid":"b",)"
         R"("old_border":"1"})",
         true, true},
        {"old border text 0",
         R"({"url":"https://q.example","image":"https://cdn/u/c.png","promoid":"c",)"
         R"("old_border":"0"})",
         true, false},
        {"old border as JSON true is no text",
         R"({"url":"https://q.example","image":"https://cdn/u/d.png",)"
         R"("promoid":"d","old_border":true})",
         true, false},
        {"a numeric id is no text", R"({"url":"https://q.example","image":"https://cdn/u/e.png","promoid":5})", false,
         false},
        {"no link", R"({"image":"https://cdn/u/f.png","promoid":"f"})", false, false},
        {"an empty link", R"({"url":"","image":"https://cdn/u/g.png","promoid":"g"})", false, false},
        {"no picture", R"({"url":"https://q.example","promoid":"h"})", false, false},
        {"a link that is a list", R"({"url":["https://q.example"],"image":"https://cdn/u/i.png","promoid":"i"})", false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the list so that held() counts just this case's offer.
        promotions()->resetAllPromotions();
        answer(reply(c.offer), "store_close_without_buying");
        // Fatal on a mismatch, because heldRecord() is null for an empty list and is dereferenced
        // below.
        ASSERT_EQ(held(), c.kept ? 1u : 0u);
        if (!c.kept) continue;
        EXPECT_EQ(heldRecord()->oldBorder, c.oldBorder);
        // No offer in the table names a placement, so this value comes from the request that was
        // answered.
        EXPECT_EQ(heldRecord()->placement, "store_close_without_buying");
        EXPECT_EQ(heldRecord()->url.rfind("https://", 0), 0u);
    }
}

TEST_F(OpenUrlPromoTest, OnlyWebLinksReachTheBrowserAndEveryPressReportsAndClosesOnce) {
    struct Case {
        const char* link;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"https://quorvex.example/event", true},
        {"HTTP://quorvex.example/", true},
        {"javascript:alert(1)", false},
        {"file:///data/data/com.kestrova.quorvex/store.db", false},
        {"intent://scan/#Intent;end", false},
        {"", false},
        {"https://", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // The popup is shown for the refused links too, because the link is judged at the press
        // and not at display. Building the record directly also lets the empty link through, which
        // the reply parser drops.
        OpenUrlPromoLayer* popup = shownPopup(c.link);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(promotions()->isPromoShown(PromoKind::OpenUrl));
        const size_t reports = actionReports();
        const size_t calls = browserCalls();
        // The popup is still read after its slide has taken it off the scene; the release at the
        // end of the case balances this.
        popup->retain();
        tapNode(popup->getActionButton());
        EXPECT_EQ(actionReports(), reports + 1);
        EXPECT_EQ(browserCalls(), calls + (c.opens ? 1 : 0));
        if (c.opens) {
            EXPECT_EQ(lastBrowserLink(), c.link);
        }
        if (!c.opens) {
            EXPECT_TRUE(logged("is not an http or https link, nothing opened"));
        }
        EXPECT_TRUE(popup->isClosing());

        tapNode(popup->getActionButton());
        // Calls the handler directly as well, so the once-only rule is tested even if the tap is
        // swallowed by the closing popup.
        popup->OpenUrlFromPromo();
        EXPECT_EQ(actionReports(), reports + 1) << "a second tap during the slide does nothing";
        EXPECT_EQ(browserCalls(), calls + (c.opens ? 1 : 0));
        // Long enough for the slide to finish. The kind's flag must be clear again before the next
        // case can show its popup.
        advanceSeconds(0.6);
        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_FALSE(promotions()->isPromoShown(PromoKind::OpenUrl));
        popup->release();
    }
}

TEST_F(OpenUrlPromoTest, TheCloseButtonClosesWithoutOpening) {
    OpenUrlPromoLayer* popup = shownPopup("https://quorvex.example/");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getCloseButton()->getTag(), OpenUrlPromoLayer::kCloseButtonTag);
    const size_t reports = actionReports();
    tapNode(popup->getCloseButton());
    EXPECT_TRUE(popup->isClosing());
    EXPECT_EQ(browserCalls(), 0u);
    // Closing by the button is not reported as an action.
    EXPECT_EQ(actionReports(), reports);
    advanceSeconds(0.6);
    EXPECT_TRUE(logged("open url promo removed"));
    EXPECT_FALSE(promotions()->isPromoShown(PromoKind::OpenUrl));
}

TEST_F(OpenUrlPromoTest, ItShowsOnlyOverTheLobbyAndARefusalDoesNotHoldItsKindBack) {
    // Under page state 3 the dequeue refuses the popup; under 1, set below, it places it.
    g_nPageState = 3;
    OpenUrlPromoLayer* refused = shownPopup("https://quorvex.example/", false);
    EXPECT_FALSE(refused->isCounted());
    EXPECT_TRUE(promotions()->getOpenUrlPromoLayers().empty()) << "taken from the list even when refused";
    EXPECT_FALSE(promotions()->isPromoShown(PromoKind::OpenUrl));

    g_nPageState = 1;
    // Succeeds only if the refused popup left the kind's flag clear.
    OpenUrlPromoLayer* shown = shownPopup("https://quorvex.example/");
    EXPECT_TRUE(promotions()->isPromoShown(PromoKind::OpenUrl));
    shown->removePromo();
}
