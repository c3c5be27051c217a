/*
 * Turns picture names or sprite frames into the sprites its base class shows. The create overloads
 * that take names funnel into the one with a target and selector, which calls initWithNormalImage.
 * Only the normal picture decides whether creation succeeds; the other two may be absent.
 */
#include "menus/MenuItemImage.h"

#include "base/Log.h"
#include "sprites/Sprite.h"

namespace qx {

namespace {

// nullptr for an empty name; a missing picture is logged.
Sprite* spriteNamed(const std::string& name, const char* role) {
    // Silent, because an empty name is the normal way to ask for no picture; only a name that
    // fails to load is logged.
    if (name.empty()) return nullptr;
    Sprite* sprite = Sprite::create(name);
    if (!sprite) log("MenuItemImage - %s image \"%s\" not found", role, name.c_str());
    return sprite;
}

}  // namespace

MenuItemImage* MenuItemImage::create() {
    return createWith(new (std::nothrow) MenuItemImage());
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected) {
    // The empty string stands for the missing disabled picture, and the null target leaves the
    // item without a callback.
    return create(normal, selected, std::string(), nullptr, nullptr);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled) {
    return create(normal, selected, disabled, nullptr, nullptr);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, Ref* target,
                                     SEL_MenuHandler selector) {
    return create(normal, selected, std::string(), target, selector);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Ref* target, SEL_MenuHandler selector) {
    auto* item = new (std::nothrow) MenuItemImage();
    if (item && item->initWithNormalImage(normal, selected, disabled, target, selector)) {
        item->autorelease();
        return item;
    }
    // Reached with null when allocation failed, where delete does nothing, or with an item whose
    // normal picture did not load.
    delete item;
    return nullptr;
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, const Callback& callback) {
    return create(normal, selected, std::string(), callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const Callback& callback) {
    MenuItemImage* item = create(normal, selected, disabled, nullptr, nullptr);
    // Built first without a target; setCallback then installs the function. A failed creation is
    // passed on as null.
    if (item) item->setCallback(callback);
    return item;
}

bool MenuItemImage::init() {
    return MenuItem::init();
}

bool MenuItemImage::initWithNormalImage(const std::string& normal, const std::string& selected,
                                        const std::string& disabled, Ref* target, SEL_MenuHandler selector) {
    // Loaded and checked before the other two, so a failure here returns without trying them. An
    // empty name counts as a failure too, unlike for the selected and disabled pictures.
    Sprite* normalSprite = normal.empty() ? nullptr : Sprite::create(normal);
    if (!normalSprite) {
        log("MenuItemImage - normal image \"%s\" not found", normal.c_str());
        return false;
    }
    return initWithNormalSprite(normalSprite, spriteNamed(selected, "selected"), spriteNamed(disabled, "disabled"),
                                target, selector);
}

void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) {
    // A null frame is ignored and the current normal image stays, whereas the two setters below
    // pass null on to the base class as the new image.
    if (frame) setNormalImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    setSelectedImage(frame ? Sprite::createWithSpriteFrame(frame) : nullptr);
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    setDisabledImage(frame ? Sprite::createWithSpriteFrame(frame) : nullptr);
}

}  // namespace qx
