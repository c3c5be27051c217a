/*
 * Builds the modal screen of the seven dragon eggs and runs it from opening to leaving. initLoad
 * picks one of three scenes from two facts, whether the set is complete and whether its reward was
 * taken: eggs to tap, eggs hatching one after another, or grown dragons. A hatching locks the back
 * button and leads through beginEggHatch, breakEgg and showDragon to the completion popup, where
 * collecting stores the reward and unlocks the button. The picture lists repeat the scene tests of
 * initLoad, so both have to change together. Eggs and dragons are numbered from 1, their slots
 * from 0.
 */
#include "adventure/DragonEggsGallery.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "actions/Actions.h"
#include "adventure/DragonEggsCollectionManager.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "collections/Collection.h"
#include "collections/CollectionZone.h"
#include "collections/Collections.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/ResourceManager.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Wallet.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "tools/AnalyticX.h"
#include "tools/BalanceTool.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Where each egg lies, as factors of the background's size from the window's centre; its z order and the
// scale of its dragon follow from the index (getZorderByEggIndex, getDragonScaleByEggIndex).
struct EggPlace {
    float x;
    float y;
};
constexpr EggPlace kEggPlaces[DragonEggsGallery::kEggCount] = {
    {0.205f, -0.3f}, {-0.361f, -0.129f}, {0.015f, -0.09f},  {0.347f, 0.027f},
    {0.107f, 0.24f}, {-0.165f, -0.038f}, {-0.389f, 0.302f},
};
// Dragon 7 is too big for its egg's corner of the nest.
constexpr EggPlace kSeventhDragonPlace = {-0.355f, 0.255f};
// The background's art is 1136 wide inside a 1664-wide frame: its x factors are of the narrower width.
constexpr float kArtWidthRatio = 0.6826923f;
constexpr int kShatterFrames = 15;
constexpr float kShatterDuration = 0.6f;
// One flap cycle in twelve, on average, ends with a cry (startWingFlaps).
constexpr int kCryChance = 12;
constexpr const char* kMusic = "dragon_eggs_background_music.mp3";
constexpr const char* kFont = "adventure_map_stage_font_big";

// Both the picture lists and the sprites get their names here, so a listed name and a requested
// one cannot drift apart.
std::string image(const std::string& name) {
    return Tools::imageNameByStageWithStage(name, DragonEggsGallery::kStage);
}

// The result can be null when a picture is missing; the callers test it and, where the button is
// the only way on, put tapAnywhere in its place.
MenuItem* button(const std::string& name, Ref* target, SEL_MenuHandler handler) {
    return MenuItemImage::create(image(name + "_static"), image(name + "_pressed"), target, handler);
}

// Adds the same two names that button() asks for; a third button state would have to be added in
// both places.
void addButtonPictures(std::vector<std::string>& pictures, const std::string& name) {
    pictures.push_back(image(name + "_static"));
    pictures.push_back(image(name + "_pressed"));
}

constexpr const char* kBackground = "dragon_eggs_background";
constexpr const char* kCounter = "dragon_eggs_collection_counter";
constexpr const char* kBackButton = "dragon_eggs_back_btn";
constexpr const char* kInfoButton = "dragon_eggs_info_btn";
constexpr const char* kInfoPage = "dragon_eggs_info_bg";
constexpr const char* kInfoPlayButton = "dragon_eggs_info_btn_play";
constexpr const char* kEggGlow = "dragon_eggs_egg_white";
constexpr const char* kShatterName = "dragon_eggs_egg_shatter_anim";
constexpr const char* kCompletePopup = "dragon_eggs_collection_complete_popup";
constexpr const char* kCollectButton = "dragon_eggs_complete_btn_collect";
constexpr const char* kDragonGroup = "dragon_eggs_complete_dragon_group";

std::string grayEgg(int index) {
    return String::createWithFormat("dragon_eggs_egg_%i_gray", index)->getString();
}

std::string dragonBody(int index) {
    return String::createWithFormat("dragon_eggs_dragon_%i", index)->getString();
}

std::string dragonWing(int index) {
    return String::createWithFormat("dragon_eggs_dragon_wing_%i", index)->getString();
}

// Frames count from 0, unlike eggs and dragons: the last one is kShatterFrames - 1, that is 14.
std::string shatterFrame(int n) {
    return String::createWithFormat("%s_%i", kShatterName, n)->getString();
}

// The gallery opens on the grown dragons once the reward of the whole collection was taken.
bool opensGrown() {
    // Both halves are needed: a complete set whose reward is not yet taken must open on the
    // hatching, since that is the way to the popup that pays it.
    return DragonEggsCollectionManager::sharedManager()->hasFinishedCollection() &&
           AppSettings::getDidGetDragonEggsReward();
}

// With anchor and position at zero, an item's position reads directly in the coordinates of the
// menu's parent. beginEggHatch relies on this when it puts a sprite where a menu item stood.
Menu* popupMenu() {
    Menu* menu = Menu::create();
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    menu->setAnchorPoint(Vec2::ZERO);
    menu->setPosition(Vec2::ZERO);
    return menu;
}

// A window-sized item that stands in for a button whose picture is missing, so the step it leads to stays
// reachable; x takes back the parent's own offset from the window's left edge.
Menu* tapAnywhere(Ref* target, SEL_MenuHandler handler, float x) {
    // Example for x: the completion layer stands at the left margin and passes -margin, so the
    // item starts at margin - margin = 0, the window's edge. A parent that already stands at 0
    // passes 0.
    Menu* menu = popupMenu();
    MenuItem* anywhere = MenuItem::create(target, handler);
    anywhere->setContentSize(Director::getInstance()->getWinSize());
    anywhere->setAnchorPoint(Vec2::ZERO);
    anywhere->setPosition(Vec2(x, 0.f));
    menu->addChild(anywhere);
    return menu;
}

// Five wobbles of 8 degrees each way: 1 s.
ActionInterval* wobble() {
    // Each pair of turns cancels out, so the egg ends at the angle it started from.
    return Repeat::create(Sequence::create(RotateBy::create(0.1f, 8.f), RotateBy::create(0.1f, -8.f), nullptr), 5);
}

// Up past full size and back, or down to nothing.
FiniteTimeAction* pop(float to) {
    // The steps last 0.1 + 0.05 + 0.05 = 0.2 s, which is the delay closeFinishedPopup waits before
    // it removes the layer; change both together.
    return Sequence::create(ScaleTo::create(0.1f, 1.05f), DelayTime::create(0.05f), ScaleTo::create(0.05f, to),
                            nullptr);
}

}  // namespace

// The gallery comes back autoreleased, so the caller has to add it to a parent or retain it. When
// init fails before the entered event, the delete posts no exit event either.
DragonEggsGallery* DragonEggsGallery::create() {
    auto* gallery = new (std::nothrow) DragonEggsGallery();
    if (gallery && gallery->init()) {
        gallery->autorelease();
        return gallery;
    }
    delete gallery;
    return nullptr;
}

// Names what the opening scene draws, chosen by the same tests as in initLoad: bodies and wings
// for grown dragons, otherwise the coloured and the grey picture of each egg.
std::vector<std::string> DragonEggsGallery::pictures() {
    std::vector<std::string> names = {image(kBackground), image(kCounter)};
    addButtonPictures(names, kBackButton);
    addButtonPictures(names, kInfoButton);
    BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameByStageWithStageWithNoCache(kFont, kStage));
    const bool grown = opensGrown();
    // A hatching starts at once: the first egg glows in the opening's next frame.
    if (!grown && DragonEggsCollectionManager::sharedManager()->hasFinishedCollection())
        names.push_back(image(kEggGlow));
    for (int i = 1; i <= kEggCount; ++i) {
        if (grown) {
            names.push_back(image(dragonBody(i)));
            names.push_back(image(dragonWing(i)));
        } else {
            names.push_back(image(eggItemTag(i)));
            names.push_back(image(grayEgg(i)));
        }
    }
    return names;
}

// Names what is drawn only after the opening. Without a hatching ahead that is just the info page
// and its button, 3 names; with one it is 3 + 1 glow + 15 shatter frames + 14 dragon parts + 4 for
// the popup = 37.
std::vector<std::string> DragonEggsGallery::laterPictures() {
    std::vector<std::string> names = {image(kInfoPage)};
    addButtonPictures(names, kInfoPlayButton);
    if (!DragonEggsCollectionManager::sharedManager()->hasFinishedCollection() || opensGrown()) return names;
    names.push_back(image(kEggGlow));
    for (int n = 0; n < kShatterFrames; ++n) names.push_back(image(shatterFrame(n)));
    for (int i = 1; i <= kEggCount; ++i) {
        names.push_back(image(dragonBody(i)));
        names.push_back(image(dragonWing(i)));
    }
    names.push_back(image(kCompletePopup));
    addButtonPictures(names, kCollectButton);
    names.push_back(image(kDragonGroup));
    return names;
}

bool DragonEggsGallery::init() {
    if (!ModalLayer::init()) return false;
    // The entered event goes out before initLoad starts the gallery's music, and the flag set
    // right after it makes the destructor post the matching exit.
    NotificationCenter::getInstance()->postNotification(kEnteredEvent, nullptr);
    _postedEntered = true;
    // Comes before initLoad because a hatching started there soon needs the shatter frames and the
    // dragons.
    _laterPictures.decode(laterPictures());
    initLoad();
    return true;
}

DragonEggsGallery::~DragonEggsGallery() {
    // A gallery that never said it was entered says nothing on its way out: the map would restart its tune.
    if (_postedEntered) NotificationCenter::getInstance()->postNotification(kExitedEvent, nullptr);
}

// Holds a single callback: a second registration replaces the first, and a null target or selector
// means that leaving calls nobody.
void DragonEggsGallery::registerOnBackPressedCallback(Ref* target, SEL_CallFunc selector) {
    _backTarget = target;
    _backSelector = selector;
}

// The string is both the item's tag in the collection and the base of its picture name, so its
// format cannot change for one use alone. Index 3 gives
// "dragonEggsCollection_dragonEggsCollectionItem03".
std::string DragonEggsGallery::eggItemTag(int index) {
    return String::createWithFormat("dragonEggsCollection_dragonEggsCollectionItem%02d", index)->getString();
}

// Higher values are drawn in front: egg 1 gets 6 and stands foremost, egg 5 gets 1, and egg 7,
// like any index out of range, gets 0 and stands rearmost. The dragons use the same order.
int DragonEggsGallery::getZorderByEggIndex(int index) {
    static constexpr int kZOrders[] = {6, 3, 4, 5, 1, 2};
    return index >= 1 && index <= 6 ? kZOrders[index - 1] : 0;
}

// The scale drops by 0.07 for each step back in getZorderByEggIndex, so dragons further behind
// look smaller: dragon 1 (z 6) has 1.0, dragon 3 (z 4) 0.86 and dragon 7 (z 0) 0.58. Keep the two
// tables in step.
float DragonEggsGallery::getDragonScaleByEggIndex(int index) {
    static constexpr float kShrink[] = {0.f, 0.21f, 0.14f, 0.07f, 0.35f, 0.28f};
    return 1.f - (index >= 1 && index <= 6 ? kShrink[index - 1] : 0.42f);
}

// Two swings of 2.2 s each, 4.4 s in all, that end at the starting angle. The right wing's action
// is the same with the signs turned, so the pair moves as a mirror image.
ActionInterval* DragonEggsGallery::leftWingIdleAction() {
    return Repeat::create(Sequence::create(RotateBy::create(1.1f, 5.f), RotateBy::create(1.1f, -5.f), nullptr), 2);
}

ActionInterval* DragonEggsGallery::rightWingIdleAction() {
    return Repeat::create(Sequence::create(RotateBy::create(1.1f, -5.f), RotateBy::create(1.1f, 5.f), nullptr), 2);
}

// Needs _window and _background to be set already. An index out of range gives the window's
// centre, and so does a missing background, since its size then counts as zero.
Vec2 DragonEggsGallery::eggPlace(int index) const {
    if (index < 1 || index > kEggCount) return Vec2(_window.width / 2.f, _window.height / 2.f);
    const Size art = _background ? _background->getContentSize() : Size(0.f, 0.f);
    const EggPlace& place = kEggPlaces[index - 1];
    // Example with a background 1664 wide: egg 2 has x = -0.361, and 1664 * 0.6826923 is about
    // 1136, so it lies about 410 to the left of the centre. The y factor applies to the full
    // height.
    return Vec2(_window.width / 2.f + art.width * place.x * kArtWidthRatio,
                _window.height / 2.f + art.height * place.y);
}

// A dragon stands where its egg lay, except the seventh, which has a place of its own.
Vec2 DragonEggsGallery::dragonPlace(int index) const {
    if (index != kEggCount) return eggPlace(index);
    const Size art = _background ? _background->getContentSize() : Size(0.f, 0.f);
    return Vec2(_window.width / 2.f + art.width * kSeventhDragonPlace.x * kArtWidthRatio,
                _window.height / 2.f + art.height * kSeventhDragonPlace.y);
}

// Null for an index out of range, for an egg whose picture was missing and for one that has begun
// to hatch.
MenuItem* DragonEggsGallery::getEggItem(int index) const {
    return index >= 1 && index <= kEggCount ? _eggs[index - 1] : nullptr;
}

Sprite* DragonEggsGallery::getDragon(int index) const {
    return index >= 1 && index <= kEggCount ? _dragons[index - 1] : nullptr;
}

// Returns 0 for an item that is no egg of the gallery. The null test matters because emptied slots
// hold null: without it a null item would match the first hatched or missing egg.
int DragonEggsGallery::eggIndexOf(const Ref* item) const {
    if (!item) return 0;
    for (int i = 0; i < kEggCount; ++i) {
        if (_eggs[i] == item) return i + 1;
    }
    return 0;
}

void DragonEggsGallery::playEffect(const std::string& name) const {
    getSharedSoundHelper()->playStageEffect(name, kStage);
}

void DragonEggsGallery::playCry(int index) const {
    playEffect(String::createWithFormat("dragon_eggs_dragon_%i_cry.mp3", index)->getString());
}

void DragonEggsGallery::playGalleryMusic() const {
    getSharedSoundHelper()->playStageBackgroundMusic(kMusic, kStage, true);
}

// ---- the screen -------------------------------------------------------------------------------------

void DragonEggsGallery::initLoad() {
    // May be null; the egg count then shows 0 and the eggs stay grey.
    _collection = Collections::getCollectionByTag(DragonEggsCollectionManager::kCollectionTag);
    playGalleryMusic();
    // The window size and the background have to be set before the scene is chosen below, as
    // eggPlace and dragonPlace compute from both.
    _window = Director::getInstance()->getWinSize();
    const Vec2 centre(_window.width / 2.f, _window.height / 2.f);

    _background = Sprite::create(image(kBackground));
    if (_background) {
        _background->setPosition(centre);
        // Below 0, because the egg menu and the seventh dragon are added at z order 0.
        addChild(_background, -1);
    } else {
        SmartLogger::log("DragonEggsGallery::initLoad - no background picture");
    }

    _counter = Sprite::create(image(kCounter));
    const Size counterSize = _counter ? _counter->getContentSize() : Size(0.f, 0.f);
    // Shared by the counter and the info button, so they stand at one height at opposite sides of
    // the screen.
    const float counterY = 0.7f * counterSize.height;
    if (_counter) {
        _counter->setPosition(Vec2(_window.width - 0.75f * counterSize.width, counterY));
        addChild(_counter, kOverlayZOrder);
    }

    Menu* menu = popupMenu();
    _backButton = button(kBackButton, this, menu_selector(DragonEggsGallery::onBackPressed));
    if (_backButton) {
        const Size size = _backButton->getContentSize();
        _backButton->setTag(kBackTag);
        _backButton->setPosition(Vec2(_window.width - size.width, _window.height - size.height));
        menu->addChild(_backButton);
    } else {
        // Without its back button the gallery would hold the screen for good: a tap closes it instead.
        SmartLogger::log("DragonEggsGallery::initLoad - no back button picture");
        addChild(tapAnywhere(this, menu_selector(DragonEggsGallery::onBackPressed), 0.f), kOverlayZOrder);
    }
    _infoButton = button(kInfoButton, this, menu_selector(DragonEggsGallery::onInfoPressed));
    if (_infoButton) {
        _infoButton->setTag(kInfoTag);
        _infoButton->setPosition(Vec2(_infoButton->getContentSize().width, counterY));
        menu->addChild(_infoButton);
    }
    addChild(menu, kOverlayZOrder);

    // Some players hold a stray egg more than the set has: the count stops at the set.
    const size_t held = _collection ? _collection->getCollectedItemsArray().size() : 0;
    // A collection that holds 8 items shows "7/7".
    const int shown = static_cast<int>(std::min<size_t>(held, kEggCount));
    _counterLabel = LabelBMFont::create(String::createWithFormat("%i/7", shown)->getString(),
                                        Tools::fontNameByStageWithStageWithNoCache(kFont, kStage));
    if (_counterLabel) {
        _counterLabel->setScale(0.7f);
        _counterLabel->setPosition(Vec2(0.7f * counterSize.width, 0.43f * counterSize.height));
        if (_counter) {
            _counter->addChild(_counterLabel);
        } else {
            addChild(_counterLabel, kOverlayZOrder);
        }
    }

    DragonEggsCollectionManager* manager = DragonEggsCollectionManager::sharedManager();
    // The grown scene must be tested first: the set is complete in the hatching scene too, so the
    // other order would hatch the eggs again at every opening.
    if (opensGrown()) {
        _scene = Scene::GROWN;
        showMatureDragons();
    } else if (manager->hasFinishedCollection()) {
        _scene = Scene::HATCHING;
        loadDragonEggsItems();
        makeAllEggsHatch();
    } else {
        _scene = Scene::COLLECTING;
        loadDragonEggsItems();
    }
    _eggWobbling = false;
}

// Fills the egg slots with menu items. The same picture serves for normal and pressed; the grey
// one is the disabled look, so an egg not collected yet shows grey and takes no taps.
void DragonEggsGallery::loadDragonEggsItems() {
    Menu* menu = popupMenu();
    for (int i = 1; i <= kEggCount; ++i) {
        const std::string tag = eggItemTag(i);
        MenuItem* egg = MenuItemImage::create(image(tag), image(tag), image(grayEgg(i)), this,
                                              menu_selector(DragonEggsGallery::wobbleEgg));
        // The slot stays null, and a later hatching passes over this egg without showing its
        // dragon.
        if (!egg) continue;
        egg->setTag(i);
        egg->setPosition(eggPlace(i));
        egg->setEnabled(_collection && _collection->wasItemCollected(tag));
        // This order counts among the eggs inside the menu; the menu as a whole stands at 0 in the
        // gallery.
        menu->addChild(egg, getZorderByEggIndex(i));
        _eggs[i - 1] = egg;
    }
    addChild(menu, 0);
}

// One flag serves all the eggs, so a tap on any of them is ignored during the second in which one
// wobbles.
void DragonEggsGallery::wobbleEgg(Ref* item) {
    auto* egg = dynamic_cast<Node*>(item);
    if (_eggWobbling || !egg) return;
    _eggWobbling = true;
    playEffect("dragon_eggs_egg_jiggle.mp3");
    egg->runAction(Sequence::create(wobble(), CallFunc::create([this] { _eggWobbling = false; }), nullptr));
}

// ---- hatching ---------------------------------------------------------------------------------------

void DragonEggsGallery::makeAllEggsHatch() {
    // Locked until collectRewardCollectFinishedPopup, so that the player cannot leave with this
    // button before the popup has offered the reward.
    if (_backButton) _backButton->setEnabled(false);
    std::vector<FiniteTimeAction*> steps;
    for (int i = 1; i <= kEggCount; ++i) {
        // The egg is looked up when its turn comes: an egg item leaves the screen as it hatches.
        steps.push_back(CallFunc::create([this, i] { beginEggHatch(getEggItem(i)); }));
        // A delay follows the last egg as well, which leaves it time before the popup. Seven eggs
        // make 14 steps, and the popup is the fifteenth.
        steps.push_back(DelayTime::create(kHatchInterval));
    }
    steps.push_back(CallFunc::create([this] { showCollectionCompletePopup(); }));
    // Runs on the gallery itself, so the steps, which hold a bare this, stop when the gallery is
    // cleaned up.
    runAction(Sequence::create(steps));
}

// Swaps the menu item for a plain sprite at the same place, lets that wobble under a growing glow,
// then breaks it and shows the dragon. A null item has index 0 and is passed over.
void DragonEggsGallery::beginEggHatch(Node* item) {
    const int index = eggIndexOf(item);
    if (index == 0) return;
    Sprite* egg = Sprite::create(image(eggItemTag(index)));
    // Read before the removal, which may destroy the item; the slot is cleared right after it for
    // the same reason.
    const Vec2 place = item->getPosition();
    item->removeFromParentAndCleanup(true);
    _eggs[index - 1] = nullptr;
    if (!egg) {
        SmartLogger::log("DragonEggsGallery::beginEggHatch - no picture of egg %d", index);
        // Without a sprite to wobble the dragon appears at once and without its cry, so the set on
        // screen still gets complete.
        showDragon(index, index == kEggCount ? dragonPlace(index) : place);
        return;
    }
    egg->setPosition(place);
    addChild(egg, 0);

    Sprite* glow = Sprite::create(image(kEggGlow));
    if (glow) {
        const Size size = egg->getContentSize();
        glow->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
        glow->setOpacity(0);
        // The fade takes 1 s, as long as the wobble, so the glow reaches 192 of 255 just as the
        // egg breaks.
        glow->runAction(FadeTo::create(1.f, 192));
        egg->addChild(glow);
    }
    egg->runAction(Sequence::create(wobble(), CallFunc::create([this, egg, glow, index] {
                                        if (glow) {
                                            // The glow is a child of the egg and would otherwise
                                            // stay visible over the shatter frames.
                                            glow->stopAllActions();
                                            glow->removeFromParentAndCleanup(true);
                                        }
                                        // Taken before breakEgg, which can remove the egg at once
                                        // when there is no animation.
                                        const Vec2 at = index == kEggCount ? dragonPlace(index) : egg->getPosition();
                                        breakEgg(egg);
                                        playCry(index);
                                        showDragon(index, at);
                                    }),
                                    nullptr));
}

// Plays the shatter frames on the sprite and removes it at the end. The frames go into the shared
// cache on first use, so the eggs that follow find them there instead of building them again.
void DragonEggsGallery::breakEgg(Node* sprite) {
    playEffect("dragon_eggs_egg_pop.mp3");
    if (!sprite) return;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    Array* frames = Array::create();
    for (int n = 0; n < kShatterFrames; ++n) {
        const std::string name =
            String::createWithFormat("%s_%i", "dragon_eggs_egg_shatter_anim_adventure_world", n)->getString();
        SpriteFrame* frame = cache->findSpriteFrame(name);
        if (!frame) {
            Sprite* picture = Sprite::create(image(shatterFrame(n)));
            frame = picture ? picture->displayFrame() : nullptr;
            // A frame whose picture is missing is left out, and the animation plays with the
            // remaining ones.
            if (frame) cache->addSpriteFrame(frame, name);
        }
        if (frame) frames->addObject(frame);
    }
    Animation* animation = Tools::buildAnimationWithSpriteFrames(frames, kShatterDuration);
    if (!animation) {
        // With no animation to run, nothing else would take the egg away and it would stay on
        // screen with its dragon.
        sprite->removeFromParentAndCleanup(true);
        return;
    }
    // Restoring would bring the whole egg back when the animation stops, just before RemoveSelf
    // takes the sprite away.
    animation->setRestoreOriginalFrame(false);
    sprite->runAction(Sequence::create(Animate::create(animation), RemoveSelf::create(true), nullptr));
}

// Adds the body, hangs two wings behind it and starts the endless motion. Without the body picture
// nothing is shown; without the wing picture the dragon stands wingless but still breathes.
void DragonEggsGallery::showDragon(int index, const Vec2& point) {
    if (index < 1 || index > kEggCount) return;
    const float scale = getDragonScaleByEggIndex(index);
    Sprite* body = Sprite::create(image(dragonBody(index)));
    if (!body) {
        SmartLogger::log("DragonEggsGallery::showDragon - no picture of dragon %d", index);
        return;
    }
    // The point low in the body is the one that stays still, so the breathing below stretches the
    // dragon upwards from there and does not shift it.
    body->setAnchorPoint(Vec2(0.6f, 0.2f));
    body->setPosition(point);
    body->setScale(scale);
    addChild(body, getZorderByEggIndex(index));
    _dragons[index - 1] = body;

    const std::string wing = image(dragonWing(index));
    Sprite* left = Sprite::create(wing);
    Sprite* right = Sprite::create(wing);
    if (left && right) {
        const Size size = left->getContentSize();
        // The left wing turns about the middle of its right edge, and the mirrored right wing
        // about the middle of its left edge, so both swing from the side next to the body. Both
        // places are measured in the wing's size: for a wing of 200 by 100 the pivots are at (130,
        // 150) and (136, 150).
        left->setAnchorPoint(Vec2(1.f, 0.5f));
        left->setPosition(Vec2(0.65f * size.width, 1.5f * size.height));
        body->addChild(left, -1);
        right->setFlipX(true);
        right->setAnchorPoint(Vec2(0.f, 0.5f));
        right->setPosition(Vec2(0.68f * size.width, 1.5f * size.height));
        body->addChild(right, -1);
        startWingFlaps(left, right, index, scale);
    }
    // Only the height changes, by 1.5 percent: at scale 0.58 it goes down to about 0.571 and back.
    // One breath takes 2.2 s, as long as one idle swing of the wings.
    body->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(1.1f, scale, 0.985f * scale), ScaleTo::create(1.1f, scale, scale), nullptr)));
}

void DragonEggsGallery::startWingFlaps(Sprite* left, Sprite* right, int index, float scale) {
    // Smaller dragons pause less between flaps; both wings' cycles last 2 t + 1.1 s, so they stay in step.
    const float pause = 3.5f * scale;
    auto flapSound = [this] {
        if (!_completePopupOpen) playEffect("dragon_eggs_wing_flap.mp3");
    };
    // The angles run 15, -45, 15, -45, 15, 0. The first turn goes to a fixed angle, so an offset
    // left by the idle swing is not carried from cycle to cycle. The idle swing is started as an
    // action of its own, beside the pause, and so does not lengthen the cycle.
    left->runAction(RepeatForever::create(Sequence::create(
        {DelayTime::create(pause), RotateTo::create(0.15f, 15.f), RotateBy::create(0.2f, -60.f),
         RotateBy::create(0.2f, 60.f), RotateBy::create(0.2f, -60.f), RotateBy::create(0.2f, 60.f),
         RotateBy::create(0.15f, -15.f), CallFunc::create([left] { left->runAction(leftWingIdleAction()); }),
         DelayTime::create(pause)})));
    // Mirrors the left wing: 345 is -15 degrees, then 45, -15, 45, -15 and 0. The flap sound sits
    // on this wing alone, so the pair sounds once for each of its two beats. A change in timing
    // has to be made on both wings.
    right->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(pause), CallFunc::create(flapSound), RotateTo::create(0.15f, 345.f),
                          RotateBy::create(0.2f, 60.f), RotateBy::create(0.2f, -60.f), CallFunc::create(flapSound),
                          RotateBy::create(0.2f, 60.f), RotateBy::create(0.2f, -60.f), RotateBy::create(0.15f, 15.f),
                          CallFunc::create([this, right, index] {
                              right->runAction(rightWingIdleAction());
                              // The draw comes before the popup test, so one number is drawn in
                              // each cycle even while the popup keeps the dragons quiet.
                              if (RandomSource::nextModulo(kCryChance) == 0 && !_completePopupOpen) playCry(index);
                          }),
                          DelayTime::create(pause)})));
}

void DragonEggsGallery::showMatureDragons() {
    for (int i = 1; i <= kEggCount; ++i) showDragon(i, dragonPlace(i));
}

// ---- the completion popup ---------------------------------------------------------------------------

int DragonEggsGallery::rewardFromWin(double win) {
    // The amount comes from server odds: anything but a finite amount from 0 pays nothing rather than an
    // undefined conversion.
    if (!std::isfinite(win) || win < 0.0) {
        SmartLogger::log("DragonEggsGallery - unusable completion reward %f, nothing paid", win);
        return 0;
    }
    // The cap is applied while the value is still a double, because converting one beyond the int
    // range is undefined. A win of 250.9 pays 250, and one of 1e10 would pay 2147483647.
    return static_cast<int>(std::min(win, static_cast<double>(std::numeric_limits<int>::max())));
}

double DragonEggsGallery::collectionCompleteWin() const {
    return DragonEggsCollectionManager::sharedManager()->getCollectionCompleteWin();
}

void DragonEggsGallery::showCollectionCompletePopup() {
    if (_completeLayer) return;
    _rewardCollected = false;
    // Silences the flaps and cries of the dragons behind the popup until closeFinishedPopup clears
    // it.
    _completePopupOpen = true;
    // Fixed once here, so the amount reported, shown, credited and counted up is the same.
    _reward = rewardFromWin(collectionCompleteWin());

    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::createWithFormat("%d", _reward), "reward");
    AnalyticX::reportQXEvent("DRAGON_EGGS_COLLECTION_COMPLETE", parameters);

    SoundHelper* sound = getSharedSoundHelper();
    // The gallery's music starts again when closeFinishedPopup has removed the layer.
    sound->stopBackgroundMusic();
    playEffect("dragon_eggs_collection_complete.mp3");

    // The layer stands at the left margin; every x inside is taken back by it, so the popup is centred.
    const float margin = Tools::getLeftMargin();
    // With a window 1000 wide and a margin of 40, centre.x is 460 inside the layer, which puts the
    // popup at 500 on the screen.
    const Vec2 centre(_window.width / 2.f - margin, _window.height / 2.f);
    _completeLayer = ModalLayer::create();
    _completeLayer->setPosition(Vec2(margin, 0.f));
    addChild(_completeLayer, kOverlayZOrder);
    Tools::initOpaqueBGEffect(_completeLayer, 0.5f, 200.f, false);

    _completePopup = Sprite::create(image(kCompletePopup));
    const Size popupSize = _completePopup ? _completePopup->getContentSize() : Size(0.f, 0.f);
    if (_completePopup) {
        _completePopup->setPosition(centre);
        _completeLayer->addChild(_completePopup);
    }
    _collectButton = button(kCollectButton, this, menu_selector(DragonEggsGallery::collectRewardCollectFinishedPopup));
    if (_collectButton) {
        const Size size = _collectButton->getContentSize();
        _collectButton->setTag(kCollectTag);
        _collectButton->setPosition(Vec2(centre.x - 0.15f * size.width, centre.y - 2.f * size.height));
        Menu* menu = popupMenu();
        menu->addChild(_collectButton);
        _completeLayer->addChild(menu, 1);
    } else {
        // The reward must stay reachable: without its button the popup collects on any tap.
        SmartLogger::log("DragonEggsGallery::showCollectionCompletePopup - no collect button picture");
        _completeLayer->addChild(
            tapAnywhere(this, menu_selector(DragonEggsGallery::collectRewardCollectFinishedPopup), -margin), 1);
    }

    const std::string amount =
        ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(_reward);
    if (LabelBMFont* label = LabelBMFont::create(amount, Tools::fontNameByStageWithStageWithNoCache(kFont, kStage))) {
        label->setAnchorPoint(Vec2(0.f, 0.5f));
        label->setColor(Color3B(255, 255, 0));
        label->setPosition(Vec2(centre.x - 0.12f * popupSize.width, centre.y - 0.75f * label->getContentSize().height));
        _completeLayer->addChild(label, 2);
    }

    // Either node is null if its picture was missing. The others start at scale 0 and pop up to
    // full size.
    for (Node* node : {static_cast<Node*>(_completePopup), static_cast<Node*>(_collectButton)}) {
        if (!node) continue;
        node->setScale(0.f);
        node->runAction(pop(1.f));
    }

    if (Sprite* group = Sprite::create(image(kDragonGroup))) {
        group->setPosition(centre);
        // Behind the popup picture, so the group starts hidden by it or partly so, and rises by
        // 0.4 of its height; the easing carries it a little past the end and back.
        _completeLayer->addChild(group, -1);
        group->runAction(EaseBackOut::create(
            MoveTo::create(0.5f, Vec2(centre.x, centre.y + 0.4f * group->getContentSize().height))));
    }
}

// Pays the reward in this order: unlock the back button, store the credit with its flag, then let
// the counter run and close the popup when it is done. The flag tested first makes further taps do
// nothing.
void DragonEggsGallery::collectRewardCollectFinishedPopup(Ref*) {
    if (_rewardCollected || !_completeLayer) return;
    // Undoes the lock of makeAllEggsHatch before the store is tried, so a failed store still
    // leaves the player a way out.
    if (_backButton) _backButton->setEnabled(true);
    _rewardCollected = true;
    // Read before the credit, because the counter runs from the old balance to the old balance
    // plus the reward.
    const double before = g_rMyBalance;
    // The reward and its paid flag land in one store commit: a reward is never paid twice, nor lost.
    Wallet::Credit credit;
    credit.coins = _reward > 0 ? static_cast<double>(_reward) : 0.0;
    // Coins and flag are stored or refused together. After a refusal the popup closes without
    // paying, and with the flag still unset the next opening hatches the eggs again and offers the
    // reward anew.
    if (!Wallet::creditWithRecords(credit, {{"didGetDragonEggsReward", true}},
                                   "DragonEggsGallery::collectRewardCollectFinishedPopup")) {
        SmartLogger::log("DragonEggsGallery - the collection reward could not be stored; it stays to collect");
        closeFinishedPopup();
        return;
    }
    // The button's position is relative to its menu inside the shifted layer, so it is converted
    // to world coordinates; without a button the coins start from the window's centre.
    const Vec2 from = _collectButton ? _collectButton->getParent()->convertToWorldSpace(_collectButton->getPosition())
                                     : Vec2(_window.width / 2.f, _window.height / 2.f);
    BalanceTool* counter = BalanceTool::showAsChildOfNode(
        this, kOverlayZOrder, Vec2(_window.width / 2.f, _window.height / 2.f), from, 3.f, before, before + _reward,
        g_rMyGems, g_rMyGems, g_rMyBlackDiamonds, g_rMyBlackDiamonds, 511, this,
        callfunc_selector(DragonEggsGallery::closeFinishedPopup));
    // Without its counter the popup would wait for good for the counter's close.
    if (!counter) closeFinishedPopup();
}

// Reached from the counter's end, from a missing counter or from a failed store. It shrinks the
// popup, then removes the layer and starts the gallery's music again.
void DragonEggsGallery::closeFinishedPopup() {
    if (!_completeLayer) return;
    if (_collectButton) _collectButton->setEnabled(false);
    for (Node* node : {static_cast<Node*>(_completePopup), static_cast<Node*>(_collectButton)}) {
        if (node) node->runAction(pop(0.f));
    }
    _completePopupOpen = false;
    ModalLayer* layer = _completeLayer;
    // Runs on the gallery and not on the layer, since the action removes that layer. The 0.2 s let
    // the shrinking finish first.
    runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([this, layer] {
                                   layer->removeFromParentAndCleanup(true);
                                   // The pointers are cleared only while they still belong to the
                                   // layer just removed; cleared, they let the popup be opened
                                   // again.
                                   if (_completeLayer == layer) {
                                       _completeLayer = nullptr;
                                       _completePopup = nullptr;
                                       _collectButton = nullptr;
                                   }
                                   playGalleryMusic();
                               }),
                               nullptr));
}

// ---- info and leaving -------------------------------------------------------------------------------

void DragonEggsGallery::onInfoPressed(Ref*) {
    // One info page at a time; onInfoClosed clears the pointer so that the page can be opened
    // again.
    if (_infoLayer) return;
    _infoLayer = ModalLayer::create();
    _infoLayer->setPosition(Vec2::ZERO);
    addChild(_infoLayer, kOverlayZOrder);
    Tools::initOpaqueBGEffect(_infoLayer, 0.2f, 200.f, false);
    Sprite* page = Sprite::create(image(kInfoPage));
    MenuItem* play = button(kInfoPlayButton, this, menu_selector(DragonEggsGallery::onInfoClosed));
    if (page) {
        page->setPosition(Vec2(_window.width / 2.f, _window.height / 2.f));
        _infoLayer->addChild(page);
    }
    // With either picture missing the page would have no working button, so a tap anywhere closes
    // it; a page that did load is still shown.
    if (!page || !play) {
        SmartLogger::log("DragonEggsGallery::onInfoPressed - no info page pictures: a tap closes it");
        _infoLayer->addChild(tapAnywhere(this, menu_selector(DragonEggsGallery::onInfoClosed), 0.f), 1);
        return;
    }
    const Size size = page->getContentSize();
    play->setTag(kInfoPlayTag);
    // Measured from the page's lower left corner, as the menu is a child of the page: on a page of
    // 1000 by 600 the button's place is (480, 108).
    play->setPosition(Vec2(0.48f * size.width, 0.18f * size.height));
    Menu* menu = popupMenu();
    menu->addChild(play);
    page->addChild(menu);
}

void DragonEggsGallery::onInfoClosed(Ref*) {
    if (!_infoLayer) return;
    _infoLayer->removeFromParentAndCleanup(true);
    _infoLayer = nullptr;
}

void DragonEggsGallery::onBackPressed(Ref*) {
    // Without a parent the gallery has already left the screen, so a second press neither stops
    // the music again nor repeats the callback.
    if (!getParent()) return;
    SoundHelper* sound = getSharedSoundHelper();
    sound->playButtonClickSound();
    sound->stopBackgroundMusic();
    // Has to be asked before the removal, after which there is no parent to look at. Under any
    // other parent no music is started here.
    if (dynamic_cast<CollectionZone*>(getParent())) sound->playLobbyBackgroundMusic();
    Ref* target = _backTarget;
    SEL_CallFunc selector = _backSelector;
    // Removal may drop the last reference, so the gallery holds itself until the callback has
    // returned. The exit event comes from the destructor and therefore not before the release
    // below, after the callback.
    retain();
    removeFromParentAndCleanup(true);
    if (target && selector) (target->*selector)();
    release();
}
