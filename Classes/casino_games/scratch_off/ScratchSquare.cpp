/*
 * Builds one square of a card, a symbol picture under a cover drawn into a render texture, and
 * plays the reveal that uncovers it. A touch inside the cover, or a direct call, starts a short
 * delay, after which runAnimationFlashOnSprite hides the cover, plays the frames over the symbol
 * and posts the event that the reveal began. pumpAndFadeoutSymbol pulses the symbol and, for a
 * counted pulse, posts a second event at its end. The enabled flag goes with the registration for
 * touches, so removeSceneCache has to run before a square is let go.
 */
#include "casino_games/scratch_off/ScratchSquare.h"

#include <cstdio>
#include <new>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Touch.h"
#include "base/TouchDispatcher.h"
#include "casino_games/scratch_off/ScratchOffAwardCardLayer.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "renderer/RenderTexture.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "tools/RandomSource.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

// One map for all squares, with a zero entry for each symbol, keyed by the bare picture name
// without a path.
std::map<std::string, int32_t> ScratchSquare::numberOfSquaresScratched_ = {
    {"scratch_off_card_symbol_7", 0},      {"scratch_off_card_symbol_cards", 0},
    {"scratch_off_card_symbol_cherry", 0}, {"scratch_off_card_symbol_clover", 0},
    {"scratch_off_card_symbol_coin", 0},   {"scratch_off_card_symbol_crown", 0},
    {"scratch_off_card_symbol_drink", 0},  {"scratch_off_card_symbol_heart", 0},
    {"scratch_off_card_symbol_grapes", 0}, {"scratch_off_card_symbol_horse_shoe", 0},
};

namespace {

constexpr const char* kFeature = "scratch_off_card";
// What a square stands as when its cover picture is missing: the package's squares are about this size.
constexpr float kFallbackSide = 100.f;
constexpr float kPulseEaseRate = 2.f;

// The result is both the name of the picture and the key of its frame in the cache. A name longer
// than 63 characters would be cut.
std::string revealFrameName(int variant, int frame) {
    char name[64];
    std::snprintf(name, sizeof name, ScratchSquare::kRevealFrameFormat, variant, frame);
    return name;
}

TouchDispatcher* dispatcher() {
    return Director::getInstance()->getTouchDispatcher();
}

}  // namespace

// Covers variants 1 and 2, the two that a scratch can draw. Frame 0 is the still picture a reveal
// starts from and frames 1 to kRevealFrames are its animation, hence the loop that includes both
// ends.
std::vector<std::string> ScratchSquare::revealPictures() {
    std::vector<std::string> names;
    for (int variant = 1; variant <= 2; ++variant) {
        for (int n = 0; n <= kRevealFrames; ++n)
            names.push_back(Tools::imageNameByFeatureTag(revealFrameName(variant, n), kFeature));
    }
    return names;
}

ScratchSquare* ScratchSquare::createScratchableSquareWithSymbol(const std::string& symbolPath,
                                                                const std::string& coverPath, const Vec2& position) {
    // A failed allocation or a failed init both end in null. A finished square is autoreleased, so
    // a caller that keeps it has to retain it.
    ScratchSquare* square = new (std::nothrow) ScratchSquare();
    if (square && square->initWithSymbol(symbolPath, coverPath, position)) {
        square->autorelease();
        return square;
    }
    delete square;
    return nullptr;
}

bool ScratchSquare::initWithSymbol(const std::string& symbol, const std::string& coverPath, const Vec2& position) {
    if (!Layer::init()) return false;
    scratched = false;
    symbolPath = symbol;
    squarePosition = position;

    symbolSprite = Sprite::create(symbolPath);
    if (!symbolSprite) {
        SmartLogger::log("ScratchSquare - symbol picture %s missing", symbolPath.c_str());
        symbolSprite = Sprite::create();
        // Given a size, so that the reveal, which is centred by the size of the symbol, still
        // lands in the middle.
        symbolSprite->setContentSize(Size(kFallbackSide, kFallbackSide));
    }
    symbolSprite->setPosition(position);
    addChild(symbolSprite, 0);

    Sprite* cover = Sprite::create(coverPath);
    if (!cover) SmartLogger::log("ScratchSquare - cover picture %s missing", coverPath.c_str());
    const Size coverSize = cover ? cover->getContentSize() : Size(kFallbackSide, kFallbackSide);
    coverTexture = RenderTexture::create(static_cast<int>(coverSize.width), static_cast<int>(coverSize.height));
    if (!coverTexture) {
        // A cover picture under a point wide: the square stands at the fallback size.
        SmartLogger::log("ScratchSquare - cover %s has no size", coverPath.c_str());
        coverTexture = RenderTexture::create(static_cast<int>(kFallbackSide), static_cast<int>(kFallbackSide));
        if (!coverTexture) return false;
    }
    coverTexture->setPosition(position);
    addChild(coverTexture, 1);
    // Draws the cover once into the texture, centred on it: 100 by 100 with an anchor of 0.5 puts
    // it at (50, 50). Without a cover picture the texture stays empty but still marks the area
    // that can be touched.
    if (cover) {
        const Sprite* shown = coverTexture->getSprite();
        const Size inside = shown->getContentSize();
        const Vec2 anchor = shown->getAnchorPoint();
        coverTexture->begin();
        cover->setPosition(Vec2(inside.width * anchor.x, inside.height * anchor.y));
        cover->visit();
        coverTexture->end();
    }

    enabled = true;
    registerTouch();
    return true;
}

void ScratchSquare::registerTouch() {
    // The check is needed because init, onEnter and setEnable all come here. The false leaves
    // touches unswallowed, so other delegates receive them too.
    if (!dispatcher()->isDelegateRegistered(this)) dispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}

void ScratchSquare::setEnable(bool enable) {
    if (enable == enabled) return;
    enabled = enable;
    if (enable) {
        registerTouch();
    } else {
        dispatcher()->removeDelegate(this);
    }
}

void ScratchSquare::onEnter() {
    Layer::onEnter();
    // Restores a registration that was lost while the square was off the stage; a disabled square
    // stays out.
    if (enabled) registerTouch();
}

// The card is two levels up, behind the board. On an award card only one choice is allowed: once a
// square there is scratched, the untouched ones refuse. On any other card the cast gives null and
// nothing is refused.
bool ScratchSquare::isRefusedByAwardCard() const {
    const Node* board = getParent();
    const auto* card = dynamic_cast<const ScratchOffAwardCardLayer*>(board ? board->getParent() : nullptr);
    return card && !scratched && card->isAnySquareScratched();
}

bool ScratchSquare::scratchByTouch(Touch* touch) {
    if (!enabled || !coverTexture || !touch) return false;
    const Sprite* cover = coverTexture->getSprite();
    // Taken into the cover's own space, so the test below holds while the card is moved or scaled.
    // The edges count as inside.
    const Vec2 at = cover->convertToNodeSpace(Director::getInstance()->convertToGL(touch->getLocationInView()));
    const Size size = cover->getContentSize();
    if (at.x < 0.f || at.y < 0.f || at.x > size.width || at.y > size.height) return false;
    if (isRefusedByAwardCard()) return false;
    // Set at once and not only when the delayed reveal begins, so the square counts as chosen
    // during the delay.
    scratched = true;
    startAutoScratchAnimationWithDuration(kTouchRevealDuration);
    return true;
}

bool ScratchSquare::ccTouchBegan(Touch* touch, Event*) {
    // Returning true claims the touch; a targeted delegate gets the later moves only of a touch it
    // has claimed.
    return scratchByTouch(touch);
}

void ScratchSquare::ccTouchMoved(Touch* touch, Event*) {
    scratchByTouch(touch);
}

void ScratchSquare::ccTouchEnded(Touch*, Event*) {}

void ScratchSquare::ccTouchCancelled(Touch*, Event*) {}

void ScratchSquare::startAutoScratchAnimationWithDuration(float duration) {
    if (!symbolSprite) return;
    // The lowest bit picks the variant: an even number gives 1, an odd one 2.
    const int variant = 1 + static_cast<int>(RandomSource::next() & 1u);
    symbolSprite->runAction(
        Sequence::create(DelayTime::create(kRevealDelay), TZFuncHelper::create([this, variant, duration] {
                             runAnimationFlashOnSprite(symbolSprite, variant, duration);
                         })));
}

void ScratchSquare::runAnimationFlashOnSprite(Node* target, int variant, float duration) {
    if (!target) return;
    // A variant outside 1 to 3 falls back to 1, so 0 and 4 both play the first.
    if (variant < 1 || variant > 3) variant = 1;
    const Size targetSize = target->getContentSize();
    Sprite* reveal = Sprite::create(Tools::imageNameByFeatureTag(revealFrameName(variant, 0), kFeature));
    if (!reveal) {
        SmartLogger::log("ScratchSquare - reveal picture %s missing", revealFrameName(variant, 0).c_str());
        reveal = Sprite::create();
    }
    reveal->setPosition(Vec2(targetSize.width / 2.f, targetSize.height / 2.f));
    // A child of the symbol, so the reveal scales with it when it pulses.
    target->addChild(reveal);
    if (coverTexture) coverTexture->setVisible(false);

    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    Array* frames = Array::create();
    for (int n = 1; n <= kRevealFrames; ++n) {
        const std::string name = revealFrameName(variant, n);
        Sprite* picture = Sprite::create(Tools::imageNameByFeatureTag(name, kFeature));
        SpriteFrame* frame = picture ? picture->displayFrame() : nullptr;
        if (!frame) {
            SmartLogger::log("ScratchSquare - reveal picture %s missing", name.c_str());
            // A missing frame only shortens the animation; the others are still played.
            continue;
        }
        cache->addSpriteFrame(frame, name);
        frames->addObject(frame);
    }
    Animation* animation = frames->count() > 0 ? Tools::buildAnimationWithSpriteFrames(frames, duration) : nullptr;
    // Keeps the last frame on show after the animation, where restoring would bring back frame 0.
    if (animation) animation->setRestoreOriginalFrame(false);

    // Ends a reveal still waiting to begin and a pulse: this reveal is the square's picture now.
    target->stopAllActions();
    FiniteTimeAction* began = TZFuncHelper::create([this] {
        scratched = true;
        // An observer may take the card down: the square sees its own step through.
        RefPtr<Ref> keep(this);
        NotificationCenter::getInstance()->postNotification(kRevealBeganEvent);
    });
    if (animation) {
        reveal->runAction(Sequence::create(began, Animate::create(animation)));
    } else {
        // Even without frames the event is posted, so whoever waits for the reveal still hears of
        // it.
        reveal->runAction(began);
    }
}

bool ScratchSquare::isPulsing() const {
    return symbolSprite && symbolSprite->getActionByTag(kPulseActionTag) != nullptr;
}

// Fades the cover and pulses the symbol up to kPulseScale and back. With 3 it pulses three times
// and then posts the finished event; with 0 or less it pulses without end and posts none.
void ScratchSquare::pumpAndFadeoutSymbol(int times) {
    if (!symbolSprite) return;
    auto pulse = [] {
        return Sequence::create(EaseInOut::create(ScaleTo::create(kPulseDuration / 2.f, kPulseScale), kPulseEaseRate),
                                EaseInOut::create(ScaleTo::create(kPulseDuration / 2.f, 1.f), kPulseEaseRate));
    };
    if (coverTexture) coverTexture->getSprite()->runAction(FadeTo::create(kCoverFadeDuration, 0));
    // Stops an earlier pulse by its tag alone, so a reveal still waiting on the same sprite is
    // left to run.
    symbolSprite->stopActionByTag(kPulseActionTag);
    Action* action = nullptr;
    if (times >= 1) {
        finishedPulsing = false;
        action =
            Sequence::create(Repeat::create(pulse(), static_cast<unsigned int>(times)), TZFuncHelper::create([this] {
                                 finishedPulsing = true;
                                 RefPtr<Ref> keep(this);
                                 NotificationCenter::getInstance()->postNotification(kFinishedPulsingEvent);
                             }));
    } else {
        action = RepeatForever::create(pulse());
    }
    action->setTag(kPulseActionTag);
    symbolSprite->runAction(action);
}

// Ends the touches first and lowers the flag, so that onEnter does not register the square again.
// The null pointers make later calls to scratch, reveal or pulse return early or skip the cover.
void ScratchSquare::removeSceneCache() {
    if (enabled) {
        dispatcher()->removeDelegate(this);
        enabled = false;
    }
    if (symbolSprite) symbolSprite->removeFromParentAndCleanup(true);
    if (coverTexture) coverTexture->removeFromParentAndCleanup(true);
    symbolSprite = nullptr;
    coverTexture = nullptr;
}

// Takes over the one reference the caller holds on each square. That reference keeps a square
// alive through its removal from the parent and is given up last; the list is then emptied, as its
// pointers may no longer be used.
void ScratchSquare::tearDownCard(std::vector<ScratchSquare*>& squares, Node* board) {
    for (ScratchSquare* square : squares) {
        square->removeSceneCache();
        square->removeFromParentAndCleanup(true);
        square->release();
    }
    squares.clear();
    if (board) board->removeFromParentAndCleanup(true);
}
