/*
 * Runs a slot stage on which a middle reel that stops with one or two wilds turns completely wild
 * before the result is counted. On a spin the base lays the strips first, then unwanted wilds are
 * swapped out of them and the stage's own event is posted. On a stop, processStopSpin either hands
 * over to the base at once or starts the timed animations and holds the base back through
 * m_bExpandingWilds. The last timed action clears that flag and calls processStopSpin again, which
 * now finds full reels and lets the base evaluate them. Pictures are registered in the shared
 * frame cache at init, and the animations look them up there by name.
 */
#include "machines/reels/ExpandingWildsStage.h"

#include <functional>
#include <new>
#include <vector>

#include "actions/Actions.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "nodes/LayerColor.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "stage/OddsType.h"
#include "stage/PositionSetting.h"
#include "stage/StageScene.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "tools/ClippedFrame.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// A missing cell or one without symbol info gives -1, which matches no symbol type, so callers can
// compare the result without a null check of their own.
int typeOf(SymbolSprite* symbol) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    return info ? static_cast<int>(info->getNType()) : -1;
}

// The frame number put in place of the "%d" of a name. Machine image names are paths below the writable
// folder, so they are never used as a printf format.
std::string numbered(const std::string& pattern, int frame) {
    // Only the first "%d" is replaced: "bigwild_%d" with 3 gives "bigwild_3". A name without the
    // mark comes back unchanged.
    std::string name = pattern;
    const size_t at = name.find("%d");
    if (at != std::string::npos) name.replace(at, 2, std::to_string(frame));
    return name;
}

// The frame of the cache under that name, registered from its picture when the picture is there.
void registerFrame(const std::string& name, const std::string& path, const Vec2& extra) {
    TextureCache* textures = TextureCache::getInstance();
    // A machine whose download has not come has no frames; its animations are then left out.
    if (!textures->hasPicture(path)) return;
    Texture2D* texture = textures->addImage(path);
    if (!texture) return;
    const Size size = texture->getContentSize();
    // The small wild's frame reaches past its picture by the layout point (the extra part is transparent).
    SpriteFrame* frame =
        SpriteFrame::createWithTexture(texture, Rect(0.f, 0.f, size.width + extra.x, size.height + extra.y));
    if (frame) SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
}

// Frames are numbered from 1. A frame missing from the cache is skipped, so the array can be
// shorter than count or empty, and frameAnimation turns an empty one into no animation.
Array* cachedFrames(int count, const std::function<std::string(int)>& name) {
    Array* frames = Array::create();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int f = 1; f <= count; ++f) {
        if (SpriteFrame* frame = cache->spriteFrameByName(name(f))) frames->addObject(frame);
    }
    return frames;
}

// An animation of the frames at a delay each, or spread over `duration` when the delay is 0; nothing
// without frames.
Animation* frameAnimation(Array* frames, float delay, float duration) {
    if (!frames || frames->count() == 0) return nullptr;
    Animation* animation = delay > 0.f ? Animation::createWithSpriteFrames(frames, delay)
                                       : Tools::buildAnimationWithSpriteFrames(frames, duration);
    // The sprite keeps the last frame when the animation ends instead of jumping back to the
    // picture it had before.
    if (animation) animation->setRestoreOriginalFrame(false);
    return animation;
}

}  // namespace

Scene* ExpandingWildsStage::scene() {
    return sceneHoldingStage<ExpandingWildsStage>("ExpandingWildsStage");
}

ExpandingWildsStage* ExpandingWildsStage::create() {
    auto* stage = new (std::nothrow) ExpandingWildsStage();
    if (stage && stage->init()) {
        stage->autorelease();
        return stage;
    }
    delete stage;
    return nullptr;
}

ExpandingWildsStage::~ExpandingWildsStage() = default;

// The frames have to be in the cache before the first expansion, because the animation steps only
// look them up and never load a picture themselves.
bool ExpandingWildsStage::init() {
    if (!BaseStage::init()) return false;
    m_bExpandingWilds = false;
    m_nAmbientEffectId = 0;
    preloadAnimations();
    return true;
}

void ExpandingWildsStage::removeSceneCache() {
    BaseStage::removeSceneCache();
}

// An id of 0 means that no ambient sound is held, so the id is cleared here to keep a later stop
// from acting on an old one.
void ExpandingWildsStage::stageCleanup() {
    BaseStage::stageCleanup();
    if (m_nAmbientEffectId != 0) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->stopEffect(m_nAmbientEffectId);
        m_nAmbientEffectId = 0;
    }
}

bool ExpandingWildsStage::isScatterSoundPlaying() {
    return BaseStage::isScatterSoundPlaying();
}

// The new service is created before the old one is released, so a failed creation logs and leaves
// the service already in place untouched.
void ExpandingWildsStage::initSymbolRatesService() {
    SymbolRatesService* service = SymbolRatesService::createWithOddsType(ODDS_TYPE_EXPANDING_WILDS);
    if (!service) {
        SmartLogger::log("ExpandingWildsStage::initSymbolRatesService - no odds service for %s", m_sThemeTag.c_str());
        return;
    }
    if (m_pSymbolRatesService) m_pSymbolRatesService->release();
    m_pSymbolRatesService = service;
}

std::string ExpandingWildsStage::smallWildFrameName(int frame) {
    return numbered(Tools::imageNameByStage("smallwild_%d"), frame);
}

std::string ExpandingWildsStage::bigWildFrameName(int frame) {
    return numbered(Tools::imageNameByStage("bigwild_%d"), frame);
}

std::string ExpandingWildsStage::expansionFrameName(int frame) {
    return numbered("expandingwild_%d", frame);
}

// Small and big wild frames use the same string as cache name and picture path. The number of
// frames comes from the settings of the theme; a count of 0 registers nothing.
void ExpandingWildsStage::preloadAnimations() {
    const Vec2 extra = PositionSetting::returnPosition("smallWildAnimation");
    for (int f = 1; f <= AppSettings::getExpandingWildsSmallAnimationFrames(m_sThemeTag); ++f) {
        registerFrame(smallWildFrameName(f), smallWildFrameName(f), extra);
    }
    for (int f = 1; f <= AppSettings::getExpandingWildsBigAnimationFrames(m_sThemeTag); ++f) {
        registerFrame(bigWildFrameName(f), bigWildFrameName(f), Vec2::ZERO);
    }
    for (int f = 1; f <= AppSettings::getExpansionAnimationFrames(m_sThemeTag); ++f) {
        // The expansion is cached under its short name, "expandingwild_1" for the first frame,
        // while its picture is found by the machine's image path. Lookups must therefore use
        // expansionFrameName and not the path.
        registerFrame(expansionFrameName(f), Tools::imageNameByStage(expansionFrameName(f)), Vec2::ZERO);
    }
}

// ---- the spin ----------------------------------------------------------------------------------------------

void ExpandingWildsStage::stopAmbientEffect() {
    if (m_nAmbientEffectId == 0) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopLoopedEffect(static_cast<int>(m_nAmbientEffectId));
    m_nAmbientEffectId = 0;
}

void ExpandingWildsStage::processSpin() {
    // Cancels what is left of the last expansion. Its final action calls processStopSpin, which
    // would otherwise fire in the middle of the new spin.
    stopAllActions();
    // Last spin's smoke frames go with the cells they were laid over.
    while (Node* frame = getChildByTag(kClipFrameTag)) frame->removeFromParentAndCleanup(true);
    // The base must go first: the wild removal below edits the strips it lays and reads
    // m_bSpinFlag as it leaves it.
    BaseStage::processSpin();
    stopAmbientEffect();
    SoundHelper* sound = getSharedSoundHelper();
    // Without the flag there is no new spin: the strips stay as they are and the end event is not
    // posted.
    if (!m_bSpinFlag) {
        if (sound) sound->fadeOutMusic(this);
        return;
    }
    // The outer reels lose their wilds along the strip from cell 4 up, so none scroll past either.
    // The middle reels keep theirs unless a special symbol lies in the result, and then lose only
    // those of the result rows.
    removeWildsFromColumn(0, false);
    for (int reel = 1; reel <= 3; ++reel) removeWildsFromSpecialColumn(reel);
    removeWildsFromColumn(4, false);
    if (sound) {
        if (isNeedToPlayBackgroundMusicFromStart() && !isScatterSoundPlaying()) {
            sound->playBackgroundMusic(m_sThemeTag);
            // The track is started and paused straight away, so that the resume below is the one
            // call that makes music heard, whether the track is new or was already loaded.
            sound->pauseBackgroundMusic();
        }
        sound->resumeBackgroundMusic(this);
    }
    // Posted last, since listeners may read the strips and the swaps above still change the
    // result.
    NotificationCenter::getInstance()->postNotification(kSpinEndEvent);
}

bool ExpandingWildsStage::isNeedToPlayBackgroundMusicFromStart() {
    SoundHelper* sound = getSharedSoundHelper();
    return sound && !sound->isCurrentBackgroundMusicForTheme(m_sThemeTag);
}

void ExpandingWildsStage::removeWildsFromColumn(int reel, bool resultOnly) {
    SymbolSprite** cells = getSymbolsForReel(reel);
    if (!cells) return;
    // With n = 20 the walk covers cells 16 to 18 for resultOnly and 4 to 18 otherwise; cells 0 to
    // 3 are not touched in that case.
    const int n = getReelLength(reel);
    // The top cell n - 1 stays: it is the spare above the window.
    for (int i = resultOnly ? n - 4 : 4; i <= n - 2; ++i) {
        // A strip shorter than four cells gives a negative start with resultOnly, for example -1
        // for n = 3; those positions are skipped.
        if (i < 0 || typeOf(cells[i]) != kWildType) continue;
        // Each wild gets its own draw, so neighbouring wilds can become different symbols. A
        // negative draw ends the whole column, leaving the remaining wilds in place.
        const int entry = drawNormalSymbol();
        if (entry < 0) {
            SmartLogger::log("ExpandingWildsStage::removeWildsFromColumn - no normal symbol in the table");
            return;
        }
        changeSymbol(cells[i], entry);
    }
}

// Keeps wilds and special symbols from sharing a result on a middle reel, the combination that
// reelTriggers also refuses.
void ExpandingWildsStage::removeWildsFromSpecialColumn(int reel) {
    if (specialSymbolsInColumnBeforeSpin(reel) > 0) removeWildsFromColumn(reel, true);
}

int ExpandingWildsStage::symbolInColumnBeforeSpin(int reel, int type) {
    SymbolSprite** cells = getSymbolsForReel(reel);
    if (!cells) return 0;
    const int n = getReelLength(reel);
    int count = 0;
    // Counts in the three result rows of a strip still being laid, so it is meaningful only
    // between the base's processSpin and the stop. After the stop the result sits in rows 0 to 2.
    for (int i = n - 4; i <= n - 2; ++i) {
        if (i >= 0 && typeOf(cells[i]) == type) ++count;
    }
    return count;
}

int ExpandingWildsStage::specialSymbolsInColumnBeforeSpin(int reel) {
    return symbolInColumnBeforeSpin(reel, 12) + symbolInColumnBeforeSpin(reel, 13) +
           symbolInColumnBeforeSpin(reel, 14) + symbolInColumnBeforeSpin(reel, 11);
}

int ExpandingWildsStage::getNumberOfRowsForColumn(int reel) {
    return getReelLength(reel);
}

SymbolSprite* ExpandingWildsStage::getSymbolAtRow(int row, int reel) {
    // The row is checked against the size of the array and not against the current strip length,
    // so a caller walking a strip has to stop at getReelLength itself.
    if (reel < 0 || reel >= kReelCount || row < 0 || row >= kMaxReelLength) return nullptr;
    return m_pReelSymbols[reel][row];
}

void ExpandingWildsStage::animateAllWinningLinesOnWin() {
    BaseStage::animateAllWinningLinesOnWin();
}

// ---- the stop and the expansion ---------------------------------------------------------------------------

bool ExpandingWildsStage::reelTriggers(int reel) {
    // Three wilds are excluded on purpose: an expanded reel holds exactly three, and if it
    // triggered again the stop would start expansions without end.
    const int wilds = wildsInColumn(reel);
    return (wilds == 1 || wilds == 2) && specialSymbolsInColumn(reel) == 0;
}

void ExpandingWildsStage::processExpandingWilds() {
    for (int reel = 1; reel <= 3; ++reel) {
        if (reelTriggers(reel)) {
            // One triggering reel is enough, because dispExpandingWilds goes over the three middle
            // reels itself. Returning here keeps a second reel from starting the whole sequence
            // again.
            dispExpandingWilds();
            return;
        }
    }
}

void ExpandingWildsStage::processStopSpin() {
    NotificationCenter::getInstance()->postNotification(kStopSpinStartEvent);
    // A held stop has already posted its event but goes no further: no expansion starts and the
    // base is not called.
    if (m_nDelayStopSpinCount > 0) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
    // A reel already full of wilds does not trigger: the pass after an expansion goes on to the base.
    processExpandingWilds();
    // While an expansion runs the base must not evaluate, or it would pay the reels as they
    // stopped. The flag is set synchronously inside processExpandingWilds, so this test already
    // sees it.
    if (!m_bExpandingWilds) BaseStage::processStopSpin();
}

void ExpandingWildsStage::dispExpandingWilds() {
    m_bExpandingWilds = true;
    for (int reel = 1; reel <= 3; ++reel) {
        const int wilds = wildsInColumn(reel);
        // Wider than the trigger: once some reel has triggered, a reel that stopped with three
        // wilds of its own is animated along with it.
        if (wilds >= 1 && wilds <= 3 && specialSymbolsInColumn(reel) == 0) expandWildsOnColumn(reel);
    }
    auto effect = [this](const char* name) { return TZFuncHelper::create([this, name] { playStageEffect(name); }); };
    auto done = TZFuncHelper::create([this] { removeExpandingWilds(); });
    if (isJapan()) {
        // The waits add up to 2.78 seconds. The slowest reel, 3, swaps its symbols at 0.3 + 0.7 +
        // 1.0 = 2.0 and plays its sword at 2.75, so both come before the evaluation.
        runAction(Sequence::create(DelayTime::create(0.3f), DelayTime::create(0.7f), DelayTime::create(1.3f),
                                   DelayTime::create(0.48f), done, nullptr));
        return;
    }
    // The sounds start at 0, 0.7, 1.0 and 1.9 seconds. They run beside the sequence below, which
    // alone decides when the result is evaluated.
    runAction(Sequence::create(effect("smallWildEffect.mp3"), DelayTime::create(0.7f),
                               effect("expandingWildEffect.mp3"), DelayTime::create(0.3f), effect("tallWildEffect.mp3"),
                               DelayTime::create(0.9f), effect("ambientEffect.mp3"), nullptr));
    // Adds up to 3.13 seconds. The symbols are swapped at 0.7 + 1.0 = 1.7, so this total must stay
    // above that, or the second pass would find the reel unexpanded and trigger again.
    runAction(Sequence::create(DelayTime::create(0.3f), DelayTime::create(0.18f), DelayTime::create(1.3f),
                               DelayTime::create(1.35f), done, nullptr));
}

void ExpandingWildsStage::expandWildsOnColumn(int reel) {
    SymbolSprite* bottom = getSymbolAtRow(0, reel);
    Sprite* bottomPicture = bottom ? bottom->getM_sprite() : nullptr;
    const Size cellSize = bottomPicture ? bottomPicture->getContentSize() : Size();
    const float boardHeight = m_pBoardSprite ? m_pBoardSprite->getContentSize().height : 0.f;
    ClippedFrame* frame = ClippedFrame::createWithClippedRegion(Rect(0.f, 0.f, cellSize.width, boardHeight));
    if (frame) {
        // The frame is as wide as one cell and as high as the board, placed by the bottom cell's
        // picture, so smoke and flash stay within their own reel.
        frame->setPosition(Vec2((bottomPicture ? bottomPicture->getPositionX() : 0.f) - cellSize.width / 2.f,
                                boardHeight / 2.f - cellSize.height / 2.f - 42.f));
        addChild(frame, 3, kClipFrameTag);
    }
    // Staggers the reels on "japan": reel 1 starts after 0.1 seconds, reel 3 after 0.3. The other
    // machines start all reels together and do not use it.
    const float u = static_cast<float>(reel) * 0.1f;
    for (int row = 0; row < 3; ++row) {
        SymbolSprite* cell = getSymbolAtRow(row, reel);
        if (typeOf(cell) != kWildType) continue;
        if (!isJapan()) {
            // Once per wild cell: with two wilds the second run repeats the first at the same place.
            runAction(Sequence::create(TZFuncHelper::create([this, cell] { animateWildSymbol(cell); }),
                                       DelayTime::create(0.7f),
                                       TZFuncHelper::create([this, reel] { aminationExpansion(reel); }),
                                       DelayTime::create(1.f), TZFuncHelper::create([this, reel] {
                                           changeSymbolsToExpandedWild(reel);
                                           animateFinalTallSymbol(reel);
                                       }),
                                       nullptr));
            continue;
        }
        Sprite* picture = cell->getM_sprite();
        if (frame && picture) {
            if (ParticleSystemQuad* smoke = Tools::emitterForName("samurai_smoke_japan")) {
                // The smoke is a child of the clipping frame while the cell's picture has another
                // parent, so the position goes through world space.
                Vec2 at = frame->convertToNodeSpace(
                    picture->getParent() ? picture->getParent()->convertToWorldSpace(picture->getPosition())
                                         : picture->getPosition());
                at.x += Tools::getLeftMargin();
                smoke->setPosition(at);
                // The emitter is kept quiet until its turn; the sequence below starts it at u +
                // 0.7 and removes it half a second later.
                smoke->stopSystem();
                smoke->setStartSize(smoke->getStartSize() * 2.f);
                frame->addChild(smoke, 3);
                smoke->runAction(Sequence::create(
                    DelayTime::create(u), DelayTime::create(0.7f), TZFuncHelper::create([this] {
                        playStageEffect("ninja_bomb_drop_sound_japan.mp3");
                        playStageEffect("ninja_smoke_sound_japan.mp3");
                    }),
                    TZFuncHelper::create([this, smoke] { startBackgroundEmitter(this, smoke); }),
                    DelayTime::create(0.5f),
                    TZFuncHelper::create([this, smoke] { removeBackgroundEmitter(this, smoke); }), nullptr));
            }
            if (LayerColor* flash = LayerColor::create(Color4B(180, 180, 180, 0), frame->getContentSize().width,
                                                       frame->getContentSize().height)) {
                flash->setAnchorPoint(Vec2::ZERO);
                flash->setPosition(Vec2::ZERO);
                frame->addChild(flash);
                // The flash reaches full opacity at u + 0.7 + 0.5 + 0.5 = u + 1.7, the moment the
                // cells are swapped below, so the change happens behind it. Changing one of these
                // times means changing the other.
                flash->runAction(Sequence::create(DelayTime::create(u + 0.7f + 0.5f), FadeTo::create(0.5f, 255),
                                                  FadeTo::create(0.3f, 0), nullptr));
            }
        }
        runAction(Sequence::create(DelayTime::create(u),
                                   TZFuncHelper::create([this, cell] { animateWildSymbol(cell); }), nullptr));
    }
    if (isJapan()) {
        // Runs once per reel and not once per wild cell, unlike the sequence in the loop.
        runAction(Sequence::create(
            DelayTime::create(u), DelayTime::create(0.7f), DelayTime::create(1.f), TZFuncHelper::create([this, reel] {
                changeSymbolsToExpandedWild(reel);
                animateFinalTallSymbol(reel);
            }),
            DelayTime::create(0.75f), TZFuncHelper::create([this] { playStageEffect("ninja_sword_sound_japan.mp3"); }),
            nullptr));
    }
}

void ExpandingWildsStage::animateWildSymbol(SymbolSprite* cell) {
    Sprite* picture = cell ? cell->getM_sprite() : nullptr;
    if (!picture) return;
    const int count = AppSettings::getExpandingWildsSmallAnimationFrames(m_sThemeTag);
    Array* frames = cachedFrames(count, [this](int f) { return smallWildFrameName(f); });
    // On "japan" each frame lasts 0.02 seconds, so the length depends on the frame count.
    // Elsewhere the frames are spread over 0.7 seconds, the wait before the expansion starts.
    Animation* animation = isJapan() ? frameAnimation(frames, 0.02f, 0.f) : frameAnimation(frames, 0.f, 0.7f);
    if (animation) picture->runAction(Animate::create(animation));
}

// The expansion sprite hangs on the middle cell's picture and is drawn at its depth. The top row's
// picture is moved one step back so that it does not cover the sprite.
void ExpandingWildsStage::reorderSymbolsOnColumnBeforeExpansion(int reel) {
    SymbolSprite* top = getSymbolAtRow(2, reel);
    Sprite* picture = top ? top->getM_sprite() : nullptr;
    if (picture && picture->getParent()) picture->getParent()->reorderChild(picture, picture->getZOrder() - 1);
}

Sprite* ExpandingWildsStage::addWildAnimationSprite(int reel, const std::string& firstFrame, float offsetX) {
    SymbolSprite* middle = getSymbolAtRow(1, reel);
    Sprite* holder = middle ? middle->getM_sprite() : nullptr;
    if (!holder) return nullptr;
    Sprite* sprite = nullptr;
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(firstFrame)) {
        sprite = Sprite::createWithSpriteFrame(frame);
    }
    // Without the first frame an empty sprite stands in, so the steps that follow work the same
    // for a machine whose art is not there. Null comes back only when the middle cell has no
    // picture or no sprite can be made.
    if (!sprite) sprite = Sprite::create();
    if (!sprite) return nullptr;
    sprite->setPosition(PositionSetting::returnPosition("bigWildAnimation") + Vec2(offsetX, 72.f));
    holder->addChild(sprite);
    middle->setHasAnimation(false);
    return sprite;
}

void ExpandingWildsStage::aminationExpansion(int reel) {
    reorderSymbolsOnColumnBeforeExpansion(reel);
    Sprite* sprite = addWildAnimationSprite(reel, expansionFrameName(1), 74.f);
    if (!sprite) return;
    const int count = AppSettings::getExpansionAnimationFrames(m_sThemeTag);
    Array* frames = cachedFrames(count, [this](int f) { return expansionFrameName(f); });
    // One second, matching the wait in expandWildsOnColumn before the cells are swapped.
    if (Animation* animation = frameAnimation(frames, 0.f, 1.f)) sprite->runAction(Animate::create(animation));
}

// Makes all three result rows wild in the data as well as on screen. The evaluation counts these
// cells, and the full reel is also what stops the next pass from expanding again.
void ExpandingWildsStage::changeSymbolsToExpandedWild(int reel) {
    SymbolInfo* wild = getSymbolInfoAt(kWildType);
    for (int row = 0; row < 3; ++row) {
        SymbolSprite* cell = getSymbolAtRow(row, reel);
        if (!cell) continue;
        if (wild) cell->setSymbolInfo(wild);
        changeSymbol(cell, kWildType);
        // The single pictures are made transparent rather than invisible, because the tall wild is
        // a child of the middle one and an invisible parent would hide it too.
        if (Sprite* picture = cell->getM_sprite()) picture->setOpacity(0);
    }
}

void ExpandingWildsStage::animateFinalTallSymbol(int reel) {
    Sprite* sprite = addWildAnimationSprite(reel, bigWildFrameName(1), isJapan() ? 44.f : 74.f);
    if (!sprite) return;
    const int count = AppSettings::getExpandingWildsBigAnimationFrames(m_sThemeTag);
    Array* frames = cachedFrames(count, [this](int f) { return bigWildFrameName(f); });
    if (isJapan()) {
        if (Animation* animation = frameAnimation(frames, 0.03f, 0.f)) sprite->runAction(Animate::create(animation));
    } else if (Animation* animation = frameAnimation(frames, 0.f, 1.f)) {
        // The tall wild loops while the result is shown; on "japan" it plays once and rests on its
        // last frame.
        sprite->runAction(RepeatForever::create(Animate::create(animation)));
    }
}

void ExpandingWildsStage::removeExpandingWilds() {
    // The flag has to be cleared before the call, since processStopSpin leaves the base out while
    // it is set.
    m_bExpandingWilds = false;
    processStopSpin();
}

// ---- sounds and the bonus chooser -------------------------------------------------------------------------

void ExpandingWildsStage::playStageEffect(const std::string& name) {
    SoundHelper* sound = getSharedSoundHelper();
    if (!sound) return;
    const unsigned int id = sound->playStageEffect(name, m_sThemeTag);
    // Only the ambient sound is stopped by this stage later on, so it is the one effect whose id
    // is kept.
    if (name == "ambientEffect.mp3") m_nAmbientEffectId = id;
}

void ExpandingWildsStage::dispBonusBoxedLayer() {
    // The ambient sound is ended before the base opens its layer, so that it does not play on
    // underneath.
    stopAmbientEffect();
    BaseStage::dispBonusBoxedLayer();
}
