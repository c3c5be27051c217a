#include "store/FacebookLoginGift.h"

#include <new>

#include "actions/Actions.h"
#include "data/AppSettings.h"
#include "data/Wallet.h"
#include "lobby/StageSelectLayer.h"
#include "net/SmartLogger.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

FacebookLoginGift* FacebookLoginGift::createWithGift(int64_t coins) {
    auto* gift = new (std::nothrow) FacebookLoginGift();
    if (gift && gift->initWithGift(coins)) {
        gift->autorelease();
        return gift;
    }
    delete gift;
    return nullptr;
}

bool FacebookLoginGift::initWithGift(int64_t amount) {
    if (!Node::init()) return false;
    coins = amount;
    box = Sprite::create(Tools::imageNameForName(kGiftImage));
    if (box) addChild(box);
    return true;
}

bool FacebookLoginGift::fireFacebookLoginGift() {
    if (fired) return false;
    fired = true;
    runAction(Sequence::create(DelayTime::create(kLifeSeconds), RemoveSelf::create(), nullptr));
    if (AppSettings::getDidCollectFacebookGift()) {
        SmartLogger::log("FacebookLoginGift::fireFacebookLoginGift - already collected");
        return false;
    }
    AppSettings::setDidCollectFacebookGift(true);
    if (coins <= 0) {
        SmartLogger::log("FacebookLoginGift::fireFacebookLoginGift - no prize");
        return false;
    }
    Wallet::addToBalance(static_cast<double>(coins), "FacebookLoginGift::fireFacebookLoginGift");
    if (box) box->runAction(Sequence::create(ScaleTo::create(0.15f, 1.2f), ScaleTo::create(0.15f, 1.f), nullptr));
    Node* parent = getParent();
    StageSelectLayer* lobby = StageSelectLayer::Instance();
    if (parent && lobby) {
        const Vec2 target = parent->convertToNodeSpace(lobby->getGlobalBalancePosition());
        Tools::shootCoins(getPosition(), target, kCoinFlights, parent);
    }
    return true;
}
