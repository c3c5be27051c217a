// The adventure map's special areas and map switching (a part of AdventureMapLayer, whose other parts are in
// AdventureMapLayer.cpp): the world map's Easter tree, haunted house, spaceship and dragon lair with their
// blinking neon signs, the Halloween and space maps' ways back, the map switch with its gem check, the zoom
// entrances and the spaceship's flights, and the found egg's flight to the lair.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureMapStage.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/DragonEggsCollectionManager.h"
#include "adventure/DragonEggsGallery.h"
#include "collections/Collection.h"
#include "collections/Collections.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/GameConstants.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "nodes/LayerColor.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Sprite.h"
#include "tools/CShadowLayer.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

namespace {
// These tags do several jobs: they are compared with s_MapTag, asked about in the gem checks, and
// handed to Tools::openStage. A changed string has to match in all of those places.
constexpr const char* kEasterMap = "adventure_easter";
constexpr const char* kHalloweenMap = "adventure_halloween";
constexpr const char* kSpaceMap = "adventure_space";
constexpr const char* kSpaceTune = "adventure_space_bg_music.mp3";
constexpr const char* kSpaceWoosh = "adventure_space_woosh.mp3";
constexpr const char* kBackToMapSignBlink = "backToMapSignBlink";
constexpr const char* kBackToMapSignOn = "back_to_map_sign_on";
constexpr const char* kBackToMapSignOff = "back_to_map_sign_off";
constexpr float kWorldTurnSeconds = 1.5f;

// Wraps a plain function as a step for a Sequence or Spawn. A step that needs the node the action
// runs on calls TZFuncHelper::create directly, as the end of the egg's flight does.
qx::CallFunc* call(std::function<void()> function) {
    return TZFuncHelper::create(std::move(function));
}

// A picture the layer holds while it may swap it: the new one retained, the old one let go.
void hold(qx::Sprite*& field, qx::Sprite* sprite) {
    // The same sprite again changes no reference count. Passing nullptr releases the held sprite
    // and clears the field, which is how releaseSpecialAreas uses it.
    if (field == sprite) return;
    // The new sprite is retained before the old one goes, so letting go of the old one cannot
    // destroy the new one first.
    QX_SAFE_RETAIN(sprite);
    QX_SAFE_RELEASE(field);
    field = sprite;
}
}  // namespace

// A neon area of the world map: its touch area (texture rectangle, size, rotation, place, tag), its sign's two
// pictures and place, the sign's touch area (size, rotation, tag) and the key of the blink's timer.
struct AdventureMapLayer::NeonArea {
    // rect becomes the invisible sprite's texture rectangle, while size is set afterwards as its
    // content size.
    qx::Size rect;
    qx::Size size;
    float rotation;
    qx::Vec2 at;
    int tag;
    // addNeonArea puts up the first picture and sets the flag to true; each blink then swaps first
    // and second.
    const char* first;
    const char* second;
    // Used twice: as the place of the sign's picture and as the place of its touch area, so the
    // two stay together.
    qx::Vec2 signAt;
    qx::Size signSize;
    // This turns the sign's touch area only; addSign gives the picture itself no rotation.
    float signRotation;
    int signTag;
    const char* blinkKey;
};

// clang-format off
const AdventureMapLayer::NeonArea AdventureMapLayer::kEasterTree = {
    {140.f, 150.f}, {140.f, 150.f}, 15.f, {954.f, 734.f}, kEasterTreeAreaTag,
    "adventure_map_easter_sign_green", "adventure_map_easter_sign_purple", {860.f, 780.f},
    {120.f, 70.f}, 15.f, kEasterSignAreaTag, "easterSignBlink"};
// Here the two sizes differ: the texture rectangle is 110 by 120, the content size 110 by 112. The
// other two areas use equal values.
const AdventureMapLayer::NeonArea AdventureMapLayer::kHauntedHouse = {
    {110.f, 120.f}, {110.f, 112.f}, 0.f, {680.f, 780.f}, kHauntedHouseAreaTag,
    "adventure_map_halloween_sign_green", "adventure_map_halloween_sign_purple", {453.f, 788.f},
    {50.f, 30.f}, 15.f, kHalloweenSignAreaTag, "halloweenSignBlink"};
const AdventureMapLayer::NeonArea AdventureMapLayer::kDragonLair = {
    {100.f, 100.f}, {100.f, 100.f}, 15.f, {915.f, 635.f}, kDragonLairTag,
    "adventure_map_dragon_lair_sign_normal", "adventure_map_dragon_lair_sign_glowing", {1025.f, 640.f},
    {120.f, 70.f}, 15.f, kDragonLairSignAreaTag, "dragonLairSignBlink"};
// clang-format on

void AdventureMapLayer::initSpecialAreas() {
    // The flights set the first two flags and this clears them. While one is set, a second call of
    // enterSpaceship or leaveSpaceship returns at once.
    b_IsEnteringSpaceship = false;
    b_IsLeavingSpaceship = false;
    b_EggFlightOpenedGallery = false;
    if (s_MapTag != kSpaceMap) return;
    // The background music stops before the looped tune starts, so the two do not play over each
    // other.
    stopSoundBackgroundMusic();
    addSpaceshipOnSpace();
    playSpaceTune();
}

// Each area hangs on one chapter's picture, so it is built when that chapter is. The same chapter
// may come again after a rebuild: the helpers then swap the old pieces for the new ones in the
// fields and the touch list.
void AdventureMapLayer::addSpecialAreasForChapter(int chapter, qx::Sprite* chapterBg) {
    if (!chapterBg) return;
    if (s_MapTag == kStage) {
        switch (chapter) {
            case 0:
                addEasterAdOns(chapterBg);
                break;
            case 5:
                addHalloweenAdOns(chapterBg);
                break;
            case 6:
                addSpaceAdOns(chapterBg);
                break;
            case 7:
                addVolcanoAddOns(chapterBg);
                break;
            default:
                break;
        }
    } else if (s_MapTag == kHalloweenMap && chapter == 0) {
        // Only the index is passed on, and the callee looks the picture up through getChapterBg.
        // That lookup has to find chapter 0 by now, or no sign is added.
        addBackToMainMapSignFromChapter(chapter);
    }
}

// Makes an invisible sprite whose geometry marks a pressable place. The caller must store the
// result in the field it passed as old, because onSpecialAreaPressed recognises areas by pointer.
// If no sprite can be made, old comes back and the touch list stays as it was.
qx::Sprite* AdventureMapLayer::addTouchArea(qx::Sprite* chapterBg, qx::Sprite* old, const qx::Size& rect,
                                            const qx::Size& size, float rotation, const qx::Vec2& at, int tag) {
    qx::Sprite* area = qx::Sprite::create();
    if (!area) return old;
    area->setTextureRect(qx::Rect(0.f, 0.f, rect.width, rect.height));
    // Set after the texture rectangle so that this size is the one that stands: the haunted house
    // ends up 112 high, not 120.
    area->setContentSize(size);
    area->setVisible(false);
    area->setRotation(rotation);
    area->setPosition(at);
    chapterBg->addChild(area, 1, tag);
    replaceMiscElement(old, area);
    return area;
}

void AdventureMapLayer::replaceMiscElement(qx::Sprite* old, qx::Sprite* piece) {
    // A rebuilt chapter brings new pieces: the ones of its earlier build leave the touch list with it.
    if (old && old != piece) p_MiscElements->removeObject(old);
    // With no old piece, as on the first build, this is just an addition to the touch list.
    if (piece) p_MiscElements->addObject(piece);
}

// The old pointer is a copy, so the caller's field changes only when the result is assigned back
// to it. A picture that cannot be made gives nullptr, and blinkSign then does nothing for that
// sign.
qx::Sprite* AdventureMapLayer::addSign(qx::Sprite* chapterBg, qx::Sprite* old, const std::string& picture,
                                       const qx::Vec2& at) {
    qx::Sprite* sign = createMapSpriteWithName(picture);
    if (sign) {
        sign->setPosition(at);
        chapterBg->addChild(sign, 1);
    }
    // The layer's own reference comes on top of the parent's, so the sprite outlives its removal
    // from the chapter picture during a blink.
    hold(old, sign);
    return old;
}

// The reference parameters are the layer's own fields, updated in place. The blink method passed
// in must work on the same sign and flag, since the timer knows nothing else about the area.
void AdventureMapLayer::addNeonArea(qx::Sprite* bg, const NeonArea& spec, qx::Sprite*& area, qx::Sprite*& sign,
                                    bool& firstShown, qx::Sprite*& signArea, void (AdventureMapLayer::*blink)()) {
    area = addTouchArea(bg, area, spec.rect, spec.size, spec.rotation, spec.at, spec.tag);
    sign = addSign(bg, sign, spec.first, spec.signAt);
    // Has to agree with the picture just put up: with true the first blink shows the second
    // picture, with false it would show the first one again.
    firstShown = true;
    // The blink swaps the sign's two looks: both held decoded while the map is up.
    holdPicturesWhileUp(mapPicturePaths({spec.first, spec.second}));
    // The timer sits on the chapter picture rather than on the layer, so it belongs to that build
    // of the chapter. The key names it among the picture's other timers.
    bg->schedule([this, blink](float) { (this->*blink)(); }, kSignBlinkSeconds, spec.blinkKey);
    signArea = addTouchArea(bg, signArea, spec.signSize, spec.signSize, spec.signRotation, spec.signAt, spec.signTag);
}

void AdventureMapLayer::addEasterAdOns(qx::Sprite* bg) {
    addNeonArea(bg, kEasterTree, p_EasterTreeArea, p_EasterSign, b_EasterSignGreen, p_EasterSignArea,
                &AdventureMapLayer::blinkEasterNeonSign);
    // The bunny is an extra that depends on a stored setting; the sign and the touch areas are
    // there either way.
    if (AppSettings::getDidEnterAdventureMapOnEaster()) addEasterBunnyWaveFromTreeAnimation(bg, false);
}

void AdventureMapLayer::addHalloweenAdOns(qx::Sprite* bg) {
    addNeonArea(bg, kHauntedHouse, p_HauntedHouseArea, p_HalloweenSign, b_HalloweenSignGreen, p_HalloweenSignArea,
                &AdventureMapLayer::blinkHalloweenNeonSign);
}

void AdventureMapLayer::addVolcanoAddOns(qx::Sprite* bg) {
    addNeonArea(bg, kDragonLair, p_DragonLairArea, p_DragonLairSign, b_DragonLairSignNormal, p_DragonLairSignArea,
                &AdventureMapLayer::blinkDragonLairNeonSign);
}

// Builds both states of the spaceship's place at once: the pedestal with its gem button for a
// locked map, the ship for an unlocked one. enterSpaceship can then fade from one to the other
// without a rebuild.
void AdventureMapLayer::addSpaceAdOns(qx::Sprite* bg) {
    qx::Sprite* button = createMapSpriteWithName("adventure_map_spaceship_gem_button");
    qx::Sprite* ship = createMapSpriteWithName("adventure_map_spaceship_02");
    qx::Sprite* pedestal = createMapSpriteWithName("adventure_map_spaceship_01");
    // All three pictures are needed. If one is missing, nothing is added and the fields keep their
    // earlier values.
    if (!button || !ship || !pedestal) return;
    button->setScale(0.8f);
    button->setPosition(qx::Vec2(820.f, 680.f));
    // Ship and pedestal share scale, place and rotation, so showing one instead of the other looks
    // like a change on the spot.
    for (qx::Sprite* piece : {ship, pedestal}) {
        piece->setScale(0.9f);
        piece->setPosition(qx::Vec2(850.f, 750.f));
        piece->setRotation(15.f);
    }
    // The state is read when the chapter is built. A later unlock shows through enterSpaceship,
    // which reveals a ship that is still hidden.
    const bool unlocked = AppSettings::isMapChapterUnlockedByGems(kSpaceMap);
    ship->setVisible(unlocked);
    pedestal->setVisible(!unlocked);
    button->setVisible(!unlocked);
    bg->addChild(ship, 2, kSpaceshipTag);
    bg->addChild(pedestal, 2, kSpaceshipPedestalTag);
    bg->addChild(button, 2, kSpaceshipGemButtonTag);
    // These calls need the pointers of the earlier build, so they come before the three fields are
    // overwritten.
    replaceMiscElement(p_SpaceshipGemButton, button);
    replaceMiscElement(p_SpaceshipPedestal, pedestal);
    replaceMiscElement(p_Spaceship, ship);
    p_SpaceshipGemButton = button;
    p_SpaceshipPedestal = pedestal;
    p_Spaceship = ship;
}

// Gives the Halloween map its way back. It follows the steps of addNeonArea with its own
// constants, and the sign and its touch area share one place and no rotation.
void AdventureMapLayer::addBackToMainMapSignFromChapter(int chapter) {
    qx::Sprite* bg = getChapterBg(chapter);
    if (!bg) return;
    const qx::Vec2 at(457.f, 808.f);
    p_BackToMapSign = addSign(bg, p_BackToMapSign, kBackToMapSignOn, at);
    b_BackToMapSignOn = true;
    holdPicturesWhileUp(mapPicturePaths({kBackToMapSignOn, kBackToMapSignOff}));
    p_BackToMapSignArea =
        addTouchArea(bg, p_BackToMapSignArea, {120.f, 70.f}, {120.f, 70.f}, 0.f, at, kBackToMapSignAreaTag);
    bg->schedule([this](float) { blinkNeonBackToMapSign(); }, kSignBlinkSeconds, kBackToMapSignBlink);
}

// On the space map the ship and its sign are children of the layer itself, not of a chapter
// picture. Their positions are therefore layer coordinates, and the ship's parent is this layer.
void AdventureMapLayer::addSpaceshipOnSpace() {
    qx::Sprite* ship = createMapSpriteWithName("adventure_map_spaceship_02");
    qx::Sprite* dark = createMapSpriteWithName("adventure_space_back_static");
    qx::Sprite* lit = createMapSpriteWithName("adventure_space_back_static_lit");
    if (!ship || !dark || !lit) return;
    ship->setScale(0.9f);
    ship->setPosition(qx::Vec2(153.f, 200.f));
    addChild(ship, 1, kSpaceshipTag);
    dark->setPosition(qx::Vec2(240.f, 200.f));
    addChild(dark, 2, kSpaceBackSignTag);
    lit->setPosition(qx::Vec2(240.f, 200.f));
    addChild(lit, 2);
    p_Spaceship = ship;
    p_BackSignStatic = dark;
    p_BackSignLit = lit;
    // The blink changes opacity and leaves both sprites in place, unlike the neon signs, which
    // replace their sprite.
    qx::CallFunc* showLit = call([dark, lit] {
        dark->setOpacity(0);
        lit->setOpacity(255);
    });
    qx::CallFunc* showDark = call([dark, lit] {
        dark->setOpacity(255);
        lit->setOpacity(0);
    });
    // One round lasts a second: lit from 0.5 s, dark from 1.0 s, lit again from 1.5 s. Before the
    // first step the lit picture already lies over the dark one, having been added later at the
    // same depth.
    p_BackSignBlinkAction = qx::RepeatForever::create(
        qx::Sequence::create(qx::DelayTime::create(0.5f), showLit, qx::DelayTime::create(0.5f), showDark, nullptr));
    // The action runs on the layer, so stopping the sign's own actions would not end it.
    // leaveSpaceship finds it by this tag.
    p_BackSignBlinkAction->setTag(kBackSignBlinkActionTag);
    runAction(p_BackSignBlinkAction);
    p_MiscElements->addObject(ship);
    p_MiscElements->addObject(dark);
    startFloating(ship);
}

void AdventureMapLayer::playSpaceTune() {
    // Zero means no tune is running. With a handle already stored, a second call starts no second
    // loop.
    if (n_SpaceTuneEffect != 0) return;
    n_SpaceTuneEffect = static_cast<int>(getSharedSoundHelper()->playStageEffectLooped(kSpaceTune, s_MapTag));
}

// Clearing the handle lets playSpaceTune start the loop again. A repeated call finds 0 and just
// stops the background music once more.
void AdventureMapLayer::stopSpaceTune() {
    SoundHelper* sound = getSharedSoundHelper();
    sound->stopBackgroundMusic();
    if (n_SpaceTuneEffect != 0) sound->stopLoopedEffect(n_SpaceTuneEffect);
    n_SpaceTuneEffect = 0;
}

// Gives back what this code retained: the four signs taken through hold and the string for the way
// back. The touch areas and the spaceship's pieces are plain pointers here and were not retained,
// so they must not be released.
void AdventureMapLayer::releaseSpecialAreas() {
    hold(p_EasterSign, nullptr);
    hold(p_HalloweenSign, nullptr);
    hold(p_DragonLairSign, nullptr);
    hold(p_BackToMapSign, nullptr);
    QX_SAFE_RELEASE_NULL(p_BackToMapTag);
}

// ---- the signs

void AdventureMapLayer::blinkSign(qx::Sprite*& sign, bool& firstShown, const char* first, const char* second) {
    // A sign that was not made, or that is no longer on a picture, is left alone.
    if (!sign || !sign->getParent()) return;
    // Parent, place, rotation and depth are read before the sign is taken off, for the new sprite
    // has to take over all four.
    qx::Node* parent = sign->getParent();
    const qx::Vec2 at = sign->getPosition();
    const float rotation = sign->getRotation();
    const int z = sign->getZOrder();
    // The new sprite is made before the old one goes. If that fails the flag also stays, so the
    // next tick tries the same picture again.
    qx::Sprite* next = createMapSpriteWithName(firstShown ? second : first);
    if (!next) return;  // the sign keeps its picture
    // The sign is still needed by hold below; the layer's reference keeps it alive after its
    // parent drops it.
    sign->removeFromParentAndCleanup(true);
    // With the first picture showing, the flag is true, the second is put up and the flag turns
    // false; the next blink goes the other way.
    firstShown = !firstShown;
    next->setPosition(at);
    next->setRotation(rotation);
    parent->addChild(next, z);
    hold(sign, next);
}

void AdventureMapLayer::blinkEasterNeonSign() {
    blinkSign(p_EasterSign, b_EasterSignGreen, kEasterTree.first, kEasterTree.second);
}

void AdventureMapLayer::blinkHalloweenNeonSign() {
    blinkSign(p_HalloweenSign, b_HalloweenSignGreen, kHauntedHouse.first, kHauntedHouse.second);
}

void AdventureMapLayer::blinkDragonLairNeonSign() {
    blinkSign(p_DragonLairSign, b_DragonLairSignNormal, kDragonLair.first, kDragonLair.second);
}

void AdventureMapLayer::blinkNeonBackToMapSign() {
    blinkSign(p_BackToMapSign, b_BackToMapSignOn, kBackToMapSignOn, kBackToMapSignOff);
}

// The bunny stands at (951, 733), almost the centre of the tree's touch area at (954, 734). No
// field keeps it, so it belongs to the chapter picture alone.
void AdventureMapLayer::addEasterBunnyWaveFromTreeAnimation(qx::Sprite* bg, bool) {
    qx::Sprite* bunny = createMapSpriteWithName("easter_first_experience_bob_pops_out_40");
    if (!bg || !bunny) return;
    bunny->setPosition(qx::Vec2(951.f, 733.f));
    bg->addChild(bunny, 1);
    addAnimationToEffect(bunny, "easter_first_experience_bob_pops_out", 40, 2.f, 3.f, 6.f);
}

// ---- presses

bool AdventureMapLayer::onSpecialAreaPressed(qx::Node* element) {
    // Needed because the comparisons below are by pointer: a null element would match any area
    // that has not been built. The result tells the caller whether the press was dealt with here.
    if (!element) return false;
    if (element == p_EasterTreeArea || element == p_EasterSignArea) {
        openMapChapter(kEasterMap);
    } else if (element == p_HauntedHouseArea || element == p_HalloweenSignArea) {
        openMapChapter(kHalloweenMap);
    } else if (element == p_BackToMapSignArea) {
        onBackToMainMapPressed();
    } else if (element == p_SpaceshipPedestal || element == p_SpaceshipGemButton || element == p_Spaceship ||
               element == p_BackSignStatic) {
        // The ship's visibility picks the answer. A locked world map shows the pedestal and leads
        // to the gem popup; an unlocked one shows the ship and leads to the flight. On the space
        // map the ship is there from the start, so its sign leads to the flight back.
        if (p_Spaceship && p_Spaceship->isVisible()) {
            onSpaceshipPressed();
        } else {
            onSpaceshipPedastalPressed();
        }
    } else if (element == p_DragonLairArea || element == p_DragonLairSignArea) {
        onDragonLairPressed();
    } else {
        return false;
    }
    return true;
}

void AdventureMapLayer::onHauntedHousePressed() {
    openMapChapter(kHalloweenMap);
}

void AdventureMapLayer::onEasterTreePressed() {
    openMapChapter(kEasterMap);
}

void AdventureMapLayer::onHalloweenWelcomePopupClosed(qx::Ref*) {
    // If chapter 5 is not built there is no popup to remove, but touches still come back.
    if (qx::Sprite* bg = getChapterBg(5)) bg->removeChildByTag(kHalloweenWelcomeTag, true);
    b_IsTouchEnabled = true;
}

void AdventureMapLayer::onSpaceshipPressed() {
    // The unlock is asked again here, so a visible ship alone does not start a flight.
    if (!AppSettings::isMapChapterUnlockedByGems(kSpaceMap)) return;
    // Touches go with the take-off itself: a map that cannot be entered now leaves this one usable.
    // The open map decides the way (the current theme may still name the machine played last).
    if (s_MapTag == kSpaceMap) {
        openMapChapter(kStage);
    } else {
        openMapChapter(kSpaceMap);
    }
}

void AdventureMapLayer::onSpaceshipPedastalPressed() {
    dispChapterGemLockedPopup(kSpaceMap,
                              GameConstants::sharedGameConstants()->returnGemPriceForMapChapterByChapterTag(kSpaceMap));
}

void AdventureMapLayer::onBackToMainMapPressed() {
    // Blocks further presses while the transition runs, so that it is not started twice.
    b_IsTouchEnabled = false;
    // The layer holds the string: the call back may never come (the map may be left first).
    if (!p_BackToMapTag) {
        p_BackToMapTag = qx::String::create(kStage);
        p_BackToMapTag->retain();
    }
    Tools::addTransitionLayer(this, 5, this, callfuncND_selector(AdventureMapLayer::onBackToMainMenuPressedCallback),
                              p_BackToMapTag);
}

void AdventureMapLayer::onBackToMainMenuPressedCallback(qx::Node*, void* data) {
    auto* tag = static_cast<qx::String*>(data);
    // The name is copied before exit(), so it does not depend on the string the layer holds.
    // Without data the world map is opened.
    const std::string map = tag ? tag->getString() : std::string(kStage);
    exit();
    Tools::openStage(map, this);
}

// ---- the map switch and its transitions

void AdventureMapLayer::openMapChapter(std::string tag) {
    // A price of 0 means the map has no gem lock, and the unlock is then not asked for. With a
    // price, a map not yet unlocked ends in the popup and this map stays open.
    const int price = GameConstants::sharedGameConstants()->returnGemPriceForMapChapterByChapterTag(tag);
    if (price != 0 && !AppSettings::isMapChapterUnlockedByGems(tag)) {
        dispChapterGemLockedPopup(tag, price);
        return;
    }
    // A tag outside these four skips the entry check and matches no branch below, so nothing
    // opens.
    const bool known = tag == kHalloweenMap || tag == kSpaceMap || tag == kEasterMap || tag == kStage;
    if (known && !Tools::canEnterTheme(tag)) {
        // A map still to download (or locked) gets the machine entry's answer here: a transition would leave this
        // map behind with nothing to open.
        SmartLogger::log("AdventureMapLayer::openMapChapter - %s cannot be entered now", tag.c_str());
        Tools::openStage(tag, this);
        return;
    }
    if (tag == kHalloweenMap) {
        enterHauntedHouse();
    } else if (tag == kSpaceMap) {
        enterSpaceship();
    } else if (tag == kEasterMap) {
        enterEasterTree();
    } else if (tag == kStage) {
        // The way to the world map goes through the ship's flight; without a ship on screen
        // leaveSpaceship opens the map at once.
        leaveSpaceship();
    }
}

void AdventureMapLayer::enterHauntedHouse() {
    zoomIntoArea(p_HauntedHouseArea, "adventure_map_haunted_house_pressed.mp3", 3.f, kHalloweenMap);
}

void AdventureMapLayer::enterEasterTree() {
    zoomIntoArea(p_EasterTreeArea, "adventure_map_easter_tree_pressed.mp3", 2.f, kEasterMap);
}

void AdventureMapLayer::zoomIntoArea(qx::Sprite* area, const char* sound, float seconds, const std::string& tag) {
    // zoomInOnPosition sets this flag, so a second press during the zoom starts neither another
    // sound nor another zoom.
    if (b_IsZooming) return;
    stopSoundBackgroundMusic();
    getSharedSoundHelper()->playStageEffect(sound, kStage);
    // Without its chapter built the zoom goes to the screen's centre.
    const qx::Vec2 point = area && area->getParent() ? area->getParent()->convertToWorldSpace(area->getPosition())
                                                     : qx::Vec2(sz_WinSize.width * 0.5f, sz_WinSize.height * 0.5f);
    // Hold and zoom-out times are 0, so the scale jumps back to 1 right before the map is
    // switched. The black cover hides that jump.
    zoomInOnPosition(point, seconds, 0.f, 0.f, kZoomFactor, area, call([this, tag] { onZoomEnded(tag); }));
    // The black starts at 0.5 s and is given 1.5 s, so it is due at 2 s: just as the Easter zoom
    // ends, and a second before the haunted house's zoom of 3 s does.
    runAction(qx::Sequence::create(qx::DelayTime::create(0.5f), call([this] { coverWithBlack(1.5f); }), nullptr));
}

void AdventureMapLayer::coverWithBlack(float seconds) {
    if (qx::LayerColor* overlay = Tools::initOpaqueBGEffectModalLayer(this, seconds, 255.f)) reorderChild(overlay, 5);
}

// The common last step of the zooms and the spaceship's flights: this map is left first, then the
// next one opened.
void AdventureMapLayer::onZoomEnded(const std::string& tag) {
    exit();
    Tools::openStage(tag, this);
}

void AdventureMapLayer::zoomInOnPosition(const qx::Vec2& point, float zoomInTime, float holdTime, float zoomOutTime,
                                         float factor, qx::Node* node, qx::FiniteTimeAction* finalAction) {
    // The zoom's values are stored before the action starts, because frameUpdateZoom reads them to
    // move the layer while ScaleTo changes its scale.
    b_IsTouchEnabled = false;
    p_ZoomNode = node;
    b_IsZooming = true;
    pt_ZoomCenter = point;
    f_ZoomTargetScale = factor;
    runAction(qx::Sequence::create(qx::ScaleTo::create(zoomInTime, factor),
                                   call([this] { zoomInOnPositionCallBlock(); }), qx::DelayTime::create(holdTime),
                                   qx::ScaleTo::create(zoomOutTime, 1.f), finalAction, nullptr));
}

void AdventureMapLayer::zoomInOnPositionCallBlock() {}

void AdventureMapLayer::frameUpdateZoom(float) {
    if (!b_IsZooming) return;
    // The way from the zoom's point to the middle of the screen, which is how far the picture
    // would have to shift at scale 1.
    const qx::Vec2 d = qx::Vec2(sz_WinSize.width * 0.5f, sz_WinSize.height * 0.5f) - pt_ZoomCenter;
    const float s = getScale();
    qx::Vec2 position = d * s;
    // A zoom to scale 1 does not move: the share of the way is undefined there.
    if (std::fabs(f_ZoomTargetScale - 1.f) > 1e-4f)
        position = position - d * ((f_ZoomTargetScale - s) / (f_ZoomTargetScale - 1.f));
    else
        position = qx::Vec2::ZERO;
    setPosition(position);
}

// The part both flights share: smoke, sound, fire, blackout and the map switch. The caller starts
// the ship's own movement and must pass a ship that has a parent.
void AdventureMapLayer::takeOff(qx::Sprite* ship, bool leaving) {
    qx::ParticleSystemQuad* smokeSystem = createMapParticleSystem("adventure_map_spaceship_smoke");
    if (smokeSystem) {
        smokeSystem->setAutoRemoveOnFinish(true);
        // With free positioning, smoke already given off stays behind while the ship rises.
        smokeSystem->setPositionType(qx::ParticleSystem::PositionType::FREE);
        smokeSystem->setPosition(qx::Vec2::ZERO);
        ship->addChild(smokeSystem, -1);
    }
    // The steps below run seconds later, so they hold references of their own. The fire needs this
    // most: it has no parent until it is lit.
    const qx::RefPtr<qx::ParticleSystemQuad> smoke(smokeSystem);
    const qx::RefPtr<qx::ParticleSystemQuad> fire(createMapParticleSystem("adventure_map_spaceship_fire"));
    const qx::RefPtr<qx::Sprite> held(ship);
    // The flight back goes black a second sooner: 3.5 s and 5 s against 4.5 s and 6 s.
    const float untilBlack = leaving ? 2.5f : 3.5f;
    const std::string map = leaving ? kStage : kSpaceMap;
    auto lightFire = [held, fire, leaving] {
        qx::Sprite* s = held.get();
        // The ship may have been taken off its parent during the wait; the fire is then left out.
        if (fire && s->getParent()) {
            fire->setAutoRemoveOnFinish(true);
            fire->setPositionType(qx::ParticleSystem::PositionType::FREE);
            const qx::Size size = s->getContentSize();
            fire->setPosition(qx::Vec2(0.47f * size.width, 0.33f * size.height));
            // Depth -2 puts the fire behind the smoke at -1, and both are drawn behind the ship.
            s->addChild(fire.get(), -2);
        }
        // Only the flight out shakes the ship's parent, which is the chapter picture there. On the
        // way back the parent is this layer.
        if (qx::Node* parent = s->getParent(); parent && !leaving) Tools::shakeNode(parent, 1.5f, 0.0025f);
    };
    auto goBlack = [this, smoke, fire, leaving] {
        if (CShadowLayer* overlay = Tools::initOpaqueBGEffect(this, 1.5f, 255.f, true)) {
            reorderChild(overlay, 5);
            overlay->setPositionX(0.f);
        }
        if (smoke) smoke->stopSystem();
        if (fire) fire->stopSystem();
        // The looped tune belongs to the space map, so it ends with the flight that leaves it.
        if (leaving) stopSpaceTune();
    };
    // The sound comes at 0.2 s and the fire at 1.0 s. The last delay of 1.5 s equals the time
    // given to the blackout, so the map switches when the screen is due to be black.
    runAction(qx::Sequence::create(
        qx::DelayTime::create(0.2f), call([this] { getSharedSoundHelper()->playStageEffect(kSpaceWoosh, s_MapTag); }),
        qx::DelayTime::create(0.8f), call(lightFire), qx::DelayTime::create(untilBlack), call(goBlack),
        qx::DelayTime::create(1.5f), call([this, map] { onZoomEnded(map); }), nullptr));
}

void AdventureMapLayer::enterSpaceship() {
    if (b_IsEnteringSpaceship) return;
    b_IsEnteringSpaceship = true;
    b_IsTouchEnabled = false;
    qx::Sprite* ship = p_Spaceship;
    qx::Node* bg = ship ? ship->getParent() : nullptr;
    if (!bg) {
        // Chapter 6 is not built: the map opens without the flight.
        onZoomEnded(kSpaceMap);
        return;
    }
    // A hidden ship means the chapter was built while the map was locked. The ship fades in for
    // half a second while the pedestal and button fade out; its opacity is set to 0 first so that
    // it does not flash up.
    if (!ship->isVisible()) {
        ship->setOpacity(0);
        ship->setVisible(true);
        for (qx::Sprite* piece : {p_SpaceshipPedestal, p_SpaceshipGemButton}) {
            if (piece) piece->runAction(qx::FadeOut::create(0.5f));
        }
        ship->runAction(qx::FadeIn::create(0.5f));
    }
    // The goal is 1.6 screen heights up, well above the visible part. It is given in screen terms
    // and converted, because the ship moves in the chapter picture's coordinates.
    const qx::Vec2 target = bg->convertToNodeSpace(qx::Vec2(0.85f * sz_WinSize.width, 1.6f * sz_WinSize.height));
    // The strong ease keeps the ship almost still at first: halfway through the time it has
    // covered about 1/64 of the way (0.5 to the power of 6). So it has barely moved when the fire
    // is lit at 1 s.
    ship->runAction(qx::EaseIn::create(qx::MoveTo::create(3.5f, target), 6.f));
    takeOff(ship, false);
}

void AdventureMapLayer::leaveSpaceship() {
    if (b_IsLeavingSpaceship) return;
    b_IsLeavingSpaceship = true;
    b_IsTouchEnabled = false;
    qx::Sprite* ship = p_Spaceship;
    // With no ship to fly, the world map opens directly.
    if (!ship || !ship->getParent()) {
        onZoomEnded(kStage);
        return;
    }
    // The float gives way to the flight.
    ship->stopAllActions();
    // A relative move is enough here, as the ship is a child of the layer: 1.3 screen heights
    // upward from where the float left it.
    ship->runAction(qx::EaseIn::create(qx::MoveBy::create(3.5f, qx::Vec2(0.f, 1.3f * sz_WinSize.height)), 6.f));
    if (p_BackSignStatic)
        p_BackSignStatic->runAction(qx::Sequence::create(
            qx::FadeOut::create(0.5f), call([this] { stopActionByTag(kBackSignBlinkActionTag); }), nullptr));
    if (p_BackSignLit) p_BackSignLit->runAction(qx::FadeOut::create(0.5f));
    takeOff(ship, true);
}

// ---- the egg's flight to the lair

bool AdventureMapLayer::areThereExternalEvents() {
    return AdventureModeChallengeManager::sharedManager()->wasNewCollectionItemFound();
}

void AdventureMapLayer::handleExternalEvents() {
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    const int stage = manager->getNewCollectionItemFoundStageIndex();
    // Reset first: a flight that cannot be shown goes on with the entry events at once.
    manager->resetCollectionItemFoundFlag();
    // Every path through this call ends in endEggFlight, which carries on with the entry events or
    // opens the gallery.
    displayEggFlyingToDragonLairAnimation(stage);
}

void AdventureMapLayer::turnWorldTowardStage(int stage) {
    // A stage outside the slots or a missing world means no turn. That check must come before
    // getStage.
    if (stage < 0 || stage >= getStageSlotCount() || !p_World) return;
    AdventureMapStage* target = getStage(stage);
    if (!target->getIsInView()) return;
    // The angle is kept within the world's limits, so a stage near an edge is approached only as
    // far as the world may turn.
    const float a = std::clamp(target->getAngleOnWorldMap(), f_MinWorldRotation, f_MaxWorldRotation);
    // A turn still running is stopped before the rotation is read; otherwise both would add up and
    // miss the angle.
    p_World->stopActionByTag(kWorldRotationActionTag);
    // The turn is relative, so it covers the difference: from 10 to 25 degrees it turns by 15.
    qx::Action* turn = qx::EaseInOut::create(qx::RotateBy::create(kWorldTurnSeconds, a - p_World->getRotation()), 2.f);
    turn->setTag(kWorldRotationActionTag);
    p_World->runAction(turn);
}

void AdventureMapLayer::displayEggFlyingToDragonLairAnimation(int stage) {
    // Touches stay off during the whole flight; endEggFlight turns them on again, also when there
    // is no flight.
    b_IsTouchEnabled = false;
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    const int slots = getStageSlotCount();
    // The next stage changes its state before the flight's conditions are checked, so a missing
    // picture or lair does not hold it back. For the last stage there is no next slot and nothing
    // happens.
    if (manager->isNewStageUnlocked() && stage + 1 >= 0 && stage + 1 < slots)
        getStage(stage + 1)->changeStageState(false);

    qx::Sprite* bg = getChapterBg(getChapterForStage(stage));
    AdventureMapStage* from = stage >= 0 && stage < slots ? getStage(stage) : nullptr;
    const bool lairBuilt = p_DragonLairArea && p_DragonLairArea->getParent();
    // The egg starts at the stage's own position, which fits only if the stage is a child of this
    // very picture. The lair must also be built, as it is the target.
    qx::Sprite* egg = bg && from && from->getParent() == bg && lairBuilt
                          ? createMapSpriteWithName(DragonEggsCollectionManager::sharedManager()->getCurrentItem())
                          : nullptr;
    if (!egg) {
        SmartLogger::log("AdventureMapLayer::displayEggFlyingToDragonLairAnimation - no flight from stage %d", stage);
        endEggFlight(nullptr);
        return;
    }
    egg->setPosition(from->getPosition());
    egg->setScale(0.f);
    bg->addChild(egg, 3);
    // The lair's chapter picture and the egg's may differ: the target goes through world space.
    const qx::Vec2 lair =
        bg->convertToNodeSpace(p_DragonLairArea->getParent()->convertToWorldSpace(p_DragonLairArea->getPosition()));
    // The jump's arc is a third of the horizontal distance: 300 across gives a height of 100.
    const float height = static_cast<float>(std::abs(static_cast<int>(lair.x - egg->getPositionX()))) / 3.f;
    // The egg pops up at 0.5 s, flies from 1.15 s and reaches the lair at 2.65 s, while the world
    // turns along for the same 1.5 s. It has faded by 3.15 s, and the delay beside the turn back
    // lets that finish before the end step at 4.65 s.
    egg->runAction(qx::Sequence::create(
        qx::DelayTime::create(0.5f), qx::ScaleTo::create(0.1f, 0.55f), qx::ScaleTo::create(0.05f, 0.5f),
        qx::DelayTime::create(0.5f),
        qx::Spawn::create(qx::EaseInOut::create(qx::JumpTo::create(1.5f, lair, height, 1), 2.f),
                          call([this] { turnWorldTowardStage(kDragonLairStage); }), nullptr),
        call([this, stage] {
            getSharedSoundHelper()->playStageEffect("dragon_eggs_egg_pop.mp3", kStage);
            showEggCollectionLabelForStage(stage);
        }),
        qx::FadeOut::create(0.5f),
        qx::Spawn::create(call([this, stage] { turnWorldTowardStage(stage); }), qx::DelayTime::create(1.5f), nullptr),
        TZFuncHelper::create([this](qx::Node* node) { endEggFlight(node); }), nullptr));
}

// The one way out of the egg's event, with or without a flight. A finished collection opens the
// lair and notes that in the flag; otherwise the normal entry events follow.
void AdventureMapLayer::endEggFlight(qx::Node* egg) {
    if (DragonEggsCollectionManager::sharedManager()->hasFinishedCollection()) {
        b_EggFlightOpenedGallery = true;
        onDragonLairPressed();
    } else {
        handleSpecialEventsOnEnter();
    }
    b_IsTouchEnabled = true;
    // No egg is passed when the flight was skipped. After a flight the egg is invisible but still
    // on the picture, so it is removed here.
    if (egg) egg->removeFromParentAndCleanup(true);
}

void AdventureMapLayer::showEggCollectionLabelForStage(int stage) {
    qx::Sprite* bg = getChapterBg(getChapterForStage(stage));
    if (!bg || !p_DragonLairArea || !p_DragonLairArea->getParent()) return;
    const qx::Vec2 lair =
        bg->convertToNodeSpace(p_DragonLairArea->getParent()->convertToWorldSpace(p_DragonLairArea->getPosition()));
    Collection* eggs = Collections::getCollectionByTag(DragonEggsCollectionManager::kCollectionTag);
    // A missing collection counts as 0 eggs, so the counter still appears.
    const int held = eggs ? static_cast<int>(eggs->getCollectedItemsArray().size()) : 0;
    const std::string text = qx::String::createWithFormat("%i/%i", held, DragonEggsGallery::kEggCount)->getString();
    qx::LabelBMFont* label = createMapFontWithName("adventure_map_stage_font_big", text);
    if (!label) return;
    label->setPosition(lair);
    label->setScale(0.8f);
    label->setTag(kEggCounterTag);
    bg->addChild(label, 3);
    // The rise is twice the label's unscaled height: 50 high gives 100 upward over 3 s. The label
    // then removes itself, and no field points to it.
    const float rise = 2.f * label->getContentSize().height;
    label->runAction(
        qx::Sequence::create(qx::MoveBy::create(3.f, qx::Vec2(0.f, rise)), qx::RemoveSelf::create(true), nullptr));
    // The icon starts 1.6 of its own widths left of the label and makes the same move in the same
    // time, so the two rise as one. Without its picture the counter rises alone.
    if (qx::Sprite* icon = createMapSpriteWithName("dragon_egg_white")) {
        icon->setPosition(qx::Vec2(lair.x - 1.6f * icon->getContentSize().width, lair.y));
        bg->addChild(icon, 3);
        icon->runAction(
            qx::Sequence::create(qx::MoveBy::create(3.f, qx::Vec2(0.f, rise)), qx::RemoveSelf::create(true), nullptr));
    }
}
