/*
 * Trades a watched video for one spin of a prize wheel and pays what the wheel lands on. Control
 * runs one way: a tap on the hub, the video, its close event, the draw, the spin, the reveal, the
 * win screen, the collect button and the closing. Delayed steps are actions of the popup or the
 * wheel, and since the closing does not stop all of them, the main steps test closing first. The
 * flags waitingForVideo, spun and prizeCollected keep a stage from running twice. The draw records
 * a debt under prizeId, and the collect step pays it.
 */
#include "store/promotions/InteractiveVideoPromoLayer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/OwedPrizes.h"
#include "data/ParseUtils.h"
#include "data/ReplyReader.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Wallet.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "menus/MenuItemToggle.h"
#include "nodes/LayerColor.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "social/AdManager.h"
#include "sprites/Sprite.h"
#include "store/inbox/InteractiveVideoPromoData.h"
#include "tools/AnalyticX.h"
#include "tools/BalanceTool.h"
#include "tools/CShadowLayer.h"
#include "tools/Tools.h"
#include "tools/VelloraShaderFillSprite.h"

using namespace qx;

namespace {

// Marks the timeout action, so that the video's close event or the closing of the popup can stop
// it by tag.
constexpr int kVideoWaitTag = 1238;
constexpr int kFillUnitReveal = 3;
constexpr int kFillUnitGold = 4;
constexpr float kWaveSpeed = 120.f;

// The package's pictures, with the size each has in the package: a picture the package lacks leaves an
// empty sprite of that size, so the layout and the effects still play.
struct Picture {
    const char* name;
    float width;
    float height;
};
constexpr Picture kWheelBackground{"wheel_bg", 640.f, 640.f};
constexpr Picture kBackgroundLights{"wheel_bg_lights", 640.f, 640.f};
constexpr Picture kWheelFrame{"wheel_frame", 600.f, 600.f};
constexpr Picture kWheel{"wheel", 540.f, 540.f};
constexpr Picture kTextFrame{"wheel_text_frame", 1200.f, 640.f};
constexpr Picture kPointer{"wheel_arrow", 60.f, 90.f};
constexpr Picture kWheelLightsOne{"wheel_lights_1", 600.f, 600.f};
constexpr Picture kWheelLightsTwo{"wheel_lights_2", 600.f, 600.f};
constexpr Picture kHub{"wheel_btn", 150.f, 150.f};
constexpr Picture kHubPressed{"wheel_btn_pressed", 150.f, 150.f};
constexpr Picture kGoldenFill{"golden_wheel_fill", 540.f, 540.f};
constexpr Picture kWinBackground{"win_bg", 1100.f, 640.f};
constexpr Picture kWinFrame{"win_frame", 640.f, 420.f};
constexpr Picture kWinLightsOne{"win_lights_1", 640.f, 420.f};
constexpr Picture kWinLightsTwo{"win_lights_2", 640.f, 420.f};
constexpr Picture kCollect{"win_btn_collect", 240.f, 90.f};
constexpr const char* kCloseImage = "sale_close";
constexpr const char* kRevealFilling = "inside_filling";
constexpr const char* kGoldFilling = "wheel_filling";
constexpr const char* kWaveEmitter = "win_wave";

// What each currency the wheel can pay shows, and where its balance panel comes up (fractions of the
// window) with which panel options.
struct CurrencyArt {
    const char* currency;
    const char* segmentFont;
    Picture segmentIcon;
    Picture reveal;
    const char* burst;
    const char* winFont;
    Picture winPicture;
    Picture winIcon;
    float panelX;
    float panelY;
    unsigned int panelOptions;
};
// clang-format off
const CurrencyArt kCurrencies[] = {
    {"coins", "BodegaYellowCoin", {"coin", 56.f, 56.f}, {"inside_coins_noframe", 540.f, 540.f}, "coins",
     "win_BodegaYellowCoin", {"win_coins", 600.f, 420.f}, {"win_coin", 72.f, 72.f}, 0.2f, 0.9f, 0x1BF},
    {"gems", "BodegaPurpleGem", {"gem", 56.f, 56.f}, {"inside_gems_noframe", 540.f, 540.f}, "gems",
     "win_BodegaPinkGem", {"win_gems", 600.f, 420.f}, {"win_gem", 72.f, 72.f}, 0.2f, 0.9f, 0x6BB},
    {"black_diamonds", "BodegaBlueBD", {"bd", 56.f, 56.f}, {"inside_bd_noframe", 540.f, 540.f}, "bd",
     "win_BodegaBlueBD", {"win_bds", 600.f, 420.f}, {"win_bd", 72.f, 72.f}, 0.57f, 0.93f, 0x18BB},
};
// clang-format on

const CurrencyArt* artOf(const std::string& currency) {
    // The match is exact, so "Coins" or an empty text finds nothing. selectPrizeForWheel relies on
    // the null to give such a prize no weight.
    for (const CurrencyArt& row : kCurrencies) {
        if (currency == row.currency) return &row;
    }
    return nullptr;
}

// A prize of another currency is never drawn; the wheel shows it with the coins' art.
const CurrencyArt& artOrCoins(const std::string& currency) {
    const CurrencyArt* art = artOf(currency);
    return art ? *art : kCurrencies[0];
}

std::string featureImage(const char* name) {
    return Tools::imageNameByFeatureTag(name, InteractiveVideoPromoLayer::kFeature);
}

std::string featureFont(const char* name) {
    return Tools::fontNameByFeatureWithFeatureWithNoCache(name, InteractiveVideoPromoLayer::kFeature);
}

Sprite* pictureOf(const Picture& picture) {
    if (Sprite* sprite = Sprite::create(featureImage(picture.name))) return sprite;
    Sprite* empty = Sprite::create();
    empty->setContentSize(Size(picture.width, picture.height));
    empty->setAnchorPoint(Vec2(0.5f, 0.5f));
    return empty;
}

// Without the package's picture the button is an unseen area of the normal picture's size, so taps
// still reach the selector. The result can be null, and the callers test for it.
MenuItem* buttonOf(const Picture& normal, const Picture& pressed, Ref* target, SEL_MenuHandler selector) {
    if (MenuItem* item = MenuItemImage::create(featureImage(normal.name), featureImage(pressed.name), target, selector))
        return item;
    MenuItem* plain = MenuItem::create(target, selector);
    if (plain) plain->setContentSize(Size(normal.width, normal.height));
    return plain;
}

// The label in the package's font, or in the lobby's when the package lacks it; nothing without either.
LabelBMFont* labelOf(const std::string& text, const char* font) {
    if (LabelBMFont* label = LabelBMFont::create(text, featureFont(font))) return label;
    return LabelBMFont::create(text, Tools::fontNameForName("LobbyFont"));
}

// The centre in the node's own space, which is where a child goes to sit in the middle. The node's
// own position and scale play no part.
Vec2 middleOf(const Node* node) {
    const Size size = node->getContentSize();
    return Vec2(size.width * 0.5f, size.height * 0.5f);
}

// A number member of a prize entry within [lo, hi]; false when it is missing, not a number or out of range.
bool numberOf(Dictionary* entry, const char* key, double lo, double hi, double& out) {
    // A missing member is null and fails the cast. A number written as text fails it too, before
    // readNumber sees it.
    Ref* value = entry->objectForKey(key);
    return dynamic_cast<Number*>(value) && ParseUtils::readNumber(value, lo, hi, out);
}

// A prize's amount: what a wallet can hold.
bool amountOf(Dictionary* entry, double& out) {
    return numberOf(entry, "amount", 0.0, static_cast<double>(ReplyReader::kMaxAmount), out);
}

std::string textOf(Dictionary* entry, const char* key) {
    // A member that is missing or is not text reads as empty, which matches no row of kCurrencies.
    auto* text = dynamic_cast<String*>(entry->objectForKey(key));
    return text ? text->getString() : std::string();
}

std::string amountText(double amount) {
    // Goes through the same truncation as the credit, so the text cannot promise more than is
    // owed: 1500.9 is shown as 1500 with its thousands comma.
    return ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(
        static_cast<double>(InteractiveVideoPromoLayer::creditedAmount(amount)));
}

// Two bulb pictures lit in turns, forever, as an action of the owner.
Action* blinking(Node* one, Node* two, float step, int tag) {
    // The steps hold plain pointers to both pictures, so the owner of the action must not outlive
    // them. The second picture is lit first; with a step of 0.3 s a full round lasts 0.6 s.
    auto light = [one, two](bool first) {
        return CallFunc::create([one, two, first] {
            one->setVisible(first);
            two->setVisible(!first);
        });
    };
    Action* action = RepeatForever::create(
        Sequence::create(light(false), DelayTime::create(step), light(true), DelayTime::create(step), nullptr));
    action->setTag(tag);
    return action;
}

void fadeOutAll(std::initializer_list<Node*> nodes) {
    for (Node* node : nodes) {
        // A null entry stays null through the cast and is skipped, so showWinScreen can pass an
        // amount label that could not be made.
        if (auto* rgba = dynamic_cast<RGBAProtocol*>(node)) rgba->setOpacity(0);
    }
}

}  // namespace

InteractiveVideoPromoLayer* InteractiveVideoPromoLayer::createWithPromoData(InteractiveVideoPromoData* record) {
    return createWithRecord(new (std::nothrow) InteractiveVideoPromoLayer(),
                            &InteractiveVideoPromoLayer::initWithPromoData, record);
}

Scene* InteractiveVideoPromoLayer::scene(InteractiveVideoPromoData* record) {
    InteractiveVideoPromoLayer* popup = createWithPromoData(record);
    if (!popup) return nullptr;
    Scene* holder = Scene::create();
    holder->addChild(popup);
    return holder;
}

// Also runs for a popup whose init failed, so closeButton and promoData may be null and are
// tested. The observer has to go here, or the notification centre would go on calling a destroyed
// popup.
InteractiveVideoPromoLayer::~InteractiveVideoPromoLayer() {
    removeSceneCache();
    NotificationCenter::getInstance()->removeAllObservers(this);
    if (promoData) promoData->release();
}

// Turns odds into whole hundredths for the weighted draw and drops the rest: 12.345 becomes 1234
// and 0.004 becomes 0. Values that are not finite, negative or beyond the greatest int also give
// 0, since casting such a double to int is undefined.
int InteractiveVideoPromoLayer::prizeWeight(double odds) {
    const double hundredths = odds * 100.0;
    if (!std::isfinite(hundredths) || hundredths < 0.0 || hundredths > 2147483647.0) return 0;
    return static_cast<int>(hundredths);
}

// Drops the fraction and turns what cannot be credited into 0. The bound lies just under 2^63,
// about 9.223e18, so the cast fits int64_t. The labels, the debt, the reward report and the
// balance display all use this result and so agree on the amount.
int64_t InteractiveVideoPromoLayer::creditedAmount(double amount) {
    if (!std::isfinite(amount) || amount < 0.0 || amount >= 9.2e18) return 0;
    return static_cast<int64_t>(amount);
}

Node* InteractiveVideoPromoLayer::getContainer() const {
    return container;
}

std::vector<std::string> InteractiveVideoPromoLayer::pictures() {
    std::vector<std::string> names = {Tools::imageNameForName(kCloseImage)};
    for (const Picture& picture :
         {kHub, kHubPressed, kWheelBackground, kBackgroundLights, kWheelFrame, kWheel, kTextFrame, kPointer,
          kWheelLightsOne, kWheelLightsTwo, kWinBackground, kWinFrame, kWinLightsOne, kWinLightsTwo})
        names.push_back(featureImage(picture.name));
    for (const CurrencyArt& art : kCurrencies) {
        names.push_back(featureImage(art.segmentIcon.name));
        // The segment numbers are drawn from the page pictures of a bitmap font, so those pages
        // are listed beside the icons.
        BMFontConfiguration::addPagePicturesOf(names, featureFont(art.segmentFont));
    }
    return names;
}

// A false return after the retain does not leak the record, because the destructor releases it.
// The builders depend on their order: buildWinGroup reads the wheel background's position and
// initWheelPrize measures the wheel, so both have to follow buildWheel.
bool InteractiveVideoPromoLayer::initWithPromoData(InteractiveVideoPromoData* record) {
    if (!record || !initPromoPopup()) return false;
    promoData = record;
    promoData->retain();
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(win.width * 0.5f, win.height * 0.5f);
    darkBackground = Tools::initOpaqueBGEffect(this, 0.3f, 230.f, true);

    container = LayerColor::create(Color4B(255, 255, 255, 0), win.width, win.height);
    addChild(container, 1);
    contentNode = Node::create();
    contentNode->setContentSize(win);
    // With the window's size and its middle on the window's centre, the node's lower-left corner
    // falls on the popup's origin: a point means the same here as in the popup. Scaling it later
    // shrinks it toward the centre of the window.
    contentNode->setAnchorPoint(Vec2(0.5f, 0.5f));
    contentNode->setPosition(centre);
    addChild(contentNode, 0);

    const std::string close = Tools::imageNameForName(kCloseImage);
    closeButton = MenuItemImage::create(close, close, this, menu_selector(InteractiveVideoPromoLayer::onClose));
    if (!closeButton) {
        closeButton = MenuItem::create(this, menu_selector(InteractiveVideoPromoLayer::onClose));
        if (closeButton) closeButton->setContentSize(Size(120.f, 120.f));
    }
    // The two hub items have no target of their own. They are only the faces of the toggle, and
    // the toggle is what calls onWatchAdClicked.
    MenuItem* hub = buttonOf(kHub, kHub, nullptr, nullptr);
    MenuItem* hubPressed = buttonOf(kHubPressed, kHubPressed, nullptr, nullptr);
    if (!closeButton || !hub || !hubPressed) return false;
    watchButton = MenuItemToggle::createWithTarget(this, menu_selector(InteractiveVideoPromoLayer::onWatchAdClicked),
                                                   hub, hubPressed, nullptr);
    if (!watchButton) return false;
    closeButton->setTag(kCloseButtonTag);
    closeButton->setPosition(Vec2(win.width * 0.9f, win.height * 0.9f));
    closeButton->setScale(0.5f);
    watchButton->setTag(kWatchButtonTag);
    watchButton->setAnchorPoint(Vec2(0.5f, 0.5f));
    watchButton->setScale(0.8f);
    watchButton->setPosition(centre);
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    menu->addChild(closeButton);
    menu->addChild(watchButton);
    container->addChild(menu, 101);

    buildWheel(centre);
    buildWinGroup();
    initWheelPrize(wheel, 0.2f, 0.17f);
    NotificationCenter::getInstance()->addObserver(
        this, notification_selector(InteractiveVideoPromoLayer::onVideoAdClose), AdManager::kPromoVideoClosedEvent);
    // The popup has nothing to download.
    imageLoaded = true;
    return true;
}

// The wheel is a child of wheelFrame, beside the pointer and the bulbs, so turning the wheel
// carries the prizes along but leaves the pointer still. The frame and the background lights start
// at 0.8 and 0.85 and grow to full size after the tap.
void InteractiveVideoPromoLayer::buildWheel(const Vec2& centre) {
    wheelBackground = pictureOf(kWheelBackground);
    wheelBackground->setPosition(centre);
    contentNode->addChild(wheelBackground, 1);
    const Vec2 middle = middleOf(wheelBackground);
    backgroundLights = pictureOf(kBackgroundLights);
    backgroundLights->setScale(0.85f);
    backgroundLights->setPosition(middle);
    wheelBackground->addChild(backgroundLights);
    wheelFrame = pictureOf(kWheelFrame);
    wheelFrame->setScale(0.8f);
    wheelFrame->setPosition(middle);
    wheelBackground->addChild(wheelFrame, 4);
    wheel = pictureOf(kWheel);
    wheel->setPosition(middleOf(wheelFrame));
    wheelFrame->addChild(wheel, 1);
    textFrame = pictureOf(kTextFrame);
    textFrame->setPosition(middle);
    wheelBackground->addChild(textFrame, 2);
    pointer = pictureOf(kPointer);
    // The pointer's middle lies a tenth of its height below the wheel's top edge. With the sizes
    // of the table that is 300 + 270 - 9 = 561 in the frame's space.
    pointer->setPosition(Vec2(wheel->getPositionX(), wheel->getPositionY() + wheel->getContentSize().height * 0.5f -
                                                         pointer->getContentSize().height * 0.1f));
    wheelFrame->addChild(pointer, 4);
    wheelLightsOne = pictureOf(kWheelLightsOne);
    wheelLightsTwo = pictureOf(kWheelLightsTwo);
    for (Node* lights : {wheelLightsOne, wheelLightsTwo}) {
        lights->setPosition(wheel->getPosition());
        wheelFrame->addChild(lights, 99);
    }
}

// Takes wheelBackground's position, which belongs to contentNode, as one of the popup's own; this
// holds because the two spaces coincide while contentNode is unscaled. The group hangs from the
// popup itself, so it keeps its size when showWinScreen shrinks contentNode and container.
void InteractiveVideoPromoLayer::buildWinGroup() {
    winBackground = pictureOf(kWinBackground);
    winBackground->setPosition(wheelBackground->getPosition());
    winBackground->setVisible(false);
    addChild(winBackground, 102);
    winFrame = pictureOf(kWinFrame);
    winFrame->setPosition(middleOf(winBackground));
    winBackground->addChild(winFrame, 1);
    winLightsOne = pictureOf(kWinLightsOne);
    winLightsTwo = pictureOf(kWinLightsTwo);
    for (Node* lights : {winLightsOne, winLightsTwo}) {
        lights->setPosition(winFrame->getPosition());
        winBackground->addChild(lights, 2);
    }
}

// Paints up to eight prizes, 45 degrees apart, with all distances as fractions of the disc. The
// segment number counts dictionaries, not array places, and selectPrizeForWheel counts the same
// way; if one of them changed alone, the wheel could stop on a prize other than the one drawn.
void InteractiveVideoPromoLayer::initWheelPrize(Node* disc, float radius, float labelWidth) {
    Array* prizes = promoData->prizes;
    const Size box = disc->getContentSize();
    const Vec2 middle = middleOf(disc);
    const Vec2 restPoint(radius * box.width, 0.5f * box.height);
    int segment = 0;
    for (size_t i = 0; i < prizes->count() && segment < 8; ++i) {
        auto* entry = dynamic_cast<Dictionary*>(prizes->objectAtIndex(i));
        if (!entry) continue;
        double amount = 0.0;
        // The result is not tested: an entry without an amount is painted with 0, which keeps the
        // later prizes on their segments.
        amountOf(entry, amount);
        const CurrencyArt& art = artOrCoins(textOf(entry, "currency"));
        Node* holder = Node::create();
        if (LabelBMFont* label = labelOf(amountText(amount), art.segmentFont)) {
            const float width = label->getContentSize().width;
            // Only ever shrinks the number. On a 540 wide disc the limit is 0.17 * 540 = 91.8, so
            // a 200 wide number gets 0.459 and an 80 wide one stays at 1. The test keeps an empty
            // label from dividing by 0.
            if (width > 0.f) label->setScale(std::min(1.f, labelWidth * box.width / width));
            holder->addChild(label);
        }
        Sprite* icon = pictureOf(art.segmentIcon);
        // Left of the number is the rim side at nine o'clock, and turning the holder keeps the
        // icon on that side. On a 540 wide disc the offset is 64.8.
        icon->setPosition(Vec2(-0.12f * box.width, 0.f));
        holder->addChild(icon);
        // Turned clockwise about the disc's centre: entry 0 at nine o'clock, entry 2 under the pointer.
        const float degrees = 45.f * static_cast<float>(segment);
        const float radians = degrees * static_cast<float>(M_PI) / 180.f;
        const Vec2 arm = restPoint - middle;
        // On a 540 wide disc the arm is (-162, 0). Segment 0 stays at (108, 270), and segment 2,
        // turned by 90 degrees, comes to (270, 432), straight above the centre.
        holder->setPosition(Vec2(middle.x + arm.x * std::cos(radians) + arm.y * std::sin(radians),
                                 middle.y - arm.x * std::sin(radians) + arm.y * std::cos(radians)));
        holder->setRotation(degrees);
        disc->addChild(holder, 5);
        ++segment;
    }
}

void InteractiveVideoPromoLayer::onWatchAdClicked(Ref*) {
    if (closing || waitingForVideo || spun) return;
    // waitingForVideo is set only when a video has begun, 1.6 s later, so this is what stops a
    // second tap until then. The button is not enabled again in this code: a popup gives one try.
    watchButton->setEnabled(false);
    // The way out is withdrawn for the video and the spin; giveCloseBack restores it when the try
    // earns no prize.
    closeButton->setVisible(false);
    closeButton->setEnabled(false);
    watchButton->runAction(Sequence::create(ScaleTo::create(0.3f, 0.7f), ScaleTo::create(0.3f, 1.f), nullptr));
    // Every effect of the popup plays once: a looping one would never stop.
    playPromoSound("Sound/AllSound/btn_watch_clicked.mp3");
    for (Node* grows : {wheelFrame, backgroundLights}) {
        // Waits for the button's pulse of 0.3 + 0.3 s and then grows for 1 s, so the growth ends
        // at 1.6 s, just when the sequence below asks for the video.
        grows->runAction(Sequence::create(DelayTime::create(0.6f), ScaleTo::create(1.f, 1.f), nullptr));
    }
    runAction(blinking(wheelLightsOne, wheelLightsTwo, 0.3f, kBlinkingTag));
    runAction(Sequence::create(DelayTime::create(1.6f), CallFunc::create([this] { onWatchVideo(); }), nullptr));
}

void InteractiveVideoPromoLayer::onWatchVideo() {
    // runClosing does not stop the delay that leads here, so the test keeps a leaving popup from
    // starting a video.
    if (closing) return;
    SmartLogger::log("interactive video ad promo watch button pressed");
    reportPromoActionDictionary(promoData->promoId, promoData->placement);
    // 0 means that no video began. Another value identifies this video and is handed to
    // takeCompletedVideo when it closes.
    playedVideo = AdManager::sharedManager()->playVideo(AdManager::kInteractivePromoPlacement);
    if (playedVideo == 0) {
        giveCloseBack("no video could be played");
        return;
    }
    SmartLogger::log("interactive video ad promo play video pressed");
    reportPromoActionDictionary(promoData->promoId, promoData->placement);
    waitingForVideo = true;
    // Without this timeout a close event that never came would leave the popup without a close
    // button. Clearing waitingForVideo makes onVideoAdClose ignore a late event, so a video
    // already given up cannot start the spin.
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
    // The event arrives through the shared notification centre, so it counts only while this popup
    // is waiting.
    if (!waitingForVideo || closing) return;
    waitingForVideo = false;
    // Has to stop before the spin, or the timeout would bring the close button back while the
    // wheel turns.
    stopActionByTag(kVideoWaitTag);
    const int video = playedVideo;
    playedVideo = 0;
    // A closed video is not yet a watched one: the wheel spins only if this video, asked for by
    // its own id, counts as completed.
    if (!AdManager::sharedManager()->takeCompletedVideo(video)) {
        giveCloseBack("the video was not watched to the end");
        return;
    }
    spinWheel();
}

// Weights and entries grow together, one of each per dictionary, so a drawn index fits both lists
// and the painted segments. A prize that cannot be drawn keeps its place with weight 0; leaving it
// out would shift the later indexes.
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
        // The odds may be any finite double here because prizeWeight does the filtering. When they
        // cannot be read, the amount is not read either and the weight is 0.
        const bool readable = numberOf(entry, "odds", -DBL_MAX, DBL_MAX, odds) && amountOf(entry, prize.amount);
        // A prize the wheel cannot show or pay is never drawn.
        weights.push_back(readable && artOf(prize.currency) && entries.size() < 8 ? prizeWeight(odds) : 0);
        // Added after the weight, so the size test above still counts only the entries before this
        // one: indexes 0 to 7 can pass and a ninth prize gets 0.
        entries.push_back(prize);
    }
    const int index = Tools::generateItemIndexWithOdds(weights);
    // An index outside the list, a negative one included, counts as no draw and leaves chosen as
    // it was.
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
    // The watched video earned the prize drawn: it is owed from here.
    const int64_t amount = creditedAmount(chosen.amount);
    Wallet::Credit credit;
    // The three names exclude each other, so at most one amount of the credit is filled.
    if (chosen.currency == "coins") credit.coins = static_cast<double>(amount);
    if (chosen.currency == "gems") credit.gems = amount;
    if (chosen.currency == "black_diamonds") credit.blackDiamonds = amount;
    // Recorded ahead of the animation, whose three legs take 3.75 + 5 + 1 = 9.75 s, so leaving
    // during the spin does not undo the debt. collectPromoPrize pays by this id.
    prizeId = OwedPrizes::oweCommitted(kPrizeIdPrefix, credit, "InteractiveVideoPromoLayer::spinWheel");
    playPromoSound("Sound/AllSound/wheel_spin.mp3");
    const float k = static_cast<float>(chosen.index);
    // Segment k is painted at 45k degrees and the pointer stands at 90, so the wheel must end
    // turned by 90 - 45k. The second leg already stops there, as -1350 is 90 less four full turns:
    // for k = 3 it ends at -1485, the same direction as -45, and 135 - 45 = 90. The last leg ends
    // on the angle from stopAngleFor.
    wheel->runAction(Sequence::create(
        RotateTo::create(3.75f, -5400.f), EaseOut::create(RotateTo::create(5.f, -45.f * k - 1350.f), 12.f),
        EaseInOut::create(RotateTo::create(1.f, stopAngleFor(chosen.index)), 6.f), CallFunc::create([this] {
            stopWheelBlinking();
            runShadersAndParticles();
        }),
        DelayTime::create(kRevealSeconds), CallFunc::create([this] { showWinScreen(); }), nullptr));
}

// A blink stopped halfway leaves one of the two pictures hidden, so both are shown again.
void InteractiveVideoPromoLayer::stopWheelBlinking() {
    stopActionByTag(kBlinkingTag);
    wheelLightsOne->setVisible(true);
    wheelLightsTwo->setVisible(true);
}

void InteractiveVideoPromoLayer::runShadersAndParticles() {
    // Called from the wheel's own sequence, which runClosing does not stop.
    if (closing) return;
    const CurrencyArt& art = artOrCoins(chosen.currency);
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(win.width * 0.5f, win.height * 0.5f);
    // The reveal fills in over the wheel: gold first, the prize's currency over it.
    Sprite* reveal = pictureOf(art.reveal);
    VelloraShaderFillSprite::createWithSprite(reveal, featureImage(kRevealFilling), kFillUnitReveal);
    Sprite* gold = pictureOf(kGoldenFill);
    VelloraShaderFillSprite::createWithSprite(gold, featureImage(kGoldFilling), kFillUnitGold);
    for (Sprite* layer : {reveal, gold}) {
        layer->setAnchorPoint(Vec2(0.5f, 0.5f));
        layer->setPosition(centre);
        // Unseen until the fade that starts one second into the sequence below.
        layer->setOpacity(0);
    }
    // The button menu lies at 101 in the container, so the currency picture covers the hub, while
    // the gold stays under the hub and under the waves at 99.
    container->addChild(reveal, 103);
    container->addChild(gold, 98);
    currencyReveal = reveal;
    goldenFill = gold;

    // The waves rise from under the wheel, where the frame's lower part is on screen.
    const Vec2 frameMiddle =
        container->convertToNodeSpace(wheelFrame->getParent()->convertToWorldSpace(wheelFrame->getPosition()));
    // The frame belongs to contentNode's tree and the waves to the container, hence the way
    // through world space above. For a 600 high frame at full scale the waves start 0.09 * 600 =
    // 54 below its middle.
    const float waveY = frameMiddle.y - 0.09f * wheelFrame->getContentSize().height * wheelFrame->getScaleY();
    auto addWaves = [this, waveY] {
        for (float angle : {-25.f, 21.f}) {
            ParticleSystemQuad* wave = Tools::emitterByFeatureWithFeature(kWaveEmitter, kFeature);
            if (!wave) continue;
            // A finished wave stays a child of the container and goes when the container does,
            // whereas the burst below removes itself.
            wave->setAutoRemoveOnFinish(false);
            wave->setPositionType(ParticleSystem::PositionType::FREE);
            wave->setPosition(Vec2(container->getContentSize().width * 0.5f, waveY));
            wave->setRotation(angle);
            container->addChild(wave, 99);
            wave->setSpeed(kWaveSpeed);
        }
    };
    const char* burstName = art.burst;
    auto addBurst = [this, burstName, centre] {
        playPromoSound("Sound/AllSound/currency_burst.mp3");
        ParticleSystemQuad* burst = Tools::emitterByFeatureWithFeature(burstName, kFeature);
        if (!burst) return;
        burst->setAutoRemoveOnFinish(true);
        burst->setPositionType(ParticleSystem::PositionType::FREE);
        burst->setPosition(centre);
        container->addChild(burst, 103);
    };
    // Counted from the start, the waves come at 0 s, the fades at 1 s, the shake at 3 s and the
    // burst at 3.8 s. The fades last until 4 s, so the burst goes off just before both pictures
    // are fully visible.
    runAction(Sequence::create(CallFunc::create([addWaves] {
                                   playPromoSound("Sound/AllSound/filling.mp3");
                                   addWaves();
                               }),
                               DelayTime::create(1.f), CallFunc::create([reveal, gold] {
                                   reveal->runAction(FadeIn::create(3.f));
                                   gold->runAction(FadeIn::create(3.f));
                               }),
                               DelayTime::create(2.f),
                               CallFunc::create([this] { Tools::shakeNode(this, 4.f, 0.0025f); }),
                               DelayTime::create(0.8f), CallFunc::create(addBurst), nullptr));
}

void InteractiveVideoPromoLayer::showWinScreen() {
    // collectButton doubles as the mark that the win screen has already been built.
    if (collectButton || closing) return;
    playPromoSound("Sound/AllSound/win_screen.mp3");
    const Size win = Director::getInstance()->getWinSize();
    contentNode->runAction(ScaleTo::create(1.5f, 0.f));
    container->runAction(ScaleTo::create(1.5f, 0.f));
    watchButton->setVisible(false);

    collectButton = buttonOf(kCollect, kCollect, this, menu_selector(InteractiveVideoPromoLayer::collectPromoPrize));
    if (!collectButton) return;
    collectButton->setTag(kCollectButtonTag);
    collectButton->setAnchorPoint(Vec2(0.5f, 0.5f));
    Menu* menu = Menu::createWithItem(collectButton);
    // Sits below the middle by 0.4 of the frame's height: 168 for a 420 high frame, whose lower
    // edge is 210 below.
    menu->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f - 0.4f * winFrame->getContentSize().height));
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    addChild(menu, 105);
    runAction(blinking(winLightsOne, winLightsTwo, 0.5f, kWinBlinkingTag));

    // A drawn prize always has a currency of the table.
    const CurrencyArt& art = artOrCoins(chosen.currency);
    winPicture = pictureOf(art.winPicture);
    winPicture->setPosition(winFrame->getPosition());
    winBackground->addChild(winPicture, 0);
    const Size frame = winFrame->getContentSize();
    Sprite* icon = pictureOf(art.winIcon);
    winAmount = labelOf(amountText(chosen.amount), art.winFont);
    if (winAmount) {
        winAmount->setAnchorPoint(Vec2(0.5f, 0.5f));
        winAmount->setPosition(Vec2(0.5f * frame.width, 0.44f * frame.height));
        winFrame->addChild(winAmount, 5);
        // Puts the icon at the left end of the number. For a 200 wide number in a 640 wide frame
        // and a 72 wide icon, its middle is at 320 - 100 - 28.8 = 191.2. Content sizes ignore the
        // scale, so the place suits the number at its final scale of 1.
        icon->setPosition(Vec2(
            winAmount->getPositionX() - winAmount->getContentSize().width * 0.5f - 0.4f * icon->getContentSize().width,
            winAmount->getPositionY()));
        // Starts at four times its size and is brought to 1 by the recursive ScaleTo below. The
        // parent frame starts at 4 as well, so the number first appears 16 times as large.
        winAmount->setScale(4.f);
    } else {
        icon->setPosition(Vec2(0.5f * frame.width, 0.44f * frame.height));
    }
    winFrame->addChild(icon, 5);

    // Done before winBackground is shown, so these parts do not flash at full strength ahead of
    // their fades.
    fadeOutAll({winFrame, winPicture, winAmount, icon, collectButton});
    winFrame->setScale(4.f);
    winPicture->setScale(4.f);
    winBackground->setVisible(true);
    collectButton->setVisible(true);
    collectButton->setEnabled(true);

    collectButton->runAction(FadeIn::create(2.f));
    // The shake begins at 0.65 s, just as the 0.7 s shrinking of the win picture and frame comes
    // to its end.
    runAction(Sequence::create(DelayTime::create(0.65f),
                               CallFunc::create([this] { Tools::shakeNode(this, 0.2f, 0.0015f); }), nullptr));
    Tools::runActionRecursively(winBackground, FadeIn::create(0.7f));
    Tools::runActionRecursively(winBackground, EaseIn::create(ScaleTo::create(0.7f, 1.f), 2.f));
}

void InteractiveVideoPromoLayer::collectPromoPrize(Ref*) {
    // A negative index means that no prize was drawn, so there is nothing to collect.
    if (prizeCollected || closing || chosen.index < 0) return;
    // Set first, so a further tap is turned away before it reaches the payment and the report.
    prizeCollected = true;
    collectButton->setEnabled(false);
    const int64_t amount = creditedAmount(chosen.amount);
    // What the draw owes, once: a relaunch that paid it leaves nothing owed here.
    if (!OwedPrizes::pay(prizeId, "InteractiveVideoPromoLayer::collectPromoPrize"))
        SmartLogger::log("InteractiveVideoPromoLayer::collectPromoPrize - the prize is not owed: nothing paid");
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(promoData->promoId), "promo_id");
    parameters->setObject(String::create(kFeature), "experiencetype");
    parameters->setObject(String::create(chosen.currency), "currency");
    parameters->setObject(Number::createWithLong(amount), "rewardedcoins");
    AnalyticX::reportQXEvent(kRewardEvent, "parameters", parameters);
    // Has to follow the payment, because the display takes the balances it reads as already
    // holding the prize.
    showBalanceDisplay(amount);
    closePromo();
}

// Counts back from the current balance to find where the panel starts: with 500 coins won and
// 12,500 now held, it runs from 12,000 to 12,500. The other two currencies get the same start and
// end.
void InteractiveVideoPromoLayer::showBalanceDisplay(int64_t amount) {
    const CurrencyArt& art = artOrCoins(chosen.currency);
    // Only the credited currency counts up; the others stay as they are.
    const double coins = AppSettings::getBalance();
    const long long gems = AppSettings::getGems();
    const long long blackDiamonds = AppSettings::getBlackDiamonds();
    const std::string& currency = chosen.currency;
    const Size win = Director::getInstance()->getWinSize();
    BalanceTool::showAsChildOfCurrentSceneWithPosition(
        Vec2(art.panelX * win.width, art.panelY * win.height), contentNode->getPosition(), 1.5f,
        currency == "coins" ? coins - static_cast<double>(amount) : coins, coins,
        currency == "gems" ? gems - amount : gems, gems,
        currency == "black_diamonds" ? blackDiamonds - amount : blackDiamonds, blackDiamonds, art.panelOptions, nullptr,
        nullptr);
}

void InteractiveVideoPromoLayer::onClose(Ref*) {
    SmartLogger::log("interactive video ad promo close button pressed");
    closePromo();
}

float InteractiveVideoPromoLayer::runClosing() {
    closeButton->setEnabled(false);
    watchButton->setEnabled(false);
    // Null unless the win screen came up before the closing.
    if (collectButton) collectButton->setEnabled(false);
    if (darkBackground) {
        darkBackground->removeFromParentAndCleanup(true);
        // Cleared because removal may free the node.
        darkBackground = nullptr;
    }
    // Nothing of the popup goes on while it leaves.
    stopActionByTag(kVideoWaitTag);
    // With the timeout stopped as well, giveCloseBack cannot enable the close button during the
    // slide. The untagged sequences run on, which is why onWatchVideo, runShadersAndParticles and
    // showWinScreen test closing themselves.
    stopActionByTag(kBlinkingTag);
    stopActionByTag(kWinBlinkingTag);
    runAction(MoveBy::create(0.5f, Vec2(0.f, -container->getContentSize().height)));
    // Equal to the duration of the slide above; the two have to change together.
    return 0.5f;
}

void InteractiveVideoPromoLayer::removeSceneCache() {
    // The destructor calls this even when init stopped before the button was made.
    if (closeButton) ResourceManager::sharedResourceManager()->removeMenuItem(closeButton);
}

// Ends a try that earned no prize, whether the video did not start, did not report back, was not
// completed or left nothing to draw. The watch button stays off, so closing is all that is left to
// the player.
void InteractiveVideoPromoLayer::giveCloseBack(const char* why) {
    SmartLogger::log("InteractiveVideoPromoLayer - %s: nothing is paid", why);
    stopWheelBlinking();
    closeButton->setVisible(true);
    closeButton->setEnabled(true);
}
