/*
 * Runs one super spin as a popup: two wheels turn, stop one after the other, and their results
 * become a coin prize. m_nStopCount drives everything: the button raises it from 0 to 1, two
 * timers raise it to 2 and 3, and update reads it on each frame to choose which wheel slows down.
 * Once both wheels have a result the prize is recorded in OwedPrizes, before the pause and the
 * fade, so leaving during those does not lose it. The layer then hands the results to the lobby,
 * or pays the prize itself when there is none. m_bHandedOver keeps closeLayer and onExit from both
 * settling the same spin.
 */
#include "bonus/common/SuperSpinLayer.h"

#include <new>
#include <string>

#include "actions/Actions.h"
#include "base/Director.h"
#include "bonus/common/CollectWinLayer.h"
#include "bonus/common/SuperSpinWheel.h"
#include "data/AppSettings.h"
#include "data/GameConstants.h"
#include "data/LobbyScreen.h"
#include "data/OwedPrizes.h"
#include "data/PromotionsHook.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/Wallet.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

// Cleared in this code only when the layer settles without the lobby; on the normal path that is
// left to the lobby's side.
bool g_fSuperSpinDisp = false;

namespace {

// Tags the button's endless pulse so that spin can stop that one action by tag.
constexpr int kPulseTag = 2910802;

std::string pictureName(const char* name) {
    return Tools::imageNameForName(std::string("Others/SuperSpin/") + name);
}

Sprite* picture(const char* name) {
    return Sprite::create(pictureName(name));
}

}  // namespace

// The bonus is added to the wheel's value before multiplying, so it is multiplied too: value 500,
// bonus 100 and multiplier 3 give 1,800. Both operands are widened to double first, so large
// values do not overflow an int.
double SuperSpinLayer::prizeFor(int value, int multiplier) {
    const int bonus = GameConstants::sharedGameConstants()->returnBonusCollectionValue();
    return static_cast<double>(multiplier) * (static_cast<double>(value) + bonus);
}

// Records the prize as owed and uses up the spin, without paying anything yet. A prize of zero
// records nothing, but the count is still reset. The caller gets an id only if OwedPrizes really
// holds it, and an empty string otherwise.
std::string SuperSpinLayer::oweSpin(int value, int multiplier) {
    Wallet::Credit credit;
    credit.coins = prizeFor(value, multiplier);
    std::string id;
    if (credit.coins > 0.0) {
        id = OwedPrizes::freshId(kPrizeIdPrefix);
        OwedPrizes::owe(id, credit, "SuperSpinLayer super spin");
    }
    // The count's commit carries the owed prize: the spin is spent and its prize owed together.
    AppSettings::setSuperSpinCount(0);
    return OwedPrizes::isOwed(id) ? id : std::string();
}

void SuperSpinLayer::preloadPictures() {
    TextureCache::getInstance()->preloadImages({pictureName("background"), pictureName("spinbutton1"),
                                                pictureName("superWheelTop2"), SuperSpinWheel::pictureOf(1),
                                                SuperSpinWheel::pictureOf(2), pictureName("superWheelTop1")});
}

// The layer comes back autoreleased, so the caller has to add it to a parent or retain it. If init
// fails, it is deleted here and null is returned.
SuperSpinLayer* SuperSpinLayer::create() {
    auto* layer = new (std::nothrow) SuperSpinLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool SuperSpinLayer::init() {
    if (!ModalLayer::init()) return false;
    initLoad();
    return true;
}

SuperSpinLayer::~SuperSpinLayer() {
    removeSceneCache();
}

// Builds the scene with the button disabled; startGame enables it after kStartDelay. A picture
// that fails to load is skipped and the rest is still laid out, with its height counted as 0.
void SuperSpinLayer::initLoad() {
    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->stopBackgroundMusic();
        sound->playSuperSpinWheelBkSound();
    }
    const Size window = Director::getInstance()->getWinSize();
    const float W = window.width;
    const float H = window.height;
    m_pBackground = picture("background");
    if (m_pBackground) {
        m_pBackground->setPosition(Vec2(W / 2.f, H / 2.f));
        addChild(m_pBackground);
    }
    m_pSpinItem = MenuItemImage::create(pictureName("spinbutton1"), pictureName("spinbutton1"), this,
                                        menu_selector(SuperSpinLayer::spin));
    const float h = m_pSpinItem ? m_pSpinItem->getContentSize().height : 0.f;
    if (m_pSpinItem) {
        m_pSpinItem->setAnchorPoint(Vec2(0.5f, 0.5f));
        m_pSpinItem->setEnabled(false);
        m_pSpinItem->setTag(kSpinButtonTag);
        // Below the middle by one and a half button heights: with a window 800 high and a button
        // 100 high, y is 400 - 150 = 250.
        m_pSpinItem->setPosition(Vec2(W / 2.f, H / 2.f - 1.5f * h));
    }
    // The wheels stand on the window's height (H / 2.5), so that the SPIN button sits on their lower half.
    m_pWheelTop2 = picture("superWheelTop2");
    const float top2Height = m_pWheelTop2 ? m_pWheelTop2->getContentSize().height : 0.f;
    // Shared by both wheels and the top2 picture so that they turn about one point. With a window
    // 800 high and a picture 400 high, y is 320 + 10 = 330.
    const Vec2 centre(W / 2.f, H / 2.5f + top2Height / 40.f);
    if (m_pWheelTop2) {
        m_pWheelTop2->setAnchorPoint(Vec2(0.5f, 0.5f));
        m_pWheelTop2->setPosition(centre);
        addChild(m_pWheelTop2, 1);
    }
    m_pOuterWheel = SuperSpinWheel::create(1);
    m_pInnerWheel = SuperSpinWheel::create(2);
    // Added at the default order 0, outer wheel first, so the inner one is drawn over it. The top2
    // picture and the menu are at order 1 and stay above both.
    for (SuperSpinWheel* wheel : {m_pOuterWheel, m_pInnerWheel}) {
        if (!wheel) continue;
        wheel->setAnchorPoint(Vec2(0.5f, 0.5f));
        wheel->setPosition(centre);
        addChild(wheel);
    }
    m_pWheelTop1 = picture("superWheelTop1");
    if (m_pWheelTop1) {
        m_pWheelTop1->setPosition(Vec2(W / 2.f, H / 2.5f + m_pWheelTop1->getContentSize().height / 35.f));
        addChild(m_pWheelTop1);
    }
    if (m_pSpinItem) {
        Menu* menu = Menu::createWithItem(m_pSpinItem);
        if (menu) {
            menu->setPosition(Vec2::ZERO);
            menu->setTouchPriority(kTouchPriority);
            addChild(menu, 1);
        }
    }
    runAction(Sequence::create(DelayTime::create(kStartDelay), TZFuncHelper::create([this] { startGame(); }), nullptr));
}

void SuperSpinLayer::startGame() {
    m_nStopCount = 0;
    m_nPrize = 0;
    updateButtonsState();
    if (m_pSpinItem) {
        Action* pulse =
            RepeatForever::create(Sequence::create(ScaleTo::create(0.1f, 1.08f), ScaleTo::create(0.1f, 1.f), nullptr));
        pulse->setTag(kPulseTag);
        m_pSpinItem->runAction(pulse);
    }
}

// Pressable only while the count is 0, so each later change of the count leaves the button
// disabled.
void SuperSpinLayer::updateButtonsState() {
    if (!m_pSpinItem) return;
    m_pSpinItem->setEnabled(false);
    if (m_nStopCount == 0) m_pSpinItem->setEnabled(true);
}

void SuperSpinLayer::spin(Ref*) {
    // One spin: the button is pressable only before it.
    if (m_nStopCount != 0 || !m_pSpinItem || !m_pSpinItem->isEnabled()) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect("Sound/AllSound/balance_tool_coin_sound.mp3");
    m_nStopCount = 1;
    // The collect's total comes once the wheels rest: its popup's pictures are decoded while they turn.
    CollectWinLayer::preloadPictures();
    updateButtonsState();
    scheduleUpdate();
    // a is 1 to 5 whole seconds and b is 0 or 1. The second stop comes b + 1 seconds after the
    // first, so the outer wheel always begins to slow before the inner: a = 3 and b = 1 give stops
    // at 3 s and 5 s.
    const float a = static_cast<float>(RandomSource::nextModulo(5) + 1);
    const float b = static_cast<float>(RandomSource::nextModulo(2));
    SmartLogger::log("SuperSpinLayer::spin - stops after %.0f s and %.0f s", a, a + b + 1.f);
    runAction(Sequence::create(DelayTime::create(a), TZFuncHelper::create([this] { stop(); }), nullptr));
    runAction(Sequence::create(DelayTime::create(a + b + 1.f), TZFuncHelper::create([this] { stop(); }), nullptr));
    // The pulse would otherwise go on for ever under the fade.
    m_pSpinItem->stopActionByTag(kPulseTag);
    m_pSpinItem->runAction(FadeOut::create(1.f));
}

// The first call moves the count to 2 and slows the outer wheel; the second moves it to 3 and
// slows the inner one as well.
void SuperSpinLayer::stop() {
    ++m_nStopCount;
    updateButtonsState();
}

// A result of 0 means the wheel has not come to rest. A wheel with a result is no longer turned,
// while the other goes on.
void SuperSpinLayer::update(float dt) {
    if (!m_pOuterWheel || !m_pInnerWheel) return;
    switch (m_nStopCount) {
        case 1:
            m_pOuterWheel->rotateWithDeceleration(false, dt);
            m_pInnerWheel->rotateWithDeceleration(false, dt);
            break;
        case 2:
            if (m_pOuterWheel->getResult() == 0) m_pOuterWheel->rotateWithDeceleration(true, dt);
            m_pInnerWheel->rotateWithDeceleration(false, dt);
            break;
        case 3:
            if (m_pOuterWheel->getResult() == 0) m_pOuterWheel->rotateWithDeceleration(true, dt);
            if (m_pInnerWheel->getResult() == 0) m_pInnerWheel->rotateWithDeceleration(true, dt);
            break;
        default:
            break;
    }
    if (m_pOuterWheel->getResult() != 0) m_nPrize = m_pOuterWheel->getResult();
    if (m_pInnerWheel->getResult() != 0 && m_nPrize != 0) {
        m_nPrize = m_pInnerWheel->getResult() * m_nPrize;
        // The amount owed is worked out from the two results, not from m_nPrize. The id check
        // keeps one spin from being owed twice.
        if (m_sPrizeId.empty()) m_sPrizeId = oweSpin(m_pOuterWheel->getResult(), m_pInnerWheel->getResult());
        // Stops the frame updates so that this block runs once and the timer below is not set
        // again on each frame.
        unscheduleUpdate();
        schedule(schedule_selector(SuperSpinLayer::onDelayTimer), kRestPause);
    }
}

// A scheduled selector repeats, so it removes itself first. The close waits for the same kFadeOut
// as the fade, so the layer goes only once it is invisible.
void SuperSpinLayer::onDelayTimer(float) {
    unschedule(schedule_selector(SuperSpinLayer::onDelayTimer));
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopSuperSpinWheelBkSound();
    Tools::fadeRecursively(this, kFadeOut, 0.f);
    runAction(Sequence::create(DelayTime::create(kFadeOut), TZFuncHelper::create([this] { closeLayer(); }), nullptr));
}

void SuperSpinLayer::closeLayer() {
    if (m_bHandedOver) return;
    // Set before the layer is removed, because removal runs onExit, which would otherwise settle
    // the spin a second time.
    m_bHandedOver = true;
    const int value = m_pOuterWheel ? m_pOuterWheel->getResult() : 0;
    const int multiplier = m_pInnerWheel ? m_pInnerWheel->getResult() : 0;
    // The lobby removes this popup while it takes the results.
    retain();
    if (LobbyScreen* lobby = LobbyScreen::current()) {
        lobby->removeSuperSpinLayer(this, value, multiplier);
    } else {
        // No lobby to open the collect popup: what the rest owes is paid here, as the lobby's popup would.
        if (m_sPrizeId.empty()) m_sPrizeId = oweSpin(value, multiplier);
        settleWithoutLobby();
        SmartLogger::log("SuperSpinLayer::closeLayer - no lobby: %d x %d paid %.0f", multiplier, value,
                         m_dPaidWithoutLobby);
        removeFromParentAndCleanup(true);
    }
    release();
}

// The amount is read before paying and kept only if pay succeeds, so m_dPaidWithoutLobby stays
// unchanged when nothing was paid. The promotions display and the flag are restored either way.
void SuperSpinLayer::settleWithoutLobby() {
    const double prize = OwedPrizes::owedCredit(m_sPrizeId).coins;
    if (!m_sPrizeId.empty() && OwedPrizes::pay(m_sPrizeId, "SuperSpinLayer super spin without the lobby"))
        m_dPaidWithoutLobby = prize;
    PromotionsHook::get().enableDisplay();
    g_fSuperSpinDisp = false;
}

void SuperSpinLayer::onExit() {
    // Gone with its screen before the hand-over (the player left the lobby from a popup that came over it):
    // a rest's prize is paid now instead of at the next launch, and the next lobby's popups need not wait.
    // Before the rest nothing is owed and the super spin stays for the next collect.
    if (!m_bHandedOver) {
        m_bHandedOver = true;
        settleWithoutLobby();
        SmartLogger::log("SuperSpinLayer::onExit - left before the hand-over: paid %.0f", m_dPaidWithoutLobby);
    }
    ModalLayer::onExit();
}

// The pointers are cleared after the resources are given back, so nothing here can use a removed
// picture afterwards.
void SuperSpinLayer::removeSceneCache() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    resources->removeSprite(m_pBackground);
    resources->removeSprite(m_pWheelTop1);
    resources->removeSprite(m_pWheelTop2);
    resources->removeMenuItem(m_pSpinItem);
    m_pBackground = m_pWheelTop1 = m_pWheelTop2 = nullptr;
    m_pSpinItem = nullptr;
}
