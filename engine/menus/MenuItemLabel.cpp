/*
 * Wraps a label node as a menu item and keeps the label's colour in step with the item's state.
 * The item's own colour is the enabled colour; applyLabelColor picks between it and the disabled
 * colour, and every setter that changes one of its inputs calls it afterwards.
 */
#include "menus/MenuItemLabel.h"

#include "base/Log.h"
#include "nodes/RGBAProtocol.h"

namespace qx {

MenuItemLabel* MenuItemLabel::create(Node* label) {
    return create(label, nullptr, nullptr);
}

MenuItemLabel* MenuItemLabel::create(Node* label, Ref* target, SEL_MenuHandler selector) {
    auto* item = new (std::nothrow) MenuItemLabel();
    if (item && item->initWithLabel(label, target, selector)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

MenuItemLabel* MenuItemLabel::create(Node* label, const Callback& callback) {
    MenuItemLabel* item = create(label, nullptr, nullptr);
    if (item) item->setCallback(callback);
    return item;
}

bool MenuItemLabel::initWithLabel(Node* label, Ref* target, SEL_MenuHandler selector) {
    if (!label || !dynamic_cast<RGBAProtocol*>(label)) {
        log("MenuItemLabel::initWithLabel - the label is null or has no colour");
        return false;
    }
    if (!initWithTarget(target, selector)) return false;
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (label == _label) return;
    if (label && (!dynamic_cast<RGBAProtocol*>(label) || label->getParent())) {
        log("MenuItemLabel::setLabel - the label has no colour or already has a parent");
        return;
    }
    if (_label) removeChild(_label, true);
    _label = label;
    if (_label) {
        _label->setAnchorPoint(Vec2::ZERO);
        // The colour must be read before applyLabelColor() overwrites it. The qualified call
        // stores it without going through this class's override.
        addChild(_label);
        // The label's own colour is the item's enabled colour.
        MenuItem::setColor(dynamic_cast<RGBAProtocol*>(_label)->getColor());
        // On a disabled item the new label takes the disabled colour at once.
        applyLabelColor();
    }
    syncContentSize();
}

void MenuItemLabel::syncContentSize() {
    // With no label the item keeps its last size.
    if (_label) setContentSize(_label->getContentSize());
}

void MenuItemLabel::setDisabledColor(const Color3B& color) {
    _disabledColor = color;
    applyLabelColor();
}

void MenuItemLabel::applyLabelColor() {
    auto* rgba = dynamic_cast<RGBAProtocol*>(_label);
    if (rgba) rgba->setColor(_enabled ? getColor() : _disabledColor);
}

void MenuItemLabel::setEnabled(bool enabled) {
    // The flag has to change first, since applyLabelColor() reads it.
    MenuItem::setEnabled(enabled);
    applyLabelColor();
}

void MenuItemLabel::setColor(const Color3B& color) {
    // While disabled, the new colour is only stored; it shows once the item is enabled again.
    MenuItem::setColor(color);
    applyLabelColor();
}

void MenuItemLabel::setOpacity(GLubyte opacity) {
    MenuItem::setOpacity(opacity);
    if (auto* rgba = dynamic_cast<RGBAProtocol*>(_label)) rgba->setOpacity(opacity);
}

}  // namespace qx
