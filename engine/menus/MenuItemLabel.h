#pragma once
// A menu item shown by a node with the colour protocol (a bitmap-font or TTF label, or any coloured
// node). The label is a child with anchor (0, 0); the item takes the label's content size when the
// label is set and on syncContentSize() (call it after changing the label's text). A disabled item
// shows the label in the disabled colour and gives it back its own colour when enabled again.

#include "menus/MenuItem.h"

namespace qx {

class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label);
    static MenuItemLabel* create(Node* label, Ref* target, SEL_MenuHandler selector);
    static MenuItemLabel* create(Node* label, const Callback& callback);
    // False when the label is null or has no colour.
    bool initWithLabel(Node* label, Ref* target, SEL_MenuHandler selector);

    Node* getLabel() const { return _label; }
    void setLabel(Node* label);
    void syncContentSize();

    const Color3B& getDisabledColor() const { return _disabledColor; }
    void setDisabledColor(const Color3B& color);

    void setEnabled(bool enabled) override;
    void setColor(const Color3B& color) override;
    void setOpacity(GLubyte opacity) override;

protected:
    MenuItemLabel() = default;

    void applyLabelColor();

    Node* _label = nullptr;
    Color3B _disabledColor = Color3B(126, 126, 126);
};

}  // namespace qx
