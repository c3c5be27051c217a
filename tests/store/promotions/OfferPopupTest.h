#pragma once
// The fixture of the offer popups' tests, over a game fixture (GameTest, or a lobby fixture): the promotions
// manager fresh for each test, a reply of a placement handled as the server's, a picture delivered to a popup
// as its download would, taps on a node, and the analytics reports sent.

#include <string>
#include <vector>

#include "app/ShellGlobals.h"
#include "net/HttpResponse.h"
#include "net/ImageParameters.h"
#include "nodes/Node.h"
#include "store/promotions/PromoPopupLayer.h"
#include "store/promotions/PromotionsManager.h"
#include "support/GameTest.h"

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
        Base::TearDown();
    }

    static PromotionsManager* promotions() { return PromotionsManager::getPromotionsManager(); }

    // The placement is asked for, and this reply of it handled before the (failing) request's own comes back.
    static void answer(const std::string& body, const std::string& placement = "lobby", int status = 200) {
        promotions()->getPromoByPlacement(placement);
        promotions()->responseGetPromo(HttpResponse::create(status, body, placement));
    }

    // The popup's own download answers with a picture.
    void deliver(PromoPopupLayer* popup) {
        auto* picture = new ImageParameters(this->writablePath() + "offer.png", 0, "", this->pngBytes(80, 60));
        picture->autorelease();
        popup->setImageTexture(picture);
    }

    void tapNode(const qx::Node* node) {
        const qx::Size size = node->getContentSize();
        this->tap(node->convertToWorldSpace(qx::Vec2(size.width / 2.f, size.height / 2.f)));
    }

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
};
