/*
 * Shows a gift record as a popup and credits it once, whichever button is pressed. Both buttons
 * meet in collect, which disables them and hands the record to collectGiftFromPromo. There the
 * claim comes first; only when it succeeds do the collected flag, the level in memory, the
 * notification, the report and the icon flights follow. A failed claim leaves collected false and
 * collect closes the popup, while a successful one leaves the closing to the flights unless the
 * gift holds no currency.
 */
#include "store/inbox/GiftPromoLayer.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>

#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/LobbyScreen.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/Wallet.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/LayerColor.h"
#include "sprites/Sprite.h"
#include "store/ClaimedGifts.h"
#include "store/inbox/GiftPromoData.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kCreditSound = "Sound/AllSound/buycoins.mp3";

bool onMachineScreen() {
    return g_nPageState == 3 || g_nPageState == 5 || g_nPageState == 6;
}

// Where the kind's balance shows: the lobby's own counter, else a point along the window's top.
Vec2 balanceTarget(const std::string& kind) {
    // Off page state 1, or with no current lobby, the fixed points apply: in a window of 1000 by
    // 600 they are (150, 560) for coins, (350, 560) for gems and (600, 560) for black diamonds. A
    // kind that matches neither name below is treated as coins.
    LobbyScreen* lobby = g_nPageState == 1 ? LobbyScreen::current() : nullptr;
    const Size window = Director::getInstance()->getWinSize();
    if (kind == "gems") {
        return lobby ? lobby->getGlobalGemBalancePosition() : Vec2(0.35f * window.width, window.height - 40.f);
    }
    if (kind == "black_diamonds") {
        return lobby ? lobby->getGlobalBlackDiamondBalancePosition() : Vec2(0.6f * window.width, window.height - 40.f);
    }
    return lobby ? lobby->getGlobalBalancePosition() : Vec2(0.15f * window.width, window.height - 40.f);
}

}  // namespace

GiftPromoLayer* GiftPromoLayer::create(GiftPromoData* record) {
    if (!record) return nullptr;
    return createWithRecord(new (std::nothrow) GiftPromoLayer(), &GiftPromoLayer::init, record);
}

bool GiftPromoLayer::init(GiftPromoData* record) {
    if (!record || !initFramedPopup(kSinglePackFrameFolder, record->oldBorder, 230.f)) return false;
    // Retained before the old record is released, so passing the same record again does not
    // destroy it.
    record->retain();
    QX_SAFE_RELEASE(promoData);
    promoData = record;
    closeButton->setTag(kCloseButtonTag);
    actionButton->setTag(kCollectButtonTag);
    if (onMachineScreen()) {
        const float margin = Tools::getLeftMargin();
        if (background) background->setPositionX(margin);
        // Both holders, so the framed style is centred over a machine too.
        contentNode->setPositionX(contentNode->getPositionX() + margin);
        container->setPositionX(container->getPositionX() + margin);
    }
    return true;
}

GiftPromoLayer::~GiftPromoLayer() {
    giveBackShownFlag();
    QX_SAFE_RELEASE(promoData);
}

bool GiftPromoLayer::placePromoPicture(Sprite* picture) {
    SmartLogger::log("GiftPromoLayer::setImageTexture");
    return FramedPromoPopupLayer::placePromoPicture(picture);
}

void GiftPromoLayer::onClose(Ref*) {
    SmartLogger::log("gift promo close button pressed");
    collect("close");
}

void GiftPromoLayer::onCollect(Ref*) {
    Tools::logEvent("gift promo collect pressed");
    collect("collect");
}

void GiftPromoLayer::collect(const char* what) {
    if (closing || collected) {
        SmartLogger::log("GiftPromoLayer - %s pressed again: nothing more to take", what);
        return;
    }
    if (!promoData) {
        closePromo();
        return;
    }
    // Disabled before the claim, since after a success the popup stays on screen while the icons
    // fly.
    disableButtons();
    if (!collectGiftFromPromo(promoData)) closePromo();
}

bool GiftPromoLayer::collectGiftFromPromo(GiftPromoData* record) {
    if (!record) {
        closePromo();
        return false;
    }
    if (collected) return false;
    Wallet::Credit credit;
    const bool currency = offerCredit(record->coins, record->gems, record->blackDiamonds, credit);
    // The credit, the levels and the mark that the gift is collected land in one commit: a stop before the
    // server hears of the collect never lets the gift be collected again at the next launch.
    const long long raised = static_cast<long long>(g_nLevel) + std::max(record->levels, 0);
    const int level = raised > INT_MAX ? INT_MAX : static_cast<int>(raised);
    Wallet::Records records;
    if (record->levels >= 1) records.emplace_back("level", static_cast<int32_t>(level));
    if (!ClaimedGifts::claim(ClaimedGifts::kGiftPromo, record->promoId, credit, "GiftPromoLayer::collectGiftFromPromo",
                             records)) {
        SmartLogger::log("GiftPromoLayer::collectGiftFromPromo - the gift %s could not be credited",
                         record->promoId.c_str());
        return false;
    }
    // Set before the notification goes out, so an observer that calls back into this popup cannot
    // take the gift twice.
    collected = true;
    // The level in memory follows only after the claim has succeeded, so a refused claim leaves it
    // unchanged.
    if (record->levels >= 1) g_nLevel = level;
    if (PromotionsManager* manager = PromotionsManager::existingPromotionsManager())
        manager->noteGiftCollected(record->promoId);
    NotificationCenter::getInstance()->postNotification(kGiftAddedEvent);
    reportPromoActionText(record->promoId, record->placement);

    // Each currency has its own sound and flight: a gift of 100 coins and 5 gems plays the sound
    // twice and sends 15 coin icons and 10 gem icons.
    if (credit.coins > 0.0) {
        playPromoSound(kCreditSound);
        shootCurrency("coins", kCoinIcons, balanceTarget("coins"));
    }
    if (credit.gems > 0) {
        playPromoSound(kCreditSound);
        shootCurrency("gems", kGemIcons, balanceTarget("gems"));
    }
    if (credit.blackDiamonds > 0) {
        playPromoSound(kCreditSound);
        shootCurrency("black_diamonds", kBlackDiamondIcons, balanceTarget("black_diamonds"));
    }
    // Nothing flies for a gift of levels only: no landing would close it.
    if (!currency) closePromo();
    return true;
}
