/*
 * Builds and plays the picture effects of a re-spin run: the huge symbol's award, the bolts and
 * frames on sticking symbols, the popups and the win animations. ReSpinEffectsTable supplies frame
 * counts and names by theme and divides machines into lightning and frame kinds. machineFrames
 * turns them into animations through the shared frame cache, which preloadReSpinAnimations fills
 * ahead of time. playReSpinAwardPresentation creates m_pFrameContainer, which later serves as the
 * bolts' starting point and is moved in z around the huge symbol. Where a theme has no table
 * entry, the award goes straight on and symbol animation falls back to BaseStage.
 */
#include <cmath>
#include <string>
#include <vector>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "features/MagicalChest.h"
#include "labels/LabelBMFont.h"
#include "machines/reels/ReSpinEffectsTable.h"
#include "machines/reels/ReSpinMachine.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "stage/SymbolInfo.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// One pass of the huge symbol's animation. At the fastest speed it becomes 2.5 * 0.66 = 1.65 s.
constexpr float kHugeSymbolDuration = 2.5f;
// At the fastest spin speed the award keeps pace with the reels.
constexpr float kFastestSpeedFactor = 0.66f;
constexpr float kFrameEffectDuration = 0.9f;
constexpr float kBoltDuration = 0.5f;
constexpr const char* kLightningMask = "white_lightning_mask";
constexpr float kSparkDuration = 0.5f;

// Indexed directly by the popup kind, so the order here must follow RESPINS_LEFT, RESPINS_AWARDED
// and RESPINS_LAST.
const char* const kPopupNames[] = {"popup_respins_left", "popup_respins_awarded", "popup_respins_last"};

// Gives -1 for a missing symbol or missing info. Callers test for 0 and 1, so such a symbol is
// treated as an ordinary one.
int typeOf(SymbolSprite* symbol) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    return info ? info->getNType() : -1;
}

// The machine's picture, or an empty node where the picture is not there: the sequences that run on it
// (the award's end among them) must run all the same.
Node* pictureOrCarrier(const std::string& name, const std::string& theme) {
    if (Sprite* sprite = Sprite::create(Tools::imageNameByStageWithStage(name, theme))) return sprite;
    SmartLogger::log("ReSpinMachine::pictureOrCarrier - no picture %s of %s", name.c_str(), theme.c_str());
    return Node::create();
}

// Frames name_0 .. name_(count - 1) of the machine's folder, kept in the frame cache under their file names
// (the frame names are the same on every machine).
Animate* machineFrames(const std::string& name, int count, const std::string& theme, float duration, bool restore) {
    // Returns null when the count is not positive or no frame could be found, so callers have to
    // check the result or pass it through orNothing.
    if (count <= 0) return nullptr;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    std::vector<SpriteFrame*> frames;
    for (int k = 0; k < count; ++k) {
        const std::string file = Tools::imageNameByStageWithStage(name + "_" + std::to_string(k), theme);
        // The cache is asked first. On a miss a temporary sprite loads the picture, and its frame
        // is stored under the full file name, which keeps the machines apart.
        SpriteFrame* frame = cache->spriteFrameByName(file);
        if (!frame) {
            Sprite* sprite = Sprite::create(file);
            frame = sprite ? sprite->displayFrame() : nullptr;
            if (frame) cache->addSpriteFrame(frame, file);
        }
        if (frame) frames.push_back(frame);
    }
    if (frames.empty()) {
        SmartLogger::log("ReSpinMachine::machineFrames - no frames of %s on %s", name.c_str(), theme.c_str());
        return nullptr;
    }
    // The time is shared among the frames actually found, so a missing picture does not shorten
    // the animation. With 0.9 s, 20 frames get 0.045 s each and 18 get 0.05 s.
    Animation* animation = Animation::createWithSpriteFrames(frames, duration / static_cast<float>(frames.size()));
    if (!animation) return nullptr;
    // With restore set, the sprite goes back to the picture it had before the animation; otherwise
    // it stays on the last frame.
    animation->setRestoreOriginalFrame(restore);
    return Animate::create(animation);
}

// An action that may be missing (no frames) stands in as no time at all, so a sequence keeps its steps.
FiniteTimeAction* orNothing(FiniteTimeAction* action) {
    return action ? action : static_cast<FiniteTimeAction*>(DelayTime::create(0.f));
}

// Raises or lowers a node among its siblings.
void shiftZ(Node* node, int by) {
    // The shift is relative, so each raise needs a matching lowering later. From z 5, a shift of
    // -2 gives 3 and a shift of 2 brings back 5. With a parent the change goes through
    // reorderChild, so that the siblings are sorted again.
    if (!node || by == 0) return;
    if (Node* parent = node->getParent()) {
        parent->reorderChild(node, node->getZOrder() + by);
    } else {
        node->setZOrder(node->getZOrder() + by);
    }
}

void playStageSound(const std::string& name, const std::string& theme) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, theme);
}

}  // namespace

// A theme without a table entry counts as a frame machine here.
bool ReSpinMachine::usesLightning() const {
    const ReSpinEffectFrames* frames = ReSpinEffectsTable::forTheme(m_sThemeTag);
    return frames && frames->lightning;
}

int ReSpinMachine::getHugeSymbolTag() const {
    const ReSpinEffectFrames* frames = ReSpinEffectsTable::forTheme(m_sThemeTag);
    return frames ? frames->hugeSymbolTag : -1;
}

Animate* ReSpinMachine::getHugeSymbolAnimationOnSymbol(int type) {
    const ReSpinEffectFrames* frames = ReSpinEffectsTable::forTheme(m_sThemeTag);
    // The type indexes the two-entry name arrays, so anything but 0 and 1, including typeOf's -1,
    // is turned away before the lookup.
    if (!frames || (type != 0 && type != 1)) return nullptr;
    const float duration = kHugeSymbolDuration * (getSpinSpeedState() == 2 ? kFastestSpeedFactor : 1.f);
    // The frame machines keep the huge symbol on its last picture.
    return machineFrames(frames->bigSymbol[type], frames->bigSymbolFrames, m_sThemeTag, duration, frames->lightning);
}

Animate* ReSpinMachine::getHugeSymbolAnimationWinOnSymbol(int type) {
    const ReSpinEffectFrames* frames = ReSpinEffectsTable::forTheme(m_sThemeTag);
    // A theme may have no win pictures for a type. The name is then null and must not reach
    // machineFrames, which builds a string from it.
    if (!frames || (type != 0 && type != 1) || !frames->bigSymbolWin[type]) return nullptr;
    const float duration = kHugeSymbolDuration * (getSpinSpeedState() == 2 ? kFastestSpeedFactor : 1.f);
    return machineFrames(frames->bigSymbolWin[type], frames->bigSymbolWinFrames, m_sThemeTag, duration, false);
}

// frameEffectFrames counts the pictures of the machine's own kind of effect. It is used here only
// for lightning machines; otherwise 20 is assumed. getHugeSymbolFrameAnimation makes the opposite
// choice.
Animate* ReSpinMachine::getHugeSymbolLightningAnimation() {
    const ReSpinEffectFrames* frames = ReSpinEffectsTable::forTheme(m_sThemeTag);
    const int count = frames && frames->lightning ? frames->frameEffectFrames : 20;
    return machineFrames("lightning_frame", count, m_sThemeTag, kFrameEffectDuration, false);
}

Animate* ReSpinMachine::getHugeSymbolFrameAnimation() {
    const ReSpinEffectFrames* frames = ReSpinEffectsTable::forTheme(m_sThemeTag);
    const int count = frames && !frames->lightning ? frames->frameEffectFrames : 20;
    return machineFrames("tall_frame", count, m_sThemeTag, kFrameEffectDuration, false);
}

// Follows the same rule as the huge symbol's effect, but with symbolEffectFrames, the count for
// single symbols.
Animate* ReSpinMachine::getSymbolLightningAnimation() {
    const ReSpinEffectFrames* frames = ReSpinEffectsTable::forTheme(m_sThemeTag);
    const int count = frames && frames->lightning ? frames->symbolEffectFrames : 20;
    return machineFrames("lightning_symbol", count, m_sThemeTag, kFrameEffectDuration, false);
}

Animate* ReSpinMachine::getSmallSymbolFrameAnimation() {
    const ReSpinEffectFrames* frames = ReSpinEffectsTable::forTheme(m_sThemeTag);
    const int count = frames && !frames->lightning ? frames->symbolEffectFrames : 20;
    return machineFrames("small_frame", count, m_sThemeTag, kFrameEffectDuration, false);
}

// Used by both kinds of machine, so the count does not depend on the lightning flag. Without an
// entry, 13 frames are tried.
Animate* ReSpinMachine::getLightningStrikeAnimation() {
    const ReSpinEffectFrames* frames = ReSpinEffectsTable::forTheme(m_sThemeTag);
    return machineFrames(ReSpinEffectsTable::kBolt, frames ? frames->boltFrames : 13, m_sThemeTag, kBoltDuration,
                         false);
}

Animate* ReSpinMachine::getSparkAnimation() {
    const ReSpinEffectFrames* frames = ReSpinEffectsTable::forTheme(m_sThemeTag);
    return machineFrames(ReSpinEffectsTable::kSpark, frames ? frames->sparkFrames : 15, m_sThemeTag, kSparkDuration,
                         false);
}

// The returned animations are dropped on purpose; what remains is their frames in the cache. Only
// the effect of the machine's own kind is loaded, while bolt and spark are loaded for both.
void ReSpinMachine::preloadReSpinAnimations() {
    const ReSpinEffectFrames* frames = ReSpinEffectsTable::forTheme(m_sThemeTag);
    if (!frames) return;
    // Building each animation once puts its frames into the cache.
    getHugeSymbolAnimationOnSymbol(0);
    getHugeSymbolAnimationOnSymbol(1);
    getHugeSymbolAnimationWinOnSymbol(0);
    getHugeSymbolAnimationWinOnSymbol(1);
    if (frames->lightning) {
        getHugeSymbolLightningAnimation();
        getSymbolLightningAnimation();
    } else {
        getHugeSymbolFrameAnimation();
        getSmallSymbolFrameAnimation();
    }
    getLightningStrikeAnimation();
    getSparkAnimation();
}

// Shows the award over the first reel and then lets the stopped spin go on. Either path has to
// reach continueToSuperProcessStopSpin, directly when something needed is missing or as the last
// step of the huge symbol's sequence. Without that call the spin would hang.
void ReSpinMachine::playReSpinAwardPresentation() {
    const ReSpinEffectFrames* frames = ReSpinEffectsTable::forTheme(m_sThemeTag);
    // Positions run in rows of five, so 5 is the first reel in the second row. Its picture gives
    // the place and z order for the whole presentation.
    SymbolSprite* middle = getStickySymbol(5);
    Sprite* middlePicture = middle ? middle->getM_sprite() : nullptr;
    const int type = getRespinTrigger(true);
    if (!frames || !middlePicture || (type != 0 && type != 1)) {
        continueToSuperProcessStopSpin();
        return;
    }
    const std::string& theme = m_sThemeTag;
    if (theme == "street_racer") playStageSound("sports_car_racing.mp3", theme);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect("got_respins.mp3", theme, 1.2f);

    const int z = middlePicture->getZOrder();
    const Vec2 position = middlePicture->getPosition();
    // Takes down the container of an earlier award, so that its looping effect does not play on
    // under the new one.
    if (m_pFrameContainer) m_pFrameContainer->removeFromParentAndCleanup(true);
    Node* container = Node::create();
    m_pFrameContainer = container;
    container->setPosition(position);
    // The container starts at z + 2 and the huge symbol goes to z + 1. If z is 10, the frame is at
    // 12 above the symbol at 11.
    addChild(container, z + 2);

    Node* mask = nullptr;
    // Only lightning machines have the white flash. It is added before the frame effect, so it
    // lies beneath it in the container.
    if (frames->lightning) {
        if (Sprite* picture = Sprite::create(Tools::imageNameByStageWithStage(kLightningMask, theme))) {
            picture->setOpacity(0);
            container->addChild(picture);
            mask = picture;
        }
    }

    // A huge symbol left from an earlier award is removed, so its tag refers to one node.
    if (Node* old = getChildByTag(frames->hugeSymbolTag)) old->removeFromParentAndCleanup(true);
    Node* huge = pictureOrCarrier(frames->hugeImage[type], theme);
    // Starts invisible for the fade-in below. An empty carrier has nothing to hide and is left as
    // it is.
    if (auto* sprite = dynamic_cast<Sprite*>(huge)) sprite->setOpacity(0);
    huge->setPosition(position);
    addChild(huge, z + 1, frames->hugeSymbolTag);

    // Only gives the effect a first picture to show; the looping animation replaces it as soon as
    // it runs.
    Node* effect = frames->lightning ? Sprite::create(Tools::imageNameByStageWithStage("lightning_frame_0", theme))
                                     : Sprite::create(Tools::imageNameByStageWithStage(frames->hugeImage[type], theme));
    Animate* effectFrames = frames->lightning ? getHugeSymbolLightningAnimation() : getHugeSymbolFrameAnimation();
    if (effect) {
        container->addChild(effect);
        if (effectFrames) effect->runAction(RepeatForever::create(effectFrames));
    }

    // The popup is tied to the flash and comes after 0.25 + 0.25 + 1.5 = 2 s. Without a mask this
    // sequence does not run.
    if (mask) {
        mask->runAction(Sequence::create(FadeIn::create(0.25f), FadeOut::create(0.25f), DelayTime::create(1.5f),
                                         CallFunc::create([this] { popRespinsAwardPopupWithName(RESPINS_AWARDED); })));
    }
    playStageSound("stick_symbols_effect.mp3", theme);
    Tools::shakeNode(this, 0.5f, 0.0015f);

    // Copied into a string so that the callback has its own text when it runs a second later.
    const std::string sound = frames->hugeSound[type];
    // The symbol is fully visible at 0.5 s. At 1 s its sound plays and the frame drops two steps,
    // from 12 to 10 if z is 10, so the symbol at 11 animates in front of it. Afterwards the frame
    // rises again. With the 2.5 s animation the spin continues at 4 s, at the fastest speed at
    // 3.15 s, and with no frames at 1.5 s.
    huge->runAction(Sequence::create(
        DelayTime::create(0.25f), FadeIn::create(0.25f), DelayTime::create(0.5f), CallFunc::create([this, sound] {
            playStageSound(sound, m_sThemeTag);
            shiftZ(m_pFrameContainer.get(), -2);
        }),
        orNothing(getHugeSymbolAnimationOnSymbol(type)),
        CallFunc::create([this] { shiftZ(m_pFrameContainer.get(), 2); }), DelayTime::create(0.5f),
        CallFunc::create([this] { continueToSuperProcessStopSpin(); })));
}

// Loads ahead what would otherwise be read from disk in the frame that shows it. The base class's
// own pictures come first.
void ReSpinMachine::preloadSpinStartPictures() {
    BaseStage::preloadSpinStartPictures();
    // The re-spins' popups come in the frame a re-spin starts.
    std::vector<std::string> names;
    for (const char* name : kPopupNames) names.push_back(Tools::imageNameByStageWithStage(name, m_sThemeTag));
    // The huge symbol a run's award shows over the middle reel, with the lightning machines' flash.
    if (const ReSpinEffectFrames* frames = ReSpinEffectsTable::forTheme(m_sThemeTag)) {
        // Which of the huge symbols will be awarded is not known yet, so the pictures of both
        // types are loaded.
        for (const char* huge : frames->hugeImage) names.push_back(Tools::imageNameByStageWithStage(huge, m_sThemeTag));
        if (frames->lightning) names.push_back(Tools::imageNameByStageWithStage(kLightningMask, m_sThemeTag));
    }
    TextureCache::getInstance()->preloadImages(names);
    // And the magical chest a gem spin may end on, built in that spin's last frame.
    if (isGemMachine() && AppSettings::isClassicEventsSupported(m_sThemeTag) &&
        Tools::doesFeatureFolderContainAsset("bg_magical_chest-hd.png", MagicalChest::kFeatureTag)) {
        TextureCache::getInstance()->preloadImages(MagicalChest::pictures());
    }
}

// The kind is checked against the enum's ends first, because it is then used as an index into
// kPopupNames.
void ReSpinMachine::popRespinsAwardPopupWithName(int kind) {
    if (kind < RESPINS_LEFT || kind > RESPINS_LAST) return;
    Sprite* popup = Sprite::create(Tools::imageNameByStageWithStage(kPopupNames[kind], m_sThemeTag));
    if (!popup) {
        SmartLogger::log("ReSpinMachine::popRespinsAwardPopupWithName - no %s", kPopupNames[kind]);
        return;
    }
    if (popup->getTexture()) popup->getTexture()->setAliasTexParameters();
    const Size size = getContentSize();
    popup->setPosition(Vec2(0.5f * size.width, 0.25f * size.height));
    addChild(popup, kPopupZOrder);
    // The awarded popup carries no number. The other two show m_nReSpinsLeft as it stands at this
    // moment, so the counter must be up to date before the call.
    if (kind != RESPINS_AWARDED) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", m_nReSpinsLeft);
        if (LabelBMFont* label = LabelBMFont::create(text, Tools::fontNameForName("LobbyFontBig"))) {
            const Size popupSize = popup->getContentSize();
            label->setPosition(Vec2(0.3f * popupSize.width, 0.55f * popupSize.height));
            label->setScale(2.f * m_fAssetScale);
            label->setOpacity(0);
            popup->addChild(label);
            // The label repeats the popup's scaling and fading, since it starts with its own
            // opacity of 0. It needs no removal step because it goes with its parent.
            label->runAction(Spawn::create(
                Sequence::create(ScaleTo::create(0.2f, 1.f), ScaleTo::create(0.1f, 1.05f), ScaleTo::create(0.05f, 1.f)),
                Sequence::create(FadeIn::create(0.2f), DelayTime::create(1.f), FadeOut::create(1.f))));
        }
    }
    popup->setScale(2.f);
    popup->setOpacity(0);
    // The popup cleans itself up after 0.2 + 1 + 1 = 2.2 s, so nobody has to keep a pointer to it.
    popup->runAction(Spawn::create(
        Sequence::create(ScaleTo::create(0.2f, 1.f), ScaleTo::create(0.1f, 1.05f), ScaleTo::create(0.05f, 1.f)),
        Sequence::create(FadeIn::create(0.2f), DelayTime::create(1.f), FadeOut::create(1.f),
                         RemoveSelf::create(true))));
}

// Gives a newly stuck symbol its looping frame or lightning, a sound and a bolt from the huge
// symbol. It does nothing on themes without a table entry.
void ReSpinMachine::playOnStickyEventForSymbol(SymbolSprite* symbol) {
    if (!ReSpinEffectsTable::forTheme(m_sThemeTag) || !symbol) return;
    const int position = getSymbolRealIndexFrom(symbol);
    // The first reel lies under the huge symbol.
    if (position % 5 == 0) return;
    // A random delay of up to a quarter second keeps symbols that stick in the same spin from
    // lighting up all at once.
    const float wait = randomFloatBetween(0.f, 0.25f);
    // Runs on the machine, not on the symbol, and captures only the position. The stuck symbol is
    // looked up again after the wait, as it may have been replaced or be gone by then. In that
    // case the effect is skipped, but the shake step still follows.
    runAction(Sequence::create(DelayTime::create(wait), CallFunc::create([this, position] {
                                   SymbolSprite* stuck = getStickySymbol(position);
                                   Sprite* picture = stuck ? stuck->getM_sprite() : nullptr;
                                   if (!picture) return;
                                   const bool lightning = usesLightning();
                                   Sprite* effect = Sprite::create(Tools::imageNameByStageWithStage(
                                       lightning ? "lightning_symbol_0" : "small_frame_0", m_sThemeTag));
                                   if (effect) {
                                       Animate* frames =
                                           lightning ? getSymbolLightningAnimation() : getSmallSymbolFrameAnimation();
                                       if (frames) effect->runAction(RepeatForever::create(frames));
                                       // Half the picture's size is its centre in its own
                                       // coordinates, which is what a child's position is measured
                                       // in.
                                       const Size size = picture->getContentSize();
                                       effect->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
                                       picture->addChild(effect, 0, kStickyEffectTag);
                                   }
                                   playStageSound("stick_symbols_effect.mp3", m_sThemeTag);
                                   fireLightningAtSymbol(stuck);
                               }),
                               DelayTime::create(0.25f), CallFunc::create([this] {
                                   // One shake for every symbol a spin sticks.
                                   if (m_bShaken) return;
                                   m_bShaken = true;
                                   Tools::shakeNode(this, 0.5f, 0.002f);
                               })));
}

// Stretches a bolt from the frame container to the symbol. Without a container there is no
// starting point, so nothing is drawn.
void ReSpinMachine::fireLightningAtSymbol(SymbolSprite* target) {
    if (!target || !m_pFrameContainer) return;
    Sprite* bolt = Sprite::create(Tools::imageNameByStageWithStage("lightning_bolt_0", m_sThemeTag));
    if (!bolt) return;
    // Anchored at the middle of its left edge, so that rotation and stretching keep that end fixed
    // at the huge symbol.
    bolt->setAnchorPoint(Vec2(0.f, 0.5f));
    bolt->setPosition(m_pFrameContainer->getPosition());
    addChild(bolt, m_pFrameContainer->getZOrder());
    // The start is converted to world space because the symbol's getM_pt is compared with it as a
    // world point.
    const Vec2 from = bolt->getParent()->convertToWorldSpace(bolt->getPosition());
    const Vec2 to = target->getM_pt();
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // A zero distance has no direction and would divide by zero below, so the bolt then keeps its
    // unrotated shape.
    if (distance > 0.f) {
        // Turns the direction into clockwise degrees; 57.29578 is the number of degrees in a
        // radian. A target to the right gives 90 - 90 = 0, one straight above 90 - 180 = -90, and
        // one straight below 90 - 0 = 90.
        bolt->setRotation(90.f - 57.29578f * std::atan2(dx / distance, -dy / distance));
        const float width = bolt->getContentSize().width;
        // Makes the bolt a tenth longer than the gap, so it reaches into the symbol. For a
        // distance of 400 and a picture 200 wide the scale is 2.2, which draws 440.
        if (width > 0.f) bolt->setScaleX(1.1f * distance / width);
    }
    bolt->setScaleY(1.2f);
    // The bolt removes itself after one pass, or at once when there are no frames.
    bolt->runAction(Sequence::create(orNothing(getLightningStrikeAnimation()), RemoveSelf::create(true)));
}

// Also used by the award screen for its plaque, right plate and coin. The point is in the node's
// own coordinates, and the spark lives as long as that node.
void ReSpinMachine::createSparkAnimationOn(Node* node, const Vec2& point) {
    if (!node) return;
    Sprite* spark = Sprite::create(Tools::imageNameByStageWithStage("spark_anim_0", m_sThemeTag));
    if (!spark) return;
    spark->setPosition(point);
    node->addChild(spark);
    Animate* frames = getSparkAnimation();
    if (!frames) return;
    // A pause between 1.5 and 3 s, drawn once for this spark. It keeps its own rhythm, while
    // several sparks drift apart from one another.
    const float rest = 1.5f + 1.5f * randomFloatBetween(0.f, 1.f);
    spark->runAction(RepeatForever::create(Sequence::create(frames, DelayTime::create(rest))));
}

float ReSpinMachine::randomFloatBetween(float low, float high) {
    // Keeps 31 bits and divides by 2 to the 31st, giving a fraction from 0 to just under 1. For 0
    // and 0.25, bits of 1073741824 give 0.5 and so 0.125. Narrowing to float can round the largest
    // values up to 1, so high itself may come out.
    const uint32_t bits = RandomSource::next() & 0x7fffffffu;
    return low + (high - low) * static_cast<float>(static_cast<double>(bits) / 2147483648.0);
}

// Redirects a win animation to the stuck symbol lying over the reel's own, and brings types 0 and
// 1 to the front while they play. One theme and those without a table entry keep the base
// behaviour.
void ReSpinMachine::runAnimationForSymbol(SymbolSprite* symbol, float duration) {
    if (!symbol || m_sThemeTag == "christmas_star" || !ReSpinEffectsTable::forTheme(m_sThemeTag)) {
        BaseStage::runAnimationForSymbol(symbol, duration);
        return;
    }
    const int position = getSymbolRealIndexFrom(symbol);
    SymbolSprite* stuck = getStickySymbol(position);
    SymbolSprite* target = stuck ? stuck : symbol;
    Sprite* picture = target->getM_sprite();
    const int type = typeOf(target);
    if ((type == 0 || type == 1) && picture) {
        // The huge symbol covers the first reel during a run.
        if (m_bInReSpin && position % 5 == 0) return;
        const int remembered = picture->getZOrder();
        // A stuck picture keeps its z order. One still on the reel is lifted to kStuckZOrder and
        // put back after the duration.
        const int z = stuck ? remembered : kStuckZOrder;
        if (picture->getParent()) picture->getParent()->reorderChild(picture, z);
        // The callback holds a reference, so the picture still exists when the delay ends even if
        // the reel has dropped it. Its parent is checked there for the same reason.
        RefPtr<Sprite> kept(picture);
        runAction(Sequence::create(DelayTime::create(duration), CallFunc::create([kept, remembered] {
                                       if (kept->getParent()) kept->getParent()->reorderChild(kept.get(), remembered);
                                   })));
    }
    BaseStage::runAnimationForSymbol(target, duration);
}

// During a run, adds the huge symbol's own animation and sound to the line wins. The base call at
// the end runs in either case, so ordinary lines are not affected.
void ReSpinMachine::animateAllWinningLinesOnWin() {
    Node* huge = getHugeSymbol();
    // The reel length is checked because the type is read from the first symbol of the first reel,
    // which an empty reel does not have.
    if (m_bInReSpin && huge && m_nReelLength[0] > 0) {
        const int type = typeOf(m_pReelSymbols[0][0]);
        const bool lightning = usesLightning();
        // Lightning machines replay the award's animation, the others have separate win pictures.
        // For a type outside 0 and 1 both give null, and orNothing lets the sequence run through.
        Animate* frames = lightning ? getHugeSymbolAnimationOnSymbol(type) : getHugeSymbolAnimationWinOnSymbol(type);
        const std::string sound = type == 1 ? "item_02_big_animationEffect.mp3" : "item_01_big_animationEffect.mp3";
        // Lifts a lightning machine's huge symbol by two for the length of the animation. The
        // frame is raised by one and lowered again in the sequence's first step.
        if (lightning) shiftZ(huge, 2);
        shiftZ(m_pFrameContainer.get(), 1);
        // Must equal the lift above, or the symbol would creep up or down with each win. Zero
        // makes the last step do nothing on frame machines.
        const int lower = lightning ? 2 : 0;
        RefPtr<Node> kept(huge);
        huge->runAction(Sequence::create(CallFunc::create([this, sound] {
                                             playStageSound(sound, m_sThemeTag);
                                             shiftZ(m_pFrameContainer.get(), -1);
                                         }),
                                         orNothing(frames),
                                         CallFunc::create([kept, lower] { shiftZ(kept.get(), -lower); })));
    }
    BaseStage::animateAllWinningLinesOnWin();
}
