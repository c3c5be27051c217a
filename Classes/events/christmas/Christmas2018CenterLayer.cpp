/*
 * Builds the Christmas room, pays out its gifts and runs the two ways of leaving it. initView lays
 * out background, tree, lights and one menu item per gift record of the manager, then starts the
 * idle loops. A press goes from onGiftClicked to awardGiftPrizeForGift, which marks the record,
 * credits the wallet, flies the currency and reports to the service; the last gift brings up the
 * closing overlay instead of the plain room. The close button, the exit button and a tap on that
 * overlay end in onClose. The manager owns the gift state, so items reach their record through
 * giftOf.
 */
#include "events/christmas/Christmas2018CenterLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "data/Wallet.h"
#include "events/christmas/Christmas2018Gift.h"
#include "events/christmas/Christmas2018Manager.h"
#include "events/christmas/Christmas2018SantaLayer.h"
#include "events/christmas/Christmas2018Service.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemImage.h"
#include "nodes/LayerColor.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/ScreenOpening.h"
#include "renderer/Texture2D.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "tools/BalanceTool.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFeature = Christmas2018Manager::kFeatureTag;
// The pictures of the feature's package the room is made of; the gifts are kGift numbered from 1.
constexpr const char* kBackground = "christmas_center_bg";
constexpr const char* kInfo = "christmas_center_info";
constexpr const char* kTreeStand = "christmas_center_tree_stand";
constexpr const char* kTree = "christmas_center_tree";
// The order must match the lights array in initView: green, red, purple.
constexpr const char* kLightNames[] = {"christmas_center_tree_lights_green", "christmas_center_tree_lights_red",
                                       "christmas_center_tree_lights_purple"};
constexpr const char* kClose = "christmas_center_close_button_static";
constexpr const char* kClosePressed = "christmas_center_close_button_pressed";
constexpr const char* kGift = "christmas_center_gift_";
constexpr float kEaseRate = 2.f;
// Serves twice: as the sign's resting angle in onUserCollectedAllGifts and as the mark in
// runCachedFrameAnimationOnSprite that the sign has not swung yet.
constexpr float kSignStartRotation = 210.f;

// Indexed by gift type minus one. The flag chooses the tree or the background as parent, then come
// the anchor and the place as shares of that parent's size. Type 1 on a background 1000 wide
// stands at x 437; types 5 and 10 are the ones on the tree.
const Christmas2018CenterLayer::Slot kSlots[] = {
    {false, 0.5f, 0.f, 0.437f, 0.3212f}, {false, 0.5f, 0.f, 0.546f, 0.2872f}, {false, 0.5f, 0.f, 0.67f, 0.2387f},
    {false, 0.5f, 0.f, 0.317f, 0.3199f}, {true, 0.5f, 0.5f, 0.405f, 0.4733f}, {false, 0.5f, 0.f, 0.376f, 0.26f},
    {false, 0.5f, 0.f, 0.587f, 0.2108f}, {false, 0.5f, 0.f, 0.751f, 0.2231f}, {false, 0.5f, 0.f, 0.288f, 0.2217f},
    {true, 0.5f, 0.5f, 0.718f, 0.6092f},
};

// One name for two uses: the picture in the feature's package and the key in the sprite frame
// cache. Number 0 is the still picture, and the animation starts at 1.
std::string frameName(int i) {
    return "lobby_santa_frame_animation_" + std::to_string(i);
}

FiniteTimeAction* eased(ActionInterval* action) {
    return EaseInOut::create(action, kEaseRate);
}

// The angle is absolute, not an amount to add, so a chain that ends at 0 leaves its node upright
// and a repeated chain does not drift.
FiniteTimeAction* rotation(float duration, float angle) {
    return eased(RotateTo::create(duration, angle));
}

constexpr const char* kVisitTomorrowPicture = "christmas_center_frame_visit_tomorrow";
constexpr const char* kDontForgetPicture = "christmas_center_frame_sign_dont_forget";

Christmas2018Manager* manager() {
    return Christmas2018Manager::sharedManager();
}

// The record behind an item, when it is one of the manager's.
Christmas2018Gift* giftOf(const Node* item) {
    // The item's user data is an untyped pointer, so it is only compared by address with the
    // manager's current list before anyone reads through it. A record that is no longer listed
    // gives nullptr, which callers treat as no gift.
    Christmas2018Manager* owner = manager();
    if (!item || !owner) return nullptr;
    auto* gift = static_cast<Christmas2018Gift*>(item->getUserData());
    const auto& gifts = owner->m_gifts;
    return std::find(gifts.begin(), gifts.end(), gift) != gifts.end() ? gift : nullptr;
}

Menu* makeMenu(Node* parent, int zOrder) {
    Menu* menu = Menu::create();
    // At zero, so an item's position reads directly in the parent's own coordinates, as the slot
    // shares and button places need.
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(Christmas2018CenterLayer::kTouchPriority);
    parent->addChild(menu, zOrder);
    return menu;
}

constexpr const char* kBeforeExitPicture = "christmas_center_before_exit_popup";
constexpr const char* kStayPicture = "christmas_center_before_exit_popup_stay_button_static";
constexpr const char* kStayPressedPicture = "christmas_center_before_exit_popup_stay_button_pressed";
constexpr const char* kExitPicture = "christmas_center_before_exit_popup_exit_button_static";
constexpr const char* kExitPressedPicture = "christmas_center_before_exit_popup_exit_button_pressed";

MenuItemImage* packageButton(const char* normal, const char* pressed, Ref* target, SEL_MenuHandler selector) {
    MenuItemImage* item = MenuItemImage::create(Tools::imageNameByFeatureTag(normal, kFeature),
                                                Tools::imageNameByFeatureTag(pressed, kFeature), target, selector);
    // The caller gets nullptr here and must leave the button out; the rest of the screen is still
    // built.
    if (!item) SmartLogger::log("Christmas2018CenterLayer - button %s missing", normal);
    return item;
}

}  // namespace

const Christmas2018CenterLayer::Slot* Christmas2018CenterLayer::slotForType(int type) {
    // Guards the table access below. Type 5 reads kSlots[4]; a type outside the range gives
    // nullptr, and initView then logs and skips that gift.
    if (type < Christmas2018Gift::kFirstType || type > Christmas2018Gift::kLastType) return nullptr;
    return &kSlots[type - 1];
}

std::string Christmas2018CenterLayer::awardText(double value) {
    // Infinity and NaN become 0, and the value is held to the 32-bit range because casting a
    // larger double to int is undefined. So 2.9 gives "+2" and 3000000000 gives "+2147483647".
    double whole = std::isfinite(value) ? std::trunc(value) : 0.0;
    whole = std::min(whole, static_cast<double>(std::numeric_limits<int32_t>::max()));
    whole = std::max(whole, static_cast<double>(std::numeric_limits<int32_t>::min()));
    char text[32];
    std::snprintf(text, sizeof text, "+%d", static_cast<int>(whole));
    return text;
}

std::vector<std::string> Christmas2018CenterLayer::pictures() {
    std::vector<std::string> names;
    for (const char* name : {kBackground, kInfo, kTreeStand, kTree, kClose, kClosePressed})
        names.push_back(Tools::imageNameByFeatureTag(name, kFeature));
    for (const char* name : kLightNames) names.push_back(Tools::imageNameByFeatureTag(name, kFeature));
    Christmas2018Manager* owner = manager();
    // The same limit as in initView, so no picture is named for a gift that gets no item. Without
    // a manager the list holds just the room and the font pages.
    const size_t gifts =
        owner ? std::min(owner->m_gifts.size(), static_cast<size_t>(Christmas2018Service::kMaxGifts)) : 0;
    for (size_t i = 0; i < gifts; ++i)
        names.push_back(Tools::imageNameByFeatureTag(kGift + std::to_string(i + 1), kFeature));
    // The amount a gift's click shows rising from it.
    BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameByFeatureWithFeatureWithNoCache(kFont, kFeature));
    return names;
}

Christmas2018CenterLayer* Christmas2018CenterLayer::createWithCallbackTarget(Ref* target, SEL_CallFunc selector) {
    auto* layer = new (std::nothrow) Christmas2018CenterLayer();
    if (layer && layer->initWithCallbackTarget(target, selector)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool Christmas2018CenterLayer::initWithCallbackTarget(Ref* target, SEL_CallFunc selector) {
    if (!ModalLayer::init()) return false;
    // Must be set before initView, which places the background and the window snow by it.
    m_winSize = Director::getInstance()->getWinSize();
    m_target = target;
    m_selector = selector;
    initView();
    return true;
}

Christmas2018CenterLayer::~Christmas2018CenterLayer() {
    // Gives back the reference initView took for each item. Items already taken off the screen
    // after their press live until here.
    for (MenuItemSprite* item : m_giftItems) item->release();
    m_giftItems.clear();
}

// ---- the room ----------------------------------------------------------------------------------------

void Christmas2018CenterLayer::initView() {
    const float W = m_winSize.width;
    const float H = m_winSize.height;
    const float margin = Tools::getLeftMargin();

    m_background = Christmas2018SantaLayer::packageSprite(kBackground);
    m_background->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Centred, then moved left by the left margin. The fireplace and both dark shades subtract the
    // same margin, so a change here has to be made there too.
    m_background->setPosition(Vec2(W * 0.5f - margin, H * 0.5f));
    addChild(m_background, 20);
    // The size every child of the background is placed by, so the background has to exist before
    // them.
    const Size bg = m_background->getContentSize();

    Sprite* info = Christmas2018SantaLayer::packageSprite(kInfo);
    info->setAnchorPoint(Vec2(0.5f, 0.f));
    info->setPosition(Vec2(bg.width * 0.5f, bg.height * 0.05f + info->getContentSize().height * 0.5f));
    m_background->addChild(info, 23);

    Sprite* stand = Christmas2018SantaLayer::packageSprite(kTreeStand);
    stand->setAnchorPoint(Vec2(0.5f, 0.5f));
    stand->setPosition(Vec2(bg.width * 0.5f, bg.height * 0.5f));
    m_background->addChild(stand, 24);

    m_tree = Christmas2018SantaLayer::packageSprite(kTree);
    // Anchored at its top edge, which sits on the background's top. The scale loop in
    // addGiftsAnimations therefore keeps the top still and moves the lower edge.
    m_tree->setAnchorPoint(Vec2(0.5f, 1.f));
    m_tree->setPosition(Vec2(bg.width * 0.5f, bg.height));
    m_background->addChild(m_tree, 26);
    const Size tree = m_tree->getContentSize();

    Sprite** lights[] = {&m_greenLights, &m_redLights, &m_purpleLights};
    for (int i = 0; i < 3; ++i) {
        Sprite* chain = Christmas2018SantaLayer::packageSprite(kLightNames[i]);
        chain->setAnchorPoint(Vec2(0.5f, 1.f));
        chain->setPosition(Vec2(tree.width * 0.5f, tree.height));
        // Dark at first; startLightLoops fades each chain in at its own time.
        chain->setOpacity(0);
        m_tree->addChild(chain, 27);
        *lights[i] = chain;
    }

    m_closeMenu = makeMenu(this, 29);
    if (MenuItemImage* close =
            packageButton(kClose, kClosePressed, this, menu_selector(Christmas2018CenterLayer::onCloseButtonClicked))) {
        close->setAnchorPoint(Vec2(0.5f, 0.5f));
        close->setTag(kCloseButtonTag);
        close->setPosition(Tools::getCloseButtonPositionInScreen(close->getContentSize(), 1.5f, 1.5f));
        m_closeMenu->addChild(close);
    }
    // Two gift menus, because an item has to share its parent's coordinates: those on the tree
    // move with the tree's scaling, the others stay with the background.
    m_backgroundMenu = makeMenu(m_background, 25);
    m_treeMenu = makeMenu(m_tree, 28);

    Christmas2018Manager* owner = manager();
    const std::vector<Christmas2018Gift*> gifts = owner ? owner->m_gifts : std::vector<Christmas2018Gift*>();
    for (size_t i = 0; i < gifts.size(); ++i) {
        Christmas2018Gift* gift = gifts[i];
        const Slot* slot = slotForType(gift->m_type);
        // The package has ten gift pictures and ten slots; anything past them has nowhere to go.
        if (!slot || i >= Christmas2018Service::kMaxGifts) {
            SmartLogger::log("Christmas2018CenterLayer::initView - gift %zu (type %d) has no slot", i, gift->m_type);
            continue;
        }
        // The picture follows the gift's place in the list, while the slot follows its type. The
        // third record with type 7 shows picture 3, stands in the seventh slot and carries the tag
        // base plus 3.
        const std::string picture = Tools::imageNameByFeatureTag(kGift + std::to_string(i + 1), kFeature);
        MenuItemImage* item =
            MenuItemImage::create(picture, picture, this, menu_selector(Christmas2018CenterLayer::onGiftClicked));
        if (!item) {
            SmartLogger::log("Christmas2018CenterLayer::initView - gift picture %zu missing", i + 1);
            continue;
        }
        item->setUserData(gift);
        item->setTag(kGiftItemTagBase + static_cast<int>(i) + 1);
        // A claimed gift still gets an item, only hidden. It stays in m_giftItems and so keeps its
        // turn in the count of addGiftsAnimations.
        item->setVisible(!gift->m_isClaimed);
        Menu* menu = slot->onTree ? m_treeMenu : m_backgroundMenu;
        const Size parent = slot->onTree ? tree : bg;
        item->setAnchorPoint(Vec2(slot->anchorX, slot->anchorY));
        item->setPosition(Vec2(parent.width * slot->x, parent.height * slot->y));
        // The type also sets the drawing order within a menu: where two gifts overlap, the one
        // with the higher type is in front.
        menu->addChild(item, gift->m_type - 1);
        // Keeps the pointer in m_giftItems valid after a pressed gift is removed from its menu.
        item->retain();
        m_giftItems.push_back(item);
    }

    if (SoundHelper* sound = getSharedSoundHelper()) sound->playFeatureBackgroundMusic(kMusic, kFeature, true);
    addGiftsAnimations();
    // The last gift's click brings the visit-tomorrow frame with its sign and Santa's animation: held decoded
    // while a gift is left to click.
    if (Christmas2018Manager* owner = manager(); owner && owner->getNumOfNonClaimedGifts() > 0)
        m_allCollectedPictures.decode(allCollectedPictures());
    m_isViewReady = true;
}

std::vector<std::string> Christmas2018CenterLayer::allCollectedPictures() {
    std::vector<std::string> names;
    for (const char* name : {kVisitTomorrowPicture, kDontForgetPicture})
        names.push_back(Tools::imageNameByFeatureTag(name, kFeature));
    // Starts at 0, unlike the caching loops: number 0 is the still Santa that
    // runCachedFrameAnimationOnSprite sets up before the animation plays.
    for (int i = 0; i <= kAnimationFrames; ++i) names.push_back(Tools::imageNameByFeatureTag(frameName(i), kFeature));
    return names;
}

void Christmas2018CenterLayer::addGiftsAnimations() {
    // The gifts move one after another: the nth waits n seconds, moves, then rests N seconds, N
    // being the number of items. With ten items the third, if standing, waits 3 s, moves for 2.475
    // s and rests 10 s, a round of 15.475 s. As n is part of each round, the rounds differ in
    // length and the order loosens with time.
    const float N = static_cast<float>(m_giftItems.size());
    int n = 0;
    for (MenuItemSprite* item : m_giftItems) {
        Christmas2018Gift* gift = giftOf(item);
        if (!gift || gift->m_type > Christmas2018Gift::kLastType) continue;
        ++n;
        const Vec2 start = item->getPosition();
        if (!Christmas2018Gift::isHangingType(gift->m_type)) {
            const float sx = item->getScaleX();
            const float h = item->getContentSize().height;
            // A hop of a tenth of the item's height, squashed to 0.8 and then stretched to 1.1 on
            // the way. The horizontal scale sx is passed unchanged, since ScaleTo with two values
            // sets both axes.
            auto* jump = Spawn::create(eased(MoveTo::create(0.3f, Vec2(start.x, start.y + 0.1f * h))),
                                       Sequence::create(ScaleTo::create(0.3f, sx, 0.8f),
                                                        ScaleTo::create(0.2f, sx, 1.1f), rotation(0.1f, -6.25f)));
            auto* wobble =
                Spawn::create(Sequence::create(rotation(0.2f, 6.25f), rotation(0.15f, -2.5f), rotation(1.0f, 1.25f),
                                               rotation(0.075f, -0.5f), rotation(0.05f, 0.f)),
                              Sequence::create(ScaleTo::create(0.25f, sx, 0.8f), ScaleTo::create(0.17f, sx, 1.f)));
            item->runAction(RepeatForever::create(
                Sequence::create(DelayTime::create(static_cast<float>(n)), jump, wobble, DelayTime::create(0.3f),
                                 eased(MoveTo::create(0.1f, start)), DelayTime::create(N))));
        } else {
            // A hanging gift only swings, with angles that die down from 12.5 to 0 in 0.575 s; it
            // neither hops nor changes scale.
            item->runAction(RepeatForever::create(Sequence::create(
                DelayTime::create(static_cast<float>(n)), rotation(0.2f, 12.5f), rotation(0.15f, -5.f),
                rotation(0.1f, 2.5f), rotation(0.075f, -1.f), rotation(0.05f, 0.f), DelayTime::create(N))));
        }
    }
    // The division is whole: ten gifts give a wait of 5 s, seven give 3 s. The five scalings then
    // take 3.3 s and end at exactly 1, so the next round starts from the true size.
    m_tree->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(static_cast<float>(n / 2)), eased(ScaleTo::create(1.0f, 1.f, 0.97f)),
        eased(ScaleTo::create(0.75f, 1.f, 1.03f)), eased(ScaleTo::create(0.65f, 1.f, 0.98f)),
        eased(ScaleTo::create(0.5f, 1.f, 1.01f)), eased(ScaleTo::create(0.4f, 1.f, 1.f)), DelayTime::create(N))));
    startLightLoops();
    addFirePlaceParticlesToBg();
    addWindowSnowParticlesToBg();
}

void Christmas2018CenterLayer::startLightLoops() {
    // Timeline of the first pass: green fades in from 0 to 3 s, holds to 5 and fades out by 8. Red
    // starts at 5, waits a second and fades in from 6 to 9. Purple starts at 11, just as red
    // begins to fade. After that the loops run by themselves at 17 s for green, 9 s for red and 8
    // s for purple, so the overlap keeps changing.
    Sprite* green = m_greenLights;
    // Steps A and B come round on every pass of the green loop; the red and purple loops are started on the
    // first pass only, so each runs as one copy.
    auto stepA = CallFunc::create([this, green] {
        // Runs beside the green loop and not inside it. The 3 s fade is over well within the 6 s
        // delay that follows, before the next pass fades the chain in again.
        green->runAction(eased(FadeOut::create(3.f)));
        if (m_redLightsStarted) return;
        m_redLightsStarted = true;
        m_redLights->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(1.f), eased(FadeIn::create(3.f)), DelayTime::create(2.f), eased(FadeOut::create(3.f)))));
    });
    auto stepB = CallFunc::create([this] {
        if (m_purpleLightsStarted) return;
        m_purpleLightsStarted = true;
        m_purpleLights->runAction(RepeatForever::create(
            Sequence::create(eased(FadeIn::create(3.f)), DelayTime::create(2.f), eased(FadeOut::create(3.f)))));
    });
    green->runAction(RepeatForever::create(Sequence::create(eased(FadeIn::create(3.f)), DelayTime::create(2.f), stepA,
                                                            DelayTime::create(6.f), stepB, DelayTime::create(6.f))));
}

void Christmas2018CenterLayer::addFirePlaceParticlesToBg() {
    ParticleSystemQuad* fire = Tools::emitterByFeatureWithFeature("christmas_center_fireplace_particles", kFeature);
    if (!fire) {
        // The room works without the effect, so a missing emitter is logged and passed over; the
        // snow below does the same.
        SmartLogger::log("Christmas2018CenterLayer - no christmas_center_fireplace_particles");
        return;
    }
    fire->setAutoRemoveOnFinish(true);
    fire->setPositionType(ParticleSystem::PositionType::RELATIVE);
    // The emitter is a child of the layer, one step above the background in z-order, not a child
    // of the tree. The sizes only serve as a measure, and the left margin has to be taken off by
    // hand.
    fire->setPosition(Vec2(m_tree->getContentSize().width * -0.22f - Tools::getLeftMargin(),
                           m_background->getContentSize().height * 0.75f));
    addChild(fire, 21, kFireplaceTag);
}

void Christmas2018CenterLayer::addWindowSnowParticlesToBg() {
    ParticleSystemQuad* snow = Tools::emitterByFeatureWithFeature("christmas_center_window_snow_particles", kFeature);
    if (!snow) {
        SmartLogger::log("Christmas2018CenterLayer - no christmas_center_window_snow_particles");
        return;
    }
    snow->setAutoRemoveOnFinish(true);
    snow->setPositionType(ParticleSystem::PositionType::RELATIVE);
    const float bh = m_background->getContentSize().height;
    // The height works out as the background's top edge in the layer: with a background 900 high
    // in a window of 800 it is 900 - 50 = 850, the same as the centre at 400 plus half of 900.
    snow->setPosition(Vec2(m_winSize.width, bh + (bh - m_winSize.height) * -0.5f));
    addChild(snow, 22, kWindowSnowTag);
}

void Christmas2018CenterLayer::setTouchEnabled(bool enabled) {
    // The room's three menus are switched together with the layer, which is how addBeforeExitPopup
    // quiets the room. The popup's own menu is not in this list, so its buttons keep working.
    // Before initView has finished, the call goes to ModalLayer alone.
    if (m_isViewReady) {
        for (Menu* menu : {m_backgroundMenu, m_treeMenu, m_closeMenu}) {
            if (menu) menu->setTouchEnabled(enabled);
        }
    }
    ModalLayer::setTouchEnabled(enabled);
}

// ---- a gift ------------------------------------------------------------------------------------------

void Christmas2018CenterLayer::onGiftClicked(Ref* sender) {
    Christmas2018Manager* owner = manager();
    auto* item = dynamic_cast<MenuItemSprite*>(sender);
    // Presses count only once the lobby Santa has left and while the room is open. The same flag
    // holds back the close button.
    if (!item || !owner || !owner->m_didLobbySantaLeave || m_isClosed) return;
    Christmas2018Gift* gift = giftOf(item);
    if (!gift || gift->m_isClaimed) return;

    // The item stays on screen for nearly two more seconds, so it is switched off at once.
    item->setEnabled(false);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();

    // Taken to world coordinates because the item's own position is relative to the tree or the
    // background. A standing gift is raised by half its height, since its slot anchors it at the
    // bottom. An item 100 wide and 80 high at world (400, 200) gives (350, 240).
    Vec2 p = item->getParent() ? item->getParent()->convertToWorldSpace(item->getPosition()) : item->getPosition();
    if (!Christmas2018Gift::isHangingType(gift->m_type)) p.y += item->getContentSize().height * 0.5f;
    p.x -= item->getContentSize().width * 0.5f;
    awardGiftPrizeForGift(gift, p);

    item->runAction(Sequence::create(DelayTime::create(1.6f), EaseBackIn::create(ScaleTo::create(0.35f, 0.f)),
                                     CallFuncN::create([](Node* node) {
                                         // Ends the endless idle loop along with this sequence.
                                         // The item object itself survives through the reference
                                         // held for m_giftItems.
                                         node->stopAllActions();
                                         node->removeFromParentAndCleanup(true);
                                     })));
    // Comes after the award, which has already marked this gift as claimed, so the press on the
    // last gift is the one that brings the overlay.
    if (owner->getNumOfNonClaimedGifts() <= 0) onUserCollectedAllGifts();
}

void Christmas2018CenterLayer::awardGiftPrizeForGift(Christmas2018Gift* gift, const Vec2& point) {
    // Marked first: from here on onGiftClicked refuses this gift, whatever happens in the steps
    // below.
    gift->m_isClaimed = true;
    const double value = gift->m_rewardValue;
    double coins = 0.0, gems = 0.0, blackDiamonds = 0.0;
    if (gift->m_rewardCurrencyType == Christmas2018Gift::REWARD_GEMS) {
        gems = value;
    } else if (gift->m_rewardCurrencyType == Christmas2018Gift::REWARD_BLACK_DIAMONDS) {
        blackDiamonds = value;
    } else {
        // Coins are the default, so a currency type other than gems or black diamonds is paid as
        // coins.
        coins = value;
    }

    if (LabelBMFont* label =
            LabelBMFont::create(awardText(value), Tools::fontNameByFeatureWithFeatureWithNoCache(kFont, kFeature))) {
        label->setPosition(point);
        if (Texture2D* texture = label->getTexture()) texture->setAntiAliasTexParameters();
        addChild(label, 30);
        // Two separate actions at once: the text has faded after 2 s, while the climb of three
        // label heights is timed for 4 s. A label 40 high is set to rise 120.
        label->runAction(FadeOut::create(2.f));
        label->runAction(
            EaseOut::create(MoveBy::create(4.f, Vec2(0.f, 3.f * label->getContentSize().height)), kEaseRate));
    } else {
        SmartLogger::log("Christmas2018CenterLayer - no %s font", kFont);
    }

    // Whole amounts, cut toward zero; all three currencies in one wallet commit.
    Wallet::Credit credit;
    // One variable serves all three checks because it is read only when wholeCountOf accepts the
    // amount. A refused amount leaves that field of the credit at its default.
    int64_t whole = 0;
    if (Wallet::wholeCountOf(coins, whole)) credit.coins = static_cast<double>(whole);
    if (Wallet::wholeCountOf(gems, whole)) credit.gems = whole;
    if (Wallet::wholeCountOf(blackDiamonds, whole)) credit.blackDiamonds = whole;
    if (!Wallet::creditWithRecords(credit, {}, "Christmas2018CenterLayer gift")) {
        SmartLogger::log("Christmas2018CenterLayer - the gift of type %d could not be credited", gift->m_type);
    }
    // Uses the whole amounts of the credit and not the raw reward, and comes after the commit
    // because the counters start from the balance less the amount.
    shootPurchasedCurrenciesWithPosition(point, credit.coins, static_cast<double>(credit.gems),
                                         static_cast<double>(credit.blackDiamonds));

    Christmas2018Manager* owner = manager();
    if (owner && owner->m_service) owner->m_service->reportGiftCollected(gift, owner->m_service->m_scheduleId);
}

void Christmas2018CenterLayer::shootPurchasedCurrenciesWithPosition(const Vec2& point, double coins, double gems,
                                                                    double blackDiamonds) {
    const double amounts[] = {coins, gems, blackDiamonds};
    // Shares of the window's width where the flights for coins, gems and black diamonds end, in
    // the order of amounts and options; the three arrays must stay in step. At 1000 wide they are
    // 165, 130 and 710.
    const float fractions[] = {0.165f, 0.13f, 0.71f};
    const unsigned int options[] = {kCoinCounterOptions, kGemCounterOptions, kBlackDiamondCounterOptions};
    Node* parent = getParent() ? getParent() : this;
    for (int i = 0; i < 3; ++i) {
        const double a = amounts[i];
        // Written as a negation so that NaN is skipped together with zero and negative amounts. As
        // a gift pays one currency, usually a single flight is left.
        if (!(a > 0.0)) continue;
        const Vec2 panel = parent->convertToWorldSpace(Vec2(m_winSize.width * fractions[i], m_winSize.height * 0.93f));
        const double balance = g_rMyBalance;
        const long long gemTotal = static_cast<long long>(g_rMyGems);
        const long long diamondTotal = static_cast<long long>(g_rMyBlackDiamonds);
        const long long whole = static_cast<long long>(a);
        // The wallet already holds the gift here, so the count runs from the balance less the
        // amount up to the balance. With 12500 coins after a gift of 500 it goes from 12000 to
        // 12500, and the start is held at 0 or above.
        BalanceTool::showAsChildOfNode(this, 30, panel, point, 1.5f, std::max(balance - a, 0.0), balance,
                                       std::max(gemTotal - whole, 0LL), gemTotal, std::max(diamondTotal - whole, 0LL),
                                       diamondTotal, options[i], nullptr, nullptr);
    }
}

// ---- closing -----------------------------------------------------------------------------------------

void Christmas2018CenterLayer::onCloseButtonClicked(Ref*) {
    Christmas2018Manager* owner = manager();
    if (!owner || !owner->m_didLobbySantaLeave || m_beforeExitPopup) return;
    // With nothing left to open there is no reason to ask, so the room closes directly.
    if (owner->getNumOfNonClaimedGifts() < 1) {
        onClose();
    } else {
        // Touches are held meanwhile: a second tap finds the popup up.
        openScreenWhenDecoded(this, beforeExitPictures(), [this] {
            // Checked again because this runs when the pictures are ready, not at the press, and
            // the room may have been closed by then.
            if (!m_beforeExitPopup && !m_isClosed) addBeforeExitPopup();
        });
    }
}

std::vector<std::string> Christmas2018CenterLayer::beforeExitPictures() {
    std::vector<std::string> names;
    // These are the pictures addBeforeExitPopup shows. One added there belongs here too, or it
    // will not be decoded ahead of the popup.
    for (const char* name : {kBeforeExitPicture, kStayPicture, kStayPressedPicture, kExitPicture, kExitPressedPicture})
        names.push_back(Tools::imageNameByFeatureTag(name, kFeature));
    return names;
}

void Christmas2018CenterLayer::addBeforeExitPopup() {
    // Quiets the room's menus under the popup. removeBeforeExitPopup has to turn them on again;
    // the exit path need not, since onClose takes the whole layer away.
    setTouchEnabled(false);
    const Size size = getContentSize();
    m_beforeExitPopup = ModalLayer::create();
    m_beforeExitPopup->setContentSize(size);
    addChild(m_beforeExitPopup, 37);

    LayerColor* shade = LayerColor::create(Color4B(0, 0, 0, 0));
    shade->setPosition(Vec2(-Tools::getLeftMargin(), 0.f));
    m_beforeExitPopup->addChild(shade, 38);
    // From clear to 155 of 255, about 61 percent black, so the room stays visible behind the
    // question.
    shade->runAction(FadeTo::create(1.5f, 155));

    Sprite* picture = Christmas2018SantaLayer::packageSprite(kBeforeExitPicture);
    const Size shadeSize = shade->getContentSize();
    picture->setPosition(Vec2(shadeSize.width * 0.5f, shadeSize.height * 0.5f));
    shade->addChild(picture, 39);
    const Size p = picture->getContentSize();

    Menu* menu = makeMenu(picture, 40);
    MenuItemImage* stay = packageButton(kStayPicture, kStayPressedPicture, this,
                                        menu_selector(Christmas2018CenterLayer::removeBeforeExitPopup));
    Vec2 stayPlace(p.width * 0.31f, p.height * 0.048f);
    float stayWidth = 0.f;
    if (stay) {
        stay->setPosition(stayPlace);
        stayWidth = stay->getContentSize().width;
        menu->addChild(stay);
    }
    MenuItemImage* exit =
        packageButton(kExitPicture, kExitPressedPicture, this, menu_selector(Christmas2018CenterLayer::onClose));
    if (exit) {
        // One stay-button width to the right of the stay button. On a picture 1000 wide with a
        // button of 300 they stand at 310 and 610. When the stay button is missing the width is 0
        // and exit takes its place.
        exit->setPosition(Vec2(stayPlace.x + stayWidth, stayPlace.y));
        exit->setTag(kExitButtonTag);
        menu->addChild(exit);
    }
}

void Christmas2018CenterLayer::removeBeforeExitPopup(Ref*) {
    setTouchEnabled(true);
    if (m_beforeExitPopup) m_beforeExitPopup->removeFromParentAndCleanup(true);
    // Cleared so that the close button, which returns early while this is set, can ask again.
    m_beforeExitPopup = nullptr;
}

void Christmas2018CenterLayer::onClose(Ref*) {
    if (m_isClosed) return;
    // Set before the callback, so a second press or a call back into onClose returns at once and
    // the target hears of the closing a single time.
    m_isClosed = true;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    // Holds the layer through the callback and the removal, either of which may drop the last
    // other reference while this method still uses its members.
    RefPtr<Ref> keep(this);
    if (m_target && m_selector) (m_target->*m_selector)();
    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->stopBackgroundMusic();
        sound->playLobbyBackgroundMusic();
    }
    removeFromParentAndCleanup(true);
}

// ---- all gifts opened --------------------------------------------------------------------------------

void Christmas2018CenterLayer::cacheFrameAnimationOnSprite() {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int i = 1; i <= kAnimationFrames; ++i) {
        // The sprite is only a way to load the picture and get its frame. A missing one is logged
        // and skipped, so the animation plays with fewer frames.
        Sprite* sprite = Sprite::create(Tools::imageNameByFeatureTag(frameName(i), kFeature));
        if (!sprite || !sprite->displayFrame()) {
            SmartLogger::log("Christmas2018CenterLayer - frame %d missing", i);
            continue;
        }
        cache->addSpriteFrame(sprite->displayFrame(), frameName(i));
    }
}

void Christmas2018CenterLayer::onUserCollectedAllGifts() {
    cacheFrameAnimationOnSprite();
    const Size size = getContentSize();
    ModalLayer* overlay = ModalLayer::create();
    overlay->setContentSize(size);
    addChild(overlay, 31);

    LayerColor* shade = LayerColor::create(Color4B(0, 0, 0, 0));
    shade->setPosition(Vec2(-Tools::getLeftMargin(), 0.f));
    overlay->addChild(shade, 32);
    // The 3.3 s match the delay at the end of this method, so Santa's animation begins when the
    // room has finished darkening.
    shade->runAction(FadeTo::create(3.3f, 155));

    const Size shadeSize = shade->getContentSize();
    m_visitTomorrowFrame = Christmas2018SantaLayer::packageSprite(kVisitTomorrowPicture);
    m_visitTomorrowFrame->setPosition(Vec2(shadeSize.width * 0.5f, shadeSize.height * 0.5f));
    // Clear until the reveal step in runCachedFrameAnimationOnSprite sets it to full.
    m_visitTomorrowFrame->setOpacity(0);
    shade->addChild(m_visitTomorrowFrame, 33);

    m_dontForgetSign = Christmas2018SantaLayer::packageSprite(kDontForgetPicture);
    // Left of the frame by 0.55 of its width: a frame 800 wide centred at 600 puts the sign at
    // 160. It turns about the middle of its bottom edge, on the shade's lower edge, so at 210
    // degrees it points downward out of view until twistDontForgetSign swings it up.
    m_dontForgetSign->setPosition(
        Vec2(m_visitTomorrowFrame->getPositionX() - m_visitTomorrowFrame->getContentSize().width * 0.55f, 0.f));
    m_dontForgetSign->setAnchorPoint(Vec2(0.5f, 0.f));
    m_dontForgetSign->setRotation(kSignStartRotation);
    m_dontForgetSign->setVisible(true);
    shade->addChild(m_dontForgetSign, 35);

    // An item without a picture, as large as the layer, so a tap anywhere closes the room. It
    // works from the start, before the animation has played.
    MenuItem* anywhere = MenuItem::create(this, menu_selector(Christmas2018CenterLayer::onClose));
    anywhere->setContentSize(size);
    anywhere->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    Menu* menu = makeMenu(overlay, 36);
    menu->addChild(anywhere);

    runAction(Sequence::create(
        DelayTime::create(3.3f),
        CallFunc::create(this, callfunc_selector(Christmas2018CenterLayer::runCachedFrameAnimationOnSprite))));
}

void Christmas2018CenterLayer::runCachedFrameAnimationOnSprite() {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int i = 1; i <= kAnimationFrames; ++i) {
        if (!cache->findSpriteFrame(frameName(i))) {
            // The frames were cached 3.3 s earlier and the cache is shared, so one missing frame
            // is enough to store the whole set again.
            cacheFrameAnimationOnSprite();
            break;
        }
    }
    if (!m_visitTomorrowFrame) return;
    const Size frame = m_visitTomorrowFrame->getContentSize();
    Sprite* santa = Christmas2018SantaLayer::packageSprite(frameName(0));
    santa->setPosition(Vec2(frame.width * 0.605f, frame.height * 0.465f));
    m_visitTomorrowFrame->addChild(santa, 34);

    Array* list = Array::create();
    for (int i = 1; i <= kAnimationFrames; ++i) {
        if (SpriteFrame* cached = cache->findSpriteFrame(frameName(i))) list->addObject(cached);
    }
    Animation* animation = Tools::buildAnimationWithSpriteFrames(list, 1.1f);
    // Puts Santa back to still picture 0 when the animation ends.
    if (animation) animation->setRestoreOriginalFrame(true);
    m_visitTomorrowFrame->stopAllActions();

    auto reveal = CallFunc::create([this] {
        // Runs on the layer, so Santa's own sequence goes straight on to the animation. The frame
        // appears 0.5 s into it and the sign starts to swing at 0.6 s.
        runAction(Sequence::create(DelayTime::create(0.5f),
                                   CallFunc::create([this] { m_visitTomorrowFrame->setOpacity(255); }),
                                   DelayTime::create(0.1f), CallFunc::create([this] {
                                       // The exact comparison of floats holds because the angle
                                       // was set from the same constant. Once the sign has moved,
                                       // it is not started a second time.
                                       if (m_dontForgetSign->getRotation() == kSignStartRotation) twistDontForgetSign();
                                   })));
    });
    // Without an animation a plain wait of 1.1 s takes its place, so the sequence keeps its shape.
    FiniteTimeAction* play = animation ? static_cast<FiniteTimeAction*>(Animate::create(animation))
                                       : static_cast<FiniteTimeAction*>(DelayTime::create(1.1f));
    santa->runAction(Sequence::create(reveal, play, DelayTime::create(3.f)));
}

void Christmas2018CenterLayer::twistDontForgetSign() {
    m_dontForgetSign->setVisible(true);
    char sound[64];
    // The remainder runs from 0 to 5, so the sound number runs from 1 to 6.
    std::snprintf(sound, sizeof sound, Christmas2018SantaLayer::kSignSoundFormat,
                  static_cast<int>(RandomSource::nextModulo(6)) + 1);
    // Once, from the package, as the lobby Santa's sign plays it.
    if (SoundHelper* helper = getSharedSoundHelper()) helper->playFeatureEffect(sound, kFeature);
    Sprite* sign = m_dontForgetSign;
    // Six swings that shrink from 20 to 4 degrees over 4.6 s.
    sign->runAction(Sequence::create(
        rotation(0.9f, 20.f), rotation(0.6f, -15.f), rotation(0.7f, 10.f), rotation(0.8f, -5.f), rotation(0.8f, 4.f),
        rotation(0.8f, -4.f), CallFunc::create([sign] {
            // Started as an action of its own, because an endless loop has no duration and cannot
            // be a step of a Sequence. It rocks the sign by 2 degrees each way, 1.6 s a round.
            sign->runAction(RepeatForever::create(Sequence::create(rotation(0.8f, 2.f), rotation(0.8f, -2.f))));
        })));
}
