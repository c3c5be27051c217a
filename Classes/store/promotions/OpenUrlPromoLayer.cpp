/*
 * Shows an offer that leads to a link and hands that link to the device's browser through JNI.
 * create builds the layer and runs initWithPromoData, which keeps a reference to the record until
 * the destructor; the tap handlers read that record. An open tap reports, checks the link, makes
 * the JNI call and closes, in that order, while the close button goes straight to closePromo.
 */
#include "store/promotions/OpenUrlPromoLayer.h"

#include <new>

#include "data/SmartLogger.h"
#include "menus/MenuItem.h"
#include "platform/jni/JniHelper.h"
#include "store/inbox/OpenUrlPromoData.h"
#include "store/promotions/LobbyFeaturedPromoData.h"

using namespace qx;

OpenUrlPromoLayer* OpenUrlPromoLayer::create(OpenUrlPromoData* record) {
    return createWithRecord(new (std::nothrow) OpenUrlPromoLayer(), &OpenUrlPromoLayer::initWithPromoData, record);
}

bool OpenUrlPromoLayer::initWithPromoData(OpenUrlPromoData* record) {
    if (!record || !initFramedPopup(kSinglePackFrameFolder, record->oldBorder, 230.f)) return false;
    // Pairs with the release in the destructor. It comes after the checks, so a failed init leaves
    // promoData null and the destructor has nothing to release.
    record->retain();
    promoData = record;
    closeButton->setTag(kCloseButtonTag);
    actionButton->setTag(kOpenButtonTag);
    return true;
}

OpenUrlPromoLayer::~OpenUrlPromoLayer() {
    if (promoData) promoData->release();
}

void OpenUrlPromoLayer::OpenUrlFromPromo() {
    if (closing) return;
    reportPromoActionText(promoData->promoId, promoData->placement);
    if (!LobbyFeaturedPromoData::isOpenableLink(promoData->url)) {
        SmartLogger::log("OpenUrlPromo - OpenUrlFromPromo %s: \"%s\" is not an http or https link, nothing opened",
                         promoData->promoId.c_str(), promoData->url.c_str());
    } else {
        JniHelper::callStaticVoidMethod(LobbyFeaturedPromoData::kOpenUrlClass, LobbyFeaturedPromoData::kOpenUrlMethod,
                                        LobbyFeaturedPromoData::kOpenUrlSignature, promoData->url);
        if (JniHelper::lastCallFailed()) SmartLogger::log("OpenUrlPromo - OpenUrlFromPromo method not found !");
    }
    closePromo();
}

void OpenUrlPromoLayer::onAction(Ref*) {
    OpenUrlFromPromo();
}

void OpenUrlPromoLayer::onClose(Ref*) {
    SmartLogger::log("open url promo close button pressed");
    closePromo();
}

void OpenUrlPromoLayer::removePromo() {
    SmartLogger::log("open url promo removed");
    FramedPromoPopupLayer::removePromo();
}
