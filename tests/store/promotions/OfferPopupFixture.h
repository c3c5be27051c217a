#pragma once
// The fixture of the offer popups' tests: a fresh promotions manager that may show offers over the lobby
// (display on, the first-run guidance seen, page state 1, every banner on the device), a running scene,
// and the steps those tests share: a reply of a placement, a popup's picture delivered, a node's centre to
// tap, the wallet compared with the store.

#include <gtest/gtest.h>

#include <string>

#include "app/ShellGlobals.h"
#include "data/AppSettings.h"
#include "net/HttpResponse.h"
#include "net/ImageParameters.h"
#include "nodes/Scene.h"
#include "store/promotions/PromoPopupLayer.h"
#include "store/promotions/PromotionsManager.h"
#include "support/GameTest.h"

namespace offertest {

class OfferPopupFixture : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        giveEveryBanner();
        PromotionsManager::releasePromotionsManager();
        AppSettings::setSeenFirstExperienceOnStageSelectLobby(true);
        promotions()->enableDisplay();
        g_nPageState = 1;
        scene = runScene();
    }
    void TearDown() override {
        PromotionsManager::releasePromotionsManager();
        g_nPageState = 0;
        GameTest::TearDown();
    }

    static PromotionsManager* promotions() { return PromotionsManager::getPromotionsManager(); }
    // The reply of a placement asked for just now, handled before the (failing) request's own.
    static void answer(const std::string& body, const std::string& placement = "lobby") {
        promotions()->getPromoByPlacement(placement);
        promotions()->responseGetPromo(HttpResponse::create(200, body, placement));
    }
    // The popup's picture download answers with a plain picture.
    void deliverPicture(PromoPopupLayer* popup, const std::string& link) {
        popup->loadPromoImage(link);
        auto* picture = new ImageParameters(writablePath() + "offer.png", 0, "", pngBytes());
        picture->autorelease();
        popup->setImageTexture(picture);
    }
    static qx::Vec2 centreOf(qx::Node* node) {
        const qx::Size size = node->getContentSize();
        return node->convertToWorldSpace(qx::Vec2(size.width * 0.5f, size.height * 0.5f));
    }
    static void expectWallet(double coins, int64_t gems, int64_t blackDiamonds) {
        EXPECT_EQ(g_rMyBalance, coins);
        EXPECT_EQ(g_rMyGems, gems);
        EXPECT_EQ(g_rMyBlackDiamonds, blackDiamonds);
        qxtest::expectWalletStored();
    }

    qx::Scene* scene = nullptr;
};

}  // namespace offertest
