/*
 * Keeps up to three child nodes in slots and makes one of them visible to match the item's state.
 * The create overloads end in initWithNormalSprite, which fills the slots through the setters;
 * those leave the swap to replaceImage. State changes go to MenuItem first and then to
 * updateImagesVisibility, which works out the choice afresh from _enabled, _selected and the
 * slots. Colour and opacity are written to hidden images too, so an image already has them when it
 * is next shown.
 */
#include "menus/MenuItemSprite.h"

#include "base/Log.h"
#include "nodes/RGBAProtocol.h"

namespace qx {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    return create(normal, selected, disabled, nullptr, nullptr);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Ref* target, SEL_MenuHandler selector) {
    return create(normal, selected, nullptr, target, selector);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                       SEL_MenuHandler selector) {
    auto* item = new (std::nothrow) MenuItemSprite();
    if (item && item->initWithNormalSprite(normal, selected, disabled, target, selector)) {
        // The caller gets an autoreleased item and must retain it or add it to a parent to keep
        // it.
        item->autorelease();
        return item;
    }
    // Serves a failed allocation as well as a failed init, since delete on null does nothing.
    delete item;
    return nullptr;
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const Callback& callback) {
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    MenuItemSprite* item = create(normal, selected, disabled, nullptr, nullptr);
    if (item) item->setCallback(callback);
    return item;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target,
                                          SEL_MenuHandler selector) {
    if (!normal) {
        log("MenuItemSprite::initWithNormalSprite - the normal image is null");
        return false;
    }
    if (!initWithTarget(target, selector)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    if (!initWithNormalSprite(normal, selected, disabled, nullptr, nullptr)) return false;
    setCallback(callback);
    return true;
}

// The parent check comes before any change, so a refused image leaves the old one in its slot. It
// also refuses a node used in another slot: with create(a, a, b), a becomes the normal image, the
// second a is refused and _selectedImage stays null, so pressing still shows a.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (slot == image) return;
    if (image) {
        if (image->getParent()) {
            log("MenuItemSprite - an image already has a parent");
            return;
        }
        image->setAnchorPoint(Vec2::ZERO);
        addChild(image);
    }
    if (slot) removeChild(slot, true);
    slot = image;
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(_normalImage, image);
    // Read from the slot, not the argument, because replaceImage may have refused the image.
    // Clearing the slot keeps the previous size.
    if (_normalImage) setContentSize(_normalImage->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(_selectedImage, image);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(_disabledImage, image);
    updateImagesVisibility();
}

// Disabled beats pressed: with _enabled false and _selected true, the disabled image is shown, or
// the normal one if that slot is empty.
void MenuItemSprite::updateImagesVisibility() {
    Node* shown = _normalImage;
    if (!_enabled && _disabledImage) {
        shown = _disabledImage;
    } else if (_enabled && _selected && _selectedImage) {
        shown = _selectedImage;
    }
    for (Node* image : {_normalImage, _selectedImage, _disabledImage}) {
        if (image) image->setVisible(image == shown);
    }
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    for (Node* image : {_normalImage, _selectedImage, _disabledImage}) {
        // The cast gives null for an empty slot as well as for a node without colour support.
        auto* rgba = dynamic_cast<RGBAProtocol*>(image);
        if (!rgba) continue;
        rgba->setColor(color);
        // The image already holds the item's own colour, so it is combined with the colour from
        // the item's parent. Using the item's displayed colour here would apply the item's colour
        // twice.
        rgba->updateDisplayedColor(cascadedParentColor(this));
    }
}

void MenuItemSprite::setOpacity(GLubyte opacity) {
    MenuItem::setOpacity(opacity);
    for (Node* image : {_normalImage, _selectedImage, _disabledImage}) {
        auto* rgba = dynamic_cast<RGBAProtocol*>(image);
        if (!rgba) continue;
        rgba->setOpacity(opacity);
        rgba->updateDisplayedOpacity(cascadedParentOpacity(this));
    }
}

void MenuItemSprite::updateDisplayedColor(const Color3B& parentColor) {
    MenuItem::updateDisplayedColor(parentColor);
    for (Node* image : {_normalImage, _selectedImage, _disabledImage}) {
        if (auto* rgba = dynamic_cast<RGBAProtocol*>(image)) rgba->updateDisplayedColor(parentColor);
    }
}

void MenuItemSprite::updateDisplayedOpacity(GLubyte parentOpacity) {
    MenuItem::updateDisplayedOpacity(parentOpacity);
    for (Node* image : {_normalImage, _selectedImage, _disabledImage}) {
        if (auto* rgba = dynamic_cast<RGBAProtocol*>(image)) rgba->updateDisplayedOpacity(parentOpacity);
    }
}

}  // namespace qx
