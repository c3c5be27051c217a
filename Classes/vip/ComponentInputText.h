#pragma once
// A one-line text entry of the lounge's screens: an edit box of the given size with no background art,
// placed from the position given, its return key "done". The box is made and kept but shown on no node: the
// e-mail offer popup of the lobby only calls destroy() on its entry when it closes, and the lounge's
// addresses are typed in the Java half's own dialog. Rendering thread only.

#include "base/Selectors.h"
#include "base/Types.h"
#include "nodes/Node.h"

namespace qx {
class EditBox;
}  // namespace qx

class ComponentInputText : public qx::Node {
public:
    // The caller owns the one reference it holds; nullptr when the box cannot be made.
    static ComponentInputText* initWithContentSize(const qx::Size& size, const qx::Vec2& position,
                                                   const qx::Vec2& secondPoint, qx::Ref* target,
                                                   qx::SEL_CallFuncO firstSelector, qx::SEL_CallFuncO secondSelector);
    ~ComponentInputText() override;

    // Neither changes anything: the box is on no screen.
    void setTextFieldVisible(bool) {}
    void destroy() {}

    qx::EditBox* getEditBox() const { return m_editBox; }

private:
    ComponentInputText() = default;

    qx::EditBox* m_editBox = nullptr;
    qx::Vec2 m_secondPoint;
    qx::Vec2 m_position;
    qx::Size m_size;
    qx::Ref* m_target = nullptr;
    qx::SEL_CallFuncO m_firstSelector = nullptr;
    qx::SEL_CallFuncO m_secondSelector = nullptr;
};
