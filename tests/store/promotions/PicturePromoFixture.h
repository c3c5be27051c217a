#pragma once
// The shared fixture of the picture offers' tests (informational, open link, conversion): a lobby with the
// manager showing, replies handled as if just asked for, pictures delivered without a server, and taps on a
// popup's buttons where the player sees them.

#include <string>

#include "app/ShellGlobals.h"
#include "base/Types.h"
#include "data/AppSettings.h"
#include "menus/MenuItem.h"
#include "net/HttpResponse.h"
#include "net/ImageParameters.h"
#include "nodes/Scene.h"
#include "store/promotions/PromoPopupLayer.h"
#include "store/promotions/PromotionsManager.h"
#include "support/GameTest.h"

namespace qxtest {

class PicturePromoTest : public GameTest {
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
        g_isAfterTransition = false;
        GameTest::TearDown();
    }

    static PromotionsManager* promotions() { return PromotionsManager::getPromotionsManager(); }

    // The placement is asked for and this reply of it handled before the (failing) request's own comes back.
    static void answer(const std::string& body, const std::string& placement = "lobby") {
        promotions()->getPromoByPlacement(placement);
        promotions()->responseGetPromo(HttpResponse::create(200, body, placement));
    }

    // The popup's picture arrives as the download delivers it.
    void deliver(PromoPopupLayer* popup) {
        auto* picture = new ImageParameters(writablePath() + "offer.png", 0, "", pngBytes(200, 100));
        picture->autorelease();
        popup->setImageTexture(picture);
    }

    // A tap in the middle of the button, where it is on screen.
    void tapItem(qx::MenuItem* item) {
        const qx::Rect area = item->rect();
        tap(item->getParent()->convertToWorldSpace(
            qx::Vec2(area.origin.x + area.size.width / 2.f, area.origin.y + area.size.height / 2.f)));
    }

    size_t actionReports() const { return logCount("[eventTag: PROMOTION_ACTION_PERFORMED]"); }

    qx::Scene* scene = nullptr;
};

}  // namespace qxtest
