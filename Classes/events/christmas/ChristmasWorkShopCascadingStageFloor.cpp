// ChristmasWorkShopCascadingStage: the workshop floor beside the reels (two conveyors, the production box,
// two trap doors, four robot arms, Santa's sled and the gift), the animation each station plays when the
// gift reaches it, the belt movement of a counted spin, and the workshop's particles and sounds. The
// station times decide when the gift is ready again, so they set the machine's pace; without a frame
// picture an animation still takes its time.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "events/christmas/ChristmasGiftSendLayer.h"
#include "events/christmas/ChristmasWorkShopCascadingStage.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

// The play methods at the end of the file pick their sound by its position here, 0 for the box
// release up to 11 for the gift reaching the sled. A new name belongs at the end, with kSoundCount
// raised, because one inserted in the middle would shift the sounds after it.
const char* const ChristmasWorkShopCascadingStage::kSounds[kSoundCount] = {
    "cm_conveyor_release_box.mp3",     "cm_conveyor_release_coins.mp3",  "cm_teleport_door_opens.mp3",
    "cm_conveyor_release_paint.mp3",   "cm_conveyor_move.mp3",           "cm_conveyor_staple.mp3",
    "cm_conveyor_arm_move_in_out.mp3", "cm_conveyor_arm_rotate_1.mp3",   "cm_conveyor_arm_rotate_2.mp3",
    "cm_conveyor_sled_take_off.mp3",   "cm_conveyor_santa_ho_ho_ho.mp3", "cm_conveyor_gift_reached_sled.mp3",
};

namespace {

// The frame animations: base name, first frame, frame count.
struct FrameSet {
    const char* name;
    // The last frame is first + count - 1, so kBelt runs from conveyor_left_1 to conveyor_left_7
    // and kDropCoins from arm_drop_coins_0 to arm_drop_coins_74.
    int first;
    int count;
};
constexpr FrameSet kBelt = {"conveyor_left", 1, 7};
constexpr FrameSet kTrapDoor = {"trap_door", 1, 10};
constexpr FrameSet kDropCoins = {"arm_drop_coins", 0, 75};
constexpr FrameSet kWrapping = {"arm_wrapping", 0, 108};
// preloadAnimations walks this list to fill the frame cache. A set that is played but not listed
// here would not be cached by it, and animationOrWait could then fall back to a plain wait.
constexpr FrameSet kFrameSets[] = {kBelt, kTrapDoor, kDropCoins, kWrapping};

// Drawing order within conveyorNode, from the back: sled and trap doors at 0, belts at 1, the gift
// at 2 (kGiftZOrder), arms and production box at 4, the table picture at 5. The gift therefore
// slides over the belt but passes under the arms and comes out from behind the box.
constexpr int kBeltZOrder = 1;
constexpr int kArmZOrder = 4;
constexpr int kOverlayZOrder = 5;
// The arm times must stay longer than the wait before the gift's picture changes at the same
// station. Filling swaps it after 1.25 s of 2, closing after 1.5 s of 3, wrapping after 1.7 s of
// 3, the ribbon after 1.4 s of 2. If an arm ended first, the gift would be ready and could start a
// step that the swap then cuts off.
constexpr float kBeltSeconds = 1.0f;
constexpr float kTrapDoorSeconds = 1.0f;
constexpr float kDropCoinsSeconds = 2.0f;
constexpr float kWrappingSeconds = 3.0f;
constexpr float kBulbSeconds = 0.5f;
// The stand-in sizes of the package's pictures (design points).
const Size kBeltSize(110.f, 430.f);
const Size kBoxSize(150.f, 110.f);
const Size kSledSize(170.f, 100.f);
const Size kDoorSize(120.f, 40.f);
const Size kArmSize(130.f, 90.f);
const Size kGiftSize(80.f, 80.f);
// The reel board when the machine has no board picture.
constexpr float kBoardWidth = 780.f;

// The same name without extension serves as the frame cache key and, through
// Tools::imageNameByStage, as the picture's file, so preloadAnimations and frameAnimation must
// both build it here.
std::string frameName(const char* base, int index) {
    char name[64];
    std::snprintf(name, sizeof name, "%s_%i", base, index);
    return name;
}

// The frames of the set found in the frame cache, over the whole time; nullptr when none is there.
Animate* frameAnimation(const FrameSet& set, float seconds) {
    Array* frames = Array::create();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int i = set.first; i < set.first + set.count; ++i) {
        // Gaps are tolerated: a frame absent from the cache is left out, and the animation is
        // built from those that remain.
        if (SpriteFrame* frame = cache->findSpriteFrame(frameName(set.name, i))) frames->addObject(frame);
    }
    if (frames->count() == 0) return nullptr;
    Animation* animation = Tools::buildAnimationWithSpriteFrames(frames, seconds);
    if (!animation) return nullptr;
    // Belt, door and arm go back to their resting picture after the animation instead of staying
    // on its last frame.
    animation->setRestoreOriginalFrame(true);
    return Animate::create(animation);
}

// The animation, or a wait of its length when the package has no frames.
FiniteTimeAction* animationOrWait(const FrameSet& set, float seconds) {
    // Callers append the callback that makes the gift ready to this action, so it must have a
    // duration even without pictures. With an empty result in its place, the sequence could not
    // keep the station's pace.
    if (Animate* animate = frameAnimation(set, seconds)) return animate;
    return DelayTime::create(seconds);
}

}  // namespace

Sprite* ChristmasWorkShopCascadingStage::workshopPicture(const char* name, const Size& standIn) {
    return StandInPicture::create(Tools::imageNameByStage(name), standIn, "ChristmasWorkShopCascadingStage");
}

void ChristmasWorkShopCascadingStage::preloadSpinStartPictures() {
    CascadingSymbolsStage::preloadSpinStartPictures();
    std::vector<std::string> names = ChristmasGiftSendLayer::pictures();
    for (int type = 0; type < 2; ++type) {
        for (int stage = PRODUCTION_STAGE_NEW_BOX; stage <= PRODUCTION_STAGE_SEND_BOX; ++stage) {
            const std::string name = Tools::imageNameByStage(giftPictureNameAt(type, stage));
            // Several stages share a picture, so the 14 combinations of type and stage give only
            // five pictures for each box type, ten in all. The search keeps repeated names out of
            // the list.
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
    }
    TextureCache::getInstance()->preloadImages(names);
}

void ChristmasWorkShopCascadingStage::preloadAnimations() {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    FileUtils* files = FileUtils::getInstance();
    for (const FrameSet& set : kFrameSets) {
        for (int i = set.first; i < set.first + set.count; ++i) {
            const std::string name = frameName(set.name, i);
            // Frames already in the cache are kept, so a repeated call loads nothing twice.
            if (cache->findSpriteFrame(name)) continue;
            const std::string file = Tools::imageNameByStage(name);
            if (!files->isFileExist(file)) continue;
            // The sprite is only a means of loading the file: its display frame covers the whole
            // picture and is stored under the bare frame name, where frameAnimation looks for it.
            Sprite* picture = Sprite::create(file);
            if (SpriteFrame* frame = picture ? picture->displayFrame() : nullptr) cache->addSpriteFrame(frame, name);
        }
    }
}

void ChristmasWorkShopCascadingStage::buildWorkshopFloor() {
    conveyorNode = Node::create();
    addChild(conveyorNode, kConveyorZOrder);
    const float W = winSize.width;
    const float H = winSize.height;
    float board = getBgBoardSize().width;
    // Written as a negated comparison so that zero, a negative width and a NaN all select the
    // default width.
    if (!(board > 0.f)) board = kBoardWidth;

    leftBelt = workshopPicture("conveyor_left_1", kBeltSize);
    const Size belt = leftBelt->getContentSize();
    // The left belt's inner edge touches the board's edge. With a window 1200 wide, a board of 780
    // and a belt of 110, the centre is 600 - 390 - 55 = 155. The right belt uses 0.55 of its width
    // instead of half, which puts it at 1050.5 and leaves a gap of 5.5.
    const float xL = 0.5f * W - 0.5f * board - 0.5f * belt.width;
    const float yL = 0.56f * H;
    leftBelt->setPosition(Vec2(xL, yL));
    conveyorNode->addChild(leftBelt, kBeltZOrder);
    rightBelt = workshopPicture("conveyor_left_1", kBeltSize);
    // Half a turn makes the same picture and the same frames run the other way, so one frame set
    // shows the left belt going up and the right belt going down.
    rightBelt->setRotation(180.f);
    const float xR = 0.5f * W + 0.5f * board + 0.55f * belt.width;
    const float yR = yL;
    rightBelt->setPosition(Vec2(xR, yR));
    conveyorNode->addChild(rightBelt, kBeltZOrder);
    const float hL = belt.height;
    const float hR = rightBelt->getContentSize().height;

    productionBox = workshopPicture("production_box", kBoxSize);
    // The box hangs under the belt with 5 percent of its height overlapping the belt's lower end.
    // With a window height of 800, a belt of 430 and a box of 110, the belt's centre is at 448 and
    // the box's at 448 - 215 - 49.5 = 183.5. The sled is placed the same way under the right belt.
    productionBox->setPosition(Vec2(xL, yL - 0.5f * hL - 0.45f * productionBox->getContentSize().height));
    conveyorNode->addChild(productionBox, kArmZOrder);
    sled = workshopPicture("santa_car", kSledSize);
    sled->setPosition(Vec2(xR, yL - 0.5f * hL - 0.45f * sled->getContentSize().height));
    conveyorNode->addChild(sled, 0);
    leftTrapDoor = workshopPicture("trap_door_1", kDoorSize);
    const float doorHeight = leftTrapDoor->getContentSize().height;
    leftTrapDoor->setPosition(Vec2(xL, yL + 0.5f * hL + 0.16f * doorHeight));
    conveyorNode->addChild(leftTrapDoor, 0);
    rightTrapDoor = workshopPicture("trap_door_1", kDoorSize);
    rightTrapDoor->setPosition(Vec2(xR, yL + 0.5f * hL + 0.16f * doorHeight));
    conveyorNode->addChild(rightTrapDoor, 0);

    // The index is the order in which the gift meets the arms: up past 0 and 1 on the left, then
    // down past 2 and 3 on the right. playArmAnimation relies on 0 and 3 using the coin pictures
    // and 1 and 2 the wrapping pictures, so picture and index have to change together.
    arms[0] = workshopPicture("arm_drop_coins_0", kArmSize);
    arms[0]->setPosition(Vec2(xL, yL - 0.2f * hL));
    arms[1] = workshopPicture("arm_wrapping_0", kArmSize);
    arms[1]->setPosition(Vec2(xL, yL + 0.2f * hL));
    arms[2] = workshopPicture("arm_wrapping_0", kArmSize);
    arms[2]->setRotation(180.f);
    arms[2]->setPosition(Vec2(xR, yR + 0.2f * hR));
    arms[3] = workshopPicture("arm_drop_coins_0", kArmSize);
    arms[3]->setRotation(180.f);
    arms[3]->setPosition(Vec2(xR, yR - 0.2f * hR));
    for (Sprite* arm : arms) conveyorNode->addChild(arm, kArmZOrder);

    if (Sprite* table = workshopPicture("Bg_table_add_on", Size(W, H))) {
        table->setPosition(Vec2(0.5f * W, 0.5f * H));
        conveyorNode->addChild(table, kOverlayZOrder);
    }
    if (Sprite* sledOverlay = workshopPicture("santa_car_add_on", Size(60.f, 60.f))) {
        const Size size = sled->getContentSize();
        sledOverlay->setPosition(Vec2(1.1f * size.width, 0.5f * size.height));
        // As a child of the sled, the overlay uses the sled's own coordinates and travels with it
        // when Santa leaves and comes back.
        sled->addChild(sledOverlay);
    }
    if (Sprite* boxOverlay = workshopPicture("production_box_add_on", Size(60.f, 40.f))) {
        const Size size = productionBox->getContentSize();
        boxOverlay->setPosition(Vec2(0.15f * size.width, -0.2f * size.height));
        productionBox->addChild(boxOverlay);
    }
}

// The middle of the left belt's lower edge, where a new box comes to rest before its first step.
// Before the floor is built there is no belt and the result is the zero point.
Vec2 ChristmasWorkShopCascadingStage::getGiftStartingPosition() const {
    if (!leftBelt) return Vec2::ZERO;
    return Vec2(leftBelt->getPositionX(), leftBelt->getPositionY() - 0.5f * leftBelt->getContentSize().height);
}

std::string ChristmasWorkShopCascadingStage::giftPictureName(int type) const {
    return giftPictureNameAt(type, currentStage);
}

// Only type 1 selects box1, and any other value gives box0. A stage outside the enum falls back to
// the open box, as a new box does, so the name is complete for every input.
std::string ChristmasWorkShopCascadingStage::giftPictureNameAt(int type, int stage) {
    const char* suffix = "opened";
    switch (stage) {
        case PRODUCTION_STAGE_FILL_COINS:
            suffix = "opened_with_coins";
            break;
        case PRODUCTION_STAGE_CLOSE_BOX:
        case PRODUCTION_STAGE_TELEPORT_DOOR:
            suffix = "closed";
            break;
        case PRODUCTION_STAGE_WRAPPING:
            suffix = "closed_after_wrapping";
            break;
        case PRODUCTION_STAGE_RIBBON:
        case PRODUCTION_STAGE_SEND_BOX:
            suffix = "closed_with_ribbon";
            break;
        default:
            break;
    }
    return std::string(type == 1 ? "box1_" : "box0_") + suffix;
}

Sprite* ChristmasWorkShopCascadingStage::chooseCurrentGiftSprite(int type) {
    return workshopPicture(giftPictureName(type).c_str(), kGiftSize);
}

// ---- belts, doors and arms ------------------------------------------------------------------------------------

void ChristmasWorkShopCascadingStage::playConveyorAnimation(bool right) {
    Sprite* belt = right ? rightBelt : leftBelt;
    if (!belt) return;
    belt->stopAllActions();
    // Nothing waits for the belt, so without frames it simply stands still. The gift's own
    // movement sets the time of a step.
    if (Animate* animate = frameAnimation(kBelt, kBeltSeconds)) belt->runAction(animate);
}

void ChristmasWorkShopCascadingStage::playTrapDoorAnimation(bool right) {
    Sprite* door = right ? rightTrapDoor : leftTrapDoor;
    if (!door) return;
    playSoundTeleportDoorOpensEffect();
    door->stopAllActions();
    FiniteTimeAction* opening = animationOrWait(kTrapDoor, kTrapDoorSeconds);
    // Only the right door makes the gift ready. The left door opens first in a teleport, and its
    // end after 1 s falls while the gift has yet to cross to the other side.
    if (right) {
        door->runAction(Sequence::create(opening, TZFuncHelper::create([this] { onAnimationEnd(); }), nullptr));
    } else {
        door->runAction(opening);
    }
}

void ChristmasWorkShopCascadingStage::playArmAnimation(int index) {
    Sprite* arm = getArm(index);
    if (!arm) return;
    playSoundConveyorArmMove();
    // Stopping an unfinished run also drops its callback, so an old animation cannot make the gift
    // ready in the middle of the new one.
    arm->stopAllActions();
    const bool coins = index == 0 || index == 3;
    FiniteTimeAction* motion =
        coins ? animationOrWait(kDropCoins, kDropCoinsSeconds) : animationOrWait(kWrapping, kWrappingSeconds);
    // Readiness hangs on the arm rather than on the gift, so the station ends on time even when
    // there is no gift sprite.
    arm->runAction(Sequence::create(motion, TZFuncHelper::create([this] { onAnimationEnd(); }), nullptr));
}

void ChristmasWorkShopCascadingStage::onAnimationEnd() {
    giftReady = true;
}

void ChristmasWorkShopCascadingStage::moveConveyor() {
    playSoundConveyorMoveEffect();
    playConveyorAnimation(false);
    playConveyorAnimation(true);
}

void ChristmasWorkShopCascadingStage::moveGift() {
    moveConveyor();
    // Without a sprite there is no movement whose end could set the flag, so the step counts as
    // finished at once.
    if (!giftSprite) {
        giftReady = true;
        return;
    }
    // stepPerSpin is a distance per spin with the direction chosen here: up on the left conveyor,
    // down on the right one.
    const float dy = giftOnRightConveyor ? -stepPerSpin : stepPerSpin;
    giftSprite->runAction(Sequence::create(MoveBy::create(kGiftStepSeconds, Vec2(0.f, dy)),
                                           TZFuncHelper::create([this] {
                                               giftReady = true;
                                               // The state is saved after the move has ended, so
                                               // the stored position is that of the completed step.
                                               updateGameState();
                                           }),
                                           nullptr));
}

// ---- the gift's picture ---------------------------------------------------------------------------------------

void ChristmasWorkShopCascadingStage::updateCurrentGiftSprite() {
    if (!giftSprite || !conveyorNode) return;
    const Vec2 position = giftSprite->getPosition();
    const bool visible = giftSprite->isVisible();
    // The cleanup ends every action of the old sprite, including the sequence this call may come
    // from. For that reason the stations make the swap the last step of the gift's sequence;
    // anything placed after it on the gift would not run.
    giftSprite->removeFromParentAndCleanup(true);
    giftSprite = chooseCurrentGiftSprite(giftType);
    if (!giftSprite) return;
    giftSprite->setPosition(position);
    giftSprite->setVisible(visible);
    conveyorNode->addChild(giftSprite, kGiftZOrder);
    if (currentStage == PRODUCTION_STAGE_FILL_COINS) playSoundConveyorReleaseCoinsEffect();
    if (currentStage == PRODUCTION_STAGE_WRAPPING) {
        playSoundConveyorReleasePaintEffect();
        // The second paint sound is timed on the new sprite, so replacing that sprite within 0.6 s
        // silences it.
        giftSprite->runAction(Sequence::create(
            DelayTime::create(0.6f), TZFuncHelper::create([this] { playSoundConveyorReleasePaintEffect(); }), nullptr));
        startPaitingGift();
    }
}

void ChristmasWorkShopCascadingStage::startPaitingGift() {
    ParticleSystemQuad* paint =
        Tools::emitterByStage(giftType == 1 ? "cm_arm_wrapping_paint_purple" : "cm_arm_wrapping_paint_blue");
    if (!paint || !giftSprite) return;
    paint->setAutoRemoveOnFinish(true);
    // The paint stays where the gift stood at this moment, and is drawn above the gift but below
    // the arms.
    paint->setPosition(giftSprite->getPosition());
    conveyorNode->addChild(paint, 3);
}

// ---- particles ------------------------------------------------------------------------------------------------

void ChristmasWorkShopCascadingStage::startEjectorParticle() {
    // animateNewBox switches this on for 1.7 s, which at one flash every 0.5 s gives about three
    // flashes. endEjectorParticle has to follow, or the lights go on blinking.
    schedule(schedule_selector(ChristmasWorkShopCascadingStage::blinkLights), kBulbSeconds);
}

void ChristmasWorkShopCascadingStage::endEjectorParticle() {
    unschedule(schedule_selector(ChristmasWorkShopCascadingStage::blinkLights));
}

void ChristmasWorkShopCascadingStage::blinkLights(float) {
    ParticleSystemQuad* flash = Tools::emitterByStage("cm_conveyor_bulb_flash");
    if (!flash || !productionBox) return;
    flash->setAutoRemoveOnFinish(true);
    // The factors scale the box's distance from the node's origin, not its size, so the offset
    // grows with the position. A box at 155, 183.5 gets its flash at 186, 207.4.
    flash->setPosition(Vec2(1.2f * productionBox->getPositionX(), 1.13f * productionBox->getPositionY()));
    conveyorNode->addChild(flash, 4);
}

void ChristmasWorkShopCascadingStage::runTeleportParticleEffect() {
    ParticleSystemQuad* teleport = Tools::emitterByStage("teleporting");
    if (!teleport || !giftSprite) return;
    teleport->setAutoRemoveOnFinish(true);
    // The position is read at the time of the call. animateTeleport calls this before and after
    // moving the gift, which gives one burst at each end of the jump.
    teleport->setPosition(giftSprite->getPosition());
    conveyorNode->addChild(teleport, 5);
}

void ChristmasWorkShopCascadingStage::playParticleOnGiftArrivesAtSantasCart() {
    ParticleSystemQuad* stars = Tools::emitterByStage("cm_stars_on_item_reach_destination");
    if (!stars || !sled) return;
    stars->setAutoRemoveOnFinish(true);
    stars->setPosition(sled->getPosition());
    conveyorNode->addChild(stars, 2);
}

// ---- Santa's sled ---------------------------------------------------------------------------------------------

void ChristmasWorkShopCascadingStage::moveSantaOutOfView() {
    playSoundConveyorSantaHoHoho();
    playSoundConveyorSledTakeOff();
    // Both sled moves are relative, a quarter of the window width out and the same back. They must
    // come in pairs, because two departures without a return between them would leave the sled
    // displaced.
    if (sled) sled->runAction(MoveBy::create(1.0f, Vec2(0.25f * winSize.width, 0.f)));
}

void ChristmasWorkShopCascadingStage::moveSantaBackToView() {
    if (sled) sled->runAction(MoveBy::create(1.0f, Vec2(-0.25f * winSize.width, 0.f)));
}

// ---- the stations ---------------------------------------------------------------------------------------------

void ChristmasWorkShopCascadingStage::animateNewBox() {
    // The type has to be chosen before updateCurrentGiftSprite, which takes the box's colour from
    // it.
    setNewBoxType();
    SmartLogger::log("animating new box");
    playSoundConveyorReleaseEffect();
    if (!giftSprite) {
        giftReady = true;
        return;
    }
    updateCurrentGiftSprite();
    // The swap assigns a new sprite and can leave none, so the pointer needs a second check.
    if (!giftSprite) {
        giftReady = true;
        return;
    }
    // The swap copies the old sprite's visibility, so a gift that was hidden has to be shown
    // explicitly.
    giftSprite->setVisible(true);
    giftSprite->setOpacity(255);
    giftSprite->setScale(0.5f);
    giftSprite->setPosition(
        Vec2(leftBelt ? leftBelt->getPositionX() : 0.f, productionBox ? productionBox->getPositionY() : 0.f));
    startEjectorParticle();
    // Growing and moving are separate actions and run side by side. The box is at full size after
    // 0.3 s, at the belt after 0.7 s, and ready after another second, at 1.7 s.
    giftSprite->runAction(ScaleTo::create(0.3f, 1.0f));
    giftSprite->runAction(Sequence::create(MoveTo::create(0.7f, getGiftStartingPosition()), DelayTime::create(1.0f),
                                           TZFuncHelper::create([this] {
                                               endEjectorParticle();
                                               giftReady = true;
                                               updateGameState();
                                           }),
                                           nullptr));
}

void ChristmasWorkShopCascadingStage::animateFillCoins() {
    // The arm starts before the sprite check because its end makes the gift ready. The coins
    // appear at 0.75 + 0.5 = 1.25 s, and the arm goes on until 2 s.
    playArmAnimation(0);
    if (!giftSprite) return;
    giftSprite->stopAllActions();
    giftSprite->runAction(Sequence::create(
        DelayTime::create(0.75f), TZFuncHelper::create([this] { playSoundConveyorArmRotate1(); }),
        DelayTime::create(0.5f), TZFuncHelper::create([this] { updateCurrentGiftSprite(); }), nullptr));
}

void ChristmasWorkShopCascadingStage::animateCloseBox() {
    playArmAnimation(1);
    if (!giftSprite) return;
    giftSprite->stopAllActions();
    giftSprite->runAction(Sequence::create(
        DelayTime::create(0.7f), TZFuncHelper::create([this] { playSoundConveyorArmRotate2(); }),
        DelayTime::create(0.8f), TZFuncHelper::create([this] { updateCurrentGiftSprite(); }), nullptr));
}

void ChristmasWorkShopCascadingStage::animateTeleport() {
    if (!giftSprite || !rightTrapDoor) {
        giftReady = true;
        return;
    }
    const Vec2 target = rightTrapDoor->getPosition();
    // The gift shrinks from 0.5 to 1 s, crosses until 1.5 s while almost invisible, waits until
    // 2.5 s and is back at normal size at 3.2 s. The right door runs from 1 to 2 s, so the gift is
    // already ready 1.2 s before this sequence ends and saves the new position.
    giftSprite->runAction(
        Sequence::create(TZFuncHelper::create([this] { playLeftTrapDoorAnimation(); }), DelayTime::create(0.5f),
                         ScaleTo::create(0.5f, 0.01f), TZFuncHelper::create([this] { runTeleportParticleEffect(); }),
                         MoveTo::create(0.5f, target), TZFuncHelper::create([this] { runTeleportParticleEffect(); }),
                         DelayTime::create(1.0f), ScaleTo::create(0.5f, 1.3f), ScaleTo::create(0.2f, 1.0f),
                         TZFuncHelper::create([this] { updateGameState(); }), nullptr));
    // The right door opens as the gift arrives; its end makes the gift ready.
    rightTrapDoor->runAction(Sequence::create(DelayTime::create(1.0f),
                                              TZFuncHelper::create([this] { playRightTrapDoorAnimation(); }), nullptr));
}

void ChristmasWorkShopCascadingStage::animateWrapping() {
    playArmAnimation(2);
    if (!giftSprite) return;
    // The gift's actions go on: it may still be finishing its teleport.
    giftSprite->runAction(Sequence::create(
        DelayTime::create(0.8f), TZFuncHelper::create([this] { playSoundConveyorArmRotate1(); }),
        DelayTime::create(0.9f), TZFuncHelper::create([this] { updateCurrentGiftSprite(); }), nullptr));
}

void ChristmasWorkShopCascadingStage::animateRibbon() {
    playArmAnimation(3);
    if (!giftSprite) return;
    giftSprite->stopAllActions();
    giftSprite->runAction(Sequence::create(
        DelayTime::create(0.6f), TZFuncHelper::create([this] { playSoundConveyorArmRotate2(); }),
        DelayTime::create(0.8f), TZFuncHelper::create([this] { updateCurrentGiftSprite(); }), nullptr));
}

void ChristmasWorkShopCascadingStage::onSendBoxStage() {
    // Set at once, while readiness follows only after 0.5 + 0.3 + 1.5 + 0.5 = 2.8 s. The 1.5 s
    // wait covers the sled's departure of 1 s. The sprite is kept, shrunk and faded, and
    // animateNewBox replaces it.
    giftCompleted = true;
    playSoundConveyorGiftReachedSled();
    if (!giftSprite) {
        giftReady = true;
        return;
    }
    giftSprite->runAction(Sequence::create(
        ScaleTo::create(0.5f, 0.01f), TZFuncHelper::create([this] { playParticleOnGiftArrivesAtSantasCart(); }),
        DelayTime::create(0.3f), TZFuncHelper::create([this] { moveSantaOutOfView(); }), DelayTime::create(1.5f),
        FadeOut::create(0.5f), TZFuncHelper::create([this] { giftReady = true; }), nullptr));
}

// ---- sounds ---------------------------------------------------------------------------------------------------

void ChristmasWorkShopCascadingStage::playWorkshopSound(const char* file) {
    // Without a sound helper the workshop runs silently; no station waits for a sound to end.
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(file, kTheme);
}

void ChristmasWorkShopCascadingStage::playSoundConveyorReleaseEffect() {
    playWorkshopSound(kSounds[0]);
}
void ChristmasWorkShopCascadingStage::playSoundConveyorReleaseCoinsEffect() {
    playWorkshopSound(kSounds[1]);
}
void ChristmasWorkShopCascadingStage::playSoundTeleportDoorOpensEffect() {
    playWorkshopSound(kSounds[2]);
}
void ChristmasWorkShopCascadingStage::playSoundConveyorReleasePaintEffect() {
    playWorkshopSound(kSounds[3]);
}
void ChristmasWorkShopCascadingStage::playSoundConveyorMoveEffect() {
    playWorkshopSound(kSounds[4]);
}
void ChristmasWorkShopCascadingStage::playSoundConveyorArmStaple() {
    playWorkshopSound(kSounds[5]);
}
void ChristmasWorkShopCascadingStage::playSoundConveyorArmMove() {
    playWorkshopSound(kSounds[6]);
}
void ChristmasWorkShopCascadingStage::playSoundConveyorArmRotate1() {
    playWorkshopSound(kSounds[7]);
}
void ChristmasWorkShopCascadingStage::playSoundConveyorArmRotate2() {
    playWorkshopSound(kSounds[8]);
}
void ChristmasWorkShopCascadingStage::playSoundConveyorSledTakeOff() {
    playWorkshopSound(kSounds[9]);
}
void ChristmasWorkShopCascadingStage::playSoundConveyorSantaHoHoho() {
    playWorkshopSound(kSounds[10]);
}
void ChristmasWorkShopCascadingStage::playSoundConveyorGiftReachedSled() {
    playWorkshopSound(kSounds[11]);
}
