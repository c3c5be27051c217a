/*
 * Keeps the spin speed and the auto-spin flag that the parent stage works with, and draws a small
 * sliding menu around them. Presses and the auto-spin notification change the state first; the
 * pictures, the stage's spin highlight and the saved speed are then brought in line with it. The
 * stage is looked up through getParent() at each use, so auto-spin presses do nothing until the
 * layer is a child of a BaseStage. Menu items may be null after init, and the code that uses them
 * allows for it.
 */
#include "stage/SpinOptionsLayer.h"

#include <cmath>
#include <new>

#include "actions/ActionEase.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "tools/AnalyticX.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// These names go through Tools::imageNameForName before loading. The closed slider shows the left
// arrow because opening moves the layer to a smaller x.
const char* const kArrowClosed = "Others/SlidingMenu/left arrow";
const char* const kArrowOpen = "Others/SlidingMenu/right arrow";
const char* const kAutoSpinOff = "Others/SlidingMenu/auto spin button-1";
const char* const kAutoSpinOffSelected = "Others/SlidingMenu/auto spin button-2";
const char* const kAutoSpinOn = "Others/SlidingMenu/auto spin button-3";
const char* const kQuickSpin = "Others/SlidingMenu/quick spin button-1";
const char* const kQuickSpinSelected = "Others/SlidingMenu/quick spin button-2";

Sprite* spriteFor(const char* name) {
    return Sprite::create(Tools::imageNameForName(name));
}

// The sliding menu is art only: a missing picture leaves its button out, never the speed and auto-spin
// state the spin code reads.
MenuItemImage* itemFor(const char* normal, const char* selected, Ref* target, SEL_MenuHandler handler) {
    MenuItemImage* item =
        MenuItemImage::create(Tools::imageNameForName(normal), Tools::imageNameForName(selected), target, handler);
    if (!item) SmartLogger::log("SpinOptionsLayer::init - no image %s", normal);
    return item;
}

// Swaps the two pictures independently: one that fails to load leaves the item's current picture
// in place. Passing the same name twice still makes two sprites, one for each state of the item.
void setImages(MenuItemImage* item, const char* normal, const char* selected) {
    if (!item) return;
    if (Sprite* image = spriteFor(normal)) item->setNormalImage(image);
    if (Sprite* image = spriteFor(selected)) item->setSelectedImage(image);
}

}  // namespace

std::vector<std::string> SpinOptionsLayer::statePictures() {
    std::vector<std::string> names;
    // The quick-spin pair is left out because no code here swaps that button's pictures after
    // init.
    for (const char* name : {kArrowClosed, kArrowOpen, kAutoSpinOff, kAutoSpinOffSelected, kAutoSpinOn}) {
        names.push_back(Tools::imageNameForName(name));
    }
    return names;
}

SpinOptionsLayer* SpinOptionsLayer::create() {
    return createWith(new (std::nothrow) SpinOptionsLayer());
}

bool SpinOptionsLayer::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);

    m_pBox = spriteFor("Others/SlidingMenu/box2");
    if (m_pBox) {
        addChild(m_pBox, 0);
    } else {
        SmartLogger::log("SpinOptionsLayer::init - no image Others/SlidingMenu/box2");
    }
    // Without the box picture the size is zero: the buttons all sit at the menu's origin and the
    // open and closed positions coincide, so the slider still toggles but does not travel.
    const Size box = m_pBox ? m_pBox->getContentSize() : Size();

    m_pArrowItem = itemFor(kArrowClosed, kArrowClosed, this, menu_selector(SpinOptionsLayer::onToggleActive));
    m_pAutoSpinItem = itemFor(kAutoSpinOff, kAutoSpinOffSelected, this, menu_selector(SpinOptionsLayer::onAutoSpin));
    m_pQuickSpinItem = itemFor(kQuickSpin, kQuickSpinSelected, this, menu_selector(SpinOptionsLayer::onQuickSpin));
    // The pictures of the other states come at a press in the middle of play (the auto-spin hold, the
    // slider opening): decoded off the game thread now, not in that frame.
    TextureCache::getInstance()->preloadImages(
        {Tools::imageNameForName(kAutoSpinOn), Tools::imageNameForName(kArrowOpen)});
    // A pictureless item as large as the box, at z-order 0 under the buttons at 1. Its handler is
    // empty, so a press that reaches it changes nothing.
    MenuItem* background = MenuItem::create(this, menu_selector(SpinOptionsLayer::onBackground));

    m_pMenu = Menu::create();
    if (m_pMenu) {
        if (background) {
            background->setContentSize(box);
            m_pMenu->addChild(background, 0);
        }
        if (m_pArrowItem) {
            m_pArrowItem->setPosition(Vec2(-0.4f * box.width, 0.f));
            m_pMenu->addChild(m_pArrowItem, 1);
        }
        if (m_pAutoSpinItem) {
            m_pAutoSpinItem->setPosition(Vec2(-0.1f * box.width, 0.f));
            m_pMenu->addChild(m_pAutoSpinItem, 1);
        }
        if (m_pQuickSpinItem) {
            m_pQuickSpinItem->setPosition(Vec2(0.2f * box.width, 0.f));
            m_pMenu->addChild(m_pQuickSpinItem, 1);
        }
        m_pMenu->setPosition(Vec2(0.f, 0.f));
        addChild(m_pMenu, 1);
    }

    const Size window = Director::getInstance()->getWinSize();
    // With a window 960 wide, no margin and a box 200 wide, the closed x is 960 - 80 = 880 and the
    // open x is 880 - 120 = 760. Both ends are stored once here, so moving the layer by other
    // means does not shift them.
    setPosition(Vec2(window.width - Tools::getLeftMargin() - 0.4f * box.width, 150.f));
    m_ptSliderClosed = getPosition();
    m_ptSliderOpen = Vec2(m_ptSliderClosed.x - 0.6f * box.width, m_ptSliderClosed.y);
    m_bSliderOpen = false;
    m_bAutoSpin = false;
    m_nSpinSpeed = SPIN_SPEED_NORMAL;

    // The notification shares the menu button's handler, so both ways in get the same busy check,
    // report and picture change.
    NotificationCenter::getInstance()->addObserver(this, notification_selector(SpinOptionsLayer::onAutoSpin),
                                                   kAutoSpinPressedEvent);
    return true;
}

SpinOptionsLayer::~SpinOptionsLayer() {
    // Undoes the registration made in init, with the same target and event name, so that the event
    // is not delivered to a destroyed layer.
    NotificationCenter::getInstance()->removeObserver(this, kAutoSpinPressedEvent);
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    resources->removeSprite(m_pBox);
    resources->removeMenuItem(m_pArrowItem);
    resources->removeMenuItem(m_pAutoSpinItem);
    resources->removeMenuItem(m_pQuickSpinItem);
}

// ---- speed ------------------------------------------------------------------------------------------------

void SpinOptionsLayer::onQuickSpin(Ref*) {
    switch (m_nSpinSpeed) {
        case SPIN_SPEED_NORMAL:
        case SPIN_SPEED_TURBO:
            m_nSpinSpeed = SPIN_SPEED_QUICK;
            break;
        case SPIN_SPEED_QUICK:
            m_nSpinSpeed = SPIN_SPEED_NORMAL;
            break;
        // An unknown speed is left alone, yet the press is still reported and the value saved
        // below.
        default:
            break;
    }
    reportSpeedPress("QUICK_SPIN_PRESS", SPIN_SPEED_QUICK);
}

void SpinOptionsLayer::onTurboSpin(Ref*) {
    switch (m_nSpinSpeed) {
        case SPIN_SPEED_NORMAL:
        case SPIN_SPEED_QUICK:
            m_nSpinSpeed = SPIN_SPEED_TURBO;
            break;
        case SPIN_SPEED_TURBO:
            m_nSpinSpeed = SPIN_SPEED_NORMAL;
            break;
        default:
            break;
    }
    reportSpeedPress("TURBO_SPIN_PRESS", SPIN_SPEED_TURBO);
}

// Must run after the speed has changed: button_status tells whether the press left that button's
// own speed on. Quick pressed at turbo gives 1 == 1, true; pressed again the speed is 0, so false.
void SpinOptionsLayer::reportSpeedPress(const char* event, int ownSpeed) {
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(Bool::create(m_nSpinSpeed == ownSpeed), "button_status");
    AnalyticX::reportQXEvent(event, "NO_ODDS", "parameters", parameters);
    AppSettings::setSpinSpeedConfiguration(m_nSpinSpeed);
}

// ---- auto spin ----------------------------------------------------------------------------------------------

void SpinOptionsLayer::onAutoSpin(Ref*) {
    auto* stage = dynamic_cast<BaseStage*>(getParent());
    if (!stage || !stage->isContinueProcess()) return;
    AnalyticX::reportQXEvent("AUTO_SPIN_PRESS");
    // Flipped before the calls below, since the highlight and the pictures are both derived from
    // the flag. The stage comes last and so finds everything already in the new state.
    m_bAutoSpin = !m_bAutoSpin;
    updateSpinHighlight();
    showAutoSpinImages();
    stage->processAutoSpin();
}

// Unlike onAutoSpin this neither asks whether the stage is busy nor calls processAutoSpin, so the
// stage can use it at any moment to switch off. Calling it with auto spin already off is harmless:
// the off pictures are set again.
void SpinOptionsLayer::stopAutoSpin() {
    m_bAutoSpin = false;
    updateSpinHighlight();
    showAutoSpinImages();
    closeSlider();
}

// Compares the flag with what the emitter is really doing and acts only on a difference, so
// repeated calls do not restart the highlight. A missing emitter counts as inactive.
void SpinOptionsLayer::updateSpinHighlight() {
    auto* stage = dynamic_cast<BaseStage*>(getParent());
    if (!stage) return;
    ParticleSystemQuad* emitter = stage->getEmitter();
    const bool active = emitter && emitter->isActive();
    if (m_bAutoSpin && !active) {
        stage->highlightSpin();
    } else if (!m_bAutoSpin && active) {
        stage->stopHighlightSpin();
    }
}

void SpinOptionsLayer::showAutoSpinImages() {
    if (m_bAutoSpin) {
        setImages(m_pAutoSpinItem, kAutoSpinOn, kAutoSpinOn);
    } else {
        setImages(m_pAutoSpinItem, kAutoSpinOff, kAutoSpinOffSelected);
    }
}

// ---- sliding menu -------------------------------------------------------------------------------------------

void SpinOptionsLayer::onToggleActive(Ref*) {
    moveSlider();
}

void SpinOptionsLayer::closeSlider() {
    if (!m_bSliderOpen) return;
    moveSlider();
}

void SpinOptionsLayer::moveSlider() {
    // Ends a move still under way, so two moves never pull the layer at once. It stops every other
    // action run on this layer too.
    stopAllActions();
    // The distance is measured from the present position, not from the far end: 120 points take
    // 1.2 seconds, but a reversal after 60 of them takes 0.6.
    const Vec2 target = m_bSliderOpen ? m_ptSliderClosed : m_ptSliderOpen;
    // A hundred points a second, counted in whole points.
    const float duration = std::trunc(std::fabs(target.x - getPosition().x)) / 100.f;
    runAction(EaseInOut::create(MoveTo::create(duration, target), 2.f));
    // Flips as the move starts, so isSliderOpen() tells where the layer is heading and a press in
    // mid-move turns it back.
    m_bSliderOpen = !m_bSliderOpen;
    showArrowImages();
}

void SpinOptionsLayer::showArrowImages() {
    const char* arrow = m_bSliderOpen ? kArrowOpen : kArrowClosed;
    setImages(m_pArrowItem, arrow, arrow);
}

// Enabling does not reopen a slider that disabling closed. The loop reaches the background item as
// well as the buttons, and passes over children that are not menu items.
void SpinOptionsLayer::setBtnEnabled(bool enabled) {
    if (!enabled) closeSlider();
    if (!m_pMenu) return;
    for (Node* child : m_pMenu->getChildren()) {
        if (auto* item = dynamic_cast<MenuItem*>(child)) item->setEnabled(enabled);
    }
}
