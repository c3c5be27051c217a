// The request for the offers of a placement.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "labels/BMFontConfiguration.h"
#include "net/TaskManager.h"
#include "renderer/TextureCache.h"
#include "stage/BaseStage.h"
#include "store/promotions/FramedPromoPopupLayer.h"
#include "store/promotions/PackOfferCountdown.h"
#include "store/promotions/PackOfferElements.h"
#include "store/promotions/PromotionsManager.h"
#include "store/promotions/VipSlidingPromoLayer.h"
#include "tools/Tools.h"

using namespace qx;

void PromotionsManager::getPromoByPlacement(const std::string& placement, Dictionary* fields) {
    // Offers point at machines by their banners: none are asked for before every banner is in.
    if (!AppServices::get().haveAllBannersBeenDownloaded()) {
        SmartLogger::log("PromotionsManager::getPromoByPlacement - %s: banners not downloaded", placement.c_str());
        return;
    }
    std::map<std::string, std::string> extra;
    std::string shown;
    if (fields) {
        for (const std::string& key : fields->keys()) {
            const auto* value = dynamic_cast<const String*>(fields->objectForKey(key));
            extra[key] = value ? value->getCString() : std::string();
            shown += " " + key + "=" + (value ? value->getCString() : std::string("?"));
        }
    }
    SmartLogger::log("PromotionsManager::getPromoByPlacement - %s%s", placement.c_str(), shown.c_str());
    _pendingPlacements.push_back(placement);
    _currentPlacement = placement;

    const std::string deviceId = Tools::getIMEI();
    std::string theme = "NO-THEME";
    if (g_nPageState == 3 || g_nPageState == 5 || g_nPageState == 6) {
        theme = g_sCurrentTheme;
        if (g_isInTournament) {
            theme += "-tournament";
        } else if (g_isInChallenge) {
            theme += "-challenge";
        }
    }
    // The VIP lounge's offers are for its registered players only, and a due rating prompt goes first.
    if (g_sCurrentTheme == "vip_lounge" && !AppSettings::getIsVIPRegistered()) return;
    if (Tools::isRateUsPromptRequested()) return;

    std::map<std::string, std::string> request = AppSettings::getDefaultServerParams();
    request["deviceid"] = deviceId;
    request["placement"] = placement;
    request["theme"] = theme;
    for (const auto& field : extra) request[field.first] = field.second;
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + kPromotionsEndpoint, Tools::mapToPOST(request), placement,
                                           this, callfuncO_selector(PromotionsManager::responseGetPromo));
    decodeSharedPicturesAhead();
}

void PromotionsManager::decodeSharedPicturesAhead() {
    // The reply's popups are built as it comes: the frame most of them share is decoded on the workers meanwhile
    // and held until the last reply awaited is read (the popups built then hold it), through the lobby's purge
    // and the cache's bound alike; what the pack offers show once their picture is in is decoded too.
    if (_repliesAwaited++ == 0)
        _framePicturesAhead.decode(FramedPromoPopupLayer::framePictures(FramedPromoPopupLayer::kSinglePackFrameFolder));
    qx::TextureCache::getInstance()->preloadImages(packOfferPictures());
}

void PromotionsManager::replyNoLongerAwaited() {
    // A reply nobody asked for (one replayed) awaits nothing.
    if (_repliesAwaited > 0) --_repliesAwaited;
    if (_repliesAwaited == 0) _framePicturesAhead.letGo();
}

void PromotionsManager::afterDecoding(const std::vector<std::string>& pictures, std::function<void()> make) {
    qx::RefPtr<PromotionsManager> keep(this);
    qx::TextureCache::getInstance()->preloadImagesThen(pictures, [this, keep, make] {
        if (existingPromotionsManager() == this) make();
    });
}

std::vector<std::string> PromotionsManager::packOfferPictures() {
    std::vector<std::string> names;
    for (OfferCurrency currency : {OfferCurrency::Coins, OfferCurrency::Gems, OfferCurrency::BlackDiamonds})
        names.push_back(Tools::imageNameForUniAssetSizeName(PackOfferElements::indicatorImageOf(currency)));
    names.push_back(Tools::imageNameForName(PackOfferCountdown::kBackground));
    names.push_back(Tools::imageNameForName(VipSlidingPromoLayer::kTabTimerBackground));
    BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameForName(PackOfferCountdown::kFont));
    BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameForName(VipSlidingPromoLayer::kTabTimerFont));
    // The coin and gem packs' price fonts: a popup built as the reply comes during a screen change has nothing
    // else holding them. Not the all-in-one offer's large one (a megabyte, for a rare offer whose own pictures
    // are not asked for here either): the default session's memory stays within its ceiling.
    for (const char* font : {"Miso_White", "Miso_Dark"})
        BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameForName(font));
    return names;
}
