/*
 * Shows a gift box that, once collected, sends a small gift, an ornament and a pile of coins
 * flying to their places, and then fades out. The collect press first makes sure the coins are
 * recorded as owed, and the landing of the coin pile pays them. In between, one timed sequence on
 * the popup starts the steps, while the flying items run their own actions as children of the box.
 * The flags collecting, prizePaid, closing and closed let their steps happen once, however often
 * they are called. Missing pictures are logged and tested for, so the screen can run without them.
 */
#include "events/christmas/ChristmasGiftSendLayer.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/OwedPrizes.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/Wallet.h"
#include "events/christmas/ChristmasFacebookPicker.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemSprite.h"
#include "nodes/LayerColor.h"
#include "particles/ParticleSystemQuad.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "tools/BalanceTool.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kShakeSound = "cm_send_gift_screen_present_shake.mp3";
constexpr const char* kOpensSound = "cm_send_gift_screen_present_opens.mp3";
constexpr const char* kArrivalSound = "cm_send_gift_screen_item_reach_destination.mp3";
constexpr const char* kWowSound = "cm_send_gift_screen_present_wow_effect.mp3";
constexpr const char* kScreenOpensSound = "cm_send_gift_screen_screen_opens.mp3";
// initLayer preloads this list and the destructor unloads it, so a sound added here gets both.
constexpr const char* kPreloadedSounds[] = {kShakeSound, kOpensSound, kArrivalSound, kWowSound, kScreenOpensSound};
// The machine's pictures the screen is made of, in the order it shows them.
const char* const kPictures[] = {
    "cm_sendgift_window_bg",     "cm_sendgift_mega_gift_bottom_bg",     "cm_sendgift_mega_gift_bottom_fg",
    "cm_sendgift_mega_gift_top", "cm_sendgift_collect_button_static",   "cm_sendgift_collect_button_pressed",
    "cm_sendgift_send_text",     "cm_sendgift_collect_button_disabled", "cm_sendgift_small_gift",
    "cm_sendgift_coins_pile"};
// The font of the coins' labels.
constexpr const char* kLabelFont = "cm_Collect_screen_bm";

// Without a sound helper the call does nothing, so the animation steps need no test of their own.
void playStageSound(const std::string& name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, g_sCurrentTheme);
}

}  // namespace

// Both points are in world coordinates: animateItemShot compares their x with the box's world x
// and converts the end of the flight into the box's space.
ChristmasGiftSendLayer* ChristmasGiftSendLayer::create(int64_t coins, const std::string& ornament,
                                                       const Vec2& menuPoint, const Vec2& balancePoint, Ref* target,
                                                       SEL_CallFunc selector) {
    return createWith(new (std::nothrow) ChristmasGiftSendLayer(), coins, ornament, menuPoint, balancePoint, target,
                      selector);
}

bool ChristmasGiftSendLayer::init(int64_t prize, const std::string& ornament, const Vec2& menu, const Vec2& balance,
                                  Ref* opener, SEL_CallFunc callback) {
    if (!ModalLayer::init()) return false;
    coins = prize;
    ornamentName = ornament;
    menuPoint = menu;
    balancePoint = balance;
    target = opener;
    selector = callback;
    // Comes after the assignments, because initLayer already reads the ornament's name to decode
    // its picture.
    initLayer();
    return true;
}

// The counterpart of the preloading in initLayer.
ChristmasGiftSendLayer::~ChristmasGiftSendLayer() {
    if (SoundHelper* sound = getSharedSoundHelper()) {
        for (const char* name : kPreloadedSounds) sound->unloadStageEffect(name, g_sCurrentTheme);
    }
}

// Gives the names to decode before the popup opens, including the page pictures of the label font.
// The ornament is not among them, since it depends on the gift; initLayer sees to it.
std::vector<std::string> ChristmasGiftSendLayer::pictures() {
    std::vector<std::string> names;
    for (const char* name : kPictures) names.push_back(Tools::imageNameByStage(name));
    BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameByStage(kLabelFont));
    return names;
}

// Returns null for a missing picture after logging its name, so callers have to test the result
// before they use it.
Sprite* ChristmasGiftSendLayer::stagePicture(const std::string& name) const {
    Sprite* sprite = Sprite::create(Tools::imageNameByStage(name));
    if (!sprite) SmartLogger::log("ChristmasGiftSendLayer - missing picture %s", name.c_str());
    return sprite;
}

// The position counts in the box's own space, because the particles become its children. They
// remove themselves when they finish.
void ChristmasGiftSendLayer::addParticles(const std::string& name, const Vec2& position, int zOrder) {
    // A missing particle file gives no particles; the sequence goes on.
    ParticleSystemQuad* particles = giftBox ? Tools::emitterByStage(name) : nullptr;
    if (!particles) return;
    particles->setAutoRemoveOnFinish(true);
    particles->setPosition(position);
    giftBox->addChild(particles, zOrder);
}

void ChristmasGiftSendLayer::initLayer() {
    if (SoundHelper* sound = getSharedSoundHelper()) {
        for (const char* name : kPreloadedSounds) sound->preloadStageEffect(name, g_sCurrentTheme);
    }
    // The number of the first appearance sound; playItemAppearsEffect counts up from here.
    itemCounter = 1;
    // The gift's ornament flies out of the box seconds after the collect.
    if (!ornamentName.empty()) ornamentAhead.decode({ornamentPicture(ornamentName)});
    if (LayerColor* shade = Tools::initOpaqueBGEffectModalLayer(this, 0.1f, 100.f)) {
        shade->runAction(FadeTo::create(0.2f, 225));
    }

    const Size win = Director::getInstance()->getWinSize();
    window = stagePicture("cm_sendgift_window_bg");
    const Vec2 windowPoint(0.5f * win.width, 0.5f * win.height);
    if (window) {
        window->setPosition(windowPoint);
        windowSize = window->getContentSize();
        addChild(window, 0);
    }
    giftBox = stagePicture("cm_sendgift_mega_gift_bottom_bg");
    if (giftBox) {
        // The box stands a little above the middle: in a window 960 high at 1.1 * 480 = 528.
        giftBox->setPosition(Vec2(windowPoint.x, 1.1f * windowPoint.y));
        addChild(giftBox, 0);
        // Measured while the box is still at scale 1. The intro soon shrinks it to 0.2, and its
        // bounding box would then no longer give the middle in the children's coordinates.
        const Size box = giftBox->getBoundingBox().size;
        const Vec2 inside(0.5f * box.width, 0.5f * box.height);
        boxFront = stagePicture("cm_sendgift_mega_gift_bottom_fg");
        if (boxFront) {
            boxFront->setPosition(inside);
            // The flying items are added to the box at z 0, so this front at z 1 hides them until
            // they rise out of it. The lid lies above both.
            giftBox->addChild(boxFront, 1);
        }
        boxLid = stagePicture("cm_sendgift_mega_gift_top");
        if (boxLid) {
            boxLid->setPosition(inside);
            giftBox->addChild(boxLid, 2);
        }
    }
    Sprite* buttonNormal = stagePicture("cm_sendgift_collect_button_static");
    Sprite* buttonPressed = stagePicture("cm_sendgift_collect_button_pressed");
    if (buttonNormal && buttonPressed) {
        collectButton =
            MenuItemSprite::create(buttonNormal, buttonPressed, this, menu_selector(ChristmasGiftSendLayer::onCollect));
    }
    if (collectButton) {
        collectButton->setPosition(Vec2(0.5f * win.width, 0.1f * win.height));
        if (Menu* menu = Menu::create(collectButton, nullptr)) {
            // With the menu at zero, the button's position is read in the popup's coordinates.
            menu->setPosition(Vec2::ZERO);
            menu->setAnchorPoint(Vec2::ZERO);
            menu->setTouchPriority(kTouchPriority - 1);
            addChild(menu, 0);
        }
    }
    sendCaption = stagePicture("cm_sendgift_send_text");
    if (sendCaption) {
        // Without a button the caption uses the point where the button would stand. For a button
        // at y 96 and 80 high, the caption is centred on its upper edge at y 136.
        const Vec2 button = collectButton ? collectButton->getPosition() : Vec2(0.5f * win.width, 0.1f * win.height);
        const float height = collectButton ? collectButton->getContentSize().height : 0.f;
        sendCaption->setPosition(Vec2(button.x, button.y + 0.5f * height));
        addChild(sendCaption, 0);
    }
    animateIntro();
    sendToFriends = false;
    if (sendCaption) sendCaption->setVisible(false);
}

// The first scaling takes a thousandth of a second and serves to set the start size. The box then
// grows past its size to 1.2 and settles at 1.0, and the opening sound follows after about one
// second.
void ChristmasGiftSendLayer::animateIntro() {
    if (window) window->runAction(Sequence::create(FadeOut::create(0.1f), FadeIn::create(0.5f), nullptr));
    if (giftBox) {
        giftBox->runAction(Sequence::create(ScaleTo::create(0.001f, 0.2f), ScaleTo::create(0.8f, 1.2f),
                                            ScaleTo::create(0.2f, 1.0f),
                                            TZFuncHelper::create([this] { playScreenAppearsEffect(); }), nullptr));
    }
}

// ---- the collect sequence ---------------------------------------------------------------------------------

void ChristmasGiftSendLayer::onCollect(Ref*) {
    // A second press would start a second sequence, with its own items and sounds, so the flag
    // lets one through.
    if (collecting) return;
    collecting = true;
    // An id that is already set means the coins are recorded as owed elsewhere; recording them
    // here again would owe them twice.
    if (owedPrizeId.empty()) {
        // Opened by no machine that owes the coins: owed from the press that shows them.
        Wallet::Credit credit;
        credit.coins = static_cast<double>(coins);
        // The debt is recorded before the animation starts, and the id is kept for the landing
        // pile, which pays exactly this entry.
        owedPrizeId = OwedPrizes::oweCommitted(kGiftPrizeId, credit, "ChristmasGiftSendLayer::onCollect");
    }
    if (collectButton) {
        collectButton->setEnabled(false);
        collectButton->setVisible(false);
        // Takes the place of the hidden button and is kept in a member so that closeScreen can
        // fade it too.
        disabledCollect = stagePicture("cm_sendgift_collect_button_disabled");
        if (disabledCollect) {
            disabledCollect->setPosition(collectButton->getPosition());
            addChild(disabledCollect);
        }
    }
    showCollectAnimation();
}

// The constants are times from the press, and each delay is the difference to the step before:
// steps at 1.0 and 1.4 seconds are 0.4 apart. They must therefore stay in rising order. The close
// must also come late enough after the coin pile for its flight of 2.2 seconds, since the landing
// pays the coins.
void ChristmasGiftSendLayer::showCollectAnimation() {
    animateBoxShake();
    // The steps run on the popup itself: the box's own actions are stopped when it opens.
    auto at = [](float seconds) { return DelayTime::create(seconds); };
    runAction(Sequence::create(
        at(kBoxOpensAt), TZFuncHelper::create([this] { animateBoxOpens(); }), at(kOpensSoundAt - kBoxOpensAt),
        TZFuncHelper::create([this] { playBoxOpensEffect(); }), at(kWowSoundAt - kOpensSoundAt),
        TZFuncHelper::create([this] { playPresentWowEffect(); }), at(kSmallGiftAt - kWowSoundAt),
        TZFuncHelper::create([this] { animateSmallGiftShootsToMenu(); }), at(kOrnamentAt - kSmallGiftAt),
        TZFuncHelper::create([this] { animateOrnamentShootsToMenu(); }), at(kCoinPileAt - kOrnamentAt),
        TZFuncHelper::create([this] { animateCoinPileShootsToBalance(); }), at(kCloseAt - kCoinPileAt),
        TZFuncHelper::create([this] { sendGiftToFriends(); }), nullptr));
}

// A shake goes right by 6 % of the box's width and back within 0.06 seconds, 18 points for a box
// 300 wide. It repeats until animateBoxOpens stops it.
void ChristmasGiftSendLayer::animateBoxShake() {
    playStageSound(kShakeSound);
    if (!giftBox) return;
    const float step = 0.06f * giftBox->getBoundingBox().size.width;
    giftBox->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.03f, Vec2(step, 0.f)), MoveBy::create(0.03f, Vec2(-step, 0.f)), nullptr)));
}

void ChristmasGiftSendLayer::animateBoxOpens() {
    // The shake ends where it is.
    for (Node* node : {static_cast<Node*>(giftBox), static_cast<Node*>(boxFront), static_cast<Node*>(boxLid)}) {
        if (node) node->stopAllActions();
    }
    // The star burst hangs on the lid's sequence, so a missing lid means no stars either.
    if (!boxLid) return;
    // A full window height is enough to carry the lid out of view from where it sits on the box.
    const float rise = Director::getInstance()->getWinSize().height;
    // The lid is pressed flat and springs back in 0.4 seconds, the stars shoot, and then it flies
    // off in half a second.
    boxLid->runAction(Sequence::create(ScaleTo::create(0.2f, 1.1f, 0.8f), ScaleTo::create(0.2f, 1.f, 1.f),
                                       TZFuncHelper::create([this] { shootStarsFromBoxCover(); }),
                                       MoveBy::create(0.5f, Vec2(0.f, rise)), nullptr));
}

// Placed just above the middle of the box: 110 up for a box 200 high.
void ChristmasGiftSendLayer::shootStarsFromBoxCover() {
    if (!giftBox) return;
    const Size box = giftBox->getContentSize();
    addParticles("cm_stars_on_gift_opens", Vec2(0.5f * box.width, 0.55f * box.height), 1);
}

void ChristmasGiftSendLayer::playScreenAppearsEffect() {
    playStageSound(kScreenOpensSound);
}

void ChristmasGiftSendLayer::playBoxOpensEffect() {
    playStageSound(kOpensSound);
}

void ChristmasGiftSendLayer::playPresentWowEffect() {
    playStageSound(kWowSound);
}

// The sounds are numbered by appearance: the first item plays "..._1.mp3", the next "..._2.mp3".
// An item without a picture does not get this far, so it uses up no number.
void ChristmasGiftSendLayer::playItemAppearsEffect() {
    char name[64];
    std::snprintf(name, sizeof name, "cm_send_gift_screen_item_appears_%d.mp3", itemCounter);
    ++itemCounter;
    playStageSound(name);
}

void ChristmasGiftSendLayer::animateSmallGiftShootsToMenu() {
    // Kept in a member so that the landing can tell the items apart and clear the right pointer.
    smallGiftItem = stagePicture("cm_sendgift_small_gift");
    animateItemShot(smallGiftItem, menuPoint, kSmallGiftText);
}

// Used both for decoding ahead and for making the sprite. The two must agree on the name, or the
// picture is decoded again in the middle of the sequence.
std::string ChristmasGiftSendLayer::ornamentPicture(const std::string& ornament) {
    // The ornaments' pictures are the Christmas home's, where the tree shows them too.
    return Tools::imageNameForName(std::string(kOrnamentFolder) + ornament);
}

// Without a picture animateItemShot returns at once, and the coin pile still follows, because the
// timing lies in the popup's sequence and not in the flights.
void ChristmasGiftSendLayer::animateOrnamentShootsToMenu() {
    ornamentItem = Sprite::create(ornamentPicture(ornamentName));
    if (!ornamentItem) SmartLogger::log("ChristmasGiftSendLayer - missing ornament picture %s", ornamentName.c_str());
    animateItemShot(ornamentItem, menuPoint, kOrnamentText);
}

void ChristmasGiftSendLayer::animateCoinPileShootsToBalance() {
    coinPileItem = stagePicture("cm_sendgift_coins_pile");
    char text[96];
    std::snprintf(text, sizeof text, kCoinsText,
                  ResourceManager::sharedResourceManager()->returnLongThousandCommaStringBy(coins, 0).c_str());
    if (!coinPileItem) {
        // Without its pile the coins still arrive when the pile would have.
        SmartLogger::log("ChristmasGiftSendLayer - no coin pile: the coins arrive without it");
        // The null item equals the null coinPileItem, so onItemReachesDestination takes it for the
        // pile and pays. animateItemShot below then returns at its null test.
        runAction(Sequence::create(DelayTime::create(kShotSeconds),
                                   TZFuncHelper::create([this] { onItemReachesDestination(this, nullptr); }), nullptr));
    }
    animateItemShot(coinPileItem, balancePoint, text);
    // The count shows at once; the balance itself changes when the pile arrives.
    const double balance = g_rMyBalance;
    BalanceTool::showAsChildOfNode(this, balancePoint, balancePoint, kBalanceSeconds, balance,
                                   balance + static_cast<double>(coins), static_cast<long long>(g_rMyGems),
                                   static_cast<long long>(g_rMyGems), static_cast<long long>(g_rMyBlackDiamonds),
                                   static_cast<long long>(g_rMyBlackDiamonds), kBalanceOptions, nullptr, nullptr);
}

// Bends the curve outwards on the side of the destination. From (100, 60) an item of 40 x 40 gets
// (40, 120) for a destination on the left and (160, 120) for one on the right.
Vec2 ChristmasGiftSendLayer::secondControlPoint(const Vec2& start, const Size& item, bool destinationLeftOfBox) {
    const float side = destinationLeftOfBox ? -1.5f : 1.5f;
    return Vec2(start.x + side * item.width, start.y + 1.5f * item.height);
}

// Three rows of actions run side by side on the item: size, fading and movement. Each adds up to
// 2.2 seconds, so a change to one has to be matched in the others. The end of the movement reports
// the landing.
void ChristmasGiftSendLayer::animateItemShot(Sprite* item, const Vec2& destination, const std::string& text) {
    if (!item || !giftBox) return;
    const Size box = giftBox->getBoundingBox().size;
    const Vec2 start(0.5f * box.width, 0.3f * box.height);
    item->setPosition(start);
    giftBox->addChild(item);
    const Size size = item->getContentSize();
    const float winHeight = Director::getInstance()->getWinSize().height;
    // The destination is a world point, so the box's x has to be brought into world space before
    // the two are compared.
    const float boxWorldX = giftBox->getParent()->convertToWorldSpace(giftBox->getPosition()).x;
    BezierConfig curve;
    // This is where the item stands after its first rise of one item height, which is where the
    // curve begins.
    curve.controlPoint_1 = Vec2(start.x, start.y + size.height);
    curve.controlPoint_2 = secondControlPoint(start, size, destination.x < boxWorldX);
    // The curve ends near the top of the window and takes just the x from the destination: for x
    // 500 in a window 960 high it is the world point (550, 864). The actions move a child of the
    // box, so the point is converted to its space.
    curve.endPosition = giftBox->convertToNodeSpace(Vec2(1.1f * destination.x, 0.9f * winHeight));

    if (LabelBMFont* label = getLabelFromString(text)) {
        label->setPosition(Vec2(start.x, 2.f * start.y));
        label->setVisible(false);
        giftBox->addChild(label, 2);
        // The label runs this action itself, so the captured pointer is valid when the step comes.
        // It appears as the item finishes growing.
        label->runAction(Sequence::create(DelayTime::create(0.5f),
                                          TZFuncHelper::create([this, label] { showLabel(label, label); }), nullptr));
    }
    // Hidden until the first scaling has shrunk it, or it would flash at full size for a moment.
    item->setVisible(false);
    item->runAction(Sequence::create(
        ScaleTo::create(0.001f, 0.2f), TZFuncHelper::create([this, item] { onItemBecomesVisible(item, item); }),
        ScaleTo::create(0.499f, 1.0f), TZFuncHelper::create([this] { playItemAppearsEffect(); }),
        DelayTime::create(0.5f), ScaleTo::create(1.2f, 0.1f), nullptr));
    // Nothing fades during the first 1.2 seconds; the item then vanishes just as it lands.
    item->runAction(Sequence::create(DelayTime::create(1.2f), FadeOut::create(1.0f), nullptr));
    item->runAction(Sequence::create(
        MoveBy::create(0.5f, Vec2(0.f, size.height)), DelayTime::create(0.5f), BezierTo::create(1.2f, curve),
        TZFuncHelper::create([this, item] { onItemReachesDestination(item, item); }), nullptr));
}

// The result may be null, and the item then flies without a text.
LabelBMFont* ChristmasGiftSendLayer::getLabelFromString(const std::string& text) {
    LabelBMFont* label = LabelBMFont::create(text, Tools::fontNameByStage(kLabelFont));
    if (!label) SmartLogger::log("ChristmasGiftSendLayer - no label font for \"%s\"", text.c_str());
    return label;
}

// Rising and fading run together for two seconds. The label is not removed afterwards: it stays in
// the box, fully transparent, until the box goes.
void ChristmasGiftSendLayer::showLabel(Node*, LabelBMFont* label) {
    if (!label) return;
    label->setVisible(true);
    label->runAction(MoveBy::create(2.f, Vec2(0.f, 100.f)));
    label->runAction(FadeTo::create(2.f, 0));
}

void ChristmasGiftSendLayer::onItemBecomesVisible(Node*, Sprite* item) {
    if (item) item->setVisible(true);
}

// Called once per flight, and also with a null item for a pile that has no picture. The payment
// comes before the null test below, so it does not depend on the picture.
void ChristmasGiftSendLayer::onItemReachesDestination(Node*, Sprite* item) {
    playStageSound(kArrivalSound);
    const bool coinPile = item == coinPileItem;
    // The flag is set before the payment, so a second landing of the pile can't ask for it again.
    if (coinPile && !prizePaid) {
        prizePaid = true;
        if (!OwedPrizes::pay(owedPrizeId, "ChristmasGiftSendLayer::onItemReachesDestination")) {
            SmartLogger::log("ChristmasGiftSendLayer - the gift's coins are not owed (paid already), nothing paid");
        }
    }
    if (!item) return;
    // The item is a child of the box, so its position already counts in the space addParticles
    // expects.
    addParticles(coinPile ? "cm_stars_on_item_reach_destination_coin" : "cm_stars_on_item_reach_destination",
                 item->getPosition(), 0);
    // The members are cleared before the removal, which may free the sprite they point to.
    if (item == smallGiftItem) smallGiftItem = nullptr;
    if (item == ornamentItem) ornamentItem = nullptr;
    if (coinPile) coinPileItem = nullptr;
    item->removeFromParentAndCleanup(true);
}

// ---- closing ------------------------------------------------------------------------------------------------

void ChristmasGiftSendLayer::sendGiftToFriends() {
    closeScreen();
}

void ChristmasGiftSendLayer::facebookGiftSent() {
    closeScreen();
}

void ChristmasGiftSendLayer::onConnectedToFB() {
    // Without a login, or without a picker, the popup closes at once, so the player is not left on
    // a finished screen.
    if (!FacebookManager::getInstance()->isConnectedToFacebook()) {
        closeScreen();
        return;
    }
    ChristmasFacebookPicker* picker = ChristmasFacebookPicker::create();
    if (!picker) {
        closeScreen();
        return;
    }
    picker->setOrnament(ornamentName);
    // Registered before the picker is added, so that a picker closing straight away already has
    // its way back to closeScreen.
    picker->registerRemoveCallback(this, callfunc_selector(ChristmasGiftSendLayer::closeScreen));
    // The picker may close at once (not logged in); it is then already gone from its parent.
    addChild(picker, kPickerZOrder);
}

void ChristmasGiftSendLayer::closeScreen() {
    // Several paths lead here, such as the end of the sequence and the picker's removal; the first
    // one starts the fade and later ones are ignored.
    if (closing) return;
    closing = true;
    // Without a box to fade, a delay of the same length on the popup leads to close() at the same
    // moment.
    if (!giftBox) {
        runAction(
            Sequence::create(DelayTime::create(kFadeOutSeconds), TZFuncHelper::create([this] { close(); }), nullptr));
    } else {
        // Ends what the box itself is still doing, so that no scaling or shaking runs into the
        // fade.
        giftBox->stopAllActions();
        giftBox->runAction(
            Sequence::create(FadeOut::create(kFadeOutSeconds), TZFuncHelper::create([this] { close(); }), nullptr));
    }
    for (Node* node : {static_cast<Node*>(boxFront), static_cast<Node*>(collectButton), static_cast<Node*>(window),
                       static_cast<Node*>(disabledCollect)}) {
        if (node) node->runAction(FadeOut::create(kFadeOutSeconds));
    }
}

// The guard makes the opener's call-back fire at most once.
void ChristmasGiftSendLayer::close() {
    if (closed) return;
    closed = true;
    AppSettings::setDidSendChristmasGiftFromstage(true);
    // The opener removes the popup from its callback; the reference keeps it alive until this step ends.
    retain();
    // Both parts are needed: without a target or a selector the popup ends without telling the
    // opener.
    if (target && selector) (target->*selector)();
    release();
}
