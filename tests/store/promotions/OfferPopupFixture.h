#pragma once
// The one fixture of the offer popups' tests, over a game fixture (GameTest, or a lobby fixture): the
// promotions manager fresh for each test with every banner on the device and page state 1, a reply of a
// placement handled as the server's, a popup's picture delivered as its download would, taps on a node where
// the player sees it, the analytics reports sent and the wallet compared with the store.
//
//   class MyOfferTest : public offertest::OfferPopupFixture {};            // shown over a running scene
//   class MyReplyTest : public offertest::OfferPopupTest<> {};             // the manager alone
//   class MyLobbyTest : public offertest::OfferPopupTest<LobbyFixture> {}; // over another game fixture

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "data/ImageParameters.h"
#include "data/ShellGlobals.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "store/inbox/PackPromoData.h"
#include "store/promotions/PromoPopupLayer.h"
#include "store/promotions/PromotionsManager.h"
#include "support/GameTest.h"

namespace offertest {

template <typename Base = qxtest::GameTest>
class OfferPopupTest : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        this->giveEveryBanner();
        PromotionsManager::releasePromotionsManager();
        g_nPageState = 1;
    }
    void TearDown() override {
        PromotionsManager::releasePromotionsManager();
        g_nPageState = 0;
        g_isAfterTransition = false;
        Base::TearDown();
    }

    // The manager may show offers (display on, the lobby's first-run guidance seen) over a running scene.
    void showOffersOverScene() {
        AppSettings::setSeenFirstExperienceOnStageSelectLobby(true);
        promotions()->enableDisplay();
        scene = this->runScene();
    }

    static PromotionsManager* promotions() { return PromotionsManager::getPromotionsManager(); }

    // The placement is asked for, and this reply of it handled before the (failing) request's own comes back.
    static void answer(const std::string& body, const std::string& placement = "lobby", int status = 200) {
        promotions()->getPromoByPlacement(placement);
        promotions()->responseGetPromo(HttpResponse::create(status, body, placement));
    }

    // The popup's download (of the link, when one is given) answers with a picture of the size, which is placed
    // once the workers have decoded it.
    void deliver(PromoPopupLayer* popup, const std::string& link = "", int width = 200, int height = 100) {
        if (!link.empty()) popup->loadPromoImage(link);
        auto* picture = new ImageParameters(this->writablePath() + "offer.png", 0, "", this->pngBytes(width, height));
        picture->autorelease();
        popup->setImageTexture(picture);
        this->handOverDecodes();
    }

    // A tap in the middle of the node, where it is on screen.
    void tapNode(const qx::Node* node) { this->tapCentreOf(node); }

    // The parameters text of each report of the event.
    std::vector<std::string> reports(const std::string& event) const {
        const std::string head = "AnalyticX::sendToAnalytic - [eventTag: " + event + "]";
        std::vector<std::string> found;
        for (const std::string& line : this->logLines()) {
            const size_t at = line.find(head);
            if (at != std::string::npos) found.push_back(line.substr(at + head.size()));
        }
        return found;
    }
    size_t actionReports() const { return this->logCount("[eventTag: PROMOTION_ACTION_PERFORMED]"); }

    static void expectWallet(double coins, int64_t gems, int64_t blackDiamonds) {
        EXPECT_EQ(g_rMyBalance, coins);
        EXPECT_EQ(g_rMyGems, gems);
        EXPECT_EQ(g_rMyBlackDiamonds, blackDiamonds);
        qxtest::expectWalletStored();
    }

    qx::Scene* scene = nullptr;
};

// A pack offer of coins with its id, the first coin pack, a picture named after it and the lobby's placement;
// a test sets by name whatever else it needs.
inline PackOfferTerms packTerms(const std::string& promoId, int64_t coins = 5000) {
    PackOfferTerms terms;
    terms.promoId = promoId;
    terms.productId = "com.kestrova.quorvex.coinpack1";
    terms.coins = coins;
    terms.imageUrl = "https://cdn/o/" + promoId + ".png";
    terms.placement = "lobby";
    return terms;
}

// The popups shown over a running scene of their own.
class OfferPopupFixture : public OfferPopupTest<> {
protected:
    void SetUp() override {
        OfferPopupTest::SetUp();
        showOffersOverScene();
    }
};

}  // namespace offertest
