/*
 * Plays a timed show in which Santa flies in, throws three gifts, lets the player pick one and
 * reveals the free spins won. runSantaEvent() starts it, and from then on action sequences call
 * the next step: flight, throws, pick text, buttons, reveal, removal, win screen. The amount is
 * fixed at the start, so the pick decides only which gift shows it. Steps share the raw sprite
 * pointers, which are cleared when their nodes go, and later steps check them.
 * endRotatingSantaDisplay() calls the responder, lifts the input blocker and removes the layer.
 */
#include "stage/RotatingSantaLayer.h"

#include <cstdio>
#include <new>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemImage.h"
#include "particles/ParticleSystemQuad.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/Sprite.h"
#include "tools/CShadowLayer.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// A VIP lounge picture; an empty sprite when the art is missing.
Sprite* loungeSprite(const std::string& name) {
    Sprite* sprite = Sprite::create(Tools::imageNameByStageWithStage(name, RotatingSantaLayer::kStage));
    return sprite ? sprite : Sprite::create();
}

// The free-spins number in the lounge's big font; nullptr when the font is missing.
LabelBMFont* numberLabel(int value) {
    char text[16];
    // Sixteen bytes hold any 32-bit int: the longest, -2147483648, takes 11 characters and the
    // ending zero.
    std::snprintf(text, sizeof(text), "%d", value);
    return LabelBMFont::create(text, Tools::fontNameForName("LobbyFontBig"));
}

// Turns a button tag into the index shared by kLidTags, kButtonTags, m_nShownNumbers and
// m_pRevealCoins. Their order must stay blue, orange, yellow; -1 means the tag belongs to no gift.
int giftIndexForButtonTag(int tag) {
    switch (tag) {
        case RotatingSantaLayer::kBlueButtonTag:
            return 0;
        case RotatingSantaLayer::kOrangeButtonTag:
            return 1;
        case RotatingSantaLayer::kYellowButtonTag:
            return 2;
        default:
            return -1;
    }
}

const int kLidTags[3] = {RotatingSantaLayer::kBlueLidTag, RotatingSantaLayer::kOrangeLidTag,
                         RotatingSantaLayer::kYellowLidTag};
const int kButtonTags[3] = {RotatingSantaLayer::kBlueButtonTag, RotatingSantaLayer::kOrangeButtonTag,
                            RotatingSantaLayer::kYellowButtonTag};

}  // namespace

RotatingSantaLayer* RotatingSantaLayer::create() {
    auto* layer = new (std::nothrow) RotatingSantaLayer();
    if (layer && layer->init()) {
        // The caller gets an autoreleased layer and must add it to a parent or retain it to keep
        // it.
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool RotatingSantaLayer::init() {
    if (!Layer::init()) return false;
    m_nFreeSpinsWon = 0;
    setTouchEnabled(true);
    m_sizeWindow = Director::getInstance()->getWinSize();
    SmartLogger::log("Screen width %0.2f screen height %0.2f", m_sizeWindow.width, m_sizeWindow.height);
    return true;
}

// Only reads the window size again; the show itself starts in runSantaEvent().
void RotatingSantaLayer::initLoad() {
    m_sizeWindow = Director::getInstance()->getWinSize();
    SmartLogger::log("Screen width %0.2f screen height %0.2f", m_sizeWindow.width, m_sizeWindow.height);
}

RotatingSantaLayer::~RotatingSantaLayer() {
    // Only a show that ended takes the blocker away; a layer freed with its stage leaves it to the stage.
    if (m_pInputBlocker) {
        m_pInputBlocker->release();
        m_pInputBlocker = nullptr;
    }
    // A layer freed before the show ended drops its responder without calling it.
    m_pResponderTarget = nullptr;
    m_pfnResponderSelector = nullptr;
}

Sprite* RotatingSantaLayer::getGift(int buttonTag) const {
    switch (giftIndexForButtonTag(buttonTag)) {
        case 0:
            return m_pGiftBlue;
        case 1:
            return m_pGiftOrange;
        case 2:
            return m_pGiftYellow;
        default:
            return nullptr;
    }
}

int RotatingSantaLayer::getShownNumber(int buttonTag) const {
    const int index = giftIndexForButtonTag(buttonTag);
    return index < 0 ? -1 : m_nShownNumbers[index];
}

// ---- start ------------------------------------------------------------------------------------------------

void RotatingSantaLayer::runSantaEvent(int freeSpins, Ref* target, SEL_CallFunc selector) {
    // The layer should already be in its stage here, because the blocker is added to the layer's
    // parent.
    blockInput();
    m_nFreeSpinsWon = freeSpins;
    // Kept as a plain pointer without a retain, so the target has to live until the show ends or
    // the layer is freed.
    m_pResponderTarget = target;
    m_pfnResponderSelector = selector;

    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->fadeOutMusic(this);
        // Comes before the looped track starts, since it would silence that one too. The id kept
        // below lets showYouWonScreen() stop just this loop.
        sound->stopAllEffects();
        m_nMusicEffectId = sound->playStageEffectLooped("rotating_santa_bg_music.mp3", kStage);
    }

    if (ParticleSystemQuad* snow = Tools::emitterByStageWithStage("particle_gentle_snow", kStage)) {
        snow->setPositionType(ParticleSystem::PositionType::GROUPED);
        snow->setPosition(Vec2(m_sizeWindow.width * 0.5f, m_sizeWindow.height));
        addChild(snow, 2);
    }
    initSpineCharacter();
}

void RotatingSantaLayer::blockInput() {
    Node* stage = getParent();
    if (!stage) stage = dynamic_cast<Node*>(m_pResponderTarget);
    Layer* blocker = Layer::create();
    if (blocker) {
        // The item inside is centred on its own position, so placing the blocker in the middle of
        // the window makes a window-sized item cover all of it.
        blocker->setPosition(Vec2(m_sizeWindow.width * 0.5f, m_sizeWindow.height * 0.5f));
        MenuItem* swallow = MenuItem::create(this, menu_selector(RotatingSantaLayer::doNothing));
        swallow->setContentSize(m_sizeWindow);
        Menu* menu = Menu::create(swallow, nullptr);
        menu->setPosition(Vec2::ZERO);
        blocker->addChild(menu);
        if (stage) stage->addChild(blocker, 25);
        // This reference is the layer's own, besides the one the stage holds. It is given back in
        // endRotatingSantaDisplay() or in the destructor.
        blocker->retain();
        m_pInputBlocker = blocker;
    }
    // Depth 1 keeps the dark sheet under the snow at 2, Santa at 3, the gifts at 4, their buttons
    // at 5 and the win screen at 6. The pick text shares depth 1 but is added later, so it draws
    // above the sheet.
    if (Node* dark = Tools::initOpaqueBGEffect(this, 1.0f, 150, true)) reorderChild(dark, 1);
}

// ---- Santa and the gifts -------------------------------------------------------------------------------

void RotatingSantaLayer::initSpineCharacter() {
    const Size& w = m_sizeWindow;
    m_pSantaSkeleton = Tools::createSkeletonWithName("rotating_santa_santa_on_sledge", kStage, 0.75f);
    Node* santa = m_pSantaSkeleton;
    if (m_pSantaSkeleton) {
        m_pSantaSkeleton->setTimeScale(1.0f);
        m_pSantaSkeleton->setAnimation(0, "Idle", true);
    } else {
        // No skeleton: the show's timing still runs on an empty node.
        santa = Node::create();
    }
    // Starts a full window width off the left side. He covers 1.65 widths in 7 seconds, so when
    // the voice plays at 5 seconds he is at about -1 + 1.18 = 0.18 of the width, already in view.
    santa->setPosition(Vec2(-1.0f * w.width, 0.8f * w.height));
    addChild(santa, 3);
    santa->runAction(Sequence::create(MoveTo::create(7.f, Vec2(0.65f * w.width, 0.6f * w.height)),
                                      CallFunc::create(this, callfunc_selector(RotatingSantaLayer::runSantaThrowGifts)),
                                      nullptr));
    // Runs on the layer beside Santa's own sequence, so the voice does not delay the flight.
    runAction(Sequence::create(DelayTime::create(5.f), CallFunc::create([]() {
                                   if (SoundHelper* sound = getSharedSoundHelper()) {
                                       sound->playStageEffect("rotating_santa_speak.mp3", kStage);
                                   }
                               }),
                               nullptr));
    m_pSantaNode = santa;
}

void RotatingSantaLayer::runSantaThrowGifts() {
    const Size& w = m_sizeWindow;
    if (m_pSantaSkeleton) m_pSantaSkeleton->setAnimation(0, "throw_gifts", true);
    // Blue is thrown at once, orange after 1 second, yellow after 2, and the pick begins after 3.
    // Santa's sway below also lasts 1.5 + 1.5 = 3 seconds, so it is over when pickYourGift() sends
    // him off.
    runAction(Sequence::create(
        CallFunc::create(this, callfunc_selector(RotatingSantaLayer::giftBlue)), DelayTime::create(1.f),
        CallFunc::create(this, callfunc_selector(RotatingSantaLayer::giftOrange)), DelayTime::create(1.f),
        CallFunc::create(this, callfunc_selector(RotatingSantaLayer::giftYellow)), DelayTime::create(1.f),
        CallFunc::create(this, callfunc_selector(RotatingSantaLayer::pickYourGift)), nullptr));
    if (m_pSantaNode) {
        m_pSantaNode->runAction(Sequence::create(MoveBy::create(1.5f, Vec2(0.05f * w.width, 0.f)),
                                                 MoveBy::create(1.5f, Vec2(-0.1f * w.width, 0.f)), nullptr));
    }
}

Sprite* RotatingSantaLayer::makeGift(const char* colour, int lidTag, int backTag, const Vec2& start, const Vec2& high,
                                     const Vec2& rest, SEL_SCHEDULE bob) {
    const Size& w = m_sizeWindow;
    const std::string base = std::string("rotating_santa_gift_") + colour;
    Sprite* gift = loungeSprite(base + "_front");
    const Size size = gift->getContentSize();
    Sprite* back = loungeSprite(base + "_back");
    back->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    // The depths inside a gift matter: the back is at -2, the front is the gift itself and the lid
    // is at 1. The coin added at -1 by onGiftPicked() therefore lies between back and front and
    // seems to rise out of the box.
    gift->addChild(back, -2, backTag);
    Sprite* lid = loungeSprite(base + "_top");
    lid->setPosition(Vec2(size.width * 0.5f, size.height));
    gift->addChild(lid, 1, lidTag);

    gift->setScale(0.1f);
    gift->setPosition(Vec2(start.x * w.width, start.y * w.height));
    addChild(gift, 4);
    // The two moves take 0.5 + 1 = 1.5 seconds, the same as the scaling from 0.1 to full size, so
    // the gift reaches its size as it lands.
    gift->runAction(Sequence::create(MoveTo::create(0.5f, Vec2(high.x * w.width, high.y * w.height)),
                                     MoveTo::create(1.f, Vec2(rest.x * w.width, rest.y * w.height)), nullptr));
    gift->runAction(ScaleTo::create(1.5f, 1.f));
    // The first bob comes after 2 seconds, half a second after the landing, so it does not disturb
    // the flight. One bob lasts 2 seconds, so the next starts as the last one ends.
    schedule(bob, 2.0f);
    return gift;
}

void RotatingSantaLayer::giftBlue() {
    // The points are shares of the window. In a window of 1000 by 600 the gift starts at (400,
    // 420), climbs to (360, 504) and lands at (200, 168).
    m_pGiftBlue = makeGift("blue", kBlueLidTag, kBlueBackTag, Vec2(0.4f, 0.7f), Vec2(0.36f, 0.84f), Vec2(0.2f, 0.28f),
                           schedule_selector(RotatingSantaLayer::moveGiftBlue));
}

void RotatingSantaLayer::giftOrange() {
    m_pGiftOrange = makeGift("orange", kOrangeLidTag, kOrangeBackTag, Vec2(0.5f, 0.7f), Vec2(0.5f, 0.84f),
                             Vec2(0.5f, 0.315f), schedule_selector(RotatingSantaLayer::moveGiftOrange));
}

void RotatingSantaLayer::giftYellow() {
    m_pGiftYellow = makeGift("yellow", kYellowLidTag, kYellowBackTag, Vec2(0.5f, 0.7f), Vec2(0.55f, 0.84f),
                             Vec2(0.8f, 0.28f), schedule_selector(RotatingSantaLayer::moveGiftYellow));
}

void RotatingSantaLayer::moveGift(Sprite* gift) {
    if (!gift) return;
    const float h = gift->getContentSize().height;
    // The steps add up to zero, 0.025 - 0.05 + 0.025, so a gift does not drift however often it
    // bobs. A gift 200 high goes 5 up, 10 down and 5 up again.
    gift->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(0.f, 0.025f * h)),
                                     MoveBy::create(1.f, Vec2(0.f, -0.05f * h)),
                                     MoveBy::create(0.5f, Vec2(0.f, 0.025f * h)), nullptr));
}

void RotatingSantaLayer::moveGiftBlue(float) {
    moveGift(m_pGiftBlue);
}

void RotatingSantaLayer::moveGiftOrange(float) {
    moveGift(m_pGiftOrange);
}

void RotatingSantaLayer::moveGiftYellow(float) {
    moveGift(m_pGiftYellow);
}

// ---- the pick --------------------------------------------------------------------------------------------

void RotatingSantaLayer::pickYourGift() {
    const Size& w = m_sizeWindow;
    m_pPickGiftText = loungeSprite("rotating_santa_pick_gift");
    m_pPickGiftText->setPosition(Vec2(0.5f * w.width, 0.1f * w.height));
    // Invisible until the buttons exist; the sequence at the end of this method fades it in.
    m_pPickGiftText->setOpacity(0);
    addChild(m_pPickGiftText, 1);

    if (m_pSantaSkeleton) m_pSantaSkeleton->setAnimation(0, "Idle", true);
    if (m_pSantaNode) {
        const float width = m_pSantaNode->getContentSize().width;
        m_pSantaNode->runAction(ScaleTo::create(3.f, 0.25f));
        // The sequence removes the node once it is beyond the right side, so both pointers are
        // cleared now and no later step can touch a freed Santa.
        m_pSantaNode->runAction(Sequence::create(MoveTo::create(5.f, Vec2(2.f * w.width + width, 0.85f * w.height)),
                                                 RemoveSelf::create(), nullptr));
        m_pSantaNode = nullptr;
        m_pSantaSkeleton = nullptr;
    }
    // The buttons come after 3 seconds, while Santa still has 2 of his 5 seconds to fly. By then
    // the last gift, thrown a second before this method ran, has landed.
    runAction(Sequence::create(DelayTime::create(3.f),
                               CallFunc::create(this, callfunc_selector(RotatingSantaLayer::pickAGiftButtons)),
                               CallFunc::create([this]() {
                                   if (!m_pPickGiftText) return;
                                   m_pPickGiftText->runAction(FadeIn::create(1.f));
                                   // Called once by hand because the schedule waits 1.5 seconds
                                   // before its first call. That interval equals one pulse of 0.75
                                   // + 0.75 seconds.
                                   scalePickGiftsText();
                                   schedule(schedule_selector(RotatingSantaLayer::scalePickGiftsText), 1.5f);
                               }),
                               nullptr));
}

void RotatingSantaLayer::scalePickGiftsText(float) {
    if (!m_pPickGiftText) return;
    m_pPickGiftText->runAction(Sequence::create(ScaleTo::create(0.75f, 0.97f), ScaleTo::create(0.75f, 1.f), nullptr));
}

void RotatingSantaLayer::pickAGiftButtons() {
    std::vector<MenuItem*> items;
    for (int i = 0; i < 3; ++i) {
        Sprite* gift = getGift(kButtonTags[i]);
        if (!gift) continue;
        // Each button is an item without a picture laid over its gift. It stays where the gift is
        // at this moment, while the gift goes on bobbing by up to 0.025 of its height.
        MenuItem* item = MenuItem::create(this, menu_selector(RotatingSantaLayer::onGiftPicked));
        item->setContentSize(gift->getContentSize());
        item->setPosition(gift->getPosition());
        item->setTag(kButtonTags[i]);
        items.push_back(item);
    }
    m_pGiftMenu = Menu::createWithItems(items);
    m_pGiftMenu->setPosition(Vec2::ZERO);
    addChild(m_pGiftMenu, 5);
}

void RotatingSantaLayer::onGiftPicked(Ref* sender) {
    // The buttons go with the first pick; a late call from a stale item picks nothing.
    if (!m_pGiftMenu) return;
    auto* item = dynamic_cast<Node*>(sender);
    const int picked = item ? giftIndexForButtonTag(item->getTag()) : -1;
    // An unknown sender leaves the menu in place, so the player can still pick.
    if (picked < 0) return;
    SmartLogger::log("Gift Picked - won %d free spins", m_nFreeSpinsWon);

    // Stops new bobs and pulses; one already under way runs to its end.
    unschedule(schedule_selector(RotatingSantaLayer::moveGiftBlue));
    unschedule(schedule_selector(RotatingSantaLayer::moveGiftOrange));
    unschedule(schedule_selector(RotatingSantaLayer::moveGiftYellow));
    unschedule(schedule_selector(RotatingSantaLayer::scalePickGiftsText));
    // Removing the menu from its own callback is safe: the menu keeps itself alive until the touch ends.
    m_pGiftMenu->removeFromParentAndCleanup(true);
    m_pGiftMenu = nullptr;

    for (int i = 0; i < 3; ++i) {
        Sprite* gift = getGift(kButtonTags[i]);
        if (!gift) continue;
        const bool isPicked = i == picked;
        // The tapped gift shows the real win and the other two get random numbers that are only
        // for show. With 25 won and orange tapped, orange shows 25 and the others might show 31
        // and 22.
        const int number = isPicked ? m_nFreeSpinsWon : getRandomWinValue();
        m_nShownNumbers[i] = number;
        const Size size = gift->getContentSize();
        Sprite* coin = loungeSprite("rotating_santa_win_coin");
        coin->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
        coin->setOpacity(isPicked ? 255 : 100);
        gift->addChild(coin, -1);
        if (LabelBMFont* label = numberLabel(number)) {
            label->setPosition(Vec2(coin->getContentSize().width * 0.5f, coin->getContentSize().height * 0.5f));
            coin->addChild(label);
        }
        m_pRevealCoins[i] = coin;
        // The picked gift opens almost at once and the others follow 1.5 seconds later, so the
        // player's own result is seen first.
        const float delay = isPicked ? 0.05f : 1.5f;
        const Vec2 rise(0.f, size.height * 0.5f);
        coin->runAction(Sequence::create(DelayTime::create(delay), MoveBy::create(2.f, rise), nullptr));
        // The lid gets the same delay and rise as the coin, so the two go up together.
        if (Node* lid = gift->getChildByTag(kLidTags[i])) {
            lid->runAction(Sequence::create(DelayTime::create(delay), MoveBy::create(2.f, rise), nullptr));
        }
    }

    runAction(Sequence::create(
        DelayTime::create(3.55f), CallFunc::create([this]() {
            for (int i = 0; i < 3; ++i) {
                Sprite* gift = getGift(kButtonTags[i]);
                if (gift) gift->runAction(FadeOut::create(1.f));
                if (gift && gift->getChildByTag(kLidTags[i])) {
                    gift->getChildByTag(kLidTags[i])->runAction(FadeOut::create(1.f));
                }
                if (m_pRevealCoins[i]) m_pRevealCoins[i]->runAction(FadeOut::create(1.f));
            }
            if (m_pPickGiftText) m_pPickGiftText->runAction(FadeOut::create(1.f));
        }),
        CallFunc::create(this, callfunc_selector(RotatingSantaLayer::hideBoxesAndContinue)), DelayTime::create(1.01f),
        CallFunc::create(this, callfunc_selector(RotatingSantaLayer::removeRevealCoins)), nullptr));
}

void RotatingSantaLayer::removeRevealCoins() {
    for (Node*& coin : m_pRevealCoins) {
        // Each pointer is cleared after its removal, so a second call finds nothing to do.
        if (coin) coin->removeFromParentAndCleanup(true);
        coin = nullptr;
    }
}

int RotatingSantaLayer::getRandomWinValue() {
    // The cast cuts off the fraction, so 27.9 becomes 27 and the numbers start at 20.
    return static_cast<int>(Tools::randomFloatBetween(20.f, 40.f));
}

void RotatingSantaLayer::hideBoxesAndContinue() {
    // Waits a little longer than the 1 second fades begun in the same sequence, so nothing
    // vanishes while still visible.
    runAction(Sequence::create(DelayTime::create(1.1f),
                               CallFunc::create(this, callfunc_selector(RotatingSantaLayer::removeGiftsAndShowScreen)),
                               nullptr));
}

void RotatingSantaLayer::removeGiftsAndShowScreen() {
    // The coins are the gifts' children: they go with them.
    for (Node*& coin : m_pRevealCoins) coin = nullptr;
    // Goes through pointers to the members so that the members themselves are cleared; from here
    // on getGift() returns nullptr for every tag.
    for (Sprite** gift : {&m_pGiftBlue, &m_pGiftOrange, &m_pGiftYellow}) {
        if (*gift) (*gift)->removeFromParentAndCleanup(true);
        *gift = nullptr;
    }
    if (m_pPickGiftText) m_pPickGiftText->removeFromParentAndCleanup(true);
    m_pPickGiftText = nullptr;
    showYouWonScreen();
}

// ---- win screen and end ----------------------------------------------------------------------------------

void RotatingSantaLayer::showYouWonScreen() {
    if (SoundHelper* sound = getSharedSoundHelper()) {
        // Ends the loop started in runSantaEvent() before the win sound plays.
        sound->stopEffect(m_nMusicEffectId);
        sound->playScatterWinEffect();
    }
    const Size& w = m_sizeWindow;
    Sprite* screen = loungeSprite("rotating_santa_win_screen");
    screen->setPosition(Vec2(w.width * 0.5f, w.height * 0.5f));
    addChild(screen, 6);
    const Size size = screen->getContentSize();
    Sprite* coin = loungeSprite("rotating_santa_win_coin");
    coin->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    screen->addChild(coin, 1);
    // The same stored amount that the picked gift showed.
    if (LabelBMFont* label = numberLabel(m_nFreeSpinsWon)) {
        label->setPosition(Vec2(coin->getContentSize().width * 0.5f, coin->getContentSize().height * 0.5f));
        coin->addChild(label);
    }
    MenuItemImage* play = MenuItemImage::create(Tools::imageNameByStageWithStage("rotating_santa_play_btn_00", kStage),
                                                Tools::imageNameByStageWithStage("rotating_santa_play_btn_01", kStage),
                                                this, menu_selector(RotatingSantaLayer::endRotatingSantaDisplay));
    MenuItem* button = play;
    if (!button) button = MenuItem::create(this, menu_selector(RotatingSantaLayer::endRotatingSantaDisplay));
    button->setPosition(Vec2(0.5f * size.width, 0.0945f * size.height));
    Menu* menu = Menu::create(button, nullptr);
    menu->setPosition(Vec2::ZERO);
    screen->addChild(menu, 7);
    // Everything on the screen is its child and grows with it from 1% to full size in 1 second.
    screen->setScale(0.01f);
    screen->runAction(ScaleTo::create(1.f, 1.f));
    m_pWinScreen = screen;
}

void RotatingSantaLayer::endRotatingSantaDisplay(Ref*) {
    // A second tap on the button must not call the responder again.
    if (m_bEnded) return;
    m_bEnded = true;
    // The responder may remove this layer, and the removal below may drop the last reference. This
    // one keeps the members valid until the last line.
    retain();
    if (m_pResponderTarget && m_pfnResponderSelector) (m_pResponderTarget->*m_pfnResponderSelector)();
    m_pResponderTarget = nullptr;
    m_pfnResponderSelector = nullptr;
    if (m_pInputBlocker) {
        m_pInputBlocker->removeFromParentAndCleanup(true);
        // Removing the blocker gives up the stage's reference and this gives up the layer's own;
        // clearing the pointer keeps the destructor from releasing it twice.
        m_pInputBlocker->release();
        m_pInputBlocker = nullptr;
    }
    removeFromParentAndCleanup(true);
    release();
}
