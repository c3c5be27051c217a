// Placing a hunt's item on a screen: the item picture in a menu of its own, and the hop cycle the menu
// repeats until the item is tapped. The egg and the pumpkin hop, squash, wobble and lean; the ball rolls.
// w and h are the picture's size, W the window width the lobby kept. The cycle's two random durations are
// drawn once, when the cycle is built, so every repetition of one placement is the same.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "data/SmartLogger.h"
#include "events/EasterEgg2018Manager.h"
#include "events/EasterEgg2018Service.h"
#include "events/Halloween2018Manager.h"
#include "events/Halloween2018Service.h"
#include "events/HuntManager.h"
#include "events/WorldCup2018Manager.h"
#include "events/WorldCup2018Service.h"
#include "labels/BMFontConfiguration.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The four hops in: the first from outside the edge, then three ever smaller ones towards the rest point.
constexpr float kFirstJump = 0.7f;
constexpr float kSmallJumps[3] = {0.5f, 0.3f, 0.1f};
constexpr float kSmallJumpHeights[3] = {0.5f, 0.25f, 0.05f};
constexpr float kSmallJumpWidths[3] = {0.4f, 0.25f, 0.15f};
constexpr float kBackJump = 0.7f;
constexpr float kRest = 2.f;
constexpr float kAway = 2.f;
// The settle of a rolling ball after its last hop: a nudge forwards and back.
constexpr float kSettleWidth = 0.03f;

// A draw in [0, 1) from the game's random source.
float unitDraw() {
    return static_cast<float>(static_cast<double>(RandomSource::next()) / 4294967296.0);
}

// What differs between the four start points: +1 where the item moves right, -1 where it moves left.
struct Route {
    float direction;  // of the hops in
    bool fromBelow;   // the first hop rises from below the bottom edge
    bool settles;     // a ball nudges after landing (not from the bottom left)
    bool waitsDrawn;  // the time away is 2 + u1 s (2 s from the left edge)
};

Route routeFor(int position) {
    switch (position) {
        case 0:  // LEFT_EDGE
            return {1.f, false, true, false};
        case 1:  // RIGHT_EDGE
            return {-1.f, false, true, true};
        case 2:  // BOTTOM_RIGHT
            return {-1.f, true, true, true};
        default:  // BOTTOM_LEFT
            return {1.f, true, false, true};
    }
}

// The seven turns of the egg's wobble, then upright.
FiniteTimeAction* wobble() {
    return Sequence::create(RotateBy::create(0.06f, 15.f), RotateBy::create(0.03f, -3.f), RotateBy::create(0.02f, 1.f),
                            RotateBy::create(0.07f, -20.f), RotateBy::create(0.03f, 3.f), RotateBy::create(0.02f, -1.f),
                            RotateBy::create(0.06f, -5.f), RotateTo::create(0.06f, 0.f), nullptr);
}

// A squash that starts `delay` s into the callback (just before the following hop lands).
FiniteTimeAction* squash(float delay, float sx, float sy, float down, float up) {
    return Sequence::create(DelayTime::create(delay), ScaleTo::create(down, sx, sy), ScaleTo::create(up, 1.f, 1.f),
                            nullptr);
}

void playSound(const char* name, const char* package) {
    if (!name) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playFeatureEffect(name, package);
}

}  // namespace

template <class Derived, class Item, class Service>
float HuntManager<Derived, Item, Service>::placementWidth() const {
    // The lobby keeps the window size as it opens; a screen opened before any lobby measures the window now.
    if (m_screenWidth > 0.f) return m_screenWidth;
    return Director::getInstance()->getWinSize().width;
}

template <class Derived, class Item, class Service>
bool HuntManager<Derived, Item, Service>::startPointFor(HUNT_POSITION position, float w, float h, Vec2& start) const {
    const float W = placementWidth();
    switch (position) {
        case LEFT_EDGE:
            start = Vec2(-w, 0.f);
            return true;
        case RIGHT_EDGE:
            start = Vec2(W + w, 0.f);
            return true;
        case BOTTOM_RIGHT:
            start = Vec2(W / 2.f + w, -1.5f * h);
            return true;
        case BOTTOM_LEFT:
            start = Vec2(W / 2.f - w, -1.5f * h);
            return true;
    }
    return false;
}

template <class Derived, class Item, class Service>
FiniteTimeAction* HuntManager<Derived, Item, Service>::buildHopCycle(Node* picture, HUNT_POSITION position, float w,
                                                                     float h, float u0, float u1) const {
    const HuntManagerNames& names = Derived::names();
    const char* package = names.featureTag;
    const Route route = routeFor(position);
    const float d = route.direction;
    // The first hop: along the bottom from a side edge, or up and across from below.
    const Vec2 firstJump = route.fromBelow ? Vec2(d * w, 1.5f * h) : Vec2(d * 2.f * w, 0.f);
    const float firstHeight = route.fromBelow ? 2.2f * h : h;
    const Vec2 backJump = route.fromBelow ? Vec2(-d * 1.8f * w, -1.5f * h) : Vec2(-d * 2.8f * w, 0.f);
    const float away = route.waitsDrawn ? kAway + u1 : kAway;
    const char* firstSound = route.fromBelow ? names.bottomHopSound : names.sideHopSound;
    // Steps that act on the picture or play sounds start their own actions and return at once, so those run
    // alongside the menu's next hop. The picture is the menu's child: it lives as long as the menu's actions.
    auto onPicture = [picture](FiniteTimeAction* action) {
        return TZFuncHelper::create(
            [picture, action = RefPtr<FiniteTimeAction>(action)] { picture->runAction(action->clone()); });
    };
    auto sound = [package](const char* first, const char* second = nullptr) {
        return TZFuncHelper::create([package, first, second] {
            playSound(first, package);
            playSound(second, package);
        });
    };
    auto jump = [w, h, d](int i) {
        return JumpBy::create(kSmallJumps[i], Vec2(d * kSmallJumpWidths[i] * w, 0.f), kSmallJumpHeights[i] * h, 1);
    };

    std::vector<FiniteTimeAction*> steps;
    steps.push_back(DelayTime::create(1.5f * u0));
    if (names.rolls) {
        steps.push_back(sound(names.enterSound, firstSound));
        steps.push_back(onPicture(Sequence::create(DelayTime::create(0.6f),
                                                   EaseOut::create(RotateBy::create(1.15f, d * 240.f), 2.f),
                                                   RotateBy::create(0.05f, -d * 5.f), nullptr)));
        steps.push_back(JumpBy::create(kFirstJump, firstJump, firstHeight, 1));
        steps.push_back(sound(names.hopSound));
        steps.push_back(jump(0));
        steps.push_back(sound(names.hopSound));
        steps.push_back(jump(1));
        steps.push_back(jump(2));
        if (route.settles) {
            steps.push_back(MoveBy::create(0.07f, Vec2(d * kSettleWidth * w, 0.f)));
            steps.push_back(MoveBy::create(0.03f, Vec2(-d * kSettleWidth * w, 0.f)));
        }
        steps.push_back(DelayTime::create(kRest));
        steps.push_back(sound(names.outBounceSound, names.outSound));
        steps.push_back(onPicture(RotateBy::create(kBackJump, -d * 160.f)));
        steps.push_back(JumpBy::create(kBackJump, backJump, h, 1));
        steps.push_back(DelayTime::create(away));
    } else {
        // The lean as the item turns to hop out: away from the screen's middle.
        const float lean = -d * 35.f;
        steps.push_back(sound(names.enterSound, firstSound));
        steps.push_back(onPicture(squash(0.6f, 1.22f, 0.78f, 0.1f, 0.2f)));
        steps.push_back(JumpBy::create(kFirstJump, firstJump, firstHeight, 1));
        steps.push_back(sound(names.hopSound));
        steps.push_back(onPicture(squash(0.44f, 1.18f, 0.82f, 0.06f, 0.16f)));
        steps.push_back(jump(0));
        steps.push_back(sound(names.hopSound));
        steps.push_back(onPicture(squash(0.24f, 1.1f, 0.88f, 0.06f, 0.16f)));
        steps.push_back(jump(1));
        steps.push_back(onPicture(squash(0.06f, 1.1f, 0.88f, 0.06f, 0.1f)));
        steps.push_back(onPicture(Sequence::create(wobble(), DelayTime::create(1.f), wobble(), nullptr)));
        steps.push_back(jump(2));
        steps.push_back(onPicture(Sequence::create(
            DelayTime::create(1.5f), ScaleTo::create(0.1f, 1.15f, 0.9f), ScaleTo::create(0.05f, 1.12f, 0.88f),
            DelayTime::create(0.35f),
            Spawn::create(ScaleTo::create(0.16f, 1.f, 1.f), RotateBy::create(0.2f, lean), nullptr), nullptr)));
        steps.push_back(DelayTime::create(kRest));
        steps.push_back(sound(names.outBounceSound, names.outSound));
        steps.push_back(JumpBy::create(kBackJump, backJump, h, 1));
        steps.push_back(TZFuncHelper::create([picture] {
            picture->runAction(Sequence::create(
                DelayTime::create(1.2f), TZFuncHelper::create([picture] { picture->setRotation(0.f); }), nullptr));
        }));
        steps.push_back(DelayTime::create(away));
    }
    return Sequence::create(steps);
}

template <class Derived, class Item, class Service>
std::string HuntManager<Derived, Item, Service>::itemPicture(int type) {
    const HuntManagerNames& names = Derived::names();
    char name[64];
    std::snprintf(name, sizeof name, names.pictureFormat, type);
    return Tools::imageNameByFeatureTag(name, names.featureTag);
}

template <class Derived, class Item, class Service>
void HuntManager<Derived, Item, Service>::holdItemPicturesAhead() {
    if (m_itemPicturesHeld || !shouldUseFlyingItem()) return;
    std::vector<std::string> pictures;
    for (const Item* item : m_items) {
        if (item->m_isClaimed) continue;
        const std::string picture = itemPicture(item->m_type);
        if (std::find(pictures.begin(), pictures.end(), picture) == pictures.end()) pictures.push_back(picture);
    }
    // The reward's label reads its font's page as it first draws, in the frame of the tap that collects.
    BMFontConfiguration::addPagePicturesOf(pictures, Tools::fontNameForName(kHuntRewardFont));
    m_itemPictures.decode(pictures);
    m_itemPicturesHeld = true;
}

template <class Derived, class Item, class Service>
void HuntManager<Derived, Item, Service>::placeItem(Item* item, HUNT_POSITION position, Node* parent, int zOrder) {
    const HuntManagerNames& names = Derived::names();
    if (!item || !parent) {
        SmartLogger::log("%s - no %s, nothing placed", names.placeLog, item ? "screen" : "item");
        return;
    }
    int tag = 0;
    if (!Item::nodeTagForType(item->m_type, tag)) {
        SmartLogger::log("%s - type %d has no node tag, not placed", names.placeLog, item->m_type);
        return;
    }
    // A screen holds one copy of an item: placing it again starts it afresh.
    if (Node* earlier = parent->getChildByTag(tag)) earlier->removeFromParentAndCleanup(true);

    const std::string file = itemPicture(item->m_type);
    MenuItemImage* picture = MenuItemImage::create(file, file, this, menu_selector(HuntManager::handleItemClick));
    if (!picture) {
        SmartLogger::log("%s - no picture %s, not placed", names.placeLog, file.c_str());
        return;
    }
    picture->setUserObject(item);
    const Size size = picture->getContentSize();
    const float w = size.width;
    const float h = size.height;
    picture->setAnchorPoint(names.rolls ? Vec2(0.5f, 0.5f) : Vec2(0.5f, 0.f));
    picture->setPosition(Vec2(w / 2.f, h / 2.f));

    Menu* menu = Menu::create(picture, nullptr);
    if (!menu) return;
    menu->setContentSize(size);
    menu->setAnchorPoint(names.rolls ? Vec2(0.5f, 0.5f) : Vec2(0.f, 0.f));
    menu->setTouchPriority(kMenuTouchPriority);
    Vec2 start;
    if (startPointFor(position, w, h, start)) {
        menu->setPosition(start);
        const float u0 = unitDraw();
        const float u1 = unitDraw();
        menu->runAction(RepeatForever::create(buildHopCycle(picture, position, w, h, u0, u1)));
    } else {
        menu->setPosition(Vec2::ZERO);
    }
    parent->addChild(menu, zOrder, tag);

    m_lastPlacement = Placement{item, position, parent, zOrder};
    ++m_placementCount;
    SmartLogger::log("%s - %s at %d", names.placeLog, item->getPlacementAsString().c_str(), static_cast<int>(position));
}

#define QX_HUNT_PLACEMENT(D, I, S)                                                                                   \
    template std::string HuntManager<D, I, S>::itemPicture(int);                                                     \
    template void HuntManager<D, I, S>::holdItemPicturesAhead();                                                     \
    template float HuntManager<D, I, S>::placementWidth() const;                                                     \
    template bool HuntManager<D, I, S>::startPointFor(HUNT_POSITION, float, float, Vec2&) const;                     \
    template FiniteTimeAction* HuntManager<D, I, S>::buildHopCycle(Node*, HUNT_POSITION, float, float, float, float) \
        const;                                                                                                       \
    template void HuntManager<D, I, S>::placeItem(I*, HUNT_POSITION, Node*, int)

QX_HUNT_PLACEMENT(EasterEgg2018Manager, EasterEgg2018, EasterEgg2018Service);
QX_HUNT_PLACEMENT(Halloween2018Manager, Halloween2018Pumpkin, Halloween2018Service);
QX_HUNT_PLACEMENT(WorldCup2018Manager, WorldCup2018Ball, WorldCup2018Service);
