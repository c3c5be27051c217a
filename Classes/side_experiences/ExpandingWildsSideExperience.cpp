/*
 * Spreads a landed wild over its whole reel: the three cells become wild and one tall picture
 * covers them. Registration joins the host stage and listens for the built spin, so the coming
 * grid can be adjusted before the reels stop. At the stop, shouldFireNow scans the result grid,
 * and fireExperience scans it again, marks the reels in m_bColumns, starts the animations and sets
 * a timer for the end. The animations and the host's callback run on separate delays of this
 * layer, and m_bFiring limits the callback to one per fire. Frames are cached per theme but under
 * names the themes share.
 */
#include "side_experiences/ExpandingWildsSideExperience.h"

#include <algorithm>
#include <new>
#include <set>

#include "actions/Actions.h"
#include "base/NotificationCenter.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "machines/reels/BarStage.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kOwner = "ExpandingWildsSideExperience";
constexpr const char* kTransition = "transition";
constexpr const char* kActivation = "wild_activation";
constexpr const char* kColumnParticles = "transitions_particles_column";

// Gives -1 for a null symbol or one without info, so callers can compare types without checking
// for null first.
int typeOf(SymbolSprite* symbol) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    return info ? static_cast<int>(info->getNType()) : -1;
}

// The themes that go straight to the morph, with no activation shine before it. They also fire
// outside free spins and lose wilds on the outer reels.
bool isShortTheme(const std::string& theme) {
    return theme == "latino" || theme == "christmas2016";
}

// "transition" and 0 give "transition_0". The same name serves as the picture's file name and as
// the frame cache key, so a change here affects both.
std::string frameName(const std::string& name, int frame) {
    return name + "_" + std::to_string(frame);
}

// A node's position is relative to its parent, so the parent does the conversion. Without a parent
// the position is returned as it stands, and a null node gives zero.
Vec2 worldPositionOf(Node* node) {
    Node* parent = node ? node->getParent() : nullptr;
    return parent ? parent->convertToWorldSpace(node->getPosition()) : (node ? node->getPosition() : Vec2::ZERO);
}

}  // namespace

// ---- themes and lifecycle -----------------------------------------------------------------------------------

ExpandingWildsSideExperience* ExpandingWildsSideExperience::create() {
    return qx::createWith(new (std::nothrow) ExpandingWildsSideExperience());
}

ExpandingWildsSideExperience::~ExpandingWildsSideExperience() {
    // Matters when the object dies while still registered; unregisterSideExperience clears the
    // flag, so after it nothing is left to remove.
    if (m_bObserving) NotificationCenter::getInstance()->removeAllObservers(this);
}

bool ExpandingWildsSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    static const std::set<std::string> kThemes = {"latino", "mad_scatter", "christmas2016"};
    return kThemes.count(tag) > 0;
}

std::vector<int> ExpandingWildsSideExperience::getTriggeringSymbolsTypeForStage(const std::string& theme) {
    // The same theme list decides both questions, so on any other theme getAffectedSymbols has no
    // type to look for and finds nothing.
    if (doesSideExperienceAppearsOnTheme(theme)) return {kWildType};
    return {};
}

// Frames are numbered from 0, so 29 means "transition_0" to "transition_28". The 0 for an unknown
// theme makes getFrameAnimation look up no frame and return null.
int ExpandingWildsSideExperience::transitionFrameCount(const std::string& theme) {
    if (theme == "latino") return 29;
    if (theme == "christmas2016") return 33;
    if (theme == "mad_scatter") return 37;
    return 0;
}

bool ExpandingWildsSideExperience::init() {
    if (!SideExperience::init()) return false;
    m_pTarget = nullptr;
    m_pSelector = nullptr;
    clearColumns();
    return true;
}

void ExpandingWildsSideExperience::clearColumns() {
    std::fill(std::begin(m_bColumns), std::end(m_bColumns), false);
}

void ExpandingWildsSideExperience::registerSideExperience(Ref* target, SEL_CallFunc selector) {
    storeTarget(target, selector);
    // The theme is taken once, here, and kept for every later picture, sound and rule. It has to
    // be set before preloadAnimation, which builds its file names from it.
    m_sTheme = g_sCurrentTheme;
    m_bFiring = false;
    if (BaseStageWithSideExperienceEntryPoints* stage = host()) {
        // Registering again while already in a tree must not add the layer a second time.
        if (!getParent()) stage->addChild(this, kZOrder);
        preloadAnimation();
        clearColumns();
    } else {
        stayOnHost();
    }
    // One observer however often registration is repeated; a second one would run onProcessSpinEnd
    // twice for each spin.
    if (!m_bObserving) {
        NotificationCenter::getInstance()->addObserver(
            this, callfuncO_selector(ExpandingWildsSideExperience::onProcessSpinEnd), kSpinBuiltEvent);
        m_bObserving = true;
    }
}

void ExpandingWildsSideExperience::unregisterSideExperience() {
    if (m_bObserving) {
        NotificationCenter::getInstance()->removeAllObservers(this);
        m_bObserving = false;
    }
    // Cancels the pending end, morph and wild change, whose callbacks all use this object. With
    // m_bFiring cleared as well, an interrupted fire does not call the target back.
    stopAllActions();
    m_bFiring = false;
    // The stage may hold the last reference: this goes last.
    detachFromHost();
}

void ExpandingWildsSideExperience::endCurrentExperience() {
    if (!m_bFiring) return;
    // Cleared before the callback, so that a new fire started from inside notifyTarget keeps its
    // own flag.
    m_bFiring = false;
    notifyTarget();
}

void ExpandingWildsSideExperience::endAfter(float delay) {
    // The tag keeps at most one end pending: a later call replaces the earlier delay instead of
    // adding a second end. A negative delay counts as 0, and even then the end arrives through an
    // action, not from within the caller.
    stopActionByTag(kEndActionTag);
    Action* end = Sequence::create(DelayTime::create(std::max(0.f, delay)),
                                   TZFuncHelper::create([this] { endCurrentExperience(); }), nullptr);
    end->setTag(kEndActionTag);
    runAction(end);
}

void ExpandingWildsSideExperience::playSound(const char* name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, m_sTheme);
}

// ---- the spin ---------------------------------------------------------------------------------------------------

void ExpandingWildsSideExperience::onProcessSpinEnd(Ref*) {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!stage) return;
    // On "mad_scatter" this step needs a free spin number of at least 1; on the other themes it
    // applies to every spin.
    if (m_sTheme != "mad_scatter" || stage->getFreeSpinNum() >= 1) {
        for (int column = 0; column < 5; ++column) {
            // A reel that already had special symbols before the spin has its wilds replaced in
            // the new result. If reel 2 had one, only the call for column 2 is made.
            if (stage->numOfSpecialSymbolsInColumnBeforeSpin(column, true) > 0) {
                stage->replaceSymbolWithNormalSymbol(kWildType, column, true);
            }
        }
    }
    // On the short themes the two outer reels, 0 and 4, have their wilds replaced whatever was
    // there before, which leaves expansion to reels 1 to 3.
    if (isShortTheme(m_sTheme)) {
        stage->replaceSymbolWithNormalSymbol(kWildType, 0, false);
        stage->replaceSymbolWithNormalSymbol(kWildType, 4, false);
    }
}

// Besides returning the symbols, this marks their reels in m_bColumns. It only sets marks and
// never clears them, so a caller that needs the current reels alone must call clearColumns first.
// Two wilds on one reel give two symbols but one mark.
std::vector<SymbolSprite*> ExpandingWildsSideExperience::getAffectedSymbols() {
    std::vector<SymbolSprite*> affected;
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!stage) return affected;
    const std::vector<int> types = getTriggeringSymbolsTypeForStage(m_sTheme);
    const std::vector<SymbolSprite*> grid = stage->getResultSymbolSprites();
    for (size_t cell = 0; cell < grid.size(); ++cell) {
        SymbolSprite* symbol = grid[cell];
        if (!symbol || std::find(types.begin(), types.end(), typeOf(symbol)) == types.end()) continue;
        affected.push_back(symbol);
        // The grid is row by row, five cells a row: the cell's reel is its place in the row.
        m_bColumns[cell % 5] = true;
    }
    return affected;
}

SymbolSprite* ExpandingWildsSideExperience::getCenterSymbolForColumn(int column) {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!stage || column < 0 || column > 4) return nullptr;
    const std::vector<SymbolSprite*> grid = stage->getResultSymbolSprites();
    // The middle of three rows starts at cell 5, so column 3 gives cell 8. A grid too short to
    // have that cell gives null.
    const size_t cell = static_cast<size_t>(5 + column);
    return cell < grid.size() ? grid[cell] : nullptr;
}

bool ExpandingWildsSideExperience::shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    if (point != ENTRY_POINT_PRE_SPIN_STOPPED) return false;
    // The scan runs before the theme is looked at and leaves its marks in m_bColumns even when the
    // answer is no; fireExperience clears them before its own scan.
    const bool any = !getAffectedSymbols().empty();
    if (isShortTheme(m_sTheme)) return any;
    if (m_sTheme == "mad_scatter") {
        BaseStageWithSideExperienceEntryPoints* stage = host();
        // On "mad_scatter" a landed wild expands during free spins only; in a normal spin it stays
        // a single symbol.
        return stage && stage->isDuringFreeSpins() && any;
    }
    return false;
}

void ExpandingWildsSideExperience::fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS) {
    // Must be set before an end is scheduled, since endCurrentExperience ignores a call while the
    // flag is false.
    m_bFiring = true;
    clearColumns();
    const std::vector<SymbolSprite*> affected = getAffectedSymbols();
    // With nothing to expand the target is still called back, as it may be waiting for the end of
    // this fire.
    if (affected.empty()) {
        endAfter(0.f);
        return;
    }
    if (isShortTheme(m_sTheme)) {
        playSound("expanding_wild_expansion_sound.mp3");
        playMorphingAnimationOnColumns();
        endAfter(kShortEnd);
        return;
    }
    if (m_sTheme == "mad_scatter") {
        playSound("alice_symbol_shine_effect.mp3");
        playActivationAnimationOnSymbols(affected);
        // The growth follows the shine by kGrowDelay, so here the symbols turn wild kGrowDelay
        // plus kWildChangeDelay after the fire. The end below is counted from the fire itself and
        // does not move when either of those delays is changed.
        runAction(Sequence::create(DelayTime::create(kGrowDelay), TZFuncHelper::create([this] {
                                       playSound("alice_getting_bigger.mp3");
                                       playMorphingAnimationOnColumns();
                                   }),
                                   nullptr));
    }
    endAfter(kLongEnd);
}

// ---- the animations ---------------------------------------------------------------------------------------------

void ExpandingWildsSideExperience::playMorphingAnimationOnColumns() {
    if (!host()) return;
    for (int column = 0; column < 5; ++column) {
        if (!m_bColumns[column]) continue;
        SmartLogger::log("ExpandingWildsSideExperience::playMorphingAnimationOnColumns - expanding wild on column:%d",
                         column);
        SymbolSprite* middle = getCenterSymbolForColumn(column);
        if (!middle) break;
        playTransitionAnimationOnSymbol(middle);
        // The reel's symbols are read again when the change comes: the grid is the stage's, not a copy that
        // could outlive a symbol.
        runAction(Sequence::create(DelayTime::create(kWildChangeDelay), TZFuncHelper::create([this, column] {
                                       BaseStageWithSideExperienceEntryPoints* stage = host();
                                       if (!stage) return;
                                       const std::vector<SymbolSprite*> grid = stage->getResultSymbolSprites();
                                       // Three rows of five are needed: the highest cell read
                                       // below is 4 + 10 = 14.
                                       if (grid.size() < 15) return;
                                       // The top, middle and bottom cells of the reel; column 2
                                       // gives 2, 7 and 12.
                                       const int cells[3] = {column, column + 5, column + 10};
                                       for (int cell : cells) stage->changeSymbolToWild(nullptr, grid[cell]);
                                       addHugeSymbolToSymbol(grid[column + 5]);
                                       for (int cell : cells) {
                                           // The pictures are fetched after the change to wild, so
                                           // those the symbols have by then are hidden. The tall
                                           // picture is a child of the middle one, so it stays
                                           // visible only as long as opacity is not passed down to
                                           // children.
                                           if (Sprite* picture = grid[cell] ? grid[cell]->getM_sprite() : nullptr) {
                                               picture->setOpacity(0);
                                           }
                                       }
                                   }),
                                   nullptr));
    }
}

void ExpandingWildsSideExperience::playTransitionAnimationOnSymbol(SymbolSprite* symbol) {
    Sprite* picture = symbol ? symbol->getM_sprite() : nullptr;
    const Vec2 at = worldPositionOf(picture);
    ParticleSystemQuad* particles = nullptr;
    if (m_sTheme == "christmas2016") {
        particles = Tools::emitterByStage(kColumnParticles);
        if (particles) {
            particles->setPositionType(ParticleSystem::PositionType::FREE);
            particles->setPosition(at);
            addChild(particles, 2);
        }
    }
    // May be null when no frame is found; the still first picture is then shown and faded instead.
    FiniteTimeAction* animation = getFrameAnimation(kTransition, transitionFrameCount(m_sTheme), 1.0f);
    // The size covers a reel of three cells, 3 x 150 = 450 high, centred on the middle symbol.
    Sprite* transition = BarStage::themePicture(Tools::imageNameByStageWithStage(frameName(kTransition, 0), m_sTheme),
                                                Size(150.f, 450.f), kOwner);
    // An empty sprite still gives the animation and the removal below a node to work on.
    if (!transition) transition = Sprite::create();
    transition->setPosition(at);
    addChild(transition, 1);
    if (animation) transition->runAction(animation);
    // The fade runs from 0.9 to 1.1 s, overlapping the end of the animation, and the removal below
    // comes at 1.1 s, when nothing is visible any more.
    transition->runAction(Sequence::create(DelayTime::create(0.9f), FadeOut::create(0.2f), nullptr));
    // The captured pointers are not retained; this layer holds both nodes as children until the
    // callback removes them.
    runAction(Sequence::create(DelayTime::create(1.1f), TZFuncHelper::create([transition, particles] {
                                   transition->removeFromParentAndCleanup(true);
                                   if (particles) particles->removeFromParentAndCleanup(true);
                               }),
                               nullptr));
}

void ExpandingWildsSideExperience::playActivationAnimationOnSymbols(const std::vector<SymbolSprite*>& symbols) {
    for (SymbolSprite* symbol : symbols) {
        Sprite* picture = symbol ? symbol->getM_sprite() : nullptr;
        if (!picture) continue;
        // Built anew for each symbol, because a running action belongs to one node and cannot be
        // shared between several shines.
        FiniteTimeAction* animation = getFrameAnimation(kActivation, kActivationFrames, 0.8f);
        Sprite* shine = BarStage::themePicture(Tools::imageNameByStageWithStage(frameName(kActivation, 0), m_sTheme),
                                               Size(150.f, 150.f), kOwner);
        if (!shine) shine = Sprite::create();
        const Size size = picture->getContentSize();
        // The shine is a child of the picture, so its centre is given in the picture's own space:
        // a 150 x 150 picture puts it at (75, 75).
        shine->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
        picture->addChild(shine, 2);
        if (animation) shine->runAction(animation);
        // Its own removal runs on the shine, so it goes with the picture should the picture go first.
        shine->runAction(Sequence::create(DelayTime::create(0.9f), RemoveSelf::create(), nullptr));
    }
}

void ExpandingWildsSideExperience::addHugeSymbolToSymbol(SymbolSprite* symbol) {
    Sprite* picture = symbol ? symbol->getM_sprite() : nullptr;
    if (!picture) return;
    Sprite* huge =
        BarStage::themePicture(Tools::imageNameByStageWithStage("huge_item", m_sTheme), Size(150.f, 450.f), kOwner);
    if (!huge) return;
    const Size size = picture->getContentSize();
    // Centred on the middle cell, the tall picture reaches equally far over the cells above and
    // below. Its order of 4 puts it over an activation shine, which has 2.
    huge->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
    huge->setTag(kHugeItemTag);
    picture->addChild(huge, 4);
}

// ---- frames -------------------------------------------------------------------------------------------------------

void ExpandingWildsSideExperience::cacheFrames(const std::string& name, int count) {
    TextureCache* textures = TextureCache::getInstance();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int i = 0; i < count; ++i) {
        const std::string path = Tools::imageNameByStageWithStage(frameName(name, i), m_sTheme);
        // A machine whose download has not come has no frames; its animations are then left out.
        if (!textures->hasPicture(path)) continue;
        Texture2D* texture = textures->addImage(path);
        if (!texture) continue;
        // Each frame is a whole picture of its own, not a part of a sheet, so the rectangle starts
        // at zero and spans the full texture.
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
        // Every machine names its frames alike: each caching puts this machine's in place of another's.
        if (frame) cache->addSpriteFrame(frame, frameName(name, i));
    }
}

FiniteTimeAction* ExpandingWildsSideExperience::getFrameAnimation(const std::string& name, int count, float duration) {
    // Repeated for every animation even after a preload, because another machine may have put its
    // own frames under the same names since.
    cacheFrames(name, count);
    Array* frames = Array::create();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int i = 0; i < count; ++i) {
        // Missing frames are skipped, so an incomplete set gives a shorter animation, not a
        // failure.
        if (SpriteFrame* frame = cache->spriteFrameByName(frameName(name, i))) frames->addObject(frame);
    }
    if (frames->count() == 0) return nullptr;
    Animation* animation = Tools::buildAnimationWithSpriteFrames(frames, duration);
    if (!animation) return nullptr;
    // The sprite stays on the last frame when the animation ends; going back to the first would
    // flash the start of the transition during its fade.
    animation->setRestoreOriginalFrame(false);
    Animate* animate = Animate::create(animation);
    if (animate) animate->setTag(0);
    return animate;
}

// Loads the frames at registration so that the first expansion does not have to. The counts 33 and
// 37 repeat those of transitionFrameCount and have to change with them. "latino" is not preloaded:
// its 29 frames are loaded when getFrameAnimation first asks for them.
void ExpandingWildsSideExperience::preloadAnimation() {
    if (m_sTheme == "christmas2016") {
        cacheFrames(kTransition, 33);
    } else if (m_sTheme == "mad_scatter") {
        cacheFrames(kTransition, 37);
        cacheFrames(kActivation, kActivationFrames);
    }
}
