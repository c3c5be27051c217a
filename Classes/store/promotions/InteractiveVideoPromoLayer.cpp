#include "store/promotions/InteractiveVideoPromoLayer.h"

#include <cmath>
#include <new>

#include "actions/ActionEase.h"
#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/ResourceManager.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/SmartLogger.h"
#include "social/AdManager.h"
#include "sprites/Sprite.h"
#include "store/inbox/InteractiveVideoPromoData.h"
#include "tools/AnalyticX.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr int kVideoWaitTag = 1238;
constexpr float kWheelSize = 440.f;
constexpr float kHubSize = 120.f;

std::string featureImage(const char* name) {
    return Tools::imageNameByFeatureTag(name, InteractiveVideoPromoLayer::kFeature);
}

// The package's picture, or a plain node of the given size when the package lacks it.
Node* pictureOr(const char* name, float size) {
    if (Sprite* sprite = Sprite::create(featureImage(name))) return sprite;
    Node* plain = Node::create();
    plain->setContentSize(Size(size, size));
    plain->setAnchorPoint(Vec2(0.5f, 0.5f));
    return plain;
}

MenuItem* buttonOr(const std::string& normal, const std::string& pressed, float size, Ref* target,
                   SEL_MenuHandler selector) {
    if (MenuItem* item = MenuItemImage::create(normal, pressed, target, selector)) return item;
    MenuItem* plain = MenuItem::create(target, selector);
    if (plain) plain->setContentSize(Size(size, size));
    return plain;
}

// A number member of a prize entry; false when it is missing or not a number.
bool numberOf(Dictionary* entry, const char* key, double& out) {
    auto* number = dynamic_cast<Number*>(entry->objectForKey(key));
    if (!number) return false;
    out = number->getDoubleValue();
    return true;
}

std::string textOf(Dictionary* entry, const char* key) {
    auto* text = dynamic_cast<String*>(entry->objectForKey(key));
    return text ? text->getString() : std::string();
}

std::string amountText(double amount) {
    return ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(
        static_cast<double>(InteractiveVideoPromoLayer::creditedAmount(amount)));
}

// The fonts of each currency the wheel can pay.
struct CurrencyFonts {
    const char* currency;
    const char* segmentFont;
    const char* winFont;
};
constexpr CurrencyFonts kCurrencies[] = {
    {"coins", "BodegaYellowCoin", "win_BodegaYellowCoin"},
    {"gems", "BodegaPurpleGem", "win_BodegaPinkGem"},
    {"black_diamonds", "BodegaBlueBD", "win_BodegaBlueBD"},
};

const CurrencyFonts* fontsOf(const std::string& currency) {
    for (const CurrencyFonts& row : kCurrencies) {
        if (currency == row.currency) return &row;
    }
    return nullptr;
}

bool knownCurrency(const std::string& currency) {
    return fontsOf(currency) != nullptr;
}

}  // namespace

InteractiveVideoPromoLayer* InteractiveVideoPromoLayer::createWithPromoData(InteractiveVideoPromoData* record) {
    return createWithRecord(new (std::nothrow) InteractiveVideoPromoLayer(),
                            &InteractiveVideoPromoLayer::initWithPromoData, record);
}

InteractiveVideoPromoLayer::~InteractiveVideoPromoLayer() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    if (promoData) promoData->release();
}

int InteractiveVideoPromoLayer::prizeWeight(double odds) {
    const double hundredths = odds * 100.0;
    if (!std::isfinite(hundredths) || hundredths < 0.0 || hundredths > 2147483647.0) return 0;
    return static_cast<int>(hundredths);
}

int64_t InteractiveVideoPromoLayer::creditedAmount(double amount) {
    if (!std::isfinite(amount) || amount < 0.0 || amount >= 9.2e18) return 0;
    return static_cast<int64_t>(amount);
}

bool InteractiveVideoPromoLayer::initWithPromoData(InteractiveVideoPromoData* record) {
    if (!record || !initPromoPopup()) return false;
    promoData = record;
    promoData->retain();
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(win.width * 0.5f, win.height * 0.5f);
    Tools::initOpaqueBGEffect(this, 0.3f, 230.f, true);

    wheel = pictureOr("wheel", kWheelSize);
    wheel->setPosition(centre);
    addChild(wheel, 1);
    layWheelPrizes();
    Node* pointer = pictureOr("wheel_arrow", 40.f);
    pointer->setPosition(Vec2(centre.x, centre.y + wheel->getContentSize().height * 0.5f));
    addChild(pointer, 4);

    closeButton = buttonOr(Tools::imageNameForName("sale_close"), Tools::imageNameForName("sale_close"), 60.f, this,
                           menu_selector(InteractiveVideoPromoLayer::onClose));
    watchButton = buttonOr(featureImage("wheel_btn"), featureImage("wheel_btn_pressed"), kHubSize, this,
                           menu_selector(InteractiveVideoPromoLayer::onWatchAdClicked));
    if (!closeButton || !watchButton) return false;
    closeButton->setTag(kCloseButtonTag);
    closeButton->setPosition(Vec2(win.width * 0.9f, win.height * 0.9f));
    closeButton->setScale(0.5f);
    watchButton->setTag(kWatchButtonTag);
    watchButton->setPosition(centre);
    watchButton->setScale(0.8f);
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    menu->addChild(closeButton);
    menu->addChild(watchButton);
    addChild(menu, 101);
    NotificationCenter::getInstance()->addObserver(
        this, notification_selector(InteractiveVideoPromoLayer::onVideoAdClose), AdManager::kPromoVideoClosedEvent);
    // The popup has nothing to download.
    imageLoaded = true;
    return true;
}

void InteractiveVideoPromoLayer::layWheelPrizes() {
    Array* prizes = promoData->prizes;
    const Size box = wheel->getContentSize();
    const Vec2 middle(box.width * 0.5f, box.height * 0.5f);
    int segment = 0;
    for (size_t i = 0; i < prizes->count() && segment < 8; ++i) {
        auto* entry = dynamic_cast<Dictionary*>(prizes->objectAtIndex(i));
        if (!entry) continue;
        double amount = 0.0;
        numberOf(entry, "amount", amount);
        const CurrencyFonts* fonts = fontsOf(textOf(entry, "currency"));
        const std::string label = amountText(amount);
        Node* text = LabelBMFont::create(label, Tools::fontNameByFeatureWithFeatureWithNoCache(
                                                    fonts ? fonts->segmentFont : kCurrencies[0].segmentFont, kFeature));
        if (!text) text = Node::create();
        // Entry 0 at nine o'clock, the others clockwise, 45 degrees apart.
        const float degrees = 45.f * static_cast<float>(segment);
        const float radians = degrees * static_cast<float>(M_PI) / 180.f;
        const float radius = 0.3f * box.width;
        text->setPosition(Vec2(middle.x - radius * std::cos(radians), middle.y + radius * std::sin(radians)));
        text->setRotation(degrees);
        wheel->addChild(text, 5);
        ++segment;
    }
}

void InteractiveVideoPromoLayer::onWatchAdClicked(Ref*) {
    if (closing || waitingForVideo || spun) return;
    watchButton->setEnabled(false);
    closeButton->setVisible(false);
    closeButton->setEnabled(false);
    watchButton->runAction(Sequence::create(ScaleTo::create(0.3f, 0.7f), ScaleTo::create(0.3f, 0.8f), nullptr));
    // The effect plays once (a looping one would never stop).
    playPromoSound("Sound/AllSound/btn_watch_clicked.mp3");
    runAction(Sequence::create(DelayTime::create(1.6f), CallFunc::create([this] { onWatchVideo(); }), nullptr));
}

void InteractiveVideoPromoLayer::onWatchVideo() {
    if (closing) return;
    SmartLogger::log("interactive video ad promo watch button pressed");
    reportPromoActionDictionary(promoData->promoId, promoData->placement);
    playedVideo = AdManager::sharedManager()->playVideo(AdManager::kInteractivePromoPlacement);
    if (playedVideo == 0) {
        giveCloseBack("no video could be played");
        return;
    }
    SmartLogger::log("interactive video ad promo play video pressed");
    waitingForVideo = true;
    Action* wait = Sequence::create(DelayTime::create(kVideoWaitSeconds), CallFunc::create([this] {
                                        waitingForVideo = false;
                                        playedVideo = 0;
                                        giveCloseBack("the video never reported its close");
                                    }),
                                    nullptr);
    wait->setTag(kVideoWaitTag);
    runAction(wait);
}

void InteractiveVideoPromoLayer::onVideoAdClose(Ref*) {
    if (!waitingForVideo || closing) return;
    waitingForVideo = false;
    stopActionByTag(kVideoWaitTag);
    const int video = playedVideo;
    playedVideo = 0;
    if (!AdManager::sharedManager()->takeCompletedVideo(video)) {
        giveCloseBack("the video was not watched to the end");
        return;
    }
    spinWheel();
}

bool InteractiveVideoPromoLayer::selectPrizeForWheel() {
    std::vector<int> weights;
    std::vector<Prize> entries;
    Array* prizes = promoData->prizes;
    for (size_t i = 0; i < prizes->count(); ++i) {
        auto* entry = dynamic_cast<Dictionary*>(prizes->objectAtIndex(i));
        if (!entry) continue;
        Prize prize;
        prize.index = static_cast<int>(entries.size());
        prize.currency = textOf(entry, "currency");
        double odds = 0.0;
        const bool readable = numberOf(entry, "odds", odds) && numberOf(entry, "amount", prize.amount);
        // A prize the wheel cannot show or pay is never drawn.
        weights.push_back(readable && knownCurrency(prize.currency) && entries.size() < 8 ? prizeWeight(odds) : 0);
        entries.push_back(prize);
    }
    const int index = Tools::generateItemIndexWithOdds(weights);
    if (index < 0 || static_cast<size_t>(index) >= entries.size()) return false;
    chosen = entries[static_cast<size_t>(index)];
    return true;
}

void InteractiveVideoPromoLayer::spinWheel() {
    if (spun || closing) return;
    if (!selectPrizeForWheel()) {
        giveCloseBack("no prize to draw");
        return;
    }
    spun = true;
    playPromoSound("Sound/AllSound/wheel_spin.mp3");
    const float k = static_cast<float>(chosen.index);
    wheel->runAction(Sequence::create(RotateTo::create(3.75f, -5400.f),
                                      EaseOut::create(RotateTo::create(5.f, -45.f * k - 1350.f), 12.f),
                                      EaseInOut::create(RotateTo::create(1.f, stopAngleFor(chosen.index)), 6.f),
                                      DelayTime::create(6.5f), CallFunc::create([this] { showWinScreen(); }), nullptr));
}

void InteractiveVideoPromoLayer::showWinScreen() {
    if (collectButton || closing) return;
    playPromoSound("Sound/AllSound/win_screen.mp3");
    const Size win = Director::getInstance()->getWinSize();
    watchButton->setVisible(false);
    collectButton = buttonOr(featureImage("win_btn_collect"), featureImage("win_btn_collect"), 120.f, this,
                             menu_selector(InteractiveVideoPromoLayer::collectPromoPrize));
    if (!collectButton) return;
    collectButton->setTag(kCollectButtonTag);
    Menu* menu = Menu::createWithItem(collectButton);
    menu->setPosition(Vec2(win.width * 0.5f, win.height * 0.3f));
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    addChild(menu, 105);
    // A drawn prize always has a currency of the table.
    const CurrencyFonts* fonts = fontsOf(chosen.currency);
    const char* font = fonts ? fonts->winFont : kCurrencies[0].winFont;
    Node* amount =
        LabelBMFont::create(amountText(chosen.amount), Tools::fontNameByFeatureWithFeatureWithNoCache(font, kFeature));
    if (amount) {
        amount->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
        addChild(amount, 104);
    }
}

void InteractiveVideoPromoLayer::collectPromoPrize(Ref*) {
    if (prizeCollected || chosen.index < 0) return;
    prizeCollected = true;
    collectButton->setEnabled(false);
    const int64_t amount = creditedAmount(chosen.amount);
    const char* source = "InteractiveVideoPromoLayer::collectPromoPrize";
    if (chosen.currency == "coins") {
        Tools::addToCoinBalance(amount, source);
    } else if (chosen.currency == "gems") {
        Tools::addToGemBalance(static_cast<long>(amount), source);
    } else if (chosen.currency == "black_diamonds") {
        Tools::addToBlackDiamondsBalance(amount, source);
    }
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(promoData->promoId), "promo_id");
    parameters->setObject(String::create(kFeature), "experiencetype");
    parameters->setObject(String::create(chosen.currency), "currency");
    parameters->setObject(Number::createWithLong(amount), "rewardedcoins");
    AnalyticX::reportQXEvent(kRewardEvent, "parameters", parameters);
    closePromo();
}

void InteractiveVideoPromoLayer::onClose(Ref*) {
    SmartLogger::log("interactive video ad promo close button pressed");
    closePromo();
}

void InteractiveVideoPromoLayer::giveCloseBack(const char* why) {
    SmartLogger::log("InteractiveVideoPromoLayer - %s: nothing is paid", why);
    closeButton->setVisible(true);
    closeButton->setEnabled(true);
}
