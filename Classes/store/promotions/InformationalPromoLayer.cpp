/*
 * Runs a popup whose picture only informs, on top of the shared frame: both buttons lead through
 * onClose, which logs and reports the press and then asks for the closing. The frame's slide is
 * replaced by its shrink-away effect. The record is retained in init and released in the
 * destructor, so promoData stays usable for as long as the popup lives.
 */
#include "store/promotions/InformationalPromoLayer.h"

#include <new>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "sprites/Sprite.h"
#include "store/inbox/InformationalPromoData.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

InformationalPromoLayer* InformationalPromoLayer::create(InformationalPromoData* record) {
    if (!record) return nullptr;
    return createWithRecord(new (std::nothrow) InformationalPromoLayer(), &InformationalPromoLayer::init, record);
}

bool InformationalPromoLayer::init(InformationalPromoData* record) {
    if (!record || !initFramedPopup(kSinglePackFrameFolder, record->oldBorder, 210.f)) return false;
    record->retain();
    promoData = record;
    // On the machine screens the popup is placed at the window's left edge; its content keeps to the middle.
    if (g_nPageState == 3 || g_nPageState == 5 || g_nPageState == 6) {
        const float margin = Tools::getLeftMargin();
        if (background) background->setPositionX(margin);
        contentNode->setPositionX(contentNode->getPositionX() + margin);
    }
    closeButton->setTag(kCloseButtonTag);
    actionButton->setTag(kInfoButtonTag);
    return true;
}

InformationalPromoLayer::~InformationalPromoLayer() {
    // Null when init failed before it retained the record.
    if (promoData) promoData->release();
}

void InformationalPromoLayer::runEntrance() {
    runPopEntrance(kOpenSound);
}

void InformationalPromoLayer::onClose(Ref*) {
    // Stands ahead of the log and the report, because a test inside closePromo would come too late
    // to stop a second report.
    if (closing) return;
    Tools::logEvent("informational promo close button pressed");
    reportPromoActionText(promoData->promoId, promoData->placement);
    closePromo();
}

void InformationalPromoLayer::onAction(Ref* sender) {
    onClose(sender);
}

float InformationalPromoLayer::runClosing() {
    disableButtons();
    removeBackground();
    runShrinkAway(kCloseSound);
    // Covers the 0.29 s that runShrinkAway takes: 0.15 s of shrinking and 0.14 s of fading.
    return 0.3f;
}

void InformationalPromoLayer::removePromo() {
    SmartLogger::log("informational promo removed");
    FramedPromoPopupLayer::removePromo();
}
