/*
 * Plays one popup from opening to payment. The parameters are read first, then the dimmer, frame,
 * scratch card and auto button are built from them. The card's win notification reaches onWin,
 * which books the prize as owed and starts a delay, after which generateWinScreen replaces the
 * card with the prize and a collect button. Payment can start from the collect or from onExit;
 * both go through payWonPrize, and the shared flags won and collected let only the first of them
 * through. The completed event comes last, because its receiver may remove the popup.
 */
#include "store/ScratchCardBundleBoostLayer.h"

#include <cinttypes>
#include <cmath>
#include <new>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "casino_games/scratch_off/ScratchOffCardLayer.h"
#include "data/Dictionary.h"
#include "data/OutsideNumber.h"
#include "data/OwedPrizes.h"
#include "data/ParseUtils.h"
#include "data/ReplyReader.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "store/ScratchOffFeature.h"
#include "tools/AnalyticX.h"
#include "tools/CShadowLayer.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Matched by exact text against the "currency" parameter and written back as "currencytype" in the
// reports, so changing a spelling here changes both.
constexpr const char* kCoins = "coins";
constexpr const char* kGems = "gems";
constexpr const char* kBlackDiamonds = "black_diamonds";
constexpr const char* kSource = "ScratchCardBundleBoostLayer::collectWonPrize";
constexpr const char* kCardFrame = "scratch_off_card_counter_with_katie";
constexpr const char* kBubble = "scratch_off_card_bubble_03";
constexpr const char* kAutoButton = "scratch_off_card_scratching_coin_auto";
constexpr const char* kAmountFont = "LobbyFontBig";

// A free function, so that the static picture lists and the member image() build names the same
// way; a name decoded ahead has to equal the one a sprite is later created with.
std::string featureImage(const std::string& name) {
    return Tools::imageNameByFeatureTag(name, ScratchOffFeature::kFeatureTag);
}

// The menu sits at zero, so an item's position reads directly in the parent's coordinates. It
// takes the modal layer's touch priority, the level the popup's own touches are handled at. A null
// item gives no menu.
Menu* menuOf(Node* parent, MenuItem* item) {
    Menu* menu = item ? Menu::createWithItem(item) : nullptr;
    if (!menu) return nullptr;
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    parent->addChild(menu, 0);
    return menu;
}

String* decimal(int64_t value) {
    return String::createWithFormat("%" PRId64, value);
}

}  // namespace

// The result is autoreleased: the caller must retain it or add it to a parent to keep it. A failed
// init is deleted here, and the destructor copes with members that were never set.
ScratchCardBundleBoostLayer* ScratchCardBundleBoostLayer::createWithParameters(Dictionary* parameters) {
    ScratchCardBundleBoostLayer* layer = new (std::nothrow) ScratchCardBundleBoostLayer();
    if (layer && layer->initWithParameters(parameters)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Has to follow what initLoad and initCard create: a picture added there but not here would not be
// decoded ahead of the opening.
std::vector<std::string> ScratchCardBundleBoostLayer::pictures() {
    std::vector<std::string> names = ScratchOffCardLayer::pictures();
    for (const char* name : {kCardFrame, kBubble, kAutoButton}) names.push_back(featureImage(name));
    return names;
}

// Static, so it cannot know the currency and lists all three icons. The names must stay in step
// with generateWinScreen and getCurrencyIndicatorImageName.
std::vector<std::string> ScratchCardBundleBoostLayer::laterPictures() {
    std::vector<std::string> names = ScratchOffCardLayer::revealPictures();
    for (const char* name :
         {"scratch_off_card_win_bg", "scratch_off_card_win_congratulations", "scratch_off_card_win_box",
          "scratch_off_card_win_you_won", "scratch_off_card_scratching_coin", "scratch_off_card_gem",
          "scratch_off_card_scratching_black_diamond", "scratch_off_card_button_collect_static",
          "scratch_off_card_button_collect_pressed"}) {
        names.push_back(featureImage(name));
    }
    BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameForName(kAmountFont));
    return names;
}

bool ScratchCardBundleBoostLayer::initWithParameters(Dictionary* parameters) {
    if (!ModalLayer::init()) return false;
    // Registered without naming a card, as none exists yet; onWin compares the sender with its own
    // card instead.
    NotificationCenter::getInstance()->addObserver(this, notification_selector(ScratchCardBundleBoostLayer::onWin),
                                                   ScratchOffCardLayer::kWonEvent);
    // Must come before initLoad, whose opening report already reads the promotion's id from the
    // parameters.
    initParameters(parameters);
    initLoad();
    return true;
}

// Releases only what this class retained. The card, the frame, the win box and the collect button
// are held by the node tree alone.
ScratchCardBundleBoostLayer::~ScratchCardBundleBoostLayer() {
    NotificationCenter::getInstance()->removeObserver(this, ScratchOffCardLayer::kWonEvent);
    if (bubble) bubble->release();
    if (autoButton) autoButton->release();
    if (parameters) parameters->release();
}

// The new dictionary is retained before the old one is released, so passing the one already held
// does not destroy it. A null argument is replaced by an empty dictionary, so the reads below have
// an object to work on.
void ScratchCardBundleBoostLayer::initParameters(Dictionary* given) {
    Dictionary* kept = given ? given : Dictionary::create();
    kept->retain();
    if (parameters) parameters->release();
    parameters = kept;

    // A prize is a whole amount from 1 up to what a wallet holds.
    double exact = 0.0;
    const bool read = ParseUtils::readNumber(parameters, "prize", 1.0, static_cast<double>(ReplyReader::kMaxAmount),
                                             exact, "ScratchCardBundleBoostLayer::initParameters");
    // 0 is the mark for "no prize". 2500 passes as 2500; 2.5 has the floor 2, which differs, and
    // becomes 0; a failed read becomes 0 as well.
    prize = read && std::floor(exact) == exact ? OutsideNumber::toInt64(exact) : 0;
    if (prize == 0) SmartLogger::log("ScratchCardBundleBoostLayer - prize %f is no whole amount from 1", exact);
    currency = kCoins;
    currency = ParseUtils::parseString(parameters, "currency");
    // An unknown currency is logged but kept as it was read: isPrizeCreditable then refuses the
    // prize, and the reports still show the text that came in.
    if (!isPrizeCurrency(currency)) {
        SmartLogger::log("ScratchCardBundleBoostLayer - currency \"%s\" unknown", currency.c_str());
    }
    // Used in the reports only; the prize is never multiplied by it. It is reset first, so a
    // parameter that is missing on a second call does not leave the earlier value.
    multiplier = 0.0;
    ParseUtils::readFactor(parameters, "multiplier", multiplier, "ScratchCardBundleBoostLayer::initParameters");
}

bool ScratchCardBundleBoostLayer::isPrizeCurrency(const std::string& text) {
    return text == kCoins || text == kGems || text == kBlackDiamonds;
}

// One test decides what is owed, reported, shown and paid, so these cannot disagree about a bad
// prize.
bool ScratchCardBundleBoostLayer::isPrizeCreditable() const {
    return prize >= 1 && isPrizeCurrency(currency);
}

std::string ScratchCardBundleBoostLayer::image(const std::string& name) const {
    return featureImage(name);
}

// A prize of 500 gems gives winamount 500, gemswon 500, and 0 for coinswon and blackdiamondswon. A
// prize that cannot be credited reports 0 in all four, while currencytype keeps the text that was
// read.
Dictionary* ScratchCardBundleBoostLayer::winDictionary() const {
    const int64_t amount = isPrizeCreditable() ? prize : 0;
    Dictionary* report = Dictionary::create();
    report->setObject(String::create(ParseUtils::parseString(parameters, "promoid")), "promoId");
    report->setObject(String::create(currency), "currencytype");
    report->setObject(decimal(amount), "winamount");
    report->setObject(String::createWithFormat("%f", multiplier), "multiplier");
    report->setObject(decimal(currency == kCoins ? amount : 0), "coinswon");
    report->setObject(decimal(currency == kGems ? amount : 0), "gemswon");
    report->setObject(decimal(currency == kBlackDiamonds ? amount : 0), "blackdiamondswon");
    report->setObject(Bool::create(true), "is_boosted");
    return report;
}

void ScratchCardBundleBoostLayer::initLoad() {
    Dictionary* opened = Dictionary::create();
    opened->setObject(String::create(ParseUtils::parseString(parameters, "promoid")), "promoId");
    AnalyticX::reportQXEvent("SCRATCH_OFF_CARD_OPENED", opened);

    // Set before anything is laid out, since both helpers below and the win screen compute
    // positions from it.
    windowSize = Director::getInstance()->getWinSize();
    dimmer = Tools::initOpaqueBGEffect(this, 0.5f, 195.f, true);

    // The reveals and the win screen come a touch and a win later: asked for now, held while the popup lasts.
    later.decode(laterPictures());
    cardFrame = Sprite::create(image(kCardFrame));
    if (cardFrame) {
        const Size frame = cardFrame->getContentSize();
        // Anchored at the middle of its right edge, so it unfolds leftwards yet ends centred: in a
        // window 1000 wide, a frame of 400 has its right edge at 500 + 200 = 700 and covers 300 to
        // 700.
        cardFrame->setAnchorPoint(Vec2(1.f, 0.5f));
        cardFrame->setPosition(Vec2(0.5f * windowSize.width + 0.5f * frame.width, 0.5f * windowSize.height));
        cardFrame->setScaleX(0.f);
        cardFrame->runAction(Sequence::create(ScaleTo::create(0.2f, 1.05f, 1.f), ScaleTo::create(0.02f, 0.98f, 1.f),
                                              ScaleTo::create(0.01f, 1.f, 1.f)));
        addChild(cardFrame, 0);
    } else {
        SmartLogger::log("ScratchCardBundleBoostLayer::initLoad - the card frame is missing");
    }
    // The frame must exist by now, as both calls place their parts relative to it. Everything
    // shares z order 0, so the order of adding is also the drawing order: frame, card, bubble,
    // auto button.
    createScratchCard();
    initCard();
}

void ScratchCardBundleBoostLayer::createScratchCard() {
    card = ScratchOffCardLayer::createWithJackpotOddsRate(1);
    if (!card) {
        SmartLogger::log("ScratchCardBundleBoostLayer::createScratchCard - no card");
        return;
    }
    card->setEnable(true);
    // Scaled about the origin, around which its squares lie.
    card->setAnchorPoint(Vec2::ZERO);
    // This is the frame's anchor, so offsets run left from its right edge. With the anchor at
    // (700, 300) and a frame of 400 by 300, the card lands at (540, 265.8). Without a frame the
    // size is zero and the card sits at the window's centre.
    const Vec2 at = cardFrame ? cardFrame->getPosition() : Vec2(0.5f * windowSize.width, 0.5f * windowSize.height);
    const Size frame = cardFrame ? cardFrame->getContentSize() : Size();
    card->setPosition(Vec2(at.x - 0.4f * frame.width, at.y - 0.114f * frame.height));
    card->enableTouchesThrough();
    card->setScale(0.f);
    // The same three durations as the frame's unfolding, so the two grow together; the card
    // settles at 0.81 of its size.
    card->runAction(
        Sequence::create(ScaleTo::create(0.2f, 0.78f), ScaleTo::create(0.02f, 0.82f), ScaleTo::create(0.01f, 0.81f)));
    addChild(card, 0);
}

void ScratchCardBundleBoostLayer::initCard() {
    const Vec2 at = cardFrame ? cardFrame->getPosition() : Vec2(0.5f * windowSize.width, 0.5f * windowSize.height);
    const Size frame = cardFrame ? cardFrame->getContentSize() : Size();
    // The frame's horizontal scale is still 0 here, so its bounding box has no width yet. Widths
    // are therefore taken from the content size, and only the height from the box.
    const float frameHeight = cardFrame ? cardFrame->getBoundingBox().size.height : 0.f;

    bubble = Sprite::create(image(kBubble));
    if (bubble) {
        bubble->retain();
        bubble->setAnchorPoint(Vec2(0.3f, 0.f));
        bubble->setPosition(Vec2(at.x - 0.9f * frame.width, at.y + 0.33f * frameHeight));
        bubble->setRotation(270.f);
        bubble->runAction(Sequence::create(RotateTo::create(0.2f, 2.f), RotateTo::create(0.02f, 0.f)));
        addChild(bubble, 0);
    }

    const std::string autoImage = image(kAutoButton);
    autoButton = MenuItemImage::create(autoImage, autoImage, this,
                                       menu_selector(ScratchCardBundleBoostLayer::startAutoScratchAnimation));
    // The popup stays playable without this button, since the squares can still be scratched by
    // hand.
    if (!autoButton) {
        SmartLogger::log("ScratchCardBundleBoostLayer::initCard - the auto button is missing");
        return;
    }
    // Retained because generateWinScreen detaches the button while getAutoButton can still hand it
    // out. The bubble is held in the same way.
    autoButton->retain();
    autoButton->setTag(kAutoButtonTag);
    autoButton->setScale(0.9f);
    autoButton->setPosition(Vec2(at.x + 0.25f * autoButton->getContentSize().width, at.y - 0.48f * frame.height));
    menuOf(this, autoButton);
}

void ScratchCardBundleBoostLayer::startAutoScratchAnimation(Ref*) {
    // The button's enabled state doubles as the "already started" mark, so a second call does
    // nothing; after the win screen is built the card is null, which ends the call too.
    if (!card || !autoButton || !autoButton->isEnabled()) return;
    autoButton->setEnabled(false);
    card->setEnable(false);
    card->startAutoScratchAnimation();
}

void ScratchCardBundleBoostLayer::onWin(Ref* winner) {
    // The null check matters: once the card is gone, a notification posted with a null sender
    // would otherwise equal it.
    if (won || !card || winner != card) return;
    won = true;
    if (isPrizeCreditable()) {
        Wallet::Credit credit;
        if (currency == kCoins) {
            credit.coins = static_cast<double>(prize);
        } else if (currency == kGems) {
            credit.gems = prize;
        } else {
            credit.blackDiamonds = prize;
        }
        // Booked before the delay below, so the prize is already owed while the win screen is
        // still to come. An empty id means nothing can be paid later, which payWonPrize checks.
        owedPrizeId = OwedPrizes::oweCommitted(kOwedPrizePrefix, credit,
                                               "scratch-card boost " + ParseUtils::parseString(parameters, "promoid"));
    }
    // Sent for a prize that cannot be credited as well, then with amounts of 0.
    AnalyticX::reportQXEvent("SCRATCH_OFF_CARD_COMPLETED_SCRATCHING", winDictionary());
    card->setEnable(false);
    runAction(
        Sequence::create(DelayTime::create(kWinScreenDelay), TZFuncHelper::create([this] { generateWinScreen(); })));
}

// Runs once, from the delay started in onWin. The frame stays, because the collect button hangs on
// it; the bubble, the card and the auto button go.
void ScratchCardBundleBoostLayer::generateWinScreen() {
    if (bubble) bubble->removeFromParentAndCleanup(true);
    if (card) card->removeFromParentAndCleanup(true);
    // The card is gone: no later post may be taken for its win.
    card = nullptr;
    // The button leaves its menu; the emptied menu remains a child of the popup.
    if (autoButton) autoButton->removeFromParentAndCleanup(true);

    Sprite* background = Sprite::create(image("scratch_off_card_win_bg"));
    // An empty sprite fills in, so the parts below still have a parent and the player still
    // reaches the collect button.
    if (!background) {
        SmartLogger::log("ScratchCardBundleBoostLayer::generateWinScreen - no win background");
        background = Sprite::create();
    }
    background->setPosition(
        Vec2(0.5f * windowSize.width + 0.07f * background->getContentSize().width, 0.5f * windowSize.height));
    addChild(background, 0);
    const Size box = background->getBoundingBox().size;

    if (Sprite* congratulations = Sprite::create(image("scratch_off_card_win_congratulations"))) {
        congratulations->setPosition(Vec2(0.5f * box.width, 0.82f * box.height));
        background->addChild(congratulations);
    }
    winBox = Sprite::create(image("scratch_off_card_win_box"));
    if (!winBox) winBox = Sprite::create();
    winBox->setPosition(Vec2(0.5f * box.width, 0.45f * box.height));
    background->addChild(winBox);
    if (Sprite* youWon = Sprite::create(image("scratch_off_card_win_you_won"))) {
        youWon->setPosition(Vec2(winBox->getPositionX(), winBox->getPositionY() + youWon->getContentSize().height));
        background->addChild(youWon);
    }

    const Size inBox = winBox->getContentSize();
    const int64_t shown = isPrizeCreditable() ? prize : 0;
    LabelBMFont* amount =
        LabelBMFont::create(ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(shown),
                            Tools::fontNameForName(kAmountFont));
    if (amount) {
        if (Texture2D* texture = amount->getTexture()) texture->setAntiAliasTexParameters();
        amount->setPosition(Vec2(0.55f * inBox.width, 0.5f * inBox.height));
        winBox->addChild(amount);
        // The icon goes left of the number with a gap of a tenth of its own width. For a number
        // centred at 110 and 80 wide, with an icon 20 wide, the icon's centre is 110 - 40 - 12 =
        // 58 and its right edge 68, 2 short of the number's left edge at 70.
        if (Sprite* icon = Sprite::create(image(getCurrencyIndicatorImageName()))) {
            const Size iconSize = icon->getContentSize();
            icon->setPosition(
                Vec2(amount->getPositionX() - 0.5f * amount->getContentSize().width - 0.6f * iconSize.width,
                     amount->getPositionY() + 0.06f * iconSize.height));
            winBox->addChild(icon);
        }
    }

    collectButton = MenuItemImage::create(image("scratch_off_card_button_collect_static"),
                                          image("scratch_off_card_button_collect_pressed"), this,
                                          menu_selector(ScratchCardBundleBoostLayer::onCollect));
    if (!collectButton) {
        // Without its button the popup could never end: the prize is collected at once.
        SmartLogger::log("ScratchCardBundleBoostLayer::generateWinScreen - no collect button, collected at once");
        // The post inside this call may take the popup away, so no member may be touched after it.
        onCollect();
        return;
    }
    collectButton->setTag(kCollectButtonTag);
    if (cardFrame) {
        const Size frameBox = cardFrame->getBoundingBox().size;
        // Measured in the frame's own coordinates, since the menu becomes its child: with a button
        // 200 wide and a frame 400 wide, x is 50 + 200 = 250.
        collectButton->setPosition(
            Vec2(0.25f * collectButton->getContentSize().width + 0.5f * frameBox.width, 0.02f * frameBox.height));
        menuOf(cardFrame, collectButton);
    } else {
        collectButton->setPosition(Vec2(0.5f * windowSize.width, 0.1f * windowSize.height));
        menuOf(this, collectButton);
    }
}

std::string ScratchCardBundleBoostLayer::getCurrencyIndicatorImageName() const {
    if (currency == kGems) return "scratch_off_card_gem";
    if (currency == kBlackDiamonds) return "scratch_off_card_scratching_black_diamond";
    // Coins, and also the fallback for an unknown currency, whose shown amount is 0.
    return "scratch_off_card_scratching_coin";
}

void ScratchCardBundleBoostLayer::onCollect(Ref*) {
    if (collected) return;
    // Set before the payment and the post: removing the popup runs onExit, which would otherwise
    // try to pay again.
    collected = true;
    if (collectButton) collectButton->setEnabled(false);
    collectWonPrize();
    // The boost takes this popup away here: nothing of it is read after the post.
    NotificationCenter::getInstance()->postNotification(kCompletedEvent, this);
}

// Must run while the popup still has its parent. The icons are added to that parent rather than to
// the popup, so they can fly on after the popup has gone, and they appear only when something was
// really paid.
void ScratchCardBundleBoostLayer::collectWonPrize() {
    const bool paid = payWonPrize();
    Node* parent = getParent();
    if (paid && parent && winBox && winBox->getParent()) {
        // The end point depends on the currency: in a window 1000 wide, coins fly to x 200, gems
        // to 480 and black diamonds to 680.
        const float x = currency == kCoins ? 0.2f : currency == kGems ? 0.48f : 0.68f;
        const Vec2 target(x * windowSize.width, 0.94f * windowSize.height);
        // The win box's position is local to the win background, so it goes through world space to
        // reach the parent's coordinates.
        const Vec2 from = parent->convertToNodeSpace(winBox->getParent()->convertToWorldSpace(winBox->getPosition()));
        Tools::shootCoins(from, target, kFlyingIcons, parent, 1, image(getCurrencyIndicatorImageName()));
    }
}

// Callers set collected first; this method does not check it. The order of the tests matters for
// the log: a prize that could never be credited is told apart from one that is no longer owed.
bool ScratchCardBundleBoostLayer::payWonPrize() {
    bool paid = false;
    if (!isPrizeCreditable()) {
        SmartLogger::log("ScratchCardBundleBoostLayer::collectWonPrize - prize %" PRId64 " in \"%s\": nothing credited",
                         prize, currency.c_str());
    } else if (owedPrizeId.empty() || !OwedPrizes::pay(owedPrizeId, kSource)) {
        // Paid at a launch already, or its owing was never saved: nothing is paid twice.
        SmartLogger::log("ScratchCardBundleBoostLayer::collectWonPrize - prize %" PRId64
                         " in \"%s\" is not owed: "
                         "nothing credited",
                         prize, currency.c_str());
    } else {
        paid = true;
    }
    // Sent on every branch, with amounts taken from the prize, not from paid; only the return
    // value tells whether money moved.
    AnalyticX::reportQXEvent("SCRATCH_OFF_CARD_AWARD_CARD_COMPLETED_SCRATCHING", winDictionary());
    return paid;
}

void ScratchCardBundleBoostLayer::onExit() {
    // Gone with its screen after the card won and before the collect (the player left the lobby from a popup
    // that came over this one): the prize the card showed is paid as it goes, not left to the next launch.
    if (won && !collected) {
        collected = true;
        const bool paid = payWonPrize();
        SmartLogger::log("ScratchCardBundleBoostLayer::onExit - left before the collect: prize %s",
                         paid ? "paid" : "not paid");
    }
    ModalLayer::onExit();
}
