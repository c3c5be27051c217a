/*
 * Shows the pending gift and pays it out. init copies the global amounts, sees that the gift is
 * owed and lets initLoad build the frame, the button, one row per currency and the text. A press
 * runs onCollect, which pays through creditGift, starts the currency flights and, after a delay,
 * lets onCurrencyAnimationEnded take the popup down. A popup destroyed without a press pays
 * through the same creditGift from its destructor, and the collected and credited flags keep the
 * two ways apart.
 */
#include "lobby/SpecialGiftLayer.h"

#include <new>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/TouchDispatcher.h"
#include "data/AppSettings.h"
#include "data/GameConstants.h"
#include "data/OwedPrizes.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/Wallet.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "lobby/StageSelectLayer.h"
#include "menus/Menu.h"
#include "net/PendingGift.h"
#include "platform/KeyValueStore.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "tools/BalanceTool.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/Tools.h"

using namespace qx;

// Set in init and cleared in the destructor. The lobby's init reads it together with
// g_fSpecialGift, so that pictures are decoded ahead just for a gift that waits and is not yet on
// screen.
bool g_fSpecialGiftDisp = false;

namespace {

// Applied to the amount labels. addAmountLabel also multiplies the label's width by it to place
// the icon, so both uses must keep the same value.
constexpr float kLabelScale = 0.88f;
constexpr float kFlightSeconds = 1.5f;
constexpr const char* kOwner = "SpecialGiftLayer";
// The sizes of the popup's pictures (design points), kept by their stand-ins.
const Size kBackgroundSize(640.f, 460.f);
const Size kCollectSize(260.f, 90.f);

std::string image(const char* name) {
    return Tools::imageNameForUniAssetSizeName(name);
}

std::string font(const char* name) {
    return Tools::fontNameNameForUniAssetSizeName(name);
}

constexpr const char* kBackgroundPicture = "special_gift_bg";
constexpr const char* kCollectPicture = "special_gift_collect_btn";
constexpr const char* kTextFont = "special_gift_text_font";
constexpr const char* kAmountFont = "special_gift_amount_font";
// The order must match the amounts array in initLoad (coins, gems, black diamonds), since one
// index picks both the amount and its icon.
const char* const kCurrencyIcons[3] = {"special_gift_coin_icon", "special_gift_gem_icon",
                                       "special_gift_black_diamond_icon"};

}  // namespace

// Builds its names with the same image and font helpers as initLoad and addAmountLabel, so what is
// decoded ahead is what the popup then asks for. A picture added to the layout has to be added
// here too.
std::vector<std::string> SpecialGiftLayer::pictures() {
    std::vector<std::string> names = {image(kBackgroundPicture), image(kCollectPicture)};
    for (const char* icon : kCurrencyIcons) names.push_back(image(icon));
    for (const char* name : {kTextFont, kAmountFont}) BMFontConfiguration::addPagePicturesOf(names, font(name));
    return names;
}

void SpecialGiftLayer::preloadPictures() {
    TextureCache::getInstance()->preloadImages(pictures());
}

SpecialGiftLayer* SpecialGiftLayer::create() {
    auto* layer = new (std::nothrow) SpecialGiftLayer();
    // A layer whose init fails is deleted, which runs the full destructor: an owed gift is still
    // paid and the pending amounts go to zero.
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool SpecialGiftLayer::init() {
    SmartLogger::log("SpecialGiftLayer init");
    if (!ModalLayer::init()) return false;
    // The popup works on its own copies because creditGift zeroes the globals, while onCollect
    // still needs the amounts after that for the flights.
    coins = g_CoinGiftValue;
    gems = g_GemGiftValue;
    blackDiamonds = g_BlackDiamondsGiftValue;
    g_fSpecialGiftDisp = true;
    collected = false;
    // Shown from here: owed, if the reply that granted it did not owe it already.
    if (!OwedPrizes::isOwed(kPendingGiftId)) {
        owePendingGift();
        qx::KeyValueStore::getInstance()->flush();
    }
    // Counts the currencies with a positive amount: 5000 coins, 0 gems and 3 black diamonds give
    // 2. It has to be set before initLoad, which picks the row layout by it.
    currencyCount = (coins > 0 ? 1 : 0) + (gems > 0 ? 1 : 0) + (blackDiamonds > 0 ? 1 : 0);
    initLoad();
    SmartLogger::log("SpecialGiftLayer init - end");
    return true;
}

SpecialGiftLayer::~SpecialGiftLayer() {
    if (!collected) creditGift("SpecialGiftLayer::~SpecialGiftLayer");
    g_fSpecialGift = false;
    g_fSpecialGiftDisp = false;
    removeSceneCache();
}

void SpecialGiftLayer::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void SpecialGiftLayer::initLoad() {
    Tools::initOpaqueBGEffectModalLayer(this, 1.2f, 180.f);
    const Size size = getContentSize();
    // Without its art the popup keeps its frame and its collect button as stand-ins: it swallows every touch,
    // so a popup without a button would hold the lobby and never pay the gift.
    background = StandInPicture::create(image(kBackgroundPicture), kBackgroundSize, kOwner);
    if (!background) {
        SmartLogger::log("SpecialGiftLayer::initLoad - no background picture");
        return;
    }
    background->setPosition(Vec2(size.width * 0.5f, size.height * 0.48f));
    addChild(background, 1);
    const Size box = background->getContentSize();
    const float w = box.width;
    const float h = box.height;

    collectButton = PictureButton::create(image(kCollectPicture), image(kCollectPicture), this,
                                          menu_selector(SpecialGiftLayer::onCollect), kCollectSize, kOwner);
    if (collectButton) {
        collectButton->setPosition(Vec2(w * 0.5f, h * 0.15f));
        Menu* menu = Menu::create(collectButton, nullptr);
        menu->setPosition(Vec2::ZERO);
        // The same priority as the layer itself, which swallows touches. With a priority asked
        // after the layer's, the layer would take the press before the button saw it.
        menu->setTouchPriority(kTouchPriority);
        background->addChild(menu, 2);
    }

    const float cx = w * 0.5f;
    const float cy = h * 0.54f;
    const int64_t amounts[3] = {coins, gems, blackDiamonds};
    const char* const* icons = kCurrencyIcons;
    // One or two currencies: the rows close up, with shown counting the rows used and i the
    // currency. On a background 460 high cy is 248.4, so a single row sits there and two rows sit
    // at 266.8 and 230.
    if (currencyCount == 1 || currencyCount == 2) {
        const float ys[2][2] = {{cy, 0.f}, {cy + 0.04f * h, cy - 0.04f * h}};
        int shown = 0;
        for (int i = 0; i < 3; ++i) {
            if (amounts[i] <= 0) continue;
            addAmountLabel(shown, amounts[i], icons[i], cx, ys[currencyCount - 1][shown]);
            ++shown;
        }
    } else {
        // Three rows, from top to bottom at 285.2, 248.4 and 211.6 on a background 460 high. A
        // gift with no positive amount comes here too and shows all three rows.
        for (int i = 0; i < 3; ++i) addAmountLabel(i, amounts[i], icons[i], cx, cy + 0.08f * h - 0.08f * h * i);
    }

    const std::string text = GameConstants::sharedGameConstants()->getSpecialGift();
    SmartLogger::log("SpecialGiftLayer - %s", text.c_str());
    giftTextLabel = LabelBMFont::create(text, font(kTextFont), 1.02f * w, TextHAlignment::CENTER);
    if (giftTextLabel) {
        giftTextLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        giftTextLabel->setPosition(Vec2(w * 0.5f, h * 0.3f));
        background->addChild(giftTextLabel, 2);
    }
}

// The index is the row, not the currency. Without the font the row stays empty and both its
// entries stay nullptr; without the icon the label stands alone.
void SpecialGiftLayer::addAmountLabel(int index, int64_t amount, const char* icon, float x, float y) {
    const std::string text = ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(amount);
    LabelBMFont* label = LabelBMFont::create(text, font(kAmountFont));
    if (!label) {
        SmartLogger::log("SpecialGiftLayer::addAmountLabel - no amount font");
        return;
    }
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setScale(kLabelScale);
    label->setPosition(Vec2(x, y));
    background->addChild(label, 2);
    amountLabels[index] = label;
    Sprite* mark = Sprite::create(image(icon));
    if (!mark) return;
    // The content size does not include the scale, hence the factor. The icon's right edge meets
    // the label's left edge: a label 200 wide at x 320 shows 176 wide and starts at 232, so an
    // icon 40 wide is centred at 212.
    const float labelWidth = label->getContentSize().width * kLabelScale;
    mark->setPosition(Vec2(x - labelWidth / 2.f - mark->getContentSize().width / 2.f, y));
    background->addChild(mark, 2);
    amountIcons[index] = mark;
}

LabelBMFont* SpecialGiftLayer::getAmountLabel(int index) const {
    return index >= 0 && index < 3 ? amountLabels[index] : nullptr;
}

Sprite* SpecialGiftLayer::getAmountIcon(int index) const {
    return index >= 0 && index < 3 ? amountIcons[index] : nullptr;
}

// The pending amounts are spent with the credit: a later gift that names only some currencies must not pay
// the others again.
void SpecialGiftLayer::creditGift(const char* source) {
    if (credited) return;
    // Set before the payment, so a call that comes while the payment is running, or later from the
    // destructor, returns at once.
    credited = true;
    // What is owed is paid in one commit; a gift a relaunch has paid already is owed no more.
    if (!OwedPrizes::pay(kPendingGiftId, source))
        SmartLogger::log("SpecialGiftLayer::creditGift - the gift is not owed: nothing paid");
    g_CoinGiftValue = 0;
    g_GemGiftValue = 0;
    g_BlackDiamondsGiftValue = 0;
}

void SpecialGiftLayer::onCollect(Ref* sender) {
    (void)sender;
    if (collected) return;
    collected = true;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(kCollectSound);
    // Paid before the balances are read below, since the flights take those as their end values
    // and subtract the gift to get the start: after 2000 coins bring the balance to 12000, the
    // counter runs from 10000 to 12000.
    creditGift("SpecialGiftLayer::onCollect");

    const Size win = Director::getInstance()->getWinSize();
    // The flights start at the button's place on the screen. The button's position is relative to
    // its menu, so the parent converts it; without a button they start at the middle of the
    // window.
    const Vec2 source = collectButton && collectButton->getParent()
                            ? collectButton->getParent()->convertToWorldSpace(collectButton->getPosition())
                            : Vec2(win.width * 0.5f, win.height * 0.5f);
    const double balance = g_rMyBalance;
    const long long gemCount = static_cast<long long>(g_rMyGems);
    const long long diamondCount = static_cast<long long>(g_rMyBlackDiamonds);
    struct Flight {
        int64_t amount;
        float x;
        unsigned options;
    };
    const Flight flights[] = {{coins, 0.17f, kCoinFlightOptions},
                              {gems, 0.12f, kGemFlightOptions},
                              {blackDiamonds, 0.65f, kBlackDiamondFlightOptions}};
    // One flight per currency received, its target set by the x fraction. Each call passes the
    // start and end values of all three currencies, and the options differ by currency.
    for (const Flight& flight : flights) {
        if (flight.amount <= 0) continue;
        BalanceTool::showAsChildOfCurrentSceneWithPosition(
            Vec2(win.width * flight.x, win.height * 0.93f), source, kFlightSeconds,
            balance - static_cast<double>(coins), balance, gemCount - gems, gemCount, diamondCount - blackDiamonds,
            diamondCount, flight.options, nullptr, nullptr);
    }
    // The popup stays 3.5 seconds while a flight takes 1.5, so it is still up when the currencies
    // land. The action runs on this layer, whose pointer the callback holds.
    runAction(Sequence::create(DelayTime::create(kCollectAnimationSeconds),
                               CallFunc::create([this] { onCurrencyAnimationEnded(); }), nullptr));
}

// The gift is paid: its window goes whatever page is up, else nothing would take it down (its collect is spent
// and it swallows every touch). The lobby holding it takes it and decides whether its own controls come back.
void SpecialGiftLayer::onCurrencyAnimationEnded() {
    auto* lobby = dynamic_cast<StageSelectLayer*>(getParent());
    // The lobby is asked just when it holds this very popup. Under any other parent, or a lobby
    // that holds a different one, the layer removes itself.
    if (lobby && lobby->getSpecialGiftLayer() == this) {
        lobby->removeSpecialGiftLayer();
        return;
    }
    removeFromParentAndCleanup(true);
}

// Both pointers are cleared after the hand-over, so a further call finds nothing to remove.
void SpecialGiftLayer::removeSceneCache() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    if (collectButton) resources->removeMenuItem(collectButton);
    if (background) resources->removeSprite(background);
    collectButton = nullptr;
    background = nullptr;
}
