/*
 * Builds a promotion record from its terms and carries out the two actions a press can lead to:
 * granting the coin pack and opening a link. Both actions report the press first, so a press is
 * counted even when the grant or the link is then refused. A grant runs in a fixed order: mark the
 * pack as granted, credit the wallet, hand the result to the registered receiver, then report the
 * purchase, play the sound and post the event. The record holds a reference on its banner sprite
 * and its receiver until they are replaced or it is destroyed.
 */
#include "store/promotions/LobbyFeaturedPromoData.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <new>

#include "base/NotificationCenter.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "platform/jni/JniHelper.h"
#include "sprites/Sprite.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

// The record comes back autoreleased, so a caller that keeps it must retain it.
LobbyFeaturedPromoData* LobbyFeaturedPromoData::createWithCoinPack(const Terms& terms) {
    auto* data = new (std::nothrow) LobbyFeaturedPromoData();
    if (data && data->initWithCoinPack(terms)) {
        data->autorelease();
        return data;
    }
    delete data;
    return nullptr;
}

// Leaves _packGranted alone: a record initialised again after its grant still pays nothing.
bool LobbyFeaturedPromoData::initWithCoinPack(const Terms& terms) {
    _terms = terms;
    _isDefault = false;
    _isImageLoaded = false;
    return true;
}

LobbyFeaturedPromoData::~LobbyFeaturedPromoData() {
    if (_salePromoSprite) {
        // Must come before the release, which may destroy the sprite.
        ResourceManager::sharedResourceManager()->removeSprite(_salePromoSprite);
        _salePromoSprite->release();
    }
    QX_SAFE_RELEASE(_buyTarget);
}

void LobbyFeaturedPromoData::setSalePromoSprite(qx::Sprite* sprite) {
    if (sprite == _salePromoSprite) return;
    if (sprite) sprite->retain();
    if (_salePromoSprite) _salePromoSprite->release();
    _salePromoSprite = sprite;
}

void LobbyFeaturedPromoData::registerOnBuyCallback(qx::Ref* target, qx::SEL_CallFuncO selector) {
    // Retained before the old target is released, so registering the same target again cannot
    // destroy it in between.
    if (target) target->retain();
    QX_SAFE_RELEASE(_buyTarget);
    _buyTarget = target;
    _buySelector = selector;
}

void LobbyFeaturedPromoData::reportActionPerformed() const {
    qx::Dictionary* parameters = qx::Dictionary::create();
    parameters->setObject(qx::String::create(_terms.promoId), "promoId");
    parameters->setObject(qx::String::create(_terms.placement), "placement");
    AnalyticX::reportQXEvent("PROMOTION_ACTION_PERFORMED", "parameters", parameters);
}

void LobbyFeaturedPromoData::onBuy() {
    SmartLogger::log("lobby featured promo pressed");
    reportActionPerformed();
    // Logged ahead of the grant, so the balance shown is the one before the credit.
    SmartLogger::log(
        "lobby featured promo buy promo, promoId: %s, coinPack: %s, coins: %lld, gems: %d black diamonds: %lld "
        "user balance: %.2f",
        _terms.promoId.c_str(), _terms.coinPack.c_str(), static_cast<long long>(_terms.coins), _terms.gems,
        static_cast<long long>(_terms.blackDiamonds), g_rMyBalance);
    purchaseItemFromPromo();
}

void LobbyFeaturedPromoData::purchaseItemFromPromo() {
    // A pack is one grant: a second press reaching the record (or a second caller) must not pay again.
    if (_packGranted) {
        SmartLogger::log("LobbyFeaturedPromoData::purchaseItemFromPromo - %s already granted, nothing more",
                         _terms.promoId.c_str());
        return;
    }
    // Set before the credit, so a call arriving while this one is still running is turned away; a
    // failed credit clears it and a later press can try again.
    _packGranted = true;
    const std::string source = "LOBBY_FEATURED_PROMO-" + _terms.promoId;
    // The three currencies in one commit: a stop never leaves the pack paid in part.
    Wallet::Credit credit;
    // Negative amounts count as zero: coins -50 with gems 3 credits 0 coins and 3 gems.
    credit.coins = static_cast<double>(std::max<int64_t>(_terms.coins, 0));
    credit.gems = std::max<int64_t>(_terms.gems, 0);
    credit.blackDiamonds = std::max<int64_t>(_terms.blackDiamonds, 0);
    if (!Wallet::creditWithRecords(credit, {}, source.c_str())) {
        SmartLogger::log("LobbyFeaturedPromoData::purchaseItemFromPromo - %s could not be credited",
                         _terms.promoId.c_str());
        _packGranted = false;
        return;
    }

    // Held across the call: the receiver may drop the record (and so this target) while it runs.
    qx::RefPtr<qx::Ref> target(_buyTarget);
    qx::RefPtr<qx::Ref> self(this);
    // With no receiver the grant stands and the steps below still run.
    if (target && _buySelector) {
        qx::Dictionary* result = qx::Dictionary::create();
        result->setObject(qx::Bool::create(true), "success");
        result->setObject(qx::Bool::create(_terms.gems > 0), "shootGems");
        // Once: a second delivery would fly a second wave of coins for one grant.
        (target.get()->*_buySelector)(result);
    }

    // Reads _terms after the receiver has run, which is why self is held until the end.
    AppServices::get().reportPurchaseWithItemId(_terms.coinPack, _terms.promoId, source, _terms.coins, _terms.gems,
                                                _terms.blackDiamonds, std::string(), _terms.placement);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect("Sound/AllSound/buycoins.mp3");
    qx::NotificationCenter::getInstance()->postNotification(kPurchaseEvent);
}

bool LobbyFeaturedPromoData::isOpenableLink(const std::string& link) {
    auto startsWith = [&link](const std::string& scheme) {
        if (link.size() <= scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(link[i])) != scheme[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

void LobbyFeaturedPromoData::OpenUrlFromPromo() {
    reportActionPerformed();
    // The link comes from the server: another scheme (an intent, a file, a script) could make the browser
    // act on the device's own data, so only web addresses are handed on.
    if (!isOpenableLink(_terms.targetLink)) {
        SmartLogger::log("LobbyFeaturedPromoData::OpenUrlFromPromo - %s: not an http or https link, nothing opened",
                         _terms.promoId.c_str());
        return;
    }
    qx::JniHelper::callStaticVoidMethod(kOpenUrlClass, kOpenUrlMethod, kOpenUrlSignature, _terms.targetLink);
}
