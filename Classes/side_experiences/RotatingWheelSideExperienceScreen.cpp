// The visible half of the rotating wheel: the wheel with its frame, pointer and shine, the bar, the segment
// labels at the current bet, the turns and the move into full view, the sparks and diamonds, the info screen.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/ResourceManager.h"
#include "labels/LabelBMFont.h"
#include "machines/reels/BarStage.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemImage.h"
#include "nodes/LayerColor.h"
#include "nodes/ProgressTimer.h"
#include "particles/ParticleSystemQuad.h"
#include "side_experiences/RotatingWheelSideExperience.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/SymbolSprite.h"
#include "tools/ModalLayer.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"
#include "tools/VelloraShaderMaskedSprite.h"

using namespace qx;

namespace {

constexpr const char* kOwner = "RotatingWheelSideExperience";
constexpr const char* kSparkParticle = "symbol_collection_side_experience_collection_particle";
constexpr const char* kPoofParticle = "rotating_wheel_side_experience_win_box_poof_particle";
// 360 degrees over 30 segments; it has to change together with `kSegments`.
constexpr float kDegreesPerSegment = 12.f;
// The tags let a new turn find and stop the wheel's and the pointer's running actions without
// touching other actions on those sprites, such as the move between reveal states.
constexpr int kPointerActionTag = 0x52575031;
constexpr int kWheelActionTag = 0x52575032;

// The stand-in sizes (design points) of the package's pictures while the package is not on the device.
const Size kWheelSize(520.f, 520.f);
const Size kFrameSize(600.f, 360.f);
const Size kArrowSize(50.f, 70.f);
const Size kBarSize(90.f, 360.f);
const Size kBarFillSize(70.f, 330.f);
const Size kCounterBoxSize(110.f, 60.f);
const Size kDiamondSize(40.f, 34.f);
const Size kFreeSpinsSize(44.f, 44.f);
const Size kBonusSize(80.f, 80.f);
const Size kInfoPopupSize(700.f, 450.f);
const Size kCloseButtonSize(70.f, 70.f);

std::string themed(const std::string& name) {
    return Tools::imageNameByStageWithStage(name, g_sCurrentTheme);
}

// A point below the wheel's centre, `fromBottom` of the wheel's height above its bottom edge, turned
// counter-clockwise about the centre by the segment's angle (in the wheel's own coordinates).
Vec2 segmentPoint(const Size& wheel, float fromBottom, int segment) {
    // On a wheel 520 high, `fromBottom` 0.03 gives a radius of 260 - 15.6 = 244.4, so segment 0
    // lies at (260, 15.6) and segment 15, half a circle on, at (260, 504.4).
    const float radius = wheel.height / 2.f - fromBottom * wheel.height;
    const float angle = kDegreesPerSegment * static_cast<float>(segment) * static_cast<float>(M_PI) / 180.f;
    return Vec2(wheel.width / 2.f + radius * std::sin(angle), wheel.height / 2.f - radius * std::cos(angle));
}

}  // namespace

Sprite* RotatingWheelSideExperience::picture(const std::string& name, float width, float height) const {
    return BarStage::themePicture(themed(name), Size(width, height), kOwner);
}

void RotatingWheelSideExperience::setShine(bool on) {
    // The mask is hidden by opacity alone, so it stays in the tree and keeps following the wheel
    // between reveal states.
    if (shineMaskSprite) shineMaskSprite->setOpacity(on ? 255 : 0);
}

// ---- building ----------------------------------------------------------------------------------------------

void RotatingWheelSideExperience::registerOnSpinMachine() {
    // The screen is built before the host is looked up, so the nodes exist even without a stage;
    // in that case the layer is just not attached to anything.
    loadUI();
    BaseStage* stage = lineHost();
    if (stage && !getParent()) stage->addChild(this, kLayerZOrder);
}

void RotatingWheelSideExperience::loadUI() {
    // `rootNode` doubles as the "already built" mark: a second call keeps the existing nodes and
    // does not fill the label arrays twice.
    if (rootNode) return;
    const Size window = Director::getInstance()->getWinSize();
    rootNode = Node::create();
    rootNode->setContentSize(window);
    rootNode->setAnchorPoint(Vec2(0.f, 0.f));
    rootNode->setPosition(Vec2(0.f, 0.f));
    // Draw order: this node sits at 0 and the wheel, frame and pointer at 1 and 2 beside it. The
    // dim layer inside it therefore darkens the bar but not the wheel, and sparks added here at 3
    // pass over the dimming but behind the wheel.
    addChild(rootNode, 0);
    barNode = Node::create();
    barNode->setContentSize(window);
    barNode->setAnchorPoint(Vec2(0.f, 0.f));
    barNode->setPosition(Vec2(0.f, 0.f));
    rootNode->addChild(barNode, 0);
    dimLayer = LayerColor::create(Color4B(0, 0, 0, 0), window.width, window.height);
    dimLayer->setAnchorPoint(Vec2(0.f, 0.f));
    dimLayer->setPosition(Vec2(0.f, 0.f));
    dimLayer->setOpacity(0);
    rootNode->addChild(dimLayer, 0, kDimLayerTag);

    barGoal = kBarGoal;
    // The stored progress has to be read before the labels are created, since their first text
    // comes from it.
    barProgress = getBarProgress();
    const float W = window.width;
    const float H = window.height;

    barBackground = picture("bar_background", kBarSize.width, kBarSize.height);
    const Size barSize = barBackground->getContentSize();
    barBackground->setPosition(Vec2(W / 2.f - 5.15f * barSize.width, H / 2.f - 0.1f * barSize.height));
    barNode->addChild(barBackground, 0, 1);
    barCounterBox = picture("bar_font_container", kCounterBoxSize.width, kCounterBoxSize.height);
    const Size boxSize = barCounterBox->getContentSize();
    // Half of both heights puts the box's top edge exactly on the bar's bottom edge.
    barCounterBox->setPosition(Vec2(barBackground->getPositionX(),
                                    barBackground->getPositionY() - barSize.height / 2.f - boxSize.height / 2.f));
    barNode->addChild(barCounterBox, 2);
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    const std::string font = Tools::fontNameForName("LobbyFontBig");
    barGoalLabel = LabelBMFont::create(resources->returnIntegerThousandCommaStringNotCurrency(barGoal), font);
    barProgressLabel = LabelBMFont::create(resources->returnIntegerThousandCommaStringNotCurrency(barProgress), font);
    // Creating a label can yield null, so both labels are checked here and again in
    // `updateBarLabels`.
    if (barGoalLabel) {
        barGoalLabel->setScale(0.5f);
        barGoalLabel->setPosition(Vec2(boxSize.width / 2.f, 0.2f * boxSize.height));
        barCounterBox->addChild(barGoalLabel);
    }
    if (barProgressLabel) {
        barProgressLabel->setScale(0.5f);
        barProgressLabel->setPosition(Vec2(boxSize.width / 2.f, 0.65f * boxSize.height));
        barCounterBox->addChild(barProgressLabel);
    }
    Sprite* fill = BarStage::themePicture(Tools::imageNameByStage("bar_fill"), kBarFillSize, kOwner);
    barFillTimer = ProgressTimer::create(fill);
    if (barFillTimer) {
        barFillTimer->setType(ProgressTimer::Type::BAR);
        // A midpoint at the bottom and a change rate of 1 in y only make the fill grow upwards at
        // full width.
        barFillTimer->setMidpoint(Vec2(0.f, 0.f));
        barFillTimer->setBarChangeRate(Vec2(0.f, 1.f));
        barFillTimer->setPosition(barBackground->getPosition());
        barNode->addChild(barFillTimer, 1);
    }

    wheelSprite = picture("wheel", kWheelSize.width, kWheelSize.height);
    wheelFrameSprite = picture("wheel_frame", kFrameSize.width, kFrameSize.height);
    arrowSprite = picture("arrow", kArrowSize.width, kArrowSize.height);
    // Anchored at the middle of its lower edge, so the pointer wiggles about its foot, and its
    // position is that of the foot, not of the centre.
    arrowSprite->setAnchorPoint(Vec2(0.5f, 0.f));
    // The frame shares z-order 1 with the wheel and covers it only because it is added later.
    addChild(wheelSprite, 1);
    addChild(wheelFrameSprite, 1);
    addChild(arrowSprite, 2);
    wheelSprite->setPosition(getWheelPositionInRevealState(revealState));
    wheelFrameSprite->setPosition(getWheelFramePositionInRevealState(revealState));
    arrowSprite->setPosition(getArrowPositionInRevealState(revealState));

    const Size wheel = wheelSprite->getContentSize();
    // Both arrays must exist before this point. From here on an index in them is taken as the
    // segment number.
    outerLabels->removeAllObjects();
    innerLabels->removeAllObjects();
    char text[16];
    for (int i = 0; i < kSegments; ++i) {
        // Negative rotation is counter-clockwise, matching `segmentPoint`: segment 1 is drawn at
        // -12 degrees and stands upright once the wheel has turned 12 degrees clockwise to bring
        // it to the bottom.
        const float rotation = -kDegreesPerSegment * static_cast<float>(i);
        // The index and "+10" are placeholders that `updatePrizeLabels` overwrites for each
        // segment that has a prize.
        std::snprintf(text, sizeof(text), "%d", i);
        LabelBMFont* outer = LabelBMFont::create(text, font);
        LabelBMFont* inner = LabelBMFont::create("+10", font);
        if (outer) {
            outer->setPosition(segmentPoint(wheel, 0.03f, i));
            outer->setRotation(rotation);
            wheelSprite->addChild(outer, 1);
            outerLabels->addObject(outer);
        }
        if (inner) {
            inner->setPosition(segmentPoint(wheel, 0.125f, i));
            inner->setRotation(rotation);
            wheelSprite->addChild(inner, 1);
            innerLabels->addObject(inner);
        }
        // -1 stands for a segment beyond the prize list; it matches no kind and gets no icon.
        const int kind = i < static_cast<int>(wheelPrizes.size()) ? wheelPrizes[i].first : -1;
        Sprite* icon = nullptr;
        if (kind == 0) {
            icon = picture("black_diamond", kDiamondSize.width, kDiamondSize.height);
            icon->setPosition(segmentPoint(wheel, 0.07f, i));
        } else if (kind == 1) {
            icon = picture("free_spins", kFreeSpinsSize.width, kFreeSpinsSize.height);
            icon->setPosition(segmentPoint(wheel, 0.07f, i));
        } else if (kind == 2) {
            icon = picture("bonus", kBonusSize.width, kBonusSize.height);
            icon->setScale(0.45f);
            icon->setPosition(segmentPoint(wheel, 0.06f, i));
        }
        if (icon) {
            icon->setRotation(rotation);
            wheelSprite->addChild(icon, 1);
        }
    }

    Sprite* mask = picture("wheel_frame_mask", kFrameSize.width, kFrameSize.height);
    shineMaskSprite = mask;
    if (VelloraShaderMaskedSprite* shader = VelloraShaderMaskedSprite::createWithSprite(mask)) {
        shader->setTimeScaleFactor(1.5f);
    }
    mask->setPosition(getShineMaskSpriteRelativePosition(revealState));
    // Starts invisible; `setShine` raises the opacity when the shine is wanted.
    mask->setOpacity(0);
    addChild(mask, 1);

    // Needs both label arrays filled and the wheel sprite in place, so it cannot move above the
    // loop.
    updatePrizeLabels();
    saveBarProgress(barProgress);
    updateBarLabels();

    // A menu item without a picture, laid over the bar, so that pressing the bar opens the info
    // screen.
    barTouchArea = MenuItem::create(this, menu_selector(RotatingWheelSideExperience::showInfoScreen));
    barTouchArea->setContentSize(barSize);
    // The bar's position can be used as it is because the bar node and the menu both lie at the
    // root's origin.
    barTouchArea->setPosition(barBackground->getPosition());
    Menu* menu = Menu::create(barTouchArea, nullptr);
    menu->setPosition(Vec2(0.f, 0.f));
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    rootNode->addChild(menu, 3);
}

// ---- positions ---------------------------------------------------------------------------------------------

Vec2 RotatingWheelSideExperience::getWheelPositionInRevealState(
    ROTATING_WHEEL_SIDE_EXPERIENCE_REVEAL_STATES state) const {
    if (!rootNode || !wheelSprite || !wheelFrameSprite) return Vec2(0.f, 0.f);
    const Size root = rootNode->getContentSize();
    // The wheel's bottom edge ends up 0.06 of its height above the window's middle, 31.2 points
    // for a wheel of 520, so in the partial state only what fits above that line shows.
    const float y = root.height / 2.f + 0.56f * wheelSprite->getContentSize().height;
    if (state == REVEAL_STATE_PARTIAL) return Vec2(root.width / 2.f, y);
    if (state == REVEAL_STATE_FULL) return Vec2(root.width / 2.f, y - 0.5f * wheelFrameSprite->getContentSize().height);
    return Vec2(0.f, 0.f);
}

Vec2 RotatingWheelSideExperience::getWheelFramePositionInRevealState(
    ROTATING_WHEEL_SIDE_EXPERIENCE_REVEAL_STATES state) const {
    if (!rootNode || !wheelFrameSprite) return Vec2(0.f, 0.f);
    const Size root = rootNode->getContentSize();
    const float frameH = wheelFrameSprite->getContentSize().height;
    const float y = root.height / 2.f + 0.65f * frameH;
    if (state == REVEAL_STATE_PARTIAL) return Vec2(root.width / 2.f, y);
    if (state == REVEAL_STATE_FULL) return Vec2(root.width / 2.f, y - 0.5f * frameH);
    return Vec2(0.f, 0.f);
}

Vec2 RotatingWheelSideExperience::getArrowPositionInRevealState(
    ROTATING_WHEEL_SIDE_EXPERIENCE_REVEAL_STATES state) const {
    if (!rootNode || !arrowSprite || !wheelFrameSprite) return Vec2(0.f, 0.f);
    const Size root = rootNode->getContentSize();
    const float y = root.height / 2.f + arrowSprite->getContentSize().height;
    if (state == REVEAL_STATE_PARTIAL) return Vec2(root.width / 2.f, y);
    if (state == REVEAL_STATE_FULL) return Vec2(root.width / 2.f, y - 0.5f * wheelFrameSprite->getContentSize().height);
    return Vec2(0.f, 0.f);
}

Vec2 RotatingWheelSideExperience::getShineMaskSpriteRelativePosition(
    ROTATING_WHEEL_SIDE_EXPERIENCE_REVEAL_STATES state) const {
    if (!rootNode || !arrowSprite || !wheelFrameSprite) return Vec2(0.f, 0.f);
    const Size root = rootNode->getContentSize();
    // The height is measured in pointer heights, not frame heights: 2.83 * 70 is about 198 points,
    // so a different pointer picture moves the shine too.
    const float y = root.height / 2.f + 2.83f * arrowSprite->getContentSize().height;
    if (state == REVEAL_STATE_PARTIAL) return Vec2(root.width / 2.f, y);
    if (state == REVEAL_STATE_FULL) return Vec2(root.width / 2.f, y - 0.5f * wheelFrameSprite->getContentSize().height);
    return Vec2(0.f, 0.f);
}

Vec2 RotatingWheelSideExperience::wheelPointerWorldPosition() const {
    if (!wheelSprite) return Vec2(0.f, 0.f);
    const float wheelH = wheelSprite->getContentSize().height;
    // A fixed point 0.06 of the wheel's height above its bottom edge, where the winning segment
    // comes to rest. It is taken in this layer's coordinates, so the wheel's rotation does not
    // shift it.
    const Vec2 local(wheelSprite->getPositionX(), wheelSprite->getPositionY() - wheelH / 2.f + 0.06f * wheelH);
    return convertToWorldSpace(local);
}

// ---- the wheel's moves -------------------------------------------------------------------------------------

void RotatingWheelSideExperience::setWheelRevealState(ROTATING_WHEEL_SIDE_EXPERIENCE_REVEAL_STATES state,
                                                      bool animated) {
    // Asking for the current state does nothing, so neither the sound nor the move is repeated.
    if (state == revealState) return;
    // Stored before the screen is checked, because the rest of the class reads the state even when
    // no wheel has been built.
    revealState = state;
    if (!wheelSprite) return;
    const std::pair<Node*, Vec2> moves[] = {
        {wheelFrameSprite, getWheelFramePositionInRevealState(state)},
        {wheelSprite, getWheelPositionInRevealState(state)},
        {arrowSprite, getArrowPositionInRevealState(state)},
        {shineMaskSprite, getShineMaskSpriteRelativePosition(state)},
    };
    if (animated) playEffect(state == REVEAL_STATE_FULL ? "wheel_move_down_sound.mp3" : "wheel_move_up_sound.mp3");
    for (const auto& move : moves) {
        if (!move.first) continue;
        // In simulation the nodes jump to their places, so nothing has to wait for the one-second
        // move.
        if (animated && !m_bRunInSimulationMode) {
            move.first->runAction(MoveTo::create(1.0f, move.second));
        } else {
            move.first->setPosition(move.second);
        }
    }
}

// Turns the wheel until segment `index` is at the bottom, under the pointer. The turn is a fast
// start, a jump to the target angle, a steady stretch and a slow stop. Both steady and final
// stretches are whole circles, so the jump alone decides where the wheel rests.
void RotatingWheelSideExperience::rotateWheelToIndex(int index) {
    if (!wheelSprite || !arrowSprite) return;
    const int speed = getSpinSpeed();
    float mainTime = 0.f;
    float mainAngle = 0.f;
    float finalTime = 0.f;
    unsigned int fastWiggles = 10;
    unsigned int slowWiggles = 2;
    // In the partial state the stages add up to 0.5 + 0.01 + 1.0 + 1.5 = 3.01 s, or 1.76 s at
    // speed 2; in full view they take 6.01 s whatever the speed.
    if (revealState == REVEAL_STATE_PARTIAL) {
        mainTime = speed == 2 ? 0.5f : 1.0f;
        mainAngle = 360.f;
        finalTime = speed == 2 ? 0.75f : 1.5f;
    } else if (revealState == REVEAL_STATE_FULL) {
        mainTime = 4.0f;
        // Four circles in 4 s keep the pace of 360 degrees per second that the partial turn has at
        // normal speed.
        mainAngle = 1440.f;
        finalTime = 1.5f;
        fastWiggles = 40;
        slowWiggles = 8;
    }
    SoundHelper* sound = m_bRunInSimulationMode ? nullptr : getSharedSoundHelper();
    if (sound) {
        // A turn started before the last one ended would otherwise lose the id of the effect still
        // playing; 0 means that none is.
        if (spinEffectId) sound->stopEffect(spinEffectId);
        spinEffectId = sound->playStageEffect("wheel_spin.mp3", g_sCurrentTheme);
    }
    // Strips whole circles and keeps the visible angle: 1140 degrees becomes three turns and 60.
    // Without it the rotation would grow with each spin.
    auto normalise = [this] {
        wheelTurns = static_cast<int>(wheelSprite->getRotation() / 360.f);
        wheelSprite->setRotation(wheelSprite->getRotation() - 360.f * static_cast<float>(wheelTurns));
    };
    normalise();
    // An unfinished earlier turn must go first, or two sequences would rotate the same sprite and
    // the wheel would miss its segment.
    wheelSprite->stopActionByTag(kWheelActionTag);
    arrowSprite->stopActionByTag(kPointerActionTag);
    // Index 5 gives 5 * 12 - 360 = -300 degrees, the same direction as 60, and the later whole
    // circles keep it. The 0.01 s step to that angle comes right after the accelerating circle, at
    // the wheel's fastest, where the eye does not catch it.
    Action* turn =
        Sequence::create(EaseIn::create(RotateBy::create(0.5f, 360.f), 3.f), TZFuncHelper::create(normalise),
                         RotateTo::create(0.01f, static_cast<float>(index) * kDegreesPerSegment - 360.f),
                         RotateBy::create(mainTime, mainAngle), TZFuncHelper::create(normalise),
                         EaseOut::create(RotateBy::create(finalTime, 360.f), 10.f), TZFuncHelper::create([this] {
                             // The pointer's own sequence can outlast the wheel's: 40 fast wiggles
                             // take 8 s against a turn of 6.01 s. It is stopped and set straight
                             // here so that it rests when the wheel does.
                             arrowSprite->stopActionByTag(kPointerActionTag);
                             arrowSprite->setRotation(0.f);
                             if (spinEffectId) {
                                 if (SoundHelper* helper = getSharedSoundHelper()) helper->stopEffect(spinEffectId);
                                 spinEffectId = 0;
                             }
                         }),
                         nullptr);
    turn->setTag(kWheelActionTag);
    wheelSprite->runAction(turn);
    auto wiggle = [](float step) {
        // The four steps add up to zero, so each full wiggle ends at the angle where it began.
        return Sequence::create(RotateBy::create(step, 10.f), RotateBy::create(step, -10.f),
                                RotateBy::create(step, -10.f), RotateBy::create(step, 10.f), nullptr);
    };
    // Ten fast wiggles of 0.2 s and two slow ones of 0.4 s make 2.8 s, just under the normal
    // partial turn.
    Action* pointer = Sequence::create(Repeat::create(wiggle(0.05f), fastWiggles),
                                       Repeat::create(wiggle(0.1f), slowWiggles), nullptr);
    pointer->setTag(kPointerActionTag);
    arrowSprite->runAction(pointer);
}

// ---- labels ------------------------------------------------------------------------------------------------

void RotatingWheelSideExperience::updateBarLabels() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    if (barProgressLabel)
        barProgressLabel->setString(resources->returnIntegerThousandCommaStringNotCurrency(barProgress));
    if (barGoalLabel) barGoalLabel->setString(resources->returnIntegerThousandCommaStringNotCurrency(barGoal));
    // The goal check prevents a division by zero. Progress of 150 towards 300 fills 50 percent,
    // and the ratio is capped at 1 so the bar cannot overfill.
    if (barFillTimer && barGoal > 0) {
        barFillTimer->setPercentage(std::min(static_cast<float>(barProgress) / static_cast<float>(barGoal), 1.f) *
                                    100.f);
    }
}

// Writes each segment's two numbers for the current bet: the outer is the plain prize, the inner
// what the super spin adds. The unused parameter lets it serve as an event callback too. It also
// undoes `combineWheelInnerLabelsWithOuterLabel`, whose hidden inner labels become visible again
// here.
void RotatingWheelSideExperience::updatePrizeLabels(Ref*) {
    if (!outerLabels || !innerLabels || !wheelSprite) return;
    BaseStage* stage = lineHost();
    // Without a stage a bet of 1 is assumed, so the labels show the bare multiples, rounded up.
    const double totalBet = stage ? stage->getTotalBet() : 1.0;
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    const float wheelWidth = wheelSprite->getContentSize().width;
    // The shortest of the three lengths bounds the loop, so a missing label or prize cannot lead
    // to a read past the end.
    const size_t count = std::min({outerLabels->count(), innerLabels->count(), wheelPrizes.size()});
    char text[32];
    for (size_t i = 0; i < count; ++i) {
        auto* outer = dynamic_cast<LabelBMFont*>(outerLabels->objectAtIndex(i));
        auto* inner = dynamic_cast<LabelBMFont*>(innerLabels->objectAtIndex(i));
        if (!outer || !inner) continue;
        const int kind = wheelPrizes[i].first;
        const double value = static_cast<double>(wheelPrizes[i].second);
        const double mult = static_cast<double>(getInnerMultiplier(kind));
        if (kind == 0) {
            // Value 0.25 at a bet of 10 is 2.5 and shows as 3. With multiplier 5 the inner label
            // rounds its own product, 12.5, and shows "+13", not five times the rounded 3.
            outer->setString(
                resources->returnLongThousandCommaStringNotCurrency(static_cast<int64_t>(std::ceil(totalBet * value))));
            inner->setString("+" + resources->returnLongThousandCommaStringNotCurrency(
                                       static_cast<int64_t>(std::ceil(totalBet * mult * value))));
        } else if (kind == 1) {
            std::snprintf(text, sizeof(text), "%d", static_cast<int>(value));
            outer->setString(text);
            // Free spins do not depend on the bet: 3 spins with multiplier 1 show as "3" and "+3".
            std::snprintf(text, sizeof(text), "+%d", static_cast<int>(std::ceil(mult * value)));
            inner->setString(text);
        } else if (kind == 2) {
            std::snprintf(text, sizeof(text), "%d", static_cast<int>(value));
            outer->setString(text);
            // For bonus symbols the multiplier is itself the addition and is not multiplied by the
            // value: 2 symbols with multiplier 1 show as "2" and "+1".
            std::snprintf(text, sizeof(text), "+%d", static_cast<int>(mult));
            inner->setString(text);
        }
        outer->setVisible(true);
        inner->setVisible(true);
        // The widths passed follow the wheel picture: 39 points for the outer and 26 for the inner
        // label on a wheel 520 wide.
        outer->setScale(Tools::getLabelScaleByContainerMaxWidth(0.075f * wheelWidth, outer, false));
        inner->setScale(Tools::getLabelScaleByContainerMaxWidth(0.05f * wheelWidth, inner, false));
    }
}

// Merges each inner label into its outer one for the super spin: the inner label flies outwards
// for 0.75 s, swells, shrinks to nothing, and the outer text then becomes the total. The merge is
// done 1.05 s after the call, or before it returns in simulation.
void RotatingWheelSideExperience::combineWheelInnerLabelsWithOuterLabel() {
    if (!outerLabels || !innerLabels || !wheelSprite) return;
    playEffect("wheel_labels_combined_sound.mp3");
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    const float wheelWidth = wheelSprite->getContentSize().width;
    const size_t count = std::min(outerLabels->count(), innerLabels->count());
    for (size_t i = 0; i < count; ++i) {
        auto* outer = dynamic_cast<LabelBMFont*>(outerLabels->objectAtIndex(i));
        auto* inner = dynamic_cast<LabelBMFont*>(innerLabels->objectAtIndex(i));
        if (!outer || !inner) continue;
        // Computed before the flight and captured by value, so a bet that changes during the
        // animation does not alter the total it ends on.
        const std::string total = resources->returnDoubleThousandCommaStringNoPoint(
            getTotalPrizeAmountForBothWheelPrizesOnLabelAtIndex(static_cast<int>(i)));
        // The z-order and position are remembered because the flight changes both and `settle` has
        // to put them back.
        const int z = inner->getZOrder();
        const Vec2 home = inner->getPosition();
        auto settle = [this, outer, inner, total, wheelWidth, z, home] {
            if (!m_bRunInSimulationMode && wheelSprite) {
                if (ParticleSystemQuad* poof = Tools::emitterByStageWithStage(kPoofParticle, g_sCurrentTheme)) {
                    poof->setAutoRemoveOnFinish(true);
                    // By now the inner label has reached the outer one, so the puff appears over
                    // the number about to change, tilted like its segment.
                    poof->setPosition(inner->getPosition());
                    poof->setRotation(inner->getRotation());
                    wheelSprite->addChild(poof, z + 2);
                }
            }
            // The inner label is hidden first and then sent home, so its return is not seen and
            // the next `updatePrizeLabels` finds it in place.
            inner->setVisible(false);
            inner->setPosition(home);
            inner->setZOrder(z);
            inner->setScale(outer->getScale());
            outer->setString(total);
            outer->setScale(1.f);
            // The total gets the narrower limit, 0.05 of the wheel's width instead of the 0.075
            // used for the plain prize.
            outer->setScale(Tools::getLabelScaleByContainerMaxWidth(0.05f * wheelWidth, outer, false));
        };
        // Raised by one so that it flies over the other labels and icons, which share its z-order.
        inner->setZOrder(z + 1);
        if (m_bRunInSimulationMode) {
            settle();
            continue;
        }
        inner->runAction(Sequence::create(MoveTo::create(0.75f, outer->getPosition()),
                                          ScaleTo::create(0.2f, 1.1f * outer->getScale()), ScaleTo::create(0.1f, 0.f),
                                          TZFuncHelper::create(settle), nullptr));
    }
}

// ---- sparks and diamonds -----------------------------------------------------------------------------------

void RotatingWheelSideExperience::shootMarkFromSymbolToCounterAndIncreaseCount(SymbolSprite* symbol) {
    // Without a stage or a symbol nothing is counted.
    if (!lineHost() || !symbol) return;
    // One random time serves both the spark's flight and the delayed count, so the bar rises as
    // the spark arrives, while several symbols still land at slightly different moments.
    const float time = Tools::randomFloatBetween(0.35f, 0.55f);
    auto count = [this] {
        // The cap absorbs surplus symbols: at 299, two more bar symbols end at 300. Counting
        // inside the callback lets overlapping sparks each add to the latest value.
        barProgress = std::min(barProgress + 1, barGoal);
        updateBarProgress();
    };
    ParticleSystemQuad* spark = nullptr;
    if (!m_bRunInSimulationMode && rootNode && barFillTimer) {
        spark = Tools::emitterByStageWithStage(kSparkParticle, g_sCurrentTheme);
    }
    if (spark) {
        Node* from = symbol->getM_sprite() ? static_cast<Node*>(symbol->getM_sprite()) : symbol;
        // A node's position is relative to its parent, so the parent does the conversion; a node
        // without one is taken as already in world coordinates.
        const Vec2 start =
            from->getParent() ? from->getParent()->convertToWorldSpace(from->getPosition()) : from->getPosition();
        const Size fill = barFillTimer->getContentSize();
        // The spark aims at the current top of the fill: at 50 percent of a height of 330 that is
        // 165 above the lower edge, the timer's centre. The target is fixed at launch and does not
        // follow a bar that rises meanwhile.
        const Vec2 top(barFillTimer->getPositionX(), barFillTimer->getPositionY() - fill.height / 2.f +
                                                         barFillTimer->getPercentage() / 100.f * fill.height);
        spark->setAutoRemoveOnFinish(true);
        spark->setPosition(rootNode->convertToNodeSpace(start));
        rootNode->addChild(spark, 3);
        spark->runAction(
            Sequence::create(MoveTo::create(time, rootNode->convertToNodeSpace(barNode->convertToWorldSpace(top))),
                             TZFuncHelper::create([spark] { spark->stopSystem(); }), nullptr));
    }
    // The count runs on this layer, so a spark without its particle file still counts on time.
    runAction(Sequence::create(DelayTime::create(time), TZFuncHelper::create(count), nullptr));
}

void RotatingWheelSideExperience::flyBonusSparkTo(SymbolSprite* symbol, float) {
    if (!symbol) return;
    // Simulation changes the symbol at once, with no spark, delay or pulse.
    if (m_bRunInSimulationMode) {
        changeToBonusSymbol(symbol);
        return;
    }
    const float time = Tools::randomFloatBetween(0.35f, 0.55f);
    Node* target = symbol->getM_sprite() ? static_cast<Node*>(symbol->getM_sprite()) : symbol;
    // A missing root or particle file costs only the spark; the symbol is still changed on the
    // same schedule below.
    if (rootNode) {
        if (ParticleSystemQuad* spark = Tools::emitterByStageWithStage(kSparkParticle, g_sCurrentTheme)) {
            const Vec2 end = target->getParent() ? target->getParent()->convertToWorldSpace(target->getPosition())
                                                 : target->getPosition();
            spark->setAutoRemoveOnFinish(true);
            spark->setPosition(rootNode->convertToNodeSpace(wheelPointerWorldPosition()));
            rootNode->addChild(spark, 3);
            spark->runAction(Sequence::create(MoveTo::create(time, rootNode->convertToNodeSpace(end)),
                                              TZFuncHelper::create([spark] { spark->stopSystem(); }), nullptr));
        }
    }
    // The pulse and the change run on this layer so that they stop with it; the steps hold the symbol, which
    // goes with them when they never run.
    RefPtr<SymbolSprite> held(symbol);
    runAction(Sequence::create(
        DelayTime::create(time), TZFuncHelper::create([held] {
            // The face is looked up when the step runs, not when the spark is launched, because
            // the symbol's sprite may differ by then.
            if (Sprite* face = held->getM_sprite()) {
                face->runAction(Sequence::create(ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.2f, 0.f), nullptr));
            }
        }),
        DelayTime::create(0.3f), TZFuncHelper::create([this, held] { changeToBonusSymbol(held.get()); }), nullptr));
}

void RotatingWheelSideExperience::changeToBonusSymbol(SymbolSprite* symbol) {
    BaseStage* stage = lineHost();
    if (!stage) return;
    stage->changeSymbol(symbol, kBonusSymbolType);
    // Read after the change, so the pop-in plays on whatever sprite the symbol shows now.
    Sprite* face = symbol->getM_sprite();
    if (!face || m_bRunInSimulationMode) return;
    // Continues from the scale 0 at which the old face vanished; the new one overshoots to 1.1 and
    // settles at 1.
    face->setScale(0.f);
    face->runAction(Sequence::create(ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.1f, 1.f), nullptr));
}

void RotatingWheelSideExperience::runBarSparks() {
    if (m_bRunInSimulationMode || !barBackground || !rootNode) return;
    const Size bar = barBackground->getContentSize();
    const Vec2 centre = barNode->convertToWorldSpace(barBackground->getPosition());
    // The centre goes through world coordinates because the bar lies in the bar node while the
    // sparks are added to the root.
    const Vec2 topLeft = rootNode->convertToNodeSpace(centre + Vec2(-bar.width / 2.f, bar.height / 2.f));
    const Vec2 topRight = rootNode->convertToNodeSpace(centre + Vec2(bar.width / 2.f, bar.height / 2.f));
    const Vec2 bottomRight = rootNode->convertToNodeSpace(centre + Vec2(bar.width / 2.f, -0.6f * bar.height));
    const Vec2 bottomLeft = rootNode->convertToNodeSpace(centre + Vec2(-bar.width / 2.f, -0.6f * bar.height));
    // Both paths run clockwise from opposite corners, which keeps the two sparks half a lap apart.
    const Vec2 corners[2][4] = {{topLeft, topRight, bottomRight, bottomLeft},
                                {bottomRight, bottomLeft, topLeft, topRight}};
    for (const auto& path : corners) {
        ParticleSystemQuad* spark = Tools::emitterByStageWithStage(kSparkParticle, g_sCurrentTheme);
        if (!spark) continue;
        spark->setPosition(path[0]);
        rootNode->addChild(spark, 3);
        // Horizontal edges 0.25 s, vertical ones 0.5 s.
        spark->runAction(RepeatForever::create(
            Sequence::create(MoveTo::create(0.25f, path[1]), MoveTo::create(0.5f, path[2]),
                             MoveTo::create(0.25f, path[3]), MoveTo::create(0.5f, path[0]), nullptr)));
        // An endless action never finishes, so a second action on the same spark ends it: 3 s is
        // exactly two laps of 1.5 s.
        spark->runAction(Sequence::create(DelayTime::create(3.f), TZFuncHelper::create([spark] {
                                              spark->stopAllActions();
                                              spark->removeFromParentAndCleanup(true);
                                          }),
                                          nullptr));
    }
}

// Only the picture of a payment: `count` diamonds fly from the pointer to the balance, and no
// amount changes here. A count of 0 or less launches none.
void RotatingWheelSideExperience::shootBlackDiamondsAtBalance(int count) {
    BaseStage* stage = lineHost();
    if (!stage || !rootNode || !arrowSprite || m_bRunInSimulationMode) return;
    const Vec2 target = rootNode->convertToNodeSpace(stage->getGlobalBlackDiamondBalancePosition());
    const Vec2 start = rootNode->convertToNodeSpace(convertToWorldSpace(arrowSprite->getPosition()));
    for (int i = 0; i < count; ++i) {
        Sprite* diamond = picture("black_diamond", kDiamondSize.width, kDiamondSize.height);
        diamond->setPosition(start);
        // Hidden until its own delay has passed, so the waiting diamonds do not pile up visibly on
        // the pointer.
        diamond->setVisible(false);
        rootNode->addChild(diamond, 3);
        BezierConfig path;
        // Both control points lie to the right of the target, 60 and 20 points away, so the
        // diamonds curve in from that side whatever their start.
        path.controlPoint_1 = target + Vec2(60.f, 0.f);
        path.controlPoint_2 = target + Vec2(20.f, 0.f);
        path.endPosition = target;
        // Gives flight times of 1, 0.5, 0.33, 0.25 or 0.2 s.
        const float time = 1.f / static_cast<float>(RandomSource::nextModulo(5) + 1);
        // This means the last one launched, not the last to land: with 15 diamonds number 13 may
        // land at 2.3 s and number 14 already at 1.6 s. The last goes silently, the others through
        // `removeSprite` with a sound.
        const bool last = i == count - 1;
        diamond->runAction(Sequence::create(DelayTime::create(0.1f * static_cast<float>(i)), Show::create(),
                                            BezierTo::create(time, path), TZFuncHelper::create([this, diamond, last] {
                                                if (last) {
                                                    removeLayer(rootNode, diamond);
                                                } else {
                                                    removeSprite(rootNode, diamond);
                                                }
                                            }),
                                            nullptr));
    }
}

void RotatingWheelSideExperience::removeLayer(Node* node, Sprite* sprite) {
    // The parent check makes a repeated call, or one for a sprite that lives under another node,
    // do nothing.
    if (node && sprite && sprite->getParent() == node) node->removeChild(sprite, true);
}

void RotatingWheelSideExperience::removeSprite(Node* sender, Sprite* sprite) {
    char name[24];
    // Picks one of three sounds, coin_hit_1 to coin_hit_3.
    std::snprintf(name, sizeof(name), "coin_hit_%u.mp3", RandomSource::nextModulo(3) + 1);
    playEffect(name);
    removeLayer(sender, sprite);
}

// ---- the info screen ---------------------------------------------------------------------------------------

void RotatingWheelSideExperience::showInfoScreen(Ref*) {
    // The bar reacts only while presses are enabled, and never opens a second screen or one over
    // the sliding promotion.
    if (infoScreenShown || !barPressEnabled || slidingPromoOpened) return;
    BaseStage* stage = lineHost();
    if (stage && stage->isLevelCompletePopupDisplayed()) return;
    infoScreen = ModalLayer::create();
    // The shown flag is set only after this check, so a failed creation leaves the bar ready for
    // another press.
    if (!infoScreen) return;
    infoScreenShown = true;
    infoScreen->setPosition(Vec2(0.f, 0.f));
    // Added beside this layer, not inside it, at z-order 16 against 6, so it covers the whole
    // wheel. The tag is what `removeInfoScreen` finds it by.
    if (getParent() && stage) getParent()->addChild(infoScreen, kInfoScreenZOrder, kInfoScreenTag);
    Tools::initOpaqueBGEffect(infoScreen, 0.5f, 192.f, true);
    const Size window = Director::getInstance()->getWinSize();
    Sprite* popup = picture("wheel_of_furtune_bar_info_popup", kInfoPopupSize.width, kInfoPopupSize.height);
    const Size size = popup->getContentSize();
    // The popup is shifted left by 0.45 of its width, and the close button is put 0.45 to the
    // right of the popup's centre, which brings the button back to the window's middle column.
    popup->setPosition(Vec2(window.width / 2.f - 0.45f * size.width, window.height / 2.f));
    infoScreen->addChild(popup, 1);
    MenuItem* close = BarStage::themeButton(themed("close_button_static"), themed("close_button_pressed"), this,
                                            menu_selector(RotatingWheelSideExperience::onPlayButtonPressed),
                                            kCloseButtonSize, kOwner);
    if (close) {
        close->setPosition(
            Vec2(popup->getPositionX() + 0.45f * size.width, popup->getPositionY() + 0.35f * size.height));
        Menu* menu = Menu::create(close, nullptr);
        menu->setPosition(Vec2(0.f, 0.f));
        menu->setTouchPriority(ModalLayer::kTouchPriority);
        infoScreen->addChild(menu, 2);
    }
}

void RotatingWheelSideExperience::onPlayButtonPressed(Ref* sender) {
    // Disabled before the screen goes, so a second press on the same button cannot arrive. The
    // cast lets the method take any other sender, or none.
    if (auto* button = dynamic_cast<MenuItem*>(sender)) button->setEnabled(false);
    removeInfoScreen();
}

void RotatingWheelSideExperience::removeInfoScreen(Ref*) {
    if (getParent() && lineHost()) getParent()->removeChildByTag(kInfoScreenTag, true);
    // `infoScreen` is a plain pointer to a node that its parent holds, so it is cleared along with
    // the removal; clearing the flag lets the bar open the screen again.
    infoScreen = nullptr;
    infoScreenShown = false;
}
