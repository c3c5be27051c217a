/*
 * Runs the three-wheel bonus game from the spin button to handing back the score. One counter,
 * m_nStopCount, drives it: spin sets it to 1 and schedules onTick, and each stop press raises it
 * by one, up to 4. Every frame onTick turns the wheels not yet at rest, slows those the counter
 * has reached and adds up the values of those that have stopped. Once all three rest, onTick
 * unschedules itself, records the score as owed and starts the delay after which onDelayTimer
 * closes the game.
 */
#include "bonus/common/BonusWheelLayer.h"

#include <cstdio>
#include <new>

#include "base/Director.h"
#include "bonus/common/BonusArt.h"
#include "bonus/common/BonusWheel.h"
#include "data/ResourceManager.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "labels/LabelTTF.h"
#include "menus/Menu.h"
#include "sprites/Sprite.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kButtonSound = "Sound/AllSound/button_press.mp3";
constexpr const char* kBackground = "Others/BonusWheel/BonusWheelback";
constexpr const char* kWheelTop = "Others/BonusWheel/wheeltop";
constexpr const char* kStopDisabled = "Others/BonusWheel/stop_disable";
constexpr const char* kStopNormal = "Others/BonusWheel/btn_stop_nor";
constexpr const char* kStopPressed = "Others/BonusWheel/btn_stop_sel";
constexpr const char* kSpinNormal = "Others/BonusWheel/btn_spin_nor";
constexpr const char* kSpinPressed = "Others/BonusWheel/btn_spin_sel";
constexpr const char* kStopSound = "Sound/bonuswheelstop.mp3";

// A picture of the screen; an empty sprite, logged, when the package lacks it, so the game still plays.
Sprite* picture(const std::string& path) {
    return BonusArt::spriteOrEmpty(path, "BonusWheelLayer::initLoad");
}

// Without its pictures the button is still there to press.
MenuItem* button(const char* normal, const char* pressed, Ref* target, SEL_MenuHandler selector, const Size& size) {
    return PictureButton::create(Tools::imageNameForName(normal), Tools::imageNameForName(pressed), target, selector,
                                 size, "BonusWheelLayer::initLoad");
}

}  // namespace

// Has to list the same pictures that initLoad and the wheels load, so a picture added there
// belongs here too. The background goes through the Jpg name helper, as it does in initLoad.
// layoutFor gives no null for 1 to 3.
std::vector<std::string> BonusWheelLayer::pictures() {
    std::vector<std::string> names = {Tools::imageNameForNameJpg(kBackground)};
    for (int round = 1; round <= 3; ++round)
        names.push_back(Tools::imageNameForName(BonusWheel::layoutFor(round)->image));
    for (const char* name : {kWheelTop, kStopDisabled, kStopNormal, kStopPressed, kSpinNormal, kSpinPressed})
        names.push_back(Tools::imageNameForName(name));
    return names;
}

BonusWheelLayer* BonusWheelLayer::create() {
    return createWith(new (std::nothrow) BonusWheelLayer());
}

bool BonusWheelLayer::init() {
    SmartLogger::log("BonusWheelLayer init");
    if (!Bonus::init()) return false;
    // The wheels are the game's own play, not the shared tap-to-collect.
    m_bSharedPlay = false;
    initLoad();
    return true;
}

void BonusWheelLayer::initLoad() {
    const Size window = Director::getInstance()->getWinSize();
    const Vec2 centre(window.width / 2, window.height / 2);

    m_pBackground = picture(Tools::imageNameForNameJpg(kBackground));
    m_pBackground->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_pBackground->setPosition(Tools::getCenterOfScreen());
    addChild(m_pBackground);

    // Children with the same z order draw in the order they are added, so the wheels cover the
    // background and the wheel top covers the wheels.
    addWheel(m_pWheel1, 1);
    addWheel(m_pWheel2, 2);
    addWheel(m_pWheel3, 3);

    m_pWheelTop = picture(Tools::imageNameForName(kWheelTop));
    m_pWheelTop->setPosition(Tools::getCenterOfScreen());
    addChild(m_pWheelTop);
    // This picture stays in place under the two buttons for the whole game and shows through when
    // updateButtonsState hides both of them.
    m_pStopDisabled = picture(Tools::imageNameForName(kStopDisabled));
    m_pStopDisabled->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_pStopDisabled->setPosition(centre);
    addChild(m_pStopDisabled);

    const Size buttonSize(0.15f * window.height, 0.15f * window.height);
    m_pStopItem = button(kStopNormal, kStopPressed, this, menu_selector(BonusWheelLayer::stop), buttonSize);
    m_pSpinItem = button(kSpinNormal, kSpinPressed, this, menu_selector(BonusWheelLayer::spin), buttonSize);
    if (m_pStopItem && m_pSpinItem) {
        // Both buttons sit on the same spot; they don't clash because updateButtonsState leaves at
        // most one visible and enabled.
        m_pStopItem->setPosition(centre);
        m_pStopItem->setTag(kStopButtonTag);
        m_pSpinItem->setPosition(centre);
        m_pSpinItem->setTag(kSpinButtonTag);
        Menu* menu = Menu::create(m_pStopItem, m_pSpinItem, nullptr);
        menu->setPosition(Vec2::ZERO);
        menu->setTouchPriority(kTouchPriority);
        addChild(menu, 1);
    }

    m_pScoreLabel = LabelTTF::create("", "Arial", 18 * g_rScale);
    m_pScoreLabel->setPosition(
        Vec2(Tools::getLeftMargin() + m_pBackground->getContentSize().width * 0.72f * 0.682f, 17 * g_rY));
    addChild(m_pScoreLabel, 1);

    // Comes last because it sets the state of the buttons and the text of the label made above.
    startGame();
}

// The pointer is taken by reference so that the layer's own member is filled in. create gives a
// wheel with no picture or layout; initWithRoundNum supplies both, along with the random start
// angle.
void BonusWheelLayer::addWheel(BonusWheel*& wheel, int roundNum) {
    const Size window = Director::getInstance()->getWinSize();
    wheel = BonusWheel::create();
    wheel->initWithRoundNum(roundNum);
    wheel->setPosition(Vec2(window.width / 2, window.height / 2));
    addChild(wheel);
}

BonusWheel* BonusWheelLayer::getWheel(int roundNum) const {
    switch (roundNum) {
        case 1:
            return m_pWheel1;
        case 2:
            return m_pWheel2;
        case 3:
            return m_pWheel3;
        default:
            return nullptr;
    }
}

void BonusWheelLayer::startGame() {
    m_nStopCount = 0;
    updateButtonsState();
    m_nScore = 0;
    if (m_pScoreLabel) m_pScoreLabel->setString("0");
}

// Derives the buttons from the stop count alone, so it must be called after each change to it. At
// 0 the spin button shows; at 1, 2 and 3 the stop button shows, as one, two or three wheels after
// the first press order still await their stop; at 4 every wheel has had its press and neither
// shows.
void BonusWheelLayer::updateButtonsState() {
    for (MenuItem* item : {m_pSpinItem, m_pStopItem}) {
        if (!item) continue;
        item->setEnabled(false);
        item->setVisible(false);
    }
    MenuItem* shown = nullptr;
    if (m_nStopCount == 0) {
        shown = m_pSpinItem;
    } else if (m_nStopCount <= 3) {
        shown = m_pStopItem;
    }
    if (shown) {
        shown->setEnabled(true);
        shown->setVisible(true);
    }
}

void BonusWheelLayer::updateScore() {
    if (!m_pScoreLabel) return;
    // Sixteen bytes hold the longest 32-bit number, 11 characters with its sign, and the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_nScore);
    m_pScoreLabel->setString(text);
}

void BonusWheelLayer::spin(Ref*) {
    // Only the first press counts, so the wheels are started and onTick is scheduled a single
    // time.
    if (m_nStopCount != 0) return;
    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->playBonusWheelBkSound();
        sound->playEffect(kButtonSound);
    }
    m_nStopCount = 1;
    updateButtonsState();
    schedule(schedule_selector(BonusWheelLayer::onTick));
}

void BonusWheelLayer::stop(Ref*) {
    // Before the spin there is nothing to stop, and after the third press the count is 4 and no
    // wheel is left to slow.
    if (m_nStopCount < 1 || m_nStopCount > 3) return;
    ++m_nStopCount;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(kStopSound);
    updateButtonsState();
}

void BonusWheelLayer::onTick(float dt) {
    BonusWheel* wheels[] = {m_pWheel1, m_pWheel2, m_pWheel3};
    for (int i = 0; i < 3; ++i) {
        BonusWheel* wheel = wheels[i];
        // A wheel at rest must not be turned again: its speed is already back at the start value,
        // so another call would wipe its result and send it spinning.
        if (wheel->isAtRest()) continue;
        // Wheel i + 1 slows once stopCount has passed i + 1: one STOP press per wheel, in order.
        wheel->rotateWithDeceleration(m_nStopCount >= i + 2, dt);
    }
    // The score is rebuilt from the wheels at rest, so it always equals the values they show.
    int score = 0;
    // Until the first wheel stops, the label keeps the 0 from startGame. With wheel 1 resting on
    // 20 the score is 20; wheel 2 on 70 makes it 90, and wheel 3 on 400 makes it 490.
    bool shown = false;
    for (BonusWheel* wheel : wheels) {
        if (!wheel->isAtRest()) continue;
        score += wheel->getResult();
        shown = true;
    }
    if (shown) {
        m_nScore = score;
        updateScore();
    }
    // The wheels come to rest in their order; the game ends only with all three at rest.
    if (!(m_pWheel1->isAtRest() && m_pWheel2->isAtRest() && m_pWheel3->isAtRest())) return;
    for (MenuItem* item : {m_pSpinItem, m_pStopItem}) {
        if (!item) continue;
        item->setEnabled(false);
        item->setVisible(false);
    }
    // Without this the next frame would find all three wheels at rest again and repeat the ending.
    unschedule(schedule_selector(BonusWheelLayer::onTick));
    // The third wheel at rest makes the score final: owed from here, before the delay to the close.
    oweScore(m_nScore);
    schedule(schedule_selector(BonusWheelLayer::onDelayTimer), kEndDelay);
}

void BonusWheelLayer::onDelayTimer(float) {
    // schedule with an interval keeps firing, so removing the timer first makes this a single
    // call.
    unschedule(schedule_selector(BonusWheelLayer::onDelayTimer));
    if (m_bEnded) return;
    // Set before onClose, so that a call arriving during or after the close finds the game ended
    // and can't hand in the score twice.
    m_bEnded = true;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopBonusWheelBkSound();
    // The responder removes (and may free) this screen while it takes the score.
    RefPtr<BonusWheelLayer> keep(this);
    onClose(m_nScore);
}

void BonusWheelLayer::removeSceneCache() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    resources->removeSprite(m_pBackground);
    resources->removeSprite(m_pWheelTop);
    resources->removeSprite(m_pStopDisabled);
    resources->removeMenuItem(m_pSpinItem);
    resources->removeMenuItem(m_pStopItem);
    // The members are cleared once their sprites have been handed over for removal, so that
    // nothing reaches those sprites through them afterwards.
    m_pBackground = nullptr;
    m_pWheelTop = nullptr;
    m_pStopDisabled = nullptr;
}

void BonusWheelLayer::onExit() {
    SmartLogger::log("BonusWheelLayer::onExit");
    Bonus::onExit();
}
