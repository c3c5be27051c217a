// The rewarded-video offer: read from the reply's "rewardedvideopromotion", made the frame after its frame is
// decoded, held until its picture is in, then every held one shown at once while a video can be played.

#include <rapidjson/document.h>

#include <string>

#include "data/SmartLogger.h"
#include "store/inbox/RewardedVideoAdPromoData.h"
#include "store/inbox/RewardedVideoAdPromoLayer.h"
#include "store/promotions/FramedPromoPopupLayer.h"
#include "store/promotions/PromoOfferReader.h"
#include "store/promotions/PromotionsManager.h"

// Takes a rewarded-video offer from the reply to a held popup. The reader checks the values and
// the id, makes a record and passes it to makeOnceFrameDecoded, which gets the list the popup
// belongs to. The other two methods file a popup in that list and mark this kind of offer as
// ready.
void PromotionsManager::readRewardedVideoAdPromo(const rapidjson::Value& member) {
    const char* group = "rewardedvideopromotion";
    PromoOfferReader offer(member, group);
    const int64_t coins = offer.int64("coins", 0);
    const int gems = offer.int32("gems", 0);
    const int64_t blackDiamonds = offer.int64("black_diamonds", 0);
    const bool dynamicText = offer.flag("dynamic_text", true);
    const std::string imageUrl = offer.text("image", "");
    const std::string promoId = offer.text("promoid", "");
    // Unlike the pack offers, one without an id is refused here. One positive amount is enough: 0
    // coins with 5 gems passes.
    if (!offer.sound() || promoId.empty() || imageUrl.empty() || (coins <= 0 && gems <= 0 && blackDiamonds <= 0)) {
        SmartLogger::log("PromotionsManager::responseGetPromo - %s: %s is not kept", group, promoId.c_str());
        return;
    }
    // However old the held popup is.
    if (PromoOfferReader::heldAlready(_rewardedVideoAdPromoLayers, promoId)) {
        SmartLogger::log("PromotionsManager::responseGetPromo - %s: %s is already held", group, promoId.c_str());
        return;
    }
    RewardedVideoAdPromoData* record = RewardedVideoAdPromoData::createWithPromoId(
        promoId, coins, gems, blackDiamonds, imageUrl, _currentPlacement, dynamicText);
    if (!record) return;
    // The popup is made later than the test above, so heldAlready is handed on too: the same id
    // may be held by then.
    makeOnceFrameDecoded(FramedPromoPopupLayer::framePictures(RewardedVideoAdPromoLayer::kArtFolder), record, imageUrl,
                         _rewardedVideoAdPromoLayers,
                         [](const std::vector<RewardedVideoAdPromoLayer*>& list, const std::string& id) {
                             return PromoOfferReader::heldAlready(list, id);
                         });
}

void PromotionsManager::appendRewardedVideoAdPromo(RewardedVideoAdPromoLayer* popup) {
    holdPopup(_rewardedVideoAdPromoLayers, popup);
}

// The argument is ignored: readiness is set for the whole kind, not for one popup.
void PromotionsManager::rewardedVideoAdPromoReady(qx::Ref*) {
    setPromoReady(PromoKind::RewardedVideo, true);
}
