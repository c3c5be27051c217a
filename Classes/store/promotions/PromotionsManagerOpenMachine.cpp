// The open-machine offer: its reader (its members are texts), the manager's gate for it, its list and its
// ready flag. The machine tag names a machine's folder on the device, so only a tag of the lobby's or the
// VIP lounge's machines is taken.

#include <rapidjson/document.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/GameConstants.h"
#include "data/SmartLogger.h"
#include "net/BannerDownloadManager.h"
#include "net/ContentManager.h"
#include "store/inbox/OpenMachinePromoData.h"
#include "store/inbox/OpenMachinePromoLayer.h"
#include "store/promotions/PromoOfferReader.h"
#include "store/promotions/PromotionsManager.h"

namespace {

constexpr const char* kWhere = "PromotionsManager::responseGetPromo";
constexpr const char* kGroup = "openmachinepromos";

}  // namespace

bool PromotionsManager::isKnownMachineTag(const std::string& themeTag) {
    if (themeTag.empty()) return false;
    if (AppSettings::isVipLoungeTheme(themeTag)) return true;
    const std::vector<std::string> tags = GameConstants::getStageTags();
    return std::find(tags.begin(), tags.end(), themeTag) != tags.end();
}

bool PromotionsManager::shouldDisplayOpenMachinePromo(const std::string& themeTag) {
    const bool guidanceDue = AppServices::get().launch().fireFirstExperienceInMachine;
    BannerDownloadManager* banners = ContentManager::sharedContentManager()->getBannerDownloadManager();
    if (guidanceDue || (banners && banners->shouldDownloadBanner(themeTag))) {
        SmartLogger::log("open promotion is aborted");
        return false;
    }
    return true;
}

bool PromotionsManager::readOpenMachinePromo(const rapidjson::Value& member) {
    PromoOfferReader offer(member, kGroup);
    // The tag names the machine's folders: one the lobby and the lounge do not have is never looked up.
    const std::string machineTag = offer.rawText("machinetag");
    if (!isKnownMachineTag(machineTag)) {
        SmartLogger::log("%s - %s: \"%s\" names no machine of the lobby or the lounge: not kept", kWhere, kGroup,
                         machineTag.c_str());
        return true;
    }
    if (!shouldDisplayOpenMachinePromo(machineTag)) return false;
    const std::string imageUrl = offer.rawText("image");
    const std::string promoId = offer.rawText("promoid");
    const bool oldBorder = offer.rawFlag("old_border");
    if (imageUrl.empty() || !AppSettings::getIsStageUnlocked(machineTag)) {
        SmartLogger::log("%s - %s: %s is not kept", kWhere, kGroup, promoId.c_str());
        return true;
    }
    if (PromoOfferReader::alreadyOnHand(_openMachinePromoLayers, promoId)) {
        SmartLogger::log("%s - %s: %s is already held", kWhere, kGroup, promoId.c_str());
        return true;
    }
    OpenMachinePromoData* record =
        OpenMachinePromoData::create(promoId, machineTag, imageUrl, _currentPlacement, oldBorder);
    OpenMachinePromoLayer* popup = OpenMachinePromoLayer::create(record);
    if (!popup) return true;
    popup->loadPromoImage(imageUrl);
    appendOpenMachinePromo(popup);
    return true;
}

void PromotionsManager::openMachinePromoReady(qx::Ref*) {
    setPromoReady(PromoKind::OpenMachine, true);
}

void PromotionsManager::appendOpenMachinePromo(OpenMachinePromoLayer* popup) {
    holdPopup(_openMachinePromoLayers, popup);
}
