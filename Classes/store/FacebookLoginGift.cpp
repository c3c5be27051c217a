/*
 * Runs a gift panel in three stages: build, entrance and collect. Building places the pictures
 * invisibly on one panel sprite and keeps pointers to them, and a missing picture is a null
 * pointer that the later stages skip. The entrance and the collect stage are timed action
 * sequences on those sprites, so their delays have to fit together. The money does not depend on
 * the animation: the press settles the credit first and then starts the coins, the fade and the
 * node's own removal. The entrance is meant for a node whose build succeeded, as it uses the panel
 * without a check.
 */
#include "store/FacebookLoginGift.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "actions/Actions.h"
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "data/Wallet.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "sprites/Animate.h"
#include "sprites/Sprite.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kPanelImage = "Others/FacebookLogin/login_background";
constexpr const char* kGiftUpImage = "Others/FacebookLogin/login_gift_up";
constexpr const char* kGiftDownImage = "Others/FacebookLogin/login_gift_down";
constexpr const char* kTitleImage = "Others/FacebookLogin/login_enjoy";
constexpr const char* kCaptionImage = "Others/FacebookLogin/login_connection_gift";
constexpr const char* kCoinImage = "Others/Animations/spinning_coin/spinning_coin_1";
constexpr const char* kGiftPopImage = "Others/FacebookLogin/gift_pop_anim/gift_pop_anim_0";
constexpr const char* kCoinHitImage = "Others/Animations/coin_hit_animation/coin_hit_anim_0";
constexpr const char* kCollectImage = "Others/FacebookLogin/btn_collect_fblogin";
constexpr const char* kCollectPressedImage = "Others/FacebookLogin/btn_collect_pressed_fblogin";

constexpr const char* kGiftPopFrames = "Others/FacebookLogin/gift_pop_anim/gift_pop_anim";
constexpr const char* kCoinHitFrames = "Others/Animations/coin_hit_animation/coin_hit_anim";
constexpr const char* kSpinningCoinFrames = "Others/Animations/spinning_coin/spinning_coin";

constexpr const char* kEntranceSound = "Sound/AllSound/buy_diamonds.mp3";
constexpr const char* kCoinSound = "Sound/StageSelect/coin_collect.mp3";

// Returns null when the picture cannot be loaded, after logging its name. The gift still opens
// without that picture, so whoever uses the result has to test it.
Sprite* hiddenSprite(const char* name) {
    Sprite* sprite = Sprite::create(Tools::imageNameForUniAssetSizeName(name));
    if (sprite) {
        sprite->setVisible(false);
    } else {
        SmartLogger::log("FacebookLoginGift::initWithGift - picture %s missing", name);
    }
    return sprite;
}

// Scale 0 to 1.2, 0.8 and 1.0, 0.1 s each, after 0.3 s.
ActionInterval* popOpen() {
    // ScaleTo starts from the node's current scale, so the caller sets the scale to 0 before
    // running this. The whole sequence takes 0.6 s.
    return Sequence::create(DelayTime::create(0.3f), ScaleTo::create(0.1f, 1.2f), ScaleTo::create(0.1f, 0.8f),
                            ScaleTo::create(0.1f, 1.f), nullptr);
}

}  // namespace

// A gift whose build fails is deleted here, before autorelease, so the pool never holds a
// half-built node. The caller gets null or an autoreleased node, which lives on only if it is
// added to a parent or retained.
FacebookLoginGift* FacebookLoginGift::createWithGift(int64_t amount) {
    auto* gift = new (std::nothrow) FacebookLoginGift();
    if (gift && gift->initWithGift(amount)) {
        gift->autorelease();
        return gift;
    }
    delete gift;
    return nullptr;
}

// Out-of-range amounts are replaced, not clamped: 30000 pays 30000, 30001 pays 10000 and -1 pays
// 10000. An amount of 0 is in range and pays 0.
int64_t FacebookLoginGift::payableAmount(int64_t amount) {
    return amount > kMaxAmount || amount < 0 ? kFallbackAmount : amount;
}

bool FacebookLoginGift::initWithGift(int64_t announced) {
    if (!Node::init()) return false;
    // Kept as announced; payableAmount is applied at the press, so getCoins() can differ from what
    // is paid.
    amount = announced;
    panel = Sprite::create(Tools::imageNameForUniAssetSizeName(kPanelImage));
    if (!panel) {
        SmartLogger::log("FacebookLoginGift::initWithGift - no panel picture");
        return false;
    }
    // Lets the panel's fade-out take its child pictures along; without it they would stay opaque
    // while the panel vanishes.
    panel->setCascadeOpacityEnabled(true);
    addChild(panel, 1);
    const Size size = panel->getContentSize();
    const float w = size.width;
    const float h = size.height;

    giftPop = hiddenSprite(kGiftPopImage);
    giftDown = hiddenSprite(kGiftDownImage);
    giftUp = hiddenSprite(kGiftUpImage);
    title = hiddenSprite(kTitleImage);
    caption = hiddenSprite(kCaptionImage);
    for (Sprite*& coin : coins) coin = hiddenSprite(kCoinImage);
    coinHit = hiddenSprite(kCoinHitImage);

    // Positions are in the panel's own space, measured from its lower left corner, so the pictures
    // move with the panel. On a 400 by 300 panel lowerPart is (200, 99).
    auto place = [this](Sprite* sprite, const Vec2& position) {
        if (!sprite) return;
        sprite->setPosition(position);
        panel->addChild(sprite);
    };
    const Vec2 lowerPart(0.5f * w, 0.33f * h);
    place(giftPop, lowerPart);
    place(giftDown, lowerPart);
    place(giftUp, Vec2(0.5f * w, 0.47f * h));
    place(title, Vec2(0.5f * w, 0.78f * h));
    place(caption, Vec2(0.5f * w, 0.69f * h));
    for (Sprite* coin : coins) place(coin, Vec2(0.65f * w, 0.3f * h));
    place(coinHit, Vec2(0.07f * w, h + 10.f));

    // Unlike the pictures, the button hangs in a menu beside the panel, not on it. It does not
    // take part in the panel's entrance, and the press has to fade and move it separately.
    collectButton = MenuItemImage::create(Tools::imageNameForUniAssetSizeName(kCollectImage),
                                          Tools::imageNameForUniAssetSizeName(kCollectPressedImage), this,
                                          menu_selector(FacebookLoginGift::onCollectClicked));
    collectMenu = Menu::create(collectButton, nullptr);
    // Without a button the gift could not be collected, so this fails the build, where a missing
    // decoration does not.
    if (!collectButton || !collectMenu) {
        SmartLogger::log("FacebookLoginGift::initWithGift - no Collect button");
        return false;
    }
    collectButton->setTag(kCollectButtonTag);
    collectButton->setPosition(Vec2(panel->getPositionX(), panel->getPositionY() - 0.53f * h));
    collectMenu->setPosition(Vec2(0.f, 0.f));
    collectMenu->setTouchPriority(-259);
    addChild(collectMenu, 2);
    return true;
}

void FacebookLoginGift::fireFacebookLoginGift() {
    const float h = panel->getContentSize().height;
    // The resting place is read before the panel is shifted up by its own height, because the drop
    // has to end there. The bounce after it goes up and down by the same 0.1 of the height, so the
    // panel finishes exactly at home.
    const Vec2 home = panel->getPosition();
    panel->setPosition(home + Vec2(0.f, h));
    getSharedSoundHelper()->playEffect(kEntranceSound);
    panel->setVisible(true);
    panel->runAction(Sequence::create(MoveTo::create(0.1f, home), MoveBy::create(0.1f, Vec2(0.f, 0.1f * h)),
                                      MoveBy::create(0.1f, Vec2(0.f, -0.1f * h)), nullptr));
    auto fadeInAfter = [](Sprite* sprite, float delay) {
        if (!sprite) return;
        // Opacity goes to 0 before Show runs; otherwise the sprite would flash fully opaque before
        // fading in.
        sprite->setOpacity(0);
        sprite->runAction(Sequence::create(DelayTime::create(delay), Show::create(), FadeIn::create(0.15f), nullptr));
    };
    fadeInAfter(title, 0.1f);
    fadeInAfter(caption, 0.2f);
    if (giftPop) {
        Animate* pop = getGiftPopAnimation();
        giftPop->runAction(Sequence::create(DelayTime::create(0.2f), Show::create(), pop, nullptr));
    }
    if (giftUp) {
        const float lift = giftUp->getContentSize().height;
        giftUp->setScale(0.f);
        giftUp->setVisible(true);
        // The moves add up to 0.2 - 0.1 + 0.1 = 0.2 of the lid picture's height, so it stays
        // raised. A picture 100 points high ends 20 points above its place.
        giftUp->runAction(Sequence::create(popOpen(), MoveBy::create(0.15f, Vec2(0.f, 0.2f * lift)),
                                           MoveBy::create(0.1f, Vec2(0.f, -0.1f * lift)),
                                           MoveBy::create(0.1f, Vec2(0.f, 0.1f * lift)), nullptr));
    }
    if (giftDown) {
        giftDown->setScale(0.f);
        giftDown->setVisible(true);
        giftDown->runAction(popOpen());
    }
}

// Settles the payment, then starts the farewell animation whatever the payment's outcome was: an
// already collected gift or a failed store still sends the coins flying and closes the panel.
void FacebookLoginGift::onCollectClicked(Ref* sender) {
    (void)sender;
    // This member stops a second press on the same panel. The stored flag read below covers other
    // panels and later sessions.
    if (collected) return;
    collected = true;
    collectMenu->setEnabled(false);

    // Credited at the press: the lobby may be left before the coins land.
    const int64_t pay = payableAmount(amount);
    if (AppSettings::getDidCollectFacebookGift()) {
        SmartLogger::log("FacebookLoginGift::onCollectClicked - already collected");
    } else {
        // The coins and the flag that the gift is collected land in one commit.
        Wallet::Credit credit;
        credit.coins = static_cast<double>(std::max<int64_t>(pay, 0));
        // On failure the press sets no stored flag, so the gift remains owed. This panel does not
        // try again, because its own collected member is already true.
        if (Wallet::creditWithRecords(credit, {{AppSettings::kDidCollectFacebookGiftKey, true}},
                                      "FacebookLoginGift::onCollectClicked")) {
            SmartLogger::log("FacebookLoginGift::onCollectClicked - %lld coins", static_cast<long long>(pay));
        } else {
            SmartLogger::log("FacebookLoginGift::onCollectClicked - the gift could not be stored: not collected");
        }
    }

    const float h = panel->getContentSize().height;
    // Each node gets its own sequence, since a running action belongs to one target. Both are gone
    // 2.2 s after the press, before the removal at kLifeAfterCollect.
    for (Node* node : {static_cast<Node*>(panel), static_cast<Node*>(collectButton)}) {
        node->runAction(Sequence::create(
            DelayTime::create(2.f),
            Spawn::create(FadeOut::create(0.2f), MoveBy::create(0.2f, Vec2(0.f, 2.f * h)), nullptr), nullptr));
    }
    // The coins start 0.1 s apart, at 0, 0.1, 0.2 and 0.3 s. The last one arrives at 1.1 s and
    // hides at 1.15 s, well before the panel starts to fade at 2 s.
    for (int i = 0; i < kCoins; ++i) {
        Sprite* coin = coins[i];
        if (!coin) continue;
        if (i == 0) {
            performCoinMovement(coin);
        } else {
            // The callback holds bare pointers. It runs as an action of the coin, which sits on
            // the panel, so removing the node with cleanup stops it before the pointers go stale.
            coin->runAction(Sequence::create(DelayTime::create(0.1f * static_cast<float>(i)),
                                             TZFuncHelper::create([this, coin] { performCoinMovement(coin); }),
                                             nullptr));
        }
    }
    if (coinHit)
        coinHit->runAction(Sequence::create(DelayTime::create(1.f), Show::create(), getCoinHitAnimation(), nullptr));
    // Has to stay the longest of the press's timings: a longer flight or fade would be cut off by
    // the removal.
    runAction(Sequence::create(DelayTime::create(kLifeAfterCollect), TZFuncHelper::create([this] { removeAndClean(); }),
                               nullptr));
}

// Flies one coin along a curve in the panel's space: down below the lower edge, out past the left
// edge, then up to the coin-hit mark. It grows from 0.01 to 0.4 of its size on the way.
void FacebookLoginGift::performCoinMovement(Sprite* coin) {
    if (!coin) return;
    const float w = panel->getContentSize().width;
    const float h = panel->getContentSize().height;
    coin->setScale(0.01f);
    coin->setVisible(true);
    // The spin has no end of its own. It runs beside the flight, even after the coin hides, until
    // the node's cleanup stops it.
    if (Animate* spin = getSpinningCoinAnimation()) coin->runAction(RepeatForever::create(spin));
    BezierConfig path;
    path.controlPoint_1 = Vec2(0.1f * w, -0.4f * h);
    path.controlPoint_2 = Vec2(-0.09f * w, 0.3f * h);
    // The fallback repeats the place initWithGift gives coinHit; change both together, or the
    // coins miss the spot when that picture is absent.
    path.endPosition = coinHit ? coinHit->getPosition() : Vec2(0.07f * w, h + 10.f);
    coin->runAction(Sequence::create(
        Spawn::create(BezierTo::create(0.8f, path), ScaleTo::create(0.8f, 0.4f), nullptr), DelayTime::create(0.05f),
        Hide::create(), TZFuncHelper::create([] { getSharedSoundHelper()->playEffect(kCoinSound); }), nullptr));
}

void FacebookLoginGift::removeAndClean() {
    // The parent's reference may be the last one, so this object can be destroyed here; touch no
    // member afterwards.
    removeFromParentAndCleanup(true);
}

Animate* FacebookLoginGift::getGiftPopAnimation() const {
    return Tools::createFrameAnimation(kGiftPopFrames, 1, 18, 1.f, false);
}

Animate* FacebookLoginGift::getCoinHitAnimation() const {
    return Tools::createFrameAnimation(kCoinHitFrames, 1, 18, 0.8f, false);
}

Animate* FacebookLoginGift::getSpinningCoinAnimation() const {
    return Tools::createFrameAnimation(kSpinningCoinFrames, 1, 6, 0.2f, false);
}
