// The e-mail offer's reply: the registration verdict of "registeremail.php", read by a popup shown on the
// scene (each input gets a fresh one, so a success credits and closes once per input). The promotions of a
// placement, whose e-mail group becomes a held popup, are the promotion_reply target's.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/HttpResponse.h"
#include "fuzz/FuzzEnvironment.h"
#include "nodes/Scene.h"
#include "store/promotions/EmailPromoLayer.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/EmailPromoData.h"

namespace {

const std::vector<qxfuzz::ReplyHandler>& handlers() {
    static const bool prepared = [] {
        qxfuzz::FuzzEnvironment::get().onReset([] {
            PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
            promotions->resetReceivedPromotionsQueue();
            promotions->setEmailPromoShown(false);
        });
        return true;
    }();
    (void)prepared;
    static const std::vector<qxfuzz::ReplyHandler> table = {
        {"EmailPromoLayer::responseSendEmailToServer", EmailPromoLayer::kRequestTag,
         [](HttpResponse* reply) {
             EmailPromoData* record = EmailPromoData::promoDataWithPromoId("fuzz-email", 5000, 3, 2,
                                                                           "https://cdn/e/offer.png", "fuzz", true);
             EmailPromoLayer* popup = EmailPromoLayer::createWithPromoData(record);
             if (!popup) return;
             qxfuzz::FuzzEnvironment::get().scene()->addChild(popup);
             popup->show();
             popup->responseSendEmailToServer(reply);
             popup->responseSendEmailToServer(reply);
         }},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
