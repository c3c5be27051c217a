/*
 * Shows a rewarded-video offer, plays the video on a tap and pays the reward when that video's
 * close is reported. The tap stores the video's number, and the close handler trades that number
 * for a completion check before it credits anything. One function picks the reward from the
 * record, so the drawn amount, the preloaded pictures, the credit and the analytics agree. After a
 * payment the popup hides but stays alive, because the balance display calls back into it to have
 * it removed.
 */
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
#include "data/SmartLogger.h"
#include "data/String.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "social/AdManager.h"
#include "sprites/Sprite.h"
#include "store/inbox/RewardedVideoAdPromoData.h"
#include "tools/AnalyticX.h"
#include "tools/BalanceTool.h"
#include "tools/CShadowLayer.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFolder = RewardedVideoAdPromoLayer::kArtFolder;

}  // namespace

// Amounts below 1 count as absent: 0 coins, 5 gems and 10 black diamonds give the 5 gems, and the
// black diamonds are ignored. With no record or no amount the currency is "" and the amount 0, but
// font and picture names are still filled in, so callers can use them without a null test.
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
    return createWithRecord(new (std::nothrow) RewardedVideoAdPromoLayer(),
                            &RewardedVideoAdPromoLayer::initWithPromoData, record);
}

bool RewardedVideoAdPromoLayer::initWithPromoData(RewardedVideoAdPromoData* record) {
    // Always the framed style, without a border.
    if (!initFramedPopup(kFolder, true, 230.f, true, false)) return false;
    closeButton->setTag(kCloseButtonTag);
    actionButton->setTag(kWatchButtonTag);
    NotificationCenter::getInstance()->addObserver(
        this, notification_selector(RewardedVideoAdPromoLayer::onVideoAdClose), AdManager::kPromoShootCoinsEvent);
    // This reference is given back in the destructor, so the record outlives the caller's
    // autorelease pool.
    record->retain();
    promoData = record;
    return true;
}

RewardedVideoAdPromoLayer::~RewardedVideoAdPromoLayer() {
    // Also needed when the popup is destroyed without passing through removePromo: a later close
    // report must not reach a dead object.
    NotificationCenter::getInstance()->removeAllObservers(this);
    QX_SAFE_RELEASE(promoData);
}

bool RewardedVideoAdPromoLayer::placePromoPicture(Sprite* picture) {
    FramedPromoPopupLayer::placePromoPicture(picture);
    // Stored before the text is laid out, because initDynamicText reads the picture's position and
    // does nothing without a picture.
    promoPicture = picture;
    initDynamicText();
    return true;
}

std::vector<std::string> RewardedVideoAdPromoLayer::picturesWithPicture() const {
    std::vector<std::string> names;
    if (!promoData || !promoData->dynamicText) return names;
    const Reward reward = rewardOf(promoData);
    // The indicator and font names must be built just as in initDynamicText; otherwise other
    // pictures would be listed than the ones drawn.
    names.push_back(Tools::imageNameForUniAssetSizeName(std::string(kFolder) + reward.indicator));
    BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameForName(reward.font));
    return names;
}

void RewardedVideoAdPromoLayer::initDynamicText() {
    // The amountLabel test makes a second call harmless: the amount is drawn once.
    if (!promoData || !promoData->dynamicText || !promoPicture || amountLabel) return;
    const Reward reward = rewardOf(promoData);
    const std::string text =
        ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(reward.amount);
    LabelBMFont* label = LabelBMFont::create(text, Tools::fontNameForName(reward.font));
    indicator = Sprite::create(Tools::imageNameForUniAssetSizeName(std::string(kFolder) + reward.indicator));
    // Text and indicator come as a pair: if either is missing, neither is added. The indicator
    // field is cleared so that getIndicator does not hand out a sprite that is in no parent.
    if (!label || !indicator) {
        SmartLogger::log("RewardedVideoAdPromoLayer::initDynamicText - no font %s or picture %s", reward.font,
                         reward.indicator);
        indicator = nullptr;
        return;
    }
    const float indicatorWidth = indicator->getContentSize().width;
    const Size labelSize = label->getContentSize();
    const Vec2 at = promoPicture->getPosition();
    // The label moves right to make room for the indicator on its left. With the picture at (400,
    // 300), a 200 by 50 label and an indicator 100 wide, the label lands at (440, 285) and the
    // indicator at x 440 - 100 - 35 = 305.
    label->setPosition(Vec2(at.x + 0.4f * indicatorWidth, at.y - 0.3f * labelSize.height));
    indicator->setPosition(
        Vec2(label->getPositionX() - labelSize.width / 2.f - 0.35f * indicatorWidth, label->getPositionY()));
    addChild(label, 3);
    addChild(indicator, 3);
    amountLabel = label;
}

void RewardedVideoAdPromoLayer::onWatchVideo(Ref*) {
    // Disabled before anything else, so a second tap cannot start another video and overwrite the
    // stored number.
    actionButton->setEnabled(false);
    SmartLogger::log("rewarded video ad promo watch button pressed");
    if (closing || !promoData) return;
    reportPromoActionDictionary(promoData->promoId, promoData->placement);
    // The number of the video this tap played: its close, and only its, pays this popup.
    playedVideo = AdManager::sharedManager()->playVideo(AdManager::kPromoPlacement);
}

void RewardedVideoAdPromoLayer::onVideoAdClose(Ref*) {
    // The close event goes to every popup that observes it; one that played no video holds 0 and
    // leaves here.
    if (rewardGiven || playedVideo == 0 || !promoData) return;
    AdManager* ads = AdManager::sharedManager();
    const int video = playedVideo;
    // Cleared before the completion check, so a repeated close report for the same video stops at
    // the test above, whatever the check answers.
    playedVideo = 0;
    if (!ads->takeCompletedVideo(video)) {
        SmartLogger::log(
            "RewardedVideoAdPromoLayer::onVideoAdClose - the video was not watched to the end: nothing "
            "is paid");
        return;
    }
    // Set before the credit, so any further report finds the reward given.
    rewardGiven = true;
    // From here on the popup is removed by the balance display's callback or the fallback below,
    // so the player can no longer close it.
    closeButton->setEnabled(false);
    // Only hides the popup. Removing it here would take away the target of the callback handed to
    // the balance display.
    runAction(Sequence::create(DelayTime::create(2.5f), CallFunc::create([this] { setVisible(false); }), nullptr));
    ads->cacheVideo(AdManager::kPromoPlacement);

    const Reward reward = rewardOf(promoData);
    const std::string currency = reward.currency;
    const char* source = "RewardedVideoAdPromoLayer::onVideoAdClose";
    if (currency == "coins") {
        Tools::addToCoinBalance(reward.amount, source);
    } else if (currency == "gems") {
        // The cast loses nothing: a gem reward comes from the record's int field.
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
    // The balances were read after the credit, so the starting value is found by subtracting: a
    // balance of 1000 after a reward of 200 counts from 800 to 1000. The other currencies get
    // equal start and end values.
    const double coinsBefore = currency == "coins" ? balance - static_cast<double>(reward.amount) : balance;
    const long long gemsBefore = currency == "gems" ? gems - reward.amount : gems;
    const long long blackDiamondsBefore = currency == "black diamonds" ? blackDiamonds - reward.amount : blackDiamonds;
    const Size window = Director::getInstance()->getWinSize();
    MenuItem* watch = actionButton;
    // The button's position is relative to its parent, while the display is added to the scene,
    // hence the conversion to world coordinates. Without a parent the position is taken as it is.
    const Vec2 from =
        watch->getParent() ? watch->getParent()->convertToWorldSpace(watch->getPosition()) : watch->getPosition();
    BalanceTool* display = BalanceTool::showAsChildOfCurrentSceneWithPosition(
        Vec2(0.2f * window.width, 0.9f * window.height), from, 1.5f, coinsBefore, balance, gemsBefore, gems,
        blackDiamondsBefore, blackDiamonds, reward.balanceFlags, this,
        callfunc_selector(RewardedVideoAdPromoLayer::removePromo));
    // Without the display nothing would take the popup away.
    if (!display) {
        // The delay equals the one before hiding, so the popup is removed at about the moment it
        // disappears.
        runAction(Sequence::create(DelayTime::create(2.5f),
                                   CallFunc::create(this, callfunc_selector(RewardedVideoAdPromoLayer::removePromo)),
                                   nullptr));
    }
    playPromoSound("Sound/AllSound/buy_diamonds.mp3");
}

void RewardedVideoAdPromoLayer::onClose(Ref*) {
    SmartLogger::log("rewarded video ad promo close button pressed");
    closePromo();
}

void RewardedVideoAdPromoLayer::removePromo() {
    SmartLogger::log("rewarded video ad promo removed");
    // Observers go before the base class takes the popup away, so a late close report cannot reach
    // a popup that is being removed.
    NotificationCenter::getInstance()->removeAllObservers(this);
    PromoPopupLayer::removePromo();
}
