/*
 * Builds the announcement prompt of a timed event in one of two forms, chosen by whether the event
 * yields a popup picture, and reports its closing and its destruction to the shared manager. The
 * picture form closes through its button, which is wired straight to the manager, while the local
 * form, or a picture whose button could not be made, closes through onTapToClose. A missing strip,
 * label or icon is left out and the rest is still built, so each form keeps a way to close.
 */
#include "tools/SpecialTimedEventPromptLayer.h"

#include <new>
#include <string>

#include "base/Director.h"
#include "data/SmartLogger.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "sprites/Sprite.h"
#include "tools/SpecialTimedEvent.h"
#include "tools/SpecialTimedEventManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

const char* const kButtonStatic = "Others/SpecialEvents/qx_events_great_btn_static";
const char* const kButtonPressed = "Others/SpecialEvents/qx_events_great_btn_pressed";
const char* const kTimerStrip = "Others/SpecialEvents/qx_events_timer_strip";
const char* const kTimerFont = "qx_events_timer_font";

}  // namespace

// Has to name what buildPicturePrompt loads by itself: a picture added there but not here is not
// among those decoded ahead. The font contributes the pictures of its pages, appended to the same
// list.
std::vector<std::string> SpecialTimedEventPromptLayer::pictures() {
    std::vector<std::string> names;
    for (const char* name : {kButtonStatic, kButtonPressed, kTimerStrip})
        names.push_back(Tools::imageNameForUniAssetSizeName(name));
    BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameNameForUniAssetSizeName(kTimerFont));
    return names;
}

SpecialTimedEventPromptLayer* SpecialTimedEventPromptLayer::create(SpecialTimedEvent* event, Node* listener) {
    auto* prompt = new (std::nothrow) SpecialTimedEventPromptLayer();
    if (prompt && prompt->initWithEvent(event, listener)) {
        prompt->autorelease();
        return prompt;
    }
    // The destructor runs for a refused prompt too, so the manager also hears of prompts that
    // create never returned.
    delete prompt;
    return nullptr;
}

SpecialTimedEventPromptLayer::~SpecialTimedEventPromptLayer() {
    SpecialTimedEventManager::sharedManager()->onPromptLayerGone(this);
}

bool SpecialTimedEventPromptLayer::initWithEvent(SpecialTimedEvent* event, Node* listener) {
    // A null event is refused before the base class is set up; a null listener is accepted and
    // changes only how the prompt is taken away.
    if (!event || !ModalLayer::init()) return false;
    _listener = listener;
    if (Sprite* picture = event->getInfoPopupCopyAsASprite()) {
        buildPicturePrompt(picture, event);
    } else {
        buildLocalPrompt(event);
    }
    return true;
}

void SpecialTimedEventPromptLayer::buildPicturePrompt(Node* picture, SpecialTimedEvent* event) {
    const Size layer = getContentSize();
    // The parent stands at the side margin, so the margin is taken off again: with a layer 1000
    // wide and a margin of 40, x is 460, which shows at 500.
    picture->setPosition(Vec2(layer.width * 0.5f - Tools::getLeftMargin(), layer.height * 0.5f));
    addChild(picture, 1);
    _picture = picture;
    Tools::initOpaqueBGEffect(this, 0.3f, 180.f, true);
    const Size size = picture->getContentSize();

    MenuItemImage* button = MenuItemImage::create(
        Tools::imageNameForUniAssetSizeName(kButtonStatic), Tools::imageNameForUniAssetSizeName(kButtonPressed),
        SpecialTimedEventManager::sharedManager(), menu_selector(SpecialTimedEventManager::onEventPromptClose));
    if (button) {
        button->setPosition(Vec2(0.5f * size.width, 0.1f * size.height));
    } else {
        SmartLogger::log("SpecialTimedEventPromptLayer - no button picture: a tap anywhere closes the prompt");
        closeOnAnyTap();
    }
    // Counted in the picture's own coordinates and shared by strip and time. On a picture of 400
    // by 300 it starts at (400, 60); a strip 100 wide moves it to x 350, so the strip ends at the
    // picture's right edge.
    Vec2 stripAt(size.width, 0.2f * size.height);
    if (Sprite* strip = Sprite::create(Tools::imageNameForUniAssetSizeName(kTimerStrip))) {
        stripAt.x -= 0.5f * strip->getContentSize().width;
        strip->setPosition(stripAt);
        picture->addChild(strip);
    } else {
        SmartLogger::log("SpecialTimedEventPromptLayer - no timer strip picture");
    }
    const std::string left = Tools::parseHourlyTimeAsFloatToString(static_cast<float>(event->getRemainingDuration()));
    if (LabelBMFont* time = LabelBMFont::create(left, Tools::fontNameNameForUniAssetSizeName(kTimerFont))) {
        time->setPosition(stripAt);
        // One z above the strip, so the digits are not covered; the tag lets the label be found
        // again on the picture.
        picture->addChild(time, 1, SpecialTimedEventManager::kPromptTimeLabelTag);
    } else {
        SmartLogger::log("SpecialTimedEventPromptLayer - the timer font cannot be read");
    }
    if (button) {
        if (Menu* menu = Menu::create(button, nullptr)) {
            // The button's position was worked out from the picture's corner, so the menu must sit
            // exactly there.
            menu->setPosition(Vec2::ZERO);
            menu->setTouchPriority(kMenuTouchPriority);
            picture->addChild(menu, 2);
        }
    }
}

void SpecialTimedEventPromptLayer::buildLocalPrompt(SpecialTimedEvent* event) {
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(win.width * 0.5f - Tools::getLeftMargin(), win.height * 0.5f);
    if (Sprite* icon = event->getIconCopyAsASprite()) {
        icon->setPosition(Vec2(centre.x, centre.y + 60.f));
        addChild(icon, 1);
    }
    const std::string font = Tools::fontNameNameForUniAssetSizeName(kTimerFont);
    if (LabelBMFont* name = LabelBMFont::create(event->getEventName(), font)) {
        name->setPosition(centre);
        addChild(name, 1);
    }
    const std::string left = Tools::parseHourlyTimeAsFloatToString(static_cast<float>(event->getRemainingDuration()));
    if (LabelBMFont* time = LabelBMFont::create(left, font)) {
        time->setPosition(Vec2(centre.x, centre.y - 50.f));
        addChild(time, 1);
    }
    // This form has no button, so the tap is its only way to close by hand.
    closeOnAnyTap();
}

void SpecialTimedEventPromptLayer::onTapToClose(Ref* sender) {
    (void)sender;
    if (_closed) return;
    // Set before the manager is told, so a call coming back in during the closing ends at the
    // check above.
    _closed = true;
    SmartLogger::log("SpecialTimedEventPromptLayer::onTapToClose");
    if (!_listener) {
        SpecialTimedEventManager::sharedManager()->onEventPromptClose();
        // Comes last because leaving the parent may free the prompt; no member may be touched
        // after it.
        removeFromParentAndCleanup(true);
        return;
    }
    // Hidden, it takes no more touches; the listener takes it away.
    setVisible(false);
    SpecialTimedEventManager::sharedManager()->onEventPromptClose();
}
