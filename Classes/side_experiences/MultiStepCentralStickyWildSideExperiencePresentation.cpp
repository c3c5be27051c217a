// The visible and audible side of the central sticky wild: the octopus, the frame over the wild cells with
// its title, the two-part bar with its valve, particles and alarm, the average-bet box, the reactions to a
// firing, the symbol changes, the move between steps and the free-spins popup.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "actions/ActionsProgress.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/ResourceManager.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "machines/reels/BarStageWinLayer.h"
#include "menus/Menu.h"
#include "menus/MenuItemSprite.h"
#include "nodes/Layer.h"
#include "nodes/ProgressTimer.h"
#include "particles/ParticleSystemQuad.h"
#include "side_experiences/MultiStepCentralStickyWildSideExperience.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "stage/SymbolSprite.h"
#include "tools/ModalLayer.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Handed to the picture and prize-label helpers as the name of the requesting class.
constexpr const char* kOwner = "MultiStepCentralStickyWildSideExperience";
// Start of many asset names, so it must match the package letter for letter, exactly as spelled
// here. The bar-fill and alarm sounds begin differently and are written out in full where they are
// played.
constexpr const char* kPrefix = "multi_step_central_wild_side_exceprience_";
// Shared by the average-bet menu and the popup's collect menu, so a change here moves both in the
// touch order.
constexpr int kPopupTouchPriority = -259;

// The stand-in sizes (design points) of the package's pictures while it is not on the device.
const Size kSymbolCell(150.f, 150.f);
// Indexed by the clamped state together with kFrameNames: one symbol, one column of three, three
// columns of three. Both tables need the same order and length.
const Size kFrameSizes[] = {Size(170.f, 170.f), Size(170.f, 470.f), Size(470.f, 470.f)};
const char* const kFrameNames[] = {"center_sticky_frame_single_symbol", "center_sticky_frame_single_column",
                                   "center_sticky_frame_three_column"};
const Size kTitleSize(220.f, 70.f);
const Size kBoxSize(220.f, 90.f);

// Turns "bar_bg" into "multi_step_central_wild_side_exceprience_bar_bg".
std::string prefixed(const char* name) {
    return std::string(kPrefix) + name;
}

// The frames b_0, b_8, b_16 ... of a sequence: only every eighth picture of the package's sequence is shown.
constexpr int kSequenceStep = 8;
// The symbol change's sequence, b_0 to b_38.
constexpr const char* kSymbolChange = "symbol_change_effect";
// With a step of eight the loop stops at b_32, which gives five pictures: 0, 8, 16, 24 and 32.
constexpr int kSymbolChangeLast = 38;

// Collects the frames of one sequence, taking them from the frame cache first. With last = 19 it
// asks for base_0, base_8 and base_16. A name that yields no frame is left out, so the array can
// be shorter than expected or even empty.
Array* sequenceFrames(const std::string& base, int last, const std::string& theme, const Size& standIn) {
    Array* frames = Array::create();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int i = 0; i <= last; i += kSequenceStep) {
        const std::string name = base + "_" + std::to_string(i);
        SpriteFrame* frame = cache->spriteFrameByName(name);
        if (!frame) {
            Sprite* sprite = StandInPicture::create(Tools::imageNameByStageWithStage(name, theme), standIn, kOwner);
            frame = sprite ? sprite->displayFrame() : nullptr;
            if (frame) cache->addSpriteFrame(frame, name);
        }
        if (frame) frames->addObject(frame);
    }
    return frames;
}

// Wraps the frames of a sequence in an action. With restore set, the node goes back to the frame
// it had before the animation once the pass ends; otherwise it keeps the last frame.
ActionInterval* sequenceAction(const std::string& base, int last, float duration, bool restore,
                               const std::string& theme, const Size& standIn) {
    Animation* animation = Tools::buildAnimationWithSpriteFrames(sequenceFrames(base, last, theme, standIn), duration);
    // A delay of the same duration replaces an animation that could not be built. Callers place
    // the result inside Sequence lists that end at the first null, so a null here would silently
    // cut off the actions after it, such as the RemoveSelf behind a symbol change.
    if (!animation) return DelayTime::create(duration);
    animation->setRestoreOriginalFrame(restore);
    return Animate::create(animation);
}

// A picture's grow-in: the scale rises past 1 and settles.
ActionInterval* popIn(float overshoot, float settle) {
    return Sequence::create(ScaleTo::create(0.2f, overshoot), ScaleTo::create(settle, 1.f), nullptr);
}

// Drops the fraction towards zero, so 33.9 becomes 33. The bar uses it to work in whole percents.
float truncated(float value) {
    return std::trunc(value);
}

}  // namespace

// ---- assets ----------------------------------------------------------------------------------------------------

Sprite* MultiStepCentralStickyWildSideExperience::picture(const std::string& name, const Size& standIn) const {
    // Resolves the name against this experience's theme. The size passed in matters only while the
    // real picture is not there, but layout code measures the result, so it should stay close to
    // the real proportions.
    return StandInPicture::create(Tools::imageNameByStageWithStage(name, m_sTheme), standIn, kOwner);
}

// The result may be null, and the callers test it before they place the label.
LabelBMFont* MultiStepCentralStickyWildSideExperience::label(const std::string& text, const std::string& font) const {
    return BarStageWinLayer::createPrizeLabel(text, Tools::fontNameByStageWithStageWithNoCache(font, m_sTheme), kOwner);
}

// The result may be null when the emitter is not there; the callers treat particles as optional
// and carry on without them.
ParticleSystemQuad* MultiStepCentralStickyWildSideExperience::particles(const std::string& name) const {
    return Tools::emitterByStageWithStage(name, m_sTheme);
}

void MultiStepCentralStickyWildSideExperience::playSound(const std::string& name) const {
    // Without a sound helper the call does nothing, so the presentations run on silently.
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, g_sCurrentTheme);
}

// Reel 2, row 1 is the middle cell of the wild area: the largest step covers reels 1 to 3 and rows
// 0 to 2 around it. The frame, the title and the reaction count are placed from this point, which
// falls back to zero without a host stage.
Vec2 MultiStepCentralStickyWildSideExperience::centrePosition() const {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    return stage ? stage->getSymbolGlobalPositionFromSymbolIndexOnReel(2, 1) : Vec2::ZERO;
}

// The popup is found by its tag rather than kept in a field, so there is no pointer to reset when
// it goes. Null means that no popup is open or that the popup layer does not exist.
ModalLayer* MultiStepCentralStickyWildSideExperience::getFreeSpinsPopup() const {
    return m_pPopupLayer ? dynamic_cast<ModalLayer*>(m_pPopupLayer->getChildByTag(kPopupTag)) : nullptr;
}

// ---- per-state values ------------------------------------------------------------------------------------------

Vec2 MultiStepCentralStickyWildSideExperience::getSpinePositionInState(int) const {
    const Size window = m_pCharacterLayer ? m_pCharacterLayer->getContentSize() : Director::getInstance()->getWinSize();
    // This sprite is built just to be measured and is not added to a node.
    Sprite* squid = picture("squid", Size(300.f, 300.f));
    const Size size = squid ? squid->getContentSize() : Size::ZERO;
    return Vec2(window.width * 0.5f + size.width * 0.0075f, window.height * 0.5f - size.height * 0.4f);
}

// Step one and unknown states share the natural size of 1.0. The transition animates towards the
// same values that updateCurrentVisualState sets directly, so the character does not jump when the
// state changes.
float MultiStepCentralStickyWildSideExperience::getSpineScaleInState(int state) {
    if (state == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_2) return 1.2f;
    if (state == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_3) return 1.35f;
    return 1.0f;
}

float MultiStepCentralStickyWildSideExperience::getWildTitleScaleInState(int state) {
    if (state == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_2) return 0.75f;
    if (state == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_3) return 1.0f;
    return 0.5f;
}

Vec2 MultiStepCentralStickyWildSideExperience::getWildTitlePositionInState(int state) const {
    Sprite* title = picture("wild_title_0", kTitleSize);
    const float height = title ? title->getContentSize().height : 0.f;
    float below = 0.5f;
    if (state == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_2) below = 1.4f;
    if (state == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_3) below = 1.0f;
    return centrePosition() - Vec2(0.f, below * height);
}

// Lists the symbols that the frame of a step covers: one cell, then the three rows of reel 2, then
// the same rows of reels 1 to 3. An unknown state or a missing host gives an empty list. The
// transition compares the sizes of two such lists to tell whether the covered area grows or
// shrinks.
std::vector<SymbolSprite*> MultiStepCentralStickyWildSideExperience::getSymbolsBehindFrameForStep(int state) const {
    std::vector<SymbolSprite*> symbols;
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!stage) return symbols;
    // Gives null for a reel without a strip or one too short for the row, so short reels are not
    // read past their end.
    auto entry = [stage](int reel, int row) -> SymbolSprite* {
        SymbolSprite** strip = stage->getSymbolsForReel(reel);
        return strip && row < stage->getReelLength(reel) ? strip[row] : nullptr;
    };
    if (state == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_1) {
        symbols.push_back(entry(2, 1));
    } else if (state == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_2) {
        for (int row = 0; row < 3; ++row) symbols.push_back(entry(2, row));
    } else if (state == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_3) {
        for (int reel = 1; reel <= 3; ++reel) {
            for (int row = 0; row < 3; ++row) symbols.push_back(entry(reel, row));
        }
    }
    // Missing cells are dropped here, which is why the loops over this list use the symbols
    // without a null check.
    symbols.erase(std::remove(symbols.begin(), symbols.end(), nullptr), symbols.end());
    return symbols;
}

ActionInterval* MultiStepCentralStickyWildSideExperience::getFrameAnimationForStep(int state) const {
    // The state serves as the table index, and clamping it keeps an unexpected value inside the
    // three entries.
    const int index = std::clamp(state, 0, 2);
    return sequenceAction(kFrameNames[index], 19, 0.75f, true, m_sTheme, kFrameSizes[index]);
}

ActionInterval* MultiStepCentralStickyWildSideExperience::getWildTitleAnimation() const {
    // Restoring the original frame brings back picture 0, which the title then shows during the
    // pause between two passes.
    return sequenceAction("wild_title", 19, 1.0f, true, m_sTheme, kTitleSize);
}

ActionInterval* MultiStepCentralStickyWildSideExperience::getSymbolChangeAnimation() const {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    const int speed = stage ? stage->getSpinSpeedState() : 0;
    const float duration = speed == 1 ? 1.0f : speed == 2 ? 0.8f : 1.5f;
    return sequenceAction(kSymbolChange, kSymbolChangeLast, duration, false, m_sTheme, kSymbolCell);
}

// Lists the resolved image names of the symbol change. It walks the same indexes as
// sequenceFrames, so a change to the step or the last index has to reach both loops; the shared
// constants take care of that.
std::vector<std::string> MultiStepCentralStickyWildSideExperience::symbolChangePictures() const {
    std::vector<std::string> names;
    for (int i = 0; i <= kSymbolChangeLast; i += kSequenceStep) {
        names.push_back(
            Tools::imageNameByStageWithStage(std::string(kSymbolChange) + "_" + std::to_string(i), m_sTheme));
    }
    return names;
}

// ---- building --------------------------------------------------------------------------------------------------

void MultiStepCentralStickyWildSideExperience::addSpineBaseNode() {
    if (!m_pCharacterLayer) return;
    m_pCharacter = Tools::createSkeletonWithName("octopus_skeleton", m_sTheme, 1.0f);
    if (m_pCharacter) {
        // Animations of the skeleton run one and a half times as fast, so a clip of 1.5 seconds
        // takes one second on screen.
        m_pCharacter->setTimeScale(1.5f);
        m_pCharacter->setAnimation(0, "idle", true);
        m_pCharacter->setPosition(getSpinePositionInState(MULTI_STEP_CENTRAL_STICKY_WILD_STEP_1));
        m_pCharacterLayer->addChild(m_pCharacter, 0);
    }
    const Size layer = m_pCharacterLayer->getContentSize();
    if (Sprite* ray = picture("light_ray", Size(400.f, 640.f))) {
        ray->setPosition(Vec2(layer.width * 0.5f, layer.height * 0.5f));
        // Order 1 puts the ray over the character at 0 and under the wild frame, which goes in at
        // 2.
        m_pCharacterLayer->addChild(ray, 1);
    }
}

// Builds the bar and then the average-bet box on the effects layer. The parts that later methods
// move are given tags, because those methods look them up by tag instead of through fields.
void MultiStepCentralStickyWildSideExperience::addBarIndication() {
    if (!m_pEffectsLayer) return;
    const Size window = m_pEffectsLayer->getContentSize();
    m_pBarNode = Node::create();
    m_pBarNode->setPosition(Vec2::ZERO);
    // With a zero anchor, a zero position and the layer's size, the bar node's coordinates match
    // those of the layer, so its children can be placed in layer points.
    m_pBarNode->setAnchorPoint(Vec2::ZERO);
    m_pBarNode->setContentSize(window);
    m_pEffectsLayer->addChild(m_pBarNode, 0);

    Sprite* background = picture(prefixed("bar_bg"), Size(80.f, 420.f));
    const Size bg = background->getContentSize();
    background->setPosition(Vec2(bg.width * 0.5f, window.height * 0.5f));
    m_pBarNode->addChild(background, 1);
    Sprite* shadow = picture(prefixed("bar_shadow"), Size(90.f, 430.f));
    shadow->setPosition(background->getPosition());
    // From back to front the bar is layered as shadow at -1, fill at 0, background and top
    // particles at 1, and valve at 2.
    m_pBarNode->addChild(shadow, -1);

    m_pProgressTimer = ProgressTimer::create(picture(prefixed("bar_fill"), Size(50.f, 380.f)));
    m_pProgressTimer->setType(ProgressTimer::Type::BAR);
    // The midpoint at the bottom and a change rate along y alone make the fill grow upwards at
    // full width. The position sums in this class that measure from the lower edge of the timer
    // depend on this direction.
    m_pProgressTimer->setMidpoint(Vec2(0.f, 0.f));
    m_pProgressTimer->setBarChangeRate(Vec2(0.f, 1.f));
    m_pProgressTimer->setPercentage(0.f);
    m_pProgressTimer->setPosition(background->getPosition() + Vec2(bg.width * 0.075f, -bg.height * 0.065f));
    m_pBarNode->addChild(m_pProgressTimer, 0);

    Sprite* valve = picture(prefixed("bar_valve"), Size(60.f, 60.f));
    const Size valveSize = valve->getContentSize();
    valve->setPosition(Vec2(valveSize.width * 1.2f, window.height * 0.5f + valveSize.height * 3.f));
    m_pBarNode->addChild(valve, 2, kValveTag);

    const Vec2 timer = m_pProgressTimer->getPosition();
    const float timerHeight = m_pProgressTimer->getContentSize().height;
    // The timer is anchored at its centre, so half its height below its position is the lower
    // edge, where an empty bar has its level.
    const Vec2 bottom(timer.x, timer.y - 0.5f * timerHeight);
    if (ParticleSystemQuad* top = particles(prefixed("bar_particle_top_fill"))) {
        top->setEmissionRate(top->getEmissionRate() * 0.5f);
        // The emitter stays silent until a rising bar restarts it with resetSystem.
        top->stopSystem();
        top->setPosition(bottom);
        m_pBarNode->addChild(top, 1, kTopFillParticlesTag);
    }
    if (ParticleSystemQuad* fill = particles(prefixed("bar_particle_fill"))) {
        fill->setEmissionRate(fill->getEmissionRate() * 0.5f);
        fill->setScaleX(-1.f);
        // No vertical spread while the bar is empty. Each change of the bar then sets a spread
        // that matches the filled height.
        fill->setPosVar(Vec2(fill->getPosVar().x, 0.f));
        fill->setPosition(bottom);
        m_pBarNode->addChild(fill, 0, kFillParticlesTag);
    }

    m_pAverageBetBox = picture("average_bet_box", kBoxSize);
    const Size box = m_pAverageBetBox->getContentSize();
    m_pAverageBetBox->setPosition(Vec2(box.width * 0.5f, window.height * 0.5f));
    m_pEffectsLayer->addChild(m_pAverageBetBox, 1, kAverageBetBoxTag);
    // The box starts flush with the left edge of the layer, fully in view, so the flag has to
    // start as open. toggleAverageBetBox derives its direction from this flag alone.
    m_bBoxOpen = true;
    m_bToggleAllowed = true;
    const float arrowX[] = {0.93f, 1.02f};
    const int arrowTags[] = {kArrowTag, kSecondArrowTag};
    for (int k = 0; k < 2; ++k) {
        Sprite* arrow = picture("average_bet_arrow", Size(24.f, 32.f));
        arrow->setPosition(Vec2(box.width * arrowX[k], box.height * 0.5f));
        m_pAverageBetBox->addChild(arrow, 0, arrowTags[k]);
    }
    m_pAverageBetLabel = label("", prefixed("average_bet_font"));
    if (m_pAverageBetLabel) {
        m_pAverageBetLabel->setPosition(Vec2(box.width * 0.47f, box.height * 0.45f));
        m_pAverageBetBox->addChild(m_pAverageBetLabel, 0, kAverageBetLabelTag);
    }
    // Two empty, fully transparent sprites of the box's size give the button a touch area without
    // a picture of its own.
    Sprite* normal = Sprite::create();
    Sprite* pressed = Sprite::create();
    normal->setContentSize(box);
    pressed->setContentSize(box);
    normal->setOpacity(0);
    pressed->setOpacity(0);
    if (MenuItemSprite* button = MenuItemSprite::create(
            normal, pressed, this, menu_selector(MultiStepCentralStickyWildSideExperience::toggleAverageBetBox))) {
        // Centred at 0.7 of the width, the touch area runs from 0.2 to 1.2 of the box and so takes
        // in both arrows, at 0.93 and 1.02. After the box has slid out by 0.85 of its width, the
        // area still reaches 0.35 of a width into the layer, so the box can be opened again.
        button->setPosition(Vec2(box.width * 0.7f, box.height * 0.5f));
        if (Menu* menu = Menu::create(button, nullptr)) {
            menu->setPosition(Vec2::ZERO);
            menu->setTouchPriority(kPopupTouchPriority);
            m_pAverageBetBox->addChild(menu);
        }
    }
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (stage && m_pAverageBetLabel) {
        // The bet is read at the moment of building. Without a host the label stays empty.
        m_pAverageBetLabel->setString(
            ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(stage->getTotalBet()));
    }
    // Has to come after the timer, particles and valve are in place: it brings the empty bar to
    // the lines already counted and looks those parts up by tag.
    updateBar();
}

// Adds the title at the place and size of the current state, so an experience that begins in a
// later step shows it correctly. The tag lets runTransitionPresentation find and move it.
void MultiStepCentralStickyWildSideExperience::addWildTitleIndication() {
    if (!m_pCharacterLayer) return;
    Sprite* title = picture("wild_title_0", kTitleSize);
    title->setPosition(getWildTitlePositionInState(m_nState));
    title->setScale(getWildTitleScaleInState(m_nState));
    m_pCharacterLayer->addChild(title, 0, kWildTitleTag);
    title->runAction(
        RepeatForever::create(Sequence::create(getWildTitleAnimation(), DelayTime::create(3.0f), nullptr)));
}

// Sets the lasting look of the current state at once, without movement: it replaces the frame,
// hides the symbols behind it and puts the character in place. It ends where
// runTransitionPresentation has moved things to, so calling it after the move causes no visible
// jump.
void MultiStepCentralStickyWildSideExperience::updateCurrentVisualState() {
    if (!m_pCharacterLayer) return;
    // Finds just the lasting frame. During a transition the outgoing frame has lost this tag and
    // the incoming one was not given it; both remove themselves.
    if (m_pCharacterLayer->getChildByTag(kFrameTag)) m_pCharacterLayer->removeChildByTag(kFrameTag, true);
    for (SymbolSprite* symbol : getSymbolsBehindFrameForStep(m_nState)) {
        // Both the symbol's own flag and its sprite are switched off; the transition turns both on
        // again for symbols that the frame uncovers.
        symbol->setM_fVisible(false);
        if (Sprite* shown = symbol->getM_sprite()) shown->setVisible(false);
    }
    const int index = std::clamp(m_nState, 0, 2);
    Sprite* frame = picture(std::string(kFrameNames[index]) + "_0", kFrameSizes[index]);
    frame->setPosition(centrePosition());
    m_pCharacterLayer->addChild(frame, 2, kFrameTag);
    frame->runAction(RepeatForever::create(getFrameAnimationForStep(m_nState)));
    if (m_pCharacter) {
        m_pCharacter->setPosition(getSpinePositionInState(m_nState));
        m_pCharacter->setScale(getSpineScaleInState(m_nState));
    }
}

// ---- the character ---------------------------------------------------------------------------------------------

void MultiStepCentralStickyWildSideExperience::playCharacterAnimation(const std::string& name, int times,
                                                                      const std::string& sound, float delay) {
    // The sound runs on this node's own timeline, so it is played even when there is no skeleton.
    runAction(
        Sequence::create(DelayTime::create(delay), TZFuncHelper::create([this, sound] { playSound(sound); }), nullptr));
    if (!m_pCharacter) return;
    m_pCharacter->clearTrack(0);
    m_pCharacter->setAnimation(0, name, false);
    for (int k = 1; k < times; ++k) m_pCharacter->addAnimation(0, name, false);
    TrackEntry* idle = m_pCharacter->addAnimation(0, "idle", true);
    // The busy flags are cleared when the idle loop starts, which is after the last queued pass. A
    // new reaction clears the track first, so the idle entry of the interrupted one does not start
    // and cannot release the flags too early.
    m_pCharacter->setTrackStartListener(idle, [this](int track) {
        if (track != 0) return;
        m_bHitBusy = m_bAttackBusy = m_bMoveBusy = false;
    });
}

// Each of the three reactions ignores a repeat of itself while it is playing but may interrupt the
// other two, so it sets its own flag and clears theirs.
void MultiStepCentralStickyWildSideExperience::playSpineAnimationOnHit() {
    if (m_bHitBusy) return;
    static const char* const kReactions[] = {"reaction_1", "reaction_2", "reaction_3"};
    static const char* const kSounds[] = {"sound_hit_1.mp3", "sound_hit_2.mp3", "sound_hit_3.mp3"};
    const int state = std::clamp(m_nState, 0, 2);
    // Without a skeleton no idle entry would ever clear the flag, so it is left unset and the
    // sound can play again next time.
    m_bHitBusy = m_pCharacter != nullptr;
    m_bAttackBusy = m_bMoveBusy = false;
    playCharacterAnimation(kReactions[state], 1, kSounds[state], 0.f);
}

void MultiStepCentralStickyWildSideExperience::playSpineAnimationOnAttack() {
    if (m_bAttackBusy) return;
    m_bAttackBusy = m_pCharacter != nullptr;
    m_bHitBusy = m_bMoveBusy = false;
    // The sound follows 0.3 seconds after the clip starts.
    playCharacterAnimation("attack", 1, "sound_attack.mp3", 0.3f);
}

void MultiStepCentralStickyWildSideExperience::playSpineAnimationOnMove(int count) {
    // A count below 1 is refused here, because playCharacterAnimation would still play one pass
    // for it.
    if (count < 1 || m_bMoveBusy) return;
    m_bMoveBusy = m_pCharacter != nullptr;
    m_bHitBusy = m_bAttackBusy = false;
    playCharacterAnimation("position_change", count, "sound_move_in.mp3", 0.f);
}

// ---- reactions -------------------------------------------------------------------------------------------------

int MultiStepCentralStickyWildSideExperience::getReactionTitleForLines(int lines) const {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    const int maximum = stage ? stage->getCurrentMaxLines() : 100;
    // Guards the division below against a stage that reports no lines.
    if (maximum <= 0) return 0;
    const float rate = static_cast<float>(lines) / static_cast<float>(maximum);
    if (rate <= 0.06f) return 0;
    if (rate < 0.15f) return 1;
    if (rate < 0.24f) return 2;
    if (rate < 0.55f) return 3;
    return 4;
}

// Shows what a firing adds to the bar: particles fly from the centre to the fill level, a "+n"
// count rises, and a title follows if the share of lines earns one. The sprites and the emitter
// remove themselves, so there is nothing for the caller to clean up.
void MultiStepCentralStickyWildSideExperience::showReactionAnimation(int lines) {
    if (!m_pEffectsLayer) return;
    const Vec2 centre = centrePosition();
    if (ParticleSystemQuad* hit = particles("hit_reaction_fill_bar_particle")) {
        hit->setEmissionRate(hit->getEmissionRate() * 0.3f);
        hit->setAutoRemoveOnFinish(true);
        hit->setPosition(centre);
        m_pEffectsLayer->addChild(hit, 0);
        Vec2 target = centre;
        if (Node* top = m_pBarNode ? m_pBarNode->getChildByTag(kTopFillParticlesTag) : nullptr) {
            // The fill-level emitter lives in the bar node and the flying particles in the effects
            // layer, so the point goes through world space. Without a bar the target stays at the
            // centre and the particles do not travel.
            target = m_pEffectsLayer->convertToNodeSpace(m_pBarNode->convertToWorldSpace(top->getPosition()));
        }
        // On arrival the emitter just stops producing; auto-removal takes the node away after its
        // last particles have died.
        hit->runAction(Sequence::create(MoveTo::create(0.75f, target),
                                        TZFuncHelper::create([hit] { hit->stopSystem(); }), nullptr));
    }

    // Wide enough for any 32-bit int with the plus sign and the terminator, 13 characters at most.
    char text[24];
    std::snprintf(text, sizeof text, "+%d", lines);
    if (LabelBMFont* count = label(text, prefixed("bar_reaction_font"))) {
        count->setPosition(centre);
        count->setScale(0.f);
        count->setOpacity(0);
        m_pEffectsLayer->addChild(count, 0, kReactionLabelTag);
        // The content size does not depend on the scale, so the rise is right even though the
        // label starts at scale 0.
        const float rise = 2.f * count->getContentSize().height;
        count->runAction(EaseOut::create(MoveBy::create(1.5f, Vec2(0.f, rise)), 2.f));
        count->runAction(Sequence::create(ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.1f, 1.0f), nullptr));
        // Fading in, holding and fading out take 0.2 + 1.1 + 0.2 = 1.5 seconds, the length of the
        // rise, so the label goes as its movement ends.
        count->runAction(Sequence::create(FadeIn::create(0.2f), DelayTime::create(1.1f), FadeOut::create(0.2f),
                                          RemoveSelf::create(true), nullptr));
    }

    const int rating = getReactionTitleForLines(lines);
    if (rating == 0) return;
    Sprite* title = picture(prefixed("bar_reaction_title_") + std::to_string(rating), Size(300.f, 90.f));
    BaseStageWithSideExperienceEntryPoints* stage = host();
    title->setPosition(stage ? stage->getSymbolGlobalPositionFromSymbolIndexOnReel(2, 0) : Vec2::ZERO);
    title->setOpacity(0);
    title->setScale(3.f);
    m_pEffectsLayer->addChild(title, 0);
    // The 0.75-second wait matches the flight of the particles, so the title drops in when they
    // reach the bar. The title is fully transparent until then, which hides its starting scale of
    // 3.
    title->runAction(Sequence::create(DelayTime::create(0.75f), FadeIn::create(0.2f), DelayTime::create(0.75f),
                                      FadeOut::create(0.2f), RemoveSelf::create(true), nullptr));
    title->runAction(
        Sequence::create(DelayTime::create(0.75f), ScaleTo::create(0.2f, 0.9f), ScaleTo::create(0.1f, 1.0f), nullptr));
}

// ---- the bar ---------------------------------------------------------------------------------------------------

void MultiStepCentralStickyWildSideExperience::updateBar() {
    if (!m_pProgressTimer) return;
    const float two = static_cast<float>(linesRequiredForStateTwo());
    const float three = static_cast<float>(linesRequiredForStateThree());
    const float counted = static_cast<float>(m_nLineCounter);
    float percent = 100.f;
    float base = 50.f;
    if (m_nState == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_1) {
        // The cap at 1 keeps surplus lines from pushing the level beyond this step's half.
        percent = truncated(std::min(1.f, counted / two) * 100.f);
        base = 0.f;
    } else if (m_nState == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_2) {
        // The rates service never holds a state-three threshold at or below state two's.
        percent = truncated(std::min(1.f, (counted - two) / (three - two)) * 100.f);
    }
    const float target = percent * 0.5f + base;
    // Read from the timer itself, so a call during a running fill measures from the level on
    // screen.
    const float current = m_pProgressTimer->getPercentage();
    const float change = truncated(std::fabs(current - target));
    Dictionary* description = Dictionary::create();
    // A tenth of a second per percent, held between 0.5 and 2 seconds: a change of 12 takes 1.2
    // seconds, a change of 3 takes 0.5 and a change of 25 takes 2.
    description->setObject(Float::create(std::clamp(change * 0.1f, 0.5f, 2.0f)), "duration");
    description->setObject(Bool::create(current < target), "is_increasing");
    description->setObject(Bool::create(current != target), "is_changing");
    description->setObject(Float::create(target), "percent_to");
    runVisualAdditionsOnBarProgressChange(description);
}

// Moves the fill, both particle systems and the valve to a new level with one shared duration. The
// input is the dictionary that updateBar builds; a missing number counts as 0 and a missing flag
// as false, so a description without "is_changing" starts no movement.
void MultiStepCentralStickyWildSideExperience::runVisualAdditionsOnBarProgressChange(Dictionary* change) {
    if (!m_pProgressTimer || !change) return;
    auto number = [change](const char* key) {
        auto* value = dynamic_cast<Float*>(change->objectForKey(key));
        return value ? value->getValue() : 0.f;
    };
    auto flag = [change](const char* key) {
        auto* value = dynamic_cast<Bool*>(change->objectForKey(key));
        return value && value->getValue();
    };
    // An earlier fill has to end first, otherwise two progress actions would set the percentage in
    // the same frame.
    m_pProgressTimer->stopActionByTag(kProgressActionTag);
    if (!flag("is_changing")) return;
    const float duration = number("duration");
    const bool increasing = flag("is_increasing");
    const float to = truncated(number("percent_to"));
    Action* progress = ProgressTo::create(duration, to);
    progress->setTag(kProgressActionTag);
    m_pProgressTimer->runAction(progress);

    auto* top =
        m_pBarNode ? dynamic_cast<ParticleSystemQuad*>(m_pBarNode->getChildByTag(kTopFillParticlesTag)) : nullptr;
    // The level emitter sparkles on a rise; on a fall it still moves with the level but is not
    // restarted.
    if (top && increasing) top->resetSystem();
    playSound("multi_step_center_wild_side_experience_sound_bar_fill.mp3");
    const float f = to / 100.f;
    const Vec2 timer = m_pProgressTimer->getPosition();
    const Size timerSize = m_pProgressTimer->getContentSize();
    if (top) {
        // Drops the previous move together with its closing stopSystem call, which would otherwise
        // silence the emitter in the middle of the new move.
        top->stopAllActions();
        top->runAction(
            Sequence::create(MoveTo::create(duration, Vec2(timer.x, timer.y + (f - 0.5f) * timerSize.height)),
                             TZFuncHelper::create([top] { top->stopSystem(); }), nullptr));
    }
    auto* fill = m_pBarNode ? dynamic_cast<ParticleSystemQuad*>(m_pBarNode->getChildByTag(kFillParticlesTag)) : nullptr;
    if (fill) {
        // The fill particles jump to the middle of the part that will be filled and spread over
        // half its height each way, less half a point. At 25 percent of 380 points the middle lies
        // 142.5 below the timer's centre and the spread is 47, which covers -189.5 to -95.5.
        fill->setPosition(Vec2(timer.x, timer.y + (f * 0.5f - 0.5f) * timerSize.height));
        fill->setPosVar(Vec2(timerSize.width * 0.5f, f * 0.5f * timerSize.height - 0.5f));
        // The number of particles grows with the filled height to keep the density even: 50 at a
        // quarter, 200 when full.
        const unsigned int total = static_cast<unsigned int>(std::max(0.f, f * 200.f));
        fill->setTotalParticles(total);
        // Dividing the total by the lifetime replaces particles as fast as they die, so the
        // population stays near the total. The test avoids a division by zero.
        if (fill->getLife() > 0.f) fill->setEmissionRate(static_cast<float>(total) / fill->getLife());
    }
    Node* valve = m_pBarNode ? m_pBarNode->getChildByTag(kValveTag) : nullptr;
    // A turn already under way is left to finish, so quick successive changes do not pile up
    // rotations.
    if (valve && valve->getNumberOfRunningActions() == 0) {
        // One full turn per second of filling, backwards when the level falls: 1.2 seconds give
        // 432 degrees.
        const float turn = duration * 360.f * (increasing ? 1.f : -1.f);
        valve->runAction(EaseInOut::create(RotateBy::create(duration, turn), 2.f));
    }
}

// Switches the blinking alarm on the bar. The tagged blink action on the bar node is itself the
// on/off state, so repeating a call with the same value changes nothing.
void MultiStepCentralStickyWildSideExperience::setShouldDisplayThirdStateIndicator(bool show) {
    if (!m_pBarNode) return;
    const bool blinking = m_pBarNode->getActionByTag(kAlarmTag) != nullptr;
    if (show && !blinking) {
        Sprite* alarm = picture(prefixed("bar_alarm_on"), Size(60.f, 60.f));
        const Size bar = m_pBarNode->getContentSize();
        alarm->setPosition(Vec2(bar.width * 0.065f, bar.height * 0.74f));
        m_pBarNode->addChild(alarm, 1, kAlarmTag);
        const std::string sound = "multi_step_center_wild_side_experience_sound_alarm.mp3";
        // Sounds at once; afterwards the blink repeats it once a second, each time the lamp comes
        // back on.
        playSound(sound);
        Action* blink = RepeatForever::create(
            Sequence::create(DelayTime::create(0.5f), TZFuncHelper::create([alarm] { alarm->setVisible(false); }),
                             DelayTime::create(0.5f), TZFuncHelper::create([this, alarm, sound] {
                                 alarm->setVisible(true);
                                 playSound(sound);
                             }),
                             nullptr));
        // The action and the sprite carry the same tag, but one is looked up among actions and the
        // other among children, so they do not clash.
        blink->setTag(kAlarmTag);
        m_pBarNode->runAction(blink);
    } else if (!show && blinking) {
        // The action goes before the sprite, because its callbacks hold a bare pointer to the
        // alarm and must not run once it is gone.
        m_pBarNode->stopActionByTag(kAlarmTag);
        m_pBarNode->removeChildByTag(kAlarmTag, true);
    }
}

// ---- the average-bet box ---------------------------------------------------------------------------------------

void MultiStepCentralStickyWildSideExperience::toggleAverageBetBox(Ref*) {
    if (!m_bToggleAllowed || m_bBoxMoving || !m_pAverageBetBox) return;
    // The slide is relative to where the box is, so a second one started midway would leave it in
    // the wrong place. The flag blocks taps for the half second it takes.
    m_bBoxMoving = true;
    const float width = m_pAverageBetBox->getContentSize().width;
    const float shift = (m_bBoxOpen ? -0.85f : 0.85f) * width;
    const float turn = m_bBoxOpen ? 180.f : -180.f;
    m_pAverageBetBox->runAction(Sequence::create(EaseInOut::create(MoveBy::create(0.5f, Vec2(shift, 0.f)), 3.f),
                                                 TZFuncHelper::create([this] { m_bBoxMoving = false; }), nullptr));
    // Flipped as the slide starts, not when it ends, and after the shift and turn have been worked
    // out from the old value.
    m_bBoxOpen = !m_bBoxOpen;
    for (int tag : {kArrowTag, kSecondArrowTag}) {
        if (Node* arrow = m_pAverageBetBox->getChildByTag(tag)) arrow->runAction(RotateBy::create(0.5f, turn));
    }
}

// Follows the state of the stage's buttons. The host is asked first and the notification's "state"
// entry counts only without one; a missing entry is taken as disabled. Enabling allows toggling
// again but does not reopen a box that was closed here.
void MultiStepCentralStickyWildSideExperience::onBtnStateChanged(Ref* dictionary) {
    bool enabled = false;
    if (BaseStageWithSideExperienceEntryPoints* stage = host()) {
        enabled = stage->getBtnState();
    } else if (auto* values = dynamic_cast<Dictionary*>(dictionary)) {
        auto* state = dynamic_cast<Bool*>(values->objectForKey("state"));
        enabled = state && state->getValue();
    }
    if (enabled) {
        m_bToggleAllowed = true;
        return;
    }
    // Closing has to come before the permission is withdrawn, because toggleAverageBetBox refuses
    // to move without it.
    if (m_bBoxOpen) toggleAverageBetBox();
    m_bToggleAllowed = false;
}

// ---- symbol changes and the transition -------------------------------------------------------------------------

void MultiStepCentralStickyWildSideExperience::runSymbolChangePresentation(SymbolSprite* symbol, bool playSoundNow) {
    if (playSoundNow) playSound("tier_up_symbol_effect.mp3");
    Sprite* shown = symbol ? symbol->getM_sprite() : nullptr;
    if (!shown) return;
    shown->runAction(Sequence::create(ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.2f, 0.f), nullptr));
    // Lasts as long as the 0.1 + 0.2 seconds of scaling, so the symbol vanishes in size and
    // opacity together.
    shown->runAction(FadeOut::create(0.3f));
    if (!m_pEffectsLayer) return;
    Sprite* effect = picture(std::string(kSymbolChange) + "_0", kSymbolCell);
    Node* parent = shown->getParent();
    // The symbol and the effect have different parents, so the position is converted through world
    // space. A sprite without a parent has its own position used as it is.
    effect->setPosition(parent ? m_pEffectsLayer->convertToNodeSpace(parent->convertToWorldSpace(shown->getPosition()))
                               : shown->getPosition());
    m_pEffectsLayer->addChild(effect, 0);
    effect->runAction(Sequence::create(getSymbolChangeAnimation(), RemoveSelf::create(true), nullptr));
}

// The counterpart to runSymbolChangePresentation: the new symbol starts invisible at scale 0, and
// the fade takes the same 0.3 seconds as the two scaling steps.
void MultiStepCentralStickyWildSideExperience::runSymbolGrowIn(SymbolSprite* symbol) {
    Sprite* shown = symbol ? symbol->getM_sprite() : nullptr;
    if (!shown) return;
    shown->setScale(0.f);
    shown->setOpacity(0);
    shown->runAction(FadeIn::create(0.3f));
    shown->runAction(popIn(1.1f, 0.1f));
}

// Animates the move between two steps, with u as the time unit in seconds. Character, frames and
// title are in place after about u, while the alarm goes on until 4u + 0.1, so 4.1 seconds for u =
// 1. The state field is not changed here; both states come in as arguments.
void MultiStepCentralStickyWildSideExperience::runTransitionPresentation(int from, int to, float u) {
    // Leaving step three plays the clip four times, other moves twice. A move clip that is already
    // running is not restarted.
    if (!m_bMoveBusy) playSpineAnimationOnMove(from == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_3 ? 4 : 2);
    setShouldDisplayThirdStateIndicator(true);
    runAction(Sequence::create(DelayTime::create(u + 0.1f + 3.f * u),
                               TZFuncHelper::create([this] { setShouldDisplayThirdStateIndicator(false); }), nullptr));
    if (m_pCharacter) {
        m_pCharacter->runAction(MoveTo::create(u, getSpinePositionInState(to)));
        m_pCharacter->runAction(ScaleTo::create(u + 0.1f, getSpineScaleInState(to)));
    }
    // The experience's own layer shakes (it shows nothing itself).
    Tools::shakeNode(this, u, 0.0025f);

    if (m_pCharacterLayer) {
        Node* old = m_pCharacterLayer->getChildByTag(kFrameTag);
        // Old and new frame are scaled towards each other and swapped at u/2. When moving to the
        // single column, the old frame stretches to 1.5 of its height while the new one starts at
        // half its own; when moving back to the single symbol, the old one shrinks to 0.5 and the
        // new one starts at 1.5.
        static const Vec2 kStartScale[] = {Vec2(1.5f, 1.5f), Vec2(1.0f, 0.5f), Vec2(0.5f, 1.0f)};
        static const Vec2 kEndScale[] = {Vec2(0.5f, 0.5f), Vec2(1.0f, 1.5f), Vec2(1.5f, 1.0f)};
        const int index = std::clamp(to, 0, 2);
        Sprite* frame = picture(std::string(kFrameNames[index]) + "_0", kFrameSizes[index]);
        frame->setPosition(old ? old->getPosition() : centrePosition());
        frame->setVisible(false);
        frame->setOpacity(0);
        frame->setScale(kStartScale[index].x, kStartScale[index].y);
        m_pCharacterLayer->addChild(frame, old ? old->getZOrder() : 2);
        frame->runAction(RepeatForever::create(getFrameAnimationForStep(to)));
        // The frame appears at u/2 and reaches its real size at u. Its fade runs from u/4 to 3u/4,
        // so it is already about half opaque when it is first shown.
        frame->runAction(
            Sequence::create(DelayTime::create(u / 2.f), Show::create(), ScaleTo::create(u / 2.f, 1.f, 1.f), nullptr));
        frame->runAction(Sequence::create(DelayTime::create(u / 4.f), FadeIn::create(u / 2.f), nullptr));
        // The state change puts the lasting frame in place: this one goes then.
        frame->runAction(Sequence::create(DelayTime::create(u + 0.1f), RemoveSelf::create(true), nullptr));
        if (old) {
            // Without the tag the outgoing frame can no longer be taken for the lasting one by
            // updateCurrentVisualState or a further transition. It removes itself at u/2, with its
            // fade halfway through.
            old->setTag(-1);
            old->runAction(Sequence::create(ScaleTo::create(u / 2.f, kEndScale[index].x, kEndScale[index].y),
                                            RemoveSelf::create(true), nullptr));
            old->runAction(FadeOut::create(u));
        }
        if (Node* title = m_pCharacterLayer->getChildByTag(kWildTitleTag)) {
            title->runAction(MoveTo::create(u, getWildTitlePositionInState(to)));
            title->runAction(ScaleTo::create(u, getWildTitleScaleInState(to)));
        }
    }

    const std::vector<SymbolSprite*> before = getSymbolsBehindFrameForStep(from);
    const std::vector<SymbolSprite*> after = getSymbolsBehindFrameForStep(to);
    auto contains = [](const std::vector<SymbolSprite*>& list, SymbolSprite* symbol) {
        return std::find(list.begin(), list.end(), symbol) != list.end();
    };
    BaseStageWithSideExperienceEntryPoints* stage = host();
    // The area grows: symbols that will newly lie behind the frame shrink away from u/2 on, as the
    // new frame appears. Those already covered are hidden and are skipped.
    if (before.size() < after.size()) {
        for (SymbolSprite* symbol : after) {
            Sprite* shown = symbol->getM_sprite();
            if (contains(before, symbol) || !shown) continue;
            shown->runAction(Sequence::create(DelayTime::create(u / 2.f), ScaleTo::create(0.1f, 1.1f),
                                              ScaleTo::create(0.2f, 0.f), nullptr));
            shown->runAction(Sequence::create(DelayTime::create(u / 2.f), FadeOut::create(0.3f), nullptr));
        }
        return;
    }
    for (SymbolSprite* symbol : before) {
        Sprite* shown = symbol->getM_sprite();
        if (contains(after, symbol) || !shown) continue;
        // The symbol was hidden while the frame covered it, so its sprite is first put at the
        // result position given by the stage.
        if (stage) shown->setPosition(stage->getResultSymbolsPositionOnScreen(symbol));
        shown->setVisible(true);
        // Scale and opacity start at zero because the sprite is switched visible at once but
        // should not be seen before u/2.
        shown->setScale(0.f);
        shown->setOpacity(0);
        symbol->setM_fVisible(true);
        shown->runAction(Sequence::create(DelayTime::create(u / 2.f), ScaleTo::create(0.2f, 1.1f),
                                          ScaleTo::create(0.1f, 1.0f), nullptr));
        shown->runAction(Sequence::create(DelayTime::create(u / 2.f), FadeIn::create(0.3f), nullptr));
    }
}

// ---- the free-spins popup --------------------------------------------------------------------------------------

void MultiStepCentralStickyWildSideExperience::showFreeSpinsWonPopup() {
    if (!m_pPopupLayer || getFreeSpinsPopup()) return;
    ModalLayer* popup = ModalLayer::create();
    if (!popup) return;
    popup->setPosition(Vec2::ZERO);
    Tools::initOpaqueBGEffect(popup, 0.5f, 200.f, true);
    // The tag is what getFreeSpinsPopup looks for, and with it the guard at the top of this
    // method.
    m_pPopupLayer->addChild(popup, 0, kPopupTag);
    const Size size = popup->getContentSize();
    const float w = size.width;
    const float h = size.height;

    Sprite* title = picture(prefixed("win_screen_title"), Size(600.f, 120.f));
    title->setPosition(Vec2(w / 2.f, h / 2.f + title->getContentSize().height * 1.25f));
    Sprite* footer = picture(prefixed("win_screen_footer"), Size(500.f, 80.f));
    footer->setPosition(Vec2(w / 2.f, h / 2.f - footer->getContentSize().height * 0.85f));
    Sprite* box = picture(prefixed("win_screen_win_box"), Size(360.f, 200.f));
    box->setPosition(Vec2(w / 2.f, h / 2.f + box->getContentSize().height * 0.15f));
    for (Sprite* part : {title, footer}) {
        // Title and footer drop in from three times their size, while the box grows from nothing.
        // They stay transparent until their landing starts.
        part->setOpacity(0);
        part->setScale(3.f);
        popup->addChild(part, 1);
    }
    box->setOpacity(0);
    box->setScale(0.f);
    popup->addChild(box, 1);

    LabelBMFont* count = label(std::to_string(spinsInThirdState()), prefixed("win_screen_font"));
    if (count) {
        count->setPosition(box->getPosition() - Vec2(0.f, box->getContentSize().height * 0.05f));
        count->setScale(Tools::getLabelScaleByContainerMaxWidth(box->getContentSize().width * 0.22f, count, false));
        count->setVisible(false);
        popup->addChild(count, 2);
    }
    Sprite* normal = picture(prefixed("win_screen_btn_collect_static"), Size(260.f, 90.f));
    Sprite* pressed = picture(prefixed("win_screen_btn_collect_pressed"), Size(260.f, 90.f));
    MenuItemSprite* collect = MenuItemSprite::create(
        normal, pressed, this, menu_selector(MultiStepCentralStickyWildSideExperience::onWinPopupClosed));
    if (collect) {
        collect->setPosition(Vec2(w / 2.f, h / 2.f - collect->getContentSize().height * 2.75f));
        collect->setOpacity(0);
        collect->setScale(4.f);
        // Taps are refused until the button has landed, so the popup cannot be collected before
        // its content has been shown.
        collect->setEnabled(false);
        if (Menu* menu = Menu::create(collect, nullptr)) {
            menu->setPosition(Vec2::ZERO);
            menu->setTouchPriority(kPopupTouchPriority);
            popup->addChild(menu, 3);
        }
    }

    // Builds a fresh action per call, since one action cannot run on several nodes. A part fades
    // and scales in for 0.2 seconds, plays its sound at the moment of impact and settles in 0.05.
    // The sound name is kept as a bare pointer until then, so pass string literals.
    auto landing = [this](float overshoot, const char* sound) {
        return Sequence::create(Spawn::create(FadeIn::create(0.2f), ScaleTo::create(0.2f, overshoot), nullptr),
                                TZFuncHelper::create([this, sound] { playSound(prefixed(sound)); }),
                                ScaleTo::create(0.05f, 1.0f), nullptr);
    };
    popup->runAction(Sequence::create(DelayTime::create(0.5f), TZFuncHelper::create([this] {
                                          // The alarm may still be sounding from the transition;
                                          // it is silenced as the popup's own sound begins.
                                          setShouldDisplayThirdStateIndicator(false);
                                          playSound(prefixed("win_screen_sound_bg.mp3"));
                                      }),
                                      nullptr));
    title->runAction(Sequence::create(DelayTime::create(0.5f), landing(0.95f, "win_screen_sound_hit_1.mp3"), nullptr));
    footer->runAction(
        Sequence::create(DelayTime::create(0.85f), landing(0.95f, "win_screen_sound_hit_2.mp3"), nullptr));
    box->runAction(Sequence::create(DelayTime::create(1.2f), landing(1.1f, "win_screen_sound_hit_3.mp3"),
                                    TZFuncHelper::create([count] {
                                        // The number appears once the box has settled, at about
                                        // 1.45 seconds.
                                        if (count) count->setVisible(true);
                                    }),
                                    nullptr));
    if (collect) {
        collect->runAction(Sequence::create(
            DelayTime::create(2.2f), landing(0.9f, "win_screen_sound_collect_btn_appears.mp3"),
            TZFuncHelper::create([collect] { collect->setEnabled(true); }), TZFuncHelper::create([collect] {
                // The endless pulse is started from a callback because a Sequence needs steps of
                // finite length.
                collect->runAction(RepeatForever::create(
                    Sequence::create(ScaleTo::create(1.f, 0.9f), ScaleTo::create(1.f, 1.0f), nullptr)));
            }),
            nullptr));
    }
}
