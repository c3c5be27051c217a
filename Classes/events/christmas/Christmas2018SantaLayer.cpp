/*
 * Plays the Santa's entrance over the lobby and turns a tap into one call to its target. initView
 * builds the scene and starts two timelines side by side: the Santa's walk, and a delay after
 * which the picture animation begins. That animation loops, and each round runs revealStep, which
 * swaps the two frame overlays and, the first time, swings up the sign that finally enables
 * tapping. m_isClosing ends the loop: onClose sets it, fades the layer, calls the target and
 * removes the layer after a delay.
 */
#include "events/christmas/Christmas2018SantaLayer.h"

#include <cstdio>
#include <new>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "events/christmas/Christmas2018Manager.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/LayerColor.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFeature = Christmas2018Manager::kFeatureTag;
// Also serves as the mark that the sign has not moved yet: revealStep compares the rotation with
// exactly this value. No swing may therefore end at 210.
constexpr float kSignStartRotation = 210.f;
constexpr float kEaseRate = 2.f;

std::string frameName(int i) {
    return "lobby_santa_frame_animation_" + std::to_string(i);
}

FiniteTimeAction* easedRotation(float duration, float angle) {
    return EaseInOut::create(RotateTo::create(duration, angle), kEaseRate);
}

// The sign's rest: between 2 and -2 degrees, 0.8 s each way, without end.
void swingForever(Node* sign) {
    sign->runAction(RepeatForever::create(Sequence::create(easedRotation(0.8f, 2.f), easedRotation(0.8f, -2.f))));
}

}  // namespace

// A missing picture is logged and replaced by an empty sprite, so initView can place and add the
// result without testing it for null.
Sprite* Christmas2018SantaLayer::packageSprite(const std::string& name) {
    if (Sprite* sprite = Sprite::create(Tools::imageNameByFeatureTag(name, kFeature))) return sprite;
    SmartLogger::log("Christmas2018 - picture %s missing", name.c_str());
    return Sprite::create();
}

Christmas2018SantaLayer* Christmas2018SantaLayer::createWithCallbackTargetOnSantaClicked(Ref* target,
                                                                                         SEL_CallFunc selector) {
    auto* layer = new (std::nothrow) Christmas2018SantaLayer();
    if (layer && layer->initWithCallbackTargetOnSantaClicked(target, selector)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// The target is stored without a retain here, so it must live until onClose calls it. The window
// size has to be set before initView, which lays out the scene from it.
bool Christmas2018SantaLayer::initWithCallbackTargetOnSantaClicked(Ref* target, SEL_CallFunc selector) {
    if (!ModalLayer::init()) return false;
    m_winSize = Director::getInstance()->getWinSize();
    m_target = target;
    m_selector = selector;
    m_isClosing = false;
    m_frameArea = Size(0.f, 0.f);
    initView();
    return true;
}

Christmas2018SantaLayer::~Christmas2018SantaLayer() = default;

void Christmas2018SantaLayer::initView() {
    const float W = m_winSize.width;
    const float H = m_winSize.height;
    const Size content = getContentSize();
    const float cw = content.width;
    const float ch = content.height;
    const float margin = Tools::getLeftMargin();

    ModalLayer::setPriority(kTouchPriority);
    cacheFrameAnimationOnSprite();
    // The animation cache starts at frame 1, so frame 0, the resting picture that
    // runCachedFrameAnimationOnSprite shows first, is prepared separately.
    m_firstFramePicture.decode({Tools::imageNameByFeatureTag(frameName(0), kFeature)});

    Sprite* background = packageSprite("lobby_santa_bg");
    background->setPosition(Vec2(W * 0.5f - margin, H * 0.5f));
    addChild(background, 20);

    // Starts fully black and clears in 3.3 s. At order 21 it hides the background at 20, while the
    // frame, the sign and the Santa are drawn above it. The scale of 1.5 makes it reach past the
    // layer's edges.
    LayerColor* curtain = LayerColor::create(Color4B(0, 0, 0, 255));
    curtain->setScale(1.5f);
    addChild(curtain, 21);
    curtain->runAction(FadeTo::create(3.3f, 0));

    SkeletonAnimation* santa = Tools::createSkeletonWithFeature("lobby_santa_skeleton", kFeature, 0.5f);
    if (santa) {
        // Starts beyond the right edge: with a content width of 1000 he begins at x = 1250.
        santa->setPosition(Vec2(cw * 1.25f, ch * 0.18f));
        santa->setTimeScale(1.f);
        addChild(santa, 26);
        santa->setAnimation(0, "Walking", true);
    } else {
        SmartLogger::log("Christmas2018SantaLayer::initView - no lobby_santa_skeleton");
    }

    // The width is used again below for the place where the Santa stops, so changing it moves him
    // too. For a height of 600 the area is 420 high and the frame's centre lies at 300 + 10.5 =
    // 310.5.
    m_frameArea = Size(cw * 0.3f, ch * 0.7f);
    m_frame = packageSprite("lobby_santa_frame");
    m_frame->setPosition(Vec2(cw * 0.31f, ch * 0.5f + m_frameArea.height * 0.025f));
    m_frame->setVisible(false);
    addChild(m_frame, 22);

    m_frame1 = packageSprite("lobby_santa_frame_1");
    m_frame2 = packageSprite("lobby_santa_frame_2");
    for (Sprite* overlay : {m_frame1, m_frame2}) {
        overlay->setPosition(m_frame->getPosition());
        // Both overlays start invisible, which makes the first toggleFrameImage show m_frame1.
        overlay->setOpacity(0);
        addChild(overlay, 23);
    }

    m_clickHereSign = packageSprite("lobby_santa_frame_sign_click_here");
    m_clickHereSign->setPosition(Vec2(m_frame->getPositionX() - m_frame->getContentSize().width * 0.55f, 0.f));
    // The sign turns about the middle of its lower edge, which lies at the bottom of the layer. At
    // 210 degrees it points downwards out of view, so it can be visible from the start and simply
    // swing up.
    m_clickHereSign->setAnchorPoint(Vec2(0.5f, 0.f));
    m_clickHereSign->setRotation(kSignStartRotation);
    m_clickHereSign->setVisible(true);
    addChild(m_clickHereSign, 25);

    // The item covers the whole content area, so a tap anywhere on it counts. It stays disabled
    // until twistClickHereSign enables it.
    m_santaItem = MenuItem::create(this, menu_selector(Christmas2018SantaLayer::onSantaClicked));
    m_santaItem->setContentSize(content);
    m_santaItem->setPosition(Vec2(cw * 0.5f, ch * 0.5f));
    m_santaItem->setEnabled(false);
    Menu* menu = Menu::create();
    menu->addChild(m_santaItem);
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kMenuTouchPriority);
    addChild(menu, 27);

    if (SoundHelper* sound = getSharedSoundHelper()) sound->playFeatureBackgroundMusic(kMusic, kFeature, true);

    if (santa) {
        SkeletonAnimation* walker = santa;
        // The inner sequence runs as an action of its own, so its 2.95 s pass while the Santa is
        // already walking instead of delaying the walk.
        auto present = CallFunc::create([walker] {
            walker->runAction(Sequence::create(DelayTime::create(2.95f), CallFunc::create([walker] {
                                                   walker->clearTrack(0);
                                                   walker->setAnimation(0, "Presenting", false);
                                               })));
        });
        auto idle = CallFunc::create([walker] {
            walker->runAction(Sequence::create(DelayTime::create(1.f), CallFunc::create([walker] {
                                                   walker->clearTrack(0);
                                                   walker->setAnimation(0, "Idle", true);
                                               })));
        });
        const Vec2 stand(cw * 0.5f + m_frameArea.width, santa->getPositionY());
        // The walk lasts from 3.0 to 6.5 s, "Presenting" begins at 5.95 s and "Idle" at 7.5 s. For
        // a content width of 1000 he stops at 500 + 300 = 800.
        santa->runAction(Sequence::create(DelayTime::create(3.f), present,
                                          EaseOut::create(MoveTo::create(3.5f, stand), kEaseRate), idle));
    }

    runAction(Sequence::create(
        DelayTime::create(6.6f),
        CallFunc::create(this, callfunc_selector(Christmas2018SantaLayer::runCachedFrameAnimationOnSprite))));
}

void Christmas2018SantaLayer::cacheFrameAnimationOnSprite() {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (int i = 1; i <= kAnimationFrames; ++i) {
        const std::string name = frameName(i);
        Texture2D* texture = TextureCache::getInstance()->addImage(Tools::imageNameByFeatureTag(name, kFeature));
        // A frame that cannot be loaded is skipped, and the animation simply gets shorter.
        if (!texture) {
            SmartLogger::log("Christmas2018SantaLayer - frame %s missing", name.c_str());
            continue;
        }
        const Size size = texture->getContentSize();
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0.f, 0.f, size.width, size.height));
        if (frame) frames->addSpriteFrame(frame, name);
    }
}

void Christmas2018SantaLayer::runCachedFrameAnimationOnSprite() {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // The cache is shared and may have lost frames since initView filled it. The first gap reloads
    // the whole set.
    for (int i = 1; i <= kAnimationFrames; ++i) {
        if (!cache->findSpriteFrame(frameName(i))) {
            cacheFrameAnimationOnSprite();
            break;
        }
    }
    Sprite* sprite = packageSprite(frameName(0));
    sprite->setPosition(Vec2(m_frame->getPositionX() * 1.16f, m_frame->getPositionY() * 0.94f));
    addChild(sprite, 24, kAnimatedSpriteTag);

    Array* list = Array::create();
    for (int i = 1; i <= kAnimationFrames; ++i) {
        if (SpriteFrame* frame = cache->findSpriteFrame(frameName(i))) list->addObject(frame);
    }
    Animation* animation = Tools::buildAnimationWithSpriteFrames(list, 1.1f);
    if (animation) animation->setRestoreOriginalFrame(true);

    stopAllActions();
    if (m_isClosing) return;

    auto reveal = CallFunc::create([this] { revealStep(); });
    // Without an animation a delay of 1.1 s takes its place, so the loop still runs and
    // revealStep, which leads to the tap being enabled, is still reached.
    FiniteTimeAction* play = animation ? static_cast<FiniteTimeAction*>(Animate::create(animation))
                                       : static_cast<FiniteTimeAction*>(DelayTime::create(1.1f));
    sprite->runAction(RepeatForever::create(Sequence::create(reveal, play, DelayTime::create(3.f))));
}

void Christmas2018SantaLayer::revealStep() {
    Sprite* sprite = dynamic_cast<Sprite*>(getChildByTag(kAnimatedSpriteTag));
    // Runs on the layer, not on the sprite, so its steps fall inside the picture animation that
    // starts at the same moment: the frame appears after 0.5 s and the overlays change at 0.6 s.
    runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { m_frame->setVisible(true); }),
                               DelayTime::create(0.1f), CallFunc::create([this, sprite] {
                                   if (m_isClosing) {
                                       if (sprite) sprite->stopAllActions();
                                   } else {
                                       toggleFrameImage();
                                   }
                                   // True in the first round; the swing then takes the sign away
                                   // from its start angle, so later rounds do not start it again.
                                   if (m_clickHereSign->getRotation() == kSignStartRotation) twistClickHereSign();
                               })));
}

void Christmas2018SantaLayer::toggleFrameImage() {
    // With both at 0 the first call fades m_frame1 in, the second swaps to m_frame2, and so on.
    // The 0.2 s fades are over long before the next round reads the opacity.
    const bool firstShown = m_frame1->getOpacity() != 0;
    m_frame1->runAction(FadeTo::create(0.2f, firstShown ? 0 : 255));
    m_frame2->runAction(FadeTo::create(0.2f, firstShown ? 255 : 0));
}

void Christmas2018SantaLayer::twistClickHereSign() {
    m_clickHereSign->setVisible(true);
    char sound[64];
    // The modulo gives 0 to 5 and the sound files count from 1, so a draw of 3 plays number 4.
    std::snprintf(sound, sizeof sound, kSignSoundFormat, static_cast<int>(RandomSource::nextModulo(6)) + 1);
    if (SoundHelper* helper = getSharedSoundHelper()) helper->playFeatureEffect(sound, kFeature);
    MenuItem* item = m_santaItem;
    // Tapping is enabled after the third swing, 0.9 + 0.6 + 0.7 = 2.2 s in. Counted from initView
    // that is about 6.6 + 0.6 + 2.2 = 9.4 s. The swings shrink from 20 to 4 degrees and pass into
    // the endless one after 4.6 s.
    m_clickHereSign->runAction(Sequence::create(
        easedRotation(0.9f, 20.f), easedRotation(0.6f, -15.f), easedRotation(0.7f, 10.f),
        CallFunc::create([item] { item->setEnabled(true); }), easedRotation(0.8f, -5.f), easedRotation(0.8f, 4.f),
        easedRotation(0.8f, -4.f), CallFunc::create([sign = m_clickHereSign] { swingForever(sign); })));
}

void Christmas2018SantaLayer::onSantaClicked(Ref*) {
    if (m_isClosing) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    onClose();
}

void Christmas2018SantaLayer::onClose() {
    // The flag and the disabled item come first, so a second tap cannot call the target again.
    // Stopping the sprite's loop keeps further rounds of revealStep from starting during the fade.
    m_isClosing = true;
    m_santaItem->setEnabled(false);
    if (auto* sprite = dynamic_cast<Sprite*>(Tools::getChildByTagRecursive(kAnimatedSpriteTag, this)))
        sprite->stopAllActions();
    Tools::runActionRecursively(this, FadeOut::create(kFadeOut));
    // The target is called while the layer is still in place and fading, so what it opens need not
    // wait for the removal.
    if (m_target && m_selector) (m_target->*m_selector)();
    runAction(Sequence::create(DelayTime::create(kRemoveDelay),
                               CallFunc::create(this, callfunc_selector(Christmas2018SantaLayer::removeSelf))));
}

void Christmas2018SantaLayer::removeSelf() {
    // Set before the removal, which may free this layer; no member may be touched after
    // removeFromParentAndCleanup.
    if (Christmas2018Manager* manager = Christmas2018Manager::sharedManager()) manager->m_didLobbySantaLeave = true;
    removeFromParentAndCleanup(true);
}
