/*
 * Puts the popup together from pictures chosen by the current theme, animates it in and reports
 * its closing. init() builds everything through initLoad() with the count at scale 0, setLabel()
 * or addFreeSpins() fills in the number, and show() plays the entrance from the resting places
 * initLoad() chose. A touch, the start button and outside callers all end in close(), which
 * m_bClosed lets through a single time. close() does not remove the layer itself; it calls the
 * responder or asks the parent stage.
 */
#include "stage/FreeSpinWonLayer.h"

#include <algorithm>
#include <climits>
#include <new>
#include <string>

#include "actions/ActionEase.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "tools/Tools.h"

using namespace qx;

// The answer selects the layout in initLoad() as well as the picture files, so a theme added here
// also moves its label and button.
bool FreeSpinWonLayer::hasOwnArt(const std::string& theme) {
    return theme == "elemental" || theme == "mushroom_story" || theme == "tiger_blizzard_2";
}

// Both pictures() and initLoad() take their names from here, which keeps the files decoded ahead
// the same as the files opened.
void FreeSpinWonLayer::pictureNames(const std::string& theme, std::string& background, std::string& normal,
                                    std::string& pressed) {
    if (hasOwnArt(theme)) {
        background = Tools::imageNameByStageWithStage("bg_free_spins_won", theme);
        normal = Tools::imageNameByStageWithStage("free_spins_won_bt_start_static", theme);
        pressed = Tools::imageNameByStageWithStage("free_spins_won_bt_start_pressed", theme);
    } else {
        background = Tools::imageNameForUniAssetSizeName("Others/FreeSpinScreen/Bg_FreeSpin");
        normal = Tools::imageNameForUniAssetSizeName("Others/FreeSpinScreen/bt_start_static");
        pressed = Tools::imageNameForUniAssetSizeName("Others/FreeSpinScreen/bt_start_pressed");
    }
}

std::vector<std::string> FreeSpinWonLayer::pictures() {
    std::string background, normal, pressed;
    pictureNames(g_sCurrentTheme, background, normal, pressed);
    std::vector<std::string> pictures = {background, normal, pressed};
    BMFontConfiguration::addPagePicturesOf(pictures, Tools::fontNameForName("LobbyFontBig"));
    return pictures;
}

void FreeSpinWonLayer::preloadPictures() {
    TextureCache::getInstance()->preloadImages(pictures());
}

FreeSpinWonLayer* FreeSpinWonLayer::create() {
    auto* layer = new (std::nothrow) FreeSpinWonLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool FreeSpinWonLayer::init() {
    SmartLogger::log("%s:%d FreeSpinWonLayer::init", __FILE__, __LINE__);
    if (!ModalLayer::init()) return false;
    // Its own handler is asked ahead of its blocker: any touch on the popup closes it.
    setPriority(kTouchPriority - 1);
    m_bClosed = false;
    m_pResponderTarget = nullptr;
    m_pfnResponderSelector = nullptr;
    m_nFreeSpins = 0;
    initLoad();
    return true;
}

void FreeSpinWonLayer::initLoad() {
    if (LayerColor* shade = Tools::initOpaqueBGEffectModalLayer(this, 0.7f, 145.f)) shade->setPositionX(0.f);
    const Size window = Director::getInstance()->getWinSize();
    const std::string theme = g_sCurrentTheme;
    const bool ownArt = hasOwnArt(theme);
    std::string background, normal, pressed;
    pictureNames(theme, background, normal, pressed);
    m_pBackground = Sprite::create(background);
    // The label and the button are placed relative to this point. In a 480 by 320 window the
    // shared art is centred at (240, 176), which puts its button at y 0.315 * 176 = 55.44; a theme
    // with its own art is centred at (240, 144).
    Vec2 centre(window.width * 0.5f, window.height * (ownArt ? 0.45f : 0.55f));
    if (m_pBackground) {
        m_pBackground->setPosition(centre);
        addChild(m_pBackground, 1);
    }
    // The text stands in until setLabel() is called, and gives the label a height to lay out with.
    // Scale 0 hides it until show(); the content size read below is not affected by the scale.
    m_pCountLabel = LabelBMFont::create("11", Tools::fontNameForName("LobbyFontBig"));
    if (m_pCountLabel) {
        m_pCountLabel->setColor(Color3B(255, 255, 255));
        m_pCountLabel->setScale(0.f);
        const float height = m_pCountLabel->getContentSize().height;
        if (ownArt) {
            const float above = theme == "elemental" ? 2.85f : 3.25f;
            m_pCountLabel->setPosition(Vec2(centre.x, centre.y + above * height));
        } else {
            m_pCountLabel->setPosition(Vec2(0.99f * centre.x, centre.y));
        }
        addChild(m_pCountLabel, 2);
    }
    MenuItemImage* start =
        MenuItemImage::create(normal, pressed, pressed, this, menu_selector(FreeSpinWonLayer::onClose));
    m_pStartButton = start;
    if (start) {
        if (ownArt) {
            const bool elemental = theme == "elemental";
            start->setPosition(Vec2((elemental ? 0.99f : 1.f) * centre.x, (elemental ? 0.15f : 0.2f) * centre.y));
        } else {
            start->setPosition(Vec2(centre.x, 0.315f * centre.y));
            start->setScale(1.1f);
        }
        m_pMenu = Menu::create(start, nullptr);
        if (m_pMenu) {
            m_pMenu->setPosition(Vec2(0.f, 0.f));
            // Lower values are asked first, so the button gets its touch before the layer's own
            // handler, which would close the popup at once.
            m_pMenu->setHandlerPriority(INT_MIN);
            addChild(m_pMenu, 15);
        }
    }
}

// The count is kept even when the label could not be made, so addFreeSpins() still adds to the
// right number.
void FreeSpinWonLayer::setLabel(int count) {
    m_nFreeSpins = count;
    if (m_pCountLabel) m_pCountLabel->setString(std::to_string(count));
}

void FreeSpinWonLayer::addFreeSpins(int delta) {
    setLabel(std::max(0, m_nFreeSpins + delta));
}

// The button is dropped by three of its heights and later raised by the same distance, so it comes
// to rest where initLoad() put it: 50 points high, it goes down 150 and back up 150. The label
// grows from 0.15 s to 0.55 s, the moment the button starts to rise.
void FreeSpinWonLayer::show() {
    if (m_pStartButton) {
        Tools::fadeRecursivelyFrom(m_pStartButton, 0.35f, 0.f, 0.79f);
        const float height = m_pStartButton->getContentSize().height;
        m_pStartButton->setPositionY(m_pStartButton->getPositionY() - 3.f * height);
    }
    if (m_pBackground) {
        Tools::scaleRecursivelyFrom(m_pBackground, 0.7f, 0.f, 0.f);
        Tools::fadeRecursivelyFrom(m_pBackground, 0.7f, 0.f, 0.f);
    }
    if (m_pCountLabel) {
        FiniteTimeAction* grow = EaseBackOut::create(ScaleTo::create(0.4f, 1.2f));
        m_pCountLabel->runAction(Sequence::create(DelayTime::create(0.15f), grow, nullptr));
    }
    if (m_pStartButton) {
        const float height = m_pStartButton->getContentSize().height;
        FiniteTimeAction* rise = EaseBackOut::create(MoveBy::create(0.55f, Vec2(0.f, 3.f * height)));
        m_pStartButton->runAction(Sequence::create(DelayTime::create(0.55f), rise, nullptr));
    }
}

void FreeSpinWonLayer::onClose(Ref*) {
    close();
}

// The flag is set before anyone is told, so a further touch or a call back into close() does
// nothing. The return follows the callback directly because the responder may have removed the
// layer by then.
void FreeSpinWonLayer::close() {
    if (m_bClosed) return;
    m_bClosed = true;
    if (m_pResponderTarget && m_pfnResponderSelector) {
        (m_pResponderTarget->*m_pfnResponderSelector)();
        return;
    }
    if (BaseStage* stage = dynamic_cast<BaseStage*>(getParent())) {
        stage->removeFreeSpinWonLayer();
    } else {
        SmartLogger::log("FreeSpinWonLayer::close - not on a machine");
    }
}

bool FreeSpinWonLayer::ccTouchBegan(Touch*, Event*) {
    close();
    return true;
}

// The target is not retained, so it must stay alive until the popup has closed. A later
// registration replaces the earlier one, and a null target or selector leaves the closing to the
// parent stage.
void FreeSpinWonLayer::registerResponder(Ref* target, SEL_CallFunc selector) {
    m_pResponderTarget = target;
    m_pfnResponderSelector = selector;
}
