/*
 * Turns the three cells of one reel in the coming result to wilds and plays a tall picture's
 * animation when a win line reaches that reel. Registration builds the picture and subscribes to
 * four notifications, on a cascading host only; after that the notifications drive the work. Spin
 * end and collapse lead to the symbol change, a line announcement to the animation, and leaving
 * the machine drops the picture.
 */
#include "side_experiences/ConstWildOnReelSideExperience.h"

#include <cstdio>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/Array.h"
#include "machines/hosts/CascadingSymbolStageWithSideExperienceEntryPoints.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "stage/SymbolSprite.h"
#include "stage/WinInfo.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kAnimateLineEvent = "BASESTAGE_ANIMATE_LINE";
constexpr const char* kPrepareToExitEvent = "BASESTAGE_PREPARE_TO_EXIT_MACHINE";

}  // namespace

// Covers an object destroyed without a preceding onExit(), so that no observer entry is left
// naming it.
ConstWildOnReelSideExperience::~ConstWildOnReelSideExperience() {
    NotificationCenter::getInstance()->removeAllObservers(this);
}

bool ConstWildOnReelSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    return tag == kTheme;
}

// Needs both the flag set at registration and a fresh cast of the stored target; a null target
// casts to null and answers no.
bool ConstWildOnReelSideExperience::isListenerOfCascadingMachineType() const {
    return m_bOnCascadingHost && dynamic_cast<CascadingSymbolStageWithSideExperienceEntryPoints*>(m_pTarget);
}

// On any other host the target is still stored, but no picture is built and no event is observed.
void ConstWildOnReelSideExperience::registerSideExperience(Ref* target, SEL_CallFunc selector) {
    storeTarget(target, selector);
    m_bOnCascadingHost = dynamic_cast<CascadingSymbolStageWithSideExperienceEntryPoints*>(target) != nullptr;
    if (m_bOnCascadingHost) registerOnCascadingMachine();
}

void ConstWildOnReelSideExperience::registerOnCascadingMachine() {
    BaseStage* stage = CascadingSymbolStageWithSideExperienceEntryPoints::Instance();
    if (!stage) return;
    if (!getParent()) stage->addChild(this, kZOrder);
    setAnchorPoint(Vec2(0.f, 0.f));
    setPosition(Vec2(0.f, 0.f));

    const Size window = Director::getInstance()->getWinSize();
    container = Node::create();
    container->setContentSize(window);
    container->setAnchorPoint(Vec2(0.f, 0.f));
    container->setPosition(Vec2(0.f, 0.f));
    addChild(container);
    // Picture 0 is the resting look. It sits at the window's centre, raised by 3% of its own
    // height: a picture 400 high is moved up by 12.
    tallWild = Sprite::create(Tools::imageNameByStageWithStage("Tall-wild_0", g_sCurrentTheme));
    if (tallWild) {
        tallWild->setPosition(
            Vec2(0.5f * window.width, 0.5f * window.height + 0.03f * tallWild->getContentSize().height));
        container->addChild(tallWild);
    }
    // Called for its side effect: the frames enter the frame cache now, so the first win need not
    // load them. The returned array is dropped.
    getAnimationForTallWild();

    NotificationCenter* centre = NotificationCenter::getInstance();
    // Spin end and collapse share one handler, so the reel is turned wild again for the symbols
    // that follow a collapse.
    centre->addObserver(this, callfuncO_selector(ConstWildOnReelSideExperience::replaceSymbolsOnReelToWild),
                        CascadingSymbolsStage::kProcessSpinEndEvent);
    centre->addObserver(this, callfuncO_selector(ConstWildOnReelSideExperience::replaceSymbolsOnReelToWild),
                        CascadingSymbolsStage::kCollapseEvent);
    centre->addObserver(this, callfuncO_selector(ConstWildOnReelSideExperience::animateTallWild), kAnimateLineEvent);
    centre->addObserver(this, callfuncO_selector(ConstWildOnReelSideExperience::onExitingMachine), kPrepareToExitEvent);
}

void ConstWildOnReelSideExperience::onExit() {
    SideExperience::onExit();
    NotificationCenter::getInstance()->removeAllObservers(this);
}

void ConstWildOnReelSideExperience::replaceSymbolsOnReelToWild(Ref*) {
    BaseStage* stage = BaseStage::Instance();
    if (!stage || !isListenerOfCascadingMachineType()) return;
    const std::vector<SymbolSprite*> coming = stage->getAllNextResultSymbolsArray();
    for (int row = 0; row < 3; ++row) {
        // The result is indexed row by row, five cells to a row. If kWildReel were 2, the cells
        // would be 2, 7 and 12. A short list or an empty cell is passed over.
        const size_t cell = static_cast<size_t>(row * 5 + kWildReel);
        if (cell < coming.size() && coming[cell]) changeSymbolToWild(coming[cell]);
    }
}

void ConstWildOnReelSideExperience::changeSymbolToWild(SymbolSprite* symbol) {
    if (!isListenerOfCascadingMachineType()) return;
    if (BaseStage* stage = BaseStage::Instance()) stage->changeSymbolToWild(this, symbol);
}

void ConstWildOnReelSideExperience::animateTallWild(Ref* object) {
    // A null or foreign object casts to null and is ignored. The match count must exceed the
    // reel's index, since n matches cover indexes 0 to n-1: index 2 would need at least 3.
    auto* win = dynamic_cast<WinInfo*>(object);
    // Only a line that reaches the wild reel.
    if (!win || win->getNMatchNum() <= kWildReel || !tallWild) return;
    // Several lines can be announced while the animation runs; the tag lets the first one finish
    // instead of stacking a second animation and sound on it.
    if (tallWild->getActionByTag(kAnimationTag)) return;
    Array* frames = getAnimationForTallWild();
    if (!frames || frames->count() == 0) return;
    Animation* animation = Tools::buildAnimationWithSpriteFrames(frames, kTallWildDuration);
    if (!animation) return;
    // Puts the resting picture back when the last frame has been shown.
    animation->setRestoreOriginalFrame(true);
    Animate* animate = Animate::create(animation);
    if (!animate) return;
    animate->setTag(kAnimationTag);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect("wild_animation.mp3", g_sCurrentTheme);
    tallWild->runAction(animate);
}

void ConstWildOnReelSideExperience::onExitingMachine(Ref*) {
    // The pointer is cleared because removal may free the sprite; animateTallWild() tests it, and
    // a repeated exit event returns here.
    if (!tallWild) return;
    tallWild->removeFromParentAndCleanup(true);
    tallWild = nullptr;
}

Array* ConstWildOnReelSideExperience::getAnimationForTallWild() {
    Array* frames = Array::create();
    // Another theme gets an empty array, not null, which the caller treats as nothing to play.
    if (g_sCurrentTheme != kTheme) return frames;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int i = 1; i <= kTallWildFrames; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%s_%d", "Tall-wild", i);
        // Each picture is loaded only if the cache lacks its name, such as "Tall-wild_1". One that
        // fails to load is left out, so the array may hold fewer than kTallWildFrames frames.
        if (!cache->findSpriteFrame(name)) {
            if (Sprite* picture = Sprite::create(Tools::imageNameByStage(name))) {
                if (SpriteFrame* frame = picture->displayFrame()) cache->addSpriteFrame(frame, name);
            }
        }
        if (SpriteFrame* frame = cache->findSpriteFrame(name)) frames->addObject(frame);
    }
    return frames;
}

// Ending goes through the scheduler even with no delay; a negative delay counts as 0.
void ConstWildOnReelSideExperience::endSideExperience(float delay) {
    scheduleOnce(schedule_selector(ConstWildOnReelSideExperience::endCurrentExperience), delay > 0.f ? delay : 0.f);
}
