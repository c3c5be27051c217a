#include "store/inbox/RewardedVideoAdPromoLayer.h"

#include <new>
#include <string>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ResourceManager.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/SmartLogger.h"
#include "nodes/LayerColor.h"
#include "social/AdManager.h"
#include "sprites/Sprite.h"
#include "store/inbox/RewardedVideoAdPromoData.h"
#include "tools/AnalyticX.h"
#include "tools/BalanceTool.h"
#include "tools/CShadowLayer.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFolder = "Others/RewardedVideoAdPromo/";

Sprite* pictureOrEmpty(const std::string& name) {
    if (Sprite* sprite = Sprite::create(Tools::imageNameForName(name))) return sprite;
    SmartLogger::log("RewardedVideoAdPromoLayer::init - no picture %s", name.c_str());
    return Sprite::create();
}

}  // namespace

RewardedVideoAdPromoLayer::Reward RewardedVideoAdPromoLayer::rewardOf(const RewardedVideoAdPromoData* record) {
    if (record && record->coins >= 1)
        return {"coins", record->coins, 0x1FF, "CoinsBodegaYellow", "CoinVideoPromoIndicator"};
    if (record && record->gems >= 1) return {"gems", record->gems, 0x6FB, "GemsBodegaPink", "GemVideoPromoIndicator"};
    if (record && record->blackDiamonds >= 1)
        return {"black diamonds", record->blackDiamonds, 0x18FB, "BDBodegaBlue", "BlackDiamondVideoPromoIndicator"};
    return {"", 0, 0x18FB, "CoinsBodegaYellow", "CoinVideoPromoIndicator"};
}

RewardedVideoAdPromoLayer* RewardedVideoAdPromoLayer::createWithPromoData(RewardedVideoAdPromoData* record) {
    if (!record) return nullptr;
    auto* layer = new (std::nothrow) RewardedVideoAdPromoLayer();
    if (layer && layer->initWithPromoData(record)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool RewardedVideoAdPromoLayer::initWithPromoData(RewardedVideoAdPromoData* record) {
    if (!initPromoPopup()) return false;
    const Size window = Director::getInstance()->getWinSize();
    if ((darkBackground = Tools::initOpaqueBGEffect(this, 0.3f, 230.f, true))) darkBackground->setPositionX(0.f);

    container = LayerColor::create(Color4B(255, 255, 255, 0), window.width, window.height);
    container->setPosition(Vec2(0.f, 0.f));
    addChild(container, 1);
    contentNode = Node::create();
    contentNode->setContentSize(window);
    contentNode->setPosition(container->getPosition());
    addChild(contentNode);

    backImage = pictureOrEmpty(std::string(kFolder) + "sale_back_image");
    backImage->setPosition(Vec2(window.width / 2.f, window.height / 2.f));
    container->addChild(backImage);
    Size back = backImage->getContentSize();
    if (back.width <= 0.f || back.height <= 0.f) back = window;
    const Vec2 centre = backImage->getPosition();

    const std::string closeImage = Tools::imageNameForName(std::string(kFolder) + "sale_close");
    closeItem = MenuItemImage::create(closeImage, closeImage, this, menu_selector(RewardedVideoAdPromoLayer::onClose));
    if (!closeItem) {
        SmartLogger::log("RewardedVideoAdPromoLayer::init - no picture %s", closeImage.c_str());
        closeItem =
            MenuItemSprite::create(Sprite::create(), nullptr, this, menu_selector(RewardedVideoAdPromoLayer::onClose));
    }
    closeItem->setPosition(Vec2(centre.x + back.width / 2.f, centre.y + back.height / 2.f));
    closeItem->setTag(kCloseButtonTag);

    watchItem = MenuItem::create(this, menu_selector(RewardedVideoAdPromoLayer::onWatchVideo));
    watchItem->setContentSize(Size(back.width, back.height / 3.f));
    watchItem->setAnchorPoint(Vec2(0.5f, 0.f));
    watchItem->setPosition(Vec2(centre.x, centre.y - back.height / 2.f));
    watchItem->setTag(kWatchButtonTag);

    menu = Menu::create();
    menu->setPosition(Vec2(0.f, 0.f));
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    menu->addChild(closeItem, 0);
    menu->addChild(watchItem, 1);

    NotificationCenter::getInstance()->addObserver(
        this, notification_selector(RewardedVideoAdPromoLayer::onVideoAdClose), AdManager::kPromoShootCoinsEvent);
    record->retain();
    promoData = record;
    container->addChild(menu, 101);
    container->setVisible(true);
    return true;
}

RewardedVideoAdPromoLayer::~RewardedVideoAdPromoLayer() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    QX_SAFE_RELEASE(promoData);
}

bool RewardedVideoAdPromoLayer::placePromoPicture(Sprite* picture) {
    Size back = backImage->getContentSize();
    if (back.width <= 0.f || back.height <= 0.f) back = Director::getInstance()->getWinSize();
    const Size size = picture->getContentSize();
    picture->setScaleX(back.width / size.width);
    picture->setScaleY(back.height / size.height);
    const Size content = contentNode->getContentSize();
    picture->setPosition(
        Vec2(contentNode->getPositionX() + content.width / 2.f, contentNode->getPositionY() + content.height / 2.f));
    container->addChild(picture, 2);
    promoPicture = picture;
    initDynamicText();
    return true;
}

void RewardedVideoAdPromoLayer::initDynamicText() {
    if (!promoData || !promoData->dynamicText || !promoPicture || amountLabel) return;
    const Reward reward = rewardOf(promoData);
    const std::string text =
        ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(reward.amount);
    LabelBMFont* label = LabelBMFont::create(text, Tools::fontNameForName(reward.font));
    indicator = Sprite::create(Tools::imageNameForUniAssetSizeName(std::string(kFolder) + reward.indicator));
    if (!label || !indicator) {
        SmartLogger::log("RewardedVideoAdPromoLayer::initDynamicText - no font %s or picture %s", reward.font,
                         reward.indicator);
        indicator = nullptr;
        return;
    }
    const float indicatorWidth = indicator->getContentSize().width;
    const Size labelSize = label->getContentSize();
    const Vec2 at = promoPicture->getPosition();
    label->setPosition(Vec2(at.x + 0.4f * indicatorWidth, at.y - 0.3f * labelSize.height));
    indicator->setPosition(
        Vec2(label->getPositionX() - labelSize.width / 2.f - 0.35f * indicatorWidth, label->getPositionY()));
    addChild(label, 3);
    addChild(indicator, 3);
    amountLabel = label;
}

void RewardedVideoAdPromoLayer::onWatchVideo(Ref*) {
    watchItem->setEnabled(false);
    SmartLogger::log("rewarded video ad promo watch button pressed");
    if (closing || !promoData) return;
    reportPromoActionDictionary(promoData->promoId, promoData->placement);
    // The number of the video this tap played: its close, and only its, pays this popup.
    playedVideo = AdManager::sharedManager()->playVideo(AdManager::kPromoPlacement);
}

void RewardedVideoAdPromoLayer::onVideoAdClose(Ref*) {
    if (rewardGiven || playedVideo == 0 || !promoData) return;
    AdManager* ads = AdManager::sharedManager();
    const int video = playedVideo;
    playedVideo = 0;
    if (!ads->takeCompletedVideo(video)) {
        SmartLogger::log(
            "RewardedVideoAdPromoLayer::onVideoAdClose - the video was not watched to the end: nothing "
            "is paid");
        return;
    }
    rewardGiven = true;
    closeItem->setEnabled(false);
    runAction(Sequence::create(DelayTime::create(2.5f), CallFunc::create([this] { setVisible(false); }), nullptr));
    ads->cacheVideo(AdManager::kPromoPlacement);

    const Reward reward = rewardOf(promoData);
    const std::string currency = reward.currency;
    const char* source = "RewardedVideoAdPromoLayer::onVideoAdClose";
    if (currency == "coins") {
        Tools::addToCoinBalance(reward.amount, source);
    } else if (currency == "gems") {
        Tools::addToGemBalance(static_cast<long>(reward.amount), source);
    } else if (currency == "black diamonds") {
        Tools::addToBlackDiamondsBalance(reward.amount, source);
    }
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(AdManager::kPromoPlacement), "location");
    parameters->setObject(String::create(std::to_string(reward.amount)), "rewardedCoins");
    parameters->setObject(String::create(currency), "currencytype");
    AnalyticX::reportQXEvent(kRewardEvent, "parameters", parameters);

    // Only the credited currency counts up; the others stay as they are.
    const double balance = AppSettings::getBalance();
    const long long gems = AppSettings::getGems();
    const long long blackDiamonds = AppSettings::getBlackDiamonds();
    const double coinsBefore = currency == "coins" ? balance - static_cast<double>(reward.amount) : balance;
    const long long gemsBefore = currency == "gems" ? gems - reward.amount : gems;
    const long long blackDiamondsBefore = currency == "black diamonds" ? blackDiamonds - reward.amount : blackDiamonds;
    const Size window = Director::getInstance()->getWinSize();
    const Vec2 source_ = watchItem->getParent() ? watchItem->getParent()->convertToWorldSpace(watchItem->getPosition())
                                                : watchItem->getPosition();
    BalanceTool* display = BalanceTool::showAsChildOfCurrentSceneWithPosition(
        Vec2(0.2f * window.width, 0.9f * window.height), source_, 1.5f, coinsBefore, balance, gemsBefore, gems,
        blackDiamondsBefore, blackDiamonds, reward.balanceFlags, this,
        callfunc_selector(RewardedVideoAdPromoLayer::removePromo));
    // Without the display nothing would take the popup away.
    if (!display) {
        runAction(Sequence::create(DelayTime::create(2.5f),
                                   CallFunc::create(this, callfunc_selector(RewardedVideoAdPromoLayer::removePromo)),
                                   nullptr));
    }
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect("Sound/AllSound/buy_diamonds.mp3");
}

void RewardedVideoAdPromoLayer::onClose(Ref*) {
    SmartLogger::log("rewarded video ad promo close button pressed");
    closePromo();
}

float RewardedVideoAdPromoLayer::runClosing() {
    closeItem->setEnabled(false);
    watchItem->setEnabled(false);
    if (darkBackground) {
        darkBackground->removeFromParentAndCleanup(true);
        darkBackground = nullptr;
    }
    runAction(MoveBy::create(0.5f, Vec2(0.f, -container->getContentSize().height)));
    return 0.5f;
}

void RewardedVideoAdPromoLayer::removePromo() {
    SmartLogger::log("rewarded video ad promo removed");
    NotificationCenter::getInstance()->removeAllObservers(this);
    PromoPopupLayer::removePromo();
}
