#pragma once
// A menu item drawn by up to three nodes: the normal image, the image shown while pressed and the
// image shown while disabled. The images are children of the item with anchor (0, 0); the item's
// content size is the normal image's. Only one image is visible at a time:
//   pressed  -> the selected image (the normal one when there is none),
//   disabled -> the disabled image (the normal one when there is none),
//   else     -> the normal image.
// Images may be replaced later (the old one is removed with clean-up). Nodes added to the normal image
// (highlights, badges) move, hide and show with it.
//
// Colour and opacity set on the item are set on each image that has them, so images report the item's
// values; a cascading parent (the menu) scales them the same way it scales the item.

#include "menus/MenuItem.h"

namespace qx {

class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Ref* target, SEL_MenuHandler selector);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Ref* target, SEL_MenuHandler selector);
    static MenuItemSprite* create(Node* normal, Node* selected, const Callback& callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const Callback& callback);
    // The normal image is required; the others may be null.
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target, SEL_MenuHandler selector);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& callback);

    Node* getNormalImage() const { return _normalImage; }
    virtual void setNormalImage(Node* image);
    Node* getSelectedImage() const { return _selectedImage; }
    virtual void setSelectedImage(Node* image);
    Node* getDisabledImage() const { return _disabledImage; }
    virtual void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    void setColor(const Color3B& color) override;
    void setOpacity(GLubyte opacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;

protected:
    MenuItemSprite() = default;

    // Shows the one image that matches the state.
    void updateImagesVisibility();
    // Puts a new image in place of an old one (either may be null).
    void replaceImage(Node*& slot, Node* image);

    Node* _normalImage = nullptr;
    Node* _selectedImage = nullptr;
    Node* _disabledImage = nullptr;
};

}  // namespace qx
