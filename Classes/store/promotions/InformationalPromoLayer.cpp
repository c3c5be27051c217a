#include "store/promotions/InformationalPromoLayer.h"

#include <new>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "app/ShellGlobals.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "net/SmartLogger.h"
#include "sprites/Sprite.h"
#include "store/inbox/InformationalPromoData.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

void playSound(const char* name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(name);
}

}  // namespace

InformationalPromoLayer* InformationalPromoLayer::create(InformationalPromoData* record) {
    if (!record) return nullptr;
    auto* layer = new (std::nothrow) InformationalPromoLayer();
    if (layer && layer->init(record)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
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
    if (promoData) promoData->release();
}

void InformationalPromoLayer::show() {
    FramedPromoPopupLayer::show();
    menu->setEnabled(false);
    playSound(kOpenSound);
    if (promoPicture) {
        Tools::scaleRecursivelyFrom(promoPicture, 0.28f, 1.08f, 0.f);
        Tools::fadeRecursivelyFrom(promoPicture, 0.35f, 135.f, 0.f);
    }
    closeButton->setOpacity(0);
    closeButton->runAction(Sequence::create(DelayTime::create(0.38f), FadeTo::create(0.3f, 255),
                                            CallFunc::create([this] {
                                                if (!closing) menu->setEnabled(true);
                                            }),
                                            nullptr));
}

void InformationalPromoLayer::onClose(Ref*) {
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
    playSound(kCloseSound);
    closeButton->runAction(ScaleTo::create(0.12f, 0.5f));
    if (promoPicture) {
        promoPicture->runAction(Sequence::create(
            ScaleTo::create(0.15f, promoPicture->getScaleX() * 0.25f, promoPicture->getScaleY() * 0.25f),
            CallFunc::create([this] { Tools::fadeRecursively(this, 0.14f, 0.f); }), nullptr));
    }
    return 0.3f;
}

void InformationalPromoLayer::removePromo() {
    SmartLogger::log("informational promo removed");
    FramedPromoPopupLayer::removePromo();
}
