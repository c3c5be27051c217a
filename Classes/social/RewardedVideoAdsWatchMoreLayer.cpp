/*
 * Shows the coins gathered from rewarded videos over a fading shade and swaps its lower part
 * between two forms. Setup draws the collect form first, then onInternetOn asks the ad manager
 * whether a lobby video is cached and, if so, redraws as the watch-more form. Later the internet
 * and toggle notifications switch forms through setWatchMoreButton, which removes the old labels
 * and menu and builds new ones. Both button handlers set _done, after which neither a press nor a
 * notification changes the popup, and end by removing it.
 */
#include "social/RewardedVideoAdsWatchMoreLayer.h"

#include <new>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/Dictionary.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "nodes/LayerColor.h"
#include "social/AdManager.h"
#include "sprites/Sprite.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFolder = "Others/SelectThemeScreen/";
constexpr const char* kInternetOff = "INTERNET_OFF_EVENT";
constexpr const char* kInternetOn = "INTERNET_ON_EVENT";
constexpr const char* kBackground = "rewarded_video_ads_popup_bg";
constexpr const char* kButton = "rewarded_video_ads_popup_button_";
constexpr const char* kClose = "x";
constexpr const char* kCollect = "collect";
constexpr const char* kWatchMore = "watch_more";
constexpr const char* kWhiteFont = "rewarded_video_ads_popup_font_lovelo_white";
constexpr const char* kGoldenFont = "rewarded_video_ads_popup_font_lovelo_golden";

// A button's picture: its kind ("x", "collect", "watch_more") and its state ("static", "pressed").
std::string button(const std::string& kind, const char* state) {
    // button("x", "static") asks for
    // Others/SelectThemeScreen/rewarded_video_ads_popup_button_x_static; each kind needs both a
    // static and a pressed picture under this pattern.
    return Tools::imageNameForName(kFolder + (kButton + kind + "_" + state));
}

std::string image(const std::string& name) {
    return Tools::imageNameForName(kFolder + name);
}

std::string fontFile(const char* font) {
    return Tools::fontNameForName(std::string(kFolder) + font);
}

LabelBMFont* popupLabel(const std::string& text, const char* font) {
    return LabelBMFont::create(text, fontFile(font));
}

std::string withCommas(int coins) {
    return ResourceManager::sharedResourceManager()->returnIntegerThousandCommaStringNotCurrency(coins);
}

// countName is the key the count is stored under: "winamount" for the accumulated coins,
// "rewardedcoins" for the last video's award. The gifts_count is read from the ad manager at the
// moment of the call.
void report(const char* event, const char* countName, int count) {
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(AdManager::kLobbyPlacement), "location");
    parameters->setObject(Integer::create(count), countName);
    parameters->setObject(Integer::create(AdManager::sharedManager()->getCurrentConsecutiveWatchedVideoAdsCount()),
                          "gifts_count");
    AnalyticX::reportQXEvent(event, parameters);
}

}  // namespace

// Seven names come before the font pages: the background, then three kinds times two states. A
// picture or font added to the popup has to be added here too, or it is not decoded ahead.
std::vector<std::string> RewardedVideoAdsWatchMoreLayer::pictures() {
    std::vector<std::string> names = {image(kBackground)};
    for (const char* kind : {kClose, kCollect, kWatchMore}) {
        for (const char* state : {"static", "pressed"}) names.push_back(button(kind, state));
    }
    // The labels' font pages.
    for (const char* font : {kWhiteFont, kGoldenFont}) {
        BMFontConfiguration::addPagePicturesOf(names, fontFile(font));
    }
    return names;
}

RewardedVideoAdsWatchMoreLayer* RewardedVideoAdsWatchMoreLayer::createWithCoinsReward(int coins) {
    auto* popup = new (std::nothrow) RewardedVideoAdsWatchMoreLayer();
    if (popup && popup->initWithCoinsReward(coins)) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

bool RewardedVideoAdsWatchMoreLayer::initWithCoinsReward(int coins) {
    if (!ModalLayer::init()) return false;
    // Stored before initViews, which writes this number into the amount label.
    _coinsReward = coins;
    initViews();
    NotificationCenter* center = NotificationCenter::getInstance();
    // The callbacks hold a bare this, so the registrations must end before the popup is freed;
    // onExit and the destructor both drop them.
    center->addObserver(this, kInternetOff, [this](Ref* object) { onInternetOff(object); });
    center->addObserver(this, kInternetOn, [this](Ref* object) { onInternetOn(object); });
    center->addObserver(this, AdManager::kToggleEvent, [this](Ref* object) { onToggleStageSelectButton(object); });
    setPriority(kTouchPriority);
    return true;
}

Sprite* RewardedVideoAdsWatchMoreLayer::background() const {
    return dynamic_cast<Sprite*>(getChildByTag(kBackgroundTag));
}

void RewardedVideoAdsWatchMoreLayer::initViews() {
    if (LayerColor* shade = LayerColor::create(Color4B(0, 0, 0, 0))) {
        shade->setScale(1.5f);
        addChild(shade, 0);
        shade->runAction(FadeTo::create(0.2f, 200));
    }
    const Size win = Director::getInstance()->getWinSize();
    if (Sprite* back = Sprite::create(image(kBackground))) {
        back->setPosition(Vec2(win.width * 0.5f - Tools::getLeftMargin(), win.height * 0.5f));
        addChild(back, 1, kBackgroundTag);
        const Size size = back->getContentSize();
        if (LabelBMFont* amount = popupLabel(withCommas(_coinsReward), kGoldenFont)) {
            // Places and size limits are fractions of the background's size, so the layout follows
            // the picture. On a 1000 by 800 background the amount sits at (515, 324) and is fitted
            // to 200 by 52.
            amount->setPosition(Vec2(0.515f * size.width, 0.405f * size.height));
            back->addChild(amount, 2, kAmountLabelTag);
            amount->setScale(
                Tools::getLabelScaleByContainerMaxWidth(0.2f * size.width, 0.065f * size.height, amount, false));
        }
    }
    // The collect form comes first so that the player has buttons to press whatever the ad manager
    // answers; onInternetOn replaces it at once when a video is ready.
    setWatchMoreButton(false, 0);
    onInternetOn();
}

// The background and the amount label stay, as neither depends on the form. A missing child gives
// a null cast and is skipped, so the first call, with nothing built yet, does nothing.
void RewardedVideoAdsWatchMoreLayer::removeWatchMoreOrCollectButtonAndLabels() {
    Sprite* back = background();
    if (!back) return;
    if (auto* message = dynamic_cast<LabelBMFont*>(back->getChildByTag(kMessageLabelTag))) message->removeFromParent();
    if (auto* next = dynamic_cast<LabelBMFont*>(back->getChildByTag(kNextRewardLabelTag))) next->removeFromParent();
    if (auto* menu = dynamic_cast<Menu*>(back->getChildByTag(kMenuTag))) menu->removeFromParent();
}

void RewardedVideoAdsWatchMoreLayer::setWatchMoreButton(bool watchMore, int coins) {
    // Keeps a notification posted while a press is being handled from removing the menu whose
    // callback is still running.
    if (_done) return;
    // The new children reuse the same tags, so the old ones go first; otherwise both sets would be
    // drawn together.
    removeWatchMoreOrCollectButtonAndLabels();
    Sprite* back = background();
    if (!back) return;
    _watchMore = watchMore;
    const Size size = back->getContentSize();
    MenuItemImage* close = MenuItemImage::create(button(kClose, "static"), button(kClose, "pressed"),
                                                 [this](Ref* sender) { removeWatchVideoForFreeCoinsPopup(sender); });
    if (close) {
        close->setPosition(Vec2(0.818f * size.width, 0.833f * size.height));
        close->setTag(kCloseButtonTag);
    }
    const char* form = watchMore ? kWatchMore : kCollect;
    MenuItemImage* bottom =
        MenuItemImage::create(button(form, "static"), button(form, "pressed"), [this, watchMore](Ref* sender) {
            if (watchMore) {
                removeWatchVideoForFreeCoinsPopupAndStartVideo(sender);
            } else {
                removeWatchVideoForFreeCoinsPopup(sender);
            }
        });
    if (bottom) {
        bottom->setPosition(Vec2(0.492f * size.width, 0.145f * size.height));
        // removeWatchVideoForFreeCoinsPopup reads this tag back to tell collecting from closing.
        bottom->setTag(kBottomButtonTag);
    }
    const char* text = watchMore ? "GET FREE COINS" : "FOR MORE ADS\nCOME BACK LATER";
    if (LabelBMFont* message = LabelBMFont::create(text, fontFile(kWhiteFont), size.width, TextHAlignment::CENTER)) {
        message->setPosition(Vec2(0.49f * size.width, (watchMore ? 0.72f : 0.65f) * size.height));
        back->addChild(message, 2, kMessageLabelTag);
        message->setScale(Tools::getLabelScaleByContainerMaxWidth(0.5f * size.width, message, false));
    }
    // The coins argument is used in this form alone, which is why the callers that ask for the
    // collect form pass 0.
    if (watchMore) {
        if (LabelBMFont* next = popupLabel("+" + withCommas(coins), kGoldenFont)) {
            next->setPosition(Vec2(0.48f * size.width, 0.6f * size.height));
            back->addChild(next, 2, kNextRewardLabelTag);
            next->setScale(Tools::getLabelScaleByContainerMaxWidth(0.37f * size.width, next, false));
        }
    }
    Menu* menu = Menu::create();
    if (!menu) return;
    if (close) menu->addChild(close);
    if (bottom) menu->addChild(bottom);
    // The buttons are placed in the background's coordinates, so the menu itself must add no
    // offset.
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    back->addChild(menu, 2, kMenuTag);
}

void RewardedVideoAdsWatchMoreLayer::onInternetOff(Ref* object) {
    (void)object;
    setWatchMoreButton(false, 0);
}

void RewardedVideoAdsWatchMoreLayer::onInternetOn(Ref* object) {
    (void)object;
    if (!g_fShouldDisplayVideoAds) return;
    AdManager* ads = AdManager::sharedManager();
    if (ads->isVideoCachedInPlacement(AdManager::kLobbyPlacement)) {
        setWatchMoreButton(true, ads->getVideoAdCoinsAwardAmountForNextVideo());
    } else {
        // The form stays as it is; a later toggle event carrying "true" runs this check again and
        // can then find the video cached.
        ads->cacheVideo(AdManager::kLobbyPlacement);
    }
}

void RewardedVideoAdsWatchMoreLayer::onToggleStageSelectButton(Ref* text) {
    auto* value = dynamic_cast<String*>(text);
    // Only the exact text "true" counts, and even then the ad manager is asked again; another
    // text, another type or null leaves the form alone.
    if (value && value->getString() == "true") onInternetOn();
}

void RewardedVideoAdsWatchMoreLayer::removeWatchVideoForFreeCoinsPopup(Ref* sender) {
    if (_done) return;
    _done = true;
    SmartLogger::log("user has finished watching a rewarded video and closed 'watch more' popup");
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    auto* pressed = dynamic_cast<Node*>(sender);
    // A null sender or one with another tag counts as closing. The choice changes only the
    // reported event's name, since both pay.
    const bool collect = pressed && pressed->getTag() == kBottomButtonTag;
    AdManager* ads = AdManager::sharedManager();
    // The sum is read for the report before it is paid out. It comes from the ad manager and not
    // from _coinsReward, which feeds the label.
    report(collect ? "REWARDED_VIDEO_ADS_POPUP_COLLECT" : "REWARDED_VIDEO_ADS_POPUP_CLOSE", "winamount",
           ads->getCurrentAccumulatedCoins());
    ads->awardAccumulatedCoins();
    // Last, because dropping the parent's reference may free the popup.
    removeFromParentAndCleanup(true);
}

void RewardedVideoAdsWatchMoreLayer::removeWatchVideoForFreeCoinsPopupAndStartVideo(Ref* sender) {
    (void)sender;
    if (_done) return;
    _done = true;
    SmartLogger::log("user has finished watching a rewarded video and clicked 'watch more'");
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    AdManager* ads = AdManager::sharedManager();
    report("REWARDED_VIDEO_ADS_POPUP_WATCH_MORE", "rewardedcoins", ads->getVideoAdCoinsAwardAmountForLastVideo());
    ads->playVideo(AdManager::kLobbyPlacement);
    removeFromParentAndCleanup(true);
}

void RewardedVideoAdsWatchMoreLayer::onExit() {
    NotificationCenter* center = NotificationCenter::getInstance();
    // The observers are added in init and not on entering, so a popup taken off the screen does
    // not hear these events if it is shown again.
    center->removeObserver(this, kInternetOff);
    center->removeObserver(this, kInternetOn);
    center->removeObserver(this, AdManager::kToggleEvent);
    // The popup going away ends the video run's pause of the interstitials.
    g_shouldNotifyCachedVideo = true;
    if (AdManager* ads = AdManager::sharedManager()) ads->setShouldShowInterstitials(true);
    ModalLayer::onExit();
}

// A popup made and dropped without being shown never exits: its observers go with it here.
RewardedVideoAdsWatchMoreLayer::~RewardedVideoAdsWatchMoreLayer() {
    NotificationCenter::getInstance()->removeAllObservers(this);
}
