/*
 * Builds the whole popup in initUiItems, which also starts its entrance animations, and then waits
 * for the collect button. onClose lets one tap through and queues pay, a delay and performOnClose
 * as actions of the background. pay prefers the stored record of an owed prize and falls back to
 * the amount given at creation. The currency is read once in init, so the icon and the fallback
 * payment agree.
 */
#include "collections/SuperCardsAlbumCompletedLayer.h"

#include <algorithm>
#include <new>

#include "actions/Actions.h"
#include "base/Director.h"
#include "collections/SuperCardsTools.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/OwedPrizes.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/Wallet.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/MatchAnyMachine.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "tools/CShadowLayer.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Names the caller in the wallet and owed-prize calls and in the log lines of pay().
constexpr const char* kWhere = "SuperCardsAlbumCompletedLayer::onClose";

// A feature picture; an empty sprite of the given size when it is missing, so the layout still holds.
Sprite* featureSprite(const std::string& name, const Size& fallback) {
    Sprite* sprite = Sprite::create(Tools::imageNameByFeatureTag(name, SuperCardsAlbumCompletedLayer::kFeature));
    if (sprite) return sprite;
    SmartLogger::log("SuperCardsAlbumCompletedLayer - no picture %s", name.c_str());
    sprite = Sprite::create();
    // Callers place children by fractions of this size: in a 520 by 130 win box the amount stands
    // at x = 0.58 * 520 = 301.6.
    sprite->setContentSize(fallback);
    return sprite;
}

}  // namespace

// Has to name the same pictures as initUiItems: a picture added there and not here is missing from
// the list the opener decodes ahead.
std::vector<std::string> SuperCardsAlbumCompletedLayer::pictures(const std::string& albumName) {
    std::vector<std::string> names;
    const std::string stamp = albumName + "_album_theme";
    for (const char* name : {"super_cards_album_completed_bg", "super_cards_album_completed_title",
                             "super_cards_album_completed_win_box", "super_cards_album_completed_btn_collect_static",
                             "super_cards_album_completed_btn_collect_pressed", stamp.c_str()})
        names.push_back(Tools::imageNameByFeatureTag(name, kFeature));
    // The same question is asked again in initWithWinningAmount, so list and popup name the same
    // icon only while its answer stays the same between the two calls.
    names.push_back(SuperCardsTools::paysAlbumPrizeInBlackDiamonds()
                        ? Tools::imageNameForName("BlackDiamondCurrencyIndicator")
                        : Tools::imageNameByFeatureTag("super_cards_album_completed_coin", kFeature));
    // The amount's glyphs are drawn from the font's page pictures, so these belong to the list
    // too.
    BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameByFeatureWithFeatureWithNoCache(
                                                      "super_cards_album_completed_font_lovelo_super_big", kFeature));
    return names;
}

SuperCardsAlbumCompletedLayer* SuperCardsAlbumCompletedLayer::createWithWinningAmount(double amount,
                                                                                      const std::string& albumName,
                                                                                      Ref* target,
                                                                                      SEL_CallFunc selector) {
    auto* layer = new (std::nothrow) SuperCardsAlbumCompletedLayer();
    if (layer && layer->initWithWinningAmount(amount, albumName, target, selector)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool SuperCardsAlbumCompletedLayer::initWithWinningAmount(double amount, const std::string& albumName, Ref* target,
                                                          SEL_CallFunc selector) {
    if (!ModalLayer::init()) return false;
    _windowSize = Director::getInstance()->getWinSize();
    _winningAmount = amount;
    _paysBlackDiamonds = SuperCardsTools::paysAlbumPrizeInBlackDiamonds();
    _albumName = albumName;
    _target = target;
    _selector = selector;
    // Comes last because it reads the window size, amount, currency and album name set above.
    initUiItems();
    return true;
}

void SuperCardsAlbumCompletedLayer::initUiItems() {
    const float w = _windowSize.width;
    const float h = _windowSize.height;
    if (CShadowLayer* shadow = Tools::initOpaqueBGEffect(this, 0.3f, 200.f, true)) {
        shadow->setPositionX(0.f);
        shadow->setScale(1.1f);
        _shadow = shadow;
    }

    _background = featureSprite("super_cards_album_completed_bg", Size(820.f, 520.f));
    _background->setPosition(Vec2(0.5f * w, 0.55f * h));
    // Board, title, win box and button start at scale 0 and are grown by the actions at the end of
    // this method.
    _background->setScale(0.f);
    addChild(_background, 0);
    // Content size does not depend on scale, so the layout can be worked out while the board is
    // still at scale 0.
    const Size board = _background->getContentSize();

    Sprite* title = featureSprite("super_cards_album_completed_title", Size(560.f, 110.f));
    title->setPosition(Vec2(0.5f * board.width, 0.6f * board.height));
    title->setScale(0.f);
    _background->addChild(title, 1);

    _winBox = featureSprite("super_cards_album_completed_win_box", Size(520.f, 130.f));
    // The box is a child of the layer, not of the board, yet its height follows the board's: in a
    // window 640 high the board is at y = 352, the box at 0.49 * 352 = 172.48 and the button at
    // 0.2 * 352 = 70.4.
    _winBox->setPosition(Vec2(_background->getPositionX(), 0.49f * _background->getPositionY()));
    _winBox->setScale(0.f);
    addChild(_winBox, 2);
    const Size box = _winBox->getContentSize();

    // The prize's currency: a black-diamond machine pays black diamonds.
    Sprite* icon = _paysBlackDiamonds ? Sprite::create(Tools::imageNameForName("BlackDiamondCurrencyIndicator"))
                                      : featureSprite("super_cards_album_completed_coin", Size(90.f, 90.f));
    // The black-diamond picture does not go through featureSprite and may be null; the popup then
    // shows the amount without an icon.
    if (icon) {
        icon->setPosition(Vec2(0.17f * box.width, 0.43f * box.height));
        _winBox->addChild(icon, 3);
    }

    _amountLabel = LabelBMFont::create(
        ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(_winningAmount),
        Tools::fontNameByFeatureWithFeatureWithNoCache("super_cards_album_completed_font_lovelo_super_big", kFeature));
    if (_amountLabel) {
        _amountLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        _amountLabel->setPosition(Vec2(0.58f * box.width, 0.38f * box.height));
        // The limits passed are 0.58 of the box's width and half its height, 301.6 by 65 in a box
        // of 520 by 130.
        _amountLabel->setScale(
            Tools::getLabelScaleByContainerMaxWidth(0.58f * box.width, 0.5f * box.height, _amountLabel, false));
        if (Texture2D* texture = _amountLabel->getTexture()) texture->setAntiAliasTexParameters();
        _winBox->addChild(_amountLabel, 4);
    }

    const std::string normal = Tools::imageNameByFeatureTag("super_cards_album_completed_btn_collect_static", kFeature);
    const std::string pressed =
        Tools::imageNameByFeatureTag("super_cards_album_completed_btn_collect_pressed", kFeature);
    _collectButton =
        MenuItemImage::create(normal, pressed, this, menu_selector(SuperCardsAlbumCompletedLayer::onClose));
    if (!_collectButton) {
        // Without its picture the button still has to be there: the prize is paid only through it.
        SmartLogger::log("SuperCardsAlbumCompletedLayer - no collect button picture");
        _collectButton = MenuItemImage::create();
        _collectButton->setTarget(this, menu_selector(SuperCardsAlbumCompletedLayer::onClose));
        // An item without a picture has no size of its own, and a tap is matched against that
        // size.
        _collectButton->setContentSize(Size(280.f, 90.f));
    }
    _collectButton->setTag(kCollectButtonTag);
    _collectButton->setPosition(Vec2(_background->getPositionX(), 0.2f * _background->getPositionY()));
    _collectButton->setScale(0.f);
    Menu* menu = Menu::createWithItem(_collectButton);
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    addChild(menu, 5);

    Sprite* stamp = featureSprite(_albumName + "_album_theme", Size(220.f, 220.f));
    stamp->setRotation(335.f);
    // In a box of 520 by 130 the stamp's centre is 364 to the right of the box's centre, 104 past
    // its right edge, and 19.5 above the centre.
    stamp->setPosition(Vec2(_winBox->getPositionX() + 0.7f * box.width, _winBox->getPositionY() + 0.15f * box.height));
    // Starts thirty times too large and fully transparent. The two actions below wait 0.4 s, then
    // shrink it and fade it in together over 0.3 s, so it lands 0.7 s after the start and the
    // popup shakes.
    stamp->setScale(30.f);
    stamp->setOpacity(0);
    addChild(stamp, 6);

    _background->runAction(ScaleTo::create(0.5f, 1.f));
    // The endless pulse is started from a callback because a RepeatForever has no end and cannot
    // be a step of a Sequence. The captured pointer is good there, since the title itself runs the
    // action.
    title->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.3f, 1.f)), CallFunc::create([title] {
                                          title->runAction(RepeatForever::create(Sequence::create(
                                              EaseInOut::create(ScaleTo::create(1.f, 1.05f), 2.f),
                                              EaseInOut::create(ScaleTo::create(1.f, 1.f), 2.f), nullptr)));
                                      }),
                                      nullptr));
    _winBox->runAction(EaseBackOut::create(ScaleTo::create(0.4f, 1.f)));
    _collectButton->runAction(EaseBackOut::create(ScaleTo::create(0.4f, 1.f)));
    stamp->runAction(Sequence::create(DelayTime::create(0.4f), FadeTo::create(0.3f, 255), nullptr));
    stamp->runAction(Sequence::create(DelayTime::create(0.4f), ScaleTo::create(0.3f, 1.f),
                                      CallFunc::create([this] { Tools::shakeNode(this, 0.5f, 0.003f); }), nullptr));
}

void SuperCardsAlbumCompletedLayer::onClose(Ref*) {
    // The disabled button doubles as the mark that the tap was taken: a second call returns here
    // and queues no second payment.
    if (!_collectButton || !_collectButton->isEnabled()) return;
    _collectButton->setEnabled(false);
    // performOnClose follows whatever pay did, also when it paid nothing, so the player is not
    // held in the popup. As actions of the background, the steps advance only while the popup is
    // running on the stage.
    _background->runAction(Sequence::create(CallFunc::create([this] { pay(); }), DelayTime::create(kHandBackDelay),
                                            CallFunc::create([this] { performOnClose(); }), nullptr));
}

void SuperCardsAlbumCompletedLayer::pay() {
    // Written as a negated test so that NaN is turned away along with zero, negative and already
    // paid amounts.
    if (!(_winningAmount > 0.0)) return;
    const Vec2 from = _winBox->getPosition();
    const Vec2 to = balancePosition();
    // The prize owed since the card that completed the album is what is paid, with its record's removal.
    const std::string owedId = SuperCardsTools::albumPrizeId(_albumName);
    if (OwedPrizes::isOwed(owedId)) {
        // Read before pay, which removes the record; the credit is still needed afterwards to
        // choose what flies.
        const Wallet::Credit credit = OwedPrizes::owedCredit(owedId);
        if (!OwedPrizes::pay(owedId, kWhere)) {
            SmartLogger::log("%s - the prize of %s could not be stored: still owed", kWhere, _albumName.c_str());
            // The amount is left unchanged and nothing flies, so the player sees no payment that
            // was not stored.
            return;
        }
        // The currency comes from the stored credit here, not from _paysBlackDiamonds.
        if (credit.blackDiamonds > 0) {
            // The limit is applied in 64 bits before the cast, so a large count cannot overflow
            // the int: 12 diamonds fly as 12, 500 as 30.
            Tools::shootBlackDiamonds(from, to, static_cast<int>(std::min<int64_t>(credit.blackDiamonds, kFlyingCoins)),
                                      this, 9);
        } else {
            Tools::shootCoins(from, to, kFlyingCoins, this, 9, Tools::imageNameForUniAssetSizeName("Coin"));
        }
        _winningAmount = 0.0;
        return;
    }
    // No record is owed: the amount given at creation is paid, in the currency read at creation.
    if (_paysBlackDiamonds) {
        int64_t count = 0;
        if (!Wallet::wholeCountOf(_winningAmount, count)) {
            SmartLogger::log("%s - prize %f is not a black-diamond count, nothing paid", kWhere, _winningAmount);
            // An amount that gives no whole count is dropped, not rounded; zeroing it makes a
            // later call return at the top.
            _winningAmount = 0.0;
            return;
        }
        Tools::shootBlackDiamonds(from, to, static_cast<int>(std::min<int64_t>(count, kFlyingCoins)), this, 9);
        // The wallet gets the full count; the limit of flying pieces above concerns the picture
        // only.
        Wallet::addToBlackDiamonds(count, kWhere);
    } else {
        Tools::shootCoins(from, to, kFlyingCoins, this, 9, Tools::imageNameForUniAssetSizeName("Coin"));
        Wallet::addToBalance(_winningAmount, kWhere);
    }
    _winningAmount = 0.0;
}

// Finds the balance through the direct parent, so the popup has to be added to the stage or
// machine itself. Under another parent the prize flies to the corner at (0, 0); the payment is not
// affected.
Vec2 SuperCardsAlbumCompletedLayer::balancePosition() const {
    if (auto* stage = dynamic_cast<BaseStage*>(getParent())) return stage->getGlobalBalancePosition();
    if (dynamic_cast<MatchAnyMachine*>(getParent())) {
        if (MatchAnyMachine* machine = MatchAnyMachine::Instance()) return machine->getBalanceLabelGlobalPosition();
    }
    return Vec2::ZERO;
}

void SuperCardsAlbumCompletedLayer::performOnClose() {
    if (_target && _selector) {
        (_target->*_selector)();
        // The callback may have removed and freed the popup, so no member is touched after it.
        return;
    }
    removeFromParentAndCleanup(true);
}
