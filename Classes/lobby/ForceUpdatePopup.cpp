/*
 * Builds a blocking popup from a server record in one pass: darkening, background picture,
 * message, then an optional button. The message and the button's menu are children of the
 * background, so their positions are in its coordinates. The popup decides nothing about the tap
 * itself; it passes it to the handler given at creation.
 */
#include "lobby/ForceUpdatePopup.h"

#include <new>
#include <string>

#include "base/Director.h"
#include "data/Dictionary.h"
#include "data/ParseUtils.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr int kDarkeningZOrder = -10;
constexpr float kDarkeningDuration = 0.5f;
constexpr float kDarkeningOpacity = 230.f;
constexpr const char* kFont = "LobbyFont";

std::string popupImage(const char* name) {
    return Tools::imageNameForUniAssetSizeName(std::string(ForceUpdatePopup::kFolder) + name);
}

}  // namespace

ForceUpdatePopup* ForceUpdatePopup::createWithRecord(Dictionary* record, const ButtonHandler& onButton) {
    auto* popup = new (std::nothrow) ForceUpdatePopup();
    if (popup && popup->initWithRecord(record, onButton)) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

bool ForceUpdatePopup::initWithRecord(Dictionary* record, const ButtonHandler& onButton) {
    if (!ModalLayer::init()) return false;
    setPriority(kBlockerPriority);
    Tools::initOpaqueBGEffect(this, kDarkeningDuration, kDarkeningOpacity, false);

    const Size win = Director::getInstance()->getWinSize();
    _background = Sprite::create(popupImage("killswitch_popup_bg"));
    if (!_background) {
        SmartLogger::log("ForceUpdatePopup::initWithRecord - no background picture");
        // Still a success: without the picture the popup has neither message nor button, but it
        // exists and keeps its blocking priority.
        return true;
    }
    _background->setPosition(Vec2(win.width * 0.5f - Tools::getLeftMargin(), win.height * 0.5f));
    // This is -9, below the default order 0, so children added without an order draw over the
    // background.
    addChild(_background, kDarkeningZOrder + 1);
    const Size box = _background->getContentSize();

    const std::string message = record ? ParseUtils::parseString(record, "message") : std::string();
    const std::string font = Tools::fontNameForName(kFont);
    // Requested before the labels are made, so decoding can start ahead of their first draw.
    _fontPages.decode(BMFontConfiguration::pagePicturesOf(font));
    _message = LabelBMFont::create(message, font, 0.f, TextHAlignment::CENTER);
    // The built-in text steps in when no label could be made from the record's message.
    if (!_message) _message = LabelBMFont::create(kFallbackMessage, font, 0.f, TextHAlignment::CENTER);
    if (_message) {
        _message->setAnchorPoint(Vec2(0.5f, 0.5f));
        _message->setPosition(Vec2(box.width * 0.5f, box.height * 0.55f));
        // Limits the text to 90% of the box's width and 70% of its height: in a 600 by 400 box,
        // 540 by 280.
        _message->setScale(
            Tools::getLabelScaleByContainerMaxWidth(box.width * 0.9f, box.height * 0.7f, _message, false));
        _background->addChild(_message);
    }

    const bool showButton = record && ParseUtils::parseBool(record, "should_display_btn");
    // The flag alone is not enough: without a string under "btn_text" the button is left out, so a
    // button with no caption text in the record never appears.
    const bool hasCaption = record && dynamic_cast<String*>(record->objectForKey("btn_text")) != nullptr;
    if (showButton && hasCaption) {
        // The lambda captures this copy, because onButton is a reference that may be gone by the
        // time of the tap.
        ButtonHandler handler = onButton;
        _button = MenuItemImage::create(popupImage("killswitch_popup_btn_ok_static"),
                                        popupImage("killswitch_popup_btn_ok_pressed"), [handler](Ref* sender) {
                                            if (handler) handler(sender);
                                        });
        if (_button) {
            _button->setPosition(Vec2(box.width * 0.5f, _button->getContentSize().height * 0.2f));
            LabelBMFont* caption = LabelBMFont::create(ParseUtils::parseString(record, "btn_text"), font);
            if (caption) {
                caption->setAnchorPoint(Vec2(0.5f, 0.5f));
                caption->setPosition(
                    Vec2(_button->getContentSize().width * 0.5f, _button->getContentSize().height * 0.5f));
                _button->addChild(caption);
            }
            Menu* menu = Menu::create(_button, nullptr);
            menu->setPosition(Vec2::ZERO);
            menu->setTouchPriority(kButtonPriority);
            _background->addChild(menu);
        }
    }
    return true;
}
