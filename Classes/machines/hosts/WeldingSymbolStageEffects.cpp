// WeldingSymbolStage: the animations of a burst wave (the jokers' bursts, flashes, drops and arrows, the
// vortexes over the cells that vanish) and the disappearing symbols' fireworks. A picture or emitter the
// machine's package does not hold is skipped: the wave goes on without it.

#include <cstdio>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "machines/hosts/WeldingSymbolStage.h"
#include "machines/hosts/WeldingThemeSettings.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/TextureCache.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "stage/SymbolSprite.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The theme tag that swaps the vortexes for jelly in animateAllVortexes and turns the fireworks
// off in spawnDisappearEffect; both test this one constant, so a symbol gets one way out and not
// two.
constexpr const char* kReelSweet = "reel_sweet";
// Seconds shared by the frame animation of bursts and flashes and by the timer that removes their
// sprites, so changing it moves both together.
constexpr float kFramePhase = 0.6f;
// The symbol's disappearance and the start of the jelly animation both wait this long, which makes
// the swap happen at one moment.
constexpr float kJelloDelay = 1.f;
constexpr float kJelloDuration = 1.4f;
// A sprite's colour is multiplied in, so 128 of 255 shows the picture at about half its
// brightness.
const Color3B kVortexTint(128, 128, 128);

}  // namespace

// The joker pictures are loaded on top of the base's, ahead of the wave that creates sprites from
// them.
void WeldingSymbolStage::preloadSpinStartPictures() {
    CascadingSymbolsStage::preloadSpinStartPictures();
    TextureCache::getInstance()->preloadImages(jokerPictures());
}

// These names have to match the ones passed to Sprite::create in the flash, drop and arrow
// methods, or the preloading would not serve them.
std::vector<std::string> WeldingSymbolStage::jokerPictures() {
    return {Tools::imageNameByStage("flash_1"), Tools::imageNameByStage("drop"), Tools::imageNameByStage("arrow")};
}

// Draws an effect relative to the symbol it belongs to. Without a symbol or picture the base order
// is 2, so an offset of 1 gives 3.
int WeldingSymbolStage::zOrderAbove(SymbolSprite* symbol, int above) const {
    Sprite* picture = symbol ? symbol->getM_sprite() : nullptr;
    return (picture ? picture->getZOrder() : 2) + above;
}

void WeldingSymbolStage::removeAnimationSprite(Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

// ---- the bursts --------------------------------------------------------------------------------------------------

void WeldingSymbolStage::animateAllBursts() {
    // The loop index is the joker number: performAnimationOnJokerOn uses it to look up both
    // m_vJokerCells and m_vJokerShapes, so the two lists must keep the same order. A cell without
    // a symbol is skipped without renumbering the rest.
    for (size_t i = 0; i < m_vJokerCells.size(); ++i) {
        SymbolSprite* symbol = getSymbolFromTableWithIndex(m_vJokerCells[i]);
        if (!symbol) continue;
        // The joker's glow gives way to its burst.
        if (Sprite* picture = symbol->getM_sprite()) picture->removeAllChildren();
        performAnimationOnJokerOn(symbol, static_cast<int>(i));
    }
    // The sound belongs to the wave and not to a joker: it is scheduled once after the loop, and
    // not at all when there are no jokers.
    if (m_vJokerCells.empty()) return;
    const float soundDelay = settings().jokerSoundDelay;
    // A negative delay means silence, as in the "reel_sweet" row with its -1, whose drop brings
    // its own sound.
    if (soundDelay < 0.f) return;
    runAction(Sequence::create(DelayTime::create(soundDelay), CallFunc::create([this] { playJokerEffect(); })));
}

// Picks the joker's animation from the theme's row. A joker number outside the lists is tolerated:
// it becomes cell -1 for the arrows and shape 0, the inner flash, for the flash.
void WeldingSymbolStage::performAnimationOnJokerOn(SymbolSprite* symbol, int jokerNumber) {
    if (!symbol) return;
    switch (settings().animation) {
        case WeldingThemeSettings::DropAndArrows: {
            animateDropDownSymbolAt(symbol);
            // The arrows leave once the drop has splashed; the joker still stands on its cell then.
            const int cell = jokerNumber >= 0 && jokerNumber < static_cast<int>(m_vJokerCells.size())
                                 ? m_vJokerCells[static_cast<size_t>(jokerNumber)]
                                 : -1;
            // The cell number is captured instead of the symbol pointer, because the table may
            // hold another symbol by the time the delay ends. The lookup is made then, and
            // shootArrowsFromSymbol does nothing for a null symbol.
            runAction(Sequence::create(DelayTime::create(getAnimationLength()), CallFunc::create([this, cell] {
                                           shootArrowsFromSymbol(getSymbolFromTableWithIndex(cell));
                                       })));
            break;
        }
        case WeldingThemeSettings::Burst:
            animateBurstAt(symbol, "burst");
            break;
        case WeldingThemeSettings::FlashByShape: {
            const int shape = jokerNumber >= 0 && jokerNumber < static_cast<int>(m_vJokerShapes.size())
                                  ? m_vJokerShapes[static_cast<size_t>(jokerNumber)]
                                  : 0;
            Sprite* picture = symbol->getM_sprite();
            // The flash needs only a point, so a joker without a picture still flashes at its own
            // m_pt; the burst, drop and arrows need the picture and are left out without it.
            animateFlashAt(picture ? picture->getPosition() : symbol->getM_pt(), shape);
            break;
        }
        case WeldingThemeSettings::None:
            break;
    }
}

void WeldingSymbolStage::animateBurstAt(SymbolSprite* symbol, const std::string& name) {
    Sprite* picture = symbol ? symbol->getM_sprite() : nullptr;
    if (!picture) return;
    // The sprite starts on frame 0 of the burst, so there is something to show even if the frame
    // animation cannot be built.
    Sprite* burst = Sprite::create(Tools::imageNameByStage(name + "_0"));
    if (!burst) return;
    burst->setTag(kJokerAnimationTag);
    burst->setPosition(picture->getPosition());
    addChild(burst, zOrderAbove(symbol, 1));
    Animate* frames = Tools::getAnimationForImage(name, m_sThemeTag, settings().burstFrames, kFramePhase, false);
    if (frames) burst->runAction(frames);
    // Removal runs as a separate action beside the frames. If it were chained behind them, a
    // missing animation would leave the sprite on the stage.
    burst->runAction(Sequence::create(DelayTime::create(kFramePhase), RemoveSelf::create(true)));
}

// Shows one flash at a stage point; the shape selects both the frame set and the rotation, so one
// corner and one wall animation serve all sides.
void WeldingSymbolStage::animateFlashAt(const Vec2& point, int shape) {
    Sprite* flash = Sprite::create(Tools::imageNameByStage("flash_1"));
    if (!flash) return;
    flash->setTag(kJokerAnimationTag);
    flash->setPosition(point);
    rotateAnimationAccordingly(flash, shape);
    // A fixed order is used because only a point is passed in, with no symbol to stack above.
    addChild(flash, kFlashZOrder);
    // The frame count is fixed at 10 here; the row's burstFrames is read only by animateBurstAt.
    Animate* frames = Tools::getAnimationForImage(decideAnimationShapeAndReturnProperName(shape), m_sThemeTag, 10,
                                                  kFramePhase, false);
    if (frames) flash->runAction(frames);
    flash->runAction(Sequence::create(DelayTime::create(kFramePhase), RemoveSelf::create(true)));
}

void WeldingSymbolStage::animateDropDownSymbolAt(SymbolSprite* symbol) {
    Sprite* picture = symbol ? symbol->getM_sprite() : nullptr;
    if (!picture) return;
    Sprite* drop = Sprite::create(Tools::imageNameByStage("drop"));
    if (!drop) return;
    drop->setTag(kJokerAnimationTag);
    drop->setPosition(picture->getPosition());
    // The drop starts enlarged and invisible, then shrinks to its natural size while it fades in,
    // which reads as falling onto the cell.
    drop->setScale(2.7f);
    drop->setOpacity(0);
    addChild(drop, zOrderAbove(symbol, 1));
    // The callback gets its own copy of the tag, so it needs nothing from the stage when it runs.
    const std::string theme = m_sThemeTag;
    // A Spawn lasts as long as its longest part, here 0.25 + 0.08 + 0.08 = 0.41 s. The sound plays
    // at that point, the fade takes another 0.5 s, and the drop is gone after about 0.91 s.
    drop->runAction(Sequence::create(
        Spawn::create(FadeIn::create(0.25f), Sequence::create(ScaleTo::create(0.25f, 1.f), ScaleTo::create(0.08f, 1.1f),
                                                              ScaleTo::create(0.08f, 1.f))),
        CallFunc::create([theme] {
            if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect("drop_effect.mp3", theme);
        }),
        FadeOut::create(0.5f), RemoveSelf::create(true)));
}

// Sends two arrows in each of four directions from the symbol's picture. The sprites are children
// of the stage, not of the symbol, so they fly on if the symbol goes.
void WeldingSymbolStage::shootArrowsFromSymbol(SymbolSprite* symbol) {
    Sprite* picture = symbol ? symbol->getM_sprite() : nullptr;
    if (!picture) return;
    struct Direction {
        float dx, dy;  // unit of travel
        // The picture points right when unrotated, and sprite rotation is clockwise: 90 points it
        // down.
        float arrowRotation;
        // Kept apart from arrowRotation because the two agree only for left and right; for down
        // and up they are mirrored, 90 against 270.
        float emitterRotation;
    };
    // Left, down, right, up.
    static const Direction kDirections[] = {
        {-1.f, 0.f, 180.f, 180.f}, {0.f, -1.f, 90.f, 270.f}, {1.f, 0.f, 0.f, 0.f}, {0.f, 1.f, 270.f, 90.f}};
    const Size stage = getContentSize();
    const Vec2 from = picture->getPosition();
    const int z = zOrderAbove(symbol, 2);
    const std::string image = Tools::imageNameByStage("arrow");
    for (const Direction& d : kDirections) {
        Sprite* lead = Sprite::create(image);
        Sprite* trail = Sprite::create(image);
        // All directions use the same picture, so if it cannot be loaded once there is no point in
        // trying the others.
        if (!lead || !trail) return;
        const Size size = lead->getContentSize();
        // Half the stage width sideways, three quarters of its height vertically. On a 1000 by 600
        // stage the left arrow moves by (-500, 0) and the upward one by (0, 450).
        const Vec2 travel(d.dx * stage.width * 0.5f, d.dy * stage.height * 0.75f);
        lead->setTag(kJokerAnimationTag);
        lead->setPosition(from);
        lead->setRotation(d.arrowRotation);
        lead->setOpacity(0);
        if (ParticleSystemQuad* jelly = Tools::emitterByStage("jello_particle")) {
            // With free positioning, particles already emitted stay where they are while the arrow
            // moves on, and so form a streak behind it.
            jelly->setPositionType(ParticleSystem::PositionType::FREE);
            jelly->setRotation(d.emitterRotation);
            // A child's position is measured from its parent's lower left corner, so half the size
            // puts the emitter at the arrow's centre.
            jelly->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
            lead->addChild(jelly);
        }
        trail->setTag(kJokerAnimationTag);
        // This sprite starts one picture width, or height for the vertical directions, further
        // along the path than the first. Both move by the same vector in the same time, so the gap
        // stays constant.
        trail->setPosition(from + Vec2(d.dx * size.width, d.dy * size.height));
        trail->setRotation(d.arrowRotation);
        trail->setOpacity(128);
        addChild(lead, z);
        addChild(trail, z);
        for (Sprite* arrow : {lead, trail}) {
            // The fade ends after 0.5 s but the move takes 1 s, so the Spawn holds the removal
            // back until the arrow has arrived. The raw pointer in the callback is valid because
            // the arrow itself is running the action.
            arrow->runAction(Sequence::create(Spawn::create(FadeTo::create(0.5f, 192), MoveBy::create(1.f, travel)),
                                              CallFunc::create([arrow] {
                                                  // Its trail stops before the arrow goes.
                                                  Tools::stopAllSubEmitters(arrow);
                                              }),
                                              RemoveSelf::create(true)));
        }
    }
}

void WeldingSymbolStage::playJokerEffect() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect("joker_appearance.mp3", m_sThemeTag);
}

// ---- the vortexes ------------------------------------------------------------------------------------------------

void WeldingSymbolStage::animateAllVortexes() {
    const bool reelSweet = m_sThemeTag == kReelSweet;
    if (reelSweet) {
        if (SoundHelper* sound = getSharedSoundHelper()) {
            // Played once before the loop, so the number of vanishing cells does not multiply the
            // sounds.
            for (const char* name : {"jell_splash.mp3", "jell_bubble_flux.mp3", "jell_pop.mp3"}) {
                sound->playStageEffect(name, kReelSweet);
            }
        }
    }
    for (int cell : m_vCascadePositions) {
        SymbolSprite* symbol = getSymbolFromTableWithIndex(cell);
        Sprite* picture = symbol ? symbol->getM_sprite() : nullptr;
        if (!picture) continue;
        if (reelSweet) {
            animateSpecialReelSweetVortexAt(cell);
        } else {
            spawnVortexEffectAt(picture->getPosition());
        }
        // Both branches darken the picture at once. On "reel_sweet" the dimmed symbol remains
        // visible until the jelly takes over a second later.
        picture->setColor(kVortexTint);
    }
}

void WeldingSymbolStage::spawnVortexEffectAt(const Vec2& point) {
    // The machine's "vortex_on_symbol_<tag>" list.
    ParticleSystemQuad* vortex = Tools::emitterByStage("vortex_on_symbol");
    if (!vortex) return;
    // Doubles whatever size the emitter's own settings give, so the effect still follows the
    // theme's particle data.
    vortex->setStartSize(vortex->getStartSize() * 2.f);
    // No pointer to the emitter is kept, so it has to remove itself when it has finished.
    vortex->setAutoRemoveOnFinish(true);
    vortex->setPosition(point);
    addChild(vortex, 2);
}

// Replaces a symbol with a jelly animation at the same place: the jelly's first frame stands above
// the symbol during the delay, then the symbol vanishes and the frames play.
void WeldingSymbolStage::animateSpecialReelSweetVortexAt(int cell) {
    SymbolSprite* symbol = getSymbolFromTableWithIndex(cell);
    Sprite* picture = symbol ? symbol->getM_sprite() : nullptr;
    if (!picture) return;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    Array* frames = Array::create();
    for (int i = 0; i < kJelloFrameCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "jello_anim_%i", i);
        // A missing frame is left out and the others close up, so the array may be shorter than
        // kJelloFrameCount or even empty.
        if (SpriteFrame* frame = cache->spriteFrameByName(name)) frames->addObject(frame);
    }
    // The symbol melts into the jelly a second in, whether or not the jelly can be shown.
    picture->runAction(Sequence::create(DelayTime::create(kJelloDelay), FadeTo::create(0.f, 0)));
    if (frames->count() == 0) return;
    Sprite* jelly = Sprite::createWithSpriteFrame(static_cast<SpriteFrame*>(frames->objectAtIndex(0)));
    if (!jelly) return;
    jelly->setTag(kJokerAnimationTag);
    jelly->setPosition(picture->getPosition());
    addChild(jelly, zOrderAbove(symbol, 2));
    Animation* animation = Tools::buildAnimationWithSpriteFrames(frames, kJelloDuration);
    Animate* play = animation ? Animate::create(animation) : nullptr;
    if (play) {
        jelly->runAction(Sequence::create(DelayTime::create(kJelloDelay), play, RemoveSelf::create(true)));
    } else {
        // Without an animation the still first frame stays for the same total time, 1 + 1.4 = 2.4
        // s, and is then removed.
        jelly->runAction(Sequence::create(DelayTime::create(kJelloDelay + kJelloDuration), RemoveSelf::create(true)));
    }
}

// ---- disappearing symbols ----------------------------------------------------------------------------------------

void WeldingSymbolStage::spawnDisappearEffect(Node* node) {
    // On "reel_sweet" the jelly is the symbol's way out.
    if (m_sThemeTag == kReelSweet) return;
    showDisappearEffect(node);
}

void WeldingSymbolStage::showDisappearEffect(Node* node) {
    if (!node) return;
    // This runs once per symbol, but the flag lets only the first call play the sound. The flag is
    // set before the helper is looked up and is not cleared here, so a later wave is heard only
    // after it has been reset.
    if (!m_bDisappearSoundPlayed) {
        m_bDisappearSoundPlayed = true;
        if (SoundHelper* sound = getSharedSoundHelper()) {
            sound->playStageEffect("symbol_disappear_effect.mp3", m_sThemeTag);
        }
    }
    ParticleSystemQuad* fireworks = Tools::emitterByStage("fireworks_on_symbol");
    if (!fireworks) return;
    fireworks->setStartSize(fireworks->getStartSize() * 2.f);
    fireworks->setAutoRemoveOnFinish(true);
    // The node's position is used unchanged as a stage position, so the node must be placed in the
    // stage's own coordinates.
    fireworks->setPosition(node->getPosition());
    addChild(fireworks, 2);
}
